#include "Agenda.h"

#include <QHash>
#include <QRegularExpression>

#include "Atendimentos.h"
#include "Consultas.h"
#include "DbError.h"
#include "LimiteDeEspera.h"
#include "LivroCaixa.h"
#include "Notifier.h"
#include "Transaction.h"

namespace agenda {

using atendimento::Recusa;
using plataforma::inTransaction;

const char* const REGRA_UM_ATENDIMENTO = "UQ_ATENDIMENTOS_HORARIO";

namespace mensagens {
QString informeCliente() { return QStringLiteral("Informe o cliente."); }
QString horarioOcupado() {
    return QStringLiteral("Este horário já está agendado para este profissional neste dia "
                          "(talvez por outro terminal).\n\nAtualize a agenda e escolha um "
                          "horário livre.");
}
QString dataInvalida() { return QStringLiteral("Informe uma data válida (dd/mm/aaaa)."); }
QString horaInvalida() {
    return QStringLiteral("Informe horários de início e de fim válidos (hh:mm, de 00:00 a 23:59).");
}
QString fimAntesDoInicio() {
    return QStringLiteral("O horário de fim não pode ser anterior ao horário de início.");
}
QString naoEncontrado() {
    return QStringLiteral("Este agendamento não existe mais (talvez tenha sido removido em "
                          "outro terminal).");
}
QString naoEstaMarcado() {
    return QStringLiteral("Este agendamento não está mais como MARCADO (talvez tenha sido "
                          "alterado em outro terminal) e não foi modificado.");
}
QString intervaloInvalido() {
    return QStringLiteral("Informe um intervalo em minutos maior que zero. Os horários não "
                          "foram modificados.");
}
QString horarioJaAtendido() {
    return QStringLiteral("O atendimento deste agendamento já foi iniciado (talvez em outro "
                          "terminal).\n\nFeche esta janela e use \"Iniciar Atendimento...\" na "
                          "agenda para continuá-lo.");
}
QString agendaOcupada() {
    return QStringLiteral("A agenda deste profissional está sendo alterada em outro terminal há "
                          "muito tempo. O agendamento não foi gravado; tente de novo em instantes.");
}
QString naoPodeMover() {
    return QStringLiteral("Um agendamento em atendimento ou finalizado não pode ser movido.");
}
QString naoPodeIniciar() {
    return QStringLiteral("Este agendamento está marcado como NÃO COMPARECEU ou CANCELADO: o "
                          "atendimento não pode ser iniciado por ele.");
}
QString naoPodeMarcarFalta() {
    return QStringLiteral("Só um agendamento MARCADO ou CONFIRMADO pode ser marcado como NÃO "
                          "COMPARECEU ou CANCELADO (talvez ele tenha sido alterado em outro "
                          "terminal). Nada foi modificado.");
}
QString horarioOcupadoPor(const QString& profissional, const QTime& inicio, const QTime& fim,
                          const QString& descricao) {
    return QStringLiteral("Este horário de %1 já está ocupado das %2 às %3 por %4.")
        .arg(profissional.trimmed(), inicio.toString(QStringLiteral("HH:mm")),
             fim.toString(QStringLiteral("HH:mm")), descricao.trimmed());
}
QString faltasNosUltimos12Meses(int faltas, int cancelamentos) {
    QStringList partes;
    if (faltas > 0)
        partes << (faltas == 1 ? QStringLiteral("1 falta") : QStringLiteral("%1 faltas").arg(faltas));
    if (cancelamentos > 0)
        partes << (cancelamentos == 1 ? QStringLiteral("1 cancelamento")
                                      : QStringLiteral("%1 cancelamentos").arg(cancelamentos));
    if (partes.isEmpty()) return {};
    return partes.join(QStringLiteral(" e ")) + QStringLiteral(" nos últimos 12 meses");
}
}  // namespace mensagens

QString nomeDoStatus(int status) {
    switch (status) {
    case kMarcado: return QStringLiteral("MARCADO");
    case kConfirmado: return QStringLiteral("CONFIRMADO");
    case kEmAtendimento: return QStringLiteral("EM ATENDIMENTO");
    case kFinalizado: return QStringLiteral("FINALIZADO");
    case kNaoCompareceu: return QStringLiteral("NÃO COMPARECEU");
    case kCancelado: return QStringLiteral("CANCELADO");
    default: return QString();
    }
}

QStringList nomesDosStatus() {
    return {nomeDoStatus(kMarcado),    nomeDoStatus(kConfirmado),    nomeDoStatus(kEmAtendimento),
            nomeDoStatus(kFinalizado), nomeDoStatus(kNaoCompareceu), nomeDoStatus(kCancelado)};
}

bool ocupaOHorario(int status) { return status != kNaoCompareceu && status != kCancelado; }

bool violaRegraUnica(const plataforma::DbError& e, const char* indice) {
    return e.message().contains(QLatin1String(indice), Qt::CaseInsensitive);
}

std::optional<int> agendamentoQueOcupa(const plataforma::DbError& e) {
    static const QRegularExpression re(QStringLiteral("HORARIO_OCUPADO (\\d+)"));
    const auto m = re.match(e.message());
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt();
}

namespace {

QVariant inteiroOuNulo(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

std::optional<int> inteiroDe(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

}  // namespace

std::vector<Horario> diaDaAgenda(const QString& c, int profissional, const QDate& dia,
                                 bool comFaltas) {
    // Per slot, the booking that holds it first: a live one starting at it, a live one that
    // started before, then a no-show or cancelled one starting at it.
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral(
            "SELECT H.HOR_CODIGO, H.HOR_HORA, A.HAGE_CODIGO, A.HAG_PROFISSIONAL, A.HAGE_DATA, "
            "A.HAGE_CLIENTE, A.HAGE_DESCRICAO, A.HAGE_STATUS, A.HAGE_INICIO, A.HAGE_FIM FROM "
            "HORARIOS_CONFIG H LEFT JOIN HORARIOS_AGENDADOS A ON A.HAG_PROFISSIONAL = :p AND "
            "A.HAGE_DATA = :d AND (A.HAGE_INICIO = H.HOR_HORA AND (:faltas = 1 OR "
            "COALESCE(A.HAGE_STATUS, 0) NOT IN (5, 6)) OR A.HAGE_INICIO < H.HOR_HORA AND "
            "COALESCE(A.HAGE_STATUS, 0) NOT IN (5, 6) AND (A.HAGE_FIM IS NULL OR A.HAGE_FIM <= "
            "A.HAGE_INICIO OR A.HAGE_FIM > H.HOR_HORA)) ORDER BY H.HOR_HORA, H.HOR_CODIGO, "
            "IIF(COALESCE(A.HAGE_STATUS, 0) IN (5, 6), 2, IIF(A.HAGE_INICIO = H.HOR_HORA, 0, 1)), "
            "A.HAGE_INICIO DESC, A.HAGE_CODIGO"),
        {{QStringLiteral("p"), profissional},
         {QStringLiteral("d"), dia},
         {QStringLiteral("faltas"), comFaltas ? 1 : 0}});
    std::vector<Horario> dia_;
    dia_.reserve(l.linhas.size());
    QVariant ultimo;
    for (const auto& r : l.linhas) {
        if (!dia_.empty() && r[0] == ultimo) continue;  // the slot has its booking already
        ultimo = r[0];
        Horario h;
        h.hora = r[1].toTime();
        if (!r[2].isNull()) {
            h.agendamento = r[2].toInt();
            h.profissional = r[3].toInt();
            h.data = r[4].toDate();
            h.cliente = inteiroDe(r[5]);
            h.descricao = r[6].toString();
            h.status = r[7].toInt();
            h.inicio = r[8].toTime();
            h.fim = r[9].toTime();
            h.continuacao = h.inicio != h.hora;
        }
        dia_.push_back(std::move(h));
    }
    return dia_;
}

namespace {

void gravarServicos(const QString& c, int codigo, const std::vector<int>& servicos) {
    sql::executar(c, QStringLiteral("DELETE FROM AGENDA_SERVICOS WHERE HAGS_AGENDAMENTO = :a"),
                  {{QStringLiteral("a"), codigo}});
    for (int servico : servicos)
        sql::executar(c, QStringLiteral("INSERT INTO AGENDA_SERVICOS (HAGS_AGENDAMENTO, "
                                        "HAGS_SERVICO) VALUES (:a, :s)"),
                      {{QStringLiteral("a"), codigo}, {QStringLiteral("s"), servico}});
}

}  // namespace

std::vector<ServicoAgendado> servicosAgendados(const QString& c, int agendamento) {
    // A service removed from the register since keeps its place with no name and no price.
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT H.HAGS_SERVICO, S.SER_NOME, S.SER_PRECO, COALESCE(S.SER_DURACAO, 30) "
                          "FROM AGENDA_SERVICOS H LEFT JOIN SERVICOS S ON S.SER_CODIGO = "
                          "H.HAGS_SERVICO WHERE H.HAGS_AGENDAMENTO = :a ORDER BY H.HAGS_AGENDAMENTO, H.HAGS_CODIGO"),
        {{QStringLiteral("a"), agendamento}});
    std::vector<ServicoAgendado> v;
    for (const auto& r : l.linhas)
        v.push_back({r[0].toInt(), r[1].toString(), Dinheiro::doBanco(r[2]), r[3].toInt()});
    return v;
}

