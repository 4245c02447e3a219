#pragma once
// A multi-row operation commits whole or not at all. Transactions nest: only the outermost
// one talks to the database; an inner one that ends without commit dooms the outer one, so
// a step that failed can never be committed by whoever called it. Statements must be
// prepared inside the transaction (a statement prepared before it begins runs and commits
// on its own).

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QThread>
#include <functional>

#include "DbError.h"

namespace plataforma {

class Transaction {
public:
    explicit Transaction(const QString& connectionName);
    ~Transaction();  // rolls back unless committed (an inner one dooms the outer)
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // The outermost commit writes everything; an inner commit only says "this step is fine".
    // Committing an outer transaction that an inner one doomed rolls back and throws.
    void commit();

    // Whether a transaction of this thread is open on the connection.
    static bool isActive(const QString& connectionName);
    // Runs after the outermost transaction on the connection rolled back (undoing what the
    // program holds in memory of its writes); at once when no transaction is open.
    static void onRollback(const QString& connectionName, std::function<void()> undo);
    // Runs after the outermost transaction committed; at once when none is open.
    static void onCommit(const QString& connectionName, std::function<void()> done);
    // One process-wide step run inside every outermost transaction just before it commits,
    // with the connection's name: what it writes commits with the transaction's work or not
    // at all (a tool that must know afterwards whether an operation was stored writes its
    // mark here). A step that throws rolls the transaction back. Empty by default; an empty
    // function removes it.
    static void definirAntesDoCommit(std::function<void(const QString& connectionName)> passo);

private:
    void rollbackOutermost();

    QString m_name;
    QSqlDatabase m_db;
    bool m_done = false;
    bool m_outermost = false;
};

// How many times, in this process, an operation was run again after an update conflict
// (for the measurements of several workstations at once).
long long repeticoesPorConflito();
void contarRepeticaoPorConflito();

// Runs work in one transaction. At the outermost level it tries again a bounded number of
// times when another workstation changed the same rows at the same moment (update
// conflict); inside another transaction it is one step of that one, and any failure rolls
// the whole operation back.
template <typename Work>
void inTransaction(const QString& connectionName, Work&& work, int attempts = 5) {
    if (Transaction::isActive(connectionName)) {
        Transaction t(connectionName);
        work();
        t.commit();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(connectionName);
            work();
            t.commit();
            return;
        } catch (const DbError& e) {
            if (!e.isUpdateConflict() || attempt >= attempts) throw;
            contarRepeticaoPorConflito();
            // Jittered back-off, so two workstations that collided do not collide again.
            QThread::msleep(15 * attempt + QRandomGenerator::global()->bounded(20));
        }
    }
}

}  // namespace plataforma
