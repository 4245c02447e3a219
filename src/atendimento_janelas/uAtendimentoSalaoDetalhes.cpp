/*
 * Shows one stored attendance read-only across six tabs: a header tab of boxes and five grids for
 * payments, services, products, cash entries and receivables. The constructor builds every widget
 * first, then lerCabecalho fills the header and sets m_encontrado, and only then does lerDetalhes
 * open the five datasets from one set of queries built for the code. abrirDetalhesAtendimento
 * checks encontrado before showing the window, so a missing attendance is reported rather than
 * shown empty. The cash and receivable grids open their rows in their own editors, and a reversal
 * re-reads the whole window in place.
 */
#include "uAtendimentoSalaoDetalhes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "Atendimentos.h"
#include "Dataset.h"
#include "DbError.h"
#include "Dinheiro.h"
#include "Estorno.h"
#include "EstornoAtendimento.h"
#include "GradeDados.h"
#include "ImpressaoAtendimentos.h"
#include "LeituraAtendimento.h"
#include "MessageBoxes.h"
#include "PrepararGrade.h"
#include "Permissoes.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uModuloCaixaEditar.h"
#include "uModuloReceberEditar.h"

using plataforma::mensagens;

namespace atendimento_janelas {

namespace {

// The one connection name used by every read here: the header, the five datasets and the queries
// handed to printing.
QString conexao() { return TformBanco::CONEXAO_BANCO; }
const QString MENSAGEM = QStringLiteral("Mensagem");

// Every header box is built through this, so none can be typed into; `direita` right-aligns the
// codes and amounts.
QLineEdit* somenteLeitura(QWidget* pai, bool direita = false) {
    auto* e = new QLineEdit(pai);
    e->setReadOnly(true);
    if (direita) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// Pads a code to four digits: 7 gives "0007", while 12345 keeps all five digits because
// rightJustified does not truncate by default. No value gives an empty box.
QString codigo4(const std::optional<int>& v) {
    return v ? QString::number(*v).rightJustified(4, QLatin1Char('0')) : QString();
}

// An invalid date-time, such as an end not yet recorded, shows as an empty box rather than as
// text.
QString dataHora(const QDateTime& v) {
    return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

}  // namespace

// The buttons are created before lerCabecalho runs because it enables bntEstornar. The grids and
// datasets must also exist before lerDetalhes opens them, so the two reads stay last.
TformAtendimentoSalaoDetalhes::TformAtendimentoSalaoDetalhes(int codigo, QWidget* parent)
    : QDialog(parent), m_codigo(codigo) {
    setObjectName(QStringLiteral("formAtendimentoSalaoDetalhes"));
    setWindowTitle(QStringLiteral(".:: Atendimento - Detalhes ::."));
    auto* raiz = new QVBoxLayout(this);
    Pagina = new QTabWidget(this);
    Pagina->setObjectName(QStringLiteral("Pagina"));
    raiz->addWidget(Pagina);

    // "Principal": the header, every box read-only.
    auto* principal = new QWidget(Pagina);
    auto* g = new QGridLayout(principal);
    DBEdit1 = somenteLeitura(principal, true);
    ed_cliente = somenteLeitura(principal, true);
    ed_cliente_nome = somenteLeitura(principal);
    ed_profissional = somenteLeitura(principal, true);
    ed_profissional_nome = somenteLeitura(principal);
    DBEdit5 = somenteLeitura(principal, true);
    DBEdit6 = somenteLeitura(principal, true);
    DBEdit7 = somenteLeitura(principal, true);
    DBEdit8 = somenteLeitura(principal, true);
    DBEdit9 = somenteLeitura(principal);
    DBEdit10 = somenteLeitura(principal);
    DBMemo1 = new QPlainTextEdit(principal);
    caixaObservacao()->setReadOnly(true);
    // Subtotal and total stand out in bold red; the other amount boxes keep the default look.
    for (QLineEdit* e : {caixaSubtotal(), caixaTotal()}) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, Qt::red);
        e->setPalette(p);
    }
    const auto rotulo = [principal](const QString& t) { return new QLabel(t, principal); };
    g->addWidget(rotulo(QStringLiteral("Código")), 0, 0);
    g->addWidget(caixaCodigo(), 1, 0);
    g->addWidget(rotulo(QStringLiteral("Cliente")), 2, 0);
    g->addWidget(ed_cliente, 3, 0);
    g->addWidget(rotulo(QStringLiteral("Nome do Cliente")), 2, 1, 1, 3);
    g->addWidget(ed_cliente_nome, 3, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Profissional")), 4, 0);
    g->addWidget(ed_profissional, 5, 0);
    g->addWidget(rotulo(QStringLiteral("Nome do Profissional")), 4, 1, 1, 3);
    g->addWidget(ed_profissional_nome, 5, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Sub-Total")), 6, 0);
    g->addWidget(caixaSubtotal(), 7, 0);
    g->addWidget(rotulo(QStringLiteral("Desconto")), 6, 1);
    g->addWidget(caixaDesconto(), 7, 1);
    g->addWidget(rotulo(QStringLiteral("Acréscimo")), 6, 2);
    g->addWidget(caixaAcrescimo(), 7, 2);
    g->addWidget(rotulo(QStringLiteral("Total")), 6, 3);
    g->addWidget(caixaTotal(), 7, 3);
    g->addWidget(rotulo(QStringLiteral("Data e Hora de Inicio")), 8, 0, 1, 2);
    g->addWidget(caixaInicio(), 9, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Fim")), 8, 2, 1, 2);
    g->addWidget(caixaFim(), 9, 2, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Observações")), 10, 0, 1, 4);
    g->addWidget(caixaObservacao(), 11, 0, 1, 4);
    // Four equal columns. Row 11, the observation, takes any extra height when the window grows.
    for (int c = 0; c < 4; ++c) g->setColumnStretch(c, 1);
    g->setRowStretch(11, 1);
    Pagina->addTab(principal, QStringLiteral("&Principal"));

    // Each grid gets its own dataset and column binding through grade(), which fills the member
    // pointers passed to it.
    DBGrid1 = grade(m_pagamentos, m_gPagamentos,
                    {QStringLiteral("APAG_VALOR"), QStringLiteral("APAG_FORMA"), QStringLiteral("APAG_CLIENTE"),
                     QStringLiteral("APAG_NOME")});
    Pagina->addTab(gradePagamentos(), QStringLiteral("P&agamentos"));
    DBGrid2 = grade(m_servicos, m_gServicos,
                    {QStringLiteral("ASER_SERVICO"), QStringLiteral("ASER_NOME"), QStringLiteral("ASER_QUANTIDADE"),
                     QStringLiteral("ASER_VR_UNITARIO"), QStringLiteral("ASER_VR_TOTAL")});
    Pagina->addTab(gradeServicos(), QStringLiteral("&Serviços"));
    DBGrid3 = grade(m_produtos, m_gProdutos,
                    {QStringLiteral("APROD_PRODUTO"), QStringLiteral("APROD_NOME"), QStringLiteral("APROD_QUANTIDADE"),
                     QStringLiteral("APROD_VR_UNITARIO"), QStringLiteral("APROD_VR_TOTAL")});
    Pagina->addTab(gradeProdutos(), QStringLiteral("P&rodutos"));
    DBGrid4 = grade(m_caixa, m_gCaixa,
                    {QStringLiteral("CAIXA_CODIGO"), QStringLiteral("CAIXA_CONTA"), QStringLiteral("CAIXA_DOCUMENTO"),
                     QStringLiteral("CAIXA_DATA"), QStringLiteral("CAIXA_HORA"), QStringLiteral("CAIXA_ENTRADA"),
                     QStringLiteral("CAIXA_RJUROS"), QStringLiteral("CAIXA_FPAGAMENTO")});
    Pagina->addTab(gradeCaixa(), QStringLiteral("&Caixa"));
    DBGrid5 = grade(m_receber, m_gReceber,
                    {QStringLiteral("REC_CODIGO"), QStringLiteral("REC_CONTA"), QStringLiteral("REC_PARCELA"),
                     QStringLiteral("REC_DOCUMENTO"), QStringLiteral("REC_CLIENTE"), QStringLiteral("CLI_NOME"),
                     QStringLiteral("REC_DT_EMISSAO"), QStringLiteral("REC_HR_EMISSAO"),
                     QStringLiteral("REC_DT_VENCIMENTO"), QStringLiteral("REC_DT_RECEBIMENTO"),
                     QStringLiteral("REC_HR_RECEBIMENTO"), QStringLiteral("REC_VR_TOTAL"),
                     QStringLiteral("REC_VR_RECEBIDO")});
    // CLI_NOME is the client's name shown beside the receivable's columns. It gets its label here,
    // since no "REC_" prefix names it.
    m_receber->setFieldLabel(QStringLiteral("CLI_NOME"), QStringLiteral("Nome do Cliente"));
    Pagina->addTab(gradeReceber(), QStringLiteral("C&ontas à Receber"));
    // The object names are set after the views exist, because grade() creates them unnamed.
    gradePagamentos()->setObjectName(QStringLiteral("DBGrid1"));
    gradeServicos()->setObjectName(QStringLiteral("DBGrid2"));
    gradeProdutos()->setObjectName(QStringLiteral("DBGrid3"));
    gradeCaixa()->setObjectName(QStringLiteral("DBGrid4"));
    gradeReceber()->setObjectName(QStringLiteral("DBGrid5"));
    connect(gradeCaixa(), &QTableView::doubleClicked, this,
            &TformAtendimentoSalaoDetalhes::lancamentoDoCaixaDblClick);
    connect(gradeReceber(), &QTableView::doubleClicked, this,
            &TformAtendimentoSalaoDetalhes::contaAReceberDblClick);

    auto* botoes = new QHBoxLayout;
    bntRelatorios = new QPushButton(QStringLiteral("&Imprimir"), this);
    bntRelatorios->setObjectName(QStringLiteral("bntRelatorios"));
    // Printing is offered only when a print function is registered; bntRelatoriosClick checks the
    // same thing again.
    bntRelatorios->setEnabled(bool(impressaoDeAtendimentos()));
    bntCancelarEdicao = new QPushButton(QStringLiteral("&Voltar"), this);
    bntCancelarEdicao->setObjectName(QStringLiteral("bntCancelarEdicao"));
    bntEstornar = new QPushButton(QStringLiteral("Es&tornar atendimento"), this);
    bntEstornar->setObjectName(QStringLiteral("bntEstornar"));
    // With autoDefault off, Enter in the window presses none of these buttons.
    for (QPushButton* b : {bntRelatorios, bntEstornar, bntCancelarEdicao}) b->setAutoDefault(false);
    botoes->addWidget(bntRelatorios);
    botoes->addWidget(bntEstornar);
    botoes->addStretch(1);
    botoes->addWidget(bntCancelarEdicao);
    raiz->addLayout(botoes);
    connect(bntRelatorios, &QPushButton::clicked, this, &TformAtendimentoSalaoDetalhes::bntRelatoriosClick);
    connect(bntCancelarEdicao, &QPushButton::clicked, this, &QDialog::reject);
    connect(bntEstornar, &QPushButton::clicked, this, &TformAtendimentoSalaoDetalhes::bntEstornarClick);
    resize(1040, 540);

    // If the header is not found, the detail tabs are left unopened and empty, and the opener
    // warns instead of showing them.
    lerCabecalho();
    if (m_encontrado) lerDetalhes();
}

TformAtendimentoSalaoDetalhes::~TformAtendimentoSalaoDetalhes() = default;

// Builds a view inside the tab widget, a dataset on the shared connection owned by this window,
// and the binding of `colunas` to the view. It reports the dataset and binding through the
// reference arguments and returns the view to be placed in a tab.
QTableView* TformAtendimentoSalaoDetalhes::grade(plataforma::Dataset*& dados, plataforma::GradeDados*& g,
                                                 const QStringList& colunas) {
    auto* v = new QTableView(Pagina);
    dados = new plataforma::Dataset(conexao(), this);
    g = new plataforma::GradeDados(dados, colunas, this);
    g->ligar(v);
    plataforma::prepararGrade(v, {.esticar = plataforma::OpcoesGrade::ultimaColuna});
    return v;
}

// This also runs again after a reversal. A refusal leaves the boxes and m_encontrado as they were,
// which on the first call means not found. A database error is not caught here and goes up to the
// caller.
void TformAtendimentoSalaoDetalhes::lerCabecalho() {
    std::optional<atendimento::Atendimento> lido;
    try {
        lido = atendimento::ler(conexao(), m_codigo);
    } catch (const atendimento::Recusa&) {
        return;  // gone: the opener says so
    }
    m_encontrado = true;
    const atendimento::Atendimento& a = *lido;
    caixaCodigo()->setText(codigo4(a.codigo));
    ed_cliente->setText(codigo4(a.cliente));
    ed_cliente_nome->setText(a.nome);
    ed_profissional->setText(codigo4(a.profissional));
    ed_profissional_nome->setText(a.profissionalNome);
    caixaSubtotal()->setText(a.subtotal.exibicao());
    caixaDesconto()->setText(a.desconto.exibicao());
    caixaAcrescimo()->setText(a.acrescimo.exibicao());
    caixaTotal()->setText(a.total.exibicao());
    caixaInicio()->setText(dataHora(a.inicio));
    caixaFim()->setText(dataHora(a.fim));
    caixaObservacao()->setPlainText(a.observacao);
    // Only a finalized attendance can be reversed; a reversed one says so in the title.
    const bool estornado = a.status == atendimento::kEstornado;
    bntEstornar->setEnabled(a.finalizado());
    setWindowTitle(estornado ? QStringLiteral(".:: Atendimento - Detalhes (ESTORNADO) ::.")
                             : QStringLiteral(".:: Atendimento - Detalhes ::."));
}

// A single call builds the five queries for this code; each dataset opens its own. A database
// error is left to the caller: the constructor's opener, or bntEstornarClick.
void TformAtendimentoSalaoDetalhes::lerDetalhes() {
    const atendimento::ConsultasDosDetalhes c = atendimento::consultasDosDetalhes(m_codigo);
    m_pagamentos->openSql(c.pagamentos.sql, c.pagamentos.valores);
    m_servicos->openSql(c.servicos.sql, c.servicos.valores);
    m_produtos->openSql(c.produtos.sql, c.produtos.valores);
    m_caixa->openSql(c.caixa.sql, c.caixa.valores);
    m_receber->openSql(c.receber.sql, c.receber.valores);
    for (QTableView* v : {gradePagamentos(), gradeServicos(), gradeProdutos(), gradeCaixa(), gradeReceber()})
        v->resizeColumnsToContents();
}

// The window starts on the header tab, with the focus on "Voltar".
void TformAtendimentoSalaoDetalhes::FormShow() {
    Pagina->setCurrentIndex(0);
    bntCancelarEdicao->setFocus();
}

// The checks run in this order: permission, then a row with a key, then the password. The cash
// dataset is read again only when the editor reports a change.
void TformAtendimentoSalaoDetalhes::lancamentoDoCaixaDblClick() {
    if (!exigirPermissao(QStringLiteral("AdicionarEditarValoresNoCaixa"), MENSAGEM)) return;
    const QVariant chave = m_gCaixa->chaveAtual();
    // An empty grid, or a row without a key, opens nothing and asks no password.
    if (m_gCaixa->semLinhas() || chave.isNull()) return;
    if (!confirmarSenha(this)) return;
    if (abrirModuloCaixaEditar(false, chave.toInt(), this)) {
        try {
            m_caixa->refresh();
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível ler o caixa do atendimento."), e);
        }
    }
}

// Unlike the cash entry, this asks for no password. The receivables are read again after the
// editor whatever it returned.
void TformAtendimentoSalaoDetalhes::contaAReceberDblClick() {
    if (!exigirPermissao(QStringLiteral("AdicionarEditarValoresDoContasReceber"), MENSAGEM)) return;
    const QVariant chave = m_gReceber->chaveAtual();
    if (m_gReceber->semLinhas() || chave.isNull()) return;
    abrirReceberEditar(this, chave.toInt());
    try {
        m_receber->refresh();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível ler as contas do atendimento."), e);
    }
}

// Does nothing when the reversal is declined or refused. Otherwise it re-reads the header, which
// updates the title and the reversal button, and then the details.
void TformAtendimentoSalaoDetalhes::bntEstornarClick() {
    if (!estornarAtendimentoPerguntando(this, m_codigo)) return;
    lerCabecalho();
    try {
        lerDetalhes();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível ler o atendimento estornado."), e);
    }
    bntCancelarEdicao->setFocus();
}

// Prints with the single-attendance query for m_codigo, whatever filter the list behind is using.
void TformAtendimentoSalaoDetalhes::bntRelatoriosClick() {
    // Only this attendance; the list behind keeps its own view.
    if (!impressaoDeAtendimentos()) return;
    const atendimento::Consulta c = atendimento::consultaDoAtendimento(m_codigo);
    impressaoDeAtendimentos()(c.sql, c.valores, this);
}

// The window is built and run on the stack inside the try, so a database error while reading the
// attendance ends up here. A missing attendance is reported with the shared "not found" text.
void abrirDetalhesAtendimento(QWidget* pai, int codigo) {
    try {
        TformAtendimentoSalaoDetalhes j(codigo, pai);
        if (!j.encontrado()) {
            mensagens().warning(legendaComTitulo(), atendimento::mensagens::naoEncontrado());
            return;
        }
        j.FormShow();
        j.exec();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível abrir os detalhes do atendimento."), e);
    }
}

}  // namespace atendimento_janelas
