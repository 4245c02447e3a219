// The engine's life inside the program, with real processes: ending on a termination
// signal, ending after a backup while another engine is busy, a server that never answers,
// and paths with accents outside a UTF-8 locale.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include "ConfigLocal.h"
#include "Engine.h"
#include "Firebird.h"
#include "Tarpit.h"
#include "TestePrograma.h"

namespace {

// Builds the environment for child processes. The offscreen platform lets them run without a
// display. LANG and LC_CTYPE are removed, so the locale a child sees comes from LC_ALL alone.
QProcessEnvironment ambiente(const QString& lcAll) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("LANG"));
    env.remove(QStringLiteral("LC_CTYPE"));
    env.insert(QStringLiteral("LC_ALL"), lcAll);
    return env;
}

// Waits (bounded) until the text file holds the given text.
bool esperarTexto(const QString& arquivo, const QString& texto, QProcess& processo, int segundos) {
    // Polls every 100 ms, so segundos = 60 gives at most 600 passes, about a minute plus read
    // time. It gives up early once the process has exited, since nothing more will be written.
    for (int i = 0; i < segundos * 10; ++i) {
        // A fresh QFile on each pass rereads the whole file, which the other process keeps
        // rewriting.
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(texto)) return true;
        if (processo.state() == QProcess::NotRunning) return false;
        QThread::msleep(100);
    }
    return false;
}

// Returns the first column of the first row as an int, or -1 when the database does not open or
// the query fails or returns no row. It uses its own named connection, "conferir", separate from
// any default one.
int contarLinhas(const QString& banco, const QString& sql) {
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("conferir"));
        db.setDatabaseName(banco);
        db.setUserName(QStringLiteral("SYSDBA"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next()) n = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("conferir"));
    return n;
}

}  // namespace

