/*
 * Lists one side's accounts, receivables or payables, as described by the `JanelaContas` it is
 * given, in a windowed grid filtered by one status box plus at most one search. The constructor
 * renames the form's controls from that description and builds the three popup menus and the grid
 * with its row colouring. `FormShow` must run before `exec`: it sets the dates, picks the first
 * status from the setting and lists once. Every search builds a `FiltroReceber` and hands it to
 * `listar`, which stores it in `m_filtro` and reopens the grid. Adding, editing, deleting and
 * settling open other windows or write, then `recarregar` rereads the grid; `m_mudandoCaixas`
 * keeps the status boxes from re-entering their own handler.
 */
#include "uModuloReceber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>

#include "AjusteDeColunas.h"
#include "Assinatura.h"
#include "DbError.h"
#include "Receber.h"
#include "Transaction.h"
#include "Consultas.h"
#include "PrepararGrade.h"
#include "ExportarPlanilha.h"
#include "GradeJanelada.h"
#include "ImpressaoFinanceira.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "uModuloReceberEditar.h"
#include "uModuloReceberParcelas.h"
#include "uModuloReceberReceber.h"
#include "Permissoes.h"
#include "Textos.h"
#include "funcaoPegaConfig.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"

using financas::FiltroReceber;
using financas::Situacao;
using plataforma::mensagens;

namespace {

// Shared by the row colouring and the legend labels, so each legend shows exactly the colour of
// the rows it names.
const QColor kQuitada(213, 255, 213);
const QColor kAtrasada(255, 191, 191);
const QColor kEmDia(255, 232, 185);

}  // namespace

