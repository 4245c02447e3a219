/*
 * Lists the cash book in a grid. Each search button, or Enter in its box, builds a
 * financas::FiltroCaixa. listar stores it in m_filtro and opens the grid's query through
 * plataforma::abrirLista, and the printed lists and grouped rows later reuse that same filter.
 * Each row is tinted by what financas::movimento makes of its entry and exit columns. Adding,
 * editing and deleting are gated by permissions, and editing and deleting also by the password;
 * they open the edit window or ask m_livro, then reload the grid in place. A subscription to cash
 * changes also reloads the grid. FormShow must run before exec.
 */
#include "uModuloCaixa.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "AjusteDeColunas.h"
#include "Assinatura.h"
#include "ExportarPlanilha.h"
#include "GradeJanelada.h"
#include "ImpressaoFinanceira.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "PrepararGrade.h"
#include "Permissoes.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uModuloCaixaEditar.h"
#include "uModuloCaixaSaldo.h"
#include "ui_uModuloCaixa.h"

using financas::FiltroCaixa;
using plataforma::mensagens;

namespace {

// Action names checked by exigirPermissao: one covers adding and editing, the other deleting.
const QString kAcaoAdicionarEditar = QStringLiteral("AdicionarEditarValoresNoCaixa");
const QString kAcaoApagar = QStringLiteral("ApagarMovimentacoesDoCaixa");

const QColor kCredito(213, 255, 213);
const QColor kDebito(255, 191, 191);
const QColor kNeutro(255, 232, 185);

// Maps a row's movement to its tint; Neutro, and any value outside the switch, falls through to
// kNeutro.
QColor corDe(financas::Movimento m) {
    switch (m) {
        case financas::Movimento::Credito: return kCredito;
        case financas::Movimento::Debito: return kDebito;
        case financas::Movimento::Neutro: break;
    }
    return kNeutro;
}

}  // namespace

