#pragma once
// The life of the Firebird engine inside the program: the character type it and its tools
// work in, how the program ends on a termination signal, how the engine is ended before the
// program returns, and a first look at a server with a time limit.

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "Firebird.h"

class QProcess;

namespace plataforma {

// --- character type -----------------------------------------------------------------------

// Makes the character type of this process and of every program it starts UTF-8 (the
// language's own UTF-8 variant, or C.UTF-8), keeping the other locale categories as the
// environment chose them. Outside a UTF-8 locale (a service, a cron job, LC_ALL=C) the
// Firebird client cannot name a file whose path has accents. Call it before the application
// object exists. True when the environment had to be changed.
bool ensureUtf8CharacterType();

// --- termination signals ------------------------------------------------------------------

// SIGTERM (a logout, a shutdown), SIGINT and SIGHUP are handled in the event loop: handler
// runs there with the signal's number. The Firebird client's own handler, which would end
// the engine and leave the program running without it, is vetoed. Call once, after the
// application object exists.
void handleTerminationSignals(std::function<void(int)> handler);

// The reaction of the program: asks it to end and leaves every event loop at once, so open
// windows return as cancelled (their edits discarded) and nothing new is started; the
// closing-time backup does not run (a session end may kill it midway).
void endOnTerminationSignal(int signalNumber);

// The signal that asked the program to end; 0 when none did.
int terminationSignal();

// --- ending the engine --------------------------------------------------------------------

// The last step before the program returns from main: waits for the background work below,
// rolls back and closes every database connection and removes it, then ends the engine and
// waits for its threads. Without it an engine thread may still run (after a backup through
// the services) while the program unloads the engine's code, and the program crashes on exit.
void shutdownFirebirdEngine();

// Keeps the engine's code in memory until the process ends, even after fb_shutdown: an
// engine thread still finishing its work must never run in code unloaded under it. Call it
// before any fb_shutdown.
void keepEngineLoaded();

// --- child processes ----------------------------------------------------------------------

// A process started through p keeps none of this one's files but its standard input and
// outputs. The embedded engine writes the computer's shared Firebird log through a descriptor
// without close-on-exec and releases the log's lock only by closing it: a child started while
// a thread of the engine was logging would hold that lock for its whole life, and every
// Firebird process of the computer (the child's own engine included) would wait for it.
void keepFilesFromChild(QProcess& p);
// Starts a program of its own (not a child to wait for) that keeps none of this one's files
// either; every file of this process is closed on exec from then on.
bool startDetachedAlone(const QString& program, const QStringList& arguments,
                        const QString& folder, qint64* pid = nullptr);
// The same for a process set up in p (its environment, its standard files).
bool startDetachedAlone(QProcess& p, qint64* pid = nullptr);

// --- background work ----------------------------------------------------------------------

// Runs work on a thread of its own. done, when given, runs afterwards on context's thread
// while context exists; a caller that stops waiting just lets context go. The thread always
// runs to its end (never destroyed while it runs), and shutdownFirebirdEngine waits for it.
// work must capture nothing the caller owns.
void runInBackground(std::function<void()> work, QObject* context = nullptr,
                     std::function<void()> done = {});
// Runs work in the background and waits for it while the windows keep painting (clicks and
// keys wait). False when the program was asked to end meanwhile: the work then goes on
// alone, to its end.
bool runAndWait(std::function<void()> work);
// Waits until every background work has ended.
void waitForBackgroundWork();

// --- looking at a server first -------------------------------------------------------------

struct ProbeResult {
    bool ok = false;
    // The server could not be reached or gave no answer in time (as opposed to a server
    // that answered with a refusal: a wrong password, a missing file).
    bool unreachable = false;
    long code = 0;    // the engine's error code (isc_...), 0 on success
    QString message;  // the engine's own words
};

// Seconds a server has to answer before it counts as unreachable.
constexpr int kServerAnswerSeconds = 5;

// Attaches to the database and detaches at once, giving the server at most timeoutSeconds
// to answer (Qt's driver accepts no time limit: a server that accepts the connection and
// never answers would hold the program forever). Its failure is the one Qt's driver would
// meet. Blocking: run it in the background.
ProbeResult probeDatabase(const FirebirdTarget& target, int timeoutSeconds = kServerAnswerSeconds);

// --- a connection that was lost --------------------------------------------------------------

enum class ConnectionState {
    Alive,             // the connection works (or is not a Firebird one)
    DatabaseShutDown,  // the server ended it: the database was shut down, or this
                       // workstation's connection was ended there
    NetworkLost,       // the server cannot be reached any more
};
// Asks the engine about an open connection of Qt's Firebird driver (one round trip to the
// server); message receives the engine's own words when it is not alive.
ConnectionState connectionState(const QSqlDatabase& db, QString* message = nullptr);
// The same judgement for an engine error code.
ConnectionState connectionStateForCode(long code);

}  // namespace plataforma
