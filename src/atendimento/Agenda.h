#pragma once
// The appointment book and the salon's working hours as operations on the database: each
// is one transaction, returns values and never shows a box. A refusal comes as
// atendimento::Recusa with its Portuguese text; a database failure as plataforma::DbError.
//
// A booking takes its time, [start, end), from its professional: overlapping bookings of
// one professional are refused by the database (a trigger under a per-professional lock), on
// every workstation. No-shows and cancellations free their time and are kept.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "Dinheiro.h"

namespace plataforma {
class DbError;
}

namespace agenda {

// HAGE_STATUS
constexpr int kMarcado = 1;
constexpr int kConfirmado = 2;
constexpr int kEmAtendimento = 3;
constexpr int kFinalizado = 4;
constexpr int kNaoCompareceu = 5;
constexpr int kCancelado = 6;
// "MARCADO", "CONFIRMADO", "EM ATENDIMENTO", "FINALIZADO", "NÃO COMPARECEU", "CANCELADO";
// empty for a status not set or unknown.
QString nomeDoStatus(int status);
QStringList nomesDosStatus();
// Whether a booking of this status holds its time (every one but no-shows and cancelled).
bool ocupaOHorario(int status);

namespace mensagens {
QString informeCliente();       // "Informe o cliente."
QString horarioOcupado();       // the slot was booked meanwhile
QString dataInvalida();
QString horaInvalida();
QString fimAntesDoInicio();
QString naoEncontrado();        // removed meanwhile
QString naoEstaMarcado();       // "Marcar como Confirmado..." after it moved on
QString intervaloInvalido();
QString horarioJaAtendido();    // the booking's attendance was started on another workstation
QString agendaOcupada();        // another workstation held the professional's time too long
QString naoPodeMover();         // started or finalized
QString naoPodeIniciar();       // no-show or cancelled
QString naoPodeMarcarFalta();   // started, finalized, or already a no-show or cancelled
// "Este horário de ANA já está ocupado das 10:00 às 11:00 por MARIA SOUZA."
QString horarioOcupadoPor(const QString& profissional, const QTime& inicio, const QTime& fim,
                          const QString& descricao);
// "3 faltas nos últimos 12 meses", "1 falta e 2 cancelamentos nos últimos 12 meses"; empty
// when there were none.
QString faltasNosUltimos12Meses(int faltas, int cancelamentos);
}  // namespace mensagens

// Whether the failure is the refusal of the unique rule `indice`.
bool violaRegraUnica(const plataforma::DbError& e, const char* indice);
extern const char* const REGRA_UM_ATENDIMENTO;       // attendances per booking
// The booking the overlap rule named in a refusal; nothing when the failure is another.
std::optional<int> agendamentoQueOcupa(const plataforma::DbError& e);

// One slot of the day grid with the booking that holds it, if any.
struct Horario {
    QTime hora;
    int agendamento = 0;  // HAGE_CODIGO; 0 on a free slot
    int profissional = 0;
    QDate data;
    QTime inicio, fim;    // the booking's
    std::optional<int> cliente;
    QString descricao;
    int status = 0;
    bool continuacao = false;  // a later slot the booking covers (it starts before it)
    bool livre() const { return agendamento == 0; }
};
// Every slot of the working hours in time order, each with the professional's booking of
// that day that holds it: one starting at it, or a live one that started before and has
// not ended. At a shared start a live booking comes before a no-show or a cancelled one
// (those show only at their start, and only with `comFaltas`); among equals the first by
// code (an older version could store two).
std::vector<Horario> diaDaAgenda(const QString& conexao, int profissional, const QDate& dia,
                                 bool comFaltas = true);

// An employee the book can be opened on.
struct Profissional {
    int codigo = 0;
    QString nome;
    bool ativo = true;  // not blocked (an empty status counts as active)
};
// Every employee, blocked ones too, by name (and code, for two of the same name).
std::vector<Profissional> profissionaisDaAgenda(const QString& conexao);
// The codes of the employees with exactly this name (two when the register repeats a name).
std::vector<int> profissionaisDeNome(const QString& conexao, const QString& nome);

struct Agendamento {
    int codigo = 0;  // 0 for a new one
    int profissional = 0;
    QDate data;
    QTime inicio, fim;
    std::optional<int> cliente;
    QString descricao;
    int status = 0;
    // The services it names, in order (a service may come twice). Nothing on a write: the
    // stored ones stay as they are.
    std::optional<std::vector<int>> servicos;
};
// A service a booking names, as the register has it now.
struct ServicoAgendado {
    int servico = 0;
    QString nome;
    Dinheiro preco;
    int duracao = 30;  // minutes
};
std::vector<ServicoAgendado> servicosAgendados(const QString& conexao, int agendamento);
// Reads a booking with its services.
std::optional<Agendamento> lerAgendamento(const QString& conexao, int codigo);

// The end a new booking gets without services: 30 minutes after its start, whatever the
// slot interval (a late slot ends past midnight: 23:45 -> 00:15).
QTime fimAutomatico(const QTime& inicio);
// The gap between the first two slots of the working hours; 15 when there are fewer.
int intervaloDaAgenda(const QString& conexao);
// How long these services take together, in minutes (a service without a length, 30).
int duracaoDosServicos(const QString& conexao, const std::vector<int>& servicos);
// The end of a booking of `minutos` from `inicio`, rounded up to the slot interval; 30
// minutes when there is nothing to time. Past midnight it wraps (and then counts as 24:00).
QTime fimPelaDuracao(const QTime& inicio, int minutos, int intervalo);
// Start and end in minutes of the day, [inicio, fim): an end not after its start is 24:00.
std::pair<int, int> intervaloEmMinutos(const QTime& inicio, const QTime& fim);

// Checks what the user typed: a valid day and times, a client name, and, when the user
// typed the end (fimDigitado), an end not before the start. Throws Recusa.
void conferir(const Agendamento& a, bool fimDigitado);

// Stores a new booking as "MARCADO". Returns HAGE_CODIGO. Refuses a slot already booked.
int agendar(const QString& conexao, const Agendamento& a, bool fimDigitado);
// Stores an edit of a booking: day, times, client and name; never its status (another
// workstation may have moved it on since the window opened). Refuses a slot already booked
// and a booking removed meanwhile.
void alterarAgendamento(const QString& conexao, const Agendamento& a, bool fimDigitado);
// Removes a booking and the services it named; its attendance, if any, stays. False when it
// was no longer there.
bool removerAgendamento(const QString& conexao, int codigo);
// "Marcar como Confirmado...": only while it is still "MARCADO". False otherwise.
bool marcarComoConfirmado(const QString& conexao, int codigo);
// "Mover para...": another day, start or professional, with the same length and services.
// A booking started or finalized is refused; a slot taken, refused by the overlap rule.
void moverAgendamento(const QString& conexao, int codigo, const QDate& dia, const QTime& inicio,
                      int profissional);
// A no-show (kNaoCompareceu) or a cancellation (kCancelado), with the moment and the
// employee who set it: only while the booking is "MARCADO" or "CONFIRMADO". Refused
// otherwise.
void marcarFalta(const QString& conexao, int codigo, int status, int funcionario,
                 const QDateTime& quando);

// A client's no-shows and cancellations over the twelve months up to `hoje`.
struct Faltas {
    int naoCompareceu = 0;
    int cancelados = 0;
};
Faltas faltasDoCliente(const QString& conexao, int cliente, const QDate& hoje);

// The attendance of a booking, if it has one.
struct AtendimentoDoHorario {
    int codigo = 0;
    bool finalizado = false;
};
std::optional<AtendimentoDoHorario> atendimentoDoHorario(const QString& conexao, int agendamento);

// The working hours, in minutes since midnight.
struct Parada {
    bool ativa = false;
    int inicio = 0, fim = 0;
};
struct QuadroDeHorarios {
    int abertura = 8 * 60;
    int fechamento = 18 * 60;
    int intervalo = 15;
    std::array<Parada, 3> paradas{};
};
// "hh:mm" (or "h:mm") as minutes since midnight; nothing when it is not a time of day.
std::optional<int> minutosDe(const QString& texto);
// A whole number of minutes; nothing otherwise.
std::optional<int> intervaloDe(const QString& texto);
// The slots: from the opening in steps of the interval while before the closing (the first
// always, even when the opening is not before the closing), leaving out those inside a
// checked break (start <= t < end). Refuses an interval of 0 or less. Whole minutes: no
// rounding, and no slot past midnight.
std::vector<int> gerarHorarios(const QuadroDeHorarios& q);
// Replaces every slot with these, all or nothing: a failure leaves the previous ones.
void substituirHorarios(const QString& conexao, const std::vector<int>& minutos);
// The stored slots in time order.
std::vector<QTime> horariosGravados(const QString& conexao);

}  // namespace agenda
