#pragma once
// Backup and restore of the salon's database, without windows: the names of backup files,
// the backup (plain or compressed) and the restore that never damages the database in use.

#include <QDate>
#include <QDateTime>
#include <QString>

#include "Firebird.h"

namespace manutencao {

// --- names ---------------------------------------------------------------------------------

// The program title and version word in lower case, without accents, blanks and dots
// turned into "_": "vorn_salao_de_beleza_1_0".
QString nomeBaseBackup();
// The name proposed for a backup made on the given day, without extension:
// "vorn_salao_de_beleza_1_0_backup_2026_12_10".
QString nomeBackupProposto(const QDate& dia);
// "<program folder>/backups/<yyyy>".
QString pastaBackupsDoAno(const QDate& dia);
// The automatic backup of the day: "<program folder>/backups/<yyyy>/<proposed name>.fbk".
QString arquivoBackupAutomatico(const QDate& dia);
// The name the database in use keeps after a restore replaced it:
// "SALAO_DADOS_anterior_2026_12_10_18_30_00.FDB" beside it.
QString nomeBancoGuardado(const QString& banco, const QDateTime& quando);
// The name of a database restored on a server the program cannot reach by its files:
// "SALAO_DADOS_restaurado_2026_12_10_18_30_00.FDB" beside it (as the server sees it).
QString nomeBancoRestaurado(const QString& banco, const QDateTime& quando);

// --- backup --------------------------------------------------------------------------------

struct ResultadoBackup {
    bool ok = false;
    QString arquivo;   // the backup made
    QString erro;      // plain explanation when ok is false
    QString detalhes;  // what Firebird said
};

// Backs up the database to destino, packed into a ZIP archive when compactado. Nothing is
// left at destino unless the backup succeeded whole.
ResultadoBackup realizarBackup(const plataforma::FirebirdTarget& origem, const QString& destino,
                               bool compactado, const plataforma::LineHandler& linha = {});

// --- the closing backup, finished by a process of its own ---------------------------------
// Closing the program does not wait for the day's automatic backup: a helper process
// (vorn_copia_seguranca, beside the program) makes it after the windows are gone. It runs in a
// session of its own and ignores the end of the user's session (SIGHUP, SIGINT), waits for
// the program to let the database go, writes the backup under a temporary name and gives it
// the backup's name only once every byte gbak reported is in the file: a helper cut short
// (SIGKILL, power loss) leaves the last good backup as it was. While it works it holds a lock
// file, so that a new start of the program waits for it instead of finding the database busy.

// The helper executable; tests point it at the build's copy.
QString& ajudanteDeBackup();
// The lock the helper holds: "<program folder>/.copia-de-encerramento.trava".
QString travaDoBackupDeEncerramento();
// Where the helper tells how it ended: "<program folder>/backups/.copia-de-encerramento.txt".
QString resultadoDoBackupDeEncerramento();

// Starts the helper for a backup of origem to destino, once the process esperarPid (the
// program, by default this one) has ended. The user and password travel in the helper's
// environment, never on its command line. False, with the reason, when it could not start.
bool iniciarBackupDeEncerramento(const plataforma::FirebirdTarget& origem, const QString& destino,
                                 QString* erro, qint64 esperarPid = -1);
// The helper's work: takes the lock, waits for esperarPid to end (at most two minutes), makes
// the backup and writes its outcome. 0 when the backup was made.
int executarBackupDeEncerramento(const plataforma::FirebirdTarget& origem, const QString& destino,
                                 qint64 esperarPid);
// Whether a closing backup is still running (its lock held by a live process).
bool backupDeEncerramentoEmAndamento();
// Waits until no closing backup runs (at most ms; -1: for as long as it takes).
bool esperarBackupDeEncerramento(int ms);
// The explanation left by the last closing backup when it failed; empty when it succeeded or
// none ran. Read once: the outcome is removed.
QString falhaDoUltimoBackupDeEncerramento();

// --- restore -------------------------------------------------------------------------------

// A backup restored beside the database, checked, not yet in its place.
struct RestauracaoPreparada {
    bool ok = false;
    QString erro;
    QString detalhes;
    plataforma::FirebirdTarget alvo;
    plataforma::FirebirdTarget restaurado;
};

// The heavy part of a restore, safe to run on a worker thread: takes the backup out of its
// archive (ZIP or RAR) when it is one, restores it into a new database beside the target and
// checks that it is a database of this program. The target is not touched.
RestauracaoPreparada prepararRestauracao(const QString& arquivo,
                                         const plataforma::FirebirdTarget& alvo,
                                         const plataforma::LineHandler& linha = {});

enum class SituacaoRestauracao {
    Substituido,       // the restored database took the target's place
    RestauradoAoLado,  // on a server of another computer: restored under a new name
    Falhou,
};

struct ResultadoRestauracao {
    SituacaoRestauracao situacao = SituacaoRestauracao::Falhou;
    QString erro;
    QString detalhes;
    QString guardadoComo;  // the former database's new name
    QString restauradoEm;  // RestauradoAoLado: the restored database (as the server sees it)
};

// Puts a prepared restore in place. The caller closes its own connection to the target
// first. On failure the target is as it was and the restored copy is removed. A database put
// in place is announced as a change of every entity, code 0 (read everything again); a
// restore beside it, a failed one and a backup announce nothing.
ResultadoRestauracao concluirRestauracao(const RestauracaoPreparada& preparada,
                                         const QDateTime& quando = QDateTime::currentDateTime());
void descartarRestauracao(const RestauracaoPreparada& preparada);

// Both steps at once.
ResultadoRestauracao restaurarBackup(const QString& arquivo, const plataforma::FirebirdTarget& alvo,
                                     const plataforma::LineHandler& linha = {});

// Whether the database holds every table and column of this program's catalogue (what this
// program adds itself may be missing); the reason when it does not.
bool bancoDoPrograma(const plataforma::FirebirdTarget& banco, QString* motivo);

// Whether no other program has the database open, so that a restore may replace it: on this
// computer, no other engine holds the file; on a server, no other workstation is attached.
// The caller closes its own connections first. The reason, naming the workstations, when not.
bool bancoLivreParaRestaurar(const plataforma::FirebirdTarget& alvo, QString* motivo);

// The warning due when the disk of the backups' folder has little space left: room for fewer
// than three more backups the size of the newest (at least 64 MB each). Empty when there is
// enough, or when the free space is unknown (livre < 0).
QString textoAvisoEspacoBackups(const QString& pasta, qint64 livre, qint64 tamanhoUltimoBackup);
// The same for the program's backups folder as it is now.
QString avisoEspacoBackups();

// "1,5 MB", "2,0 GB", "640 KB".
QString tamanhoLegivel(qint64 bytes);

}  // namespace manutencao