TformModuloReceber::TformModuloReceber(const JanelaContas& j, QWidget* parent)
    : QDialog(parent), m_j(j) {
    setupUi(this);
    setWindowTitle(j.titulo);
    const financas::DescricaoContas& d = *j.dados;

    // What is the side's own: the status boxes, the party's search and the settle button.
    QCheckBox* const caixas[] = {checaTodas, checaReceber, checaRecebidas, ChecaAtrasadas, checaVenceHoje, checaEmDias};
    // The six boxes map one to one onto the `Situacao` values 0 to 5, where 0 is "all". Each
    // toggle reaches `situacaoMarcada` with its own index.
    for (int i = 0; i < 6; ++i) {
        checas[i] = caixas[i];
        checas[i]->setText(j.rotulosSituacao.value(i));
        checas[i]->setObjectName(j.nomesSituacao[i]);
        plataforma::setEnterMovesFocus(checas[i], true);
        connect(checas[i], &QCheckBox::toggled, this,
                [this, i](bool marcada) { situacaoMarcada(i, marcada); });
    }
    {
        // Blocked so that checking "all" here does not run `situacaoMarcada`, which would list
        // every row before `FormShow` has set the dates and the status from the setting.
        const QSignalBlocker quieto(checas[0]);
        checas[0]->setChecked(true);
    }
    // While "all" is checked, the specific statuses stay disabled; `situacaoMarcada` enables them
    // again when "all" is unchecked.
    for (int i = 1; i < 6; ++i) checas[i]->setEnabled(false);
    grupoParte->setTitle(j.grupoParte);
    ed_cliente_nome->setObjectName(j.nomeCaixaParte);
    ed_cliente_nome->setText(QStringLiteral("CLIQUE AQUI PARA ALTERAR O %1...").arg(j.palavraParte.toUpper()));
    // The invitation is read whole.
    ed_cliente_nome->setMinimumWidth(std::max(240, ed_cliente_nome->fontMetrics().horizontalAdvance(ed_cliente_nome->text()) + 16));
    // The filter turns a click on the name box into the party search and, when the description
    // asks for it, Enter as well.
    ed_cliente_nome->installEventFilter(this);
    // When Enter runs the search, it must not also move the focus away.
    if (j.enterNaParteProcura) plataforma::setEnterMovesFocus(ed_cliente_nome, false);
    PesquisarCliente->setObjectName(j.nomeBotaoParte);
    bntReceber->setObjectName(j.nomeBotaoQuitar);
    bntReceber->setText(j.rotuloQuitar);
    Recebidas->setText(j.rotuloLegendaQuitadas);
    bntDocumentos->setVisible(j.temDocumentos);

    ed_documento->setMaxLength(d.tamanhoDocumento);
    ed_conta->lineEdit()->setMaxLength(30);
    for (QToolButton* b : {PesquisarConta, PesquisarCliente})
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Each legend label is painted with the colour of its state and black text, whatever the
    // palette's style.
    const struct {
        QLabel* rotulo;
        QColor cor;
    } legendas[] = {{Recebidas, kQuitada}, {Atrasadas, kAtrasada}, {Em_Dias, kEmDia}};
    for (const auto& l : legendas) {
        QPalette lp = l.rotulo->palette();
        lp.setColor(QPalette::Window, l.cor);
        lp.setColor(QPalette::WindowText, Qt::black);
        l.rotulo->setPalette(lp);
    }

    // Menus.
    PopAdicionar = new QMenu(this);
    PopAdicionar->setObjectName(QStringLiteral("PopAdicionar"));
    AdicionarApenasUmLanamento1 = PopAdicionar->addAction(QStringLiteral("Adicionar &Apenas Um Lançamento"));
    AdicionarApenasUmLanamento1->setObjectName(QStringLiteral("AdicionarApenasUmLanamento1"));
    AdicionarLanamentosemParcelas1 = PopAdicionar->addAction(QStringLiteral("Adicionar Lançamentos em &Parcelas"));
    AdicionarLanamentosemParcelas1->setObjectName(QStringLiteral("AdicionarLanamentosemParcelas1"));
    // After the editing window closes, the grid is reread and the cursor put on the first row.
    connect(AdicionarApenasUmLanamento1, &QAction::triggered, this, [this] {
        abrirContaEditar(m_j, this, 0);
        recarregar(true);
    });
    connect(AdicionarLanamentosemParcelas1, &QAction::triggered, this, [this] {
        abrirContaParcelas(m_j, this);
        recarregar(true);
    });
    // The list prints the rows the window shows through the report engine the program
    // installs. The documents' templates are not shipped yet: their entries are shown,
    // disabled, with the reason.
    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    PopRelatorios->setToolTipsVisible(true);
    ListaSimplificada1 = PopRelatorios->addAction(QStringLiteral("Lista &Simplificada..."));
    ListaSimplificada1->setObjectName(QStringLiteral("ListaSimplificada1"));
    // Enabled only when a list print engine is installed and the side describes a printable list;
    // `ListaSimplificada1Click` checks both again before printing.
    ListaSimplificada1->setEnabled(bool(financas::impressaoDeLista()) && m_j.listaImpressa.has_value());
    connect(ListaSimplificada1, &QAction::triggered, this, &TformModuloReceber::ListaSimplificada1Click);
    for (const char* oculto : {"Lista &Detalhada...", "&Ficha Completa.."}) {
        QAction* a = PopRelatorios->addAction(QString::fromUtf8(oculto));
        a->setVisible(false);
        a->setEnabled(false);
    }
    ExportarPlanilha1 = PopRelatorios->addAction(plataforma::textoExportarPlanilha());
    ExportarPlanilha1->setObjectName(QStringLiteral("ExportarPlanilha1"));
    connect(ExportarPlanilha1, &QAction::triggered, this, [this] {
        // Exports from the grid model itself, passing the side's table name in lower case.
        plataforma::exportarGradeParaPlanilha(this, legendaComVersao(), *m_grade, m_j.dados->tabela.toLower());
    });
    PopPagamento = new QMenu(this);
    PopPagamento->setObjectName(QStringLiteral("PopPagamento"));
    using financas::DocumentoReceber;
    const struct {
        const char* texto;
        DocumentoReceber documento;
        bool todos;
    } docs[] = {{"&Duplicatas p/ Todos...", DocumentoReceber::Duplicata, true},
                {"&Carnês p/ Todos...", DocumentoReceber::Carne, true},
                {"&Promissória p/ Todos...", DocumentoReceber::Promissoria, true},
                {"D&uplicata p/ Selecionado...", DocumentoReceber::Duplicata, false},
                {"C&arnê p/ Selecionado...", DocumentoReceber::Carne, false},
                {"P&romissória p/ Selecionado...", DocumentoReceber::Promissoria, false}};
    // The separator goes before the first "selected" entry, the Duplicata one, which splits the
    // three "all" entries from the three "selected" ones.
    for (const auto& doc : docs) {
        if (!doc.todos && doc.documento == DocumentoReceber::Duplicata) PopPagamento->addSeparator();
        QAction* a = PopPagamento->addAction(QString::fromUtf8(doc.texto));
        a->setEnabled(bool(financas::impressaoDeDocumentos()));
        // Copied out of the local array so the lambda captures plain values; the array is gone
        // once the constructor returns.
        const DocumentoReceber documento = doc.documento;
        const bool todos = doc.todos;
        connect(a, &QAction::triggered, this, [this, documento, todos] { imprimirDocumentos(documento, todos); });
    }
    for (const char* oculto : {"&Boletos p/ Todos...", "B&oleto p/ Selecionado..."}) {
        QAction* a = PopPagamento->addAction(QString::fromUtf8(oculto));
        a->setVisible(false);
        a->setEnabled(false);
    }

    // The grid.
    m_grade = new plataforma::GradeJanelada(formBanco->alvo(), this);
    plataforma::GradeJanelada* g = m_grade;
    // The column names are copied into the colouring lambda by value, because it runs on every
    // paint long after the constructor has returned.
    const QString cTotal = d.total, cQuitado = d.quitado, cVenc = d.vencimento;
    m_grade->setCorDaLinha([g, cTotal, cQuitado, cVenc](int linha) -> QVariant {
        // The state comes from the total, the amount settled and the due date compared with today.
        // Settled rows are green and overdue rows red; every other state gets the on-time orange.
        switch (financas::estadoDaConta(Dinheiro::doBanco(g->valor(linha, cTotal)),
                                          Dinheiro::doBanco(g->valor(linha, cQuitado)),
                                          g->valor(linha, cVenc).toDate(), QDate::currentDate())) {
            case financas::Estado::Quitada: return kQuitada;
            case financas::Estado::Atrasada: return kAtrasada;
            default: return kEmDia;
        }
    });
    // Failures that happen while the grid reads its windows are shown as an error box with the
    // window's caption.
    connect(m_grade, &plataforma::GradeJanelada::falhou, this,
            [this](const QString& m) { mensagens().error(legendaComVersao(), m); });
    // What this program writes to the side's accounts shows at once, on the same current row.
    new plataforma::Assinatura(this, {d.entidade()}, [this](const auto&) {
        if (m_grade->aberta()) recarregar(false);
    });
    ExibeDados->setModel(m_grade);
    plataforma::prepararGrade(ExibeDados, plataforma::opcoesDeLista());

    // Enter runs the search of the document and account boxes.
    for (QWidget* w : {static_cast<QWidget*>(ed_documento), static_cast<QWidget*>(ed_conta)}) {
        // Enter must not move the focus, so that `eventFilter` can take it and run the box's
        // search.
        plataforma::setEnterMovesFocus(w, false);
        w->installEventFilter(this);
    }
    connect(bntFiltrarDatas, &QPushButton::clicked, this, &TformModuloReceber::bntFiltrarDatasClick);
    connect(bntFiltrarEmissao, &QPushButton::clicked, this, &TformModuloReceber::bntFiltrarEmissaoClick);
    connect(bntPesquisaNumero, &QPushButton::clicked, this, &TformModuloReceber::bntPesquisaNumeroClick);
    connect(PesquisarConta, &QToolButton::clicked, this, &TformModuloReceber::PesquisarContaClick);
    connect(PesquisarCliente, &QToolButton::clicked, this, &TformModuloReceber::PesquisarClienteClick);
    connect(bntTodos, &QPushButton::clicked, this, &TformModuloReceber::bntTodosClick);
    connect(bntAdicionar, &QPushButton::clicked, this, &TformModuloReceber::bntAdicionarClick);
    connect(bntEditar, &QPushButton::clicked, this, &TformModuloReceber::bntEditarClick);
    connect(bntApagar, &QPushButton::clicked, this, &TformModuloReceber::bntApagarClick);
    connect(bntReceber, &QPushButton::clicked, this, &TformModuloReceber::bntReceberClick);
    // Button5 opens the reports menu at the mouse position.
    connect(Button5, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
    connect(bntDocumentos, &QPushButton::clicked, this, [this] { PopPagamento->popup(QCursor::pos()); });
    // A double-click goes through `bntEditarClick`, so it checks the same permission as the
    // button.
    connect(ExibeDados, &QTableView::doubleClicked, this, &TformModuloReceber::bntEditarClick);
}

TformModuloReceber::~TformModuloReceber() = default;

// Enter in the document box runs the number search, and in the account box the account search. In
// the party box it runs the party search only when the description enables it. Enter in any other
// watched control passes on.
bool TformModuloReceber::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == ed_documento) bntPesquisaNumeroClick();
            else if (o == ed_conta) PesquisarContaClick();
            else if (o == ed_cliente_nome && m_j.enterNaParteProcura) PesquisarClienteClick();
            else return QDialog::eventFilter(o, e);
            // The handled Enter is consumed, so the key goes no further.
            return true;
        }
    }
    if (o == ed_cliente_nome && e->type() == QEvent::MouseButtonRelease) {
        // The search is queued on the event loop, so the choosing window opens after this release
        // has been handled rather than inside it.
        QTimer::singleShot(0, this, &TformModuloReceber::PesquisarClienteClick);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloReceber::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Fitted to what is in sight once the grid has its size.
    QTimer::singleShot(0, this, [this] { ajustarColunas(); });
}

