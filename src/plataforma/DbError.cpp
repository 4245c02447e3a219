#include "DbError.h"

namespace plataforma {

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
    if (drv.isEmpty() || db.contains(drv)) return db;
    return drv + QStringLiteral(": ") + db;
}

}  // namespace plataforma