std::vector<Profissional> profissionaisDaAgenda(const QString& c) {
    const sql::Linhas l =
        sql::linhas(c, QStringLiteral("SELECT FUN_CODIGO, FUN_NOME, COALESCE(FUN_STATUS, 1) FROM FUNCIONARIOS "
                                      "ORDER BY FUN_NOME, FUN_CODIGO"));
    std::vector<Profissional> out;
    out.reserve(l.linhas.size());
    for (const auto& r : l.linhas) out.push_back({r[0].toInt(), r[1].toString().trimmed(), r[2].toInt() != 0});
    return out;
}

std::vector<int> profissionaisDeNome(const QString& c, const QString& nome) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT FIRST 2 FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = :n ORDER BY FUN_CODIGO"),
        {{QStringLiteral("n"), nome}});
    std::vector<int> out;
    for (const auto& r : l.linhas) out.push_back(r[0].toInt());
    return out;
}

std::optional<Agendamento> lerAgendamento(const QString& c, int codigo) {
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral("SELECT HAGE_CODIGO, HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                       "HAGE_CLIENTE, HAGE_DESCRICAO, HAGE_STATUS FROM HORARIOS_AGENDADOS "
                       "WHERE HAGE_CODIGO = :c"),
        {{QStringLiteral("c"), codigo}});
    if (l.vazio()) return std::nullopt;
    const auto& r = l.linhas[0];
    Agendamento a;
    a.codigo = r[0].toInt();
    a.profissional = r[1].toInt();
    a.data = r[2].toDate();
    a.inicio = r[3].toTime();
    a.fim = r[4].toTime();
    a.cliente = inteiroDe(r[5]);
    a.descricao = r[6].toString();
    a.status = r[7].toInt();
    std::vector<int> servicos;
    for (const ServicoAgendado& sv : servicosAgendados(c, codigo)) servicos.push_back(sv.servico);
    a.servicos = std::move(servicos);
    return a;
}