void TformModuloReceber::ajustarColunas() {
    // Once the columns have been fitted to rows, they are not fitted again; `listar` hands
    // `abrirLista` the flag's address, so a new listing can change it.
    if (!isVisible() || m_ajustadaAsLinhas) return;
    m_ajustadaAsLinhas = plataforma::ajustarColunasDaGrade(ExibeDados, *m_grade);
}

void TformModuloReceber::FormShow() {
    datainicial->setFocus();
    const QDate hoje = QDate::currentDate();
    // The range runs from the first day of the current month up to today.
    datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    datafinal->setDate(hoje);
    // The first view comes from the setting; a missing, empty or unknown value opens every
    // row. The setting is created empty when missing.
    bool reconhecida = false;
    const Situacao s = financas::situacaoInicial(*m_j.dados, pegaConfigFacilitaPesquisa(m_j.chaveSelectInicial), &reconhecida);
    m_legenda = m_j.legendasSituacao.value(int(s));
    FiltroReceber f;
    f.situacao = s;
    // No control is passed, so the first listing says nothing when it has no rows.
    listar(f, nullptr);
    try {
        // The account combo offers the accounts already in use, and a read failure leaves it with
        // no items.
        ed_conta->addItems(financas::contasEmUso(*m_j.dados, TformBanco::CONEXAO_BANCO));
    } catch (const plataforma::DbError&) {
        // The accounts in use are a convenience: the account is typed all the same.
    }
    // No account is preselected: the box starts empty.
    ed_conta->setCurrentIndex(-1);
    ed_conta->setEditText(QString());
}

