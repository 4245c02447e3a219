/*
 * Runs the life of an attendance in the database, from its header to its finalization, with each
 * operation in its own transaction that returns values or throws Recusa or plataforma::DbError. A
 * header is stored either opened at once from a booking (confirmarAtendimento) or first without a
 * status (gravarCabecalho) and opened later. Service, product and payment lines then come and go
 * while the header stays open. Every write to an existing attendance first calls travarAberto,
 * which row-locks the header, refuses a missing or finalized one and announces the change.
 * finalizarAtendimento recomputes the totals from the stored lines, closes the header, turns
 * payments into cash-book entries or receivables and marks the booking finalized.
 */
#include "Atendimentos.h"

#include "Agenda.h"

#include "Consultas.h"
#include "ContasReceber.h"
#include "DbError.h"
#include "Identificadores.h"
#include "Lancamento.h"
#include "LivroCaixa.h"
#include "Notifier.h"
#include "Quantidade.h"
#include "Transaction.h"

namespace atendimento {

using plataforma::inTransaction;

namespace mensagens {
// The Portuguese texts of the refusals raised here, returned fresh on each call so callers can
// compare or show them.
QString jaFinalizado() {
    return QStringLiteral("Este atendimento já foi finalizado (talvez em outro terminal) e não "
                          "pode mais ser alterado.");
}
QString naoEncontrado() {
    return QStringLiteral("Este atendimento não existe mais (talvez tenha sido cancelado em "
                          "outro terminal).");
}
QString informeQuantidade() { return QStringLiteral("Informe a quantidade."); }
QString informeValorUnitario() { return QStringLiteral("Informe o valor unitário."); }
QString informeValorPago() { return QStringLiteral("Informe o valor pago."); }
QString informeFormaPagamento() { return QStringLiteral("Informe a forma de pagamento."); }
QString valoresSuficientes() {
    return QStringLiteral("Já existem valores suficientes recebidos.\r\n\r\n"
                          "Se precisar, remova alguns lançamentos da lista.");
}
QString valorMaiorQueRestante() {
    return QStringLiteral("Informe um valor menor ou igual ao valor restante.");
}
QString faltaPagamento() {
    return QStringLiteral("Para encerrar o atendimento você deve informar as condições de "
                          "pagamentos.\r\n\r\nVocê pode receber à vista, adicionar ao contas à "
                          "receber ou proporcionar um desconto!");
}
QString valoresNegativos() {
    return QStringLiteral("Você não pode encerrar o atendimento com valores negativos.\r\n\r\n"
                          "Você pode receber à vista, adicionar ao contas à receber ou "
                          "proporcionar um desconto!");
}
QString excluaAntesItens() {
    return QStringLiteral("Se você deseja cancelar este atendimento, exclua antes os Serviços, "
                          "Produtos e Pagamentos lançados.");
}
}  // namespace mensagens

namespace {

// The parameter name every statement here binds the attendance code to, as ":a".
const QString P_ATE = QStringLiteral("a");

// A payment row's instalment choices, with the defaults of rows stored before they existed.
const QString COLUNAS_DO_CREDIARIO = QStringLiteral(
    "COALESCE(APAG_PARCELAS, 1), APAG_PRIMEIRO_VENCIMENTO, COALESCE(NULLIF(TRIM(APAG_CICLO), ''), 'MENSAL')");
// Reads the three columns of COLUNAS_DO_CREDIARIO, in that order, starting at index `primeira` of
// a result row. A NULL first due date leaves primeiroVencimento empty, so the plan later falls
// back to primeiroVencimentoPadrao.
Crediario crediarioDe(const std::vector<QVariant>& linha, int primeira) {
    Crediario cr;
    cr.parcelas = linha[size_t(primeira)].toInt();
    if (!linha[size_t(primeira) + 1].isNull()) cr.primeiroVencimento = linha[size_t(primeira) + 1].toDate();
    cr.ciclo = linha[size_t(primeira) + 2].toString().trimmed();
    return cr;
}

// Binds a typed NULL instead of an invalid QVariant, so the statement gets a NULL of the column's
// type when there is no value.
QVariant inteiroOuNulo(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}
// An empty text is stored as NULL, never as an empty string.
QVariant textoOuNulo(const QString& t) {
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// Takes the attendance's row lock for this transaction, on the condition that it exists and
// is not finalized. A workstation that changed the row since this transaction began makes
// it an update conflict, and the whole operation is tried again on fresh figures.
void travarAberto(const QString& c, int atendimento) {
    // A missing status reads as 0 before it is compared with kAberto. WITH LOCK keeps the row
    // locked until commit, so two workstations writing to one attendance run one after the other.
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT COALESCE(ATE_STATUS, 0) FROM ATENDIMENTOS WHERE ATE_CODIGO = :a "
                          "WITH LOCK"),
        {{P_ATE, atendimento}});
    // Each refusal is thrown before any write, so nothing is stored for a missing or finalized
    // attendance.
    if (l.vazio()) throw Recusa(mensagens::naoEncontrado());
    if (l.linhas[0][0].toInt() != kAberto) throw Recusa(mensagens::jaFinalizado());
    plataforma::Notifier::announce(c, plataforma::Entidade::Atendimentos, atendimento);  // every write here comes through
}

// Sums one money column of one attendance's lines, with the statement's own :a parameter. How an
// empty SUM, which is NULL, becomes money is left to Dinheiro::doBanco.
Dinheiro soma(const QString& c, const QString& instrucao, int atendimento) {
    return Dinheiro::doBanco(sql::valor(c, instrucao, {{P_ATE, atendimento}}));
}

// What a service line stores as who performed it, read under the attendance's lock: nothing
// for the attendance's own professional (the line then follows the header), else the
// employee's code, who must exist.
QVariant profissionalDaLinha(const QString& c, int atendimento, const std::optional<int>& profissional) {
    // No professional at all is also stored as NULL, so the line follows the header.
    if (!profissional) return inteiroOuNulo(std::nullopt);
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT A.ATE_PROFISSIONAL, (SELECT COUNT(*) FROM FUNCIONARIOS F WHERE F.FUN_CODIGO = :p) "
                          "FROM ATENDIMENTOS A WHERE A.ATE_CODIGO = :a"),
        {{QStringLiteral("p"), *profissional}, {P_ATE, atendimento}});
    // Example: with header professional 7, a line for 7 stores NULL, a line for 9 stores 9, and a
    // line for an unregistered employee 12 is refused. When the header has no professional, any
    // registered code is stored as given.
    if (l.vazio()) throw Recusa(mensagens::naoEncontrado());
    if (l.linhas[0][1].toInt() == 0) throw Recusa(QStringLiteral("Informe o profissional."));
    const bool doAtendimento = !l.linhas[0][0].isNull() && l.linhas[0][0].toInt() == *profissional;
    return inteiroOuNulo(doAtendimento ? std::nullopt : profissional);
}

