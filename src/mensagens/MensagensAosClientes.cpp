/*
 * Builds the day's messages to clients: booking confirmations, birthday greetings and reminders of
 * overdue receivables. Each message's template is filled with its fields, and what was sent is
 * recorded. The anonymous helpers read the salon's row, fill a Mensagem's client part with
 * cliente() and its sent state with envio(), and each public entry point runs them inside one
 * transaction. Reminders come in pages keyed by client name and code; the pending ones are merged
 * with those already sent on the day into one list order. Numbers are normalised to international
 * digits for wa.me links, and registrarEnvio refuses duplicates before inserting.
 */
#include "MensagensAosClientes.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

#include "Configuracao.h"
#include "Consultas.h"
#include "Esquema.h"
#include "Transaction.h"

namespace mensageria {

namespace {

// Keeps only ASCII 0-9, so digits of other scripts are dropped: "(11) 9876-5432" gives
// "1198765432".
QString soDigitos(const QString& t) {
    QString d;
    for (const QChar ch : t)
        if (ch.isDigit() && ch.unicode() < 128) d += ch;
    return d;
}

// A two-digit area code with no zero in either place: "11" and "21" pass, "01" and "10" fail.
bool dddValido(const QString& ddd) {
    return ddd.size() == 2 && ddd[0] != QLatin1Char('0') && ddd[1] != QLatin1Char('0');
}

// "MARIA DA SILVA" -> "Maria da Silva".
QString comIniciais(const QString& nome) {
    // The first word is always capitalised; later words stay lower case when they are one of these
    // connectives. SkipEmptyParts guarantees each part has a first character to change.
    static const QSet<QString> pequenas = {QStringLiteral("da"), QStringLiteral("de"), QStringLiteral("do"),
                                           QStringLiteral("das"), QStringLiteral("dos"), QStringLiteral("e")};
    QStringList partes = nome.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < partes.size(); ++i)
        if (i == 0 || !pequenas.contains(partes[i])) partes[i][0] = partes[i][0].toUpper();
    return partes.join(QLatin1Char(' '));
}

QString primeiroNome(const QString& nome) {
    // Only the first word, capitalised: "  ANA maria" gives "Ana"; a blank name gives an empty
    // string.
    const QStringList p = nome.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return p.isEmpty() ? QString() : comIniciais(p.first());
}

// "(11) 3333-4444", "(11) 98765-4321"; anything else as stored.
QString telefoneLegivel(const QString& guardado) {
    // Works on the digits alone, so "11 3333 4444" also gives "(11) 3333-4444"; a number with a
    // country code (12 or 13 digits) is returned trimmed, as stored.
    const QString d = soDigitos(guardado);
    if (d.size() == 10) return QStringLiteral("(%1) %2-%3").arg(d.left(2), d.mid(2, 4), d.mid(6));
    if (d.size() == 11) return QStringLiteral("(%1) %2-%3").arg(d.left(2), d.mid(2, 5), d.mid(7));
    return guardado.trimmed();
}

QString texto(const QVariant& v) {
    // Columns read as byte arrays (this file stores texts with toUtf8) are decoded as UTF-8;
    // anything else goes through toString.
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The salon's display name, its phone as messages show it, and the area code used to complete
// clients' local numbers.
struct Salao {
    QString nome, telefone, ddd;
};

Salao salao(const QString& c) {
    // Only the first EMPRESA row is read. With no row every field stays empty, so {salao} and
    // {telefone_salao} fill as empty, and an empty ddd leaves 8- and 9-digit client numbers
    // unusable.
    const sql::Linhas l =
        sql::linhas(c, QStringLiteral("SELECT FIRST 1 EMP_APELIDO, EMP_NOME, EMP_TELEFONE FROM EMPRESA"));
    Salao s;
    if (l.vazio()) return s;
    s.nome = l.linhas[0][0].toString().trimmed();
    // The short name wins; the full name is used only when the short one is blank.
    if (s.nome.isEmpty()) s.nome = l.linhas[0][1].toString().trimmed();
    s.nome = comIniciais(s.nome);
    s.telefone = telefoneLegivel(l.linhas[0][2].toString());
    s.ddd = dddDoSalao(l.linhas[0][2].toString());
    return s;
}

// The client's columns every list reads, in this order, from C.
const QString COLUNAS_CLIENTE =
    QStringLiteral("C.CLI_CODIGO, C.CLI_NOME, C.CLI_CELULAR, C.CLI_TELEFONE, C.CLI_NAO_ENVIAR_MENSAGENS");
// The sent message M and its employee F, in this order.
const QString COLUNAS_ENVIO = QStringLiteral("M.MENV_QUANDO, F.FUN_NOME");

// Fills the client's part of a message from a row whose columns start at `i`.
void cliente(Mensagem& m, const std::vector<QVariant>& r, int i, const Salao& s) {
    // Columns i to i+4 follow COLUNAS_CLIENTE: code, name, mobile, phone, opt-out flag.
    m.cliente = r[i].toInt();
    m.nomeDoCliente = r[i + 1].toString().trimmed();
    const QString celular = r[i + 2].toString().trimmed();
    const QString telefone = r[i + 3].toString().trimmed();
    m.numero = numeroDoCliente(celular, telefone, s.ddd);
    // The number shown is the one the message goes to (the mobile unless only the phone serves).
    const bool telefoneServe = !numeroParaWhatsApp(celular, s.ddd).celular() && numeroParaWhatsApp(telefone, s.ddd).celular();
    // With mobile "3333-4444" (a fixed line) and phone "98765-4321", ddd "11", only the phone is a
    // mobile, so the phone is shown. Otherwise the mobile box is shown unless it is empty.
    m.telefone = telefoneServe || celular.isEmpty() ? telefone : celular;
    m.campos.insert(QStringLiteral("nome"), primeiroNome(m.nomeDoCliente));
    m.campos.insert(QStringLiteral("salao"), s.nome);
    m.campos.insert(QStringLiteral("telefone_salao"), s.telefone);
    // The opt-out flag set to 1 wins over a missing mobile; when neither applies, situacao keeps
    // the value the Mensagem already had.
    if (r[i + 4].toInt() == 1)
        m.situacao = Situacao::NaoQuer;
    else if (!m.numero.celular())
        m.situacao = Situacao::SemCelular;
}

void envio(Mensagem& m, const std::vector<QVariant>& r, int i) {
    // A NULL moment means the LEFT JOIN of juntarEnvio found no sent message, so the situation set
    // by cliente() stands.
    if (r[i].isNull()) return;
    m.situacao = Situacao::Enviada;
    m.enviadaEm = r[i].toDateTime();
    m.enviadaPor = r[i + 1].toString().trimmed();
}

// The first sent message of kind `tipo` matching `condicao` (on M2), joined as M with its
// employee F. The few messages of one booking or client are sorted, never found by walking
// the index of every message's moment.
QString juntarEnvio(int tipo, const QString& condicao) {
    // Rows with no sent message survive the LEFT JOIN with NULL M and F columns. FIRST 1 under the
    // ascending order takes the earliest send, and "+ 0" keeps that sort off the moment's index.
    // %1 is the kind's number and %2 the caller's condition, which may bring its own parameters
    // such as :ano.
    return QStringLiteral(" LEFT JOIN MENSAGENS_ENVIADAS M ON M.MENV_CODIGO = (SELECT FIRST 1 M2.MENV_CODIGO FROM "
                          "MENSAGENS_ENVIADAS M2 WHERE %2 AND M2.MENV_TIPO = %1 AND M2.MENV_ENVIADA = 1 "
                          "ORDER BY M2.MENV_QUANDO + 0) LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = M.MENV_FUNCIONARIO")
        .arg(tipo)
        .arg(condicao);
}

void confirmacoes(const QString& c, const QDate& dia, const Salao& s, const QString& modelo,
                  std::vector<Mensagem>& saida) {
    // Bookings of the day by IX_HAGE_DATA; their services and the message sent, by key.
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral("SELECT H.HAGE_CODIGO, H.HAGE_INICIO, H.HAGE_STATUS, P.FUN_NOME, "
                       "(SELECT CAST(LIST(L.N, ', ') AS VARCHAR(2000)) FROM (SELECT TRIM(S.SER_NOME) AS N FROM "
                       "AGENDA_SERVICOS X JOIN SERVICOS S ON S.SER_CODIGO = X.HAGS_SERVICO WHERE X.HAGS_AGENDAMENTO = "
                       "H.HAGE_CODIGO ORDER BY X.HAGS_CODIGO + 0) L), "
                       "(SELECT SUM(S.SER_PRECO) FROM AGENDA_SERVICOS X JOIN SERVICOS S ON S.SER_CODIGO = "
                       "X.HAGS_SERVICO WHERE X.HAGS_AGENDAMENTO = H.HAGE_CODIGO), ") +
            COLUNAS_CLIENTE + QStringLiteral(", ") + COLUNAS_ENVIO +
            QStringLiteral(" FROM HORARIOS_AGENDADOS H JOIN CLIENTES C ON C.CLI_CODIGO = H.HAGE_CLIENTE "
                           "LEFT JOIN FUNCIONARIOS P ON P.FUN_CODIGO = H.HAG_PROFISSIONAL") +
            juntarEnvio(int(Tipo::Confirmacao), QStringLiteral("M2.MENV_AGENDAMENTO = H.HAGE_CODIGO")) +
            QStringLiteral(" WHERE H.HAGE_DATA = :d AND COALESCE(H.HAGE_STATUS, 1) NOT IN (5, 6) "
                           "ORDER BY H.HAGE_INICIO, C.CLI_NOME, H.HAGE_CODIGO"),
        {{QStringLiteral("d"), dia}});
    // Columns: 0 booking, 1 start, 2 status, 3 professional, 4 service names joined by ", " in the
    // order added, 5 price sum, 6 to 10 the client, 11 and 12 the sent message.
    for (const auto& r : l.linhas) {
        Mensagem m;
        m.tipo = Tipo::Confirmacao;
        m.agendamento = r[0].toInt();
        // The query left out statuses 5 and 6, counting a NULL status as 1.
        m.statusDoAgendamento = r[2].toInt();
        cliente(m, r, 6, s);
        m.campos.insert(QStringLiteral("data"), data(dia));
        m.campos.insert(QStringLiteral("hora"), r[1].toTime().toString(QStringLiteral("HH:mm")));
        m.campos.insert(QStringLiteral("profissional"), comIniciais(r[3].toString()));
        m.campos.insert(QStringLiteral("servicos"), r[4].toString().trimmed());
        // A booking with no services has a NULL sum, so {valor} stays out and preencher tidies the
        // gap it leaves.
        if (!r[5].isNull()) m.campos.insert(QStringLiteral("valor"), Dinheiro::doBanco(r[5]).exibicao());
        envio(m, r, 11);
        // Filled after cliente() has inserted nome, salao and telefone_salao, so the template can
        // use all three.
        m.texto = preencher(modelo, m.campos);
        saida.push_back(std::move(m));
    }
}

void aniversarios(const QString& c, const QDate& dia, const Salao& s, const QString& modelo,
                  std::vector<Mensagem>& saida) {
    // Birthdays are matched as month*100+day: 15 March gives 315, 3 November gives 1103.
    const int chave = dia.month() * 100 + dia.day();
    // In a year without 29 February, those born on it are greeted on the 28th.
    const bool tambem29 = dia.month() == 2 && dia.day() == 28 && !QDate::isLeapYear(dia.year());
    const QString expressao = esquema::EXPRESSAO_ANIVERSARIO;
    QString filtro = expressao + QStringLiteral(" = :a");
    // On 28 February of a non-leap year the filter becomes (expression = :a OR expression = :b),
    // with :a 228 and :b 229.
    if (tambem29) filtro = QStringLiteral("(") + filtro + QStringLiteral(" OR ") + expressao + QStringLiteral(" = :b)");
    // :ano limits the joined greeting to this year's, so last year's does not mark the client as
    // greeted.
    QVariantMap valores{{QStringLiteral("a"), chave}, {QStringLiteral("ano"), dia.year()}};
    if (tambem29) valores.insert(QStringLiteral("b"), 229);
    // The day's few clients by the birthday index, then sorted: ordered by the name index,
    // the engine would walk every client's name.
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral("SELECT ") + COLUNAS_CLIENTE + QStringLiteral(", ") + COLUNAS_ENVIO +
            QStringLiteral(" FROM CLIENTES C") +
            juntarEnvio(int(Tipo::Aniversario),
                        QStringLiteral("M2.MENV_CLIENTE = C.CLI_CODIGO AND M2.MENV_ANO = :ano")) +
            QStringLiteral(" WHERE ") + filtro + QStringLiteral(" ORDER BY C.CLI_NOME || '', C.CLI_CODIGO"),
        valores);
    for (const auto& r : l.linhas) {
        Mensagem m;
        m.tipo = Tipo::Aniversario;
        m.ano = dia.year();
        // Here the client's columns come first (0 to 4), and the sent message follows at 5 and 6.
        cliente(m, r, 0, s);
        m.campos.insert(QStringLiteral("data"), data(dia));
        envio(m, r, 5);
        m.texto = preencher(modelo, m.campos);
        saida.push_back(std::move(m));
    }
}

