/*
 * Looks after the files around a Firebird database during backup and restore. A process is judged
 * alive with kill(pid, 0) and its /proc state, and each cleanup removes a leftover only when the
 * id written in its name no longer runs. DatabaseHold attaches to a file through the Firebird C
 * API and keeps the handle until release or destruction, reading certain refusals as another
 * program's hold. The lists of workstations come from MON$ATTACHMENTS, asked through an open
 * connection or through a short-lived one of its own.
 */
#include "ArquivosBanco.h"

#include <ibase.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "DbError.h"
#include "LeituraFirebird.h"
#include "Plataforma.h"
#include "StatusFirebird.h"

namespace plataforma {

namespace {

// The id at the end of a leftover's name; 0 when there is none.
qint64 trailingPid(const QString& name, const QString& marker) {
    const qsizetype at = name.lastIndexOf(marker);
    if (at < 0) return 0;
    bool ok = false;
    // The whole rest must be a number: "x.fdb.restaurando-4711" gives 4711, ".x.parcial-12a" gives
    // 0.
    const qint64 pid = name.mid(at + marker.size()).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

}  // namespace

bool processRunning(qint64 pid) {
    if (pid <= 0) return false;
    // Signal 0 only checks the id; EPERM means the process exists under another user, so it counts
    // as running.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
    // A process that has ended but was not yet collected by its parent (a detached helper
    // waits for the system's first process to collect it) is gone all the same.
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    // When its /proc entry cannot be read, a process that answered is taken as running.
    if (!estado.open(QIODevice::ReadOnly)) return true;
    const QByteArray linha = estado.readAll();
    // The command name in parentheses may itself hold ")", so the last one is used; the state
    // letter comes one space after it, and "Z" marks an ended process.
    const qsizetype fim = linha.lastIndexOf(')');
    return fim < 0 || fim + 2 >= linha.size() || linha.at(fim + 2) != 'Z';
}

DatabaseHold::~DatabaseHold() {
    release();
}

DatabaseHold::Result DatabaseHold::take(const FirebirdTarget& target, QString* error) {
    // A handle from an earlier call is detached first, so one object holds at most one attachment.
    release();
    // The grids' kept attachments are this program's: they must not count as another's.
    liberarConexoesDeLeitura();
    ensureFirebirdLockFolder();
    // The parameter block: version byte, user (SYSDBA when none is given), password only when one
    // is set, and an empty utf8_filename item saying the file name is UTF-8.
    std::vector<char> dpb{isc_dpb_version1};
    acrescentarTexto(dpb, isc_dpb_user_name,
            (target.user.isEmpty() ? QStringLiteral("SYSDBA") : target.user).toUtf8());
    if (!target.password.isEmpty()) acrescentarTexto(dpb, isc_dpb_password, target.password.toUtf8());
    dpb.push_back(isc_dpb_utf8_filename);
    dpb.push_back(0);
    const QByteArray name = target.connectionString().toUtf8();
    ISC_STATUS_ARRAY st{};
    // The Firebird API attaches only into a zero handle.
    isc_db_handle db = 0;
    if (isc_attach_database(st, 0, name.constData(), &db, short(dpb.size()), dpb.data()) == 0) {
        m_handle = db;
        return Result::Held;
    }
    const QString text = textoDoStatus(st);
    if (error) *error = text;
    // The engine of another program holds the file.
    if (text.contains(QLatin1String("already opened"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("\"lock\" operation"), Qt::CaseInsensitive))
        return Result::InUse;
    return Result::Failed;
}

void DatabaseHold::release() {
    if (!m_handle) return;
    ISC_STATUS_ARRAY st{};
    isc_db_handle db = m_handle;
    // m_handle is cleared whatever the detach reports, so a second release does nothing.
    isc_detach_database(st, &db);
    m_handle = 0;
}

namespace {

// A workstation as the server sees it: its host name and the address it came from
// ("127.0.0.1/36594": the workstation, not its port).
QString workstationName(const QString& host, const QString& remoteAddress) {
    const QString address = remoteAddress.section(QLatin1Char('/'), 0, 0);
    QString who = host.isEmpty() ? address
                  : address.isEmpty() || address == host
                      ? host
                      : host + QStringLiteral(" (") + address + QLatin1Char(')');
    if (who.isEmpty()) who = QStringLiteral("(estação sem nome)");
    return who;
}

}  // namespace

bool otherWorkstationsOf(const QString& conexao, QStringList* workstations, QString* error) {
    // False: the named connection is used as it stands and is not opened here.
    QSqlDatabase db = QSqlDatabase::database(conexao, false);
    QSqlQuery q(db);
    // This program's attachments come from the same process of the same computer; embedded
    // (no protocol) ones are in this process.
    if (!q.exec(QStringLiteral(
            "SELECT TRIM(COALESCE(A.MON$REMOTE_HOST, '')), TRIM(COALESCE(A.MON$REMOTE_ADDRESS, '')), "
            "A.MON$REMOTE_PID, A.MON$REMOTE_PROTOCOL, "
            "(SELECT TRIM(COALESCE(E.MON$REMOTE_ADDRESS, '')) FROM MON$ATTACHMENTS E "
            " WHERE E.MON$ATTACHMENT_ID = CURRENT_CONNECTION), "
            "(SELECT E.MON$REMOTE_PID FROM MON$ATTACHMENTS E WHERE E.MON$ATTACHMENT_ID = CURRENT_CONNECTION) "
            "FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
            "AND A.MON$SYSTEM_FLAG = 0 ORDER BY A.MON$ATTACHMENT_ID"))) {
        if (error) *error = DbError::describe(q.lastError());
        return false;
    }
    // workstations must not be null; it is cleared only after the query has run, and error may be
    // null.
    workstations->clear();
    while (q.next()) {
        // Column 3 is the protocol; columns 4 and 5 are the asking connection's own address and
        // process id.
        if (q.value(3).isNull()) continue;
        const QString address = q.value(1).toString().section(QLatin1Char('/'), 0, 0);
        const QString mine = q.value(4).toString().section(QLatin1Char('/'), 0, 0);
        // The same process id and address as the asking connection mean another attachment of this
        // program.
        if (!q.value(2).isNull() && q.value(2) == q.value(5) && address == mine) continue;
        const QString who = workstationName(q.value(0).toString(), q.value(1).toString());
        // Several attachments from one workstation give one name, in the order of the first one's
        // attachment id.
        if (!workstations->contains(who)) workstations->append(who);
    }
    // A failure while fetching rows shows only here, after the loop.
    if (q.lastError().isValid()) {
        if (error) *error = DbError::describe(q.lastError());
        return false;
    }
    return true;
}

bool otherAttachments(const FirebirdTarget& target, QStringList* workstations, QString* error) {
    ensureFirebirdLockFolder();
    // A unique connection name keeps this short-lived connection apart from every other one
    // registered with Qt.
    const QString name =
        QStringLiteral("OutrasConexoes-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(target.database);
        // A local target is opened by file name alone; a port is set only when positive.
        if (!target.isLocal()) {
            db.setHostName(target.host);
            if (target.port > 0) db.setPort(target.port);
        }
        db.setUserName(target.user.isEmpty() ? QStringLiteral("SYSDBA") : target.user);
        db.setPassword(target.password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            if (error) *error = DbError::describe(db.lastError());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral(
                    "SELECT TRIM(COALESCE(MON$REMOTE_HOST, '')), "
                    "TRIM(COALESCE(MON$REMOTE_ADDRESS, '')) FROM MON$ATTACHMENTS "
                    "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0 "
                    "ORDER BY MON$ATTACHMENT_ID"))) {
                if (error) *error = DbError::describe(q.lastError());
            } else {
                // ok turns true only once the query has run; on any failure workstations is left
                // as it was.
                ok = true;
                workstations->clear();
                while (q.next()) {
                    const QString who = workstationName(q.value(0).toString(), q.value(1).toString());
                    if (!workstations->contains(who)) workstations->append(who);
                }
            }
            q.finish();
            db.close();
        }
    }
    // The database and query objects lived inside the block above, so none still uses the
    // connection, as removeDatabase requires.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QList<LeftoverCopy> leftoverCopies(const QString& databaseFile) {
    QList<LeftoverCopy> r;
    const QFileInfo db(databaseFile);
    const QString base = db.fileName();
    const QString stem = db.completeBaseName();
    // ext keeps its dot, or is empty for a file with no suffix; completeBaseName keeps inner dots,
    // so "a.b.fdb" has stem "a.b".
    const QString ext = db.suffix().isEmpty() ? QString() : QLatin1Char('.') + db.suffix();
    // Matches the stem, "_anterior_", four, two and two digits, then digits and underscores, and
    // the same extension, in any case; escaping makes their dots match only dots.
    const QRegularExpression kept(
        QStringLiteral("^%1_anterior_\\d{4}_\\d{2}_\\d{2}_[0-9_]+%2$")
            .arg(QRegularExpression::escape(stem), QRegularExpression::escape(ext)),
        QRegularExpression::CaseInsensitiveOption);
    const QString restoring = base + QStringLiteral(".restaurando-");
    for (const QFileInfo& f : QDir(db.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden)) {
        LeftoverCopy c;
        if (f.fileName().startsWith(restoring) &&
            (c.pid = trailingPid(f.fileName(), QStringLiteral(".restaurando-"))) > 0) {
            c.kind = LeftoverCopy::Kind::Restoring;
        } else if (kept.match(f.fileName()).hasMatch()) {
            c.kind = LeftoverCopy::Kind::Kept;
        } else {
            continue;
        }
        c.path = f.absoluteFilePath();
        c.modified = f.lastModified();
        r << c;
    }
    std::sort(r.begin(), r.end(),
              [](const LeftoverCopy& a, const LeftoverCopy& b) { return a.modified > b.modified; });
    return r;
}

QStringList removeDeadPartials(const QString& folder) {
    QStringList removed;
    const QString marker = QStringLiteral(".parcial-");
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        // Partial backups are hidden files: only names starting with a dot are looked at.
        if (!f.fileName().startsWith(QLatin1Char('.'))) continue;
        const qint64 pid = trailingPid(f.fileName(), marker);
        // A file with no id after ".parcial-", or whose process still runs, stays; one that cannot
        // be removed is left out of the list.
        if (pid <= 0 || processRunning(pid)) continue;
        if (QFile::remove(f.absoluteFilePath())) removed << f.absoluteFilePath();
    }
    return removed;
}