// Sets the booking's HAGE_STATUS and announces the agenda change so other workstations refresh.
// Without a booking it does nothing. Callers pass 3 (kEmAtendimento in the agenda) when an
// attendance opens and 4 (kFinalizado) when it closes.
void moverAgendamento(const QString& c, const std::optional<int>& horario, int status) {
    if (!horario) return;
    sql::executar(c, QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = :s WHERE "
                                    "HAGE_CODIGO = :h"),
                  {{QStringLiteral("s"), status}, {QStringLiteral("h"), *horario}});
    plataforma::Notifier::announce(c, plataforma::Entidade::Agenda, *horario);
}

// An attendance started from a booking may not come from a no-show or a cancelled one.
void conferirAgendamentoVivo(const QString& c, const std::optional<int>& horario) {
    // A booking no longer there reads as NULL and passes. Only a stored status that does not hold
    // its time, such as a no-show or a cancellation, is refused.
    if (!horario) return;
    const QVariant status = sql::valor(
        c, QStringLiteral("SELECT COALESCE(HAGE_STATUS, 0) FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :h"),
        {{QStringLiteral("h"), *horario}});
    if (!status.isNull() && !agenda::ocupaOHorario(status.toInt()))
        throw Recusa(agenda::mensagens::naoPodeIniciar());
}

// A quantity of zero or less is refused, but a unit price of exactly zero is accepted.
void conferirItem(qint64 quantidade, Dinheiro unitario) {
    if (quantidade <= 0) throw Recusa(mensagens::informeQuantidade());
    if (unitario.centavos() < 0) throw Recusa(mensagens::informeValorUnitario());
}

// Notes longer than the column are refused whole, never cut.
QVariant observacaoConferida(const QString& texto) {
    // Counts Unicode code points, not UTF-16 units, so a character outside the basic plane counts
    // as one. Example: with a limit of 500, a 501-character note is refused and none of it is
    // stored.
    const int n = int(texto.toUcs4().size());
    if (n > kTamanhoObservacao)
        throw Recusa(QStringLiteral("As observações têm %1 caracteres; este campo aceita %2.")
                         .arg(n)
                         .arg(kTamanhoObservacao));
    return textoOuNulo(texto);
}

// The client name is cut to 100 characters without a word, while an over-long note is refused.
QVariantMap valoresDoCabecalho(const Cabecalho& c) {
    return {{QStringLiteral("cliente"), inteiroOuNulo(c.cliente)},
            {QStringLiteral("nome"), textoOuNulo(c.nome.left(100))},
            {QStringLiteral("prof"), inteiroOuNulo(c.profissional)},
            {QStringLiteral("horario"), inteiroOuNulo(c.horario)},
            {QStringLiteral("obs"), observacaoConferida(c.observacao)}};
}

// Stores a new attendance: an appointment has at most one, so when another workstation
// started this appointment's attendance a moment before, the database refuses this one and
// the user is told.
template <typename Work>
void umPorAgendamento(Work&& work) {
    // Any other database failure is rethrown unchanged. The wrapper sits outside inTransaction, so
    // it sees the failure only once the transaction has given up.
    try {
        work();
    } catch (const plataforma::DbError& e) {
        if (agenda::violaRegraUnica(e, agenda::REGRA_UM_ATENDIMENTO))
            throw Recusa(agenda::mensagens::horarioJaAtendido());
        throw;
    }
}

}  // namespace

// Pure arithmetic with no rounding of its own. Example: services 80.00, products 20.00, discount
// 10.00, surcharge 5.00 and received 60.00 give subtotal 100.00, total 95.00 and remaining 35.00.
// Remaining goes negative when more was received than the total.
Totais calcularTotais(Dinheiro servicos, Dinheiro produtos, Dinheiro desconto, Dinheiro acrescimo,
                      Dinheiro recebido) {
    Totais t;
    t.servicos = servicos;
    t.produtos = produtos;
    t.subtotal = servicos + produtos;
    t.desconto = desconto;
    t.acrescimo = acrescimo;
    t.total = t.subtotal + acrescimo - desconto;
    t.recebido = recebido;
    t.restante = t.total - recebido;
    return t;
}

// Discount and surcharge come from the caller; only the three line sums are read from the
// database, so the result reflects lines written by other workstations.
Totais totaisDoBanco(const QString& c, int atendimento, Dinheiro desconto, Dinheiro acrescimo) {
    const Dinheiro servicos = soma(
        c, QStringLiteral("SELECT SUM(ASER_VR_TOTAL) FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = :a"),
        atendimento);
    const Dinheiro produtos = soma(
        c, QStringLiteral("SELECT SUM(APROD_VR_TOTAL) FROM ATENDIMENTOS_PRODUTOS WHERE APROD_ATENDIMENTO = :a"),
        atendimento);
    const Dinheiro recebido = soma(
        c, QStringLiteral("SELECT SUM(APAG_VALOR) FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO = :a"),
        atendimento);
    return calcularTotais(servicos, produtos, desconto, acrescimo, recebido);
}

