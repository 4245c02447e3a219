/*
 * Builds the main window and runs the program's startup. The constructor builds the status bar,
 * button bar, notices panel, menus and timers. The first show then enables items, fills the date
 * and starts a 10 ms single-shot timer. That timer's handler runs the before-connect hook,
 * connects, logs in, refreshes the notices and buttons, and calls the start hook. The three hooks
 * live in function-local statics set by static definir* methods. A data-change subscription keeps
 * the status bar, button bar and notices current, and closing runs the close hook once.
 * formInicial points at the live window.
 */
#include "uInicial.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPixmapCache>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTime>
#include <QUrl>

#include "Assinatura.h"
#include "Avisos.h"
#include "ConfigPesquisa.h"
#include "DadosEmpresa.h"
#include "Engine.h"
#include "Dinheiro.h"
#include "Icones.h"
#include "Log.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "funcaoFormatarTelefone.h"
#include "funcaoPegaConfig.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uController.h"
#include "uModuloCaixaConferir.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uInicial.h"

using controller::Operacao;

// main sets this global explicitly, and the constructor sets it only while it is still null. The
// destructor clears it only when it points at that window.
TformInicial* formInicial = nullptr;

namespace {

// A function-local static builds the locale once, on first use, and every later call reuses it.
const QLocale& brasil() {
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// The quoted parts of the pattern are literal text, so the result reads as the weekday, the day,
// "de", the month name and "de" followed by the year, in Portuguese.
QString dataLonga(const QDate& d) {
    return brasil().toString(d, QStringLiteral("dddd', 'dd' de 'MMMM' de 'yyyy"));
}

// Each hook lives in a function-local static, so it exists before any window and can be set by the
// static definir* methods. A hook is empty until set, and each caller tests it before calling it.
std::function<void(QWidget*)>& aoFechar() {
    static std::function<void(QWidget*)> f;
    return f;
}

std::function<void(QWidget*)>& aoIniciar() {
    static std::function<void(QWidget*)> f;
    return f;
}

std::function<void(QWidget*)>& antesDeConectar() {
    static std::function<void(QWidget*)> f;
    return f;
}

}  // namespace

// The width is the text advance plus two frame widths plus 20. For example, 150 px of text with a
// 1 px frame gives 150 + 2 + 20 = 172. The last panel and null panels are left alone because the
// last panel stretches.
void funcaoAjustaStatusBar(QLabel* painel, bool ultimo) {
    if (ultimo || !painel) return;
    const int borda = painel->frameWidth();
    painel->setFixedWidth(painel->fontMetrics().horizontalAdvance(painel->text()) + 2 * borda + 20);
}

// Each setter replaces any earlier hook rather than adding to it.
void TformInicial::definirAoFechar(std::function<void(QWidget*)> f) { aoFechar() = std::move(f); }
void TformInicial::definirAoIniciar(std::function<void(QWidget*)> f) { aoIniciar() = std::move(f); }
void TformInicial::definirAntesDeConectar(std::function<void(QWidget*)> f) { antesDeConectar() = std::move(f); }

TformInicial::TformInicial(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TformInicial>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("formInicial"));
    setWindowTitle(QStringLiteral(".:: Vorn Salão de Beleza ::. ") + QString::fromUtf8(ENDERECO_WEB));
    setWindowIcon(iconePrograma(QStringLiteral("atendimento")));
    if (!formInicial) formInicial = this;

    // Every line added to the log is appended to the log box on this window.
    connect(&Log::instancia(), &Log::linhaAdicionada, ui->log, &QPlainTextEdit::appendPlainText);

    // Panels 0–2 get fixed widths. The 0 for panel 3, the clock, means no fixed width, and its
    // stretch of 1 gives it the rest of the bar.
    const int larguras[4] = {220, 310, 200, 0};
    for (int i = 0; i < 4; ++i) {
        painelStatus[i] = new QLabel(this);
        painelStatus[i]->setObjectName(QStringLiteral("BarraStatusPainel%1").arg(i));
        painelStatus[i]->setFrameShape(QFrame::StyledPanel);
        painelStatus[i]->setContentsMargins(4, 0, 4, 0);
        if (larguras[i] > 0) painelStatus[i]->setFixedWidth(larguras[i]);
        statusBar()->addWidget(painelStatus[i], i == 3 ? 1 : 0);
    }

