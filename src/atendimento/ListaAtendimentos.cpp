/*
 * Describes the attendance list for the grid and works out the totals line beneath it.
 * ordemDaLista turns the chosen view into a plataforma::OrdemGrade: the table, the key, the
 * columns, two computed columns, and a filter with positional values. consultaDosNumeros wraps
 * that same filter as a subquery, so the figures cover exactly the rows listed. numerosDaLista
 * runs it on a read connection, and textoDosNumeros formats it. sqlDosNumerosImpressos adds reais
 * and a label for printing, and diaDeTexto reads a typed day.
 */
#include "ListaAtendimentos.h"

#include <QDateTime>
#include <QRegularExpression>


namespace atendimento {

plataforma::OrdemGrade ordemDaLista(const FiltroAtendimentos& f) {
    plataforma::OrdemGrade o;
    o.tabela = QStringLiteral("ATENDIMENTOS");
    o.chave = QStringLiteral("ATE_CODIGO");
    o.colunaOrdem = QStringLiteral("ATE_INICIO");
    o.colunas = QStringList{QStringLiteral("ATE_CODIGO"),        QStringLiteral("ATE_NOME"),
                            QStringLiteral("PROFISSIONAL_NOME"), QStringLiteral("ATE_TOTAL"),
                            QStringLiteral("ATE_INICIO"),        QStringLiteral("FINALIZADO")};
    o.calculadas = {
        {QStringLiteral("PROFISSIONAL_NOME"),
         QStringLiteral("(SELECT F.FUN_NOME FROM FUNCIONARIOS F WHERE F.FUN_CODIGO = ATE_PROFISSIONAL)"),
         QStringLiteral("Profissional")},
        {QStringLiteral("FINALIZADO"), QStringLiteral("DECODE(ATE_STATUS, 1, 'SIM', 2, 'ESTORNADO', 'NÃO')"),
         QStringLiteral("Finalizado")}};
    o.titulos = {{QStringLiteral("ATE_NOME"), QStringLiteral("Cliente")},
                 {QStringLiteral("ATE_TOTAL"), QStringLiteral("Vr. Total")},
                 {QStringLiteral("ATE_INICIO"), QStringLiteral("Inicio")}};
    // Newest first by default; the open and finalized views switch to oldest first.
    o.descendente = true;
    switch (f.vista) {
        case VistaAtendimentos::NaoFinalizados:
            // A NULL status counts as open.
            o.filtro = QStringLiteral("COALESCE(ATE_STATUS, 0) = 0");
            o.descendente = false;
            break;
        case VistaAtendimentos::Finalizados:
            // Reversed attendances (2) pass this filter too. A NULL status does not, because a
            // comparison with NULL is never true.
            o.filtro = QStringLiteral("ATE_STATUS <> 0");
            o.descendente = false;
            break;
        case VistaAtendimentos::Todos: break;
        case VistaAtendimentos::Dia:
            o.filtro = QStringLiteral("ATE_INICIO >= ? AND ATE_INICIO < ?");
            // The day is a half-open range, from its midnight to the next midnight.
            o.valoresFiltro = {QDateTime(f.dia, QTime(0, 0)), QDateTime(f.dia.addDays(1), QTime(0, 0))};
            break;
        case VistaAtendimentos::Cliente:
            o.filtro = QStringLiteral("ATE_CLIENTE = ?");
            o.valoresFiltro = {f.codigo};
            break;
        case VistaAtendimentos::Profissional:
            o.filtro = QStringLiteral("ATE_PROFISSIONAL = ?");
            o.valoresFiltro = {f.codigo};
            break;
    }
    return o;
}

// nome is used only by the client and professional views.
QString descricaoDaVista(const FiltroAtendimentos& f, const QString& nome) {
    switch (f.vista) {
        case VistaAtendimentos::NaoFinalizados: return QStringLiteral("Não Finalizados");
        case VistaAtendimentos::Finalizados: return QStringLiteral("Finalizados");
        case VistaAtendimentos::Todos: return QStringLiteral("Todos os atendimentos");
        case VistaAtendimentos::Dia: return QStringLiteral("Dia ") + f.dia.toString(QStringLiteral("dd/MM/yyyy"));
        case VistaAtendimentos::Cliente: return QStringLiteral("Cliente: ") + nome;
        case VistaAtendimentos::Profissional: return QStringLiteral("Profissional: ") + nome;
    }
    return {};
}

QString sqlDosNumeros(const QString& listados) {
    // Each amount taken as exact decimals (an older database may keep them as floating
    // numbers) and summed in centavos; the payments of the finalized attendances only, one
    // index probe each.
    const QString centavos = QStringLiteral("CAST(CAST(COALESCE(%1, 0) AS DECIMAL(18,2)) * 100 AS BIGINT)");
    const QString pagos = QStringLiteral(
        "IIF(L.ATE_STATUS = 1, (SELECT SUM(%1) FROM ATENDIMENTOS_PAGAMENTOS P "
        "WHERE P.APAG_ATENDIMENTO = L.ATE_CODIGO AND P.APAG_DESTINO = %2), 0)")
                              .arg(centavos.arg(QStringLiteral("P.APAG_VALOR")));
    // listados must produce ATE_STATUS, ATE_CODIGO and ATE_TOTAL; it is aliased L. The outer
    // COALESCE turns the sums of an empty list into 0.
    return QStringLiteral(
               "SELECT COUNT(*) AS ATENDIMENTOS, "
               "CAST(COALESCE(SUM(IIF(L.ATE_STATUS = 1, %2, 0)), 0) AS BIGINT) AS FINALIZADOS_CENTAVOS, "
               "CAST(COALESCE(SUM(%3), 0) AS BIGINT) AS A_VISTA_CENTAVOS, "
               "CAST(COALESCE(SUM(%4), 0) AS BIGINT) AS A_RECEBER_CENTAVOS, "
               "COALESCE(SUM(IIF(COALESCE(L.ATE_STATUS, 0) = 0, 1, 0)), 0) AS EM_ABERTO, "
               "COALESCE(SUM(IIF(L.ATE_STATUS = 2, 1, 0)), 0) AS ESTORNADOS "
               "FROM (%1) L")
        .arg(listados, centavos.arg(QStringLiteral("L.ATE_TOTAL")), pagos.arg(1), pagos.arg(2));
}

QString sqlDosNumerosImpressos(const QString& listados) {
    // Turns the centavos back into reais for the report, so 1234 prints as 12.34. The label is
    // singular only when the count is exactly 1.
    const QString reais = QStringLiteral("CAST(N.%1_CENTAVOS AS DECIMAL(18,2)) / 100 AS %1");
    return QStringLiteral("SELECT N.*, CAST(IIF(N.ATENDIMENTOS = 1, 'atendimento', 'atendimentos') AS VARCHAR(20)) "
                          "AS ROTULO, %2, %3, %4 FROM (%1) N")
        .arg(sqlDosNumeros(listados), reais.arg(QStringLiteral("FINALIZADOS")), reais.arg(QStringLiteral("A_VISTA")),
             reais.arg(QStringLiteral("A_RECEBER")));
}

std::pair<QString, QVariantList> consultaDosNumeros(const FiltroAtendimentos& f) {
    const plataforma::OrdemGrade o = ordemDaLista(f);
    QString listados = QStringLiteral("SELECT * FROM ") + o.tabela;
    // The filter's ? placeholders go out with o.valoresFiltro, in the same order as in the grid.
    if (!o.filtro.isEmpty()) listados += QStringLiteral(" WHERE ") + o.filtro;
    return {sqlDosNumeros(listados), o.valoresFiltro};
}

NumerosDaLista numerosDaLista(plataforma::ConexaoLeitura& conexao, const FiltroAtendimentos& f) {
    const auto [instrucao, valores] = consultaDosNumeros(f);
    plataforma::ComandoLeitura c(conexao, instrucao);
    c.executar(valores);
    NumerosDaLista n;
    // When no row comes back, every figure stays at zero.
    if (!c.proxima()) return n;
    n.atendimentos = c.valor(0).toInt();
    n.finalizados = Dinheiro::deCentavos(c.valor(1).toLongLong());
    n.aVista = Dinheiro::deCentavos(c.valor(2).toLongLong());
    n.aReceber = Dinheiro::deCentavos(c.valor(3).toLongLong());
    n.emAberto = c.valor(4).toInt();
    n.estornados = c.valor(5).toInt();
    c.fechar();
    return n;
}

QString textoDosNumeros(const NumerosDaLista& n) {
    return QStringLiteral("%1 %2 · Finalizados: %3 (à vista %4, a receber %5) · Em aberto: %6 · Estornados: %7")
        .arg(n.atendimentos)
        .arg(n.atendimentos == 1 ? QStringLiteral("atendimento") : QStringLiteral("atendimentos"))
        .arg(n.finalizados.exibicao(), n.aVista.exibicao(), n.aReceber.exibicao())
        .arg(n.emAberto)
        .arg(n.estornados);
}

std::optional<QDate> diaDeTexto(const QString& texto) {
    // Day and month take one or two digits and the year four, and spaces are allowed around them.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // Year 1 onwards is what the database stores; before it there is no such day.
    if (!d.isValid() || d.year() < 1) return std::nullopt;
    return d;
}

}  // namespace atendimento
