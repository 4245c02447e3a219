/*
 * The main window runs the start-up chain once, after it is first shown. The constructor builds a
 * hidden trace pane, hidden menu buttons and a hidden notices panel, four status-bar labels and
 * two timers. The first show writes the date and starts a 10 ms single-shot timer, so the window
 * appears before the chain runs. The chain connects, links the salon module to formBanco, fills
 * the status bar, opens the settings, runs the login and then shows or hides the notices and
 * buttons from the settings; the clock timer rewrites the time every second.
 */
#include "uInicial.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTime>
#include <QVBoxLayout>

#include "Log.h"
#include "Plataforma.h"
#include "funcaoPegaConfig.h"
#include "funcaoVersaoExe.h"
#include "uController.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uModuloVariaveisGlobais.h"

TformInicial* formInicial = nullptr;

namespace {
// A long date in Brazilian Portuguese: weekday name, two-digit day, month name and four-digit
// year, with the quoted literal ", " and " de " placed between them.
QString dataLonga(const QDate& d) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .toString(d, QStringLiteral("dddd', 'dd' de 'MMMM' de 'yyyy"));
}
}  // namespace

TformInicial::TformInicial(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("formInicial"));
    setWindowTitle(QStringLiteral(".:: Vorn Salão de Beleza ::. ") + QString::fromUtf8(ENDERECO_WEB));
    // The first window built becomes the global; later ones leave it as it is.
    if (!formInicial) formInicial = this;

    log = new QPlainTextEdit(this);
    log->setObjectName(QStringLiteral("log"));
    log->setVisible(false);
    // Every trace line is appended to the pane, even though the pane stays hidden.
    connect(&Log::instancia(), &Log::linhaAdicionada, log, &QPlainTextEdit::appendPlainText);

    auto* centro = new QWidget(this);
    auto* layout = new QVBoxLayout(centro);
    formPrincipal_MENU_BOTOES = new QWidget(centro);
    formPrincipal_MENU_BOTOES->setObjectName(QStringLiteral("formPrincipal_MENU_BOTOES"));
    formPrincipal_MENU_BOTOES->setVisible(false);
    panelAvisos = new QFrame(centro);
    panelAvisos->setObjectName(QStringLiteral("panelAvisos"));
    panelAvisos->setVisible(false);
    layout->addWidget(formPrincipal_MENU_BOTOES);
    layout->addWidget(panelAvisos);
    layout->addStretch(1);
    setCentralWidget(centro);

    // Minimum widths for the application, company and date panels; the clock panel has none and
    // gets stretch 1 so it takes the remaining width.
    const int larguras[4] = {220, 310, 200, 0};
    for (int i = 0; i < 4; ++i) {
        painelStatus[i] = new QLabel(this);
        painelStatus[i]->setObjectName(QStringLiteral("BarraStatusPainel%1").arg(i));
        if (larguras[i] > 0) painelStatus[i]->setMinimumWidth(larguras[i]);
        statusBar()->addWidget(painelStatus[i], i == 3 ? 1 : 0);
    }
    statusBar()->setObjectName(QStringLiteral("BarraStatus"));

    TimerComeca = new QTimer(this);
    TimerComeca->setObjectName(QStringLiteral("TimerComeca"));
    TimerComeca->setSingleShot(true);
    TimerComeca->setInterval(10);
    // A SilentAbort escaping the chain, such as a refused permission inside controller::executar,
    // is caught here so it does not leave the event loop; the rest of the chain is skipped.
    connect(TimerComeca, &QTimer::timeout, this, [this] {
        try {
            TimerComecaTimer();
        } catch (const plataforma::SilentAbort&) {
        }
    });

    TimerRelogio = new QTimer(this);
    TimerRelogio->setObjectName(QStringLiteral("TimerRelogio"));
    TimerRelogio->setInterval(1000);
    connect(TimerRelogio, &QTimer::timeout, this, &TformInicial::TimerRelogioTimer);
    TimerRelogio->start();
}