QTime fimAutomatico(const QTime& inicio) { return inicio.addSecs(30 * 60); }

int intervaloDaAgenda(const QString& c) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT FIRST 2 HOR_HORA FROM HORARIOS_CONFIG ORDER BY HOR_HORA"));
    if (l.linhas.size() < 2) return 15;
    const int gap = l.linhas[0][0].toTime().secsTo(l.linhas[1][0].toTime()) / 60;
    return gap > 0 ? gap : 15;
}

int duracaoDosServicos(const QString& c, const std::vector<int>& servicos) {
    if (servicos.empty()) return 0;
    QStringList codigos;
    for (int s : servicos) codigos << QString::number(s);
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT SER_CODIGO, COALESCE(SER_DURACAO, 30) FROM SERVICOS WHERE "
                          "SER_CODIGO IN (%1)")
               .arg(codigos.join(QLatin1Char(','))));
    QHash<int, int> duracao;
    for (const auto& r : l.linhas) duracao.insert(r[0].toInt(), r[1].toInt());
    int total = 0;
    for (int s : servicos) total += qMax(0, duracao.value(s, 30));
    return total;
}

QTime fimPelaDuracao(const QTime& inicio, int minutos, int intervalo) {
    if (minutos <= 0) return fimAutomatico(inicio);
    if (intervalo <= 0) intervalo = 15;
    const int arredondado = (minutos + intervalo - 1) / intervalo * intervalo;
    return inicio.addSecs(arredondado * 60);
}

