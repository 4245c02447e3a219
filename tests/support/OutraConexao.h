#pragma once
// A second attachment to the same database file, as another workstation: a named Qt
// connection, closed and removed when it goes out of scope.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace teste {

class OutraConexao {
public:
    OutraConexao(const QString& nome, const QString& arquivo) : m_nome(nome) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(arquivo);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        m_ok = db.open();
        if (!m_ok) m_erro = db.lastError().text();
    }
    ~OutraConexao() {
        QSqlDatabase::database(m_nome, false).close();
        QSqlDatabase::removeDatabase(m_nome);
    }
    OutraConexao(const OutraConexao&) = delete;
    OutraConexao& operator=(const OutraConexao&) = delete;
    bool ok() const { return m_ok; }
    QString erro() const { return m_erro; }

private:
    QString m_nome;
    bool m_ok = false;
    QString m_erro;
};

}  // namespace teste
