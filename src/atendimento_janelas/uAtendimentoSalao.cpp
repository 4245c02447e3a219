/*
 * Lists the salon's attendances in a windowed grid and lets the user open, finalize, reverse,
 * print and export them. `listar` opens the grid for a filter (the default one is the unfinished
 * attendances; others are by day, client, professional, all, or finalized). It stores the filter
 * and name, fits the columns once and starts a background sum of the listed rows. `recarregar`
 * refreshes the same listing in place after every action, and also whenever the subscription
 * reports a change to attendances. Only one sum thread (`m_somando`) runs at a time; a request
 * made while it runs is remembered in `m_somarDeNovo`. `FormShow` must run before `exec`, as
 * `abrirListaAtendimentos` does.
 */
#include "uAtendimentoSalao.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "AjusteDeColunas.h"
#include "Assinatura.h"
#include "Atendimentos.h"
#include "DbError.h"
#include "Estorno.h"
#include "EstornoAtendimento.h"
#include "PrepararGrade.h"
#include "ExportarPlanilha.h"
#include "GradeJanelada.h"
#include "ImpressaoAtendimentos.h"
#include "InputHelpers.h"
#include "LeituraFirebird.h"
#include "LeituraAtendimento.h"
#include "MessageBoxes.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uAtendimentoSalaoDetalhes.h"
#include "uAtendimentoSalaoNovo.h"
#include "uBanco.h"
#include "uPesquisaCadastro.h"

using plataforma::mensagens;
namespace at = atendimento;
using at::VistaAtendimentos;

