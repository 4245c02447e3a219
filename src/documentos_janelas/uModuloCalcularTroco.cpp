/*
 * Computes change from a sale amount and an amount received while they are typed. Every text
 * change in either box runs atualizar(), which asks troco::calcular for the change and the
 * subtraction, and colours a negative result red. The dialog filters focus events on both boxes:
 * entering turns the shown text into its typing form, and leaving turns it back into the display
 * form.
 */
#include "uModuloCalcularTroco.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "Troco.h"

TformModuloCalcularTroco::TformModuloCalcularTroco(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formModuloCalcularTroco"));
    setWindowTitle(QStringLiteral(".:: CALCULAR TROCO ::."));
    auto grupo = [](const QString& titulo, QWidget* w) {
        auto* g = new QGroupBox(titulo);
        auto* l = new QVBoxLayout(g);
        l->addWidget(w);
        return g;
    };
    QFont grande = font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    auto caixa = [&](const char* nome, const QString& dica) {
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(nome));
        e->setToolTip(dica);
        e->setMaxLength(12);
        e->setFont(grande);
        e->setAlignment(Qt::AlignRight);
        plataforma::applyMoneyKeys(e, plataforma::MoneyKeys::Amount);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, &TformModuloCalcularTroco::atualizar);
        return e;
    };
    edVenda = caixa("edVenda", QStringLiteral("VALOR DA VENDA"));
    edRecebido = caixa("edRecebido", QStringLiteral("VALOR RECEBIDO"));
    lb_troco = new QLabel;
    lb_troco->setObjectName(QStringLiteral("lb_troco"));
    lb_troco->setFont(grande);
    lb_troco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lb_troco->setMinimumHeight(QFontMetrics(grande).height() + 6);
    lbVendaRecebido = new QLabel;
    lbVendaRecebido->setObjectName(QStringLiteral("lbVendaRecebido"));
    lbVendaRecebido->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* troco = new QWidget;
    auto* lt = new QVBoxLayout(troco);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->addWidget(lbVendaRecebido);
    lt->addWidget(lb_troco);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(grupo(QStringLiteral("VALOR DA VENDA"), edVenda));
    raiz->addWidget(grupo(QStringLiteral("VALOR RECEBIDO"), edRecebido));
    raiz->addWidget(grupo(QStringLiteral("TROCO"), troco));
    setTabOrder(edVenda, edRecebido);
    resize(340, 300);
}

TformModuloCalcularTroco::~TformModuloCalcularTroco() = default;

void TformModuloCalcularTroco::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show clears the result labels and puts the cursor on the sale amount; later
    // shows keep what was typed.
    if (m_mostrado) return;
    m_mostrado = true;
    lb_troco->clear();
    lbVendaRecebido->clear();
    edVenda->setFocus(Qt::OtherFocusReason);
}

void TformModuloCalcularTroco::atualizar() {
    const troco::Resultado r = troco::calcular(edVenda->text(), edRecebido->text());
    lb_troco->setText(r.troco);
    // The subtraction stays until a new one can be made.
    if (!r.subtracao.isEmpty()) lbVendaRecebido->setText(r.subtracao);
    QPalette p = lb_troco->palette();
    // Change text starting with "R$-" means less was received than the sale; any other result uses
    // the dialog's own text colour.
    p.setColor(QPalette::WindowText, r.troco.startsWith(QLatin1String("R$-")) ? Qt::red : palette().color(QPalette::WindowText));
    lb_troco->setPalette(p);
}

void TformModuloCalcularTroco::entrar(QLineEdit* caixa) {
    // Twelve characters are what may be typed; the shown "R$ " form may be longer.
    caixa->setMaxLength(32767);
    caixa->setText(troco::textoAoEntrar(caixa->text()));
    caixa->setMaxLength(12);
    // Selecting is deferred to the event loop so it happens after the focus change is processed,
    // and only if the box still has the focus by then.
    QTimer::singleShot(0, caixa, [caixa] {
        if (caixa->hasFocus()) caixa->selectAll();
    });
}

void TformModuloCalcularTroco::sair(QLineEdit* caixa) {
    // An empty box stays empty; after the notice, an invalid value keeps the text as it was typed.
    if (caixa->text().trimmed().isEmpty()) return;
    const auto t = troco::textoAoSair(caixa->text());
    if (!t) {
        plataforma::mensagens().information(QStringLiteral("Mensagem"), QStringLiteral("ATENÇÃO: Valor parece inválido."));
        return;
    }
    // The limit stays lifted so setText does not cut the display form; entrar sets it back to 12
    // on the next entry.
    caixa->setMaxLength(32767);
    caixa->setText(*t);
}

bool TformModuloCalcularTroco::eventFilter(QObject* o, QEvent* e) {
    if (o == edVenda || o == edRecebido) {
        auto* caixa = static_cast<QLineEdit*>(o);
        if (e->type() == QEvent::FocusIn) entrar(caixa);
        if (e->type() == QEvent::FocusOut) sair(caixa);
    }
    // Both focus events still go on to the base class, so the boxes keep their normal focus
    // handling.
    return QDialog::eventFilter(o, e);
}

void abrirModuloCalcularTroco(QWidget* pai) {
    // Modal and on the stack, so the window and its values are gone once exec returns.
    TformModuloCalcularTroco w(pai);
    w.exec();
}