TformModuloCaixaLivro::TformModuloCaixaLivro(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloCaixaLivro>()),
      m_livro(TformBanco::CONEXAO_BANCO) {
    ui->setupUi(this);
    for (QDateEdit* d : {ui->datainicial, ui->datafinal})
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Enter runs the search of its box, and the date filter from the final date.
    for (QWidget* w : {static_cast<QWidget*>(ui->ed_documento), static_cast<QWidget*>(ui->obs),
                       static_cast<QWidget*>(ui->ed_pix), static_cast<QWidget*>(ui->datafinal)}) {
        // Enter must not move focus here, so it reaches the event filter, which runs the search of
        // that box.
        plataforma::setEnterMovesFocus(w, false);
        w->installEventFilter(this);
    }

    m_grade = new plataforma::GradeJanelada(formBanco->alvo(), this);
    plataforma::GradeJanelada* g = m_grade;
    // The callback captures the grid pointer, which the dialog owns. It colours each row from its
    // CAIXA_ENTRADA and CAIXA_SAIDA values, read through Dinheiro::doBanco.
    m_grade->setCorDaLinha([g](int linha) -> QVariant {
        return corDe(financas::movimento(
            Dinheiro::doBanco(g->valor(linha, QStringLiteral("CAIXA_ENTRADA"))),
            Dinheiro::doBanco(g->valor(linha, QStringLiteral("CAIXA_SAIDA")))));
    });
    connect(m_grade, &plataforma::GradeJanelada::falhou, this, [this](const QString& m) {
        mensagens().error(legendaComVersao(), m);
    });
    // What this program books, corrects or deletes shows at once, on the same current row.
    new plataforma::Assinatura(this, {plataforma::Entidade::Caixa}, [this](const auto&) {
        // A notice arriving before any query is open does nothing; false keeps the current row.
        if (m_grade->aberta()) recarregar(false);
    });
    QTableView* v = ui->ExibeDados;
    v->setModel(m_grade);
    plataforma::prepararGrade(v, plataforma::opcoesDeLista());

    // The colour legend.
    const struct {
        QLabel* rotulo;
        QColor cor;
    } legenda[] = {{ui->Recebidas, kCredito}, {ui->Atrasadas, kDebito}, {ui->Em_Dias, kNeutro}};
    for (const auto& l : legenda) {
        // A QLabel paints its Window palette colour only with auto-fill on; the text is forced to
        // black so it reads on every tint.
        l.rotulo->setAutoFillBackground(true);
        QPalette lp = l.rotulo->palette();
        lp.setColor(QPalette::Window, l.cor);
        lp.setColor(QPalette::WindowText, Qt::black);
        l.rotulo->setPalette(lp);
        l.rotulo->setFrameShape(QFrame::Box);
    }

    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    const auto acao = [this](const char* nome, const QString& texto) {
        QAction* a = PopRelatorios->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    ListaSimplificada1 = acao("ListaSimplificada1", QStringLiteral("Lista &Simplificada..."));
    ListaporConta1 = acao("ListaporConta1", QStringLiteral("Lista por &Conta..."));
    ListaporFormadePagamento1 =
        acao("ListaporFormadePagamento1", QStringLiteral("Lista por Forma de &Pagamento..."));
    ListaDetalhada1 = acao("ListaDetalhada1", QStringLiteral("Lista &Detalhada..."));
    FichaCompleta1 = acao("FichaCompleta1", QStringLiteral("&Ficha Completa.."));
    // These two entries are built but kept out of the menu.
    ListaDetalhada1->setVisible(false);
    FichaCompleta1->setVisible(false);
    ExportarPlanilha1 = acao("ExportarPlanilha1", plataforma::textoExportarPlanilha());
    connect(ExportarPlanilha1, &QAction::triggered, this, [this] {
        plataforma::exportarGradeParaPlanilha(this, legendaComVersao(), *m_grade, QStringLiteral("livro-caixa"));
    });
    // The lists print the rows of the window's filter through the report engine installed
    // by the program; without one they are disabled.
    const bool imprime = bool(financas::impressaoDeLista());
    // Only the three connected lists depend on the engine; exporting to a spreadsheet stays
    // enabled.
    for (QAction* a : {ListaSimplificada1, ListaporConta1, ListaporFormadePagamento1})
        a->setEnabled(imprime);
    connect(ListaSimplificada1, &QAction::triggered, this, &TformModuloCaixaLivro::ListaSimplificada1Click);
    connect(ListaporConta1, &QAction::triggered, this, &TformModuloCaixaLivro::ListaporFormaConta1Click);
    connect(ListaporFormadePagamento1, &QAction::triggered, this, &TformModuloCaixaLivro::FormasdePagamentos1Click);

    connect(ui->bntFiltrarDatas, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntFiltrarDatasClick);
    connect(ui->bntPesquisaNumero, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntPesquisaNumeroClick);
    connect(ui->bntPesquisarCliente, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntPesquisarClienteClick);
    connect(ui->bntPesquisarPix, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntPesquisarPixClick);
    connect(ui->bntTodos, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntTodosClick);
    connect(ui->bntNovaEntrada, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntNovaEntradaClick);
    connect(ui->bntEditar, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntEditarClick);
    connect(ui->bntApagar, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntApagarClick);
    connect(ui->bntBalanco, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntBalancoClick);
    connect(ui->bntRelatorios, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntRelatoriosClick);
}

TformModuloCaixaLivro::~TformModuloCaixaLivro() = default;

// Return or Enter, with any modifier, in one of the four watched widgets runs that widget's search
// and is consumed. The same key in any other watched object goes on to the base filter.
bool TformModuloCaixaLivro::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == ui->ed_documento) bntPesquisaNumeroClick();
            else if (o == ui->obs) bntPesquisarClienteClick();
            else if (o == ui->ed_pix) bntPesquisarPixClick();
            else if (o == ui->datafinal) bntFiltrarDatasClick();
            else return QDialog::eventFilter(o, e);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloCaixaLivro::FormShow() {
    ui->datainicial->setFocus();
    const QDate hoje = QDate::currentDate();
    // The pickers run from the first of this month to today, as a default for the date filter.
    ui->datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    ui->datafinal->setDate(hoje);
    // The window opens on every row, whatever the pickers show.
    listar(FiltroCaixa::todos(), nullptr);
}

// The zero-delay timer defers fitting until the show has finished and the grid has its real size.
void TformModuloCaixaLivro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Fitted to what is in sight once the grid has its size.
    QTimer::singleShot(0, this, [this] { ajustarColunas(); });
}

