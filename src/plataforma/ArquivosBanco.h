#pragma once
// The files around a database while it is restored or backed up: who else has it open,
// the copies a restore leaves beside it, the leftovers of processes that were killed, and
// whether a write failed because the disk is full.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "Firebird.h"

namespace plataforma {

// Whether a process of this computer with that id is running.
bool processRunning(qint64 pid);

// A database file of this computer held by this program, for the time a restore puts another
// file in its place. While it is held no other program can open the file (the embedded engine
// keeps a database for one program at a time), and an attempt to hold it tells whether another
// program has it open now.
class DatabaseHold {
public:
    enum class Result { Held, InUse, Failed };

    DatabaseHold() = default;
    ~DatabaseHold();
    DatabaseHold(const DatabaseHold&) = delete;
    DatabaseHold& operator=(const DatabaseHold&) = delete;

    // InUse: another program has the file open. Failed: it could not be opened for another
    // reason (given in error).
    Result take(const FirebirdTarget& target, QString* error);
    void release();

private:
    unsigned int m_handle = 0;
};

// The other attachments to a server's database (every one but the asking connection and the
// engine's own), each named by its workstation: the host name and the address it came from.
// False with the reason when the server could not be asked.
bool otherAttachments(const FirebirdTarget& target, QStringList* workstations, QString* error);
// The same, asked on this program's open connection `conexao` and leaving out every
// attachment of this program itself (its grids' and workers' included): the workstations
// that would see a change made now. Embedded, only this program can be attached.
bool otherWorkstationsOf(const QString& conexao, QStringList* workstations, QString* error);

// A copy of a database left beside it: the former database a restore kept
// ("<stem>_anterior_<stamp><ext>"), or a restored copy not yet in its place
// ("<name>.restaurando-<pid>").
struct LeftoverCopy {
    enum class Kind { Kept, Restoring };
    QString path;
    Kind kind = Kind::Kept;
    qint64 pid = 0;  // Restoring: the process that wrote it
    QDateTime modified;
};
// Every such copy beside the database, newest first.
QList<LeftoverCopy> leftoverCopies(const QString& databaseFile);

// Removes what killed backups and restores left behind, the process of each being gone:
// partial backups (".<name>.parcial-<pid>") in a folder; restored copies not yet in place
// beside a database (only while the database itself exists: then they are never the only
// copy); and private temporary folders "<prefix><pid>-…" under root. Returns what it removed.
QStringList removeDeadPartials(const QString& folder);
QStringList removeDeadRestoringCopies(const QString& databaseFile);
QStringList removeDeadTempFolders(const QString& root, const QString& prefix);

// Whether a failure while writing into folder came from the disk being full: the message says
// so, or the folder's disk has (next to) nothing left.
bool diskFull(const QString& folder, const QString& message = {});
// The free space of folder's disk, in bytes; -1 when unknown.
qint64 freeBytes(const QString& folder);

}  // namespace plataforma