// The last day a receivable may fall due and still be overdue on `dia` by the setting's days
// (overdue at all: due before the day).
QDate limiteDosLembretes(const QString& c, const QDate& dia) { return dia.addDays(-std::max(1, diasDeAtraso(c))); }

// Whether the client (nome, codigo) comes before the other in the reminders' order.
bool antes(const QString& nomeA, int clienteA, const QString& nomeB, int clienteB) {
    // QString::compare is case-sensitive, by UTF-16 code units. Equal names fall back to the
    // client code, so two entries tie only when they share the code. The page bounds come from the
    // query's ORDER BY LPEN_NOME, LPEN_CLIENTE, and sent reminders are placed against them with
    // this test.
    const int k = nomeA.compare(nomeB);
    return k < 0 || (k == 0 && clienteA < clienteB);
}

// A reminder sent on the day, with its client's place in the list.
struct LembreteEnviado {
    // The name as read from the database, untrimmed, used only for ordering; the message keeps its
    // own trimmed nomeDoCliente.
    QString nome;
    Mensagem m;
};

// The reminders sent on the day, as sent, in the list's order: few (what one salon sends in a
// day), read by the index of the moment sent.
std::vector<LembreteEnviado> lembretesEnviados(const QString& c, const QDate& dia, const Salao& s) {
    // Columns: 0 the text as sent, 1 the name (empty when NULL), 2 to 6 the client, 7 and 8 the
    // moment and employee. The range from the day's midnight up to, but excluding, the next day's
    // covers the whole day.
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral("SELECT M.MENV_TEXTO, COALESCE(C.CLI_NOME, ''), ") + COLUNAS_CLIENTE + QStringLiteral(", ") +
            COLUNAS_ENVIO +
            QStringLiteral(" FROM MENSAGENS_ENVIADAS M JOIN CLIENTES C ON C.CLI_CODIGO = M.MENV_CLIENTE "
                           "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = M.MENV_FUNCIONARIO "
                           "WHERE M.MENV_QUANDO >= :d0 AND M.MENV_QUANDO < :d1 AND M.MENV_TIPO = 3 AND M.MENV_ENVIADA = 1"),
        {{QStringLiteral("d0"), QDateTime(dia, QTime(0, 0))}, {QStringLiteral("d1"), QDateTime(dia.addDays(1), QTime(0, 0))}});
    std::vector<LembreteEnviado> enviados;
    for (const auto& r : l.linhas) {
        LembreteEnviado e;
        e.nome = r[1].toString();
        e.m.tipo = Tipo::Lembrete;
        cliente(e.m, r, 2, s);
        // Replaces the situation cliente() chose; envio() then marks it Enviada, since every row
        // here has a moment.
        e.m.situacao = Situacao::AEnviar;
        envio(e.m, r, 7);
        // Shows the stored text, not the template refilled, so later changes to the template or
        // the debt do not alter what is listed as sent.
        e.m.texto = texto(r[0]);
        enviados.push_back(std::move(e));
    }
    // The stable sort keeps entries of equal position in the order the query returned them.
    std::stable_sort(enviados.begin(), enviados.end(), [](const LembreteEnviado& a, const LembreteEnviado& b) {
        return antes(a.nome, a.m.cliente, b.nome, b.m.cliente);
    });
    return enviados;
}