std::pair<int, int> intervaloEmMinutos(const QTime& inicio, const QTime& fim) {
    const int i = inicio.hour() * 60 + inicio.minute();
    const int f = fim.isValid() ? fim.hour() * 60 + fim.minute() : 0;
    return {i, f <= i ? 24 * 60 : f};
}

void conferir(const Agendamento& a, bool fimDigitado) {
    if (!a.data.isValid() || a.data.year() < 1900 || a.data.year() > 2999)
        throw Recusa(mensagens::dataInvalida());
    if (!a.inicio.isValid() || !a.fim.isValid()) throw Recusa(mensagens::horaInvalida());
    if (fimDigitado && a.fim < a.inicio) throw Recusa(mensagens::fimAntesDoInicio());
    if (a.descricao.trimmed().isEmpty()) throw Recusa(mensagens::informeCliente());
}

namespace {

// The overlap rule's refusal, told with the booking that holds the time.
Recusa recusaDeHorarioOcupado(const QString& c, int outro) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT A.HAGE_INICIO, A.HAGE_FIM, A.HAGE_DESCRICAO, F.FUN_NOME FROM "
                          "HORARIOS_AGENDADOS A LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = "
                          "A.HAG_PROFISSIONAL WHERE A.HAGE_CODIGO = :c"),
        {{QStringLiteral("c"), outro}});
    if (l.vazio()) return Recusa(mensagens::horarioOcupado());
    const auto& r = l.linhas[0];
    return Recusa(mensagens::horarioOcupadoPor(r[3].toString(), r[0].toTime(), r[1].toTime(),
                                               r[2].toString()));
}

// Runs a write of a booking; the refusal of the overlap rule becomes its message. A write
// that lost a race for the professional's time is run again (update conflict) and then
// meets the winner; as many times as a booking of the cash book, since a busy front desk
// books one professional from several workstations at once. The wait for the professional's
// lock is bounded as the cash book's is: a workstation stalled in the middle of a booking
// must not freeze this one.
template <typename Work>
void gravarAgendamento(const QString& c, Work&& work) {
    try {
        inTransaction(
            c,
            [&] {
                plataforma::Notifier::announce(c, plataforma::Entidade::Agenda);
                plataforma::LimiteDeEspera limite(c, financas::LivroCaixa::limiteDeEspera());
                try {
                    work();
                } catch (const plataforma::DbError&) {
                    limite.encerrar();
                    if (limite.estourou()) throw Recusa(mensagens::agendaOcupada());
                    throw;
                }
                limite.encerrar();
                if (limite.estourou()) throw Recusa(mensagens::agendaOcupada());
            },
            financas::kTentativasDeLancamento);
    } catch (const plataforma::DbError& e) {
        if (const auto outro = agendamentoQueOcupa(e)) throw recusaDeHorarioOcupado(c, *outro);
        throw;
    }
}

QVariantMap valoresDe(const Agendamento& a) {
    return {{QStringLiteral("d"), a.data},
            {QStringLiteral("i"), a.inicio},
            {QStringLiteral("f"), a.fim},
            {QStringLiteral("cli"), inteiroOuNulo(a.cliente)},
            {QStringLiteral("desc"), a.descricao.trimmed().toUpper().left(255)}};
}

}  // namespace

int agendar(const QString& c, const Agendamento& a, bool fimDigitado) {
    conferir(a, fimDigitado);
    int codigo = 0;
    QVariantMap v = valoresDe(a);
    v.insert(QStringLiteral("p"), a.profissional);
    v.insert(QStringLiteral("s"), kMarcado);
    gravarAgendamento(c, [&] {
        codigo = sql::inserirRetornando(
                     c, QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, "
                                       "HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_CLIENTE, "
                                       "HAGE_DESCRICAO, HAGE_STATUS) VALUES (:p, :d, :i, :f, "
                                       ":cli, :desc, :s) RETURNING HAGE_CODIGO"),
                     v)
                     .toInt();
        if (a.servicos) gravarServicos(c, codigo, *a.servicos);
    });
    return codigo;
}