    // The icon names here must match those iconePrograma knows, or the button gets the scissors
    // drawing.
    const struct {
        QToolButton* botao;
        const char* icone;
    } botoes[] = {{ui->bntCaixa, "caixa"},     {ui->bntClientes, "clientes"},
                  {ui->bntFornecedores, "fornecedores"}, {ui->bntPagar, "pagar"},
                  {ui->bntReceber, "receber"}, {ui->btnAgenda, "agenda"},
                  {ui->btnAtendimentoSalao, "atendimento"}};
    for (const auto& b : botoes) {
        b.botao->setIcon(iconePrograma(QLatin1String(b.icone)));
        QFont f = b.botao->font();
        f.setBold(true);
        b.botao->setFont(f);
    }
    ui->formPrincipal_MENU_BOTOES->setStyleSheet(QStringLiteral(
        "#formPrincipal_MENU_BOTOES { background: rgba(255,255,255,200); border-radius: 6px; }"));
    ui->panelAvisos->setStyleSheet(QStringLiteral(
        "#panelAvisos { background: rgba(255,255,225,230); border: 1px solid #c9a227; "
        "border-radius: 6px; padding: 6px; } QLabel { font-size: 10pt; }"));
    QFont titulo = ui->lb_avisos_titulo->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 2);
    ui->lb_avisos_titulo->setFont(titulo);
    // The filter makes a click anywhere on the notices panel recount the notices (see
    // eventFilter).
    ui->panelAvisos->installEventFilter(this);
    // The low-stock notice opens the product search on those products.
    ui->lb_aviso07->installEventFilter(this);

    carregarImagemDeFundo();

    // What this program saves shows here at once: the notices count again, the company's
    // name and telephone and the settings are read again. Figures only: a dialog open over
    // the window does not hold them back.
    using plataforma::Entidade;
    auto* mudancas = new plataforma::Assinatura(
        this, {Entidade::Clientes, Entidade::Receber, Entidade::Pagar, Entidade::Produtos, Entidade::Empresa,
               Entidade::Config},
        [this](const QList<plataforma::Assinatura::Aviso>& avisos) {
            // Empresa changes refresh the status bar, and Config changes re-read whether the
            // button bar shows. Every entity except Empresa, Config included, triggers a recount
            // of the notices. For example, a batch holding only an Empresa change refreshes only
            // the status bar.
            bool empresa = false, config = false, contagens = false;
            for (const auto& a : avisos) {
                empresa |= a.entidade == Entidade::Empresa;
                config |= a.entidade == Entidade::Config;
                contagens |= a.entidade != Entidade::Empresa;
            }
            if (empresa) atualizarBarraStatus();
            if (config) aplicarMenuBotoes();
            if (contagens) atualizarAvisos();
        });
    mudancas->adiarSobDialogos(false);

    // The timer is started only from the first showEvent, so connecting and logging in run from
    // the event loop once the window is on screen. A SilentAbort ends the startup step without
    // reaching the event loop.
    TimerComeca = new QTimer(this);
    TimerComeca->setObjectName(QStringLiteral("TimerComeca"));
    TimerComeca->setSingleShot(true);
    TimerComeca->setInterval(10);
    connect(TimerComeca, &QTimer::timeout, this, [this] {
        try {
            TimerComecaTimer();
        } catch (const plataforma::SilentAbort&) {
        }
    });

    // The direct call right after start fills the clock at once instead of leaving it empty for
    // the first second.
    TimerRelogio = new QTimer(this);
    TimerRelogio->setObjectName(QStringLiteral("TimerRelogio"));
    TimerRelogio->setInterval(1000);
    connect(TimerRelogio, &QTimer::timeout, this, &TformInicial::TimerRelogioTimer);
    TimerRelogio->start();
    TimerRelogioTimer();

    ligarMenus();
}