namespace {

// The services the booking named become the attendance's lines, each once at the price the
// register has now, unless the attendance has service lines already.
void linhasDoAgendamento(const QString& c, int atendimento, const std::optional<int>& horario) {
    if (!horario) return;
    // When the attendance already has service lines, nothing is added. Opening a second time or
    // retrying then never duplicates the booked services.
    if (sql::valor(c, QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = :a"),
                   {{P_ATE, atendimento}})
            .toInt() > 0)
        return;
    for (const agenda::ServicoAgendado& s : agenda::servicosAgendados(c, *horario)) {
        if (s.nome.isEmpty()) continue;  // no longer registered
        // Each service goes through adicionarServico, so it gets the same lock, checks and
        // commission capture as a line typed by the user, with the quantity 1000 passed here.
        adicionarServico(c, atendimento, NovoServico{s.servico, s.nome, 1000, s.preco});
    }
}

}  // namespace

// Refuses a booking that is a no-show or cancelled, before anything is inserted. The header is
// stored already opened, with its start moment. The booking then moves to "EM ATENDIMENTO" and its
// services become lines, all in one transaction. A second attendance for the same booking comes
// back as the horarioJaAtendido refusal.
int confirmarAtendimento(const QString& c, const Cabecalho& cab, const QDateTime& inicio) {
    int codigo = 0;
    // codigo is assigned inside the transaction and read after it, which is why it is captured by
    // reference.
    umPorAgendamento([&] { inTransaction(c, [&] {
        conferirAgendamentoVivo(c, cab.horario);
        QVariantMap v = valoresDoCabecalho(cab);
        v.insert(QStringLiteral("inicio"), inicio);
        v.insert(QStringLiteral("status"), kAberto);
        codigo = sql::inserirRetornando(
                     c, QStringLiteral(
                            "INSERT INTO ATENDIMENTOS (ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, "
                            "ATE_HORARIO, ATE_OBS, ATE_INICIO, ATE_STATUS, ATE_SUBTOTAL, "
                            "ATE_DESCONTO, ATE_ACRESCIMO, ATE_TOTAL) VALUES (:cliente, :nome, :prof, "
                            ":horario, :obs, :inicio, :status, 0, 0, 0, 0) RETURNING ATE_CODIGO"),
                     v)
                     .toInt();
        plataforma::Notifier::announce(c, plataforma::Entidade::Atendimentos, codigo);
        moverAgendamento(c, cab.horario, 3);
        linhasDoAgendamento(c, codigo, cab.horario);
    }); });
    return codigo;
}

void confirmarAtendimentoGravado(const QString& c, int atendimento, const Cabecalho& cab,
                                 const QDateTime& inicio) {
    // Opens a header saved earlier by gravarCabecalho. The booking code is dropped from the
    // values, so the stored link is kept and the header's booking is never changed here.
    inTransaction(c, [&] {
        travarAberto(c, atendimento);
        conferirAgendamentoVivo(c, cab.horario);
        QVariantMap v = valoresDoCabecalho(cab);
        v.remove(QStringLiteral("horario"));
        v.insert(QStringLiteral("inicio"), inicio);
        v.insert(QStringLiteral("status"), kAberto);
        v.insert(P_ATE, atendimento);
        // The header row has no status yet: this is still the step that opens it.
        sql::executar(c, QStringLiteral(
                             "UPDATE ATENDIMENTOS SET ATE_CLIENTE = :cliente, ATE_NOME = :nome, "
                             "ATE_PROFISSIONAL = :prof, ATE_OBS = :obs, ATE_INICIO = :inicio, "
                             "ATE_STATUS = :status WHERE ATE_CODIGO = :a AND ATE_STATUS IS NULL"),
                      v);
        // The booking is moved even when the update matched no row because the header already had
        // a status.
        moverAgendamento(c, cab.horario, 3);
        linhasDoAgendamento(c, atendimento, cab.horario);
    });
}

// Stores a header with no start and no status, so it is saved but not yet opened. It can be opened
// later by confirmarAtendimentoGravado or by gravarAlteracoes with confirmarEm. The
// one-attendance-per-booking rule applies here too.
int gravarCabecalho(const QString& c, const Cabecalho& cab) {
    int codigo = 0;
    umPorAgendamento([&] { inTransaction(c, [&] {
        codigo = sql::inserirRetornando(
                     c, QStringLiteral(
                            "INSERT INTO ATENDIMENTOS (ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, "
                            "ATE_HORARIO, ATE_OBS, ATE_SUBTOTAL, ATE_DESCONTO, ATE_ACRESCIMO, "
                            "ATE_TOTAL) VALUES (:cliente, :nome, :prof, :horario, :obs, 0, 0, 0, 0) "
                            "RETURNING ATE_CODIGO"),
                     valoresDoCabecalho(cab))
                     .toInt();
        plataforma::Notifier::announce(c, plataforma::Entidade::Atendimentos, codigo);
    }); });
    return codigo;
}

