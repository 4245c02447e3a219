/*
 * Checks and repairs the cash book's running balance, CAIXA_VATUAL. Both paths read CAIXA in key
 * order through lerLote, which computes each row's net with empty amounts counted as 0.
 * ConferenciaSaldos works step by step: its first proximoLote call fixes the key range, and each
 * call then reads one batch, compares each stored balance with the previous stored balance plus
 * the net, and records the mismatches. repararSaldos runs in one transaction under the cash book's
 * lock, recomputes from a chosen row, writes only rows that change while grouping equal offsets,
 * and is abandoned through an internal exception when the progress callback declines.
 */
#include "ConferenciaCaixa.h"

#include "Consultas.h"
#include "DbError.h"
#include "LivroCaixa.h"
#include "Notifier.h"
#include "Transaction.h"

namespace financas {

namespace {

// The rows after `depois` in key order, at most `lote`, with what the chain needs of them.
sql::Linhas lerLote(const QString& conexao, qint64 depois, int lote) {
    // Paging is by key (CAIXA_CODIGO > :k), not by offset, so each batch starts right after the
    // last key read even if rows were deleted in between. qMax keeps FIRST at least 1 when lote is
    // zero or negative.
    return sql::linhas(
        conexao,
        QStringLiteral("SELECT FIRST %1 CAIXA_CODIGO, CAIXA_DATA, "
                       "COALESCE(CAIXA_ENTRADA, 0) + COALESCE(CAIXA_RJUROS, 0) - "
                       "COALESCE(CAIXA_SAIDA, 0) - COALESCE(CAIXA_PJUROS, 0) AS LIQUIDO, "
                       "CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO > :k ORDER BY CAIXA_CODIGO")
            .arg(qMax(1, lote)),
        {{QStringLiteral("k"), depois}});
}

// Counts keys, not rows: with primeira 100, ultima 199 and lida 149 the result is 50/100 = 0.5. A
// range of one key is all or nothing, and qBound caps at 1 when keys added later pass ultima.
double fracao(qint64 primeira, qint64 ultima, qint64 lida) {
    if (ultima <= primeira) return lida >= ultima ? 1.0 : 0.0;
    return qBound(0.0, double(lida - primeira + 1) / double(ultima - primeira + 1), 1.0);
}

// Thrown only to leave inTransaction when the callback cancels; it is caught outside, after the
// rollback.
struct Cancelado {};

}  // namespace

ConferenciaSaldos::ConferenciaSaldos(QString conexao) : m_conexao(std::move(conexao)) {}

bool ConferenciaSaldos::proximoLote(int lote) {
    if (m_terminou) return false;
    if (!m_iniciado) {
        const sql::Linhas l = sql::linhas(
            m_conexao, QStringLiteral("SELECT MIN(CAIXA_CODIGO), MAX(CAIXA_CODIGO) FROM CAIXA"));
        m_iniciado = true;
        // An empty table gives a NULL MIN, so the check ends at once with nothing read.
        if (l.vazio() || l.linhas[0][0].isNull()) {
            m_terminou = true;
            return false;
        }
        m_primeira = l.linhas[0][0].toLongLong();
        m_ultimaNoInicio = l.linhas[0][1].toLongLong();
        // Starting one below the first key makes the first batch include the first row.
        m_ultimaLida = m_primeira - 1;
    }
    const sql::Linhas l = lerLote(m_conexao, m_ultimaLida, lote);
    for (const auto& linha : l.linhas) {
        // Everything is compared in whole centavos, so the decimal amounts compare exactly.
        const qint64 esperado = m_saldoAnterior + Dinheiro::doBanco(linha[2]).centavos();
        const QVariant& gravado = linha[3];
        if (gravado.isNull() || Dinheiro::doBanco(gravado).centavos() != esperado) {
            SaldoQuebrado q;
            q.codigo = linha[0].toInt();
            q.data = linha[1].toDate();
            // A row with no stored balance leaves gravado empty and is always listed as broken.
            if (!gravado.isNull()) q.gravado = Dinheiro::doBanco(gravado);
            q.esperado = Dinheiro::deCentavos(esperado);
            m_quebrados.push_back(q);
        }
        // The next row is carried from what this one stores (nothing stored counts 0, as a
        // booking reads it).
        m_saldoAnterior = Dinheiro::doBanco(gravado).centavos();
        m_ultimaLida = linha[0].toLongLong();
        ++m_lidas;
    }
    // Only a short batch ends the reading. With 40000 rows and lote 20000, a third call reads 0
    // rows and only then sets m_terminou.
    if (l.quantidade() < lote) m_terminou = true;
    return !m_terminou;
}

double ConferenciaSaldos::progresso() const {
    if (m_terminou) return 1.0;
    if (!m_iniciado) return 0.0;
    return fracao(m_primeira, m_ultimaNoInicio, m_ultimaLida);
}

std::optional<ResultadoReparo> repararSaldos(const QString& conexao, int desde,
                                             const std::function<bool(double)>& progresso) {
    constexpr int kLote = 20000;
    ResultadoReparo r;
    try {
        plataforma::inTransaction(conexao, [&] {
            // r is cleared on entry so that a rerun of this body starts its counts from zero.
            r = {};
            LivroCaixa::tomarOCaixa(conexao, QStringLiteral("o reparo não foi feito"));
            // One query returns whether row desde exists, the stored balance of the nearest lower
            // key (none when desde is first, read as 0), and the last key, which is used only for
            // progress.
            const sql::Linhas limites = sql::linhas(
                conexao,
                QStringLiteral("SELECT (SELECT COUNT(*) FROM CAIXA WHERE CAIXA_CODIGO = :d), "
                               "(SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO < :d "
                               "ORDER BY CAIXA_CODIGO DESC), "
                               "(SELECT MAX(CAIXA_CODIGO) FROM CAIXA) FROM RDB$DATABASE"),
                {{QStringLiteral("d"), desde}});
            if (limites.linhas[0][0].toInt() == 0)
                throw plataforma::DbError(
                    QStringLiteral("A movimentação %1 não existe mais: outro terminal a apagou. "
                                   "Confira os saldos novamente.")
                        .arg(desde));
            qint64 saldo = Dinheiro::doBanco(limites.linhas[0][1]).centavos();
            const qint64 ultima = limites.linhas[0][2].toLongLong();

            // A run of consecutive rows that are all off by the same amount moves at once.
            struct Trecho {
                qint64 de = 0, ate = 0, delta = 0;
            } trecho;
            // A run adds its common delta to every row from de to ate in one UPDATE; a delta of 0
            // means no run is open, so nothing is written.
            const auto gravarTrecho = [&] {
                if (trecho.delta == 0) return;
                r.corrigidas += sql::executar(
                    conexao,
                    QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = CAIXA_VATUAL + "
                                   "CAST(:d AS DECIMAL(18,2)) WHERE CAIXA_CODIGO BETWEEN :a AND :b"),
                    {{QStringLiteral("d"), Dinheiro::deCentavos(trecho.delta).paraBanco()},
                     {QStringLiteral("a"), trecho.de},
                     {QStringLiteral("b"), trecho.ate}});
                trecho = {};
            };
            qint64 depois = qint64(desde) - 1;
            for (;;) {
                const sql::Linhas l = lerLote(conexao, depois, kLote);
                for (const auto& linha : l.linhas) {
                    const qint64 codigo = linha[0].toLongLong();
                    saldo += Dinheiro::doBanco(linha[2]).centavos();
                    ++r.lidas;
                    depois = codigo;
                    // A row with no stored balance cannot be shifted by a delta (NULL plus
                    // anything stays NULL in SQL), so it closes the open run and gets the computed
                    // balance directly.
                    if (linha[3].isNull()) {
                        gravarTrecho();
                        r.corrigidas += sql::executar(
                            conexao,
                            QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = CAST(:s AS DECIMAL(18,2)) "
                                           "WHERE CAIXA_CODIGO = :c"),
                            {{QStringLiteral("s"), Dinheiro::deCentavos(saldo).paraBanco()},
                             {QStringLiteral("c"), codigo}});
                        continue;
                    }
                    // The delta is what must be added to the stored value. With a computed 150.00
                    // and a stored 120.00 it is 3000 centavos; following rows that are also 30.00
                    // short join the run instead of getting an UPDATE each.
                    const qint64 delta = saldo - Dinheiro::doBanco(linha[3]).centavos();
                    if (trecho.delta != 0 && delta == trecho.delta) {
                        trecho.ate = codigo;
                        continue;
                    }
                    gravarTrecho();
                    // A row that is already right (delta 0) closes any run and opens none, so it
                    // is never written.
                    if (delta != 0) trecho = {codigo, codigo, delta};
                }
                // Progress is reported once per batch; a false answer throws Cancelado, which
                // unwinds out of inTransaction.
                if (progresso && !progresso(fracao(desde, ultima, depois))) throw Cancelado{};
                if (l.quantidade() < kLote) break;
            }
            gravarTrecho();
            // The change is announced only when some row was actually written.
            if (r.corrigidas > 0) plataforma::Notifier::announce(conexao, plataforma::Entidade::Caixa);
        }, kTentativasDeLancamento);
    } catch (const Cancelado&) {
        return std::nullopt;  // the transaction rolled back: nothing was written
    }
    return r;
}

}  // namespace financas