// The stylesheet is cleared first, so when neither picture exists no background remains.
// QPixmapCache::clear empties the whole cache, not just the logo.
void TformInicial::carregarImagemDeFundo() {
    // A background picture the salon put in its data folder replaces the shipped one.
    QString logo = plataforma::inProgramFolder(QStringLiteral("logo.jpg"));
    if (!QFileInfo::exists(logo)) logo = plataforma::inShippedFolder(QStringLiteral("logo.jpg"));
    // A picture replaced under the same name must not come from the cache of the old one.
    QPixmapCache::clear();
    ui->ImgFundo->setStyleSheet(QString());
    if (QFileInfo::exists(logo))
        ui->ImgFundo->setStyleSheet(QStringLiteral("#ImgFundo { border-image: url(\"%1\") 0 0 0 0 "
                                                   "stretch stretch; }")
                                        .arg(logo));
}

TformInicial::~TformInicial() {
    // The guard leaves the global alone when another window is registered there.
    if (formInicial == this) formInicial = nullptr;
}

// Each controller action stores its Operacao as data. habilitarItens relies on that data to tell
// controller actions apart from the rest, such as Sair or the calculator, which stay enabled.
void TformInicial::ligarMenus() {
    auto operacao = [this](QAction* a, Operacao op) {
        a->setData(int(op));
        // op is captured by value, so each action keeps its own operation after the loop ends.
        connect(a, &QAction::triggered, this, [this, op] { controller::executar(op, this); });
    };
    const struct {
        QAction* acao;
        Operacao op;
    } itens[] = {
        {ui->acClientes, Operacao::Clientes},
        {ui->acFornecedores, Operacao::Fornecedores},
        {ui->acFuncionarios, Operacao::Funcionarios},
        {ui->acServicos, Operacao::Servicos},
        {ui->acProdutos, Operacao::Produtos},
        {ui->acHorarios, Operacao::Horarios},
        {ui->acGrupoClientes, Operacao::ClientesGrupos},
        {ui->acPermissoes, Operacao::Permissoes},
        {ui->acEmpresa, Operacao::Empresa},
        {ui->acAgenda, Operacao::Agenda},
        {ui->acAtendimento, Operacao::Atendimento},
        {ui->acMensagensClientes, Operacao::MensagensClientes},
        {ui->acEntradaEstoque, Operacao::EntradaEstoque},
        {ui->acSaldoCaixa, Operacao::SaldoCaixa},
        {ui->acLivroCaixa, Operacao::LivroCaixa},
        {ui->acReceber, Operacao::Receber},
        {ui->acReceberCliente, Operacao::ReceberCliente},
        {ui->acPagar, Operacao::Pagar},
        {ui->acPagarFornecedor, Operacao::PagarFornecedor},
        {ui->acBalanco, Operacao::BalancoReceberPagar},
        {ui->acPagarFuncionarios, Operacao::PagarFuncionarios},
        {ui->acPagamentosFuncionarios, Operacao::PagamentosFuncionarios},
        {ui->acGerador, Operacao::GeradorFinanceiro},
        {ui->acRelClientes, Operacao::RelatorioClientes},
        {ui->acRelFornecedores, Operacao::RelatorioFornecedores},
        {ui->acRelFuncionarios, Operacao::RelatorioFuncionarios},
        {ui->acRelLivroCaixa, Operacao::RelatorioLivroCaixa},
        {ui->acRelPagar, Operacao::RelatorioContasPagar},
        {ui->acRelReceber, Operacao::RelatorioContasReceber},
        {ui->acRelPagamentosFuncionarios, Operacao::RelatorioFuncionariosPagamentos},
        {ui->acRelComissoes, Operacao::RelatorioComissoes},
        {ui->acBackup, Operacao::Backup},
        {ui->acTrocaUsuario, Operacao::TrocaUsuario},
        {ui->acConfigConexao, Operacao::ConfigConexao},
        {ui->acConfigGerais, Operacao::ConfigGerais},
        {ui->acAjuda, Operacao::Ajuda},
        {ui->acAtualizacoes, Operacao::Atualizacoes},
        {ui->acContato, Operacao::Contato},
        {ui->acSobre, Operacao::Sobre},
        {ui->acGrafCaixaAnual, Operacao::GraficoCaixaAnual},
        {ui->acGrafCaixaMensal, Operacao::GraficoCaixaMensal},
        {ui->acGrafCaixaDiario, Operacao::GraficoCaixaDiario},
        {ui->acGrafInadimplencia, Operacao::GraficoInadimplencia},
    };
    for (const auto& i : itens) operacao(i.acao, i.op);

    const struct {
        QToolButton* botao;
        QAction* comoOMenu;
    } botoes[] = {{ui->bntCaixa, ui->acLivroCaixa},     {ui->bntClientes, ui->acClientes},
                  {ui->bntFornecedores, ui->acFornecedores}, {ui->bntPagar, ui->acPagar},
                  {ui->bntReceber, ui->acReceber},      {ui->btnAgenda, ui->acAgenda},
                  {ui->btnAtendimentoSalao, ui->acAtendimento}};
    // The buttons trigger their menu action, so a click runs the same controller call as the menu
    // item.
    for (const auto& b : botoes) connect(b.botao, &QToolButton::clicked, b.comoOMenu, &QAction::trigger);

    // "Sair" closes the window as its close box does, the backup question included.
    connect(ui->acSair, &QAction::triggered, this, &QWidget::close);
    ui->acSair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ui->acAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    // F10 opens the menu bar, as Alt and a title's letter do (Linux desktops leave it to us).
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("atalhoF10"));
    connect(f10, &QShortcut::activated, this, &TformInicial::abrirMenuPrincipal);
    // F1 in a window opened from here opens the help too, over that window.
    qApp->installEventFilter(this);
    connect(ui->acCalculadora, &QAction::triggered, this, &TformInicial::abrirCalculadora);
    connect(ui->acConferirSaldosCaixa, &QAction::triggered, this, [this] { abrirModuloCaixaConferir(this); });
    connect(ui->acPaginaInicial, &QAction::triggered, this, [] {
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(ENDERECO_WEB)));
    });
    connect(ui->acRelSaldoCaixa, &QAction::triggered, this, [] {
        plataforma::mensagens().plain(QStringLiteral("RELATÓRIO AINDA NÃO IMPLEMENTADO!"));
    });
    connect(ui->acConfigFormularios, &QAction::triggered, this, [] {
        plataforma::mensagens().plain(
            QStringLiteral("ESPAÇO PARA CONFIGURAR CAMPOS DE PESQUISA PADRÃO, PREENCHIMENTO "
                           "AUTOMÁTICO, ETC.\r\respecifico de cada programa"));
    });
    // Enablement runs here and again on the first show.
    habilitarItens();
}

