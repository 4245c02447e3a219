#include "Firebird.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "ArquivosBanco.h"
#include "Engine.h"
#include "LeituraFirebird.h"
#include "StatusFirebird.h"
#include "Plataforma.h"

namespace plataforma {

bool FirebirdTarget::isLocal() const {
    return host.isEmpty() || host == QLatin1String("localhost");
}

QString FirebirdTarget::connectionString() const {
    if (isLocal()) return database;
    QString s = host;
    if (port > 0) s += QLatin1Char('/') + QString::number(port);
    return s + QLatin1Char(':') + database;
}

bool FirebirdTarget::serverIsThisComputer() const {
    if (isLocal()) return true;
    const QString h = host.trimmed().toLower();
    return h == QLatin1String("localhost") || h == QLatin1String("::1") ||
           h == QLatin1String("[::1]") || h.startsWith(QLatin1String("127.")) ||
           h == QSysInfo::machineHostName().toLower();
}

QString gbakPath() {
    const QString beside = inShippedFolder(QStringLiteral("gbak"));
    if (QFileInfo(beside).isExecutable()) return beside;
    QString sys = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (sys.isEmpty())
        sys = QStandardPaths::findExecutable(
            QStringLiteral("gbak"), {QStringLiteral("/usr/bin"),
                                     QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0/bin"),
                                     QStringLiteral("/opt/firebird/bin")});
    return sys;
}

GbakResult runGbak(const QStringList& args, const FirebirdTarget& credentials,
                   const std::function<void(const QString&)>& onLine) {
    GbakResult r;
    const QString gbak = gbakPath();
    if (gbak.isEmpty()) {
        r.error = QStringLiteral(
            "A ferramenta gbak do Firebird não foi encontrada. Instale o pacote "
            "firebird3.0-utils ou coloque o gbak na pasta do programa.");
        r.toolMissing = true;
        return r;
    }
    ensureFirebirdLockFolder();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!credentials.user.isEmpty()) env.insert(QStringLiteral("ISC_USER"), credentials.user);
    if (!credentials.password.isEmpty())
        env.insert(QStringLiteral("ISC_PASSWORD"), credentials.password);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // gbak asks on its input for a further volume when a backup ends early; it must read
    // end-of-file and give up, never wait.
    p.setStandardInputFile(QProcess::nullDevice());
    keepFilesFromChild(p);
    p.start(gbak, args);
    if (!p.waitForStarted(30000)) {
        r.error = QStringLiteral("Não foi possível executar o gbak (%1).").arg(p.errorString());
        r.toolMissing = true;
        return r;
    }
    QByteArray pending;
    auto drain = [&](bool all) {
        pending += p.readAll();
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0 || (all && !pending.isEmpty())) {
            const QByteArray line = nl >= 0 ? pending.left(nl) : pending;
            pending = nl >= 0 ? pending.mid(nl + 1) : QByteArray();
            const QString text = QString::fromLocal8Bit(line).trimmed();
            r.output += text + QLatin1Char('\n');
            if (onLine && !text.isEmpty()) onLine(text);
        }
    };
    while (!p.waitForFinished(100)) {
        if (p.state() == QProcess::NotRunning) break;
        drain(false);
    }
    drain(true);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QString last = r.output.trimmed().section(QLatin1Char('\n'), -3);
        r.error = QStringLiteral("O gbak terminou com erro (código %1): %2")
                      .arg(p.exitCode())
                      .arg(last.isEmpty() ? p.errorString() : last);
        return r;
    }
    r.ok = true;
    return r;
}

