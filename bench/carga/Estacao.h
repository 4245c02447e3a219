#pragma once
// A simulated workstation of the load simulator (see Estacao.cpp) and what it shares with the
// driver.

#include <QString>
#include <vector>

#include "Firebird.h"
#include "Medidas.h"

namespace carga {

struct OpcoesEstacao {
    int estacao = 0;
    int reinicio = 0;               // how many times this workstation was started before
    quint64 semente = 1;
    plataforma::FirebirdTarget alvo;  // the server's database
    QString trabalho;               // where the workstation keeps its program folder
    qint64 comecoMs = 0;            // when the round begins (it waits for it, ready)
    qint64 ateMs = 0;               // when it stops (milliseconds since the epoch)
    int pausaMs = 300;              // the mean think time between two actions
};

// The operation kinds and their weights: a Saturday's counts.
std::vector<Peso> misturaDoSabado();

// A program folder of its own whose local settings point at the server's database, made the
// program's folder (before conectarBanco).
void prepararPastaDoPrograma(const QString& pasta, const plataforma::FirebirdTarget& alvo);

// Runs the workstation until its end time; the process's exit code.
int rodarEstacao(const OpcoesEstacao& o);

}  // namespace carga