// focoSemLinhas is handed to abrirLista for the case of no rows; the full list passes null.
// m_ajustadaAsLinhas is passed along with the grid.
void TformModuloCaixaLivro::listar(const FiltroCaixa& f, QWidget* focoSemLinhas) {
    m_filtro = f;
    plataforma::abrirLista(ui->ExibeDados, *m_grade, financas::gradeCaixa(f), legendaComVersao(),
                           QStringLiteral("Erro realizar o filtro"), focoSemLinhas, &m_ajustadaAsLinhas);
}

void TformModuloCaixaLivro::ajustarColunas() {
    // Fitted once the grid has its size; an empty book (the first day of a month) is fitted
    // to its rows when they come.
    if (!isVisible() || m_ajustadaAsLinhas) return;
    // The flag stays false until ajustarColunasDaGrade reports a fit, so a later show or reload
    // tries again.
    m_ajustadaAsLinhas = plataforma::ajustarColunasDaGrade(ui->ExibeDados, *m_grade);
}

// Re-runs the current query with m_filtro unchanged. With irParaONovo, row 0 becomes current;
// otherwise the current row is kept when it is valid. A database error reports and returns before
// anything else changes.
void TformModuloCaixaLivro::recarregar(bool irParaONovo) {
    try {
        m_grade->atualizar();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(), QStringLiteral("Erro realizar o filtro"), e);
        return;
    }
    plataforma::Assinatura::janelaAtualizada(this);  // what this window just saved is read
    // An empty result stops here: there is nothing to fit or select.
    if (m_grade->vazia()) return;
    ajustarColunas();
    if (irParaONovo || !ui->ExibeDados->currentIndex().isValid())
        ui->ExibeDados->setCurrentIndex(m_grade->index(0, 0));
}

void TformModuloCaixaLivro::bntFiltrarDatasClick() {
    const QDate inicio = ui->datainicial->date(), fim = ui->datafinal->date();
    // Equal dates pass; a reversed range stops with focus on the final date.
    if (fim < inicio) {
        mensagens().warning(legendaComVersao(),
                            QStringLiteral("A data final não pode ser anterior à data inicial."));
        ui->datafinal->setFocus();
        return;
    }
    listar(FiltroCaixa::datas(inicio, fim), ui->datainicial);
}

void TformModuloCaixaLivro::bntPesquisaNumeroClick() {
    // The box text goes to the filter as typed, empty included; with no rows, focus returns to the
    // box.
    listar(FiltroCaixa::documento(ui->ed_documento->text()), ui->ed_documento);
}

void TformModuloCaixaLivro::bntPesquisarClienteClick() {
    listar(FiltroCaixa::observacao(ui->obs->text()), ui->obs);
}

void TformModuloCaixaLivro::bntPesquisarPixClick() {
    listar(FiltroCaixa::identificadorPix(ui->ed_pix->text()), ui->ed_pix);
}

void TformModuloCaixaLivro::bntTodosClick() { listar(FiltroCaixa::todos(), nullptr); }

int TformModuloCaixaLivro::codigoAtual() const {
    // 0 stands for "no row": no open query, or an empty grid. Without a current index, the first
    // row's key is used.
    if (!m_grade->aberta() || m_grade->vazia()) return 0;
    const QModelIndex i = ui->ExibeDados->currentIndex();
    return m_grade->chaveDaLinha(i.isValid() ? i.row() : 0).toInt();
}

bool TformModuloCaixaLivro::temLinha() {
    // Only a positive key counts as a row; otherwise focus goes back to the initial date before
    // the message.
    if (codigoAtual() > 0) return true;
    ui->datainicial->setFocus();
    mensagens().information(legendaComVersao(), textos::semResultado());
    return false;
}

void TformModuloCaixaLivro::bntNovaEntradaClick() {
    if (!exigirPermissao(kAcaoAdicionarEditar, legendaComVersao())) return;
    // Adding asks for no password.
    abrirModuloCaixaEditar(true, 0, this);
    recarregar(true);
}

