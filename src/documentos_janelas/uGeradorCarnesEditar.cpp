/*
 * Lists the stored instalments of the booklet in a three-column grid and edits one of them at a
 * time through the date and amount boxes below it. ler() reloads the list from the generator and
 * keeps the selection on the same instalment. mostrar() copies the selected row into the boxes,
 * alterado() compares the boxes with that row, and gravar() writes them back and reloads. The
 * m_mudando flag marks selection changes made by the code itself, so the grid's change handler
 * ignores them and only moves made by the user store pending edits.
 */
#include "uGeradorCarnesEditar.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DbError.h"
#include "Assinatura.h"
#include "Impressao.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "PrepararGrade.h"

namespace {
const QString MENSAGEM = QStringLiteral("Mensagem");
}

TformGeradorCarnesEditar::TformGeradorCarnesEditar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formGeradorCarnesEditar"));
    setWindowTitle(QStringLiteral(".:: Carnês Editar ::."));

    grade = new QTableWidget(0, 3);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Parc."), QStringLiteral("Dt. Vencimento"), QStringLiteral("Vr. Total")});
    plataforma::prepararGrade(grade, {.esticar = plataforma::OpcoesGrade::ultimaColuna});
    grade->setColumnWidth(0, 90);
    grade->setColumnWidth(1, 130);

    ed_vencimento = new QDateEdit;
    ed_vencimento->setObjectName(QStringLiteral("ed_vencimento"));
    ed_vencimento->setCalendarPopup(true);
    ed_valor = new QLineEdit;
    ed_valor->setObjectName(QStringLiteral("ed_valor"));
    ed_valor->setAlignment(Qt::AlignRight);
    ed_valor->setMaxLength(22);
    plataforma::applyMoneyKeys(ed_valor, plataforma::MoneyKeys::Amount);

    auto botao = [](const QString& texto, const char* nome, const QString& dica) {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        b->setAutoDefault(false);
        return b;
    };
    bntAnterior = botao(QStringLiteral("◀"), "bntAnterior", QStringLiteral("Parcela anterior"));
    bntProximo = botao(QStringLiteral("▶"), "bntProximo", QStringLiteral("Próxima parcela"));
    bntEditar = botao(QStringLiteral("&Editar"), "bntEditar", QStringLiteral("Editar a parcela"));
    bntGravar = botao(QStringLiteral("&Gravar"), "bntGravar", QStringLiteral("Gravar a parcela"));
    bntFinalizar = botao(QStringLiteral("&FINALIZAR EDIÇÃO / IMPRIMIR"), "bntFinalizar", QString());
    bntFinalizar->setMinimumHeight(34);

    auto* caixas = new QGridLayout;
    caixas->addWidget(new QLabel(QStringLiteral("Dt. Vencimento")), 0, 0);
    caixas->addWidget(ed_vencimento, 1, 0);
    caixas->addWidget(new QLabel(QStringLiteral("Vr. Total")), 0, 1);
    caixas->addWidget(ed_valor, 1, 1);
    auto* navegador = new QHBoxLayout;
    for (QPushButton* b : {bntAnterior, bntProximo, bntEditar, bntGravar}) navegador->addWidget(b);
    navegador->addStretch();

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(grade, 1);
    raiz->addLayout(caixas);
    raiz->addLayout(navegador);
    raiz->addWidget(bntFinalizar);

    setTabOrder(ed_vencimento, ed_valor);
    setTabOrder(ed_valor, bntGravar);

    connect(grade, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        // Selections made by the code itself, and moves between columns of the same row, go
        // through without storing anything.
        if (m_mudando || linha == m_linha) return;
        // Moving on stores the instalment being edited; a refused amount keeps it selected.
        if (alterado() && !gravar()) {
            m_mudando = true;
            grade->setCurrentCell(anterior, 0);
            m_mudando = false;
            return;
        }
        // gravar() reloads the grid, which puts the selection back on the stored instalment, so
        // the target row is selected again here; column 0 is forced so the current cell always
        // sits in the first column.
        m_mudando = true;
        grade->setCurrentCell(linha, 0);
        m_mudando = false;
        mostrar(linha);
    });
    connect(bntAnterior, &QPushButton::clicked, this, &TformGeradorCarnesEditar::anterior);
    connect(bntProximo, &QPushButton::clicked, this, &TformGeradorCarnesEditar::proximo);
    connect(bntEditar, &QPushButton::clicked, this, &TformGeradorCarnesEditar::editar);
    connect(bntGravar, &QPushButton::clicked, this, [this] { gravar(); });
    connect(bntFinalizar, &QPushButton::clicked, this, &TformGeradorCarnesEditar::bntFinalizarClick);

    // The booklet written again elsewhere in the program shows at once, on the same instalment;
    // an amount or due date typed and not yet stored is never thrown away for it.
    auto* assinatura = new plataforma::Assinatura(this, {plataforma::Entidade::Documentos}, [this](const auto&) { ler(); });
    assinatura->definirOcupada([this] { return alterado(); });

    resize(460, 480);
    ler();
}

TformGeradorCarnesEditar::~TformGeradorCarnesEditar() = default;