namespace atendimento_janelas {

namespace {

// The connection name that `at::ler` uses in `btnEncerrarClick`; the background sum opens its own
// read connection instead.
QString conexao() { return TformBanco::CONEXAO_BANCO; }
// Background of rows whose FINALIZADO column reads "SIM"; other rows get an empty QVariant and
// keep the view's default colour.
const QColor kFinalizado(210, 255, 210);

}  // namespace

TformAtendimentoSalao::TformAtendimentoSalao(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formAtendimentoSalao"));
    setWindowTitle(QStringLiteral(".:: Atendimento Salão ::."));
    auto* raiz = new QVBoxLayout(this);

    exibindo = new QLabel(this);
    QFont fe = exibindo->font();
    fe.setBold(true);
    exibindo->setFont(fe);
    raiz->addWidget(exibindo);

    DBCtrlGrid1 = new QTableView(this);
    lista()->setObjectName(QStringLiteral("DBCtrlGrid1"));
    // The long lists' painter and rows; the style's selected row.
    plataforma::prepararGrade(lista(), {.folgaDaLinha = 6, .desenhoSimples = true});
    // Filtered so Enter on the list opens the current attendance (see eventFilter).
    lista()->installEventFilter(this);
    raiz->addWidget(lista(), 1);
    numeros = new QLabel(this);
    numeros->setObjectName(QStringLiteral("numeros"));
    numeros->setWordWrap(true);
    numeros->setTextInteractionFlags(Qt::TextSelectableByMouse);
    raiz->addWidget(numeros);

    m_grade = new plataforma::GradeJanelada(formBanco->alvo(), this);
    plataforma::GradeJanelada* g = m_grade;
    // The callback captures the grid pointer, not the window, and is asked per row while painting.
    m_grade->setCorDaLinha([g](int linha) -> QVariant {
        return g->valor(linha, QStringLiteral("FINALIZADO")).toString() == QLatin1String("SIM") ? QVariant(kFinalizado)
                                                                                                 : QVariant();
    });
    connect(m_grade, &plataforma::GradeJanelada::falhou, this,
            [this](const QString& m) { mensagens().error(legendaComTitulo(), m); });
    // Any change to attendances reloads the list, but only once a grid is open; before `FormShow`
    // there is nothing to refresh.
    new plataforma::Assinatura(this, {plataforma::Entidade::Atendimentos},
                               [this](const auto&) { if (m_grade->aberta()) recarregar(); });
    lista()->setModel(m_grade);
    // Double-click does the same as "Finalizar Atendimento": finalize an open attendance or view a
    // closed one.
    connect(lista(), &QTableView::doubleClicked, this, &TformAtendimentoSalao::btnEncerrarClick);

    // The filters.
    filtros = new QGroupBox(QStringLiteral("Filtros..."), this);
    auto* gf = new QHBoxLayout(filtros);
    auto* rotuloData = new QLabel(QStringLiteral("Filtro por &data:"), filtros);
    DateTimePicker1 = new QLineEdit(filtros);
    caixaDia()->setObjectName(QStringLiteral("DateTimePicker1"));
    // The mask leaves underscores in empty positions, so a half-typed day fails `diaDeTexto` and
    // `diaChange` warns instead of filtering.
    caixaDia()->setInputMask(QStringLiteral("99/99/9999;_"));
    caixaDia()->setFixedWidth(caixaDia()->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    caixaDia()->setToolTip(QStringLiteral("Digite o dia e tecle Enter, ou escolha no calendário."));
    rotuloData->setBuddy(caixaDia());
    // Enter is kept from moving focus here, so the event filter receives it and applies the day.
    plataforma::setEnterMovesFocus(caixaDia(), false);
    caixaDia()->installEventFilter(this);
    calendario = new QToolButton(filtros);
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setText(QStringLiteral("..."));
    calendario->setToolTip(QStringLiteral("Escolher o dia no calendário"));
    calendario->setPopupMode(QToolButton::InstantPopup);
    // The calendar sits inside the button's menu through a QWidgetAction, so it drops down under
    // "..." like a date picker.
    auto* menu = new QMenu(calendario);
    auto* cal = new QCalendarWidget(menu);
    cal->setGridVisible(true);
    auto* acao = new QWidgetAction(menu);
    acao->setDefaultWidget(cal);
    menu->addAction(acao);
    calendario->setMenu(menu);
    // On opening, the calendar jumps to the typed day when it is valid; otherwise it keeps its
    // last selection.
    connect(menu, &QMenu::aboutToShow, this, [this, cal] {
        if (const auto d = at::diaDeTexto(caixaDia()->text())) cal->setSelectedDate(*d);
    });
    // Picking a day closes the pop-up, writes the day in dd/MM/yyyy and applies it at once, with
    // no Enter needed.
    connect(cal, &QCalendarWidget::clicked, this, [this, menu](const QDate& d) {
        menu->close();
        caixaDia()->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        diaChange();
    });
    QPushButton* filtroCliente = Button3 = new QPushButton(QStringLiteral("Filtro por &Cliente"), filtros);
    QPushButton* filtroProfissional = Button4 = new QPushButton(QStringLiteral("Filtro por &Profissional"), filtros);
    QPushButton* mostrarTudo = Button5 = new QPushButton(QStringLiteral("&Mostrar Tudo"), filtros);
    btnNaoFinalizados = new QPushButton(QStringLiteral("Nã&o Finalizados"), filtros);
    QPushButton* finalizados = Button6 = new QPushButton(QStringLiteral("&Finalizados"), filtros);
    gf->addWidget(rotuloData);
    gf->addWidget(caixaDia());
    gf->addWidget(calendario);
    gf->addSpacing(12);
    for (QPushButton* b : {filtroCliente, filtroProfissional, mostrarTudo, btnNaoFinalizados, finalizados})
        gf->addWidget(b);
    gf->addStretch(1);
    raiz->addWidget(filtros);

    auto* botoes = new QHBoxLayout;
    QPushButton* novoAtendimento = Button2 = new QPushButton(QStringLiteral("&Novo Atendimento"), this);
    btnEncerrar = new QPushButton(QStringLiteral("F&inalizar Atendimento"), this);
    btnEstornar = new QPushButton(QStringLiteral("Es&tornar atendimento"), this);
    bntRelatorios = new QPushButton(QStringLiteral("&Relatórios"), this);
    // The list has no report menu: exporting is a button of its own beside the printed list.
    bntExportarPlanilha = new QPushButton(QStringLiteral("&Exportar para Planilha..."), this);
    bntExportarPlanilha->setToolTip(QStringLiteral("Exportar os atendimentos listados para planilha (CSV)"));
    QPushButton* fecharJanela = Button1 = new QPushButton(QStringLiteral("Fechar &Janela"), this);
    // Reports stay disabled unless a print handler has been installed.
    bntRelatorios->setEnabled(bool(impressaoDeAtendimentos()));
    botoes->addWidget(novoAtendimento);
    botoes->addWidget(btnEncerrar);
    botoes->addWidget(btnEstornar);
    botoes->addWidget(bntRelatorios);
    botoes->addWidget(bntExportarPlanilha);
    botoes->addStretch(1);
    botoes->addWidget(fecharJanela);
    raiz->addLayout(botoes);

    // Without autoDefault, a focused button does not become the dialog's default, so Enter in the
    // day box or the list reaches the event filter instead of clicking a button.
    const std::pair<QPushButton*, const char*> nomes[] = {
        {fecharJanela, "Button1"}, {novoAtendimento, "Button2"}, {filtroCliente, "Button3"},
        {filtroProfissional, "Button4"}, {mostrarTudo, "Button5"}, {finalizados, "Button6"}, {btnEncerrar, "btnEncerrar"}, {btnEstornar, "btnEstornar"},
        {btnNaoFinalizados, "btnNaoFinalizados"}, {bntRelatorios, "bntRelatorios"},
        {bntExportarPlanilha, "bntExportarPlanilha"}};
    for (const auto& [b, n] : nomes) {
        b->setObjectName(QLatin1String(n));
        b->setAutoDefault(false);
    }
    connect(novoAtendimento, &QPushButton::clicked, this, &TformAtendimentoSalao::novoAtendimentoClick);
    connect(btnEncerrar, &QPushButton::clicked, this, &TformAtendimentoSalao::btnEncerrarClick);
    // Reloads only when a row is current and `estornarAtendimentoPerguntando` returns true; focus
    // returns to the list either way.
    connect(btnEstornar, &QPushButton::clicked, this, [this] {
        if (const int codigo = codigoAtual(); codigo != 0 && estornarAtendimentoPerguntando(this, codigo)) recarregar();
        lista()->setFocus();
    });
    connect(filtroCliente, &QPushButton::clicked, this, &TformAtendimentoSalao::filtroClienteClick);
    connect(filtroProfissional, &QPushButton::clicked, this, &TformAtendimentoSalao::filtroProfissionalClick);
    connect(mostrarTudo, &QPushButton::clicked, this, &TformAtendimentoSalao::mostrarTudoClick);
    connect(btnNaoFinalizados, &QPushButton::clicked, this, &TformAtendimentoSalao::btnNaoFinalizadosClick);
    connect(finalizados, &QPushButton::clicked, this, &TformAtendimentoSalao::finalizadosClick);
    connect(bntRelatorios, &QPushButton::clicked, this, &TformAtendimentoSalao::bntRelatoriosClick);
    connect(bntExportarPlanilha, &QPushButton::clicked, this, [this] {
        plataforma::exportarGradeParaPlanilha(this, legendaComTitulo(), *m_grade, QStringLiteral("atendimentos"));
    });
    connect(fecharJanela, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 600);
}

// `wait` must come before `delete`: deleting a QThread that is still running is not allowed, and
// the finished thread's queued call is dropped with the window.
TformAtendimentoSalao::~TformAtendimentoSalao() {
    // A sum still running ends before the window goes (what it posts goes with the window).
    if (m_somando) {
        m_somando->wait();
        delete m_somando;
    }
}

// The first listing is the default filter (unfinished attendances), even though the day box
// already shows today.
void TformAtendimentoSalao::FormShow() {
    // The day filter starts on today but is applied only when the user changes it.
    caixaDia()->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    listar(at::FiltroAtendimentos{});
    lista()->setFocus();
}

void TformAtendimentoSalao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Deferred to the event loop so the columns are fitted after the view has its real size;
    // `ajustarColunas` ignores the call if nothing is listed yet.
    QTimer::singleShot(0, this, [this] { ajustarColunas(); });
}

void TformAtendimentoSalao::ajustarColunas() {
    // Runs at most once per listing. `listar` clears `m_ajustada`, and it stays false while
    // `ajustarColunasDaGrade` reports it could not fit, so a later show retries.
    if (!isVisible() || m_ajustada || !m_grade->aberta()) return;
    m_ajustada = plataforma::ajustarColunasDaGrade(lista(), *m_grade);
    // The client's name takes what the other columns leave.
    const int nome = m_grade->indiceDaColuna(QStringLiteral("ATE_NOME"));
    if (nome >= 0) lista()->horizontalHeader()->setSectionResizeMode(nome, QHeaderView::Stretch);
}

// Only Return/Enter on the day box (apply the day) and on the list (open the current row) are
// consumed; every other key goes on as usual.
bool TformAtendimentoSalao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == caixaDia()) {
                diaChange();
                return true;
            }
            if (o == lista()) {
                btnEncerrarClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// On a database error the message is shown, `m_filtro` and `m_nome` keep their previous values,
// and false is returned. Callers here ignore that result.
bool TformAtendimentoSalao::listar(const at::FiltroAtendimentos& f, const QString& nome) {
    try {
        m_grade->abrir(at::ordemDaLista(f));
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível listar os atendimentos."), e);
        return false;
    }
    m_filtro = f;
    m_nome = nome;
    m_ajustada = false;
    ajustarColunas();
    // The first row becomes current, so `codigoAtual` and Enter act on it.
    if (!m_grade->vazia()) lista()->setCurrentIndex(m_grade->index(0, 0));
    exibindo->setText(QStringLiteral("Exibindo: ") + at::descricaoDaVista(f, nome));
    // Placeholder text until `numerosProntos` replaces it with the totals or the failure notice.
    numeros->setText(QStringLiteral("Somando os atendimentos listados..."));
    mostrarNumeros();
    return true;
}

// A sum already running is not interrupted; `m_somarDeNovo` makes `numerosProntos` discard its
// result and start over with the filter current by then. The thread works on copies of the target
// and filter, reads through its own connection, and posts the result back with a queued call so
// `numerosProntos` runs on the GUI thread.
void TformAtendimentoSalao::mostrarNumeros() {
    if (m_somando) {
        m_somarDeNovo = true;
        return;
    }
    const plataforma::FirebirdTarget alvo = formBanco->alvo();
    const at::FiltroAtendimentos f = m_filtro;
    m_somando = QThread::create([this, alvo, f] {
        std::optional<at::NumerosDaLista> n;
        QString erro;
        try {
            plataforma::ConexaoLeitura c(alvo);
            n = at::numerosDaLista(c, f);
        } catch (const plataforma::DbError& e) {
            erro = e.message();
        }
        QMetaObject::invokeMethod(this, [this, n, erro] { numerosProntos(n, erro); }, Qt::QueuedConnection);
    });
    m_somando->start(QThread::LowPriority);
}

// By the time this runs the thread has posted its last call, so `wait` only joins its ending
// before the delete. Clearing `m_somando` lets the next `mostrarNumeros` start a new thread.
void TformAtendimentoSalao::numerosProntos(const std::optional<at::NumerosDaLista>& n, const QString& erro) {
    m_somando->wait();
    delete m_somando;
    m_somando = nullptr;
    if (m_somarDeNovo) {  // the view or its rows changed meanwhile
        m_somarDeNovo = false;
        mostrarNumeros();
        return;
    }
    if (n) {
        numeros->setText(at::textoDosNumeros(*n));
        numeros->setToolTip(QString());
    } else {
        numeros->setText(QStringLiteral("Não foi possível somar os atendimentos listados."));
        // Only the tooltip carries the error's technical text; the label keeps a plain message.
        numeros->setToolTip(QStringLiteral("Dados técnicos do erro: \" %1\"").arg(erro));
    }
}

// Keeps the current view's query and rows in place; on a database error the rows already shown
// stay and no new sum is started.
void TformAtendimentoSalao::recarregar() {
    try {
        m_grade->atualizar();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível listar os atendimentos."), e);
        return;
    }
    mostrarNumeros();
    plataforma::Assinatura::janelaAtualizada(this);
    // After a refresh that left no current row (for example, the selected row vanished), the first
    // row is chosen again.
    if (!m_grade->vazia() && !lista()->currentIndex().isValid())
        lista()->setCurrentIndex(m_grade->index(0, 0));
}

// Returns 0 when nothing is listed; with no current index it falls back to the first row's key.
int TformAtendimentoSalao::codigoAtual() const {
    if (!m_grade->aberta() || m_grade->vazia()) return 0;
    const QModelIndex i = lista()->currentIndex();
    return m_grade->chaveDaLinha(i.isValid() ? i.row() : 0).toInt();
}

void TformAtendimentoSalao::novoAtendimentoClick() {
    // The list shows the unfinished ones first, where the new attendance will be.
    if (m_filtro.vista != VistaAtendimentos::NaoFinalizados) listar(at::FiltroAtendimentos{});
    abrirNovoAtendimento(this);
    recarregar();
}

// Which window opens is decided by the stored status, not the grid's row: a finalized or reversed
// attendance opens its read-only details, anything else opens the attendance itself.
void TformAtendimentoSalao::btnEncerrarClick() {
    const int codigo = codigoAtual();
    if (codigo == 0) return;
    // The state as stored now: another workstation may have finalized it meanwhile.
    bool finalizado = false;  // finalized or reversed: only its details open
    try {
        const at::Atendimento a = at::ler(conexao(), codigo);
        finalizado = a.finalizado() || a.status == at::kEstornado;
    } catch (const at::Recusa& r) {
        mensagens().warning(legendaComTitulo(), r.texto());
        recarregar();
        return;
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível abrir o atendimento."), e);
        return;
    }
    if (finalizado)
        abrirDetalhesAtendimento(this, codigo);
    else
        abrirAtendimento(this, codigo);
    recarregar();
}

// An impossible or half-typed day, such as 31/02/2026, gives no date: the warning shows and the
// text is selected for retyping, and the listing is unchanged.
void TformAtendimentoSalao::diaChange() {
    const auto dia = at::diaDeTexto(caixaDia()->text());
    if (!dia) {
        mensagens().warning(legendaComTitulo(),
                            QStringLiteral("Data inválida. Informe um dia que exista, no formato dd/mm/aaaa."));
        caixaDia()->setFocus();
        caixaDia()->selectAll();
        return;
    }
    at::FiltroAtendimentos f;
    f.vista = VistaAtendimentos::Dia;
    f.dia = *dia;
    listar(f);
}

// Cancelling the search leaves the listing as it was. The chosen client's name goes into the
// "Exibindo:" caption through `listar`.
void TformAtendimentoSalao::filtroClienteClick() {
    const auto r = cadastros::escolherNaPesquisaConfirmada(cadastros::Cadastro::Clientes, this);
    if (!r) return;
    at::FiltroAtendimentos f;
    f.vista = VistaAtendimentos::Cliente;
    f.codigo = r->value(QStringLiteral("CLI_CODIGO")).toInt();
    listar(f, r->value(QStringLiteral("CLI_NOME")).toString());
}

void TformAtendimentoSalao::filtroProfissionalClick() {
    const auto r = cadastros::escolherNaPesquisaConfirmada(cadastros::Cadastro::Funcionarios, this);
    if (!r) return;
    at::FiltroAtendimentos f;
    f.vista = VistaAtendimentos::Profissional;
    f.codigo = r->value(QStringLiteral("FUN_CODIGO")).toInt();
    listar(f, r->value(QStringLiteral("FUN_NOME")).toString());
}

void TformAtendimentoSalao::mostrarTudoClick() {
    at::FiltroAtendimentos f;
    f.vista = VistaAtendimentos::Todos;
    listar(f);
}

void TformAtendimentoSalao::btnNaoFinalizadosClick() { listar(at::FiltroAtendimentos{}); }

void TformAtendimentoSalao::finalizadosClick() {
    at::FiltroAtendimentos f;
    f.vista = VistaAtendimentos::Finalizados;
    listar(f);
}

// The report gets the SQL and bound values of the grid's current query, so it prints exactly the
// listed attendances in their listed order.
void TformAtendimentoSalao::bntRelatoriosClick() {
    if (!impressaoDeAtendimentos() || !m_grade->aberta()) return;
    const auto [sql, valores] = plataforma::consultaDaGrade(m_grade->ordem());
    impressaoDeAtendimentos()(sql, valores, this);
}

// Modal opener: `FormShow` lists the unfinished attendances before the dialog's loop starts.
void abrirListaAtendimentos(QWidget* pai) {
    TformAtendimentoSalao j(pai);
    j.FormShow();
    j.exec();
}

}  // namespace atendimento_janelas
