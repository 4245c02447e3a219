/*
 * Keeps, for each thread and connection name, how many Transaction objects are open, whether an
 * inner one ended without commit, and the hooks to run after the outermost rollback or commit.
 * Only the outermost constructor begins the database transaction, and only its commit or
 * destructor ends it. Inner objects only move the depth and may doom the outer one. The
 * process-wide step run before each outermost commit and the count of retries after update
 * conflicts live here too.
 */
#include "Transaction.h"

#include <atomic>

#include <QHash>
#include <QSqlError>
#include <vector>

namespace plataforma {

namespace {
// Atomic, since any thread may count a retry; nothing here resets it.
std::atomic<long long> g_repeticoes{0};
std::function<void(const QString&)> g_antesDoCommit;
}

long long repeticoesPorConflito() { return g_repeticoes.load(); }
void contarRepeticaoPorConflito() { ++g_repeticoes; }


namespace {

// What one connection's open transaction holds; connections belong to one thread.
struct Open {
    // depth counts the Transaction objects open on the connection; doomed is set when an inner one
    // was destroyed without commit.
    int depth = 0;
    bool doomed = false;
    std::vector<std::function<void()>> undo;
    std::vector<std::function<void()>> done;
};

// thread_local: each thread has its own map, so isActive, onRollback and onCommit see only the
// calling thread's transactions.
QHash<QString, Open>& openTransactions() {
    thread_local QHash<QString, Open> open;
    return open;
}

// Runs hooks newest first, for both undo and done hooks. An exception from one hook is swallowed
// and the rest still run.
void runAll(std::vector<std::function<void()>>& hooks) {
    // The hooks are moved out before any runs, so a hook that registers another cannot touch the
    // list being walked; clear leaves the moved-from vector in a known empty state.
    auto taken = std::move(hooks);
    hooks.clear();
    // Undo in the reverse order of the writes.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
            // Restoring memory after a rollback must not hide the failure that caused it.
        }
    }
}

}  // namespace

Transaction::Transaction(const QString& connectionName)
    : m_name(connectionName), m_db(QSqlDatabase::database(connectionName, false)) {
    if (!m_db.isOpen()) throw DbError::connectionClosed();
    // operator[] creates an entry with depth 0 when none exists, which is how this object learns
    // it is the outermost.
    Open& o = openTransactions()[m_name];
    if (o.depth == 0) {
        if (!m_db.transaction()) {
            // The entry made just above is removed, so a failed begin leaves nothing that claims
            // an open transaction.
            openTransactions().remove(m_name);
            const QSqlError err = m_db.lastError();
            // A connection the server dropped fails here first: the application looks.
            if (err.isValid()) throw DbError(err);
            throw DbError(QStringLiteral("O banco de dados recusou o início de uma transação."));
        }
        // Starts from a clean state: no doom and no hooks left from before.
        o = Open{};
        m_outermost = true;
    }
    ++o.depth;
}

Transaction::~Transaction() {
    if (m_done) return;
    auto& all = openTransactions();
    auto it = all.find(m_name);
    // No entry means the outermost already rolled back or committed, so a late inner destructor
    // does nothing.
    if (it == all.end()) return;
    if (!m_outermost) {
        // The outer commit will now roll back and throw instead of writing.
        it->doomed = true;
        --it->depth;
        return;
    }
    rollbackOutermost();
}

void Transaction::rollbackOutermost() {
    m_db.rollback();
    m_done = true;
    // take removes the entry before the undo hooks run, so a hook sees no open transaction and
    // onRollback or onCommit called from it runs at once.
    Open o = openTransactions().take(m_name);
    runAll(o.undo);
}

void Transaction::commit() {
    if (m_done) return;
    auto& all = openTransactions();
    auto it = all.find(m_name);
    // An inner commit only lowers the depth; nothing reaches the database.
    if (!m_outermost) {
        m_done = true;
        if (it != all.end()) --it->depth;
        return;
    }
    // A doomed outer commit rolls back, runs the undo hooks, then throws, so the caller never
    // believes the work was stored.
    if (it != all.end() && it->doomed) {
        rollbackOutermost();
        throw DbError(QStringLiteral("A operação foi desfeita porque uma de suas etapas falhou."));
    }
    // Runs while the entry still has depth, so a Transaction the step opens on this connection
    // nests as an inner one and commits with this one.
    if (g_antesDoCommit) {
        try {
            g_antesDoCommit(m_name);
        } catch (...) {
            rollbackOutermost();
            throw;
        }
    }
    if (!m_db.commit()) {
        // The error is read before the rollback so it is the commit's own error; the rollback then
        // runs the undo hooks.
        const QSqlError err = m_db.lastError();
        rollbackOutermost();
        throw DbError(err);
    }
    m_done = true;
    // The done hooks run only after the entry is gone, so a transaction a hook opens is a new
    // outermost one.
    Open o = all.take(m_name);
    runAll(o.done);
}

bool Transaction::isActive(const QString& connectionName) {
    const auto& all = openTransactions();
    auto it = all.constFind(connectionName);
    return it != all.cend() && it->depth > 0;
}

void Transaction::onRollback(const QString& connectionName, std::function<void()> undo) {
    auto& all = openTransactions();
    auto it = all.find(connectionName);
    if (it == all.end() || it->depth == 0) return;  // nothing can roll back any more
    it->undo.push_back(std::move(undo));
}

void Transaction::definirAntesDoCommit(std::function<void(const QString&)> passo) {
    g_antesDoCommit = std::move(passo);
}

void Transaction::onCommit(const QString& connectionName, std::function<void()> done) {
    auto& all = openTransactions();
    auto it = all.find(connectionName);
    if (it == all.end() || it->depth == 0) {
        // With no transaction open, done runs now, on the caller's stack, before onCommit returns.
        done();
        return;
    }
    it->done.push_back(std::move(done));
}

}  // namespace plataforma
