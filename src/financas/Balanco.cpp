#include "Balanco.h"

#include "Consultas.h"
#include "DescricaoContas.h"

namespace financas {

namespace {

// An account with nothing received yet may hold an empty received amount: it counts as 0,
// as in the lists' status filters.
Dinheiro abertoNoPeriodo(const QString& conexao, const DescricaoContas& d, QDate inicio, QDate fim) {
    const QString sql = QStringLiteral(
                            "SELECT SUM(%1 - COALESCE(%2, 0)) FROM %3 WHERE %4 >= :inicio AND %4 <= :fim "
                            "AND COALESCE(%2, 0) < %1")
                            .arg(d.total, d.quitado, d.tabela, d.vencimento);
    return Dinheiro::doBanco(sql::valor(conexao, sql, {{QStringLiteral("inicio"), inicio}, {QStringLiteral("fim"), fim}}));
}

}  // namespace

Balanco calcularBalanco(const QString& conexao, QDate inicio, QDate fim) {
    Balanco b;
    b.receber = abertoNoPeriodo(conexao, contasAReceber(), inicio, fim);
    b.pagar = abertoNoPeriodo(conexao, contasAPagar(), inicio, fim);
    return b;
}

}  // namespace financas
