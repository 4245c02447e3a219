/*
 * Shows the balance of receivables and payables over a date range. The two pickers choose the
 * range. bntFiltrarClick checks it, asks financas::calcularBalanco on the program's connection,
 * and fills three read-only boxes with the amount to receive, the amount to pay and b.sobra(). An
 * event filter on both pickers turns Enter into moving on from the initial date and running the
 * filter from the final one. FormShow must be called before exec to set the default range;
 * abrirModuloBalancoReceberPagar does both.
 */
#include "uModuloBalancoReceberPagar.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Balanco.h"
#include "DbError.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"

using plataforma::mensagens;

namespace {
// Shared by both pickers and by the status line, so the range is written back exactly as it was
// picked.
const QString kFormato = QStringLiteral("dd/MM/yyyy");
}

TformModuloBalancoReceberPagar::TformModuloBalancoReceberPagar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TformModuloBalancoReceberPagar"));
    setWindowTitle(QStringLiteral(".:: Balanço Contas a Receber e Contas a Pagar ::."));
    auto* principal = new QVBoxLayout(this);

    auto* grupo = new QGroupBox(QStringLiteral("Filtro entre Datas (Vencimento/Emissão)..."));
    auto* linha = new QHBoxLayout(grupo);
    datainicial = new QDateEdit;
    datainicial->setObjectName(QStringLiteral("datainicial"));
    datafinal = new QDateEdit;
    datafinal->setObjectName(QStringLiteral("datafinal"));
    bntFiltrar = new QPushButton(QStringLiteral("&Filtrar por Data"));
    bntFiltrar->setObjectName(QStringLiteral("bntFiltrar"));
    bntFiltrar->setAutoDefault(false);
    for (QDateEdit* d : {datainicial, datafinal}) {
        d->setDisplayFormat(kFormato);
        d->setCalendarPopup(true);
        // The dialog filters both pickers' keys; see eventFilter.
        d->installEventFilter(this);
        // Enter is this window's: the final date runs the filter.
        plataforma::setEnterMovesFocus(d, false);
    }
    linha->addWidget(datainicial);
    linha->addWidget(new QLabel(QStringLiteral("até")));
    linha->addWidget(datafinal);
    linha->addWidget(bntFiltrar);
    linha->addStretch(1);
    principal->addWidget(grupo);

    auto* figuras = new QFormLayout;
    // Builds one figure box and stores it through the reference. The box is read-only, takes no
    // focus and is right-aligned in a larger bold font. With NoFocus, Tab moves only between the
    // pickers and the button.
    auto figura = [&](QLineEdit*& caixa, const char* nome, const char* rotulo) {
        caixa = new QLineEdit;
        caixa->setObjectName(QLatin1String(nome));
        caixa->setReadOnly(true);
        caixa->setFocusPolicy(Qt::NoFocus);
        caixa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caixa->setMinimumWidth(200);
        QFont f = caixa->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        caixa->setFont(f);
        figuras->addRow(QString::fromUtf8(rotulo), caixa);
    };
    figura(ed_receber, "ed_receber", "Valor a Receber");
    figura(ed_pagar, "ed_pagar", "Valor a Pagar");
    figura(ed_lucro, "ed_lucro", "Dinheiro que Sobra");
    principal->addLayout(figuras);

    status = new QLabel(QStringLiteral(
        "Por favor selecione o período que deseja ver o Balanço e clique em \"Filtrar por Data\""));
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    principal->addWidget(status);

    connect(bntFiltrar, &QPushButton::clicked, this, &TformModuloBalancoReceberPagar::bntFiltrarClick);
    // With the figure boxes taking no focus, these two calls make up the whole tab path.
    setTabOrder(datainicial, datafinal);
    setTabOrder(datafinal, bntFiltrar);
    resize(560, 260);
}

// Only a plain Return or Enter is taken; with a modifier, the key goes to the base filter. From
// the final date it runs the filter, and from the initial date it moves focus on. Returning true
// keeps the picker from also handling the key.
bool TformModuloBalancoReceberPagar::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (o == datafinal)
                bntFiltrarClick();
            else
                plataforma::focusNextControl(static_cast<QWidget*>(o));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloBalancoReceberPagar::FormShow() {
    datainicial->setFocus();
    // The end is one month ahead; QDate::addMonths clamps to the month's last day, so the 31st of
    // January ends on the 28th or 29th of February.
    const QDate hoje = QDate::currentDate();
    datainicial->setDate(hoje);
    datafinal->setDate(hoje.addMonths(1));
}

void TformModuloBalancoReceberPagar::bntFiltrarClick() {
    const QDate inicio = datainicial->date(), fim = datafinal->date();
    // Equal dates pass, and give a single-day balance. A reversed range stops here with focus on
    // the final date.
    if (fim < inicio) {
        mensagens().warning(QStringLiteral("Mensagem"),
                            QStringLiteral("A data final não pode ser anterior à data inicial."));
        datafinal->setFocus();
        return;
    }
    // On a database error the function returns before the boxes are written, so they keep the
    // previous figures and status text.
    financas::Balanco b;
    try {
        b = financas::calcularBalanco(TformBanco::CONEXAO_BANCO, inicio, fim);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(QStringLiteral("Mensagem"), QStringLiteral("Erro ao calcular o balanço."), e);
        return;
    }
    // Each figure uses Dinheiro's display text; the leftover comes from sobra(), not from
    // subtracting the texts shown.
    ed_receber->setText(b.receber.exibicao());
    ed_pagar->setText(b.pagar.exibicao());
    ed_lucro->setText(b.sobra().exibicao());
    status->setText(QStringLiteral("Exibindo valores com base nos laçamentos entre as datas: ") +
                    inicio.toString(kFormato) + QStringLiteral(" e ") + fim.toString(kFormato) + QLatin1Char('.'));
}

// Modal and on the stack; FormShow sets the range before the dialog appears.
void abrirModuloBalancoReceberPagar(QWidget* pai) {
    TformModuloBalancoReceberPagar janela(pai);
    janela.FormShow();
    janela.exec();
}