void alterarAgendamento(const QString& c, const Agendamento& a, bool fimDigitado) {
    conferir(a, fimDigitado);
    QVariantMap v = valoresDe(a);
    v.insert(QStringLiteral("c"), a.codigo);
    v.insert(QStringLiteral("d0"), a.data);
    v.insert(QStringLiteral("i0"), a.inicio);
    gravarAgendamento(c, [&] {
        // A repetition an older version stored keeps its mark while it stays where it was;
        // moved elsewhere it is an ordinary booking, held to the rule.
        const int n = sql::executar(
            c, QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_REPETIDO = IIF(HAGE_DATA = :d0 "
                              "AND HAGE_INICIO = :i0, HAGE_REPETIDO, NULL), HAGE_DATA = :d, "
                              "HAGE_INICIO = :i, HAGE_FIM = :f, HAGE_CLIENTE = :cli, "
                              "HAGE_DESCRICAO = :desc WHERE HAGE_CODIGO = :c"),
            v);
        if (n == 0) throw Recusa(mensagens::naoEncontrado());
        if (a.servicos) gravarServicos(c, a.codigo, *a.servicos);
    });
}

bool removerAgendamento(const QString& c, int codigo) {
    int n = 0;
    inTransaction(c, [&] {
        sql::executar(c, QStringLiteral("DELETE FROM AGENDA_SERVICOS WHERE HAGS_AGENDAMENTO = :c"),
                      {{QStringLiteral("c"), codigo}});
        n = sql::executar(c, QStringLiteral("DELETE FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :c"),
                          {{QStringLiteral("c"), codigo}});
        plataforma::Notifier::announce(c, plataforma::Entidade::Agenda, codigo);
    });
    return n > 0;
}

void moverAgendamento(const QString& c, int codigo, const QDate& dia, const QTime& inicio,
                      int profissional) {
    if (!dia.isValid() || dia.year() < 1900 || dia.year() > 2999)
        throw Recusa(mensagens::dataInvalida());
    if (!inicio.isValid()) throw Recusa(mensagens::horaInvalida());
    gravarAgendamento(c, [&] {
        const sql::Linhas l = sql::linhas(
            c, QStringLiteral("SELECT HAGE_INICIO, HAGE_FIM, COALESCE(HAGE_STATUS, 0) FROM "
                              "HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :c"),
            {{QStringLiteral("c"), codigo}});
        if (l.vazio()) throw Recusa(mensagens::naoEncontrado());
        const int status = l.linhas[0][2].toInt();
        if (status == kEmAtendimento || status == kFinalizado) throw Recusa(mensagens::naoPodeMover());
        const auto [de, ate] = intervaloEmMinutos(l.linhas[0][0].toTime(), l.linhas[0][1].toTime());
        const QTime fim = inicio.addSecs((ate - de) * 60);
        sql::executar(c,
                      QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_REPETIDO = NULL, "
                                     "HAG_PROFISSIONAL = :p, HAGE_DATA = :d, HAGE_INICIO = :i, "
                                     "HAGE_FIM = :f WHERE HAGE_CODIGO = :c"),
                      {{QStringLiteral("p"), profissional},
                       {QStringLiteral("d"), dia},
                       {QStringLiteral("i"), inicio},
                       {QStringLiteral("f"), fim},
                       {QStringLiteral("c"), codigo}});
    });
}

void marcarFalta(const QString& c, int codigo, int status, int funcionario, const QDateTime& quando) {
    Q_ASSERT(status == kNaoCompareceu || status == kCancelado);
    int n = 0;
    inTransaction(c, [&] {
        n = sql::executar(c,
                          QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = :s, "
                                         "HAGE_STATUS_EM = :em, HAGE_STATUS_POR = :por WHERE "
                                         "HAGE_CODIGO = :c AND COALESCE(HAGE_STATUS, 0) IN (0, 1, 2)"),
                          {{QStringLiteral("s"), status},
                           {QStringLiteral("em"), quando},
                           {QStringLiteral("por"), funcionario},
                           {QStringLiteral("c"), codigo}});
        plataforma::Notifier::announce(c, plataforma::Entidade::Agenda, codigo);
    });
    if (n == 0) throw Recusa(mensagens::naoPodeMarcarFalta());
}