// A page of reminders: up to `quantos` clients still to remind after `depoisDe`, taken from
// the pending reminders the database keeps per client (by name and code, straight off
// IX_LPEN_NOME_CLIENTE: the due-date condition is kept off its index on purpose), with their
// receivables overdue on the day (by IX_RECEBER_CLIENTE_VENCIMENTO), and the reminders sent
// on the day that fall in the page's stretch of the list.
PaginaDeLembretes paginaDeLembretes(const QString& c, const QDate& dia, const Salao& s, const QString& modelo,
                                    const std::vector<LembreteEnviado>& enviados,
                                    const std::optional<PosicaoDosLembretes>& depoisDe, int quantos) {
    // A page size of zero or less is raised to 1.
    quantos = std::max(1, quantos);
    QString filtro = QStringLiteral("L.LPEN_VENCIMENTO + 0 <= :limite");
    QVariantMap valores{{QStringLiteral("limite"), limiteDosLembretes(c, dia)}, {QStringLiteral("d"), dia}};
    if (depoisDe) {
        // The first condition starts the walk on the index; the second, kept off every index,
        // only passes over the clients of that same name already listed.
        filtro += QStringLiteral(" AND L.LPEN_NOME >= :nome1 AND (L.LPEN_NOME || '' > :nome2 OR L.LPEN_CLIENTE + 0 > :cliente)");
        // Keyset paging from the last client of the previous page (N, K): rows with a name after
        // N, or name N and a code after K. The name is bound twice, once per condition. After
        // ("Silva", 40), ("Silva", 41) and ("Souza", 7) pass; ("Silva", 40) does not.
        valores.insert(QStringLiteral("nome1"), depoisDe->nome);
        valores.insert(QStringLiteral("nome2"), depoisDe->nome);
        valores.insert(QStringLiteral("cliente"), depoisDe->cliente);
    }
    // One client more than asked tells whether another page follows.
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral("SELECT P.LPEN_CLIENTE, P.LPEN_NOME, R.REC_CODIGO, R.REC_DT_VENCIMENTO, R.REC_VR_TOTAL, "
                       "COALESCE(R.REC_VR_RECEBIDO, 0), ") +
            COLUNAS_CLIENTE +
            QStringLiteral(" FROM (SELECT FIRST %1 L.LPEN_CLIENTE, L.LPEN_NOME FROM LEMBRETES_PENDENTES L WHERE %2 "
                           "ORDER BY L.LPEN_NOME, L.LPEN_CLIENTE) P "
                           "JOIN CLIENTES C ON C.CLI_CODIGO = P.LPEN_CLIENTE "
                           "JOIN RECEBER R ON R.REC_CLIENTE = P.LPEN_CLIENTE AND R.REC_DT_VENCIMENTO < :d "
                           "AND COALESCE(R.REC_VR_RECEBIDO, 0) < R.REC_VR_TOTAL "
                           "ORDER BY P.LPEN_NOME, P.LPEN_CLIENTE, R.REC_DT_VENCIMENTO, R.REC_CODIGO")
                .arg(quantos + 1)
                .arg(filtro),
        valores);
    const QDate limite = limiteDosLembretes(c, dia);
    PaginaDeLembretes pagina;
    std::vector<LembreteEnviado> aEnviar;
    int clientes = 0;
    // One client's rows are adjacent, one per receivable due before the day and not fully paid.
    // The inner loop consumes them and leaves i on the next client's first row. A pending client
    // with no such receivable has no row after the join, so it neither counts nor shows. With
    // quantos 2 and clients A (two rows), B, C: A and B are listed, C sets haMais, and fim stays
    // at B.
    for (std::size_t i = 0; i < l.linhas.size();) {
        const int codigoCliente = l.linhas[i][0].toInt();
        if (++clientes > quantos) {
            pagina.haMais = true;
            break;
        }
        LembreteEnviado e;
        e.nome = l.linhas[i][1].toString();
        Mensagem& m = e.m;
        m.tipo = Tipo::Lembrete;
        cliente(m, l.linhas[i], 6, s);
        Dinheiro total;
        QDate maisAntigo;
        // devido needs one receivable due on or before limite. Those due between limite and the
        // day still join the sum, the account list and the oldest date.
        bool devido = false;
        for (; i < l.linhas.size() && l.linhas[i][0].toInt() == codigoCliente; ++i) {
            const auto& r = l.linhas[i];
            // Every joined receivable goes on the message, so registrarEnvio can check and link
            // each one.
            m.contas.push_back(r[2].toInt());
            // What is still open: total minus received, a NULL received read as 0 by the query.
            total += Dinheiro::doBanco(r[4]) - Dinheiro::doBanco(r[5]);
            const QDate venc = r[3].toDate();
            if (!maisAntigo.isValid() || venc < maisAntigo) maisAntigo = venc;
            if (venc <= limite) devido = true;
        }
        // fim advances even for a client skipped just below, so the next page starts after it.
        pagina.fim = {e.nome, m.cliente};
        if (!devido) continue;  // the kept row and the receivables disagree: nothing overdue to remind
        m.campos.insert(QStringLiteral("valor"), total.exibicao());
        m.campos.insert(QStringLiteral("vencimento"), data(maisAntigo));
        m.texto = preencher(modelo, m.campos);
        aEnviar.push_back(std::move(e));
    }
    // The reminders sent on the day after the page's start and up to its end (to the list's
    // end on the last page), in their places.
    std::vector<const LembreteEnviado*> juntos;
    // Pointers into aEnviar and enviados stay valid because neither vector changes from here on,
    // and both outlive juntos.
    for (const LembreteEnviado& e : aEnviar) juntos.push_back(&e);
    for (const LembreteEnviado& e : enviados) {
        // Sent reminders at or before the page's start belong to earlier pages; with another page
        // to come, those after fim belong to later ones. With depoisDe (Ana, 3) and fim (Bia, 9):
        // (Ana, 3) is skipped, (Bia, 9) kept, (Caio, 1) left for later.
        if (depoisDe && !antes(depoisDe->nome, depoisDe->cliente, e.nome, e.m.cliente)) continue;
        if (pagina.haMais && antes(pagina.fim.nome, pagina.fim.cliente, e.nome, e.m.cliente)) continue;
        juntos.push_back(&e);
    }
    // aEnviar was pushed first, so for the same client the stable sort puts the pending reminder
    // before a sent one.
    std::stable_sort(juntos.begin(), juntos.end(), [](const LembreteEnviado* a, const LembreteEnviado* b) {
        return antes(a->nome, a->m.cliente, b->nome, b->m.cliente);
    });
    for (const LembreteEnviado* e : juntos) pagina.mensagens.push_back(e->m);
    return pagina;
}

