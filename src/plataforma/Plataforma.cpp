/*
 * Keeps the platform's process-wide state in function-local statics (program folder, installed
 * flag, restart handler, termination flag) and derives paths from it. chooseFolders picks the data
 * and shipped folders in a fixed order of precedence: --pasta, then a portable copy's own folder,
 * then the computer-wide INI, then the user's data location. provisionProgramFolder copies shipped
 * items into a program folder that differs from the executable's. restartProgram and
 * requestTermination both end the process through the event loop rather than at once; a restart
 * first launches the new copy.
 */
#include "Plataforma.h"

#include "Engine.h"
#include "Firebird.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <unistd.h>

namespace plataforma {

namespace {
// Empty means "not set"; programFolder then answers with the executable's directory.
QString& folder() {
    static QString f;
    return f;
}
std::function<void()>& restartHandler() {
    static std::function<void()> h;
    return h;
}
bool& terminationFlag() {
    static bool t = false;
    return t;
}
bool& installedFlag() {
    static bool i = false;
    return i;
}
}  // namespace

const char* const kInstalledMarker = "instalacao.ini";
const char* const kDataFolderName = "vorn-salao-de-beleza";
const char* const kSystemSettingsFile = "/etc/vorn-salao-de-beleza/dados.ini";

bool installedCopy() { return installedFlag(); }
void setInstalledCopy(bool installed) { installedFlag() = installed; }

QString shippedFolder() {
    // Depends on setInstalledCopy having been called; until then the flag is false, and the copy
    // reads as portable.
    return installedCopy() ? QCoreApplication::applicationDirPath() : programFolder();
}

QString inShippedFolder(const QString& relative) {
    return QDir(shippedFolder()).filePath(relative);
}

// Example: an installed copy in /opt/x with no --pasta and no system file gets data under the user
// location plus kDataFolderName, with userDefault true. A portable copy run with --pasta /srv/d
// uses /srv/d for both data and shipped files.
ProgramFolders chooseFolders(const FolderChoice& c) {
    ProgramFolders f;
    const QString exe = QDir(c.executableFolder).absolutePath();
    const QString marker = QDir(exe).filePath(QLatin1String(kInstalledMarker));
    f.installed = QFileInfo(marker).isFile();
    f.shipped = exe;
    if (!c.commandLineFolder.isEmpty()) {
        f.data = QDir(c.commandLineFolder).absolutePath();
        if (!f.installed) f.shipped = f.data;  // a portable copy reads its copies there
        return f;
    }
    if (!f.installed) {
        f.data = exe;
        return f;
    }
    f.systemSettings = IniFile(marker).readString(QStringLiteral("Instalacao"),
                                                  QStringLiteral("ConfiguracaoDoSistema"),
                                                  QString::fromLatin1(kSystemSettingsFile));
    // A missing computer-wide file is not an error, and neither is an empty Pasta; both fall
    // through to the user's folder.
    if (QFileInfo::exists(f.systemSettings)) {
        const IniFile sistema(f.systemSettings);
        const QString shared = sistema.readString(QStringLiteral("Dados"), QStringLiteral("Pasta")).trimmed();
        // A setting that cannot be used stops the start: falling back to the user's own
        // folder would quietly split the salon's data in two.
        if (!sistema.readError().isEmpty()) {
            f.error = sistema.readError();
            return f;
        }
        if (!shared.isEmpty()) {
            if (QDir::isRelativePath(shared))
                f.error = QStringLiteral("A pasta de dados \"%1\" indicada em %2 precisa ser um "
                                         "caminho completo (começando por /).")
                              .arg(shared, f.systemSettings);
            else
                f.data = QDir::cleanPath(shared);
            // On a relative path, f.data stays empty and only f.error is set.
            return f;
        }
    }
    f.data = QDir(c.userDataLocation).filePath(QLatin1String(kDataFolderName));
    f.userDefault = true;
    return f;
}

QString programFolder() {
    if (folder().isEmpty()) return QCoreApplication::applicationDirPath();
    return folder();
}

void setProgramFolder(const QString& f) {
    // Stored as an absolute path, so a relative --pasta is resolved against the current directory
    // at the time of the call.
    folder() = f.isEmpty() ? QString() : QDir(f).absolutePath();
}

QString inProgramFolder(const QString& relative) {
    return QDir(programFolder()).filePath(relative);
}

namespace {
// Recursive. Directories are merged, and an existing file is never overwritten, so changes made in
// the program folder survive later runs.
void copyTree(const QString& from, const QString& to) {
    const QFileInfo info(from);
    if (info.isDir()) {
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            copyTree(QDir(from).filePath(name), QDir(to).filePath(name));
    } else if (!QFileInfo::exists(to)) {
        QFile::copy(from, to);
    }
}
}  // namespace

void provisionProgramFolder(const QStringList& shipped) {
    if (installedCopy()) return;
    const QString source = QCoreApplication::applicationDirPath();
    // The paths are compared in absolute form; when the program folder is the executable's own,
    // there is nothing to copy.
    if (QDir(source).absolutePath() == QDir(programFolder()).absolutePath()) return;
    for (const QString& item : shipped) {
        const QString from = QDir(source).filePath(item);
        if (QFileInfo::exists(from)) copyTree(from, inProgramFolder(item));
    }
}

void ensureFirebirdLockFolder() {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) return;
    // The folder's name carries the user id, and its permissions are set for the owner only.
    const QString dir =
        QDir(QDir::tempPath()).filePath(QStringLiteral("vorn-firebird-%1").arg(getuid()));
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner);
    // Exported to this process's environment. A value already present is never replaced.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

void silentAbort() { throw SilentAbort{}; }

void setRestartHandler(std::function<void()> handler) { restartHandler() = std::move(handler); }

// A handler installed by a test replaces the whole sequence. Otherwise the new copy gets the same
// arguments minus the program path.
void restartProgram() {
    if (restartHandler()) {
        restartHandler()();
        return;
    }
    QStringList args = QCoreApplication::arguments().mid(1);
    startDetachedAlone(QCoreApplication::applicationFilePath(), args, programFolder());
    requestTermination();
    // The new copy must be able to open the database at once.
    releaseFirebirdFiles();
}

// The flag is set at once, so terminationRequested reports it before the event loop runs. The exit
// is queued with a zero timer so that the current handler finishes first. Without an application
// object, only the flag is set.
void requestTermination() {
    terminationFlag() = true;
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

bool terminationRequested() { return terminationFlag(); }
void clearTerminationRequest() { terminationFlag() = false; }

}  // namespace plataforma
