#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace plataforma {

// Tells the application that the database failed while the current event was handled; once
// that event is over it looks whether the connection itself was lost (Processo.h).
// connectionLost: the error itself said the connection is gone.
void noteDatabaseFailure(bool connectionLost = false);

// A failure reported by the database. Operations catch it and show the error box with
// its message; nothing below the windows shows a message itself.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& statement = {}, const QString& nativeCode = {})
        : std::runtime_error(message.toStdString()),
          m_message(message),
          m_statement(statement),
          m_nativeCode(nativeCode) {}
    DbError(const QSqlError& error, const QString& statement = {})
        : DbError(describe(error), statement, error.nativeErrorCode()) {
        noteDatabaseFailure();
    }

    // The connection was found closed, as a reconnection that failed leaves it: the user
    // can be offered to reconnect.
    static DbError connectionClosed(const QString& statement = {});
    static QString connectionClosedText();
    // Said by the engine's own error codes: the connection is gone (the server went away or
    // ended this attachment). Tells the application at once.
    void markConnectionLost();
    bool isConnectionLost() const { return m_connectionLost; }

    const QString& message() const { return m_message; }
    const QString& statement() const { return m_statement; }
    const QString& nativeCode() const { return m_nativeCode; }

    // Firebird's "update conflicts with concurrent update" (SQLCODE -913) or a lock
    // conflict: the work may succeed when tried again.
    bool isUpdateConflict() const;

    static QString describe(const QSqlError& error);

private:
    QString m_message;
    QString m_statement;
    QString m_nativeCode;
    bool m_connectionLost = false;
};

}  // namespace plataforma
