/*
 * Reads the team's bookings through two joined statements that return one row per booked service,
 * and blocos folds each run of rows sharing a booking code into one BlocoDaAgenda. diaDaEquipe and
 * semanaDoProfissional fill the WHERE placeholder of BLOCOS with their own filter. chegadasDoDia
 * uses CHEGADAS, whose twelfth column adds the professional's name. profissionaisDaEquipe parses
 * the stored setting with codigosDaLista and matches its codes against the registered
 * professionals.
 */
#include "DiaDaEquipe.h"

#include <QRegularExpression>
#include <QSet>

#include "Configuracao.h"
#include "Consultas.h"

namespace agenda {

namespace {

// The bookings with their services, one row per service (a booking without services gives
// one row with none), ordered so that a booking's rows come together, its services in order.
const char* const BLOCOS =
    "SELECT A.HAGE_CODIGO, A.HAG_PROFISSIONAL, A.HAGE_DATA, A.HAGE_INICIO, A.HAGE_FIM, "
    "A.HAGE_CLIENTE, A.HAGE_DESCRICAO, A.HAGE_STATUS, S.SER_NOME, C.CLI_CELULAR, C.CLI_TELEFONE "
    "FROM HORARIOS_AGENDADOS A "
    "LEFT JOIN CLIENTES C ON C.CLI_CODIGO = A.HAGE_CLIENTE "
    "LEFT JOIN AGENDA_SERVICOS H ON H.HAGS_AGENDAMENTO = A.HAGE_CODIGO "
    "LEFT JOIN SERVICOS S ON S.SER_CODIGO = H.HAGS_SERVICO "
    "WHERE %1 "
    "ORDER BY A.HAG_PROFISSIONAL, A.HAGE_DATA, A.HAGE_INICIO, A.HAGE_CODIGO, H.HAGS_CODIGO";

// The day's arrivals: the same rows with the professional's name, by start.
const char* const CHEGADAS =
    "SELECT A.HAGE_CODIGO, A.HAG_PROFISSIONAL, A.HAGE_DATA, A.HAGE_INICIO, A.HAGE_FIM, "
    "A.HAGE_CLIENTE, A.HAGE_DESCRICAO, A.HAGE_STATUS, S.SER_NOME, C.CLI_CELULAR, C.CLI_TELEFONE, F.FUN_NOME "
    "FROM HORARIOS_AGENDADOS A "
    "LEFT JOIN CLIENTES C ON C.CLI_CODIGO = A.HAGE_CLIENTE "
    "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = A.HAG_PROFISSIONAL "
    "LEFT JOIN AGENDA_SERVICOS H ON H.HAGS_AGENDAMENTO = A.HAGE_CODIGO "
    "LEFT JOIN SERVICOS S ON S.SER_CODIGO = H.HAGS_SERVICO "
    "WHERE A.HAGE_DATA = :d "
    "ORDER BY A.HAGE_INICIO, F.FUN_NOME, A.HAGE_CODIGO, H.HAGS_CODIGO";

// A new block starts whenever a row's booking code differs from the last block's, so each
// booking's rows must be adjacent; both ORDER BY clauses give this by sorting on the booking code
// before the service row. Rows (7, A), (7, B), (9, null) give booking 7 with two services and
// booking 9 with none.
std::vector<BlocoDaAgenda> blocos(const sql::Linhas& l) {
    std::vector<BlocoDaAgenda> v;
    for (const auto& r : l.linhas) {
        const int codigo = r[0].toInt();
        if (v.empty() || v.back().agendamento != codigo) {
            BlocoDaAgenda b;
            b.agendamento = codigo;
            b.profissional = r[1].toInt();
            b.data = r[2].toDate();
            b.inicio = r[3].toTime();
            b.fim = r[4].toTime();
            if (!r[5].isNull()) b.cliente = r[5].toInt();
            b.descricao = r[6].toString().trimmed();
            b.status = r[7].toInt();
            b.celular = r[9].toString().trimmed();
            b.telefone = r[10].toString().trimmed();
            // Only CHEGADAS selects a twelfth column, so blocks read through BLOCOS keep the name
            // empty.
            if (r.size() > 11) b.profissionalNome = r[11].toString().trimmed();
            v.push_back(std::move(b));
        }
        // A service removed from the register since is left out of the names.
        if (!r[8].isNull()) v.back().servicos << r[8].toString().trimmed();
    }
    return v;
}

}  // namespace

std::vector<BlocoDaAgenda> diaDaEquipe(const QString& c, const QDate& dia,
                                       const std::vector<int>& profissionais) {
    // An empty list returns nothing, since it would leave the IN list without codes.
    if (profissionais.empty() || !dia.isValid()) return {};
    QStringList codigos;
    // The codes go into the statement text, not bound values: professionals {3, 5} give IN (3,5).
    for (int p : profissionais) codigos << QString::number(p);
    const QString onde = QStringLiteral("A.HAGE_DATA = :d AND A.HAG_PROFISSIONAL IN (%1)")
                             .arg(codigos.join(QLatin1Char(',')));
    return blocos(sql::linhas(c, QString::fromLatin1(BLOCOS).arg(onde), {{QStringLiteral("d"), dia}}));
}

// Both ends of BETWEEN are included, so a week starting on the 1st reads the 1st through the 7th.
std::vector<BlocoDaAgenda> semanaDoProfissional(const QString& c, int profissional, const QDate& inicio) {
    if (!inicio.isValid()) return {};
    return blocos(sql::linhas(
        c,
        QString::fromLatin1(BLOCOS).arg(
            QStringLiteral("A.HAG_PROFISSIONAL = :p AND A.HAGE_DATA BETWEEN :d1 AND :d2")),
        {{QStringLiteral("p"), profissional},
         {QStringLiteral("d1"), inicio},
         {QStringLiteral("d2"), inicio.addDays(6)}}));
}

std::vector<BlocoDaAgenda> chegadasDoDia(const QString& c, const QDate& dia) {
    if (!dia.isValid()) return {};
    return blocos(sql::linhas(c, QString::fromLatin1(CHEGADAS), {{QStringLiteral("d"), dia}}));
}

// This takes the first match in list order, not the earliest start, so it relies on chegadasDoDia
// ordering by start. A booking starting exactly at agora counts; an awaited one already past its
// start is skipped.
std::optional<int> proximaChegada(const std::vector<BlocoDaAgenda>& chegadas, const QTime& agora) {
    for (const BlocoDaAgenda& b : chegadas)
        if (b.aguardado() && b.inicio >= agora) return b.agendamento;
    return std::nullopt;
}

QString chaveProfissionaisDaAgenda() { return QStringLiteral("AGENDA_PROFISSIONAIS"); }

// Each run of digits is a code, so any separator works and a minus sign is ignored. The text
// "3;x;12;-3;0" gives 3 and 12. A run too long for an int fails toInt and is skipped.
std::vector<int> codigosDaLista(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral("\\d+"));
    std::vector<int> v;
    QSet<int> vistos;
    auto it = numero.globalMatch(texto);
    while (it.hasNext()) {
        bool ok = false;
        const int c = it.next().captured().toInt(&ok);
        if (ok && c > 0 && !vistos.contains(c)) {
            vistos.insert(c);
            v.push_back(c);
        }
    }
    return v;
}

// Codes are matched in setting order against every registered professional, active or not. Only
// when none matches are the active ones returned, in the order profissionaisDaAgenda gives.
std::vector<Profissional> profissionaisDaEquipe(const QString& c) {
    // A database without the setting shows the whole team.
    const std::vector<int> lista =
        codigosDaLista(atendimento::configuracaoGravada(c, chaveProfissionaisDaAgenda()));
    // A blocked employee leaves the default list; one the setting names stays.
    const std::vector<Profissional> todos = profissionaisDaAgenda(c);
    std::vector<Profissional> ativos;
    for (const Profissional& p : todos)
        if (p.ativo) ativos.push_back(p);
    std::vector<Profissional> escolhidos;
    for (int codigo : lista)
        for (const Profissional& p : todos)
            if (p.codigo == codigo) escolhidos.push_back(p);
    return escolhidos.empty() ? ativos : escolhidos;
}

}  // namespace agenda