namespace {

// Writes the given columns of the header (only those a save of the window may write) while
// the attendance is not finalized.
int gravarColunas(const QString& c, int atendimento, const QVariantMap& colunas,
                  const ExtrasDaGravacao& extras) {
    // A key outside this list, after upper-casing, throws DbError rather than Recusa, before any
    // transaction starts. A key such as "ate_nome" is accepted as ATE_NOME, but the error text
    // shows the key as given.
    static const QStringList permitidas = {
        QStringLiteral("ATE_CLIENTE"),  QStringLiteral("ATE_NOME"),     QStringLiteral("ATE_PROFISSIONAL"),
        QStringLiteral("ATE_SUBTOTAL"), QStringLiteral("ATE_DESCONTO"), QStringLiteral("ATE_ACRESCIMO"),
        QStringLiteral("ATE_TOTAL"),    QStringLiteral("ATE_OBS"),      QStringLiteral("ATE_FIM")};
    QStringList sets;
    QVariantMap valores{{P_ATE, atendimento}};
    int n = 0;
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        const QString col = it.key().toUpper();
        if (!permitidas.contains(col))
            throw plataforma::DbError(
                QStringLiteral("A coluna %1 não é gravada pelo atendimento.").arg(it.key()));
        // Each column gets its own numbered parameter; for example, two changes give "ATE_NOME =
        // :v0, ATE_OBS = :v1". Values are always bound, never spliced into the text.
        const QString p = QStringLiteral("v%1").arg(n++);
        sets << col + QStringLiteral(" = :") + p;
        valores.insert(p, col == QLatin1String("ATE_OBS") && !it.value().isNull()
                              ? observacaoConferida(it.value().toString())
                              : it.value());
    }
    // Reset at the top of each attempt, so a retried transaction does not carry over a count from
    // a failed one.
    int movidos = 0;
    inTransaction(c, [&] {
        movidos = 0;
        travarAberto(c, atendimento);
        // The client as stored before this save: its payments are the ones that may move.
        const sql::Linhas antes = sql::linhas(
            c, QStringLiteral("SELECT ATE_CLIENTE, ATE_NOME, ATE_HORARIO FROM ATENDIMENTOS WHERE ATE_CODIGO = :a"),
            {{P_ATE, atendimento}});
        // When no column changed, this step is skipped and the transaction may still move payments
        // or open the attendance.
        if (!sets.isEmpty())
            sql::executar(c, QStringLiteral("UPDATE ATENDIMENTOS SET %1 WHERE ATE_CODIGO = :a AND "
                                            "COALESCE(ATE_STATUS, 0) = 0")
                                 .arg(sets.join(QStringLiteral(", "))),
                          valores);
        // Runs only when this save changes the client. It returns how many payment rows moved.
        if (extras.moverPagamentosDoCliente && colunas.contains(QStringLiteral("ATE_CLIENTE"))) {
            // A walk-in client without a code is matched by the stored name. Example: a header
            // stored with no client and the name "ANA" moves the payments whose client is NULL and
            // whose name is "ANA". The new name is the saved one, or the stored one when the name
            // did not change.
            const QVariant de = antes.linhas[0][0];
            const QVariantMap v{
                {P_ATE, atendimento},
                {QStringLiteral("para"), colunas.value(QStringLiteral("ATE_CLIENTE"))},
                {QStringLiteral("nome"), textoOuNulo(colunas.value(QStringLiteral("ATE_NOME"), antes.linhas[0][1])
                                                         .toString()
                                                         .left(100))},
                {QStringLiteral("de"), de.isNull() ? antes.linhas[0][1] : de}};
            movidos = sql::executar(
                c, QStringLiteral("UPDATE ATENDIMENTOS_PAGAMENTOS SET APAG_CLIENTE = :para, APAG_NOME = :nome "
                                  "WHERE APAG_ATENDIMENTO = :a AND %1")
                       .arg(de.isNull() ? QStringLiteral("APAG_CLIENTE IS NULL AND APAG_NOME = :de")
                                        : QStringLiteral("APAG_CLIENTE = :de")),
                v);
        }
        // The update matches only a header with no status, so it succeeds just once: on the save
        // that opens a header stored by gravarCabecalho. An existing start moment is kept. Only
        // then does the booking move to "EM ATENDIMENTO".
        if (extras.confirmarEm &&
            sql::executar(c, QStringLiteral("UPDATE ATENDIMENTOS SET ATE_INICIO = COALESCE(ATE_INICIO, :i), "
                                            "ATE_STATUS = :s WHERE ATE_CODIGO = :a AND ATE_STATUS IS NULL"),
                          {{P_ATE, atendimento}, {QStringLiteral("i"), *extras.confirmarEm},
                           {QStringLiteral("s"), kAberto}}) == 1) {
            const QVariant horario = antes.linhas[0][2];
            if (!horario.isNull()) moverAgendamento(c, horario.toInt(), 3);
        }
    });
    return movidos;
}

// A typed NULL of the money column's type when there is no figure.
QVariant dinheiroOuNulo(const std::optional<Dinheiro>& v) {
    return v ? v->paraBanco() : QVariant(QMetaType(QMetaType::Double));
}

}  // namespace

// Compares the window's values from when it opened with the current ones and writes only the
// columns that differ. The client, name, professional and note are written even when they are
// cleared. A money figure is written only when the new value is present and differs, so a figure
// left empty never clears the stored one. When nothing changed and nothing is to be opened, it
// returns 0 without touching the database. Otherwise it returns the count of payment rows moved.
int gravarAlteracoes(const QString& c, int atendimento, const ValoresEditaveis& antes,
                     const ValoresEditaveis& depois, const ExtrasDaGravacao& extras) {
    QVariantMap mudou;
    if (depois.cliente != antes.cliente) mudou.insert(QStringLiteral("ATE_CLIENTE"), inteiroOuNulo(depois.cliente));
    if (depois.nome != antes.nome) mudou.insert(QStringLiteral("ATE_NOME"), textoOuNulo(depois.nome));
    if (depois.profissional != antes.profissional)
        mudou.insert(QStringLiteral("ATE_PROFISSIONAL"), inteiroOuNulo(depois.profissional));
    if (depois.observacao != antes.observacao) mudou.insert(QStringLiteral("ATE_OBS"), textoOuNulo(depois.observacao));
    const std::pair<const char*, std::optional<Dinheiro> ValoresEditaveis::*> figuras[] = {
        {"ATE_SUBTOTAL", &ValoresEditaveis::subtotal},
        {"ATE_DESCONTO", &ValoresEditaveis::desconto},
        {"ATE_ACRESCIMO", &ValoresEditaveis::acrescimo},
        {"ATE_TOTAL", &ValoresEditaveis::total}};
    for (const auto& [coluna, campo] : figuras)
        if ((depois.*campo) && depois.*campo != antes.*campo)
            mudou.insert(QLatin1String(coluna), dinheiroOuNulo(depois.*campo));
    if (mudou.isEmpty() && !extras.confirmarEm) return 0;
    return gravarColunas(c, atendimento, mudou, extras);
}