// How many clients still to remind on the day (IX_LPEN_VENCIMENTO, one range).
int lembretesPendentes(const QString& c, const QDate& dia) {
    // Counts rows of LEMBRETES_PENDENTES only, with the same limit as the pages and without
    // reading RECEBER.
    return sql::valor(c,
                      QStringLiteral("SELECT COUNT(*) FROM LEMBRETES_PENDENTES WHERE LPEN_VENCIMENTO <= :limite"),
                      {{QStringLiteral("limite"), limiteDosLembretes(c, dia)}})
        .toInt();
}

}  // namespace

// A value outside the three cases gives an empty string.
QString nomeDoTipo(Tipo tipo) {
    switch (tipo) {
        case Tipo::Confirmacao: return QStringLiteral("Confirmação");
        case Tipo::Aniversario: return QStringLiteral("Aniversário");
        case Tipo::Lembrete: return QStringLiteral("Lembrete");
    }
    return {};
}

const std::vector<Tipo>& tipos() {
    // The three kinds once each, in this order; modelos() fills its defaults by walking it.
    static const std::vector<Tipo> t = {Tipo::Confirmacao, Tipo::Aniversario, Tipo::Lembrete};
    return t;
}

// Drops a trunk 0, then a 55 country code, then a carrier code, and takes the first two of the 10
// or 11 digits left. "0 21 11 98765-4321" gives 02111987654321, then 2111987654321 (13 digits,
// carrier 21 dropped), so "11". "+55 11 3333-4444" also gives "11". Any other length or an invalid
// pair gives an empty string.
QString dddDoSalao(const QString& telefoneDoSalao) {
    QString d = soDigitos(telefoneDoSalao);
    if (d.startsWith(QLatin1Char('0'))) d = d.mid(1);
    if ((d.size() == 12 || d.size() == 13) && d.startsWith(QStringLiteral("55"))) d = d.mid(2);
    if (d.size() == 12 || d.size() == 13) d = d.mid(2);  // a carrier code after the trunk 0
    if (d.size() != 10 && d.size() != 11) return {};
    const QString ddd = d.left(2);
    return dddValido(ddd) ? ddd : QString();
}

