#pragma once
// Where a Firebird database lives and how the gbak tool reaches it.

#include <QString>
#include <QStringList>
#include <functional>

namespace plataforma {

struct FirebirdTarget {
    QString database;  // the file path as the server (or this machine) sees it
    QString host;      // "localhost" or empty: this machine, through the embedded engine
    int port = 0;      // 0: the server's standard port
    QString user;
    QString password;

    // Only the exact word "localhost" or nothing means this machine; any other spelling
    // is a server reached over the network.
    bool isLocal() const;
    // "host/port:path" for a server, the bare path for this machine.
    QString connectionString() const;
};

// The gbak tool: beside the executable when present there, otherwise the system's.
QString gbakPath();

struct GbakResult {
    bool ok = false;
    QString output;  // what gbak printed
    QString error;   // a plain Portuguese explanation when ok is false
};

// Runs gbak with the given arguments; the user and password travel in its environment,
// never on its command line. Each line gbak prints is handed to onLine as it comes.
GbakResult runGbak(const QStringList& args, const FirebirdTarget& credentials,
                   const std::function<void(const QString&)>& onLine = {});

// Restores a backup into the target database without ever damaging what is there: the
// backup goes into a new file beside the target, and only when gbak succeeded is the
// target (if any) kept under keptOldName and the new file moved into its place. On a
// server the new database is created directly (gbak refuses to overwrite an existing one).
GbakResult restoreDatabase(const QString& backupFile, const FirebirdTarget& target,
                           const QString& keptOldName = {},
                           const std::function<void(const QString&)>& onLine = {});

}  // namespace plataforma