Faltas faltasDoCliente(const QString& c, int cliente, const QDate& hoje) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT HAGE_STATUS, COUNT(*) FROM HORARIOS_AGENDADOS WHERE HAGE_CLIENTE = :c "
                          "AND HAGE_DATA > :de AND HAGE_DATA <= :ate AND HAGE_STATUS IN (5, 6) "
                          "GROUP BY HAGE_STATUS"),
        {{QStringLiteral("c"), cliente},
         {QStringLiteral("de"), hoje.addMonths(-12)},
         {QStringLiteral("ate"), hoje}});
    Faltas f;
    for (const auto& r : l.linhas)
        (r[0].toInt() == kNaoCompareceu ? f.naoCompareceu : f.cancelados) = r[1].toInt();
    return f;
}

bool marcarComoConfirmado(const QString& c, int codigo) {
    int n = 0;
    // A booking stored with no status (or 0) is "MARCADO".
    inTransaction(c, [&] {
        n = sql::executar(c, QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = :s WHERE "
                                            "HAGE_CODIGO = :c AND COALESCE(HAGE_STATUS, 0) IN (0, 1)"),
                          {{QStringLiteral("s"), kConfirmado}, {QStringLiteral("c"), codigo}});
        plataforma::Notifier::announce(c, plataforma::Entidade::Agenda, codigo);
    });
    return n > 0;
}

std::optional<AtendimentoDoHorario> atendimentoDoHorario(const QString& c, int agendamento) {
    // An unfinished one first, should an older version have started two.
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT FIRST 1 ATE_CODIGO, COALESCE(ATE_STATUS, 0) FROM ATENDIMENTOS "
                          "WHERE ATE_HORARIO = :h ORDER BY IIF(COALESCE(ATE_STATUS, 0) = 1, 1, 0), "
                          "ATE_CODIGO DESC"),
        {{QStringLiteral("h"), agendamento}});
    if (l.vazio()) return std::nullopt;
    return AtendimentoDoHorario{l.linhas[0][0].toInt(),
                                l.linhas[0][1].toInt() == atendimento::kFinalizado};
}

std::optional<int> minutosDe(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    const int h = m.captured(1).toInt(), min = m.captured(2).toInt();
    if (h > 23 || min > 59) return std::nullopt;
    return h * 60 + min;
}

std::optional<int> intervaloDe(const QString& texto) {
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::vector<int> gerarHorarios(const QuadroDeHorarios& q) {
    if (q.intervalo <= 0) throw Recusa(mensagens::intervaloInvalido());
    std::vector<int> lista;
    int t = q.abertura;
    do {
        bool emParada = false;
        for (const Parada& p : q.paradas)
            if (p.ativa && p.inicio <= t && t < p.fim) emParada = true;
        if (!emParada) lista.push_back(t);
        t += q.intervalo;
    } while (t < q.fechamento && t < 24 * 60);
    return lista;
}

void substituirHorarios(const QString& c, const std::vector<int>& minutos) {
    inTransaction(c, [&] {
        sql::executar(c, QStringLiteral("DELETE FROM HORARIOS_CONFIG"));
        plataforma::Notifier::announce(c, plataforma::Entidade::Agenda);
        for (int m : minutos)
            sql::executar(c, QStringLiteral("INSERT INTO HORARIOS_CONFIG (HOR_HORA, HOR_STATUS) "
                                            "VALUES (:h, 1)"),
                          {{QStringLiteral("h"), QTime(m / 60, m % 60)}});
    });
}

std::vector<QTime> horariosGravados(const QString& c) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT HOR_HORA FROM HORARIOS_CONFIG ORDER BY HOR_HORA, HOR_CODIGO"));
    std::vector<QTime> h;
    for (const auto& r : l.linhas) h.push_back(r[0].toTime());
    return h;
}

}  // namespace agenda
