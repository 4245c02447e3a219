/*
 * Reads what the client's card shows: the contact row, a page of visits newest first with the
 * names of their lines, the twelve-month figures over finalized visits and bookings, and the
 * receivables still open. Each reader sends its own statements through sql::linhas or sql::valor
 * on the named connection and turns the row into a plain struct. lerFicha calls the contact, the
 * figures, the receivables (when asked) and the first page inside one plataforma::Transaction, and
 * commits only after all of them have returned. A later page is asked for by passing back the
 * position of the last visit shown, PaginaDeVisitas::fim(), as depoisDe.
 */
#include "FichaDoCliente.h"

#include "Agenda.h"
#include "Atendimentos.h"
#include "Consultas.h"
#include "Estorno.h"
#include "Transaction.h"

namespace atendimento {

namespace {

const QString P_C = QStringLiteral("c");

// A NULL or invalid value gives an empty optional, so a status never confirmed stays apart from a
// stored 0.
std::optional<int> inteiroDe(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toInt();
}

QDateTime momentoDe(const QVariant& v) {
    return v.isNull() ? QDateTime() : v.toDateTime();
}

// Midnight of the day, used as a bound that is included at the start and excluded at the end of a
// range.
QDateTime inicioDoDia(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// The lines' names of one visit, in the order they were added, as one text (a text column,
// not a blob: the card reads fifty of them at once). The visit's few lines are sorted by key
// ("+ 0": never by walking the whole table's primary key in order).
QString nomesDasLinhas(const char* tabela, const char* nome, const char* atendimento, const char* chave) {
    // The subquery refers to V.ATE_CODIGO, so it only works inside visitasDoCliente's statement,
    // where the page's rows are aliased V. For example, lines named "CORTE" and "ESCOVA", added in
    // that order, give "CORTE, ESCOVA". Each name is trimmed first.
    return QStringLiteral("(SELECT CAST(LIST(L.N, ', ') AS VARCHAR(4000)) FROM (SELECT TRIM(X.%2) AS N FROM %1 X "
                          "WHERE X.%3 = V.ATE_CODIGO ORDER BY X.%4 + 0) L)")
        .arg(QLatin1String(tabela), QLatin1String(nome), QLatin1String(atendimento), QLatin1String(chave));
}

}  // namespace

// QDate::addMonths keeps the day of the month and clamps it to the last day when the earlier month
// is shorter.
Periodo ultimosDozeMeses(const QDate& hoje) { return {hoje.addMonths(-12), hoje}; }

// Any status other than 1 or 2 reads as open, and so does an empty one.
QString situacaoDaVisita(const std::optional<int>& status) {
    if (status && *status == kFinalizado) return QStringLiteral("FINALIZADO");
    if (status && *status == kEstornado) return QStringLiteral("ESTORNADO");
    return QStringLiteral("EM ABERTO");
}

std::optional<ContatoDoCliente> contatoDoCliente(const QString& conexao, int cliente) {
    const sql::Linhas l = sql::linhas(
        conexao,
        QStringLiteral("SELECT CLI_NOME, CLI_APELIDO, CLI_TELEFONE, CLI_CELULAR, CLI_FAX, CLI_EMAIL, CLI_NASCIMENTO, "
                       "CLI_OBS FROM CLIENTES WHERE CLI_CODIGO = :c"),
        {{P_C, cliente}});
    if (l.vazio()) return std::nullopt;
    const auto& r = l.linhas[0];
    ContatoDoCliente c;
    c.codigo = cliente;
    c.nome = r[0].toString().trimmed();
    c.apelido = r[1].toString().trimmed();
    c.telefone = r[2].toString().trimmed();
    c.celular = r[3].toString().trimmed();
    c.fax = r[4].toString().trimmed();
    c.email = r[5].toString().trimmed();
    c.nascimento = r[6].isNull() ? QDate() : r[6].toDate();
    // The notes may come back as bytes, which are decoded as UTF-8, or as text. Unlike the other
    // fields they are not trimmed.
    c.observacoes = r[7].typeId() == QMetaType::QByteArray ? QString::fromUtf8(r[7].toByteArray()) : r[7].toString();
    return c;
}

PaginaDeVisitas visitasDoCliente(const QString& conexao, int cliente, const std::optional<PosicaoDasVisitas>& depoisDe,
                                 int quantas) {
    // The client's visits read in order off the index (client, start, code), newest first,
    // cut to one row more than the page (to know whether older ones remain); names and lines
    // are read for those rows only.
    QVariantMap valores{{P_C, cliente}, {QStringLiteral("n"), quantas + 1}};
    // Continues strictly after the last visit shown. If it started at T with code 40, the next
    // page takes visits that started before T, or that started at T with a code below 40. The
    // first condition keeps the scan within the index range, and the same moment is bound twice,
    // once for each placeholder.
    QString depois;
    if (depoisDe) {
        depois = QStringLiteral(" AND A.ATE_INICIO <= :i1 AND (A.ATE_INICIO < :i2 OR A.ATE_CODIGO < :k)");
        valores.insert(QStringLiteral("i1"), depoisDe->inicio);
        valores.insert(QStringLiteral("i2"), depoisDe->inicio);
        valores.insert(QStringLiteral("k"), depoisDe->codigo);
    }
    // The inner FIRST :n is ordered like the index, including the client column, so that it can
    // read the index in order. The outer query sorts just those rows again and runs the two name
    // subqueries on them alone.
    const QString consulta =
        QStringLiteral("SELECT V.ATE_CODIGO, V.ATE_INICIO, V.ATE_STATUS, V.ATE_TOTAL, "
                       "(SELECT F.FUN_NOME FROM FUNCIONARIOS F WHERE F.FUN_CODIGO = V.ATE_PROFISSIONAL), %1, %2 "
                       "FROM (SELECT FIRST :n A.ATE_CODIGO, A.ATE_INICIO, A.ATE_STATUS, A.ATE_TOTAL, A.ATE_PROFISSIONAL "
                       "FROM ATENDIMENTOS A WHERE A.ATE_CLIENTE = :c%3 "
                       "ORDER BY A.ATE_CLIENTE DESC, A.ATE_INICIO DESC, A.ATE_CODIGO DESC) V "
                       "ORDER BY V.ATE_INICIO DESC, V.ATE_CODIGO DESC")
            .arg(nomesDasLinhas("ATENDIMENTOS_SERVICOS", "ASER_NOME", "ASER_ATENDIMENTO", "ASER_CODIGO"),
                 nomesDasLinhas("ATENDIMENTOS_PRODUTOS", "APROD_NOME", "APROD_ATENDIMENTO", "APROD_CODIGO"), depois);
    const sql::Linhas l = sql::linhas(conexao, consulta, valores);
    PaginaDeVisitas p;
    // At most quantas rows are kept. With quantas 50, up to 51 rows are read; if a 51st comes back
    // it only sets haMais and is never shown.
    for (int i = 0; i < l.quantidade() && i < quantas; ++i) {
        const auto& r = l.linhas[size_t(i)];
        VisitaDoCliente v;
        v.codigo = r[0].toInt();
        v.inicio = momentoDe(r[1]);
        v.status = inteiroDe(r[2]);
        v.total = Dinheiro::doBanco(r[3]);
        v.profissional = r[4].toString().trimmed();
        v.servicos = r[5].toString();
        v.produtos = r[6].toString();
        p.visitas.push_back(std::move(v));
    }
    p.haMais = l.quantidade() > quantas;
    return p;
}

ResumoDoCliente resumoDoCliente(const QString& conexao, int cliente, const QDate& hoje) {
    ResumoDoCliente r;
    r.periodo = ultimosDozeMeses(hoje);
    // The end bound is midnight after hoje and is excluded, so visits during the whole of hoje
    // count.
    const QVariantMap periodo{{P_C, cliente},
                              {QStringLiteral("de"), inicioDoDia(r.periodo.de)},
                              {QStringLiteral("ate"), inicioDoDia(r.periodo.ate.addDays(1))}};
    const sql::Linhas gasto = sql::linhas(
        conexao,
        QStringLiteral("SELECT COUNT(*), SUM(ATE_TOTAL) FROM ATENDIMENTOS WHERE ATE_CLIENTE = :c "
                       "AND ATE_INICIO >= :de AND ATE_INICIO < :ate AND ATE_STATUS = %1")
            .arg(kFinalizado),
        periodo);
    // COUNT with SUM always gives exactly one row, even when no visit matches, so row 0 can be
    // read directly.
    r.visitas = gasto.linhas[0][0].toInt();
    r.gasto = Dinheiro::doBanco(gasto.linhas[0][1]);
    if (r.visitas > 0) {
        const qint64 c = r.gasto.centavos();
        const qint64 meio = r.visitas / 2;
        // The average is rounded half away from zero with integer division. With 10001 centavos
        // over 2 visits, meio is 1 and (10001 + 1) / 2 gives 5001. With −10001, the sign is taken
        // off, the value is rounded the same way, and the result is −5001.
        r.ticketMedio = Dinheiro::deCentavos(c >= 0 ? (c + meio) / r.visitas : -((-c + meio) / r.visitas));
    }
    // The newest finalized visit: the client's range of the index walked from its newest end.
    r.ultimaVisita = momentoDe(sql::valor(
        conexao,
        QStringLiteral("SELECT FIRST 1 ATE_INICIO FROM ATENDIMENTOS WHERE ATE_CLIENTE = :c AND ATE_STATUS = %1 "
                       "ORDER BY ATE_CLIENTE DESC, ATE_INICIO DESC")
            .arg(kFinalizado),
        {{P_C, cliente}}));
    // HAGE_DATA is compared with the dates themselves, so both ends of the period are included.
    const sql::Linhas agenda = sql::linhas(
        conexao,
        QStringLiteral("SELECT COUNT(*), SUM(IIF(HAGE_STATUS = %1, 1, 0)), SUM(IIF(HAGE_STATUS = %2, 1, 0)) "
                       "FROM HORARIOS_AGENDADOS WHERE HAGE_CLIENTE = :c AND HAGE_DATA >= :de AND HAGE_DATA <= :ate")
            .arg(agenda::kNaoCompareceu)
            .arg(agenda::kCancelado),
        {{P_C, cliente}, {QStringLiteral("de"), r.periodo.de}, {QStringLiteral("ate"), r.periodo.ate}});
    r.agendamentos = agenda.linhas[0][0].toInt();
    r.faltas = agenda.linhas[0][1].toInt();
    r.cancelamentos = agenda.linhas[0][2].toInt();
    return r;
}

// Only receivables that are not fully received take part. "Overdue" means due strictly before
// hoje, and hoje is bound once under each of two names.
ReceberDoCliente receberDoCliente(const QString& conexao, int cliente, const QDate& hoje) {
    const sql::Linhas l = sql::linhas(
        conexao,
        QStringLiteral("SELECT COUNT(*), SUM(REC_VR_TOTAL - COALESCE(REC_VR_RECEBIDO, 0)), "
                       "SUM(IIF(REC_DT_VENCIMENTO < :h1, 1, 0)), "
                       "SUM(IIF(REC_DT_VENCIMENTO < :h2, REC_VR_TOTAL - COALESCE(REC_VR_RECEBIDO, 0), 0)) "
                       "FROM RECEBER WHERE REC_CLIENTE = :c AND COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL"),
        {{P_C, cliente}, {QStringLiteral("h1"), hoje}, {QStringLiteral("h2"), hoje}});
    ReceberDoCliente r;
    r.contas = l.linhas[0][0].toInt();
    r.emAberto = Dinheiro::doBanco(l.linhas[0][1]);
    r.contasVencidas = l.linhas[0][2].toInt();
    r.vencido = Dinheiro::doBanco(l.linhas[0][3]);
    return r;
}

// The transaction opens before the first read, so every figure comes from the same moment. When
// the contact is missing, the function returns before commit.
std::optional<FichaDoCliente> lerFicha(const QString& conexao, int cliente, const QDate& hoje, bool comReceber) {
    plataforma::Transaction t(conexao);
    auto contato = contatoDoCliente(conexao, cliente);
    if (!contato) return std::nullopt;
    FichaDoCliente f;
    f.contato = std::move(*contato);
    f.resumo = resumoDoCliente(conexao, cliente, hoje);
    if (comReceber) f.receber = receberDoCliente(conexao, cliente, hoje);
    f.visitas = visitasDoCliente(conexao, cliente);
    t.commit();
    return f;
}

}  // namespace atendimento
