#include "Agenda.h"

#include <QRegularExpression>

#include "Atendimentos.h"
#include "Consultas.h"
#include "DbError.h"
#include "Notifier.h"
#include "Transaction.h"

namespace agenda {

using atendimento::Recusa;
using plataforma::inTransaction;

const char* const REGRA_UM_POR_HORARIO = "UQ_HAGE_PROF_DATA_INICIO";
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
}  // namespace mensagens

QString nomeDoStatus(int status) {
    switch (status) {
    case kMarcado: return QStringLiteral("MARCADO");
    case kConfirmado: return QStringLiteral("CONFIRMADO");
    case kEmAtendimento: return QStringLiteral("EM ATENDIMENTO");
    default: return status > kEmAtendimento ? QStringLiteral("FINALIZADO") : QString();
    }
}

QStringList nomesDosStatus() {
    return {nomeDoStatus(kMarcado), nomeDoStatus(kConfirmado), nomeDoStatus(kEmAtendimento),
            nomeDoStatus(kFinalizado)};
}

bool violaRegraUnica(const plataforma::DbError& e, const char* indice) {
    return e.message().contains(QLatin1String(indice), Qt::CaseInsensitive);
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

std::vector<Horario> diaDaAgenda(const QString& c, int profissional, const QDate& dia) {
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral(
            "SELECT H.HOR_CODIGO, H.HOR_HORA, A.HAGE_CODIGO, A.HAG_PROFISSIONAL, A.HAGE_DATA, "
            "A.HAGE_CLIENTE, A.HAGE_DESCRICAO, A.HAGE_STATUS FROM HORARIOS_CONFIG H "
            "LEFT JOIN HORARIOS_AGENDADOS A ON A.HAG_PROFISSIONAL = :p AND A.HAGE_DATA = :d "
            "AND A.HAGE_INICIO = H.HOR_HORA ORDER BY H.HOR_HORA, H.HOR_CODIGO, A.HAGE_CODIGO"),
        {{QStringLiteral("p"), profissional}, {QStringLiteral("d"), dia}});
    std::vector<Horario> dia_;
    dia_.reserve(l.linhas.size());
    QVariant ultimo;
    for (const auto& r : l.linhas) {
        if (!dia_.empty() && r[0] == ultimo) continue;  // a repetition older versions stored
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
        }
        dia_.push_back(std::move(h));
    }
    return dia_;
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
    return a;
}

QTime fimAutomatico(const QTime& inicio) { return inicio.addSecs(30 * 60); }

void conferir(const Agendamento& a, bool fimDigitado) {
    if (!a.data.isValid() || a.data.year() < 1900 || a.data.year() > 2999)
        throw Recusa(mensagens::dataInvalida());
    if (!a.inicio.isValid() || !a.fim.isValid()) throw Recusa(mensagens::horaInvalida());
    if (fimDigitado && a.fim < a.inicio) throw Recusa(mensagens::fimAntesDoInicio());
    if (a.descricao.trimmed().isEmpty()) throw Recusa(mensagens::informeCliente());
}

namespace {

// Runs a write of a booking; the refusal of the one-per-slot rule becomes its message.
template <typename Work>
void gravarAgendamento(const QString& c, Work&& work) {
    try {
        inTransaction(c, [&] { plataforma::Notifier::announce(c, plataforma::Entidade::Agenda); work(); });
    } catch (const plataforma::DbError& e) {
        if (violaRegraUnica(e, REGRA_UM_POR_HORARIO)) throw Recusa(mensagens::horarioOcupado());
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
    });
}

bool removerAgendamento(const QString& c, int codigo) {
    int n = 0;
    inTransaction(c, [&] {
        n = sql::executar(c, QStringLiteral("DELETE FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :c"),
                          {{QStringLiteral("c"), codigo}});
        plataforma::Notifier::announce(c, plataforma::Entidade::Agenda, codigo);
    });
    return n > 0;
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
