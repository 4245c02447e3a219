#pragma once
// Schema steps: the empty database delivered with the program is the current schema; a
// database of an older one (the live file of an earlier build, a restored backup) is brought
// up to date, at connection and after every restore, by an ordered list of steps. Each step
// is idempotent (it builds only what is missing) and is recorded in the database once done,
// so old data never meets new code without the tables, columns and triggers it relies on.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace esquema {

struct Etapa {
    int numero;             // order of the steps; never reused or renumbered
    const char* descricao;  // what the step builds, recorded beside its number
    std::function<void(const QString& conexao)> aplicar;
};

// Every step, in order.
const std::vector<Etapa>& etapas();

// The statements that record every step as done: the empty database is the current schema.
QStringList ddlEtapasAplicadas();

// The highest step this program knows, and the highest the database records (0 when it
// records none). A database that records a step beyond this program's was brought up to a
// newer program's schema: this one must not write to it.
int ultimaEtapa();
int ultimaEtapaDoBanco(const QString& conexao);

// The steps this database still lacks (all of them when it has never recorded any).
std::vector<const Etapa*> etapasPendentes(const QString& conexao);

// Brings the database up to date. When any step is pending, backup() runs first and must
// succeed (it throws otherwise); returns the numbers of the steps applied. Refuses (throws
// DbError, changing nothing) a database of a newer program's schema. Throws DbError
// when a step fails: the steps before it stay done and recorded, the failed one is tried
// again next time.
QList<int> atualizarEsquema(const QString& conexao, const std::function<void()>& backup);

// Builds what the catalogue has and the database lacks: tables, columns, generators (set
// past the highest key already stored), key triggers and indexes. Changes nothing that
// exists.
void sincronizarCatalogo(const QString& conexao);

}  // namespace esquema