// The first checked box among 1 to 5 gives the status. When none is checked, including when only
// "all" is checked, the result is `Todas`.
Situacao TformModuloReceber::situacaoAtual() const {
    for (int i = 1; i < 6; ++i)
        if (checas[i]->isChecked()) return Situacao(i);
    return Situacao::Todas;
}

void TformModuloReceber::situacaoMarcada(int indice, bool marcada) {
    // The `setChecked` calls below fire `toggled` again; the flag makes those nested calls return
    // at once. `qScopeGuard` clears the flag on every return path.
    if (m_mudandoCaixas) return;
    m_mudandoCaixas = true;
    const auto fim = qScopeGuard([this] { m_mudandoCaixas = false; });
    // Checking "all" disables and unchecks the other boxes, then lists every row. Unchecking it
    // only enables them again.
    if (indice == 0) {
        for (int i = 1; i < 6; ++i) {
            checas[i]->setEnabled(!marcada);
            if (marcada) checas[i]->setChecked(false);
        }
        if (!marcada) return;  // the list stays; later searches carry no status
        m_legenda = m_j.legendasSituacao.value(0);
        listar(FiltroReceber{}, nullptr);
        return;
    }
    if (!marcada) return;  // the list stays; later searches carry no status
    // Checking a specific status unchecks "all" and every other status, so at most one is checked.
    // The list shows that status alone, and the box gets the focus when there are no rows.
    checas[0]->setChecked(false);
    for (int i = 1; i < 6; ++i)
        if (i != indice) checas[i]->setChecked(false);
    m_legenda = m_j.legendasSituacao.value(indice);
    FiltroReceber f;
    f.situacao = Situacao(indice);
    listar(f, checas[indice]);
}

void TformModuloReceber::listar(const FiltroReceber& f, QWidget* focoSemLinhas) {
    // The filter is stored before the grid opens, so `filtro()` returns the last one asked for
    // even when opening fails.
    m_filtro = f;
    const plataforma::OrdemGrade o = financas::gradeContas(*m_j.dados, f, QDate::currentDate(), m_j.colunaParteNome,
                                                             m_j.rotuloParteNome);
    // When opening fails, the caption keeps describing the earlier listing.
    if (!plataforma::abrirLista(ExibeDados, *m_grade, o, legendaComVersao(), QStringLiteral("Erro realizar o filtro"),
                                focoSemLinhas, &m_ajustadaAsLinhas))
        return;
    // The caption is the status caption followed by the filter's own description of the search.
    exibindo->setText(m_legenda + financas::complementoExibindo(f, m_j.palavraParte));
}