// Runs the program and a helper as real child processes, and checks how they end through exit
// status, standard output, files left on disk and rows in the database.
class TesteMotor : public QObject {
    Q_OBJECT

private slots:
    // A child keeps none of the program's files: a lock held through a descriptor without
    // close-on-exec (as the engine holds the shared Firebird log's while it writes there) ends
    // when the program closes it, with the child still running.
    void filhoNaoHerdaArquivos_data() {
        QTest::addColumn<bool>("destacado");
        QTest::newRow("processo acompanhado") << false;
        QTest::newRow("processo destacado (reinício)") << true;
    }
    void filhoNaoHerdaArquivos() {
        QFETCH(bool, destacado);
        QTemporaryDir pasta;
        const QByteArray log = QFile::encodeName(pasta.filePath(QStringLiteral("firebird.log")));
        // Opened with plain POSIX open and no O_CLOEXEC, so by default the descriptor would
        // survive exec into the child.
        const int fd = ::open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX), 0);
        QProcess p;
        p.setProgram(QStringLiteral("sleep"));
        p.setArguments({QStringLiteral("30")});
        // In the detached row, only the program and arguments of p reach startDetachedAlone. That
        // call alone must keep the descriptor from the child.
        plataforma::keepFilesFromChild(p);
        qint64 pid = 0;
        if (destacado) {
            QVERIFY(plataforma::startDetachedAlone(p.program(), p.arguments(), pasta.path(), &pid));
        } else {
            p.start();
            QVERIFY(p.waitForStarted());
            pid = p.processId();
        }
        ::close(fd);
        // A new open gets its own file description. A non-blocking exclusive flock on it succeeds
        // only if no other holder of the old description remains.
        const int outro = ::open(log.constData(), O_WRONLY);
        const bool livre = outro >= 0 && ::flock(outro, LOCK_EX | LOCK_NB) == 0;
        if (outro >= 0) ::close(outro);
        ::kill(pid_t(pid), SIGKILL);
        if (!destacado) p.waitForFinished();
        QVERIFY2(livre, "o processo filho herdou o arquivo e segurou a trava");
    }

    // A termination signal ends a program waiting in a modal window: the window returns as
    // cancelled, the uncommitted row is not kept, the engine ends and the program exits.
    void sinalEncerraEmOrdem_data() {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void sinalEncerraEmOrdem() {
        QFETCH(int, sinal);
        teste::PastaPrograma pasta;
        QProcess p;
        p.setProcessEnvironment(ambiente(QStringLiteral("C.UTF-8")));
        // The helper gets the database and reports "pronto" once it is ready. The signal is sent
        // only after that line arrives, so it hits a program already waiting. If nothing arrives
        // within 30 s, standard error becomes the failure text.
        p.start(QStringLiteral(AJUDANTE_MOTOR), {QStringLiteral("sinal"), pasta.banco()});
        QVERIFY(p.waitForStarted());
        QVERIFY2(p.waitForReadyRead(30000), p.readAllStandardError().constData());
        QVERIFY(p.readLine().startsWith("pronto"));
        ::kill(pid_t(p.processId()), sinal);
        QVERIFY2(p.waitForFinished(30000), "o programa continuou rodando depois do sinal");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QByteArray saida = p.readAllStandardOutput();
        QVERIFY2(saida.contains("janela:0"), saida.constData());
        // The expected marker carries the number the helper was given, for example "sinal:15" for
        // SIGTERM on Linux.
        QVERIFY2(saida.contains("sinal:" + QByteArray::number(sinal)), saida.constData());
        // No SINAL row in CONFIGURACOES means the row written before the signal was not committed.
        QCOMPARE(contarLinhas(pasta.banco(),
                              QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES WHERE CHAVE = 'SINAL'")),
                 0);
    }

    // The program itself, started as a user starts it: SIGTERM (a logout) ends it without
    // the closing-time backup, even when the backup would be made without asking. Outside a
    // UTF-8 locale it still opens a database in a folder with accents.
    void programaEncerraComSigterm_data() {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("subpasta");
        QTest::newRow("UTF-8") << "C.UTF-8" << "programa";
        QTest::newRow("LC_ALL=C, pasta com acentos") << "C" << QString::fromUtf8("Salão/Programação");
    }
    void programaEncerraComSigterm() {
        QFETCH(QString, lcAll);
        QFETCH(QString, subpasta);
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(subpasta);
        QVERIFY(QDir().mkpath(pasta + QStringLiteral("/backups")));
        {
            // The model folder exists only to supply a database file to copy into the chosen
            // folder.
            teste::PastaPrograma modelo;
            QVERIFY(QFile::copy(modelo.banco(), pasta + QStringLiteral("/SALAO_DADOS.FDB")));
        }
        {
            QFile ini(pasta + QStringLiteral("/config-local.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            // Turns off the backup question and the sounds. Per the test's comment, a closing-time
            // backup would then be made without asking.
            ini.write("[Outras_Config]\nChecaPeguntarBackup=nao\nChecaSomConexao=nao\nChecaSomBemVindo=nao\n");
        }
        QProcess p;
        p.setProcessEnvironment(ambiente(lcAll));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(PROGRAMA), {QStringLiteral("--pasta"), pasta});
        QVERIFY(p.waitForStarted());
        // Waits up to 60 s for the program to write Criar_Banco=nao into its ini, which is taken
        // as the sign it connected.
        QVERIFY2(esperarTexto(pasta + QStringLiteral("/config-local.ini"), QStringLiteral("Criar_Banco=nao"), p, 60),
                 "o programa não conectou no banco de dados");
        QThread::msleep(500);  // the login window is up
        ::kill(pid_t(p.processId()), SIGTERM);
        const bool terminou = p.waitForFinished(30000);
        // If the program is still running, it is killed and reaped before the failing check, so no
        // child is left behind.
        if (!terminou) p.kill(), p.waitForFinished();
        QVERIFY2(terminou, "o programa continuou rodando depois do SIGTERM");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // An empty backups folder, hidden files included, shows no closing-time backup was made.
        QCOMPARE(QDir(pasta + QStringLiteral("/backups")).entryList(QDir::Files | QDir::Hidden), QStringList());
        // RDB$DATABASE always holds exactly one row, so a count of 1 shows the copied database
        // still opens and answers.
        QVERIFY(contarLinhas(pasta + QStringLiteral("/SALAO_DADOS.FDB"),
                             QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")) == 1);
    }

    // A process that made a backup through the engine's services ends cleanly, run after run,
    // while another embedded engine is busy on the machine.
    void saidaDepoisDoBackupSobCarga() {
        teste::PastaPrograma pasta;
        const QString outro = pasta.caminho(QStringLiteral("outro.fdb"));
        QVERIFY(QFile::copy(pasta.banco(), outro));
        QProcess carga;
        carga.setProcessChannelMode(QProcess::MergedChannels);
        carga.setStandardOutputFile(QProcess::nullDevice());
        // The load runs up to 400 isql-fb queries against a separate copy, with all output
        // discarded, so the other engine stays busy during the backups.
        carga.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("for i in $(seq 1 400); do echo 'SELECT COUNT(*) FROM RDB$RELATIONS;' | "
                                    "isql-fb -q -user SYSDBA '%1' >/dev/null 2>&1; done")
                         .arg(outro)});
        QVERIFY(carga.waitForStarted());
        QStringList falhas;
        // Up to 20 runs, stopping early if the load ends, since later runs would no longer be
        // under load. Each run writes its own copiaN.fbk.
        for (int i = 0; i < 20 && carga.state() == QProcess::Running; ++i) {
            QProcess p;
            p.setProcessEnvironment(ambiente(QStringLiteral("C.UTF-8")));
            p.start(QStringLiteral(AJUDANTE_MOTOR),
                    {QStringLiteral("backup"), pasta.banco(),
                     pasta.caminho(QStringLiteral("copia%1.fbk").arg(i))});
            QVERIFY(p.waitForFinished(60000));
            // Failures are collected rather than stopping at the first, so every bad run is
            // reported, for example "execução 3: caiu 0".
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                falhas << QStringLiteral("execução %1: %2 %3")
                              .arg(i)
                              .arg(p.exitStatus() == QProcess::CrashExit ? QStringLiteral("caiu")
                                                                         : QStringLiteral("código"))
                              .arg(p.exitCode());
        }
        // The load may still be running when the loop ends. It is killed and reaped before the
        // verdict.
        carga.kill();
        carga.waitForFinished();
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // A server that accepts the connection and never answers is given up within the limit.
    void servidorQueNaoResponde() {
        teste::Tarpit tarpit;
        QVERIFY(tarpit.porta() > 0);
        plataforma::FirebirdTarget alvo;
        alvo.host = QStringLiteral("127.0.0.1");
        alvo.port = tarpit.porta();
        alvo.database = QStringLiteral("/srv/SALAO_DADOS.FDB");
        alvo.user = QStringLiteral("SYSDBA");
        alvo.password = QStringLiteral("quartzpin");
        // The second argument is the limit the probe gets. Against a port that accepts and never
        // answers, the result must come back as unreachable and carry a message.
        const plataforma::ProbeResult r = plataforma::probeDatabase(alvo, 1);
        QVERIFY(!r.ok);
        QVERIFY2(r.unreachable, qPrintable(r.message));
        QVERIFY(!r.message.isEmpty());
    }

    // With no host set, the probe targets a database on this machine. An existing file must
    // answer. A missing file must fail without being called unreachable, which keeps a missing
    // database apart from a server that cannot be reached.
    void bancoDesteComputadorResponde() {
        teste::PastaPrograma pasta;
        plataforma::FirebirdTarget alvo;
        alvo.database = pasta.banco();
        // The probe is repeated only to supply its message as the failure text.
        QVERIFY2(plataforma::probeDatabase(alvo).ok, qPrintable(plataforma::probeDatabase(alvo).message));
        alvo.database = pasta.caminho(QStringLiteral("NAO_EXISTE.FDB"));
        const plataforma::ProbeResult r = plataforma::probeDatabase(alvo);
        QVERIFY(!r.ok);
        QVERIFY(!r.unreachable);
    }

    // The character type becomes UTF-8 for the program and its children; the other categories
    // keep what the environment chose.
    void tipoDeCaractereUtf8_data() {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("mudou");
        QTest::addColumn<QString>("lcCtype");
        QTest::addColumn<QString>("lcTime");
        // Example row: LC_ALL=C gives LC_CTYPE=C.UTF-8, LC_TIME=C and LC_ALL removed. When the
        // locale is already UTF-8, nothing changes and LC_CTYPE stays unset.
        QTest::newRow("LC_ALL=C") << "C" << "" << true << "C.UTF-8" << "C";
        QTest::newRow("POSIX") << "POSIX" << "" << true << "C.UTF-8" << "POSIX";
        QTest::newRow("nada definido") << "" << "" << true << "C.UTF-8" << "";
        QTest::newRow("já é UTF-8") << "C.UTF-8" << "" << false << "" << "";
        QTest::newRow("LANG pt_BR.UTF-8") << "" << "pt_BR.UTF-8" << false << "" << "";
    }
    void tipoDeCaractereUtf8() {
        QFETCH(QString, lcAll);
        QFETCH(QString, lang);
        QFETCH(bool, mudou);
        QFETCH(QString, lcCtype);
        QFETCH(QString, lcTime);
        const QStringList nomes = {QStringLiteral("LC_ALL"), QStringLiteral("LANG"),
                                   QStringLiteral("LC_CTYPE"), QStringLiteral("LC_TIME")};
        QMap<QString, QByteArray> antes;
        // qgetenv returns a null array for an unset variable. That lets the restore below tell
        // unset apart from set-but-empty.
        for (const QString& n : nomes) antes[n] = qgetenv(qPrintable(n));
        for (const QString& n : nomes) qunsetenv(qPrintable(n));
        if (!lcAll.isEmpty()) qputenv("LC_ALL", lcAll.toUtf8());
        if (!lang.isEmpty()) qputenv("LANG", lang.toUtf8());
        // Results are read into locals and the environment is restored before any QCOMPARE. A
        // failing compare returns early and would otherwise leave the changed environment to later
        // tests.
        const bool r = plataforma::ensureUtf8CharacterType();
        const QString ctype = QString::fromUtf8(qgetenv("LC_CTYPE"));
        const QString time = QString::fromUtf8(qgetenv("LC_TIME"));
        const bool temLcAll = qEnvironmentVariableIsSet("LC_ALL");
        for (const QString& n : nomes) {
            if (antes[n].isNull()) qunsetenv(qPrintable(n));
            else qputenv(qPrintable(n), antes[n]);
        }
        QCOMPARE(r, mudou);
        QCOMPARE(ctype, lcCtype);
        if (mudou) {
            QCOMPARE(time, lcTime);
            // LC_ALL must be gone, since it would override the new LC_CTYPE.
            QVERIFY(!temLcAll);
        }
    }

    // gbak, started by the program, restores into a folder with accents outside a UTF-8 locale.
    void gbakComAcentosForaDeUtf8() {
        QTemporaryDir raiz;
        const QString destino = raiz.filePath(QString::fromUtf8("Salão de Beleza/Cópia.FDB"));
        QVERIFY(QDir().mkpath(QFileInfo(destino).absolutePath()));
        const QByteArray lcAll = qgetenv("LC_ALL");
        qputenv("LC_ALL", "C");
        // With LC_ALL=C, the call must report that it changed the character type before gbak is
        // started.
        QVERIFY(plataforma::ensureUtf8CharacterType());
        plataforma::FirebirdTarget alvo;
        alvo.database = destino;
        const plataforma::GbakResult r = plataforma::restoreDatabase(teste::backupVazio(), alvo);
        // LC_CTYPE was set by ensureUtf8CharacterType and is cleared again, and LC_ALL is put back
        // before the checks so that a failure does not carry the locale into later tests.
        qunsetenv("LC_CTYPE");
        qputenv("LC_ALL", lcAll);
        QVERIFY2(r.ok, qPrintable(r.error));
        // A non-empty file at the accented path shows gbak wrote where it was told.
        QVERIFY(QFileInfo(destino).size() > 0);
    }
};

VORN_TEST_MAIN(TesteMotor)
#include "tst_motor.moc"
