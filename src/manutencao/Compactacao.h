#pragma once
// Compressed backups: a ZIP archive holding the one backup file under a fixed name. Older
// installations also made RAR archives; both are read.

#include <QString>

namespace manutencao {

// The name of the backup file inside every archive.
extern const char* const ENTRADA_BACKUP_COMPACTADO;  // "vorn_controle_financeiro_backup.fbk"

// What a file holds, judged by its first bytes.
enum class TipoArquivoBackup { Firebird, Zip, Rar, Outro };
TipoArquivoBackup tipoArquivoBackup(const QString& arquivo);

// Packs the backup file into a new ZIP archive at destino (replacing an earlier one only
// when the new archive is complete). False, with the reason, when it could not.
bool compactarBackup(const QString& backupFbk, const QString& destino, QString* erro);

// Takes the backup file out of a ZIP or RAR archive into destinoFbk. False, with the
// reason, when the archive is damaged or holds no file of that name.
bool extrairBackup(const QString& arquivo, const QString& destinoFbk, QString* erro);

}  // namespace manutencao