// findChildren reaches every action under the window, menu items included. Actions without data
// belong to no controller operation and are skipped.
void TformInicial::habilitarItens() {
    // An item whose window is not part of this build stays disabled.
    for (QAction* a : findChildren<QAction*>()) {
        if (!a->data().isValid()) continue;
        a->setEnabled(controller::disponivel(Operacao(a->data().toInt())));
    }
    const struct {
        QToolButton* botao;
        QAction* acao;
    } botoes[] = {{ui->bntCaixa, ui->acLivroCaixa},     {ui->bntClientes, ui->acClientes},
                  {ui->bntFornecedores, ui->acFornecedores}, {ui->bntPagar, ui->acPagar},
                  {ui->bntReceber, ui->acReceber},      {ui->btnAgenda, ui->acAgenda},
                  {ui->btnAtendimentoSalao, ui->acAtendimento}};
    // Each button follows its action's enabled state, and this pairing must stay the same as the
    // one in ligarMenus.
    for (const auto& b : botoes) b.botao->setEnabled(b.acao->isEnabled());
}

// Activates the first visible, enabled menu title and highlights its first visible, enabled,
// non-separator item. It stops after that first menu and does nothing if none qualifies.
void TformInicial::abrirMenuPrincipal() {
    for (QAction* menu : menuBar()->actions()) {
        if (!menu->menu() || !menu->isVisible() || !menu->isEnabled()) continue;
        menuBar()->setActiveAction(menu);
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator() || !item->isVisible() || !item->isEnabled()) continue;
            menu->menu()->setActiveAction(item);
            break;
        }
        return;
    }
}

// Candidates are tried in order, and the first one that is found and starts wins. The message
// appears only when none is found or none starts.
void TformInicial::abrirCalculadora() {
    for (const char* nome : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString caminho = QStandardPaths::findExecutable(QLatin1String(nome));
        if (!caminho.isEmpty() && plataforma::startDetachedAlone(caminho, {}, QString())) return;
    }
    plataforma::mensagens().information(
        legendaComTitulo(),
        QStringLiteral("Nenhuma calculadora está instalada neste computador.\r"
                       "Instale, por exemplo, o pacote gnome-calculator ou galculator."));
}

