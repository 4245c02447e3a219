#include "uInicial.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTime>

#include "Log.h"
#include "Plataforma.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uModuloVariaveisGlobais.h"

TformInicial* formInicial = nullptr;

namespace {
QString dataLonga(const QDate& d) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .toString(d, QStringLiteral("dddd', 'dd' de 'MMMM' de 'yyyy"));
}
}  // namespace

TformInicial::TformInicial(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("formInicial"));
    setWindowTitle(QStringLiteral(".:: Vorn Salão de Beleza ::. ") + QString::fromUtf8(ENDERECO_WEB));
    if (!formInicial) formInicial = this;

    log = new QPlainTextEdit(this);
    log->setObjectName(QStringLiteral("log"));
    log->setVisible(false);
    connect(&Log::instancia(), &Log::linhaAdicionada, log, &QPlainTextEdit::appendPlainText);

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
    if (m_mostrado) return;
    m_mostrado = true;
    painelStatus[2]->setText(dataLonga(QDate::currentDate()));
    definirTextosDoPrograma();
    TimerComeca->start();
}

void TformInicial::TimerRelogioTimer() {
    painelStatus[3]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void TformInicial::TimerComecaTimer() {
    TimerComeca->stop();
    const ResultadoConexao r = conectarBanco();
    if (r != ResultadoConexao::Conectado) return;  // restarting, or ending after the message
    if (formBancoExclusivo) formBancoExclusivo->ligar(formBanco);
    atualizarBarraStatus();
    formBanco->qConfiguracoes->open();
}

void TformInicial::atualizarBarraStatus() {
    registrarLog(QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!"));
    painelStatus[0]->setText(globais().titulo + QLatin1Char(' ') + funcaoVersaoExe());
    painelStatus[2]->setText(dataLonga(QDate::currentDate()));
    TimerRelogioTimer();
    try {
        plataforma::Dataset* q = formBanco->qExecuta;
        q->close();
        q->setSql(QStringLiteral("SELECT * FROM EMPRESA"));
        q->open();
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
