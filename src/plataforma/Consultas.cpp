#include "Consultas.h"

#include <QElapsedTimer>
#include <ibase.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <cstdlib>

#include "DbError.h"
#include "Dataset.h"
#include "Dinheiro.h"

namespace sql {

namespace {

// A column the catalogue knows as a binary blob (a picture).
bool binario(const QString& coluna) {
    const auto info = plataforma::fieldInfo(QString(), coluna);
    return info && info->kind == plataforma::FieldInfo::Kind::Blob;
}

// The names of a result's columns. Qt's record() has the Firebird driver ask the catalogue
// about every scaled (DECIMAL) column, each in a transaction of its own: as long as reading a
// report's rows. The names alone come from the prepared statement's own description.
QStringList nomesDasColunas(const QSqlQuery& q) {
    if (q.driver() && q.driver()->dbmsType() == QSqlDriver::Interbase && q.result()) {
        const QVariant h = q.result()->handle();
        if (h.isValid() && h.metaType() == QMetaType::fromType<isc_stmt_handle>()) {
            isc_stmt_handle stmt = h.value<isc_stmt_handle>();
            short n = 32;
            for (int tentativa = 0; stmt && tentativa < 2; ++tentativa) {
                auto* d = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
                if (!d) break;
                d->version = SQLDA_VERSION1;
                d->sqln = n;
                ISC_STATUS_ARRAY s;
                const bool ok = isc_dsql_describe(s, &stmt, SQL_DIALECT_V6, d) == 0;
                const short total = d->sqld;
                QStringList nomes;
                if (ok && total <= n)
                    for (short i = 0; i < total; ++i)
                        nomes << QString::fromUtf8(d->sqlvar[i].aliasname, d->sqlvar[i].aliasname_length).simplified();
                std::free(d);
                if (!ok) break;
                if (total <= n) return nomes;
                n = total;
            }
        }
    }
    QStringList nomes;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) nomes << rec.fieldName(i);
    return nomes;
}

QSqlQuery preparar(const QString& conexao, const QString& sql, const QVariantMap& valores) {
    QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (!db.isOpen()) throw plataforma::DbError::connectionClosed(sql);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw plataforma::DbError(q.lastError(), sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        const QString nome =
            it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        if (!sql.contains(nome))
            throw plataforma::DbError(
                QStringLiteral("O valor %1 não tem lugar na instrução.").arg(nome), sql);
        q.bindValue(nome, it.value());
    }
    if (!q.exec()) throw plataforma::DbError(q.lastError(), sql);
    return q;
}

std::function<void(const Execucao&)>& observador() {
    static std::function<void(const Execucao&)> o;
    return o;
}

// Tells the watcher, if any, about a statement that ran to its end.
class Observado {
public:
    Observado(const QString& sql, const QVariantMap& valores) : m_sql(sql), m_valores(valores) {
        if (observador()) m_t.start();
    }
    void concluido() const {
        if (observador() && m_t.isValid())
            observador()({m_sql, m_valores, double(m_t.nsecsElapsed()) / 1e6});
    }

private:
    const QString& m_sql;
    const QVariantMap& m_valores;
    QElapsedTimer m_t;
};

// A fetch error ends next() quietly: it is only seen in lastError after the loop.
void conferirFim(const QSqlQuery& q, const QString& sql) {
    if (q.lastError().isValid()) throw plataforma::DbError(q.lastError(), sql);
}

}  // namespace

