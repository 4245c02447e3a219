/*
 * Keeps the plan in the scratch table: limparRascunho empties it, gravarRascunho inserts every
 * instalment in one transaction, and consultaRascunho builds the statement the grid reads back.
 * Each column is the side's column name with "T_" before it, through t, so one DescricaoContas
 * names both the real table and the scratch one.
 */
#include "RascunhoDoPlano.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "DbError.h"

namespace financas {

namespace {
QString t(const QString& coluna) { return QStringLiteral("T_") + coluna; }
}  // namespace

void limparRascunho(const DescricaoContas& d, const QString& conexaoTemp) {
    QSqlQuery q(QSqlDatabase::database(conexaoTemp));
    if (!q.exec(QStringLiteral("DELETE FROM ") + d.tabelaTemp)) throw plataforma::DbError(q.lastError());
}

void gravarRascunho(const DescricaoContas& d, const QString& conexaoTemp, const ContaDoRascunho& c,
                    const std::vector<ParcelaDoPlano>& plano) {
    QSqlDatabase db = QSqlDatabase::database(conexaoTemp);
    db.transaction();
    for (const ParcelaDoPlano& p : plano) {
        // Columns and values are built side by side in the same order; the employee pair goes into
        // both only on sides that have one, and the settled column into both last, so the
        // placeholder count always matches.
        QStringList colunas{t(d.conta),     t(d.parcela),   t(d.documento),  t(d.parte), t(d.dtEmissao),
                            t(d.hrEmissao), t(d.vencimento), t(d.custo),     t(d.total), t(d.obs)};
        // The emission time is stored as "HH:mm:ss" text.
        QVariantList valores{c.conta, p.rotulo, c.documento, c.parte, c.emissao.date(),
                             c.emissao.time().toString(QStringLiteral("HH:mm:ss")), p.vencimento, p.custo.reais(),
                             p.total.reais(), c.observacao};
        if (d.temFuncionario()) {
            colunas << t(d.funcionario) << t(d.comissao);
            valores << c.funcionario << p.comissao.reais();
        }
        // A new instalment has nothing settled.
        colunas << t(d.quitado);
        valores << 0;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(d.tabelaTemp, colunas.join(QLatin1Char(',')),
                           QStringList(colunas.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        for (const QVariant& v : valores) q.addBindValue(v);
        if (!q.exec()) {
            const QSqlError erro = q.lastError();
            // A failed insert rolls back the rows already inserted in this call before its error
            // is thrown.
            db.rollback();
            throw plataforma::DbError(erro.text());
        }
    }
    if (!db.commit()) throw plataforma::DbError(db.lastError());
}

QString consultaRascunho(const DescricaoContas& d) {
    // Sides with an employee show total and commission; the others show cost and total.
    const QString dinheiro = d.temFuncionario()
                                 ? QStringLiteral("%1 AS \"Valor Total\", %2 AS \"Comissão ($)\"").arg(t(d.total), t(d.comissao))
                                 : QStringLiteral("%1 AS \"Valor de Custo\", %2 AS \"Valor Total\"").arg(t(d.custo), t(d.total));
    return QStringLiteral("SELECT %1 AS \"Parc.\", %2 AS \"Data de Emissão\", %3 AS \"Hora de Emissão\", "
                          "%4 AS \"Data de Vencimento\", %5 FROM %6 ORDER BY %7")
        .arg(t(d.parcela), t(d.dtEmissao), t(d.hrEmissao), t(d.vencimento), dinheiro, d.tabelaTemp, t(d.chave));
}

}  // namespace financas
