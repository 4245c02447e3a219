/*
 * Builds DbError values: a closed-connection error that is flagged as lost and reported to the
 * application at once, a test for lock conflicts that may succeed if retried, and a single message
 * text built from a QSqlError's driver and database parts.
 */
#include "DbError.h"

namespace plataforma {

QString DbError::connectionClosedText() {
    return QStringLiteral("A conexão com o banco de dados não está aberta.");
}

DbError DbError::connectionClosed(const QString& statement) {
    DbError e(connectionClosedText(), statement);
    e.markConnectionLost();
    return e;
}

void DbError::markConnectionLost() {
    m_connectionLost = true;
    noteDatabaseFailure(true);
}

bool DbError::isUpdateConflict() const {
    return m_nativeCode == QLatin1String("-913") ||
           m_message.contains(QLatin1String("update conflicts with concurrent update"),
                              Qt::CaseInsensitive) ||
           m_message.contains(QLatin1String("deadlock"), Qt::CaseInsensitive) ||
           m_message.contains(QLatin1String("lock conflict"), Qt::CaseInsensitive);
}

QString DbError::describe(const QSqlError& error) {
    QString db = error.databaseText().trimmed();
    QString drv = error.driverText().trimmed();
    if (db.isEmpty()) return drv;
    // The driver text is dropped when the database text already contains it, so a message never
    // says it twice.
    if (drv.isEmpty() || db.contains(drv)) return db;
    return drv + QStringLiteral(": ") + db;
}

}  // namespace plataforma
