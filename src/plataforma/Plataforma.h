#pragma once
// Small services of the platform: the program folder, silent aborts, restarting and the
// termination request.

#include <QString>
#include <QStringList>
#include <functional>

namespace plataforma {

// The folder that holds the executable's companions (database, INI files, templates,
// backups): the executable's folder, or the one given with --pasta.
QString programFolder();
void setProgramFolder(const QString& folder);
QString inProgramFolder(const QString& relative);
// A program folder other than the executable's receives a copy of each shipped file or
// folder it lacks (the empty database, pictures, sounds, report templates). An installed
// copy never copies them: it reads them where the package put them.
void provisionProgramFolder(const QStringList& shipped);

// Where the files shipped with the program (the empty database, report templates, pictures,
// sounds, help) are read from. A portable copy reads them from its program folder; an
// installed copy from the folder the package installed, so a newer package brings newer ones
// and the salon's data folder holds only what the program writes.
QString shippedFolder();
QString inShippedFolder(const QString& relative);
bool installedCopy();
void setInstalledCopy(bool installed);

// The file a package installs beside the executable: its presence makes the copy an
// installed one (whether the folder is writable says nothing: a copy run by root could
// write anywhere).
extern const char* const kInstalledMarker;
// The per-user data folder's name, under the user's data location (~/.local/share).
extern const char* const kDataFolderName;
// The computer-wide setting that points every user of the computer at one shared data
// folder ([Dados] Pasta=...), unless the marker names another file (ConfiguracaoDoSistema).
extern const char* const kSystemSettingsFile;

// What decides the folders at start-up.
struct FolderChoice {
    QString executableFolder;
    QString commandLineFolder;  // --pasta; empty when not given
    QString userDataLocation;   // the user's data location (~/.local/share)
};
struct ProgramFolders {
    QString data;     // the database, settings, backups
    QString shipped;  // the shipped files
    bool installed = false;
    // The data folder is the user's own, chosen by default (neither --pasta nor the
    // computer-wide setting): nothing of the salon can exist elsewhere for this user.
    bool userDefault = false;
    QString systemSettings;  // the computer-wide setting's file read (installed copies)
    QString error;           // the computer-wide setting could not be used
};
// Portable copy (no marker): everything in the executable's folder, or data in --pasta.
// Installed copy: --pasta, else the shared folder of the computer-wide setting, else the
// user's own data folder; shipped files always from the executable's folder.
ProgramFolders chooseFolders(const FolderChoice& choice);

// The embedded Firebird engine keeps its lock files in FIREBIRD_LOCK; when the environment
// has not set it, a private folder that any user may write is used.
void ensureFirebirdLockFolder();

// Unwinds the current handler without any message (the start-up chain and the event loop
// catch it quietly).
struct SilentAbort {};
[[noreturn]] void silentAbort();

// Starts the program again from its folder as a detached process and asks this one to end
// when control returns to the event loop. Tests replace the handler to record the request.
void restartProgram();
void setRestartHandler(std::function<void()> handler);

// Ends the program when control returns to the event loop.
void requestTermination();
bool terminationRequested();
void clearTerminationRequest();

}  // namespace plataforma
