/*
 * Counts the notices shown in the main window for one day: birthdays today and this month,
 * receivables and payables due today and this month, and products under their minimum stock. Each
 * figure is one single-value query on the given connection. The receivable and payable queries
 * share their text and differ only in the date range bound to them.
 */
#include "Avisos.h"

#include "ConfigPesquisa.h"
#include "Consultas.h"
#include "Esquema.h"

namespace avisos {

Avisos lerAvisos(const QString& conexao, const QDate& hoje) {
    const cadastros::FiltroFixo estoqueBaixo = cadastros::filtroEstoqueAbaixoDoMinimo();
    // Month bounds: the first day, then one month later minus one day, which gives the 1st to the
    // 30th in a 30-day month.
    const QDate inicioMes(hoje.year(), hoje.month(), 1);
    const QDate fimMes = inicioMes.addMonths(1).addDays(-1);
    const QVariantMap dia = {{QStringLiteral("de"), hoje}, {QStringLiteral("ate"), hoje}};
    const QVariantMap mes = {{QStringLiteral("de"), inicioMes}, {QStringLiteral("ate"), fimMes}};
    const QString receber = QStringLiteral(
        "SELECT SUM(REC_VR_TOTAL) FROM RECEBER WHERE "
        "COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL AND REC_DT_VENCIMENTO BETWEEN :de AND :ate");
    const QString pagar = QStringLiteral(
        "SELECT SUM(PAG_VR_TOTAL) FROM PAGAR WHERE "
        "COALESCE(PAG_VR_PAGO, 0) < PAG_VR_TOTAL AND PAG_DT_VENCIMENTO BETWEEN :de AND :ate");
    // Turns the single SUM into a Dinheiro amount.
    const auto soma = [&](const QString& instrucao, const QVariantMap& valores) {
        return Dinheiro::doBanco(sql::valor(conexao, instrucao, valores));
    };
    const QString aniversarios =
        QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE ") + esquema::EXPRESSAO_ANIVERSARIO;

    Avisos a;
    // The birthday key is month × 100 + day: the 7th of March gives 307. The month query runs from
    // 301 to 331, so it covers any month length.
    a.aniversariantesHoje =
        sql::valor(conexao, aniversarios + QStringLiteral(" = :dia"), {{QStringLiteral("dia"), hoje.month() * 100 + hoje.day()}})
            .toInt();
    a.aniversariantesNoMes = sql::valor(conexao, aniversarios + QStringLiteral(" BETWEEN :de AND :ate"),
                                        {{QStringLiteral("de"), hoje.month() * 100 + 1},
                                         {QStringLiteral("ate"), hoje.month() * 100 + 31}})
                                 .toInt();
    a.receberHoje = soma(receber, dia);
    a.receberNoMes = soma(receber, mes);
    a.pagarHoje = soma(pagar, dia);
    a.pagarNoMes = soma(pagar, mes);
    // The same filter as the product search's "below minimum" view, so the count matches the list
    // that view shows.
    a.produtosAbaixoDoMinimo =
        sql::valor(conexao, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ") + estoqueBaixo.condicao,
                   estoqueBaixo.valores)
            .toInt();
    return a;
}

}  // namespace avisos
