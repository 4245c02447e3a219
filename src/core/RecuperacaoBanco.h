#pragma once
// Whether a database is one of this program's, and the recovery of the salon's database from
// the copies a restore left beside it when the database itself is missing.

#include <QString>

#include "Firebird.h"

// Whether the database holds every table and column of the catalogue the program reads
// (what this program adds itself may be missing); the reason when it does not.
bool verificarBancoDoPrograma(const plataforma::FirebirdTarget& banco, QString* motivo);

// The database of this computer is missing: when a restore left copies of it beside it (the
// former database kept under an "_anterior_" name, or a restored copy not yet in its place),
// the user is offered the newest usable one instead of a new, empty database; nothing is ever
// deleted. SemCopias: there are none, and a new installation may be offered. Recuperado: the
// copy is the database again. NaoRecuperado: copies exist but the user declined or none could
// be used (told), and no empty database may be offered in their place.
enum class Recuperacao { SemCopias, Recuperado, NaoRecuperado };
Recuperacao oferecerRecuperacaoDoBanco(const QString& banco);
