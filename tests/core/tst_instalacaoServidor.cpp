// A newer program meeting a database on a server: its schema steps wait until no other
// workstation uses the database.

#include <QProcess>
#include <QThread>

#include "ArquivosBanco.h"
#include "EtapasEsquema.h"
#include "Plataforma.h"
#include "ServidorFirebird.h"
#include "TestePrograma.h"
#include "uBanco.h"

// Runs against a Firebird server that this test starts itself, so the database file lives on a
// real server reached by host and port.
class TesteInstalacaoServidor : public QObject {
    Q_OBJECT

    teste::ServidorFirebird servidor;

private slots:
    // Starts the server once for every test function; a non-empty text from iniciar is its error
    // and stops the run.
    void initTestCase() {
        const QString erro = servidor.iniciar();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }
    void cleanupTestCase() { servidor.parar(); }

    void etapasEsperamAsOutrasEstacoes() {
        teste::PastaPrograma pasta(false);
        plataforma::FirebirdTarget alvo;
        alvo.host = servidor.host();
        alvo.port = servidor.porta();
        alvo.user = QStringLiteral("SYSDBA");
        alvo.password = servidor.senha();
        alvo.database = servidor.pastaDados() + QStringLiteral("/ETAPAS.FDB");
        // Restores an empty backup into a fresh database in the server's data folder; the gbak
        // error text is shown if the restore fails.
        const plataforma::GbakResult r = plataforma::restoreDatabase(teste::backupVazio(), alvo);
        QVERIFY2(r.ok, qPrintable(r.error));
        pasta.conectarNoServidor(alvo);
        const QString c = TformBanco::CONEXAO_BANCO;
        const int ultima = esquema::ultimaEtapa();
        // Dropping the record of the newest step leaves the database one step behind, so the next
        // conectarBanco has a schema step to run.
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = %1").arg(ultima));
        // Closes this program's own connection, so the only other attachment is the isql process.
        formBanco->Banco().close();

        // Another workstation: a program of its own attached to the database.
        QProcess outra;
        outra.setProcessChannelMode(QProcess::MergedChannels);
        // isql with -q stays attached while its input is open, which stands in for a second
        // workstation.
        outra.start(QStringLiteral(ISQL),
                    {QStringLiteral("-q"), QStringLiteral("-user"), alvo.user, QStringLiteral("-password"),
                     alvo.password, QStringLiteral("%1/%2:%3").arg(alvo.host).arg(alvo.port).arg(alvo.database)});
        QVERIFY(outra.waitForStarted());
        QStringList estacoes;
        // A started process is not yet attached, so the test polls up to 100 times at 100 ms,
        // about 10 s.
        for (int i = 0; i < 100 && estacoes.isEmpty(); ++i) {
            QString erro;
            QVERIFY2(plataforma::otherAttachments(alvo, &estacoes, &erro), qPrintable(erro));
            if (estacoes.isEmpty()) QThread::msleep(100);
        }
        QVERIFY2(!estacoes.isEmpty(), outra.readAll().constData());

        {
            plataforma::ScopedMessageBoxes caixas;
            // While the other attachment exists, the connection ends as Encerrando with exactly
            // one message naming the other stations.
            QCOMPARE(conectarBanco(), ResultadoConexao::Encerrando);
            QCOMPARE(caixas.boxes.shown.size(), 1);
            QVERIFY2(caixas.boxes.lastText().contains(QStringLiteral("em uso por outras estações")),
                     qPrintable(caixas.boxes.lastText()));
        }
        // No update backup folder was made, so the step never began.
        QVERIFY(!QDir(pasta.caminho(QStringLiteral("backups/atualizacoes"))).exists());

        // Once it has left, the step runs, after a backup on this workstation.
        outra.write("QUIT;\n");
        // Closing input after QUIT lets isql exit; the test waits up to 15 s for it.
        outra.closeWriteChannel();
        QVERIFY(outra.waitForFinished(15000));
        // Clears any termination request the refused connection left, so the second conectarBanco
        // is judged on its own.
        plataforma::clearTerminationRequest();
        {
            plataforma::ScopedMessageBoxes caixas;
            QCOMPARE(conectarBanco(), ResultadoConexao::Conectado);
            QCOMPARE(caixas.boxes.shown.size(), 1);
            QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Information);
        }
        // The step ran again, so the database's last step matches the program's.
        QCOMPARE(esquema::ultimaEtapaDoBanco(c), ultima);
        QCOMPARE(QDir(pasta.caminho(QStringLiteral("backups/atualizacoes")))
                     .entryList({QStringLiteral("*.fbk")}, QDir::Files)
                     .size(),
                 1);
    }
};

VORN_TEST_MAIN(TesteInstalacaoServidor)
#include "tst_instalacaoServidor.moc"