void TformInicial::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Later shows, such as restoring after minimizing, only run the base handler, so the startup
    // timer never starts twice.
    if (m_mostrado) return;
    m_mostrado = true;
    habilitarItens();
    // The date panel fits its text at once: the first-run question and a slow connection
    // show the window before the status bar is filled in.
    painelStatus[2]->setText(dataLonga(QDate::currentDate()));
    funcaoAjustaStatusBar(painelStatus[2], false);
    definirTextosDoPrograma();
    // The timer is started last, after the items, date panel and texts are set.
    TimerComeca->start();
}

// The F1 branch acts only on a window other than this one that is also the active modal widget and
// is not the help window. It consumes the key by returning true. F1 with any modifier passes
// through unchanged.
bool TformInicial::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
        const auto* tecla = static_cast<QKeyEvent*>(e);
        QWidget* janela = static_cast<QWidget*>(o)->window();
        // Here the action's own shortcut takes F1; the help window does not open itself again.
        if (tecla->key() == Qt::Key_F1 && tecla->modifiers() == Qt::NoModifier && janela != this &&
            janela == QApplication::activeModalWidget() &&
            janela->objectName() != QLatin1String("formModuloAjuda")) {
            try {
                controller::executar(Operacao::Ajuda, janela);
            } catch (const plataforma::SilentAbort&) {
            }
            return true;
        }
    }
    // The release, not the press, opens the products below the minimum stock. The counts are
    // recomputed afterwards because the user may have changed stock there.
    if (o == ui->lb_aviso07 && e->type() == QEvent::MouseButtonRelease) {
        try {
            controller::executar(controller::Operacao::ProdutosAbaixoDoMinimo, this);
        } catch (const plataforma::SilentAbort&) {
        }
        atualizarAvisos();
        return true;
    }
    // A click on the rest of the panel only recounts, and it consumes the event.
    if (o == ui->panelAvisos && e->type() == QEvent::MouseButtonRelease) {
        atualizarAvisos();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void TformInicial::closeEvent(QCloseEvent* e) {
    // m_fechando makes the close hook run at most once even when closing is requested again. The
    // hook runs only with an open database. Exceptions not derived from std::exception are not
    // caught here.
    if (!m_fechando) {
        m_fechando = true;
        registrarLog(QStringLiteral("Método chamarPerguntarBackup foi acionado..."));
        // Closing is never cancelled: whatever the backup step does, the window goes.
        try {
            if (aoFechar() && formBanco && formBanco->Banco().isOpen()) aoFechar()(this);
        } catch (const plataforma::SilentAbort&) {
        } catch (const std::exception& erro) {
            plataforma::mensagens().plain(QString::fromLocal8Bit(erro.what()));
        }
    }
    e->accept();
}

void TformInicial::TimerRelogioTimer() {
    painelStatus[3]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// Runs once at startup in a fixed order: before-connect hook, connection, exclusive window link,
// status bar, settings query, login, notices, button bar and start hook.
void TformInicial::TimerComecaTimer() {
    TimerComeca->stop();
    if (antesDeConectar()) antesDeConectar()(this);
    // Restarting after the first-run creation, or ending after the failure was explained:
    // nothing more runs against a database that is not there.
    if (conectarBanco() != ResultadoConexao::Conectado) return;
    if (formBancoExclusivo) formBancoExclusivo->ligar(formBanco);
    atualizarBarraStatus();
    formBanco->qConfiguracoes->open();
    controller::executar(Operacao::Login, this);
    if (plataforma::terminationRequested()) return;  // "Cancelar" at the login
    atualizarAvisos();
    aplicarMenuBotoes();
    if (aoIniciar()) aoIniciar()(this);
}

// Panel 0 gets the title and version, panel 2 the date and panel 3 the clock. Panels 0 and 2 are
// fitted to their text, and the clock is not because it stretches.
void TformInicial::atualizarBarraStatus() {
    registrarLog(QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!"));
    painelStatus[0]->setText(globais().titulo + QLatin1Char(' ') + funcaoVersaoExe());
    painelStatus[2]->setText(dataLonga(QDate::currentDate()));
    TimerRelogioTimer();
    for (int i : {0, 2, 3}) funcaoAjustaStatusBar(painelStatus[i], i == 3);
    try {
        // A missing connection is turned into a DbError, so it shares one catch path with database
        // failures. Panel 1 and the window title then keep what they showed.
        if (!formBanco) throw plataforma::DbError(QStringLiteral("sem conexão"));
        // When no company identification is returned, panel 1 and the title are left unchanged.
        if (const auto empresa = empresa::lerIdentificacao(TformBanco::CONEXAO_BANCO)) {
            painelStatus[1]->setText(empresa->apelido);
            funcaoAjustaStatusBar(painelStatus[1], false);
            setWindowTitle(QStringLiteral(".:: ") + globais().titulo + QStringLiteral(" :: ") +
                           empresa->apelido + QStringLiteral(" :: ") + funcaoFormatarTelefone(empresa->telefone) +
                           QStringLiteral(" :: ") + QString::fromUtf8(ENDERECO_WEB) +
                           QStringLiteral(" ::."));
        }
    } catch (const plataforma::DbError&) {
        registrarLog(QStringLiteral("# OU UM ERRO AO TENTAR MUDAR STATUS!!).!"));
    }
    registrarLog(QStringLiteral("# PRONTO! STATUS MUDADO!).!"));
}

void TformInicial::atualizarAvisos() { atualizarAvisos(QDate::currentDate()); }

void TformInicial::atualizarAvisos(const QDate& hoje) {
    registrarLog(QStringLiteral("vamos chamar os avisos agora.!"));
    // The panel shows only when the setting is exactly "true"; an empty value or any other text
    // hides it.
    ui->panelAvisos->setVisible(funcaoPegaConfig(QStringLiteral("formPrincipal_AVISOS")) ==
                                QLatin1String("true"));
    QLabel* rotulos[7] = {ui->lb_aviso01, ui->lb_aviso02, ui->lb_aviso03, ui->lb_aviso04,
                          ui->lb_aviso05, ui->lb_aviso06, ui->lb_aviso07};
    // All labels are made visible before any read. Without a connection, or when the read fails,
    // they keep their previous text.
    for (QLabel* l : rotulos) l->setVisible(true);
    if (!formBanco) return;

    avisos::Avisos a;
    try {
        a = avisos::lerAvisos(TformBanco::CONEXAO_BANCO, hoje);
    } catch (const plataforma::DbError&) {
        return;  // the notices keep what they showed
    }
    // Each label puts its count or formatted amount between brackets after its caption.
    ui->lb_aviso01->setText(QStringLiteral("Clientes fazendo aniversário Hoje [%1]").arg(a.aniversariantesHoje));
    ui->lb_aviso02->setText(QStringLiteral("Clientes fazendo anivesário no Mês [%1]").arg(a.aniversariantesNoMes));
    ui->lb_aviso03->setText(QStringLiteral("Contas a Receber Hoje [%1]").arg(a.receberHoje.exibicao()));
    ui->lb_aviso04->setText(QStringLiteral("Contas a Receber Neste Mês [%1]").arg(a.receberNoMes.exibicao()));
    ui->lb_aviso05->setText(QStringLiteral("Contas a Pagar Hoje [%1]").arg(a.pagarHoje.exibicao()));
    ui->lb_aviso06->setText(QStringLiteral("Contas a Pagar Neste Mês [%1]").arg(a.pagarNoMes.exibicao()));
    ui->lb_aviso07->setText(QStringLiteral("Produtos abaixo do estoque mínimo [%1]").arg(a.produtosAbaixoDoMinimo));
}

void TformInicial::aplicarMenuBotoes() {
    registrarLog(QStringLiteral("# Vende se é para mostrar ou não os botões :).!"));
    // The bar shows when either of the two setting keys is "true", and it hides only when neither
    // is.
    const bool mostrar =
        funcaoPegaConfig(QStringLiteral("formPrincipal_MENU_BOTOES")) == QLatin1String("true") ||
        funcaoPegaConfig(QStringLiteral("formInicial_MENU_BOTOES")) == QLatin1String("true");
    ui->formPrincipal_MENU_BOTOES->setVisible(mostrar);
}