// Goes through gravarColunas, so marking the end is refused on a missing or finalized attendance
// like any other save.
void anotarFim(const QString& c, int atendimento, const QDateTime& quando) {
    gravarColunas(c, atendimento, {{QStringLiteral("ATE_FIM"), quando}}, {});
}

// Counts service, product and payment lines in one statement. Firebird's single-row RDB$DATABASE
// table lets the three subqueries be added into one value.
int lancamentosDoAtendimento(const QString& c, int atendimento) {
    return sql::valor(c, QStringLiteral(
                             "SELECT (SELECT COUNT(*) FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = :a) + "
                             "(SELECT COUNT(*) FROM ATENDIMENTOS_PRODUTOS WHERE APROD_ATENDIMENTO = :a) + "
                             "(SELECT COUNT(*) FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO = :a) "
                             "FROM RDB$DATABASE"),
                      {{P_ATE, atendimento}})
        .toInt();
}

// Removes only an empty header. Any service, product or payment line refuses the cancel, and the
// lock taken first keeps another workstation from adding one between the count and the delete.
void cancelarAtendimento(const QString& c, int atendimento) {
    inTransaction(c, [&] {
        travarAberto(c, atendimento);
        if (lancamentosDoAtendimento(c, atendimento) > 0) throw Recusa(mensagens::excluaAntesItens());
        sql::executar(c, QStringLiteral("DELETE FROM ATENDIMENTOS WHERE ATE_CODIGO = :a AND "
                                        "COALESCE(ATE_STATUS, 0) = 0"),
                      {{P_ATE, atendimento}});
    });
}

int adicionarServico(const QString& c, int atendimento, const NovoServico& s) {
    // The quantity and price are checked before the transaction, so a refusal costs no database
    // round trip.
    conferirItem(s.quantidade, s.unitario);
    int codigo = 0;
    inTransaction(c, [&] {
        travarAberto(c, atendimento);
        // The line keeps the service's commission rate in force now: a later change of the
        // service's rate does not change what this sale earned. A service no longer
        // registered has none.
        const QVariant taxa = sql::valor(
            c, QStringLiteral("SELECT COALESCE(SER_COMISSAO, 0) FROM SERVICOS WHERE SER_CODIGO = :s"),
            {{QStringLiteral("s"), s.servico}});
        // The line total comes from totalDaLinha on the quantity and unit price. The professional
        // is resolved under the same lock as the insert.
        codigo = sql::inserirRetornando(
                     c, QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, "
                                       "ASER_NOME, ASER_QUANTIDADE, ASER_VR_UNITARIO, ASER_VR_TOTAL, "
                                       "ASER_COMISSAO, ASER_PROFISSIONAL) VALUES (:a, :s, :n, :q, :u, :t, :taxa, :prof) "
                                       "RETURNING ASER_CODIGO"),
                     {{P_ATE, atendimento},
                      {QStringLiteral("s"), s.servico},
                      {QStringLiteral("n"), textoOuNulo(s.nome.left(100))},
                      {QStringLiteral("q"), quantidadeParaBanco(s.quantidade)},
                      {QStringLiteral("u"), s.unitario.paraBanco()},
                      {QStringLiteral("t"), totalDaLinha(s.quantidade, s.unitario).paraBanco()},
                      {QStringLiteral("taxa"), taxa.isNull() ? 0.0 : taxa.toDouble()},
                      {QStringLiteral("prof"), profissionalDaLinha(c, atendimento, s.profissional)}})
                     .toInt();
    });
    return codigo;
}

// Returns false when the item is not a line of this attendance or was removed meanwhile. The
// professional follows the same rule as a new line, so choosing the header's own professional
// stores NULL.
bool mudarProfissionalDoServico(const QString& c, int atendimento, int item, std::optional<int> profissional) {
    bool mudou = false;
    inTransaction(c, [&] {
        travarAberto(c, atendimento);
        mudou = sql::executar(c, QStringLiteral("UPDATE ATENDIMENTOS_SERVICOS SET ASER_PROFISSIONAL = :prof "
                                                "WHERE ASER_CODIGO = :i AND ASER_ATENDIMENTO = :a"),
                              {{QStringLiteral("prof"), profissionalDaLinha(c, atendimento, profissional)},
                               {QStringLiteral("i"), item},
                               {P_ATE, atendimento}}) == 1;
    });
    return mudou;
}

int adicionarProduto(const QString& c, int atendimento, const NovoProduto& p) {
    // The product is checked inside the transaction; an unregistered product is refused there.
    conferirItem(p.quantidade, p.unitario);
    int codigo = 0;
    inTransaction(c, [&] {
        travarAberto(c, atendimento);
        // The stock-control flag as the product has it now.
        const sql::Linhas prod = sql::linhas(
            c, QStringLiteral("SELECT PRO_CON_ESTOQUE FROM PRODUTOS WHERE PRO_CODIGO = :p"),
            {{QStringLiteral("p"), p.produto}});
        if (prod.vazio()) throw Recusa(QStringLiteral("Informe o produto."));
        const QVariant controle = prod.linhas[0][0];
        // Stock is taken out only when the product's flag is 1. The flag is copied into the line,
        // so removing the line later returns stock by the flag in force at the sale, not by the
        // product's current one.
        if (controle.toInt() == 1) plataforma::Notifier::announce(c, plataforma::Entidade::Produtos, p.produto);
        if (controle.toInt() == 1)
            sql::executar(c, QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = "
                                            "COALESCE(PRO_QTD_ESTOQUE, 0) - :q WHERE PRO_CODIGO = :p"),
                          {{QStringLiteral("q"), quantidadeParaBanco(p.quantidade)},
                           {QStringLiteral("p"), p.produto}});
        // A NULL stock flag on the product is stored as a typed NULL rather than 0.
        codigo = sql::inserirRetornando(
                     c, QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, "
                                       "APROD_NOME, APROD_QUANTIDADE, APROD_VR_UNITARIO, APROD_VR_TOTAL, "
                                       "APROD_CON_ESTOQUE) VALUES (:a, :p, :n, :q, :u, :t, :ce) "
                                       "RETURNING APROD_CODIGO"),
                     {{P_ATE, atendimento},
                      {QStringLiteral("p"), p.produto},
                      {QStringLiteral("n"), textoOuNulo(p.nome.left(100))},
                      {QStringLiteral("q"), quantidadeParaBanco(p.quantidade)},
                      {QStringLiteral("u"), p.unitario.paraBanco()},
                      {QStringLiteral("t"), totalDaLinha(p.quantidade, p.unitario).paraBanco()},
                      {QStringLiteral("ce"), controle.isNull() ? QVariant(QMetaType(QMetaType::Int))
                                                               : QVariant(controle.toInt())}})
                     .toInt();
    });
    return codigo;
}