// Rereads the grid with its current order. A database error is reported and the rest is skipped.
void TformModuloReceber::recarregar(bool irParaOPrimeiro) {
    try {
        m_grade->atualizar();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(), QStringLiteral("Erro realizar o filtro"), e);
        return;
    }
    plataforma::Assinatura::janelaAtualizada(this);  // what this window just saved is read
    // With no rows there is nothing to fit or select.
    if (m_grade->vazia()) return;
    ajustarColunas();
    // The cursor moves to the first row when asked to, or when no row is current.
    if (irParaOPrimeiro || !ExibeDados->currentIndex().isValid())
        ExibeDados->setCurrentIndex(m_grade->index(0, 0));
}

void TformModuloReceber::bntFiltrarDatasClick() { filtrarPorDatas(FiltroReceber::Tipo::Vencimento); }

void TformModuloReceber::bntFiltrarEmissaoClick() { filtrarPorDatas(FiltroReceber::Tipo::Emissao); }

void TformModuloReceber::filtrarPorDatas(FiltroReceber::Tipo tipo) {
    // A due-today status and a date range are not combined.
    if (!checas[0]->isChecked() && checas[int(Situacao::VenceHoje)]->isChecked()) {
        // The flag is set around the uncheck, so `situacaoMarcada` ignores it. `situacaoAtual`
        // then sees no status box checked for this search.
        m_mudandoCaixas = true;
        checas[int(Situacao::VenceHoje)]->setChecked(false);
        m_mudandoCaixas = false;
    }
    // An end date before the start date is refused with a warning, and nothing is listed.
    if (datafinal->date() < datainicial->date()) {
        mensagens().warning(legendaComVersao(), QStringLiteral("A data final não pode ser anterior à data inicial."));
        datafinal->setFocus();
        return;
    }
    FiltroReceber f;
    f.tipo = tipo;
    f.inicio = datainicial->date();
    f.fim = datafinal->date();
    // The checked status is combined with the date range; with no box checked, the search carries
    // no status.
    f.situacao = situacaoAtual();
    listar(f, datainicial);
}

void TformModuloReceber::bntPesquisaNumeroClick() {
    FiltroReceber f;
    f.tipo = FiltroReceber::Tipo::Documento;
    f.texto = ed_documento->text();
    f.situacao = situacaoAtual();
    listar(f, ed_documento);
}

void TformModuloReceber::PesquisarContaClick() {
    FiltroReceber f;
    f.tipo = FiltroReceber::Tipo::Conta;
    // The account text is trimmed, so surrounding blanks do not take part in the search.
    f.texto = ed_conta->currentText().trimmed();
    f.situacao = situacaoAtual();
    listar(f, ed_conta);
}

void TformModuloReceber::PesquisarClienteClick() {
    // Without a chooser, or when the choice is cancelled, nothing changes.
    if (!m_j.escolherParte) return;
    const auto escolhido = m_j.escolherParte(this);
    if (!escolhido) return;
    ed_cliente_nome->setText(escolhido->second);
    FiltroReceber f;
    f.tipo = FiltroReceber::Tipo::Parte;
    // The party's code goes in `parte` and its name in `nomeParte`; the box shows the chosen name.
    f.parte = escolhido->first;
    f.nomeParte = escolhido->second;
    f.situacao = situacaoAtual();
    listar(f, ed_cliente_nome);
}

void TformModuloReceber::bntTodosClick() {
    // Every row; the boxes and the caption stay as they are.
    const QString antes = exibindo->text();
    // `listar` rewrites the caption, so it is put back afterwards, while `m_filtro` no longer
    // carries a status.
    listar(FiltroReceber{}, nullptr);
    exibindo->setText(antes);
}

int TformModuloReceber::codigoAtual() const {
    // Returns 0 when the grid is closed or empty. With no current index, the first row's key is
    // used; a key that is not a number also gives 0.
    if (!m_grade->aberta() || m_grade->vazia()) return 0;
    const QModelIndex i = ExibeDados->currentIndex();
    return m_grade->chaveDaLinha(i.isValid() ? i.row() : 0).toInt();
}

