/*
 * Runs a private Firebird server from the engine installed on the machine. iniciar finds the
 * engine root and server binary, picks a free loopback port, and builds a folder of links to the
 * engine's files with its own firebird.conf and databases.conf. It then creates a security
 * database through isql-fb and launches the server through subir. iniciar sets m_ambiente and
 * m_binario, and subir and reiniciar reuse them, so reiniciar works only after iniciar got that
 * far. parar asks the process to end and kills it if it does not; matar kills it at once.
 */
#include "ServidorFirebird.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace teste {

// With an empty pastaBase the default QTemporaryDir goes in the system's temporary folder.
// Otherwise the XXXXXX suffix is replaced to make a unique folder name.
ServidorFirebird::ServidorFirebird(const QString& pastaBase)
    : m_dir(pastaBase.isEmpty()
                ? std::make_unique<QTemporaryDir>()
                : std::make_unique<QTemporaryDir>(pastaBase + QStringLiteral("/servidor-XXXXXX"))) {}

// The body runs before the members are destroyed, so the server has ended before m_dir removes its
// folder.
ServidorFirebird::~ServidorFirebird() { parar(); }

// Each check returns its reason early, and nothing is written to disk until a port has been
// chosen.
QString ServidorFirebird::iniciar() {
    if (!m_dir->isValid()) return QStringLiteral("pasta do servidor não criada: ") + m_dir->errorString();
    const QString raizMotor = procurarRaiz();
    if (raizMotor.isEmpty()) return QStringLiteral("motor do Firebird 3 não encontrado");
    const QString binario = procurarServidor(raizMotor);
    if (binario.isEmpty())
        return QStringLiteral("servidor firebird não encontrado (pacote firebird3.0-server)");
    const QString script = QStringLiteral("/usr/share/firebird/3.0/security.sql");
    if (!QFileInfo::exists(script)) return QStringLiteral("security.sql não encontrado");
    m_porta = portaLivre();
    if (m_porta <= 0) return QStringLiteral("nenhuma porta livre em 127.0.0.1");

    // The engine's own files, and a configuration of ours.
    const QString raiz = m_dir->filePath(QStringLiteral("raiz"));
    QDir().mkpath(raiz);
    QDir().mkpath(m_dir->filePath(QStringLiteral("lock")));
    QDir().mkpath(pastaDados());
    // Every entry of the engine root except the two configuration files is linked into raiz. The
    // engine keeps its installed files while our two files replace its configuration.
    for (const QFileInfo& f :
         QDir(raizMotor).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (f.fileName() == QLatin1String("firebird.conf") ||
            f.fileName() == QLatin1String("databases.conf"))
            continue;
        QFile::link(f.absoluteFilePath(), raiz + QLatin1Char('/') + f.fileName());
    }
    const QString seguranca = m_dir->filePath(QStringLiteral("security3.fdb"));
    escrever(raiz + QStringLiteral("/firebird.conf"),
             QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                            "SecurityDatabase = %2\nServerMode = Super\n")
                 .arg(m_porta)
                 .arg(seguranca));
    escrever(raiz + QStringLiteral("/databases.conf"), QString());
    // FIREBIRD and FIREBIRD_LOCK point the server and isql-fb at the private root and lock folder.
    // Removing ISC_USER and ISC_PASSWORD keeps the caller's values out of both.
    m_ambiente = QProcessEnvironment::systemEnvironment();
    m_ambiente.insert(QStringLiteral("FIREBIRD"), raiz);
    m_ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), m_dir->filePath(QStringLiteral("lock")));
    m_ambiente.remove(QStringLiteral("ISC_USER"));
    m_ambiente.remove(QStringLiteral("ISC_PASSWORD"));

    // Its security database, with the SYSDBA password.
    QString erro = isql({}, QStringLiteral("CREATE DATABASE '%1';\n").arg(seguranca));
    // Each step runs only if the one before succeeded: create an empty database, run security.sql
    // into it, then create SYSDBA with the Srp plugin.
    if (erro.isEmpty())
        erro = isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-i"),
                     script, seguranca},
                    {});
    if (erro.isEmpty())
        erro = isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), seguranca},
                    QStringLiteral("CREATE USER SYSDBA PASSWORD '%1' USING PLUGIN Srp;\nCOMMIT;\n")
                        .arg(senha()));
    if (!erro.isEmpty()) return QStringLiteral("base de segurança: ") + erro;

    // m_binario is set only here, after the security database exists; reiniciar reads its
    // emptiness as "never started".
    m_binario = binario;
    return subir();
}