bool removerServico(const QString& c, int atendimento, int item) {
    bool removido = false;
    inTransaction(c, [&] {
        travarAberto(c, atendimento);
        removido = sql::executar(c, QStringLiteral("DELETE FROM ATENDIMENTOS_SERVICOS WHERE "
                                                   "ASER_CODIGO = :i AND ASER_ATENDIMENTO = :a"),
                                 {{QStringLiteral("i"), item}, {P_ATE, atendimento}}) == 1;
    });
    return removido;
}

// Returns true only on the attempt whose delete removed the row.
bool removerProduto(const QString& c, int atendimento, int item) {
    bool removido = false;
    inTransaction(c, [&] {
        // Reset for each attempt of the transaction.
        removido = false;
        travarAberto(c, atendimento);
        const sql::Linhas l = sql::linhas(
            c, QStringLiteral("SELECT APROD_PRODUTO, APROD_QUANTIDADE, APROD_CON_ESTOQUE FROM "
                              "ATENDIMENTOS_PRODUTOS WHERE APROD_CODIGO = :i AND APROD_ATENDIMENTO = :a"),
            {{QStringLiteral("i"), item}, {P_ATE, atendimento}});
        // A line that is not there, or that belongs to another attendance, is not an error: the
        // result stays false.
        if (l.vazio()) return;
        // Stock goes back only for the row this transaction really deleted: two windows
        // removing the same item return it once.
        if (sql::executar(c, QStringLiteral("DELETE FROM ATENDIMENTOS_PRODUTOS WHERE APROD_CODIGO = :i"),
                          {{QStringLiteral("i"), item}}) != 1)
            return;
        removido = true;
        if (l.linhas[0][2].toInt() == 1) plataforma::Notifier::announce(c, plataforma::Entidade::Produtos, l.linhas[0][0].toLongLong());
        // The quantity given back is the stored one read above, so the stock returns exactly what
        // this line took out.
        if (l.linhas[0][2].toInt() == 1)
            sql::executar(c, QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = "
                                            "COALESCE(PRO_QTD_ESTOQUE, 0) + :q WHERE PRO_CODIGO = :p"),
                          {{QStringLiteral("q"), l.linhas[0][1]}, {QStringLiteral("p"), l.linhas[0][0]}});
    });
    return removido;
}

// More than one instalment starts one month after the day; a single one starts a week after it.
QDate primeiroVencimentoPadrao(QDate dia, int parcelas) {
    return parcelas > 1 ? dia.addMonths(1) : dia.addDays(7);
}

// Returns the refusal as a value instead of throwing, so a caller can check a plan without
// catching. The cycle name is compared trimmed and upper-cased against financas::nomesDosCiclos.
// The refusal lists the accepted names. When no first due date was chosen,
// primeiroVencimentoPadrao supplies one from `dia`.
std::variant<std::vector<financas::ParcelaDoPlano>, Recusa> planoDoCrediario(Dinheiro valor, const Crediario& cr,
                                                                             QDate dia) {
    if (!financas::nomesDosCiclos().contains(cr.ciclo.trimmed().toUpper()))
        return Recusa(QStringLiteral("Escolha o ciclo das parcelas: %1.")
                          .arg(financas::nomesDosCiclos().join(QStringLiteral(", "))));
    financas::DadosDoPlano d;
    d.total = valor;
    d.quantidade = cr.parcelas;
    d.primeiroVencimento = cr.primeiroVencimento.value_or(primeiroVencimentoPadrao(dia, cr.parcelas));
    d.ciclo = financas::cicloDoNome(cr.ciclo);
    return financas::gerarPlano(d);
}

namespace {

// The plan of a deferred payment, or its refusal thrown.
std::vector<financas::ParcelaDoPlano> planoOuRecusa(Dinheiro valor, const Crediario& cr, QDate dia) {
    // Turns the value-or-refusal of planoDoCrediario into a plan or a thrown Recusa.
    auto plano = planoDoCrediario(valor, cr, dia);
    if (const auto* r = std::get_if<Recusa>(&plano)) throw *r;
    return std::get<std::vector<financas::ParcelaDoPlano>>(std::move(plano));
}

QVariant dataOuNula(const std::optional<QDate>& d) {
    return d ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDate));
}

}  // namespace

