/*
 * Runs a private Firebird server for a test. iniciar finds the installed engine root and server
 * binary and symlinks the engine's files into a temporary root. It writes its own firebird.conf
 * and an empty databases.conf there, builds a security database with a SYSDBA password through
 * isql-fb, and then hands over to subir. m_ambiente's FIREBIRD and FIREBIRD_LOCK point both the
 * server and every isql-fb run at that root and lock folder. matar, parar and reiniciar all act on
 * the one m_processo. reiniciar reuses the binary, port and environment set by a successful
 * iniciar.
 */
#pragma once
// A Firebird server of the test's own: the engine installed on the machine, started with a
// private configuration (its own folder, security database, SYSDBA password and lock
// folder) on a free port of the loopback address only, and stopped at the end.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "Firebird.h"

namespace teste {

class ServidorFirebird {
public:
    // Members are destroyed in reverse order, so m_processo goes before m_dir. Stopping here first
    // means the folder is removed only after the server has ended.
    ~ServidorFirebird() { parar(); }

    // Empty when the server is listening; otherwise why it is not.
    QString iniciar() {
        // Each check returns a reason at the first missing piece and leaves m_binario empty, so
        // reiniciar will refuse later.
        const QString raizMotor = procurarRaiz();
        if (raizMotor.isEmpty()) return QStringLiteral("motor do Firebird 3 não encontrado");
        const QString binario = procurarServidor(raizMotor);
        if (binario.isEmpty())
            return QStringLiteral("servidor firebird não encontrado (pacote firebird3.0-server)");
        const QString script = QStringLiteral("/usr/share/firebird/3.0/security.sql");
        if (!QFileInfo::exists(script)) return QStringLiteral("security.sql não encontrado");
        // The port is chosen once and kept for every restart, so targets built by alvo stay valid
        // after reiniciar.
        m_porta = portaLivre();
        if (m_porta <= 0) return QStringLiteral("nenhuma porta livre em 127.0.0.1");

        // The engine's own files, and a configuration of ours.
        const QString raiz = m_dir.filePath(QStringLiteral("raiz"));
        QDir().mkpath(raiz);
        QDir().mkpath(m_dir.filePath(QStringLiteral("lock")));
        QDir().mkpath(pastaDados());
        // Every entry of the installed root is linked except the two configuration files, which
        // are written fresh below. The server then finds its usual layout under FIREBIRD with this
        // test's settings.
        for (const QFileInfo& f :
             QDir(raizMotor).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (f.fileName() == QLatin1String("firebird.conf") ||
                f.fileName() == QLatin1String("databases.conf"))
                continue;
            QFile::link(f.absoluteFilePath(), raiz + QLatin1Char('/') + f.fileName());
        }
        const QString seguranca = m_dir.filePath(QStringLiteral("security3.fdb"));
        // RemoteBindAddress keeps the listener on loopback only. SecurityDatabase points
        // authentication at the file created below instead of the system one.
        escrever(raiz + QStringLiteral("/firebird.conf"),
                 QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                                "SecurityDatabase = %2\nServerMode = Super\n")
                     .arg(m_porta)
                     .arg(seguranca));
        // An empty databases.conf defines no aliases, so databases are opened by full path, as
        // alvo builds them.
        escrever(raiz + QStringLiteral("/databases.conf"), QString());
        m_ambiente = QProcessEnvironment::systemEnvironment();
        m_ambiente.insert(QStringLiteral("FIREBIRD"), raiz);
        m_ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), m_dir.filePath(QStringLiteral("lock")));
        // Without these, a user or password from the caller's environment could reach isql-fb
        // instead of the one given on its command line.
        m_ambiente.remove(QStringLiteral("ISC_USER"));
        m_ambiente.remove(QStringLiteral("ISC_PASSWORD"));

        // Its security database, with the SYSDBA password.
        QString erro = isql({}, QStringLiteral("CREATE DATABASE '%1';\n").arg(seguranca));
        if (erro.isEmpty())
            erro = isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-i"),
                         script, seguranca},
                        {});
        if (erro.isEmpty())
            erro =
                isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), seguranca},
                     QStringLiteral("CREATE USER SYSDBA PASSWORD '%1' USING PLUGIN Srp;\nCOMMIT;\n")
                         .arg(senha()));
        if (!erro.isEmpty()) return QStringLiteral("base de segurança: ") + erro;

        // m_binario is set only once the security database is ready; that makes it the marker
        // reiniciar checks.
        m_binario = binario;
        return subir();
    }

    // Ends the server at once, as a crash or a power cut would: its clients are not told.
    void matar() {
        if (m_processo.state() == QProcess::NotRunning) return;
        // On Unix, kill sends SIGKILL, so the server cannot flush or close its open databases.
        m_processo.kill();
        m_processo.waitForFinished(15000);
    }

    // Starts the server again (after matar or parar) on the same port, with the same
    // configuration and databases. Empty when it is listening again.
    QString reiniciar() {
        if (m_binario.isEmpty()) return QStringLiteral("o servidor nunca foi iniciado");
        // A running server is stopped first, so subir never starts a second process on the same
        // port.
        if (m_processo.state() != QProcess::NotRunning) parar();
        return subir();
    }

    void parar() {
        if (m_processo.state() == QProcess::NotRunning) return;
        // terminate sends SIGTERM and allows 15 s for a clean shutdown. Only if that times out
        // does it fall back to kill and a 5 s wait.
        m_processo.terminate();
        if (!m_processo.waitForFinished(15000)) {
            m_processo.kill();
            m_processo.waitForFinished(5000);
        }
    }

    int porta() const { return m_porta; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString senha() const { return QStringLiteral("Segredo-do-teste-1"); }
    // Where the server keeps the test's databases.
    QString pastaDados() const { return m_dir.filePath(QStringLiteral("dados")); }
    // A database of the server's, by its file name, as SYSDBA.
    plataforma::FirebirdTarget alvo(const QString& arquivo) const {
        plataforma::FirebirdTarget a;
        a.host = host();
        a.port = porta();
        a.user = QStringLiteral("SYSDBA");
        a.password = senha();
        a.database = pastaDados() + QLatin1Char('/') + arquivo;
        return a;
    }

private:
    // Polls every 100 ms, up to 150 times (about 15 s), and returns empty on the first accepted
    // connection. If the process exits meanwhile, its merged output becomes the error text.
    QString subir() {
        m_processo.setProcessEnvironment(m_ambiente);
        m_processo.setProcessChannelMode(QProcess::MergedChannels);
        // With standard input on the null device, the server reads end-of-file rather than
        // anything from the test's own input.
        m_processo.setStandardInputFile(QProcess::nullDevice());
        m_processo.start(m_binario, {});
        if (!m_processo.waitForStarted(10000))
            return QStringLiteral("o servidor não iniciou: ") + m_processo.errorString();
        for (int i = 0; i < 150; ++i) {
            if (aceita()) return {};
            if (m_processo.state() == QProcess::NotRunning)
                return QStringLiteral("o servidor terminou: ") +
                       QString::fromLocal8Bit(m_processo.readAll());
            QThread::msleep(100);
        }
        return QStringLiteral("o servidor não atendeu na porta %1").arg(m_porta);
    }

    // Multiarch folders under /usr/lib are prepended, so they are tried before the two fixed
    // paths. A candidate counts only if plugins/libEngine12.so exists in it.
    static QString procurarRaiz() {
        QStringList candidatas = {QStringLiteral("/usr/lib/firebird/3.0"),
                                  QStringLiteral("/opt/firebird")};
        for (const QString& d : QDir(QStringLiteral("/usr/lib"))
                                    .entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs))
            candidatas.prepend(QStringLiteral("/usr/lib/%1/firebird/3.0").arg(d));
        for (const QString& c : candidatas)
            if (QFileInfo::exists(c + QStringLiteral("/plugins/libEngine12.so"))) return c;
        return {};
    }
    // /usr/sbin/firebird is preferred over the copy under the engine root, and a path counts only
    // if it is executable.
    static QString procurarServidor(const QString& raiz) {
        for (const QString& c :
             {QStringLiteral("/usr/sbin/firebird"), raiz + QStringLiteral("/bin/firebird")})
            if (QFileInfo(c).isExecutable()) return c;
        return {};
    }
    // Binding to port 0 makes the kernel pick a free loopback port, which getsockname reads back.
    // The socket is closed before returning, and the result is -1 if bind or getsockname fails.
    static int portaLivre() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t n = sizeof a;
        int porta = -1;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            porta = ntohs(a.sin_port);
        ::close(s);
        return porta;
    }
    // A plain TCP connect that is closed at once. It shows that something accepts on the port, not
    // that the Firebird protocol answers.
    bool aceita() const {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(m_porta));
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }
    static void escrever(const QString& arquivo, const QString& texto) {
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(texto.toUtf8());
    }
    // Runs isql-fb quietly in the server's environment and feeds entrada on stdin. Closing stdin
    // lets isql-fb reach end of input and exit. The result is empty on exit code 0 with no
    // "Statement failed" in the output; otherwise it is that output, or a short reason when
    // isql-fb does not start or does not finish within 60 s.
    QString isql(const QStringList& argumentos, const QString& entrada) {
        QProcess p;
        p.setProcessEnvironment(m_ambiente);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")),
                QStringList{QStringLiteral("-q")} + argumentos);
        if (!p.waitForStarted()) return QStringLiteral("isql-fb não executou");
        p.write(entrada.toUtf8());
        p.closeWriteChannel();
        if (!p.waitForFinished(60000)) return QStringLiteral("isql-fb não terminou");
        const QString saida = QString::fromLocal8Bit(p.readAll());
        return p.exitCode() == 0 && !saida.contains(QLatin1String("Statement failed")) ? QString()
                                                                                       : saida;
    }

    // Holds raiz, lock, dados and security3.fdb; QTemporaryDir removes it with the object.
    QTemporaryDir m_dir;
    QProcess m_processo;
    QProcessEnvironment m_ambiente;
    QString m_binario;
    // 0 until iniciar picks a port; portaLivre yields -1 when no port could be had.
    int m_porta = 0;
};

}  // namespace teste
