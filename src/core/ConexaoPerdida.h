#pragma once
// A workstation whose connection to the database was lost (the database shut down on the
// server, the network gone): after the failing action, the user is told why, that the action
// was not stored, and offered to reconnect or to restart the program.

#include <QString>

#include "Engine.h"

// Looks at the program's connections after a database failure; when one was lost, tells the
// user and offers to reconnect or restart. Nothing is asked while they are alive (a failure
// of another kind: a constraint, a statement refused); a grid's reading attachment that an
// error said is gone is renewed without asking.
void verificarConexaoPerdida();

// The text told for a lost connection of that kind (without the question).
QString textoConexaoPerdida(plataforma::ConnectionState estado);

// Closes the main connection (and every other Firebird connection of the program) and opens
// it again (the server is asked first, with a time limit); the datasets being browsed are
// opened again on their rows, and every grid reads again on a fresh attachment. The
// failure's message when it could not reconnect.
bool reconectarBanco(QString* erro);