int adicionarPagamento(const QString& c, int atendimento, const NovoPagamento& p, Dinheiro desconto,
                       Dinheiro acrescimo) {
    // Every check that needs no database runs before the transaction: value, payment method, PIX
    // code and, for a deferred payment, the plan itself. The plan is built with today's date only
    // to surface its refusal; it is not stored.
    if (!p.valor.positivo()) throw Recusa(mensagens::informeValorPago());
    if (p.forma.trimmed().isEmpty()) throw Recusa(mensagens::informeFormaPagamento());
    // Counts UTF-16 units of the method as typed, before trimming.
    if (p.forma.size() > 30)
        throw Recusa(QStringLiteral("A forma de pagamento aceita no máximo 30 caracteres."));
    // Only a code that names something identifies the payment; a deferred payment is not
    // paid now and keeps none.
    const QString pixId = p.receber ? QString() : p.pixId.trimmed();
    if (!pixId.isEmpty() && (pixId == pix::semIdentificador() || !pix::identificadorValido(pixId)))
        throw Recusa(QStringLiteral("O identificador PIX do pagamento deve ter de 1 a %1 letras e algarismos.")
                         .arg(pix::kTamanhoIdentificador));
    // A payment received now has no instalments: the row keeps the defaults.
    const Crediario cr = p.receber ? p.crediario : Crediario{};
    if (p.receber) {
        if (cr.primeiroVencimento && !cr.primeiroVencimento->isValid())
            throw Recusa(QStringLiteral("Informe a data do primeiro vencimento."));
        planoOuRecusa(p.valor, cr, QDate::currentDate());
    }
    int codigo = 0;
    inTransaction(c, [&] {
        travarAberto(c, atendimento);
        // Totals are recomputed from the stored lines under the lock, with the window's discount
        // and surcharge. Example: total 95.00 with 60.00 received leaves 35.00 remaining, so a
        // payment of 40.00 is refused and one of 35.00 is stored. Once received reaches the total,
        // any further payment is refused.
        const Totais t = totaisDoBanco(c, atendimento, desconto, acrescimo);
        if (t.total <= t.recebido) throw Recusa(mensagens::valoresSuficientes());
        if (p.valor > t.restante) throw Recusa(mensagens::valorMaiorQueRestante());
        codigo = sql::inserirRetornando(
                     c, QStringLiteral("INSERT INTO ATENDIMENTOS_PAGAMENTOS (APAG_ATENDIMENTO, APAG_VALOR, "
                                       "APAG_FORMA, APAG_CLIENTE, APAG_NOME, APAG_DESTINO, APAG_PARCELAS, "
                                       "APAG_PRIMEIRO_VENCIMENTO, APAG_CICLO, APAG_PIX_ID) VALUES (:a, :v, :f, :c, :n, :d, "
                                       ":parcelas, :primeiro, :ciclo, :pix) RETURNING APAG_CODIGO"),
                     {{P_ATE, atendimento},
                      {QStringLiteral("v"), p.valor.paraBanco()},
                      {QStringLiteral("f"), p.forma.toUpper()},
                      {QStringLiteral("c"), inteiroOuNulo(p.cliente)},
                      {QStringLiteral("n"), textoOuNulo(p.nome.left(100))},
                      {QStringLiteral("d"), p.receber ? kDestinoReceber : kDestinoCaixa},
                      {QStringLiteral("parcelas"), cr.parcelas},
                      {QStringLiteral("primeiro"), dataOuNula(cr.primeiroVencimento)},
                      {QStringLiteral("ciclo"), cr.ciclo.trimmed().toUpper()},
                      {QStringLiteral("pix"), textoOuNulo(pixId)}})
                     .toInt();
    });
    return codigo;
}

// Column order matters: indexes 6 to 8 are the instalment columns read by crediarioDe, and the PIX
// code is at 9. A missing destination reads as 1.
std::vector<PagamentoGravado> pagamentosDoAtendimento(const QString& c, int atendimento) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT APAG_CODIGO, APAG_VALOR, APAG_FORMA, APAG_CLIENTE, APAG_NOME, "
                          "COALESCE(APAG_DESTINO, 1), %1, APAG_PIX_ID FROM ATENDIMENTOS_PAGAMENTOS WHERE "
                          "APAG_ATENDIMENTO = :a ORDER BY APAG_ATENDIMENTO, APAG_CODIGO")
               .arg(COLUNAS_DO_CREDIARIO),
        {{P_ATE, atendimento}});
    std::vector<PagamentoGravado> out;
    for (int i = 0; i < l.quantidade(); ++i) {
        const auto& r = l.linhas[size_t(i)];
        PagamentoGravado p;
        p.codigo = r[0].toInt();
        // The value is read by column name in cents, so it does not depend on how the driver
        // returns the decimal.
        p.valor = Dinheiro::deCentavos(l.centavos(i, QStringLiteral("APAG_VALOR")));
        p.forma = r[2].toString();
        if (!r[3].isNull()) p.cliente = r[3].toInt();
        p.nome = r[4].toString();
        p.destino = r[5].toInt();
        p.crediario = crediarioDe(r, 6);
        p.pixId = r[9].toString();
        out.push_back(p);
    }
    return out;
}

// When either side has a client code, the codes decide; a payment named only by a name then never
// matches a registered client, and the reverse holds too. Only when both have no code are the
// names compared, exactly and case-sensitively. Example: a payment with no client and name "ANA"
// matches (no client, "ANA") but not (client 5, "ANA").
bool nomeiaCliente(const PagamentoGravado& p, const std::optional<int>& cliente, const QString& nome) {
    if (p.cliente || cliente) return p.cliente == cliente;
    return p.nome == nome;
}

// Returns false when the payment is not on this attendance or was already removed. Nothing else is
// changed.
bool removerPagamento(const QString& c, int atendimento, int pagamento) {
    bool removido = false;
    inTransaction(c, [&] {
        travarAberto(c, atendimento);
        removido = sql::executar(c, QStringLiteral("DELETE FROM ATENDIMENTOS_PAGAMENTOS WHERE "
                                                   "APAG_CODIGO = :i AND APAG_ATENDIMENTO = :a"),
                                 {{QStringLiteral("i"), pagamento}, {P_ATE, atendimento}}) == 1;
    });
    return removido;
}