bool TformModuloReceber::temLinha() {
    // Any code of 0 or below counts as no row: the user is told so and the focus goes to the start
    // date.
    if (codigoAtual() > 0) return true;
    datainicial->setFocus();
    mensagens().information(legendaComVersao(), textos::semResultado());
    return false;
}

void TformModuloReceber::bntAdicionarClick() {
    // The permission is checked before the menu opens, so both kinds of adding are covered.
    if (!exigirPermissao(m_j.acaoAdicionarEditar, legendaComVersao())) return;
    PopAdicionar->popup(QCursor::pos());
}

void TformModuloReceber::bntEditarClick() {
    if (!exigirPermissao(m_j.acaoAdicionarEditar, legendaComVersao())) return;
    if (!temLinha()) return;
    abrirContaEditar(m_j, this, codigoAtual());
    // The grid is reread and the current row kept.
    recarregar(false);
}

void TformModuloReceber::bntApagarClick() {
    if (!exigirPermissao(m_j.acaoExcluir, legendaComVersao())) return;
    if (!temLinha()) return;
    // The code is taken before the question, so the row the user confirmed is the one deleted.
    const int codigo = codigoAtual();
    if (!mensagens().question(legendaComVersao(), m_j.perguntaApagar)) return;
    bool foi = false;
    try {
        // A false result means the row no longer existed. The grid is reread in both cases before
        // the user is told.
        foi = financas::apagarConta(*m_j.dados, TformBanco::CONEXAO_BANCO, codigo);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(), QStringLiteral("Erro ao apagar a conta."), e);
        return;
    }
    recarregar(false);
    if (foi)
        mensagens().information(legendaComVersao(), QStringLiteral("Conta excluída com sucesso!"));
    else
        mensagens().warning(legendaComVersao(), QStringLiteral("Esta conta não existe mais: outra estação a apagou. A lista foi atualizada."));
}

void TformModuloReceber::ListaSimplificada1Click() {
    if (!financas::impressaoDeLista() || !m_j.listaImpressa || !m_grade->aberta()) return;
    // The grid's own SQL and bound values are handed to the print engine, so it prints the same
    // rows in the same order.
    const auto [sql, valores] = plataforma::consultaDaGrade(m_grade->ordem());
    financas::impressaoDeLista()(*m_j.listaImpressa, sql, valores, this);
}

void TformModuloReceber::imprimirDocumentos(financas::DocumentoReceber documento, bool todos) {
    if (!financas::impressaoDeDocumentos() || !m_grade->aberta()) return;
    if (todos) {
        // Only a warning, not a question: the documents for every listed row are printed after it.
        mensagens().warning(legendaComVersao(),
                            QStringLiteral("ATENÇÃO: Serão gerados documentos para todos os itens que estão sendo exibidos.\r"
                                           "Para que seja exibido apenas de um cliente, faça a busca por cliente antes!"));
    } else {
        // The list is narrowed to the chosen account, and stays so until "Exibir Todos".
        if (!temLinha()) return;
        // The `Codigo` filter carries the account's code in `parte`, so the grid keeps only that
        // account.
        FiltroReceber f;
        f.tipo = FiltroReceber::Tipo::Codigo;
        f.parte = codigoAtual();
        listar(f, nullptr);
    }
    if (m_grade->vazia()) {
        mensagens().information(legendaComVersao(), textos::semResultado());
        return;
    }
    auto [sql, valores] = plataforma::consultaDaGrade(m_grade->ordem());
    // Only carnês printed for every row are reordered by `emOrdemDeCarnes`; every other document
    // uses the grid's order.
    if (todos && documento == financas::DocumentoReceber::Carne) sql = financas::emOrdemDeCarnes(sql);
    financas::impressaoDeDocumentos()(documento, sql, valores, this);
}

void TformModuloReceber::bntReceberClick() {
    if (!exigirPermissao(m_j.acaoQuitar, legendaComVersao())) return;
    if (!temLinha()) return;
    // After the settle window closes, the grid is reread and the current row kept.
    abrirQuitarConta(m_j, this, codigoAtual());
    recarregar(false);
}

void abrirModuloContas(const JanelaContas& j, QWidget* pai) {
    // The window lives on the stack: `FormShow` prepares it, `exec` blocks until it closes, and it
    // is destroyed on return.
    TformModuloReceber janela(j, pai);
    janela.FormShow();
    janela.exec();
}

void abrirModuloReceber(QWidget* pai) { abrirModuloContas(janelaReceber(), pai); }

void abrirModuloPagar(QWidget* pai) { abrirModuloContas(janelaPagar(), pai); }
