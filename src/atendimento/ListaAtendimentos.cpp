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
    o.descendente = true;
    switch (f.vista) {
        case VistaAtendimentos::NaoFinalizados:
            o.filtro = QStringLiteral("COALESCE(ATE_STATUS, 0) = 0");
            o.descendente = false;
            break;
        case VistaAtendimentos::Finalizados:
            o.filtro = QStringLiteral("ATE_STATUS <> 0");
            o.descendente = false;
            break;
        case VistaAtendimentos::Todos: break;
        case VistaAtendimentos::Dia:
            o.filtro = QStringLiteral("ATE_INICIO >= ? AND ATE_INICIO < ?");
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

std::optional<QDate> diaDeTexto(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // Year 1 onwards is what the database stores; before it there is no such day.
    if (!d.isValid() || d.year() < 1) return std::nullopt;
    return d;
}

}  // namespace atendimento