void TformModuloCaixaLivro::bntEditarClick() {
    // Order: permission, then a row to edit, then the password, then the edit window for the
    // current key.
    if (!exigirPermissao(kAcaoAdicionarEditar, legendaComVersao())) return;
    if (!temLinha()) return;
    if (!confirmarSenha(this)) return;
    abrirModuloCaixaEditar(false, codigoAtual(), this);
    recarregar(false);
}

void TformModuloCaixaLivro::bntApagarClick() {
    if (!exigirPermissao(kAcaoApagar, legendaComVersao())) return;
    if (!temLinha()) return;
    if (!confirmarSenha(this)) return;
    // The key is read once and used for both the warning and the delete.
    const int codigo = codigoAtual();
    // Deleting moves the balance of every later row: the question says how many.
    QString pergunta = QStringLiteral("Tem certeza que deseja apagar definivamente esta movimentação?");
    try {
        // posteriores gives the later rows whose balance moves; an empty warning leaves the
        // question as it is.
        const QString aviso = financas::avisoDeSaldosPosteriores(m_livro.posteriores(codigo));
        if (!aviso.isEmpty()) pergunta += QStringLiteral("\r\r") + aviso;
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(),
                                QStringLiteral("Erro ao apagar a movimentação do caixa."), e);
        return;
    }
    if (!mensagens().question(legendaComVersao(), pergunta)) return;
    // foram is the count apagar reports. Exactly 1 counts as success; any other count gets the
    // warning that the row no longer exists.
    int foram = 0;
    try {
        foram = m_livro.apagar(codigo);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(),
                                QStringLiteral("Erro ao apagar a movimentação do caixa."), e);
        return;
    }
    // The reload comes before the message, so the list already shows the result when the message
    // appears.
    recarregar(false);
    if (foram == 1)
        mensagens().information(legendaComVersao(), QStringLiteral("Movimentação excluída com sucesso!"));
    else
        mensagens().warning(legendaComVersao(),
                            QStringLiteral("Esta movimentação não existe mais: outra estação a "
                                           "apagou. A lista foi atualizada."));
}

void TformModuloCaixaLivro::bntBalancoClick() { abrirModuloCaixaSaldo(this); }

// The menu opens where the mouse is, not under the button.
void TformModuloCaixaLivro::bntRelatoriosClick() { PopRelatorios->popup(QCursor::pos()); }

void TformModuloCaixaLivro::imprimir(financas::ListaFinanceira lista, const financas::ConsultaCaixa& c) {
    // Returns silently without a report engine. sqlComNomes fills valores with the named
    // parameters of the SQL it returns, and both go to the engine with this window.
    if (!financas::impressaoDeLista()) return;
    QVariantMap valores;
    const QString sql = c.sqlComNomes(&valores);
    financas::impressaoDeLista()(lista, sql, valores, this);
}

void TformModuloCaixaLivro::ListaSimplificada1Click() {
    // Prints the filter of the last listing, not what the pickers or boxes show now.
    imprimir(financas::ListaFinanceira::CaixaSimples, financas::consultaCaixa(m_filtro));
}

void TformModuloCaixaLivro::ListaporFormaConta1Click() {
    imprimir(financas::ListaFinanceira::CaixaPorConta,
             financas::consultaCaixaAgrupada(m_filtro, QStringLiteral("CAIXA_CONTA")));
}

void TformModuloCaixaLivro::FormasdePagamentos1Click() {
    imprimir(financas::ListaFinanceira::CaixaPorFormaPagamento,
             financas::consultaCaixaAgrupada(m_filtro, QStringLiteral("CAIXA_FPAGAMENTO")));
}

// Runs the same grouped query the printed lists use, for the given column such as
// CAIXA_FPAGAMENTO, on the program's connection, and returns its rows.
sql::Linhas TformModuloCaixaLivro::linhasAgrupadas(const QString& coluna) const {
    const financas::ConsultaCaixa c = financas::consultaCaixaAgrupada(m_filtro, coluna);
    QVariantMap valores;
    const QString comNomes = c.sqlComNomes(&valores);
    return sql::linhas(TformBanco::CONEXAO_BANCO, comNomes, valores);
}

// Modal and on the stack; FormShow fills the grid before the dialog appears.
void abrirModuloCaixaLivro(QWidget* pai) {
    TformModuloCaixaLivro janela(pai);
    janela.FormShow();
    janela.exec();
}