Finalizado finalizarAtendimento(const QString& c, const Finalizacao& f) {
    // feito is reset at the start of each attempt, since the transaction may be retried up to
    // financas::kTentativasDeLancamento times and a failed attempt must leave no partial
    // receivables or entries in the result.
    Finalizado feito;
    inTransaction(c, [&] {
        feito = Finalizado{};
        travarAberto(c, f.atendimento);
        // The figures as stored now: another workstation may have changed them since the
        // window last computed.
        const Totais t = totaisDoBanco(c, f.atendimento, f.desconto, f.acrescimo);
        // Closing needs remaining to be exactly zero: something still owed refuses the close, and
        // so does overpayment or a negative total.
        if (t.restante.positivo()) throw Recusa(mensagens::faltaPagamento());
        if (t.restante.centavos() < 0 || t.total.centavos() < 0)
            throw Recusa(mensagens::valoresNegativos());
        feito.totais = t;

        QVariantMap v{{P_ATE, f.atendimento},
                      {QStringLiteral("fim"), kFinalizado},
                      {QStringLiteral("quando"), f.quando},
                      {QStringLiteral("sub"), t.subtotal.paraBanco()},
                      {QStringLiteral("des"), t.desconto.paraBanco()},
                      {QStringLiteral("acr"), t.acrescimo.paraBanco()},
                      {QStringLiteral("tot"), t.total.paraBanco()}};
        QString obs;
        if (f.observacao) {
            obs = QStringLiteral(", ATE_OBS = :obs");
            v.insert(QStringLiteral("obs"), observacaoConferida(*f.observacao));
        }
        // ATE_INICIO keeps a stored start. Otherwise it takes the end, and failing both the
        // finalization moment, so every finalized attendance has a start. The WHERE re-checks that
        // the header is not finalized, so only one workstation can close it.
        const int mudou = sql::executar(
            c, QStringLiteral("UPDATE ATENDIMENTOS SET ATE_STATUS = :fim, ATE_FINALIZADO = :quando, "
                              "ATE_INICIO = COALESCE(ATE_INICIO, ATE_FIM, :quando), ATE_SUBTOTAL = :sub, "
                              "ATE_DESCONTO = :des, ATE_ACRESCIMO = :acr, ATE_TOTAL = :tot%1 "
                              "WHERE ATE_CODIGO = :a AND COALESCE(ATE_STATUS, 0) = 0")
                   .arg(obs),
            v);
        if (mudou != 1) throw Recusa(mensagens::jaFinalizado());

        // Here the instalment columns start at index 5 and the PIX code is at 8, unlike
        // pagamentosDoAtendimento.
        const sql::Linhas pag = sql::linhas(
            c, QStringLiteral("SELECT APAG_VALOR, APAG_FORMA, APAG_CLIENTE, APAG_NOME, APAG_DESTINO, %1, APAG_PIX_ID "
                              "FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO = :a ORDER BY APAG_ATENDIMENTO, APAG_CODIGO")
                   .arg(COLUNAS_DO_CREDIARIO),
            {{P_ATE, f.atendimento}});
        std::vector<financas::Lancamento> lancamentos;
        for (int i = 0; i < pag.quantidade(); ++i) {
            financas::PagamentoDoAtendimento p;
            p.atendimento = f.atendimento;
            // A payment with no client reads as 0 for the entry, while the receivable below leaves
            // its client unset in that case.
            p.cliente = pag.valor(i, QStringLiteral("APAG_CLIENTE")).toInt();
            p.nomeCliente = pag.valor(i, QStringLiteral("APAG_NOME")).toString();
            p.forma = pag.valor(i, QStringLiteral("APAG_FORMA")).toString();
            p.valor = Dinheiro::deCentavos(pag.centavos(i, QStringLiteral("APAG_VALOR")));
            p.pixId = pag.valor(i, QStringLiteral("APAG_PIX_ID")).toString();
            const financas::Lancamento l = financas::lancamentoDoAtendimento(p, f.funcionarioLogado);
            const int destino = pag.valor(i, QStringLiteral("APAG_DESTINO")).toInt();
            // A payment whose destination is neither value produces no entry and no receivable.
            if (destino == kDestinoCaixa) {
                lancamentos.push_back(l);
            } else if (destino == kDestinoReceber) {
                // One receivable per instalment of the payment's plan; cost and commission
                // stay 0 on each.
                const Crediario cr = crediarioDe(pag.linhas[size_t(i)], 5);
                // The plan is rebuilt from the finalization date, not from the day the payment was
                // added. A refused plan aborts the whole finalization. Example: 90.00 in three
                // monthly instalments gives three receivables, each with its own due date, total
                // and label.
                for (const financas::ParcelaDoPlano& parcela : planoOuRecusa(p.valor, cr, f.quando.date())) {
                    financas::NovaContaReceber r;
                    r.conta = QStringLiteral("ATENDIMENTO");
                    r.parcela = parcela.rotulo;
                    r.documento = QString::number(f.atendimento);
                    const QVariant cli = pag.valor(i, QStringLiteral("APAG_CLIENTE"));
                    if (!cli.isNull()) r.cliente = cli.toInt();
                    r.emissao = f.quando.date();
                    r.horaEmissao = f.quando.time();
                    r.vencimento = parcela.vencimento;
                    r.total = parcela.total;
                    r.funcionario = f.funcionarioLogado;
                    r.observacao = l.observacao;
                    r.atendimento = f.atendimento;
                    feito.receber.push_back(financas::criarContaReceber(c, r));
                }
            }
        }
        // The booking is read from the header as stored, so it reflects the link at the time of
        // finalizing.
        const QVariant horario = sql::valor(
            c, QStringLiteral("SELECT ATE_HORARIO FROM ATENDIMENTOS WHERE ATE_CODIGO = :a"),
            {{P_ATE, f.atendimento}});
        if (!horario.isNull()) moverAgendamento(c, horario.toInt(), 4);
        // Bookings last: the cash book's lock is held from here to the commit.
        const financas::LivroCaixa livro(c);
        // Entries are posted only after every other write and check has passed, each stamped with
        // the finalization moment. Their codes are collected in payment order.
        for (const auto& l : lancamentos) feito.caixa.push_back(livro.lancar(l, f.quando).codigo);
    }, financas::kTentativasDeLancamento);
    return feito;
}

}  // namespace atendimento
