#include "Plataforma.h"

#include "Engine.h"
#include "Firebird.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <unistd.h>

namespace plataforma {

namespace {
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
}  // namespace

QString programFolder() {
    if (folder().isEmpty()) return QCoreApplication::applicationDirPath();
    return folder();
}

void setProgramFolder(const QString& f) {
    folder() = f.isEmpty() ? QString() : QDir(f).absolutePath();
}

QString inProgramFolder(const QString& relative) {
    return QDir(programFolder()).filePath(relative);
}

namespace {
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
    const QString source = QCoreApplication::applicationDirPath();
    if (QDir(source).absolutePath() == QDir(programFolder()).absolutePath()) return;
    for (const QString& item : shipped) {
        const QString from = QDir(source).filePath(item);
        if (QFileInfo::exists(from)) copyTree(from, inProgramFolder(item));
    }
}

void ensureFirebirdLockFolder() {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) return;
    const QString dir =
        QDir(QDir::tempPath()).filePath(QStringLiteral("vorn-firebird-%1").arg(getuid()));
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

void silentAbort() { throw SilentAbort{}; }

void setRestartHandler(std::function<void()> handler) { restartHandler() = std::move(handler); }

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

void requestTermination() {
    terminationFlag() = true;
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

bool terminationRequested() { return terminationFlag(); }
void clearTerminationRequest() { terminationFlag() = false; }

}  // namespace plataforma
