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
    // A server whose files are this computer's own files: reached through a loopback
    // address or this computer's name.
    bool serverIsThisComputer() const;
};

// Receives the lines a long operation prints, as they come (possibly on another thread).
using LineHandler = std::function<void(const QString&)>;

// The gbak tool: beside the executable when present there, otherwise the system's.
QString gbakPath();

struct GbakResult {
    bool ok = false;
    QString output;            // what gbak printed
    QString error;             // a plain Portuguese explanation when ok is false
    bool toolMissing = false;  // gbak could not be found or started
    bool diskFull = false;     // the file being written did not fit on its disk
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

// --- backup and restore while the program holds the database -----------------------------

// Copies the database to a backup file on this computer. For this machine's database the
// Firebird services run inside the program (the embedded engine holds the file, so an
// outside gbak could not open it); a server's database is read by gbak over the network.
// The backup is written to a partial file beside backupFile and takes that name only when
// it succeeded (replacing an earlier file of the same name); on failure nothing is left.
GbakResult backupDatabase(const FirebirdTarget& source, const QString& backupFile,
                          const LineHandler& onLine = {});

// A database restored beside its target, not yet in the target's place.
struct RestoredCopy {
    GbakResult result;
    FirebirdTarget fresh;  // where the restored database is (valid when result.ok)
};

// Restores a backup into a new database beside the target with gbak; the target is not
// touched. For this machine the new file is freshName, or "<target>.restaurando-<pid>";
// on a server gbak sends the backup over the network and the server writes freshName (a path
// as the server sees it). A failed restore leaves no file.
RestoredCopy restoreBeside(const QString& backupFile, const FirebirdTarget& target,
                           const QString& freshName, const LineHandler& onLine = {});

// Whether replaceWithRestored can move files in the target's place from this computer.
bool canReplaceInPlace(const FirebirdTarget& target);

struct ReplaceResult {
    bool ok = false;
    QString keptAs;  // the former database's new name; empty when there was none
    QString error;
    bool inUse = false;               // another program of this computer has the file open
    QStringList otherWorkstations;    // on a server: the workstations connected to it
};
// Puts the restored copy in the target's place: the target (when it exists) is kept as
// keptOldName (a hard link made first) and the copy takes the target's name in one rename,
// so that the target's name always holds a whole database; on any failure both files are as
// they were. Refused while any other program has the target open: on this computer, another
// engine holding the file (inUse); on a server, any other attachment (otherWorkstations).
// A server's database is shut down for the swap and the kept file is brought back online
// afterwards. The caller closes all of its own connections to the target first.
ReplaceResult replaceWithRestored(const FirebirdTarget& fresh, const FirebirdTarget& target,
                                  const QString& keptOldName);

// Ends the Firebird engine inside this program, so that another program (the copy a restart
// has just started) can open the database at once: the embedded engine keeps a file locked
// until it ends, even after its last connection closed. Nothing may use Firebird afterwards.
void releaseFirebirdFiles();

// Removes a restored copy that will not be used.
void discardRestored(const FirebirdTarget& fresh);

}  // namespace plataforma
