/*
 * Tests how the program connects to its database at start-up: the result conectarBanco returns
 * (Conectado, Reiniciando or Encerrando), the message boxes it shows, the files it leaves and
 * whether it asks for a restart. The setups cover a missing, damaged, locked, unreadable or remote
 * database. Each test builds a program folder with teste::PastaPrograma and records message boxes
 * through ScopedMessageBoxes, whose scripted answers are used in order. Restarts are counted
 * through a handler installed in init. classificarFalhaConexao is checked on its own against a
 * table of host and file cases.
 */
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "ConfigLocal.h"
#include "Engine.h"
#include "Log.h"
#include "Plataforma.h"
#include "Tarpit.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::RecordingMessageBoxes;
using plataforma::ScopedMessageBoxes;

class TesteConexao : public QObject {
    Q_OBJECT

    int reinicios = 0;

private slots:
    void init() {
        reinicios = 0;
        // Replaces the real restart with a counter, so a test can see that a restart was asked for
        // without the process relaunching.
        plataforma::setRestartHandler([this] { ++reinicios; });
    }

    // Each row holds a host name, whether the chosen database file exists, and the expected case.
    // The rows show the host match is case-sensitive: "localhost" gives PrimeiraVez or
    // ArquivoExistente depending on the file, while "LOCALHOST" is classed as a server even with
    // no file.
    void classificacaoDaFalha_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("arquivoExiste");
        QTest::addColumn<int>("caso");
        const int servidor = int(CasoFalhaConexao::Servidor);
        const int existe = int(CasoFalhaConexao::ArquivoExistente);
        const int primeira = int(CasoFalhaConexao::PrimeiraVez);
        QTest::newRow("vazio, sem arquivo") << "" << false << primeira;
        QTest::newRow("localhost, sem arquivo") << "localhost" << false << primeira;
        QTest::newRow("localhost, arquivo existe") << "localhost" << true << existe;
        QTest::newRow("LOCALHOST e servidor") << "LOCALHOST" << false << servidor;
        QTest::newRow("outro computador") << "192.168.0.10" << true << servidor;
    }
    void classificacaoDaFalha() {
        QFETCH(QString, host);
        QFETCH(bool, arquivoExiste);
        QFETCH(int, caso);
        teste::PastaPrograma pasta(false);
        const QString custom = pasta.caminho(QStringLiteral("outro/CUSTOM.FDB"));
        if (arquivoExiste) {
            QDir().mkpath(pasta.caminho(QStringLiteral("outro")));
            QFile f(custom);
            // The file is left empty when f goes out of scope; its existence is all the
            // classification looks at.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The third argument is the program's default database path, passed alongside the chosen
        // one.
        QCOMPARE(int(classificarFalhaConexao(host, custom, globais().caminhoBancoPadrao)), caso);
    }

    // With no Banco_Dados settings, the folder's own database is opened without any message.
    // Criar_Banco is set to "nao", and the log line keeps its trailing "\r".
    void semSecaoConectaNoBancoPadrao() {
        teste::PastaPrograma pasta;
        ScopedMessageBoxes caixas;
        QCOMPARE(conectarBanco(), ResultadoConexao::Conectado);
        QVERIFY(caixas.boxes.shown.isEmpty());
        QCOMPARE(formBanco->Banco().databaseName(), pasta.banco());
        QCOMPARE(configLocal().readString(QStringLiteral("Banco_Dados"), QStringLiteral("Criar_Banco")),
                 QStringLiteral("nao"));
        QVERIFY(Log::instancia().linhas().contains(QStringLiteral("Banco de Dados Conectado.\r")));
    }

    void primeiraVezCriaOBancoEReinicia() {
        teste::PastaPrograma pasta(false);
        // A database path of the user's choice; the empty backup still comes from beside the program.
        const QString custom = pasta.caminho(QStringLiteral("dados/MEU SALAO.FDB"));
        pasta.configurar(QStringLiteral("Banco_Dados"), QStringLiteral("Database"), custom);
        ScopedMessageBoxes caixas;
        // One scripted "yes" to the first-time question makes the program create the database at
        // the chosen path and ask for one restart.
        caixas.boxes.answers = {true};
        QCOMPARE(conectarBanco(), ResultadoConexao::Reiniciando);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Question);
        QCOMPARE(caixas.boxes.shown[0].caption,
                 QStringLiteral("Vorn Salão de Beleza 1.0.0.1 - Mensagem"));
        QVERIFY(caixas.boxes.shown[0].text.startsWith(
            QStringLiteral("Não foi localizado o Banco de Dados. É a primeira vez")));
        QCOMPARE(reinicios, 1);
        QVERIFY(QFile::exists(custom));
        // The new database waits for the offer of the default employee's password.
        QCOMPARE(configLocal().readString(QLatin1String(SECAO_OFERTA_SENHA), QLatin1String(CHAVE_OFERTA_SENHA)),
                 QStringLiteral("sim"));
        // Only the new database is in the chosen folder: creating it leaves no temporary or extra
        // file beside it.
        QCOMPARE(QDir(pasta.caminho(QStringLiteral("dados"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("MEU SALAO.FDB")});

        // After the restart the program connects to the new database, with every table.
        delete formBanco;
        // Deleting formBanco plays the part of the restart. conectarBanco must then set up
        // formBanco again, because the next lines use it.
        QCOMPARE(conectarBanco(), ResultadoConexao::Conectado);
        QSqlQuery q(formBanco->Banco());
        // Only user tables are counted (system flag 0), so the Firebird system tables do not
        // change the total.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0")));
        QVERIFY(q.next());
        // The catalogue's 27 tables, the record of schema steps, the control rows of the
        // cash book and of the appointment book, the clients' pending reminders, and the
        // clients' name words with their view.
        QCOMPARE(q.value(0).toInt(), 33);
    }

    // Answering "no" to the first-time question: shown[0] is that question and shown[1] the error.
    // Termination is requested, no restart happens and no database file is made.
    void naoNaPrimeiraVezEncerra() {
        teste::PastaPrograma pasta(false);
        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {false};
        QCOMPARE(conectarBanco(), ResultadoConexao::Encerrando);
        QCOMPARE(caixas.boxes.shown.size(), 2);
        QCOMPARE(caixas.boxes.shown[1].kind, plataforma::MessageBoxes::Kind::Error);
        QVERIFY(caixas.boxes.shown[1].text.startsWith(QStringLiteral(
            "ATENÇÃO: Não foi possível conectar-se ao seu banco de dados, verifique suas configurações!\r\r"
            "Dados técnicos do erro: \" ")));
        QVERIFY(plataforma::terminationRequested());
        QCOMPARE(reinicios, 0);
        QVERIFY(!QFile::exists(pasta.banco()));
    }

    // Two backups that cannot be restored: an empty file, and a text line repeated 100 times.
    void restauracaoQueFalhaNaoDeixaArquivo_data() {
        QTest::addColumn<QByteArray>("backup");
        QTest::newRow("vazio") << QByteArray();
        QTest::newRow("não é um backup") << QByteArray("isto não é um backup do firebird\n").repeated(100);
    }
    void restauracaoQueFalhaNaoDeixaArquivo() {
        QFETCH(QByteArray, backup);
        teste::PastaPrograma pasta(false);
        {
            // Overwrites the empty backup that database creation reads, so the restore fails after
            // the "yes".
            QFile f(pasta.caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(backup);
        }
        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {true};
        QCOMPARE(conectarBanco(), ResultadoConexao::Encerrando);
        QCOMPARE(reinicios, 0);
        QCOMPARE(caixas.boxes.shown.size(), 3);  // question, why the creation failed, ending
        QVERIFY(caixas.boxes.shown[1].text.startsWith(QStringLiteral("Não foi possível criar o banco")));
        // After the three known files are removed from the list, nothing may remain: a failed
        // restore leaves no partial database behind.
        QStringList arquivos = QDir(pasta.caminho()).entryList(QDir::Files);
        arquivos.removeAll(QStringLiteral("SALAO_DADOS_VAZIO.fbk"));
        arquivos.removeAll(QStringLiteral("config-local.ini"));
        arquivos.removeAll(QStringLiteral("temp.db"));
        QCOMPARE(arquivos, QStringList());
    }

    void arquivoQueExisteMasNaoAbre() {
        teste::PastaPrograma pasta(false);
        {
            QFile f(pasta.banco());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 8192 bytes of 'x' at the default database path: the file exists but is no database.
            // The size check further down shows the program did not overwrite it.
            f.write(QByteArray(8192, 'x'));
        }
        ScopedMessageBoxes caixas;
        QCOMPARE(conectarBanco(), ResultadoConexao::Encerrando);
        QCOMPARE(caixas.boxes.shown.size(), 2);
        QVERIFY(caixas.boxes.shown[0].text.startsWith(
            QStringLiteral("Seu banco de dados existe no caminho informado.")));
        QCOMPARE(QFileInfo(pasta.banco()).size(), 8192);  // untouched
    }

    void servidorRemotoInclusiveLOCALHOST() {
        teste::PastaPrograma pasta(false);
        // Upper-case LOCALHOST is treated as a remote server. Port 1 makes the connection fail,
        // and the host name is kept exactly as written.
        pasta.configurar(QStringLiteral("Banco_Dados"), QStringLiteral("HostName"), QStringLiteral("LOCALHOST"));
        pasta.configurar(QStringLiteral("Banco_Dados"), QStringLiteral("Port"), QStringLiteral("1"));
        ScopedMessageBoxes caixas;
        QCOMPARE(conectarBanco(), ResultadoConexao::Encerrando);
        QVERIFY(!caixas.boxes.shown.isEmpty());
        QVERIFY(caixas.boxes.shown[0].text.startsWith(QStringLiteral("Seu servidor não é \"localhost\"")));
        QCOMPARE(formBanco->Banco().hostName(), QStringLiteral("LOCALHOST"));
    }

    void portaQueNaoENumero() {
        teste::PastaPrograma pasta;
        // A port that is not a number is reported in one plain message that names the value, and
        // the connection still succeeds.
        pasta.configurar(QStringLiteral("Banco_Dados"), QStringLiteral("Port"), QStringLiteral("trinta"));
        ScopedMessageBoxes caixas;
        QCOMPARE(conectarBanco(), ResultadoConexao::Conectado);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Plain);
        QVERIFY(caixas.boxes.shown[0].text.contains(QStringLiteral("trinta")));
    }

    // A config-local.ini that exists but cannot be read is named at start-up; the program
    // never falls back to this computer (and never offers to create a database there).
    void configuracaoIlegivelNaInicializacao() {
        teste::PastaPrograma pasta;
        // A directory at the settings file's path makes config-local.ini exist but be unreadable.
        QVERIFY(QDir().mkpath(pasta.caminho(QStringLiteral("config-local.ini"))));
        ScopedMessageBoxes caixas;
        QCOMPARE(conectarBanco(), ResultadoConexao::Encerrando);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Error);
        QCOMPARE(caixas.boxes.shown[0].caption, QStringLiteral("Vorn Salão de Beleza 1.0.0.1 - Mensagem"));
        QVERIFY2(caixas.boxes.shown[0].text.contains(QStringLiteral("config-local.ini\" existe, mas não pode ser lido")),
                 qPrintable(caixas.boxes.shown[0].text));
        QVERIFY(plataforma::terminationRequested());
        // formBanco may be null at this point, so both a null and a closed connection pass.
        QVERIFY(!formBanco || !formBanco->Banco().isOpen());
        QCOMPARE(reinicios, 0);
    }

    // A server that accepts the connection and never answers: the start-up gives up within
    // the time limit and tells that the server cannot be reached.
    void servidorQueNaoRespondeNaInicializacao() {
        // Tarpit listens on a local port; a port above zero shows it is ready before the settings
        // point the program at it.
        teste::Tarpit tarpit;
        QVERIFY(tarpit.porta() > 0);
        teste::PastaPrograma pasta(false);
        pasta.configurar(QStringLiteral("Banco_Dados"), QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        pasta.configurar(QStringLiteral("Banco_Dados"), QStringLiteral("Port"), QString::number(tarpit.porta()));
        ScopedMessageBoxes caixas;
        QCOMPARE(conectarBanco(), ResultadoConexao::Encerrando);
        // Two boxes: the first explains that the server did not answer within the 5-second limit,
        // and the second ends the program.
        QCOMPARE(caixas.boxes.shown.size(), 2);
        QVERIFY(caixas.boxes.shown[0].text.startsWith(QStringLiteral("Seu servidor não é \"localhost\"")));
        QVERIFY2(caixas.boxes.shown[0].text.contains(QStringLiteral("não foi alcançado ou não respondeu em 5 segundos")),
                 qPrintable(caixas.boxes.shown[0].text));
        QVERIFY(plataforma::terminationRequested());
        QVERIFY(!formBanco->Banco().isOpen());
        // Waits for work the abandoned attempt left running, so it does not reach into the next
        // test.
        plataforma::waitForBackgroundWork();
    }

    void segundoProgramaNoMesmoArquivo() {
        teste::PastaPrograma pasta;
        // Another process holds the file through the embedded engine.
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        // isql-fb opens the folder's database. The query and the wait for its reply make sure the
        // file is held before conectarBanco runs.
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), pasta.banco()});
        QVERIFY(isql.waitForStarted());
        isql.write("SELECT COUNT(*) FROM CLIENTES;\n");
        QVERIFY(isql.waitForReadyRead(30000));
        ScopedMessageBoxes caixas;
        QCOMPARE(conectarBanco(), ResultadoConexao::Encerrando);
        // isql is told to quit only after the attempt, so the file stays held while conectarBanco
        // runs. Closing the write channel lets the process finish within 30 seconds.
        isql.write("quit;\n");
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(30000));
        QVERIFY(!caixas.boxes.shown.isEmpty());
        QVERIFY2(caixas.boxes.shown[0].text.startsWith(
                     QStringLiteral("O banco de dados está aberto por outro programa neste computador")),
                 qPrintable(caixas.boxes.shown[0].text));
    }
};

VORN_TEST_MAIN(TesteConexao)
#include "tst_conexao.moc"
