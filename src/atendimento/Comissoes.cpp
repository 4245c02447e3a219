#include "Comissoes.h"

#include <QDateTime>

#include "Consultas.h"

namespace atendimento {

namespace {

// The moment an attendance was finalized, as the index of finalizations is built on it: the
// statement must use exactly this expression for the index to serve the period.
const QString kMomento = QStringLiteral("COALESCE(ATE_FINALIZADO, ATE_FIM, ATE_INICIO)");

}  // namespace

namespace {

// Every line of the period with its figures, in no particular order.
ConsultaComissoes linhasDoPeriodo(const FiltroComissoes& f) {
    // The line's total and rate are taken as exact decimals (an older database may keep them
    // as floating numbers): total in reais times rate in per cent is the commission in
    // centavos, rounded half away from zero.
    const QString linhas = QStringLiteral(
        "SELECT ATE_PROFISSIONAL AS PROFISSIONAL, "
        "COALESCE(F.FUN_NOME, 'FUNCIONÁRIO ' || LPAD(CAST(ATE_PROFISSIONAL AS VARCHAR(10)), 4, '0') || ' (EXCLUÍDO)') AS PROFISSIONAL_NOME, "
        "ATE_CODIGO, ATE_NOME, %1 AS FINALIZADO_EM, CAST(%1 AS DATE) AS FINALIZADO_DIA, "
        "IIF(ATE_FINALIZADO IS NULL, 1, 0) AS DATA_ESTIMADA, "
        "S.ASER_CODIGO, S.ASER_SERVICO, S.ASER_NOME, S.ASER_QUANTIDADE, "
        "CAST(COALESCE(S.ASER_VR_TOTAL, 0) AS DECIMAL(18,2)) AS VALOR_SERVICO, "
        "CAST(COALESCE(S.ASER_COMISSAO, SV.SER_COMISSAO, 0) AS DECIMAL(18,6)) AS PERCENTUAL, "
        "IIF(S.ASER_COMISSAO IS NULL, 1, 0) AS PERCENTUAL_ESTIMADO "
        "FROM ATENDIMENTOS "
        "JOIN ATENDIMENTOS_SERVICOS S ON S.ASER_ATENDIMENTO = ATE_CODIGO "
        "LEFT JOIN SERVICOS SV ON SV.SER_CODIGO = S.ASER_SERVICO "
        "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = ATE_PROFISSIONAL "
        "WHERE %1 >= :inicio AND %1 < :depois AND ATE_STATUS = 1 AND ATE_PROFISSIONAL IS NOT NULL%2")
                               .arg(kMomento, f.profissional ? QStringLiteral(" AND ATE_PROFISSIONAL = :profissional")
                                                             : QString());
    ConsultaComissoes c;
    c.sql = QStringLiteral(
                "SELECT L.*, CAST(L.VALOR_SERVICO * 100 AS BIGINT) AS VALOR_CENTAVOS, "
                "CAST(ROUND(L.VALOR_SERVICO * L.PERCENTUAL, 0) AS BIGINT) AS COMISSAO_CENTAVOS, "
                "CAST(ROUND(L.VALOR_SERVICO * L.PERCENTUAL, 0) / 100 AS DECIMAL(18,2)) AS COMISSAO, "
                "CASE WHEN L.PERCENTUAL_ESTIMADO = 1 AND L.DATA_ESTIMADA = 1 THEN CAST('% atual, data estimada' AS VARCHAR(40)) "
                "WHEN L.PERCENTUAL_ESTIMADO = 1 THEN CAST('% atual' AS VARCHAR(40)) "
                "WHEN L.DATA_ESTIMADA = 1 THEN CAST('data estimada' AS VARCHAR(40)) END AS OBSERVACAO "
                "FROM (%1) L")
                .arg(linhas);
    c.valores.insert(QStringLiteral("inicio"), QDateTime(f.inicio, QTime(0, 0)));
    c.valores.insert(QStringLiteral("depois"), QDateTime(f.fim.addDays(1), QTime(0, 0)));
    if (f.profissional) c.valores.insert(QStringLiteral("profissional"), *f.profissional);
    return c;
}

}  // namespace

ConsultaComissoes consultaComissoes(const FiltroComissoes& f) {
    ConsultaComissoes c = linhasDoPeriodo(f);
    c.sql = QStringLiteral("SELECT * FROM (%1) O ORDER BY O.PROFISSIONAL_NOME, O.PROFISSIONAL, O.FINALIZADO_EM, "
                           "O.ATE_CODIGO, O.ASER_CODIGO")
                .arg(c.sql);
    return c;
}

std::map<int, ComissaoProfissional> comissoesDoPeriodo(const QString& conexao, const FiltroComissoes& f) {
    // The same lines as the printed list, summed by the database: the totals are the sums of
    // the lines' rounded commissions, to the centavo.
    ConsultaComissoes c = linhasDoPeriodo(f);
    c.sql = QStringLiteral("SELECT T.PROFISSIONAL, MAX(T.PROFISSIONAL_NOME), COUNT(*), SUM(T.VALOR_CENTAVOS), "
                           "SUM(T.COMISSAO_CENTAVOS), SUM(T.PERCENTUAL_ESTIMADO), SUM(T.DATA_ESTIMADA) "
                           "FROM (%1) T GROUP BY T.PROFISSIONAL")
                .arg(c.sql);
    const sql::Linhas l = sql::linhas(conexao, c.sql, c.valores);
    std::map<int, ComissaoProfissional> r;
    for (const auto& linha : l.linhas) {
        ComissaoProfissional& p = r[linha[0].toInt()];
        p.nome = linha[1].toString();
        p.linhas = linha[2].toInt();
        p.servicos = Dinheiro::deCentavos(linha[3].toLongLong());
        p.comissao = Dinheiro::deCentavos(linha[4].toLongLong());
        p.percentuaisEstimados = linha[5].toInt();
        p.datasEstimadas = linha[6].toInt();
    }
    return r;
}

ComissaoProfissional comissaoDeServicos(const QString& conexao, int profissional, QDate inicio, QDate fim) {
    const auto r = comissoesDoPeriodo(conexao, FiltroComissoes{inicio, fim, profissional});
    const auto it = r.find(profissional);
    return it == r.end() ? ComissaoProfissional{} : it->second;
}

}  // namespace atendimento
