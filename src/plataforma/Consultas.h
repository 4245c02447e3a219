#pragma once
// One-off statements: each call prepares a fresh query inside whatever transaction is open on
// the connection, binds every value (never splices it), reads the result whole and checks for
// errors after the last row, so nothing is left open and no failure passes as "no rows".

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace sql {

// The rows of a result, with their column names in upper case.
struct Linhas {
    QStringList colunas;
    std::vector<std::vector<QVariant>> linhas;

    int coluna(const QString& nome) const { return colunas.indexOf(nome.toUpper()); }
    QVariant valor(int linha, const QString& nome) const;
    qint64 centavos(int linha, const QString& nome) const;
    bool vazio() const { return linhas.empty(); }
    int quantidade() const { return int(linhas.size()); }
};

// The first column of the first row; null when there is no row.
QVariant valor(const QString& conexao, const QString& sql, const QVariantMap& valores = {});
// Every row.
Linhas linhas(const QString& conexao, const QString& sql, const QVariantMap& valores = {});
// A statement without rows; returns how many rows it changed.
int executar(const QString& conexao, const QString& sql, const QVariantMap& valores = {});
// An INSERT ... RETURNING: the returned value (the new key).
QVariant inserirRetornando(const QString& conexao, const QString& sql,
                           const QVariantMap& valores = {});

// The distinct values of an indexed text column, in order, without nulls: one index probe per
// value, so a table of any size answers in the time of its few values. Names are the
// program's own (never user input).
QStringList distintos(const QString& conexao, const QString& tabela, const QString& coluna);

// For measuring the program: every statement these helpers ran to its end, with its values
// and the milliseconds it took (prepared, run, read whole). One watcher for the process, set
// (or cleared with an empty one) while no statement runs; none by default.
struct Execucao {
    QString sql;
    QVariantMap valores;
    double ms = 0;
};
void definirObservador(std::function<void(const Execucao&)> observador);

}  // namespace sql