// For a mobile, returns its digits with the country code. A Brazilian fixed line comes back as
// Fixo with no digits; anything unusable comes back with the Numero as default-constructed.
Numero numeroParaWhatsApp(const QString& guardado, const QString& ddd) {
    Numero n;
    const QString bruto = guardado.trimmed();
    QString d = soDigitos(bruto);
    if (d.isEmpty()) return n;
    // Written as international: "+1 212 555 1234", "0044 20 7946 0000". Brazil's own go on below.
    const bool internacional = bruto.startsWith(QLatin1Char('+')) || d.startsWith(QStringLiteral("00"));
    if (internacional) {
        if (d.startsWith(QStringLiteral("00"))) d = d.mid(2);
        if (!d.startsWith(QStringLiteral("55"))) {
            // A foreign number counts as a mobile whenever it has 8 to 15 digits; nothing else is
            // checked.
            if (d.size() >= 8 && d.size() <= 15) {
                n.situacao = Numero::Celular;
                n.digitos = d;
            }
            return n;
        }
        // +55 and 0055 go on as national numbers under the rules below.
        d = d.mid(2);
    } else if (d.startsWith(QLatin1Char('0'))) {
        d = d.mid(1);
        // A carrier code between the trunk 0 and the area code: "0 21 11 98765-4321".
        if (d.size() == 12 || d.size() == 13) d = d.mid(2);
    } else if ((d.size() == 12 || d.size() == 13) && d.startsWith(QStringLiteral("55"))) {
        d = d.mid(2);
    }
    // A number without area code takes the salon's: "98765-4321" with ddd "11" becomes
    // 11987654321; with no valid ddd the number is refused.
    if (d.size() == 8 || d.size() == 9) {
        if (!dddValido(ddd)) return n;
        d = ddd + d;
    }
    if (d.size() != 10 && d.size() != 11) return n;
    if (!dddValido(d.left(2))) return n;
    const QChar primeiro = d[2];
    // Ten digits with 6 to 9 after the area code are a mobile written without the leading 9, which
    // is inserted: 1187654321 becomes 11987654321. A 2 to 5 there marks a fixed line; 0 or 1 gives
    // nothing.
    if (d.size() == 10) {
        if (primeiro >= QLatin1Char('6') && primeiro <= QLatin1Char('9')) {
            d.insert(2, QLatin1Char('9'));
        } else {
            if (primeiro >= QLatin1Char('2') && primeiro <= QLatin1Char('5')) n.situacao = Numero::Fixo;
            return n;
        }
    } else if (primeiro != QLatin1Char('9')) {
        // Eleven digits are a mobile only with 9 right after the area code.
        return n;
    }
    n.situacao = Numero::Celular;
    // 11987654321 becomes 5511987654321.
    n.digitos = QStringLiteral("55") + d;
    return n;
}

Numero numeroDoCliente(const QString& celular, const QString& telefone, const QString& ddd) {
    const Numero doCelular = numeroParaWhatsApp(celular, ddd);
    if (doCelular.celular()) return doCelular;
    const Numero doTelefone = numeroParaWhatsApp(telefone, ddd);
    if (doTelefone.celular()) return doTelefone;
    // When neither is a mobile, the result describes the mobile box if it has any digit, else the
    // phone box. A fixed phone therefore still shows as Fixo when the mobile box is empty.
    return soDigitos(celular).isEmpty() ? doTelefone : doCelular;
}

QUrl enderecoWhatsApp(const QString& numero, const QString& texto) {
    // The number goes in as Latin-1, which holds for the ASCII digits numeroParaWhatsApp produces.
    // The text is percent-encoded so line breaks, accents and & survive in the query; StrictMode
    // does not repair a malformed result.
    const QByteArray e = QByteArrayLiteral("https://wa.me/") + numero.toLatin1() + QByteArrayLiteral("?text=") +
                         QUrl::toPercentEncoding(texto);
    return QUrl::fromEncoded(e, QUrl::StrictMode);
}

