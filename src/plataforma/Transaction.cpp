#include "Transaction.h"

#include <QSqlError>

namespace plataforma {

Transaction::Transaction(const QString& connectionName)
    : m_db(QSqlDatabase::database(connectionName, false)) {
    if (!m_db.isOpen())
        throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    if (!m_db.transaction()) throw DbError(m_db.lastError());
}

Transaction::~Transaction() {
    if (!m_done) m_db.rollback();
}

void Transaction::commit() {
    if (!m_db.commit()) {
        const QSqlError err = m_db.lastError();
        m_db.rollback();
        m_done = true;
        throw DbError(err);
    }
    m_done = true;
}

}  // namespace plataforma
