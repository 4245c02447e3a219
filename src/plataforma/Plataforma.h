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
// folder it lacks (the empty database, pictures, sounds, report templates).
void provisionProgramFolder(const QStringList& shipped);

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