const QStringList& camposDosModelos() {
    // Every name the builders in this file insert; preencher itself accepts any name of letters
    // and underscores in braces.
    static const QStringList c = {QStringLiteral("nome"),     QStringLiteral("data"),
                                  QStringLiteral("hora"),     QStringLiteral("profissional"),
                                  QStringLiteral("servicos"), QStringLiteral("valor"),
                                  QStringLiteral("vencimento"), QStringLiteral("salao"),
                                  QStringLiteral("telefone_salao")};
    return c;
}

QString preencher(const QString& modelo, const Campos& campos) {
    // A name is looked up lower-cased, so {Nome} fills like {nome}; a name with no value, or an
    // unknown one, fills as empty.
    static const QRegularExpression campo(QStringLiteral("\\{([A-Za-z_]+)\\}"));
    QString saida;
    qsizetype desde = 0;
    bool vazio = false;
    for (auto it = campo.globalMatch(modelo); it.hasNext();) {
        const auto m = it.next();
        saida += modelo.mid(desde, m.capturedStart() - desde);
        const QString valor = campos.value(m.captured(1).toLower()).trimmed();
        if (valor.isEmpty()) vazio = true;
        saida += valor;
        desde = m.capturedEnd();
    }
    saida += modelo.mid(desde);
    // The tidying runs only when some field came out empty, and then over the whole text,
    // including blanks the template wrote itself.
    if (!vazio) return saida;
    // What an empty field leaves: empty brackets, blanks piled up or before punctuation.
    static const QRegularExpression parenteses(QStringLiteral("[ \\t]*\\([ \\t]*\\)"));
    static const QRegularExpression brancos(QStringLiteral("[ \\t]{2,}"));
    static const QRegularExpression antesDaPontuacao(QStringLiteral("[ \\t]+([,.;:!?])"));
    static const QRegularExpression fimDeLinha(QStringLiteral("[ \\t]+(\\n|$)"));
    // Brackets go first so the later passes close the gaps they leave: "com {profissional}
    // ({servicos})." with both fields empty becomes "com  ()." and then "com.".
    saida.replace(parenteses, QString());
    saida.replace(brancos, QStringLiteral(" "));
    saida.replace(antesDaPontuacao, QStringLiteral("\\1"));
    saida.replace(fimDeLinha, QStringLiteral("\\1"));
    return saida;
}

// The built-in templates, used when no row overrides them; gravarModelo treats text equal to one
// of these as a return to it.
QString modeloPadrao(Tipo tipo) {
    switch (tipo) {
        case Tipo::Confirmacao:
            return QStringLiteral("Olá, {nome}! Aqui é do {salao}. Passando para confirmar seu horário de {data} às "
                                  "{hora} com {profissional} ({servicos}). Podemos confirmar?");
        case Tipo::Aniversario:
            return QStringLiteral("Feliz aniversário, {nome}! Toda a equipe do {salao} deseja a você um dia lindo "
                                  "e um ano cheio de alegrias.");
        case Tipo::Lembrete:
            return QStringLiteral("Olá, {nome}! Aqui é do {salao}. Consta em aberto o valor de {valor}, com "
                                  "vencimento em {vencimento}. Se já pagou, por favor desconsidere. Qualquer dúvida, "
                                  "fale com a gente: {telefone_salao}.");
    }
    return {};
}

std::map<Tipo, QString> modelos(const QString& conexao) {
    std::map<Tipo, QString> m;
    // Defaults come first, so every kind has a template even with an empty table. A row overrides
    // only for kinds 1 to 3 with non-blank text.
    for (Tipo t : tipos()) m[t] = modeloPadrao(t);
    const sql::Linhas l = sql::linhas(conexao, QStringLiteral("SELECT MMOD_TIPO, MMOD_TEXTO FROM MENSAGENS_MODELOS"));
    for (const auto& r : l.linhas) {
        const int t = r[0].toInt();
        const QString tx = texto(r[1]);
        if (t >= 1 && t <= 3 && !tx.trimmed().isEmpty()) m[Tipo(t)] = tx;
    }
    return m;
}

void gravarModelo(const QString& conexao, Tipo tipo, const QString& t) {
    plataforma::inTransaction(conexao, [&] {
        // Blank text, or text identical to the default, removes the row so the built-in template
        // applies again.
        if (t.trimmed().isEmpty() || t == modeloPadrao(tipo)) {
            sql::executar(conexao, QStringLiteral("DELETE FROM MENSAGENS_MODELOS WHERE MMOD_TIPO = :t"),
                          {{QStringLiteral("t"), int(tipo)}});
            return;
        }
        // Upsert keyed on the kind, so there is at most one row per kind; the text is stored as
        // UTF-8 bytes, which texto() decodes back.
        sql::executar(conexao,
                      QStringLiteral("UPDATE OR INSERT INTO MENSAGENS_MODELOS (MMOD_TIPO, MMOD_TEXTO) VALUES (:t, :x) "
                                     "MATCHING (MMOD_TIPO)"),
                      {{QStringLiteral("t"), int(tipo)}, {QStringLiteral("x"), t.toUtf8()}});
    });
}

// Names of the two settings read through atendimento::configuracaoGravada.
QString chaveDiasSemExpediente() { return QStringLiteral("DIAS_SEM_EXPEDIENTE"); }
QString chaveDiasDeAtraso() { return QStringLiteral("MENSAGENS_DIAS_ATRASO"); }

