#include "Consultas.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "DbError.h"
#include "Dinheiro.h"

namespace sql {

namespace {

QSqlQuery preparar(const QString& conexao, const QString& sql, const QVariantMap& valores) {
    QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (!db.isOpen())
        throw plataforma::DbError(
            QStringLiteral("A conexão com o banco de dados não está aberta."), sql);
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

QVariant valor(const QString& conexao, const QString& sql, const QVariantMap& valores) {
    QSqlQuery q = preparar(conexao, sql, valores);
    QVariant v;
    if (q.next()) v = q.value(0);
    while (q.next()) {
    }
    conferirFim(q, sql);
    return v;
}

Linhas linhas(const QString& conexao, const QString& sql, const QVariantMap& valores) {
    QSqlQuery q = preparar(conexao, sql, valores);
    Linhas r;
    bool primeira = true;
    int largura = 0;
    while (q.next()) {
        if (primeira) {
            const QSqlRecord rec = q.record();
            largura = rec.count();
            for (int i = 0; i < largura; ++i) r.colunas << rec.fieldName(i).toUpper();
            primeira = false;
        }
        std::vector<QVariant> linha(static_cast<std::size_t>(largura));
        for (int i = 0; i < largura; ++i) {
            QVariant v = q.value(i);
            // Text blobs arrive as UTF-8 bytes.
            if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
            linha[std::size_t(i)] = std::move(v);
        }
        r.linhas.push_back(std::move(linha));
    }
    conferirFim(q, sql);
    if (primeira) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) r.colunas << rec.fieldName(i).toUpper();
    }
    return r;
}

int executar(const QString& conexao, const QString& sql, const QVariantMap& valores) {
    QSqlQuery q = preparar(conexao, sql, valores);
    return q.numRowsAffected();
}

QVariant inserirRetornando(const QString& conexao, const QString& sql, const QVariantMap& valores) {
    QSqlQuery q = preparar(conexao, sql, valores);
    if (!q.next()) {
        conferirFim(q, sql);
        throw plataforma::DbError(QStringLiteral("O banco de dados não devolveu a chave do novo "
                                                 "registro."), sql);
    }
    return q.value(0);
}

}  // namespace sql
