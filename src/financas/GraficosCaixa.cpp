#include "GraficosCaixa.h"

#include "Consultas.h"
#include "DescricaoContas.h"
#include "FiltroCaixa.h"
#include "FiltroReceber.h"

namespace financas {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The sums every cash chart reads, over rows of a derived table or of CAIXA itself.
QString somas() {
    return q("COUNT(*) AS LANCAMENTOS, SUM(COALESCE(CAIXA_ENTRADA, 0)) AS ENTRADA, "
             "SUM(COALESCE(CAIXA_SAIDA, 0)) AS SAIDA, SUM(%1) AS LUCRO")
        .arg(expressaoLucroCaixa());
}

void lerSomas(const sql::Linhas& l, int i, PontoCaixa& p) {
    p.lancamentos = l.valor(i, q("LANCAMENTOS")).toInt();
    p.entrada = Dinheiro::deCentavos(l.centavos(i, q("ENTRADA")));
    p.saida = Dinheiro::deCentavos(l.centavos(i, q("SAIDA")));
    p.lucro = Dinheiro::deCentavos(l.centavos(i, q("LUCRO")));
}

// Points 1..n, each filled from the row whose PERIODO is its number.
std::vector<PontoCaixa> porPeriodo(const sql::Linhas& l, int n) {
    std::vector<PontoCaixa> pontos(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pontos[size_t(i)].periodo = i + 1;
    for (int i = 0; i < l.quantidade(); ++i) {
        const int p = l.valor(i, q("PERIODO")).toInt();
        if (p >= 1 && p <= n) lerSomas(l, i, pontos[size_t(p - 1)]);
    }
    return pontos;
}

}  // namespace

std::vector<PontoCaixa> caixaPorMes(const QString& conexao, int ano) {
    // A range of days, so the index of the date serves it.
    const sql::Linhas l = sql::linhas(
        conexao,
        q("SELECT EXTRACT(MONTH FROM CAIXA_DATA) AS PERIODO, %1 FROM CAIXA "
          "WHERE CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim GROUP BY 1")
            .arg(somas()),
        {{q("inicio"), QDate(ano, 1, 1)}, {q("fim"), QDate(ano, 12, 31)}});
    return porPeriodo(l, 12);
}

std::vector<PontoCaixa> caixaPorDia(const QString& conexao, int ano, int mes) {
    const QDate inicio(ano, mes, 1);
    const sql::Linhas l = sql::linhas(
        conexao,
        q("SELECT EXTRACT(DAY FROM CAIXA_DATA) AS PERIODO, %1 FROM CAIXA "
          "WHERE CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim GROUP BY 1")
            .arg(somas()),
        {{q("inicio"), inicio}, {q("fim"), inicio.addMonths(1).addDays(-1)}});
    return porPeriodo(l, inicio.daysInMonth());
}

std::vector<PontoCaixa> caixaPorForma(const QString& conexao, QDate dia) {
    // An employee-pay row keeps its payment's code where the form goes; no form of payment
    // is made of digits alone.
    const sql::Linhas l = sql::linhas(
        conexao,
        q("SELECT CATEGORIA, %1 FROM (SELECT CASE "
          "WHEN CAIXA_FPAGAMENTO SIMILAR TO '[0-9]+' THEN CAST(:pagamentos AS VARCHAR(30)) "
          "WHEN TRIM(COALESCE(CAIXA_FPAGAMENTO, '')) = '' THEN CAST(:semforma AS VARCHAR(30)) "
          "ELSE CAIXA_FPAGAMENTO END AS CATEGORIA, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, "
          "CAIXA_VCUSTO, CAIXA_PJUROS FROM CAIXA WHERE CAIXA_DATA = :dia) "
          "GROUP BY CATEGORIA ORDER BY CATEGORIA")
            .arg(somas()),
        {{q("pagamentos"), categoriaPagamentosFuncionarios()},
         {q("semforma"), categoriaSemForma()},
         {q("dia"), dia}});
    std::vector<PontoCaixa> pontos;
    for (int i = 0; i < l.quantidade(); ++i) {
        PontoCaixa p;
        p.categoria = l.valor(i, q("CATEGORIA")).toString().trimmed();
        lerSomas(l, i, p);
        pontos.push_back(p);
    }
    return pontos;
}

std::vector<PontoInadimplencia> inadimplenciaPorMes(const QString& conexao, QDate hoje) {
    const DescricaoContas d = contasAReceber();
    // The open accounts through the index on exactly the expression of the list's "open"
    // status; what is open on each, split by whether it is due before today.
    const QString aberto = q("(%1 - COALESCE(%2, 0))").arg(d.total, d.quitado);
    const sql::Linhas l = sql::linhas(
        conexao,
        q("SELECT EXTRACT(YEAR FROM %1) AS ANO, EXTRACT(MONTH FROM %1) AS MES, "
          "SUM(IIF(%1 < :hoje1, 0, %2)) AS A_VENCER, SUM(IIF(%1 < :hoje2, 0, 1)) AS CONTAS_A_VENCER, "
          "SUM(IIF(%1 < :hoje3, %2, 0)) AS VENCIDO, SUM(IIF(%1 < :hoje4, 1, 0)) AS CONTAS_VENCIDAS "
          "FROM %3 WHERE %4 = 1 AND %1 IS NOT NULL GROUP BY 1, 2 ORDER BY 1, 2")
            .arg(d.vencimento, aberto, d.tabela, expressaoAberta(d)),
        {{q("hoje1"), hoje}, {q("hoje2"), hoje}, {q("hoje3"), hoje}, {q("hoje4"), hoje}});
    std::vector<PontoInadimplencia> pontos;
    for (int i = 0; i < l.quantidade(); ++i) {
        PontoInadimplencia p;
        p.ano = l.valor(i, q("ANO")).toInt();
        p.mes = l.valor(i, q("MES")).toInt();
        p.aVencer = Dinheiro::deCentavos(l.centavos(i, q("A_VENCER")));
        p.vencido = Dinheiro::deCentavos(l.centavos(i, q("VENCIDO")));
        p.contasAVencer = l.valor(i, q("CONTAS_A_VENCER")).toInt();
        p.contasVencidas = l.valor(i, q("CONTAS_VENCIDAS")).toInt();
        pontos.push_back(p);
    }
    return pontos;
}

}  // namespace financas