QSet<int> diasSemExpediente(const QString& configuracao, QStringList* desconhecidos) {
    // No setting means closed on Sunday only (day 7). A setting made only of separators, such as
    // ",", gives an empty set: no closed day.
    if (configuracao.trimmed().isEmpty()) return {7};
    static const QStringList nomes = {QStringLiteral("SEG"), QStringLiteral("TER"), QStringLiteral("QUA"),
                                      QStringLiteral("QUI"), QStringLiteral("SEX"), QStringLiteral("SAB"),
                                      QStringLiteral("DOM")};
    QSet<int> dias;
    static const QRegularExpression separador(QStringLiteral("[,;/\\s]+"));
    for (const QString& escrito : configuracao.split(separador, Qt::SkipEmptyParts)) {
        // Decomposing accents and dropping everything outside A-Z turns "sáb" into "SAB" and
        // "Domingo" into "DOMINGO". The first three letters pick the day, Monday 1 to Sunday 7; a
        // shorter or unmatched word goes to desconhecidos when it is given.
        QString p = escrito.normalized(QString::NormalizationForm_D).toUpper();
        p.remove(QRegularExpression(QStringLiteral("[^A-Z]")));
        const int i = p.size() >= 3 ? nomes.indexOf(p.left(3)) : -1;
        if (i >= 0)
            dias.insert(i + 1);
        else if (desconhecidos)
            *desconhecidos << escrito;
    }
    return dias;
}

QDate proximoDiaDeExpediente(const QDate& dia, const QSet<int>& fechado) {
    // Looks from the next day up to a week ahead: with Sunday closed, a Saturday gives the Monday.
    // With all seven days closed, the next day is returned anyway.
    for (int i = 1; i <= 7; ++i)
        if (!fechado.contains(dia.addDays(i).dayOfWeek())) return dia.addDays(i);
    return dia.addDays(1);
}

QDate proximoDiaDeExpediente(const QString& conexao, const QDate& dia) {
    return proximoDiaDeExpediente(dia, diasSemExpediente(atendimento::configuracaoGravada(conexao, chaveDiasSemExpediente())));
}

int diasDeAtraso(const QString& conexao) {
    bool ok = false;
    // A missing, non-numeric or negative setting means 3 days; limiteDosLembretes still raises 0
    // to 1.
    const int n = atendimento::configuracaoGravada(conexao, chaveDiasDeAtraso()).trimmed().toInt(&ok);
    return ok && n >= 0 ? n : 3;
}

QString Mensagem::descricaoDaSituacao() const {
    switch (situacao) {
        case Situacao::AEnviar: return QStringLiteral("a enviar");
        case Situacao::Enviada:
            // The moment shows as day/month and hour:minute, followed by the employee's name when
            // one was joined.
            return enviadaPor.isEmpty()
                       ? QStringLiteral("enviada em %1").arg(enviadaEm.toString(QStringLiteral("dd/MM HH:mm")))
                       : QStringLiteral("enviada em %1 por %2")
                             .arg(enviadaEm.toString(QStringLiteral("dd/MM HH:mm")), enviadaPor);
        case Situacao::SemCelular: return QStringLiteral("sem celular");
        case Situacao::NaoQuer: return QStringLiteral("cliente não quer mensagens");
    }
    return {};
}

std::vector<Mensagem> mensagensDoDia(const QString& conexao, const QDate& dia, const QDate& diaDosAgendamentos) {
    std::vector<Mensagem> saida;
    // All reads share one transaction, so confirmations, birthdays, sent reminders and every page
    // see the same data. Confirmations are for diaDosAgendamentos; birthdays and reminders are for
    // dia.
    plataforma::inTransaction(conexao, [&] {
        // Each run of the body starts from an empty list.
        saida.clear();
        const Salao s = salao(conexao);
        const auto textos = modelos(conexao);
        confirmacoes(conexao, diaDosAgendamentos, s, textos.at(Tipo::Confirmacao), saida);
        aniversarios(conexao, dia, s, textos.at(Tipo::Aniversario), saida);
        const auto enviados = lembretesEnviados(conexao, dia, s);
        std::optional<PosicaoDosLembretes> depoisDe;
        // Pages of 1000 clients follow one another, each starting after the previous fim, until
        // none follows; the day's sent reminders are read once and shared by all pages.
        for (;;) {
            PaginaDeLembretes p =
                paginaDeLembretes(conexao, dia, s, textos.at(Tipo::Lembrete), enviados, depoisDe, 1000);
            for (Mensagem& m : p.mensagens) saida.push_back(std::move(m));
            if (!p.haMais) break;
            depoisDe = p.fim;
        }
    });
    return saida;
}

PaginaDeLembretes lembretesDoDia(const QString& conexao, const QDate& dia,
                                 const std::optional<PosicaoDosLembretes>& depoisDe, int quantos) {
    PaginaDeLembretes p;
    plataforma::inTransaction(conexao, [&] {
        const Salao s = salao(conexao);
        const auto textos = modelos(conexao);
        // A single page for the caller, whose fim is the depoisDe for asking the next.
        p = paginaDeLembretes(conexao, dia, s, textos.at(Tipo::Lembrete), lembretesEnviados(conexao, dia, s),
                              depoisDe, quantos);
    });
    return p;
}

InicioDoDia inicioDoDia(const QString& conexao, const QDate& dia, const QDate& diaDosAgendamentos, int lembretes) {
    InicioDoDia inicio;
    plataforma::inTransaction(conexao, [&] {
        inicio = {};
        const Salao s = salao(conexao);
        const auto textos = modelos(conexao);
        confirmacoes(conexao, diaDosAgendamentos, s, textos.at(Tipo::Confirmacao), inicio.mensagens);
        aniversarios(conexao, dia, s, textos.at(Tipo::Aniversario), inicio.mensagens);
        const auto enviados = lembretesEnviados(conexao, dia, s);
        PaginaDeLembretes p =
            paginaDeLembretes(conexao, dia, s, textos.at(Tipo::Lembrete), enviados, std::nullopt, lembretes);
        // The total is the pending clients counted by lembretesPendentes plus the reminders
        // already sent on the day.
        inicio.lembretes = lembretesPendentes(conexao, dia) + int(enviados.size());
        inicio.haMaisLembretes = p.haMais;
        inicio.fimDosLembretes = p.fim;
        for (Mensagem& m : p.mensagens) inicio.mensagens.push_back(std::move(m));
    });
    return inicio;
}

