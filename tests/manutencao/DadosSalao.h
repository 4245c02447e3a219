/*
 * Inserts a fixed set of salon rows through prepared statements, then turns the tables those rows
 * touch into text lines, so two states of a database compare as two string lists.
 * inserirDadosDoSalao needs a database that already has the tables and columns it names.
 * fotografiaDoSalao can run before and after any operation on the same connection. Its output
 * depends only on the rows and their key order.
 */
#pragma once
// A salon's rows in several tables, and a snapshot of them to compare after a restore.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

namespace teste {

// Each entry pairs one INSERT with its values in placeholder order. The values mix accented text,
// an apostrophe, a leap-day date, fractional amounts, a time and raw UTF-8 bytes holding a
// newline, so a restore that changes any of them also changes the snapshot.
inline void inserirDadosDoSalao(const QSqlDatabase& db) {
    const struct {
        const char* sql;
        QVariantList valores;
    } linhas[] = {
        {"INSERT INTO CLIENTES (CLI_NOME, CLI_EMAIL, CLI_NASCIMENTO, CLI_LIMITE) VALUES (?, ?, ?, "
         "?)",
         {QStringLiteral("JOÃO D'ÁVILA"), QStringLiteral("joao@exemplo.com.br"), QDate(1980, 2, 29),
          1234.5}},
        {"INSERT INTO CLIENTES (CLI_NOME, CLI_TELEFONE) VALUES (?, ?)",
         {QStringLiteral("MARIA CONCEIÇÃO"), QStringLiteral("11987654321")}},
        {"INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_OBS) VALUES (?, ?, ?, "
         "?)",
         {QStringLiteral("ATENDIMENTO"), QDate(2026, 12, 10), 150.75,
          QStringLiteral("Corte e escova; cliente pediu recibo.\nSegunda linha ç ã é").toUtf8()}},
        {"INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_SAIDA) VALUES (?, ?, ?)",
         {QStringLiteral("FORNECEDOR"), QDate(2026, 12, 11), 40.1}},
        {"INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
         "REC_VR_TOTAL) "
         "VALUES (?, ?, ?, ?, ?)",
         {QStringLiteral("ATENDIMENTO"), 1, QDate(2026, 12, 10), QTime(14, 30), 99.99}},
        {"INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES (?, ?)",
         {QStringLiteral("formPrincipal_AVISOS"), QStringLiteral("true")}},
    };
    // QVERIFY2 returns only from this helper on failure. A failed row stops the remaining inserts,
    // and the calling test goes on unless it checks for failure itself.
    for (const auto& l : linhas) {
        QSqlQuery q(db);
        QVERIFY2(q.prepare(QLatin1String(l.sql)), qPrintable(q.lastError().text()));
        // addBindValue binds by position, so the order of valores must match the order of the
        // question marks in sql.
        for (const QVariant& v : l.valores) q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

// Every row of the tables the salon's rows went into, as text, in key order.
inline QStringList fotografiaDoSalao(const QSqlDatabase& db) {
    QStringList r;
    for (const char* sql :
         {"SELECT * FROM CLIENTES ORDER BY CLI_CODIGO", "SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO",
          "SELECT * FROM RECEBER ORDER BY REC_CODIGO", "SELECT * FROM CONFIGURACOES ORDER BY CHAVE",
          "SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"}) {
        QSqlQuery q(db);
        // A query that fails returns a one-line list starting with "falhou: " instead of a partial
        // snapshot, so a comparison against a good snapshot fails.
        if (!q.exec(QLatin1String(sql))) return {QStringLiteral("falhou: ") + q.lastError().text()};
        while (q.next()) {
            QStringList campos;
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i) {
                const QVariant v = q.value(i);
                // Each field becomes NAME=value, and the fields of a row are joined with '|'. Byte
                // arrays are decoded as UTF-8 so blob text compares as readable text rather than
                // as QVariant's byte form.
                campos << rec.fieldName(i) + QLatin1Char('=') +
                              (v.typeId() == QMetaType::QByteArray
                                   ? QString::fromUtf8(v.toByteArray())
                                   : v.toString());
            }
            r << campos.join(QLatin1Char('|'));
        }
        // next() also returns false on a fetch error, so lastError tells that case apart from the
        // normal end of rows.
        if (q.lastError().isValid()) return {QStringLiteral("falhou: ") + q.lastError().text()};
    }
    return r;
}

}  // namespace teste