QStringList removeDeadRestoringCopies(const QString& databaseFile) {
    QStringList removed;
    // Without the database itself, a restored copy may be the only one there is.
    if (!QFileInfo(databaseFile).isFile()) return removed;
    for (const LeftoverCopy& c : leftoverCopies(databaseFile)) {
        if (c.kind != LeftoverCopy::Kind::Restoring || processRunning(c.pid)) continue;
        if (QFile::remove(c.path)) removed << c.path;
    }
    return removed;
}

QStringList removeDeadTempFolders(const QString& root, const QString& prefix) {
    QStringList removed;
    for (const QFileInfo& f :
         QDir(root).entryInfoList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        // The id is the text after the prefix up to the first "-": "<prefix>4711-a" gives 4711.
        const qint64 pid =
            f.fileName().mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || processRunning(pid)) continue;
        if (QDir(f.absoluteFilePath()).removeRecursively()) removed << f.absoluteFilePath();
    }
    return removed;
}

qint64 freeBytes(const QString& folder) {
    QString existing = QFileInfo(folder).absoluteFilePath();
    // Climbs to the nearest folder that exists, so a folder not yet created still reports its
    // disk: for "/a/b/c" with only "/a" present, "/a" is measured; the root stops the climb.
    while (!existing.isEmpty() && !QFileInfo(existing).isDir()) {
        const QString up = QFileInfo(existing).absolutePath();
        if (up == existing) break;
        existing = up;
    }
    const QStorageInfo s(existing);
    return s.isValid() ? s.bytesAvailable() : -1;
}

bool diskFull(const QString& folder, const QString& message) {
    // Phrases of a full disk in English and Portuguese, matched in any case.
    static const char* const phrases[] = {"No space left on device", "Disk full",
                                          "espaço disponível", "espaço livre", "Não há espaço"};
    for (const char* p : phrases)
        if (message.contains(QString::fromUtf8(p), Qt::CaseInsensitive)) return true;
    if (folder.isEmpty()) return false;  // a server's disk: only its own words tell
    const qint64 free = freeBytes(folder);
    // Under 64 KiB (65536 bytes) free counts as full; an unknown free space (-1) does not.
    return free >= 0 && free < 64 * 1024;
}

}  // namespace plataforma