QVariant Linhas::valor(int linha, const QString& nome) const {
    const int c = coluna(nome);
    if (c < 0) throw plataforma::DbError(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    return linhas.at(std::size_t(linha)).at(std::size_t(c));
}

qint64 Linhas::centavos(int linha, const QString& nome) const {
    return Dinheiro::doBanco(valor(linha, nome)).centavos();
}

void definirObservador(std::function<void(const Execucao&)> o) { observador() = std::move(o); }

QVariant valor(const QString& conexao, const QString& sql, const QVariantMap& valores) {
    const Observado observado(sql, valores);
    QSqlQuery q = preparar(conexao, sql, valores);
    QVariant v;
    if (q.next()) v = q.value(0);
    while (q.next()) {
    }
    conferirFim(q, sql);
    observado.concluido();
    return v;
}

Linhas linhas(const QString& conexao, const QString& sql, const QVariantMap& valores) {
    const Observado observado(sql, valores);
    QSqlQuery q = preparar(conexao, sql, valores);
    Linhas r;
    bool primeira = true;
    int largura = 0;
    // Per column, asked of the catalogue at its first blob only: -1 not asked yet.
    std::vector<signed char> binarias;
    while (q.next()) {
        if (primeira) {
            for (const QString& n : nomesDasColunas(q)) r.colunas << n.toUpper();
            largura = int(r.colunas.size());
            binarias.assign(std::size_t(largura), -1);
            primeira = false;
        }
        std::vector<QVariant> linha(static_cast<std::size_t>(largura));
        for (int i = 0; i < largura; ++i) {
            QVariant v = q.value(i);
            // Text blobs arrive as UTF-8 bytes; a picture's bytes are kept as they are.
            if (v.metaType().id() == QMetaType::QByteArray) {
                signed char& b = binarias[std::size_t(i)];
                if (b < 0) b = binario(r.colunas.at(i)) ? 1 : 0;
                if (!b) v = QString::fromUtf8(v.toByteArray());
            }
            linha[std::size_t(i)] = std::move(v);
        }
        r.linhas.push_back(std::move(linha));
    }
    conferirFim(q, sql);
    if (primeira)
        for (const QString& n : nomesDasColunas(q)) r.colunas << n.toUpper();
    observado.concluido();
    return r;
}

int executar(const QString& conexao, const QString& sql, const QVariantMap& valores) {
    const Observado observado(sql, valores);
    QSqlQuery q = preparar(conexao, sql, valores);
    const int n = q.numRowsAffected();
    observado.concluido();
    return n;
}

QVariant inserirRetornando(const QString& conexao, const QString& sql, const QVariantMap& valores) {
    const Observado observado(sql, valores);
    QSqlQuery q = preparar(conexao, sql, valores);
    if (!q.next()) {
        conferirFim(q, sql);
        throw plataforma::DbError(QStringLiteral("O banco de dados não devolveu a chave do novo "
                                                 "registro."), sql);
    }
    const QVariant chave = q.value(0);
    observado.concluido();
    return chave;
}

QStringList distintos(const QString& conexao, const QString& tabela, const QString& coluna) {
    // Each step asks the index for the next value after the one before. The engine allows
    // 1,024 levels of recursion: a column with more values is read by grouping all its rows.
    // "Greater than" a text starts the index walk AT the text (trailing blanks do not count
    // in comparisons), so each step read every row of the value before it: a table of a
    // million rows took seconds. The walk starts instead just past the value's own index
    // entries, which are its text without trailing blanks: at the text followed by
    // character 1, the smallest there is. (A value that is another one followed by two
    // control characters below the blank would be passed over; typed texts have none.)
    QStringList out;
    try {
        const Linhas l = linhas(conexao, QStringLiteral("WITH RECURSIVE C (V) AS ("
                                                        "SELECT MIN(%2) FROM %1 "
                                                        "UNION ALL "
                                                        "SELECT (SELECT MIN(X.%2) FROM %1 X "
                                                        "WHERE X.%2 >= C.V || ASCII_CHAR(1)) "
                                                        "FROM C WHERE C.V IS NOT NULL) "
                                                        "SELECT V FROM C WHERE V IS NOT NULL")
                                             .arg(tabela, coluna));
        for (const auto& linha : l.linhas) out << linha[0].toString();
        return out;
    } catch (const plataforma::DbError&) {
    }
    const Linhas l = linhas(conexao, QStringLiteral("SELECT %2 FROM %1 WHERE %2 IS NOT NULL GROUP BY %2").arg(tabela, coluna));
    for (const auto& linha : l.linhas) out << linha[0].toString();
    return out;
}

}  // namespace sql
