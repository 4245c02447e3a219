#pragma once
// A multi-row operation commits whole or not at all. Statements must be prepared inside the
// transaction (a statement prepared before it begins runs and commits on its own).

#include <QSqlDatabase>
#include <QThread>

#include "DbError.h"

namespace plataforma {

class Transaction {
public:
    explicit Transaction(const QString& connectionName);
    ~Transaction();  // rolls back unless committed
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

// Runs work in one transaction, trying again a bounded number of times when another
// workstation changed the same rows at the same moment (update conflict).
template <typename Work>
void inTransaction(const QString& connectionName, Work&& work, int attempts = 5) {
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(connectionName);
            work();
            t.commit();
            return;
        } catch (const DbError& e) {
            if (!e.isUpdateConflict() || attempt >= attempts) throw;
            QThread::msleep(20 * attempt);
        }
    }
}

}  // namespace plataforma
