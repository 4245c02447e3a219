// A workstation on a server whose database is shut down, or whose server goes away: after
// the failing action the user is told why (by the engine's error code), that the action was
// not stored, and may reconnect or restart.

#include <signal.h>

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTimer>

#include "../maintenance/ServidorFirebird.h"
#include "Application.h"
#include "ConexaoPerdida.h"
#include "ConfigLocal.h"
#include "DbError.h"
#include "Firebird.h"
#include "Plataforma.h"
#include "TestePrograma.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"

using plataforma::MessageBoxes;
using plataforma::ScopedMessageBoxes;

class TesteConexaoPerdida : public QObject {
    Q_OBJECT

    teste::ServidorFirebird servidor;
    plataforma::FirebirdTarget alvo;
    int reinicios = 0;

    QString gfix(const QStringList& argumentos) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("gfix"), argumentos + QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                                QStringLiteral("-password"), servidor.senha(),
                                                                alvo.connectionString()});
        if (!p.waitForFinished(60000)) return QStringLiteral("gfix não terminou");
        return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAll());
    }

    // The test's server process (a child of this one), killed without warning.
    static bool matarServidor() {
        bool matou = false;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray linha = stat.readAll();
            const int fim = linha.lastIndexOf(')');
            const QList<QByteArray> campos = linha.mid(fim + 2).split(' ');
            if (linha.contains("(firebird)") && campos.size() > 1 &&
                campos[1].toLongLong() == QCoreApplication::applicationPid()) {
                ::kill(pid_t(pid.toLongLong()), SIGKILL);
                matou = true;
            }
        }
        QTest::qWait(300);
        return matou;
    }

    // The workstation's program, connected to the server's database.
    void conectarNoServidor(teste::PastaPrograma& pasta) {
        pasta.conectarNoServidor(alvo);
    }

    // A user's action that reads the database, run from the event loop as a click would;
    // true when it failed.
    bool acao() {
        bool falhou = false;
        QTimer::singleShot(0, this, [&falhou] {
            try {
                formBanco->qClientes->close();
                formBanco->qClientes->open();
            } catch (const plataforma::DbError&) {
                falhou = true;
            }
        });
        QTest::qWait(200);
        return falhou;
    }

private slots:
    void initTestCase() {
        const QString erro = servidor.iniciar();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        alvo.host = servidor.host();
        alvo.port = servidor.porta();
        alvo.user = QStringLiteral("SYSDBA");
        alvo.password = servidor.senha();
        alvo.database = servidor.pastaDados() + QStringLiteral("/SALAO.FDB");
        const plataforma::GbakResult r = plataforma::restoreDatabase(teste::backupVazio(), alvo);
        QVERIFY2(r.ok, qPrintable(r.error));
        plataforma::setDatabaseFailureHandler(verificarConexaoPerdida);
        plataforma::setRestartHandler([this] { ++reinicios; });
    }
    void cleanupTestCase() {
        plataforma::setDatabaseFailureHandler({});
        servidor.parar();
    }

    // The database shut down on the server: said so; "Não" twice leaves the program as it is;
    // once the database is back, "Sim" reconnects and the next action works.
    void bancoDesligadoNoServidor() {
        teste::PastaPrograma pasta(false);
        conectarNoServidor(pasta);
        const int reiniciosAntes = reinicios;
        QVERIFY(!acao());
        const QStringList desligar = {QStringLiteral("-shut"), QStringLiteral("full"),
                                      QStringLiteral("-force"), QStringLiteral("0")};
        QVERIFY2(gfix(desligar).isEmpty(), "gfix -shut");
        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {false, false};
        QVERIFY(acao());
        QTRY_COMPARE(caixas.boxes.shown.size(), 2);
        QCOMPARE(caixas.boxes.shown[0].kind, MessageBoxes::Kind::Question);
        QCOMPARE(caixas.boxes.shown[0].caption, legendaComVersao());
        QVERIFY2(caixas.boxes.shown[0].text.startsWith(
                     textoConexaoPerdida(plataforma::ConnectionState::DatabaseShutDown)),
                 qPrintable(caixas.boxes.shown[0].text));
        QVERIFY(caixas.boxes.shown[0].text.contains(QStringLiteral("A última operação NÃO foi gravada")));
        QVERIFY(caixas.boxes.shown[0].text.endsWith(QStringLiteral("Deseja reconectar agora?")));
        QVERIFY(!caixas.boxes.shown[0].text.contains(QStringLiteral("restaura"), Qt::CaseInsensitive));
        QVERIFY(caixas.boxes.shown[1].text.startsWith(QStringLiteral("Deseja fechar e abrir o programa novamente")));
        QCOMPARE(reinicios, reiniciosAntes);

        // Once the database is back, "Sim" reconnects and the next action works.
        QVERIFY2(gfix({QStringLiteral("-online")}).isEmpty(), "gfix -online");
        caixas.boxes.shown.clear();
        caixas.boxes.answers = {true};
        QVERIFY(acao());
        QTRY_COMPARE(caixas.boxes.shown.size(), 2);
        QCOMPARE(caixas.boxes.shown[1].kind, MessageBoxes::Kind::Information);
        QVERIFY(caixas.boxes.shown[1].text.startsWith(QStringLiteral("A conexão com o banco de dados foi restabelecida")));
        caixas.boxes.shown.clear();
        QVERIFY(!acao());
        {
            QSqlQuery q(formBanco->Banco());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('DEPOIS')")));
        }
        QVERIFY(caixas.boxes.shown.isEmpty());

        // Down again: reconnecting fails and says so; then the restart is taken.
        QVERIFY2(gfix(desligar).isEmpty(), "gfix -shut");
        caixas.boxes.answers = {true, true};
        QVERIFY(acao());
        QTRY_COMPARE(caixas.boxes.shown.size(), 3);
        QCOMPARE(caixas.boxes.shown[1].kind, MessageBoxes::Kind::Error);
        QVERIFY(caixas.boxes.shown[1].text.startsWith(QStringLiteral("Não foi possível reconectar")));
        QCOMPARE(reinicios, reiniciosAntes + 1);
        QVERIFY2(gfix({QStringLiteral("-online")}).isEmpty(), "gfix -online");
    }

    // A failure that is not a lost connection asks nothing.
    void outraFalhaNaoPergunta() {
        teste::PastaPrograma pasta(false);
        conectarNoServidor(pasta);
        ScopedMessageBoxes caixas;
        bool falhou = false;
        QTimer::singleShot(0, this, [&falhou] {
            try {
                formBanco->qExecuta->openSql(QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
            } catch (const plataforma::DbError&) {
                falhou = true;
            }
        });
        QTest::qWait(300);
        QVERIFY(falhou);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // The server gone (the network lost): said so. This ends the test's server, so it runs last.
    void servidorSumiu() {
        teste::PastaPrograma pasta(false);
        conectarNoServidor(pasta);
        const int reiniciosAntes = reinicios;
        QVERIFY(!acao());
        // Killed outright, as a pulled cable or a crashed server leaves it: no goodbye.
        QVERIFY(matarServidor());
        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {false, false};
        QVERIFY(acao());
        QTRY_COMPARE(caixas.boxes.shown.size(), 2);
        QVERIFY2(caixas.boxes.shown[0].text.startsWith(
                     textoConexaoPerdida(plataforma::ConnectionState::NetworkLost)),
                 qPrintable(caixas.boxes.shown[0].text));
        QCOMPARE(reinicios, reiniciosAntes);
    }
};

VORN_TEST_MAIN(TesteConexaoPerdida)
#include "tst_conexaoPerdida.moc"
