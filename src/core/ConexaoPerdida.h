#pragma once
// A workstation whose connection to the database was lost (the database shut down on the
// server, the network gone): after the failing action, the user is told why, that the action
// was not stored, and offered to reconnect or to restart the program.

#include <QString>

#include "Engine.h"

// Looks at the main connection after a database failure; when it was lost, tells the user
// and offers to reconnect or restart. Nothing happens while the connection is alive.
void verificarConexaoPerdida();

// The text told for a lost connection of that kind (without the question).
QString textoConexaoPerdida(plataforma::ConnectionState estado);

// Closes the main connection and opens it again (the server is asked first, with a time
// limit); the datasets that were open are opened again. The failure's message when it
// could not reconnect.
bool reconectarBanco(QString* erro);