void TformGeradorCarnesEditar::ler() {
    // The key of the instalment on show, or 0 when no row is selected, so the reload can find the
    // same instalment again.
    const qint64 atual = m_linha >= 0 && m_linha < int(m_parcelas.size()) ? m_parcelas[std::size_t(m_linha)].codigo : 0;
    try {
        m_parcelas = gerador::parcelasGravadas();
        plataforma::Assinatura::janelaAtualizada(this);
    } catch (const plataforma::DbError& erro) {
        gerador::mostrarErro(QStringLiteral("Erro ao ler as parcelas."), erro.message());
        // A failed read leaves an empty grid, and m_linha is then out of range, so alterado() and
        // gravar() treat nothing as pending.
        m_parcelas.clear();
    }
    // Filling the rows can move the current cell; the flag keeps that from running the handler's
    // store-and-show steps.
    m_mudando = true;
    grade->setRowCount(int(m_parcelas.size()));
    for (int i = 0; i < int(m_parcelas.size()); ++i) {
        const auto& p = m_parcelas[std::size_t(i)];
        auto* a = new QTableWidgetItem(p.rotulo);
        auto* b = new QTableWidgetItem(p.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        auto* c = new QTableWidgetItem(gerador::formatarValor(p.centavos));
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->setItem(i, 0, a);
        grade->setItem(i, 1, b);
        grade->setItem(i, 2, c);
    }
    m_mudando = false;
    if (!m_parcelas.empty()) {
        // The same instalment as before, by its key; else the same place in the list.
        int linha = m_linha >= 0 && m_linha < int(m_parcelas.size()) ? m_linha : 0;
        // Example: row index 3 showed key 57. After a reload that puts 57 at index 1, the
        // selection moves to index 1. If 57 is gone, it stays at index 3, or goes to 0 when the
        // list now has three rows or fewer.
        for (int i = 0; i < int(m_parcelas.size()); ++i)
            if (m_parcelas[std::size_t(i)].codigo == atual) linha = i;
        m_linha = -1;
        m_mudando = true;
        grade->setCurrentCell(linha, 0);
        m_mudando = false;
        mostrar(linha);
    }
}

void TformGeradorCarnesEditar::mostrar(int linha) {
    m_linha = linha;
    if (linha < 0 || linha >= int(m_parcelas.size())) return;
    const auto& p = m_parcelas[std::size_t(linha)];
    ed_vencimento->setDate(p.vencimento);
    // The box holds the formatted amount with every '.' removed. alterado() reads this text back
    // with lerValor, and unless that gives the same cents, a row would count as changed as soon as
    // it is shown.
    ed_valor->setText(gerador::formatarValor(p.centavos).remove(QLatin1Char('.')));
}

bool TformGeradorCarnesEditar::alterado() const {
    if (m_linha < 0 || m_linha >= int(m_parcelas.size())) return false;
    const auto& p = m_parcelas[std::size_t(m_linha)];
    const gerador::Valor v = gerador::lerValor(ed_valor->text(), QStringLiteral("valor da parcela"));
    // An amount that cannot be read counts as a change, so moving on or finishing runs gravar(),
    // which shows why it was refused.
    return ed_vencimento->date() != p.vencimento || !v.centavos || *v.centavos != p.centavos;
}

bool TformGeradorCarnesEditar::gravar() {
    // With no instalment selected there is nothing to store, and the move or finish goes ahead.
    if (m_linha < 0 || m_linha >= int(m_parcelas.size())) return true;
    const gerador::Valor v = gerador::lerValor(ed_valor->text(), QStringLiteral("valor da parcela"));
    // The amount is checked before the date; each refusal puts the cursor in the box at fault and
    // writes nothing.
    if (!v.centavos) {
        plataforma::mensagens().warning(MENSAGEM, v.erro);
        ed_valor->setFocus(Qt::OtherFocusReason);
        ed_valor->selectAll();
        return false;
    }
    if (!ed_vencimento->date().isValid()) {
        plataforma::mensagens().warning(MENSAGEM, QStringLiteral("Informe a data de vencimento."));
        ed_vencimento->setFocus(Qt::OtherFocusReason);
        return false;
    }
    try {
        gerador::alterarParcela(m_parcelas[std::size_t(m_linha)].codigo, ed_vencimento->date(), *v.centavos);
    } catch (const plataforma::DbError& erro) {
        gerador::mostrarErro(QStringLiteral("Erro ao gravar a parcela."), erro.message());
        return false;
    }
    // Reloading shows the stored values in the grid and refreshes m_parcelas, so alterado() is
    // false again for this row.
    ler();
    return true;
}

void TformGeradorCarnesEditar::irPara(int linha) {
    // Targets out of range are ignored, so anterior on the first row and proximo on the last do
    // nothing; a valid move goes through the selection handler, which stores pending edits first.
    if (linha < 0 || linha >= grade->rowCount()) return;
    grade->setCurrentCell(linha, 0);
}

void TformGeradorCarnesEditar::anterior() { irPara(m_linha - 1); }
void TformGeradorCarnesEditar::proximo() { irPara(m_linha + 1); }

void TformGeradorCarnesEditar::editar() {
    ed_valor->setFocus(Qt::OtherFocusReason);
    ed_valor->selectAll();
}

void TformGeradorCarnesEditar::bntFinalizarClick() {
    // A refused amount or a failed write keeps the editor open, and so does an error while writing
    // the words below.
    if (alterado() && !gravar()) return;
    try {
        gerador::escreverExtensos();
    } catch (const plataforma::DbError& erro) {
        gerador::mostrarErro(QStringLiteral("Erro ao gravar as parcelas."), erro.message());
        return;
    }
    accept();
}

void TformGeradorCarnesEditar::reject() {
    // With nothing pending it closes without asking; a negative answer keeps the editor open with
    // the typed values.
    if (alterado() && !plataforma::mensagens().question(MENSAGEM, QStringLiteral("Descartar as alterações?")))
        return;
    QDialog::reject();
}

void TformGeradorCarnesEditar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs on every show, leaving the amount selected so that typing replaces it.
    ed_valor->setFocus(Qt::OtherFocusReason);
    ed_valor->selectAll();
}