namespace {

bool renameReplacing(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Makes `kept` a second name of `file`: a hard link, or a copy where the file system has
// none. Never replaces an existing `kept`.
bool keepUnderSecondName(const QString& file, const QString& kept, QString* error) {
    const QByteArray from = QFile::encodeName(file);
    const QByteArray to = QFile::encodeName(kept);
    if (::link(from.constData(), to.constData()) == 0) return true;
    const int e = errno;
    if (e == EEXIST) {
        *error = QStringLiteral("o arquivo \"%1\" já existe").arg(QDir::toNativeSeparators(kept));
        return false;
    }
    if (e != EPERM && e != EXDEV && e != EOPNOTSUPP && e != EMLINK) {
        *error = QString::fromLocal8Bit(std::strerror(e));
        return false;
    }
    // A file system without hard links: a whole copy under a temporary name, then its name.
    const QString partial =
        kept + QStringLiteral(".copiando-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(partial);
    if (!QFile::copy(file, partial) || !renameReplacing(partial, kept)) {
        *error = QStringLiteral("a cópia não pôde ser gravada");
        QFile::remove(partial);
        return false;
    }
    return true;
}

// Puts fresh at dest in one rename, dest's former file kept as keptOldName beforehand, so
// that at no moment is there no file at dest (a kill at any point leaves either the former
// database or the new one there). On failure the files are as they were.
bool swapIntoPlace(const QString& fresh, const QString& dest, const QString& keptOldName,
                   QString* keptAs, QString* error) {
    keptAs->clear();
    const bool exists = QFileInfo::exists(dest);
    if (exists) {
        QString why;
        if (QFileInfo::exists(keptOldName)) {
            why = QStringLiteral("o arquivo já existe");
        } else if (!keepUnderSecondName(dest, keptOldName, &why)) {
            // A file of another user (a server's) may be neither linked nor read: the two
            // files trade names in one step, and the former one then takes the kept name.
            if (::renameat2(AT_FDCWD, QFile::encodeName(fresh).constData(), AT_FDCWD,
                            QFile::encodeName(dest).constData(), RENAME_EXCHANGE) == 0) {
                if (renameReplacing(fresh, keptOldName)) {
                    *keptAs = keptOldName;
                    return true;
                }
                // The restored database is in place; the former one keeps the temporary name.
                *keptAs = fresh;
                return true;
            }
        } else {
            why.clear();
        }
        if (!why.isEmpty()) {
            *error = QStringLiteral(
                         "Não foi possível guardar o banco de dados atual como \"%1\" (%2); "
                         "nada foi alterado.")
                         .arg(QDir::toNativeSeparators(keptOldName), why);
            return false;
        }
        *keptAs = keptOldName;
    }
    const bool placed = exists ? renameReplacing(fresh, dest)
                               : ::link(QFile::encodeName(fresh).constData(),
                                        QFile::encodeName(dest).constData()) == 0 ||
                                     (!QFileInfo::exists(dest) && renameReplacing(fresh, dest));
    if (!placed) {
        // dest still names the former database: its second name goes.
        if (exists) QFile::remove(keptOldName);
        keptAs->clear();
        *error = QStringLiteral("Não foi possível colocar o banco restaurado em \"%1\"; "
                                "nada foi alterado.")
                     .arg(QDir::toNativeSeparators(dest));
        return false;
    }
    QFile::remove(fresh);  // the name it had while it was being restored, when still there
    return true;
}

}  // namespace

GbakResult restoreDatabase(const QString& backupFile, const FirebirdTarget& target,
                           const QString& keptOldName,
                           const std::function<void(const QString&)>& onLine) {
    if (!target.isLocal()) {
        GbakResult r;
        if (!QFileInfo(backupFile).isFile() || QFileInfo(backupFile).size() == 0) {
            r.error = QStringLiteral("O arquivo de backup \"%1\" não existe ou está vazio.")
                          .arg(backupFile);
            return r;
        }
        return runGbak(
            {QStringLiteral("-c"), QStringLiteral("-v"), backupFile, target.connectionString()},
            target, onLine);
    }
    RestoredCopy c = restoreBeside(backupFile, target, QString(), onLine);
    if (!c.result.ok) return c.result;
    const QString dest = QFileInfo(target.database).absoluteFilePath();
    const QString old =
        keptOldName.isEmpty()
            ? dest + QStringLiteral(".") +
                  QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss")) +
                  QStringLiteral(".old")
            : keptOldName;
    QString keptAs, error;
    if (!swapIntoPlace(c.fresh.database, dest, old, &keptAs, &error)) {
        discardRestored(c.fresh);
        c.result.ok = false;
        c.result.error = error;
    }
    return c.result;
}

namespace {
QString abertoEmOutrasEstacoes(const QStringList& estacoes) {
    return QStringLiteral("O banco de dados está aberto em outras estações: %1. Feche o programa "
                          "nessas estações e tente novamente.")
        .arg(estacoes.join(QStringLiteral(", ")));
}
}  // namespace

// --- the Firebird services --------------------------------------------------------------

namespace {

// A services or database parameter block.
class ParameterBlock {
public:
    explicit ParameterBlock(std::initializer_list<char> start) : m_bytes(start) {}
    // Text with a one-byte length (attach blocks) or a two-byte length (action blocks).
    void text(char tag, const QString& value, bool wide) {
        const QByteArray v = value.toUtf8();
        m_bytes.push_back(tag);
        m_bytes.push_back(char(v.size() & 0xff));
        if (wide) m_bytes.push_back(char((v.size() >> 8) & 0xff));
        m_bytes.insert(m_bytes.end(), v.begin(), v.end());
    }
    void tag(char t) { m_bytes.push_back(t); }
    void byte(char t, char value) {
        m_bytes.push_back(t);
        m_bytes.push_back(value);
    }
    void integer(char t, quint32 value) {
        m_bytes.push_back(t);
        for (int i = 0; i < 4; ++i) m_bytes.push_back(char((value >> (8 * i)) & 0xff));
    }
    unsigned short size() const { return static_cast<unsigned short>(m_bytes.size()); }
    char* data() { return m_bytes.data(); }
    bool fits() const { return m_bytes.size() < 65535; }

private:
    std::vector<char> m_bytes;
};

// One use of the service manager: of the embedded engine for this machine, of the server
// otherwise.
class Service {
public:
    ~Service() {
        if (m_handle) {
            ISC_STATUS_ARRAY st;
            isc_service_detach(st, &m_handle);
        }
    }

    bool attach(const FirebirdTarget& t) {
        ensureFirebirdLockFolder();
        QString name = QStringLiteral("service_mgr");
        if (!t.isLocal()) {
            QString prefix = t.host;
            if (t.port > 0) prefix += QLatin1Char('/') + QString::number(t.port);
            name = prefix + QLatin1Char(':') + name;
        }
        ParameterBlock spb{isc_spb_version, isc_spb_current_version};
        spb.text(isc_spb_user_name, t.user.isEmpty() ? QStringLiteral("SYSDBA") : t.user, false);
        if (!t.password.isEmpty()) spb.text(isc_spb_password, t.password, false);
        const QByteArray n = name.toUtf8();
        if (isc_service_attach(m_status, 0, n.constData(), &m_handle, spb.size(), spb.data())) {
            m_handle = 0;
            m_error = textoDoStatus(m_status);
            return false;
        }
        return true;
    }

    bool start(ParameterBlock& request) {
        if (!request.fits()) {
            m_error = QStringLiteral("Caminho de arquivo longo demais.");
            return false;
        }
        if (isc_service_start(m_status, &m_handle, 0, request.size(), request.data())) {
            m_error = textoDoStatus(m_status);
            return false;
        }
        return true;
    }

    // Reads the service's output line by line until it ends; false when it failed. Under
    // load the embedded engine can answer "no more output" before a backup has written
    // anything; with `finished`, that answer counts only once the output says the work is
    // done, or after a while of nothing new (the caller then judges what was written).
    bool wait(const LineHandler& onLine, QString* output,
              const std::function<bool(const QString&)>& finished = {}) {
        QElapsedTimer quiet;
        char items[] = {isc_info_svc_line};
        // Wait at most a second for each line.
        char send[] = {isc_info_svc_timeout, 4, 0, 0, 0, 1, 0, 0, 0};
        std::vector<char> buffer(16384);
        for (;;) {
            if (isc_service_query(m_status, &m_handle, 0, sizeof send, send, sizeof items, items,
                                  static_cast<unsigned short>(buffer.size()), buffer.data())) {
                m_error = textoDoStatus(m_status);
                return false;
            }
            const char* p = buffer.data();
            const char* end = p + buffer.size();
            bool emptyLine = false;
            bool timedOut = false;
            while (p < end && *p != isc_info_end) {
                const char tag = *p++;
                if (tag == isc_info_svc_line) {
                    const int len = static_cast<int>(isc_vax_integer(p, 2));
                    p += 2;
                    if (len == 0) {
                        emptyLine = true;
                    } else {
                        const QString line =
                            QString::fromLocal8Bit(p, qMin<int>(len, int(end - p))).trimmed();
                        if (output) *output += line + QLatin1Char('\n');
                        if (onLine && !line.isEmpty()) onLine(line);
                    }
                    p += len;
                } else if (tag == isc_info_svc_timeout) {
                    timedOut = true;
                } else {
                    break;  // isc_info_truncated and anything unexpected: ask again
                }
            }
            if (emptyLine && !timedOut) {
                if (!finished || (output && finished(*output))) return true;
                if (!quiet.isValid()) quiet.start();
                if (quiet.hasExpired(30000)) return true;
                QThread::msleep(100);
            } else if (!emptyLine) {
                quiet.invalidate();
            }
        }
    }

    const QString& error() const { return m_error; }

private:
    isc_svc_handle m_handle = 0;
    ISC_STATUS_ARRAY m_status{};
    QString m_error;
};

GbakResult runService(const FirebirdTarget& t, ParameterBlock& request, const LineHandler& onLine,
                      const std::function<bool(const QString&)>& finished = {}) {
    GbakResult r;
    Service s;
    if (!s.attach(t) || !s.start(request) || !s.wait(onLine, &r.output, finished)) {
        r.error = s.error().isEmpty() ? QStringLiteral("O serviço do Firebird falhou.") : s.error();
        return r;
    }
    r.ok = true;
    return r;
}

// Sets a database offline (refused while anyone is attached) or back online.
GbakResult setOnline(const FirebirdTarget& t, bool online) {
    ParameterBlock req{isc_action_svc_properties};
    req.text(isc_spb_dbname, t.database, true);
    if (online) {
        req.byte(isc_spb_prp_online_mode, isc_spb_prp_sm_normal);
    } else {
        req.byte(isc_spb_prp_shutdown_mode, isc_spb_prp_sm_full);
        // Only when nobody is attached: one who connected after the caller looked is never
        // cut off, the shutdown fails instead.
        req.integer(isc_spb_prp_attachments_shutdown, 0);
    }
    return runService(t, req, {});
}

// The last line of a verbose backup: "closing file, committing, and finishing. N bytes
// written". -1 when the output has no such line.
qint64 bytesWritten(const QString& output) {
    static const QRegularExpression fim(
        QStringLiteral("closing file, committing, and finishing\\.\\s*(\\d+) bytes written"));
    const QRegularExpressionMatch m = fim.match(output);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

bool backupFinished(const QString& output) {
    return bytesWritten(output) >= 0 || output.contains(QLatin1String("ERROR"));
}

QString partialName(const QString& file) {
    const QFileInfo fi(file);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
           QStringLiteral(".parcial-%1").arg(QCoreApplication::applicationPid());
}

}  // namespace

GbakResult backupDatabase(const FirebirdTarget& source, const QString& backupFile,
                          const LineHandler& onLine) {
    GbakResult r;
    const QFileInfo fi(backupFile);
    const QString folder = fi.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        r.error =
            QStringLiteral("A pasta \"%1\" não existe.").arg(QDir::toNativeSeparators(folder));
        return r;
    }
    const QString partial = partialName(backupFile);
    {
        QFile probe(partial);
        if (!probe.open(QIODevice::WriteOnly)) {
            r.error = QStringLiteral("Não é possível gravar na pasta \"%1\" (%2).")
                          .arg(QDir::toNativeSeparators(folder), probe.errorString());
            return r;
        }
        probe.close();
        probe.remove();
    }
    if (source.isLocal()) {
        ParameterBlock req{isc_action_svc_backup};
        req.text(isc_spb_dbname, source.database, true);
        req.text(isc_spb_bkp_file, partial, true);
        req.tag(isc_spb_verbose);
        r = runService(source, req, onLine, backupFinished);
    } else {
        r = runGbak({QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-t"),
                     source.connectionString(), partial},
                    source, onLine);
    }
    if (r.ok) {
        // A verbose backup ends by saying how many bytes it wrote: the file must have them
        // all before it takes the backup's name.
        const qint64 written = bytesWritten(r.output);
        QElapsedTimer waited;
        waited.start();
        while (written > 0 && QFileInfo(partial).size() != written && !waited.hasExpired(10000))
            QThread::msleep(50);
        const qint64 size = QFileInfo(partial).size();
        if (size <= 0) {
            r.ok = false;
            r.error = QStringLiteral("O backup terminou sem gravar dados.");
        } else if ((source.isLocal() && written < 0) || (written > 0 && size != written)) {
            r.ok = false;
            r.error = QStringLiteral("O backup terminou sem gravar todos os dados.");
        }
    }
    if (r.ok && !renameReplacing(partial, fi.absoluteFilePath())) {
        r.ok = false;
        r.error = QStringLiteral("Não foi possível dar ao backup o nome \"%1\".")
                      .arg(QDir::toNativeSeparators(fi.absoluteFilePath()));
    }
    if (!r.ok) {
        r.diskFull = diskFull(folder, r.output + r.error);
        QFile::remove(partial);
    }
    return r;
}

RestoredCopy restoreBeside(const QString& backupFile, const FirebirdTarget& target,
                           const QString& freshName, const LineHandler& onLine) {
    RestoredCopy c;
    const QFileInfo backup(backupFile);
    if (!backup.isFile() || backup.size() == 0) {
        c.result.error = QStringLiteral("O arquivo de backup \"%1\" não existe ou está vazio.")
                             .arg(QDir::toNativeSeparators(backupFile));
        return c;
    }
    c.fresh = target;
    if (target.isLocal()) {
        const QFileInfo dest(target.database);
        if (!QDir().mkpath(dest.absolutePath())) {
            c.result.error = QStringLiteral("Não foi possível criar a pasta \"%1\".")
                                 .arg(QDir::toNativeSeparators(dest.absolutePath()));
            return c;
        }
        c.fresh.database =
            freshName.isEmpty()
                ? dest.absoluteFilePath() +
                      QStringLiteral(".restaurando-%1").arg(QCoreApplication::applicationPid())
                : freshName;
        QFile::remove(c.fresh.database);
        // An outside gbak: the new file is nobody's yet, and the services of the engine
        // report a backup that ends early as a success.
        c.result = runGbak({QStringLiteral("-c"), QStringLiteral("-v"), backup.absoluteFilePath(),
                            c.fresh.database},
                           c.fresh, onLine);
    } else {
        c.fresh.database =
            freshName.isEmpty()
                ? target.database +
                      QStringLiteral(".restaurando-%1").arg(QCoreApplication::applicationPid())
                : freshName;
        c.result = runGbak({QStringLiteral("-c"), QStringLiteral("-v"), backup.absoluteFilePath(),
                            c.fresh.connectionString()},
                           target, onLine);
    }
    if (!c.result.ok) {
        // Judged before the partial file goes and gives its space back.
        if (target.serverIsThisComputer() && QFileInfo(c.fresh.database).isAbsolute())
            c.result.diskFull = diskFull(QFileInfo(c.fresh.database).absolutePath(),
                                         c.result.output + c.result.error);
        else
            c.result.diskFull = diskFull(QString(), c.result.output + c.result.error);
        discardRestored(c.fresh);
    }
    return c;
}

bool canReplaceInPlace(const FirebirdTarget& target) {
    if (!target.serverIsThisComputer()) return false;
    const QFileInfo dest(target.database);
    return dest.isAbsolute() && QFileInfo(dest.absolutePath()).isWritable();
}

ReplaceResult replaceWithRestored(const FirebirdTarget& fresh, const FirebirdTarget& target,
                                  const QString& keptOldName) {
    ReplaceResult r;
    if (!canReplaceInPlace(target)) {
        r.error = QStringLiteral(
                      "O arquivo \"%1\" não pode ser substituído a partir deste "
                      "computador.")
                      .arg(target.database);
        return r;
    }
    // The grids' kept attachments would hold the file (or count as a workstation).
    liberarConexoesDeLeitura();
    const QString dest = QFileInfo(target.database).absoluteFilePath();
    const bool exists = QFileInfo::exists(dest);
    const bool server = !target.isLocal();
    // Held by this program until the swap is over: no other program opens the file meanwhile,
    // and one that has it open now is found here.
    DatabaseHold hold;
    if (exists && !server) {
        QString why;
        switch (hold.take(target, &why)) {
            case DatabaseHold::Result::Held: break;
            case DatabaseHold::Result::InUse:
                r.inUse = true;
                r.error = QStringLiteral(
                    "O banco de dados está aberto por outro programa neste computador (outra "
                    "cópia deste programa ou uma ferramenta do Firebird). Feche o outro "
                    "programa e tente novamente.");
                return r;
            case DatabaseHold::Result::Failed:
                // A damaged database is what a restore is for: nobody can have it open.
                break;
        }
    }
    if (exists && server) {
        // A database the server cannot open goes on to the shutdown below, which is refused
        // anyway while anyone is attached.
        QString why;
        if (otherAttachments(target, &r.otherWorkstations, &why) &&
            !r.otherWorkstations.isEmpty()) {
            r.error = abertoEmOutrasEstacoes(r.otherWorkstations);
            return r;
        }
        // Nobody else is connected: the database goes offline for the swap, and whoever tries
        // to connect meanwhile is refused instead of reaching a file about to change.
        const GbakResult off = setOnline(target, false);
        if (!off.ok) {
            // Someone connected in the meantime: named when the server tells who.
            QString ignored;
            if (otherAttachments(target, &r.otherWorkstations, &ignored) &&
                !r.otherWorkstations.isEmpty()) {
                r.error = abertoEmOutrasEstacoes(r.otherWorkstations);
                return r;
            }
            r.error = QStringLiteral(
                          "O banco de dados no servidor não pôde ser retirado de uso para a "
                          "troca: %1")
                          .arg(off.error);
            return r;
        }
    }
    QString keptAs;
    if (!swapIntoPlace(fresh.database, dest, keptOldName, &keptAs, &r.error)) {
        if (exists && server) setOnline(target, true);
        return r;
    }
    r.keptAs = keptAs;
    hold.release();
    if (exists && server) {
        // The kept copy stays usable.
        FirebirdTarget kept = target;
        kept.database = keptAs;
        setOnline(kept, true);
    }
    r.ok = true;
    return r;
}

void releaseFirebirdFiles() {
    liberarConexoesDeLeitura();
    // An abandoned connection attempt ends by itself first (within its time limit).
    waitForBackgroundWork();
    keepEngineLoaded();
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

void discardRestored(const FirebirdTarget& fresh) {
    if (fresh.database.isEmpty()) return;
    if (fresh.serverIsThisComputer() && QFileInfo(fresh.database).isAbsolute()) {
        QFile::remove(fresh.database);
        return;
    }
    // A file on another computer: the server drops it.
    ParameterBlock dpb{isc_dpb_version1};
    dpb.text(isc_dpb_user_name, fresh.user, false);
    dpb.text(isc_dpb_password, fresh.password, false);
    const QByteArray name = fresh.connectionString().toUtf8();
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    if (isc_attach_database(st, 0, name.constData(), &db, dpb.size(), dpb.data()) == 0)
        isc_drop_database(st, &db);
}

}  // namespace plataforma