bool registrarEnvio(const QString& conexao, const Mensagem& m, bool enviada, int funcionario, const QDateTime& quando) {
    bool gravou = false;
    plataforma::inTransaction(conexao, [&] {
        // Reset at the start of the body, so any refusal below leaves it false.
        gravou = false;
        if (enviada) {
            // Never twice: the same booking, birthday year, or a receivable reminded since
            // its due date.
            QString repetida;
            // For a confirmation :a is the booking; for a birthday :a is the year. A reminder has
            // no such query and is checked per receivable below.
            QVariantMap v{{QStringLiteral("t"), int(m.tipo)}, {QStringLiteral("c"), m.cliente}};
            if (m.tipo == Tipo::Confirmacao) {
                repetida = QStringLiteral("SELECT COUNT(*) FROM MENSAGENS_ENVIADAS WHERE MENV_AGENDAMENTO = :a AND "
                                          "MENV_TIPO = :t AND MENV_ENVIADA = 1 AND MENV_CLIENTE = :c");
                v.insert(QStringLiteral("a"), m.agendamento);
            } else if (m.tipo == Tipo::Aniversario) {
                repetida = QStringLiteral("SELECT COUNT(*) FROM MENSAGENS_ENVIADAS WHERE MENV_CLIENTE = :c AND "
                                          "MENV_TIPO = :t AND MENV_ANO = :a AND MENV_ENVIADA = 1");
                v.insert(QStringLiteral("a"), m.ano);
            }
            if (!repetida.isEmpty() && sql::valor(conexao, repetida, v).toInt() > 0) return;
            if (m.tipo == Tipo::Lembrete) {
                // A reminder with no receivables is not recorded as sent.
                if (m.contas.empty()) return;
                bool algumaPendente = false;
                for (int conta : m.contas) {
                    // A receivable counts as reminded once a sent message linked to it is dated at
                    // or after its due date. One unreminded receivable is enough to record the
                    // send; when every one is reminded, nothing is written.
                    const bool lembrada =
                        sql::valor(conexao,
                                   QStringLiteral("SELECT COUNT(*) FROM MENSAGENS_CONTAS X JOIN MENSAGENS_ENVIADAS M ON "
                                                  "M.MENV_CODIGO = X.MCON_MENSAGEM JOIN RECEBER R ON R.REC_CODIGO = "
                                                  "X.MCON_RECEBER WHERE X.MCON_RECEBER = :r AND M.MENV_ENVIADA = 1 AND "
                                                  "M.MENV_QUANDO >= CAST(R.REC_DT_VENCIMENTO AS TIMESTAMP)"),
                                   {{QStringLiteral("r"), conta}})
                            .toInt() > 0;
                    if (!lembrada) algumaPendente = true;
                }
                if (!algumaPendente) return;
            }
        }
        // Unsent messages (enviada false) are recorded with no duplicate check. A zero booking or
        // year goes in as a typed NULL.
        const QVariant codigo = sql::inserirRetornando(
            conexao,
            QStringLiteral("INSERT INTO MENSAGENS_ENVIADAS (MENV_TIPO, MENV_CLIENTE, MENV_AGENDAMENTO, MENV_ANO, "
                           "MENV_QUANDO, MENV_FUNCIONARIO, MENV_ENVIADA, MENV_TELEFONE, MENV_TEXTO) VALUES (:t, :c, "
                           ":a, :ano, :q, :f, :e, :tel, :x) RETURNING MENV_CODIGO"),
            {{QStringLiteral("t"), int(m.tipo)},
             {QStringLiteral("c"), m.cliente},
             {QStringLiteral("a"), m.agendamento ? QVariant(m.agendamento) : QVariant(QMetaType(QMetaType::Int))},
             {QStringLiteral("ano"), m.ano ? QVariant(m.ano) : QVariant(QMetaType(QMetaType::Int))},
             {QStringLiteral("q"), quando},
             {QStringLiteral("f"), funcionario},
             {QStringLiteral("e"), enviada ? 1 : 0},
             {QStringLiteral("tel"), m.numero.digitos},
             {QStringLiteral("x"), m.texto.toUtf8()}});
        // Links each receivable to the new message; these links are what the reminder check above
        // reads on later sends.
        if (enviada)
            for (int conta : m.contas)
                sql::executar(conexao,
                              QStringLiteral("INSERT INTO MENSAGENS_CONTAS (MCON_MENSAGEM, MCON_RECEBER) VALUES (:m, :r)"),
                              {{QStringLiteral("m"), codigo}, {QStringLiteral("r"), conta}});
        gravou = true;
    });
    return gravou;
}

std::vector<MensagemEnviada> historicoDoCliente(const QString& conexao, int cliente, int quantas) {
    // Newest first, at most quantas rows. The leading MENV_CLIENTE DESC is constant under the
    // WHERE and does not change the order.
    const sql::Linhas l = sql::linhas(
        conexao,
        QStringLiteral("SELECT FIRST %1 M.MENV_QUANDO, M.MENV_TIPO, M.MENV_ENVIADA, F.FUN_NOME, M.MENV_TELEFONE, "
                       "M.MENV_TEXTO FROM MENSAGENS_ENVIADAS M LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = "
                       "M.MENV_FUNCIONARIO WHERE M.MENV_CLIENTE = :c ORDER BY M.MENV_CLIENTE DESC, M.MENV_QUANDO DESC, M.MENV_CODIGO DESC")
            .arg(quantas),
        {{QStringLiteral("c"), cliente}});
    std::vector<MensagemEnviada> h;
    for (const auto& r : l.linhas) {
        MensagemEnviada e;
        e.quando = r[0].toDateTime();
        // A kind outside 1 to 3 is clamped to the nearer end, so every row still maps to a Tipo.
        e.tipo = Tipo(std::clamp(r[1].toInt(), 1, 3));
        e.enviada = r[2].toInt() == 1;
        e.funcionario = r[3].toString().trimmed();
        e.telefone = r[4].toString().trimmed();
        e.texto = texto(r[5]);
        h.push_back(std::move(e));
    }
    return h;
}

}  // namespace mensageria
