/*
 * Settles part of one party's open accounts in a single payment: a client's receivables, or a
 * supplier's payables when `dc.saida` is set. The constructor builds the whole form in code.
 * `FormShow` reads the open accounts through `bntVerificarClienteClick` and fills in the defaults.
 * The two money boxes filter keys and reformat themselves on focus changes, while `atualizarBotao`
 * keeps the settle button's caption at value plus interest. `bntReceberClick` validates, asks,
 * writes through `plataforma::salvar` and rereads the debt. `m_abertas` holds the open total shown
 * and used as the cap, and `done` asks before closing unless a settlement was made.
 */
#include "uModuloReceberCliente.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include "Consultas.h"
#include "Dinheiro.h"
#include <QTableView>
#include <QVBoxLayout>

#include "DbError.h"
#include "Textos.h"
#include "InputHelpers.h"
#include "JanelaContas.h"
#include "MessageBoxes.h"
#include "Salvamento.h"
#include "PrepararGrade.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::mensagens;

// Delegates to the general constructor with the receivables' description.
TformModuloReceberCliente::TformModuloReceberCliente(int cliente, const QString& nome, QWidget* parent)
    : TformModuloReceberCliente(janelaReceber(), cliente, nome, parent) {}

TformModuloReceberCliente::TformModuloReceberCliente(const JanelaContas& j, int cliente, const QString& nome,
                                                     QWidget* parent)
    : QDialog(parent), m_j(j), m_cliente(cliente), m_nome(nome) {
    const financas::DescricaoContas& dc = *j.dados;
    // The window's object name follows the side: payables to a supplier, or receivables from a
    // client.
    setObjectName(dc.saida ? QStringLiteral("TformModuloPagarFornecedor") : QStringLiteral("TformModuloReceberCliente"));
    setWindowTitle(j.tituloPorParte);
    resize(980, 620);
    auto* principal = new QVBoxLayout(this);
    auto* topo = new QFormLayout;
    // The code is zero-padded to five digits: 42 is shown as "00042".
    auto* codigo = new QLineEdit(QStringLiteral("%1").arg(cliente, 5, 10, QLatin1Char('0')));
    codigo->setObjectName(QStringLiteral("DBEdit1"));
    ed_nome_cliente = new QLineEdit(nome);
    ed_nome_cliente->setObjectName(QStringLiteral("ed_nome_cliente"));
    for (QLineEdit* e : {codigo, ed_nome_cliente}) {
        // Read-only and out of the focus chain, so tabbing skips them.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    topo->addRow(QStringLiteral("Código"), codigo);
    topo->addRow(QStringLiteral("Nome / Razão Social"), ed_nome_cliente);
    if (dc.saida) {
        // A supplier is told apart by its trade name and taxpayer number too.
        QString apelido, documento;
        // The supplier's trade name and taxpayer number are read here. A party that is not found,
        // or a read error, leaves both boxes empty.
        try {
            if (const auto p = financas::lerParte(dc, TformBanco::CONEXAO_BANCO, cliente)) {
                apelido = p->apelido;
                documento = p->documento;
            }
        } catch (const plataforma::DbError&) {
        }
        for (auto [rotulo, nomeObjeto, valor] : {std::tuple{"Apelido / Nome Fantasia", "DBEdit3", apelido},
                                                 std::tuple{"CNPJ/CPF:", "DBEdit4", documento}}) {
            auto* e = new QLineEdit(valor);
            e->setObjectName(QLatin1String(nomeObjeto));
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            topo->addRow(QString::fromUtf8(rotulo), e);
        }
    }
    principal->addLayout(topo);

    ExibeDados = new QTableView;
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    // Extended selection lets several rows be selected, and without focus the grid never takes the
    // keyboard from the boxes.
    plataforma::prepararGrade(ExibeDados, {.selecao = QAbstractItemView::ExtendedSelection});
    ExibeDados->setFocusPolicy(Qt::NoFocus);
    m_modelo = new QStandardItemModel(this);
    ExibeDados->setModel(m_modelo);
    principal->addWidget(ExibeDados, 1);

    auto* grupo = new QGroupBox(j.grupoPorParte);
    auto* f = new QFormLayout(grupo);
    edReceberAgora = new QLineEdit;
    edReceberAgora->setObjectName(j.nomeValorPorParte);
    edJurosReceber = new QLineEdit;
    edJurosReceber->setObjectName(j.nomeJurosPorParte);
    for (QLineEdit* c : {edReceberAgora, edJurosReceber}) {
        // Both boxes get the finance money keys, right alignment and at most 20 characters.
        plataforma::applyMoneyKeys(c, plataforma::MoneyKeys::Finance);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->setMaxLength(20);
        // Installed after the money keys, so it sees the keys first: here a dot is dropped.
        c->installEventFilter(this);
        connect(c, &QLineEdit::textChanged, this, [this, c](const QString& t) {
            // While the boxes are disabled (no debt), text changes are ignored.
            if (!edReceberAgora->isEnabled()) return;
            // An emptied box becomes "0,00", all selected, so typing replaces it.
            if (t.isEmpty()) {
                c->setText(QStringLiteral("0,00"));
                c->selectAll();
                return;  // setText came back here with the caption
            }
            atualizarBotao();
        });
    }
    edValorDevido = new QLineEdit;
    edValorDevido->setObjectName(QStringLiteral("edValorDevido"));
    edValorDevido->setReadOnly(true);
    edValorDevido->setFocusPolicy(Qt::NoFocus);
    ed_pagamento = new QComboBox;
    ed_pagamento->setObjectName(QStringLiteral("ed_pagamento"));
    ed_pagamento->setEditable(true);
    ed_pagamento->addItems(financas::formasDePagamento());
    edContaLacamento = new QComboBox;
    edContaLacamento->setObjectName(QStringLiteral("edContaLacamento"));
    edContaLacamento->setEditable(true);
    edContaLacamento->lineEdit()->setMaxLength(30);
    ed_documento = new QLineEdit;
    ed_documento->setObjectName(QStringLiteral("ed_documento"));
    ed_documento->setMaxLength(25);
    ed_obs = new QPlainTextEdit;
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setMaximumHeight(70);
    f->addRow(j.rotuloValorPorParte, edReceberAgora);
    f->addRow(j.rotuloJurosPorParte, edJurosReceber);
    f->addRow(QStringLiteral("Saldo Devedor:"), edValorDevido);
    f->addRow(QStringLiteral("Forma de Pagamento:"), ed_pagamento);
    f->addRow(QStringLiteral("Conta de Lançamento:"), edContaLacamento);
    f->addRow(QStringLiteral("Documento:"), ed_documento);
    f->addRow(QStringLiteral("Observações/Descrição/Motivo:"), ed_obs);
    principal->addWidget(grupo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    // The caption starts at a total of "0,00"; `atualizarBotao` rewrites it as the amounts change.
    bntReceber = new QPushButton(j.botaoPorParte.arg(QStringLiteral("0,00")));
    bntReceber->setObjectName(j.nomeBotaoQuitar);
    bntFechar = new QPushButton(QStringLiteral("&Fechar"));
    bntFechar->setObjectName(QStringLiteral("bntFechar"));
    for (QPushButton* b : {bntReceber, bntFechar}) {
        // Without auto-default, Enter in a box does not press the settle button.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    principal->addLayout(botoes);
    // The tab order follows the form from value to observations and ends on the settle button.
    setTabOrder(edReceberAgora, edJurosReceber);
    setTabOrder(edJurosReceber, ed_pagamento);
    setTabOrder(ed_pagamento, edContaLacamento);
    setTabOrder(edContaLacamento, ed_documento);
    setTabOrder(ed_documento, ed_obs);
    setTabOrder(ed_obs, bntReceber);
    connect(bntReceber, &QPushButton::clicked, this, &TformModuloReceberCliente::bntReceberClick);
    // Closing goes through `reject`, and so through `done`, which asks when nothing was settled.
    connect(bntFechar, &QPushButton::clicked, this, &TformModuloReceberCliente::reject);
}

TformModuloReceberCliente::~TformModuloReceberCliente() = default;

namespace {
// A money box's text without the currency sign, blanks and thousands dots.
QString semMoeda(QString t) {
    // For example, "R$ 1.234,56" becomes "1234,56".
    t.remove(QStringLiteral("R$"));
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('.'));
    return t;
}
}  // namespace

bool TformModuloReceberCliente::eventFilter(QObject* o, QEvent* e) {
    auto* caixa = qobject_cast<QLineEdit*>(o);
    // Only the two money boxes are handled; every other object passes straight on.
    if (caixa != edReceberAgora && caixa != edJurosReceber) return QDialog::eventFilter(o, e);
    switch (e->type()) {
        case QEvent::KeyPress:
            // A typed dot is swallowed; the comma is the decimal separator, and dots appear only
            // as thousands separators.
            if (static_cast<QKeyEvent*>(e)->text() == QLatin1String(".")) return true;
            break;
        case QEvent::FocusIn:
            // Entering shows the bare figure, selected.
            if (caixa->text().startsWith(QStringLiteral("R$"))) caixa->setText(caixa->text().mid(2).trimmed());
            // Selection is queued, so it runs after the box has handled this event itself.
            QTimer::singleShot(0, caixa, &QLineEdit::selectAll);
            break;
        case QEvent::MouseButtonRelease: QTimer::singleShot(0, caixa, &QLineEdit::selectAll); break;
        case QEvent::FocusOut: {
            // Leaving an empty box gives "0,00". A valid amount is rewritten as "R$ " plus its
            // entry form; an invalid one keeps its text and the user is told.
            if (caixa->text().trimmed().isEmpty()) caixa->setText(QStringLiteral("0,00"));
            const auto v = financas::valorDigitado(semMoeda(caixa->text()));
            if (v)
                caixa->setText(QStringLiteral("R$ ") + v->entrada());
            else
                mensagens().information(legendaComVersao(), QStringLiteral("ATENÇÃO: Valor parece inválido."));
            break;
        }
        default: break;
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloReceberCliente::atualizarBotao() {
    // Nothing is done while the button is disabled.
    if (!bntReceber->isEnabled()) return;
    const auto x = financas::valorDigitado(semMoeda(edReceberAgora->text()));
    const auto j = financas::valorDigitado(semMoeda(edJurosReceber->text()));
    // When both amounts parse, the caption shows their sum: 100,00 and 5,50 make 105,50. Otherwise
    // the caption stays as it was.
    if (x && j) bntReceber->setText(m_j.botaoPorParte.arg((*x + *j).entrada()));
}

void TformModuloReceberCliente::bntVerificarClienteClick() {
    const QString c = TformBanco::CONEXAO_BANCO;
    const financas::DescricaoContas& d = *m_j.dados;
    try {
        // The party's open total is kept in `m_abertas`, and is used both for the display and as
        // the cap on the value.
        m_abertas = financas::abertasDaParte(d, c, m_cliente);
        // Read whole (a party's open accounts are few), shown as the list shows them.
        QStringList colunas{d.conta, d.parcela, d.documento, d.dtEmissao, d.vencimento, d.custo, d.total, d.quitado};
        QStringList titulos{QStringLiteral("Conta"), QStringLiteral("Parc."), QStringLiteral("Documento"),
                            QStringLiteral("Dt. Emissão"), QStringLiteral("Dt. Vencimento"),
                            QStringLiteral("Vr. de Custo"), QStringLiteral("Vr. Total"), m_j.rotuloQuitado};
        // The commission column is added only when the side's description has an employee.
        if (d.temFuncionario()) {
            colunas << d.comissao;
            titulos << QStringLiteral("Comissão");
        }
        const sql::Linhas l = financas::abertasParaLista(d, c, m_cliente, colunas);
        m_modelo->clear();
        m_modelo->setHorizontalHeaderLabels(titulos);
        const QDate hoje = QDate::currentDate();
        for (int r = 0; r < l.quantidade(); ++r) {
            QList<QStandardItem*> linha;
            const QDate vencimento = l.valor(r, d.vencimento).toDate();
            // Open accounts only: overdue before today, on time from today on.
            const QColor cor = vencimento.isValid() && vencimento < hoje ? QColor(255, 191, 191) : QColor(255, 232, 185);
            for (int col = 0; col < l.colunas.size(); ++col) {
                const QVariant v = l.linhas[size_t(r)][size_t(col)];
                auto* item = new QStandardItem;
                // The columns follow `colunas`: account, instalment and document as trimmed text;
                // emission and due date as dd/MM/yyyy; every later column as money, aligned right.
                if (col <= 2) {
                    item->setText(v.toString().trimmed());
                } else if (col <= 4) {
                    item->setText(v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
                } else {
                    item->setText(Dinheiro::doBanco(v).exibicao());
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                item->setBackground(cor);
                item->setForeground(QColor(Qt::black));
                linha << item;
            }
            m_modelo->appendRow(linha);
        }
    } catch (const plataforma::DbError& e) {
        // After an error, the lines below still run with whatever `m_abertas` holds.
        plataforma::erroDeBanco(legendaComVersao(), m_j.erroLerParte, e);
    }
    ExibeDados->resizeColumnsToContents();
    edValorDevido->setText(m_abertas.aberto.exibicao());
    // Every payment control is enabled only when the open amount is positive. At zero or below
    // they are disabled and the user is told there is no debt.
    const bool emDebito = m_abertas.aberto.positivo();
    for (QWidget* w : std::initializer_list<QWidget*>{edReceberAgora, edJurosReceber, bntReceber, ed_pagamento,
                                                      edContaLacamento, ed_documento, ed_obs})
        w->setEnabled(emDebito);
    if (!emDebito)
        mensagens().information(legendaComVersao(), m_j.semDebito.arg(m_nome));
}

void TformModuloReceberCliente::FormShow() {
    // The debt is read first, so the enabled state is known before the focus and defaults are set.
    bntVerificarClienteClick();
    if (edReceberAgora->isEnabled()) edReceberAgora->setFocus();
    // Setting "0,00" fires `textChanged`, which brings the button caption up to date when the
    // boxes are enabled.
    edReceberAgora->setText(QStringLiteral("0,00"));
    edJurosReceber->setText(QStringLiteral("0,00"));
    ed_pagamento->setCurrentIndex(-1);
    ed_pagamento->setEditText(QString());
    try {
        edContaLacamento->addItems(financas::contasEmUso(*m_j.dados, TformBanco::CONEXAO_BANCO));
    } catch (const plataforma::DbError&) {
        // A convenience: the account is typed all the same.
    }
    edContaLacamento->setCurrentIndex(-1);
    edContaLacamento->setEditText(QString());
    ed_documento->clear();
    // The observations start with the side's prefix followed by the party's name.
    ed_obs->setPlainText(m_j.obsPorParte + m_nome);
    edReceberAgora->selectAll();
}

void TformModuloReceberCliente::bntReceberClick() {
    const QString legenda = legendaComVersao();
    const auto recusar = [&](QWidget* foco, const QString& texto) {
        mensagens().warning(legenda, texto);
        foco->setFocus();
    };
    // The checks run in order; the first failure shows its warning and focuses the box at fault,
    // and nothing is written.
    const auto x = financas::valorDigitado(semMoeda(edReceberAgora->text()));
    const auto j = financas::valorDigitado(semMoeda(edJurosReceber->text()));
    if (!x) return recusar(edReceberAgora, x.erro);
    if (!j) return recusar(edJurosReceber, j.erro);
    if (!x->positivo()) return recusar(edReceberAgora, QStringLiteral("Informe um valor positivo."));
    // The value may not exceed the open debt; the interest has no such cap.
    if (*x > m_abertas.aberto)
        return recusar(edReceberAgora, m_j.dados->acimaDaDividaDaParte);
    // Interest may be zero but not negative.
    if (j->centavos() < 0) return recusar(edJurosReceber, QStringLiteral("Os juros não podem ser negativos."));
    if (ed_pagamento->currentText().trimmed().isEmpty())
        return recusar(ed_pagamento, QStringLiteral("Informe a forma de pagamento"));
    if (edContaLacamento->currentText().trimmed().isEmpty())
        return recusar(edContaLacamento, QStringLiteral("Informe a conta de lançamento."));
    if (ed_documento->text().trimmed().isEmpty())
        return recusar(ed_documento, QStringLiteral("Informe o campo \"Documento\"."));
    if (ed_obs->toPlainText().trimmed().isEmpty())
        return recusar(ed_obs, QStringLiteral("Informe o motivo (descrição) do lançamento."));
    // The question shows the value, the interest and the party's name; declining is reported and
    // nothing is written.
    if (!mensagens().question(legenda, m_j.perguntaPorParte.arg(x->exibicao(), j->exibicao(), m_nome))) {
        mensagens().warning(legenda, QStringLiteral("Operação cancelada!"));
        return;
    }
    // After a refusal the open debt is read again (another workstation may have changed it).
    if (!plataforma::salvar({legenda, m_j.erroQuitar, {}, [this](const auto&) { bntVerificarClienteClick(); }}, [&] {
            financas::quitarDaParte(
                *m_j.dados, TformBanco::CONEXAO_BANCO, m_cliente,
                {edContaLacamento->currentText().trimmed(), ed_documento->text().trimmed(),
                 ed_obs->toPlainText().left(255), {*x, *j, ed_pagamento->currentText().trimmed()}},
                globais().funcionarioCodigo, QDateTime::currentDateTime());
        }))
        return;
    edReceberAgora->setText(QStringLiteral("0,00"));
    edJurosReceber->setText(QStringLiteral("0,00"));
    // Marks the settlement, so closing no longer asks.
    m_concluido = true;
    // Rereading shows the reduced debt, and disables the controls when nothing is left to pay.
    bntVerificarClienteClick();
    mensagens().information(legenda, QStringLiteral("Operação concluída com sucesso!"));
    bntFechar->setFocus();
}

void TformModuloReceberCliente::done(int r) {
    // Every close that reaches `done` asks for confirmation until a settlement has been made;
    // declining keeps the window open.
    if (!m_concluido &&
        !mensagens().question(legendaComVersao(), m_j.fecharSemQuitar))
        return;
    QDialog::done(r);
}

void abrirModuloContasDaParte(const JanelaContas& j, QWidget* pai) {
    // The party is chosen first; without a chooser or a choice, no window opens.
    if (!j.escolherParte) return;
    const auto parte = j.escolherParte(pai);
    if (!parte) return;
    TformModuloReceberCliente janela(j, parte->first, parte->second, pai);
    janela.FormShow();
    janela.exec();
}

void abrirModuloReceberCliente(QWidget* pai) { abrirModuloContasDaParte(janelaReceber(), pai); }

void abrirModuloPagarFornecedor(QWidget* pai) { abrirModuloContasDaParte(janelaPagar(), pai); }