// kill gives the server no chance to shut down, and the wait collects the ended process.
void ServidorFirebird::matar() {
    if (m_processo.state() == QProcess::NotRunning) return;
    m_processo.kill();
    m_processo.waitForFinished(15000);
}

QString ServidorFirebird::reiniciar() {
    if (m_binario.isEmpty()) return QStringLiteral("o servidor nunca foi iniciado");
    // The old process is stopped first so it releases the port; subir reuses the same m_porta and
    // m_ambiente.
    if (m_processo.state() != QProcess::NotRunning) parar();
    return subir();
}

void ServidorFirebird::parar() {
    if (m_processo.state() == QProcess::NotRunning) return;
    // terminate lets the server shut down in order. After 15 s without an end it is killed, with 5
    // s more to wait.
    m_processo.terminate();
    if (!m_processo.waitForFinished(15000)) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

qint64 ServidorFirebird::pid() const {
    return m_processo.state() == QProcess::NotRunning ? 0 : m_processo.processId();
}

plataforma::FirebirdTarget ServidorFirebird::alvo(const QString& arquivo) const {
    plataforma::FirebirdTarget a;
    a.host = host();
    a.port = porta();
    a.user = QStringLiteral("SYSDBA");
    a.password = senha();
    // alvo("A.FDB") gives <server folder>/dados/A.FDB, a path on the server's side.
    a.database = pastaDados() + QLatin1Char('/') + arquivo;
    return a;
}

QString ServidorFirebird::subir() {
    m_processo.setProcessEnvironment(m_ambiente);
    // Merged channels let readAll return both outputs when the server exits early. The null device
    // as input means it never waits on a terminal.
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
    m_processo.setStandardInputFile(QProcess::nullDevice());
    m_processo.start(m_binario, {});
    if (!m_processo.waitForStarted(10000))
        return QStringLiteral("o servidor não iniciou: ") + m_processo.errorString();
    // Up to 150 polls 100 ms apart, about 15 s. It succeeds as soon as a TCP connect works, and if
    // the process has ended, its output is the reason.
    for (int i = 0; i < 150; ++i) {
        if (aceita()) return {};
        if (m_processo.state() == QProcess::NotRunning)
            return QStringLiteral("o servidor terminou: ") +
                   QString::fromLocal8Bit(m_processo.readAll());
        QThread::msleep(100);
    }
    return QStringLiteral("o servidor não atendeu na porta %1").arg(m_porta);
}

QString ServidorFirebird::procurarRaiz() {
    QStringList candidatas = {QStringLiteral("/usr/lib/firebird/3.0"),
                              QStringLiteral("/opt/firebird")};
    // Multiarch folders such as /usr/lib/x86_64-linux-gnu are prepended, so they are tried before
    // the two fixed paths. A root counts only if its plugins/libEngine12.so exists.
    for (const QString& d : QDir(QStringLiteral("/usr/lib"))
                                .entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs))
        candidatas.prepend(QStringLiteral("/usr/lib/%1/firebird/3.0").arg(d));
    for (const QString& c : candidatas)
        if (QFileInfo::exists(c + QStringLiteral("/plugins/libEngine12.so"))) return c;
    return {};
}

QString ServidorFirebird::procurarServidor(const QString& raiz) {
    // /usr/sbin/firebird is preferred over the binary under the engine root.
    for (const QString& c :
         {QStringLiteral("/usr/sbin/firebird"), raiz + QStringLiteral("/bin/firebird")})
        if (QFileInfo(c).isExecutable()) return c;
    return {};
}

int ServidorFirebird::portaLivre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    int porta = -1;
    // Binding port 0 lets the kernel choose a free port, and getsockname reads it back; porta
    // stays -1 if either call fails.
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

bool ServidorFirebird::aceita() const {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(m_porta));
    // A connect that succeeds means something listens on m_porta; the socket is closed at once.
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

void ServidorFirebird::escrever(const QString& arquivo, const QString& texto) {
    QFile f(arquivo);
    // Truncate replaces any earlier content of the file.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(texto.toUtf8());
}

// Runs isql-fb from PATH with -q. It feeds entrada on standard input and closes it, so isql
// reaches the end of its input.
QString ServidorFirebird::isql(const QStringList& argumentos, const QString& entrada) {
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
    // Success needs exit code 0 and no "Statement failed" in the merged output; otherwise that
    // output is returned as the reason.
    return p.exitCode() == 0 && !saida.contains(QLatin1String("Statement failed")) ? QString()
                                                                                   : saida;
}

}  // namespace teste