TformInicial::~TformInicial() {
    if (formInicial == this) formInicial = nullptr;
}

void TformInicial::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // showEvent runs on every re-show; the flag keeps the date, texts and start-up chain to the
    // first one.
    if (m_mostrado) return;
    m_mostrado = true;
    painelStatus[2]->setText(dataLonga(QDate::currentDate()));
    definirTextosDoPrograma();
    // Starting the chain from the timer, not from showEvent, lets the show finish before the
    // connection and login dialogs appear.
    TimerComeca->start();
}

void TformInicial::TimerRelogioTimer() {
    painelStatus[3]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void TformInicial::TimerComecaTimer() {
    TimerComeca->stop();
    // Restarting after the first-run creation, or ending after the failure was explained:
    // nothing more runs against a database that is not there.
    if (conectarBanco() != ResultadoConexao::Conectado) return;
    // Skipped when the salon module does not exist; ligar() also ignores repeat calls.
    if (formBancoExclusivo) formBancoExclusivo->ligar(formBanco);
    atualizarBarraStatus();
    formBanco->qConfiguracoes->open();
    controller::executar(controller::Operacao::Login, this);
    if (plataforma::terminationRequested()) return;  // "Cancelar" at the login
    atualizarAvisos();
    aplicarMenuBotoes();
}

void TformInicial::atualizarAvisos() {
    registrarLog(QStringLiteral("vamos chamar os avisos agora.!"));
    // Only the exact text "true" shows the panel; any other value, an empty one included, hides
    // it.
    panelAvisos->setVisible(funcaoPegaConfig(QStringLiteral("formPrincipal_AVISOS")) ==
                            QLatin1String("true"));
}

void TformInicial::aplicarMenuBotoes() {
    registrarLog(QStringLiteral("# Vende se é para mostrar ou não os botões :).!"));
    // Either of the two setting names turns the buttons on.
    const bool mostrar =
        funcaoPegaConfig(QStringLiteral("formPrincipal_MENU_BOTOES")) == QLatin1String("true") ||
        funcaoPegaConfig(QStringLiteral("formInicial_MENU_BOTOES")) == QLatin1String("true");
    formPrincipal_MENU_BOTOES->setVisible(mostrar);
}

void TformInicial::atualizarBarraStatus() {
    registrarLog(QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!"));
    painelStatus[0]->setText(globais().titulo + QLatin1Char(' ') + funcaoVersaoExe());
    painelStatus[2]->setText(dataLonga(QDate::currentDate()));
    // Writes the clock at once instead of waiting up to a second for the next tick.
    TimerRelogioTimer();
    try {
        // Borrows the shared qExecuta: it is closed first in case another caller left it open, and
        // closed again afterwards so it is free for the next user.
        plataforma::Dataset* q = formBanco->qExecuta;
        q->close();
        q->setSql(QStringLiteral("SELECT * FROM EMPRESA"));
        q->open();
        // With an empty EMPRESA table, panel 1 and the title stay as they were; otherwise only the
        // current row's nickname and phone are used.
        if (!q->isEmpty()) {
            painelStatus[1]->setText(q->text(QStringLiteral("EMP_APELIDO")));
            setWindowTitle(QStringLiteral(".:: ") + globais().titulo + QStringLiteral(" :: ") +
                           q->text(QStringLiteral("EMP_APELIDO")) + QStringLiteral(" :: ") +
                           q->text(QStringLiteral("EMP_TELEFONE")) + QStringLiteral(" :: ") +
                           QString::fromUtf8(ENDERECO_WEB) + QStringLiteral(" ::."));
        }
        q->close();
    } catch (const plataforma::DbError&) {
        registrarLog(QStringLiteral("# OU UM ERRO AO TENTAR MUDAR STATUS!!).!"));
    }
    registrarLog(QStringLiteral("# PRONTO! STATUS MUDADO!).!"));
}
