#pragma once
// The appointment book and the salon's working hours as operations on the database: each
// is one transaction, returns values and never shows a box. A refusal comes as
// atendimento::Recusa with its Portuguese text; a database failure as plataforma::DbError.
//
// One booking per professional, day and start time: the book shows one booking per slot,
// so the database refuses a second one (booked from another workstation a moment later, or
// moved there by an edit). Bookings may overlap in time: a booking occupies only the slot
// of its start.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>
#include <vector>

namespace plataforma {
class DbError;
}

namespace agenda {

// HAGE_STATUS
constexpr int kMarcado = 1;
constexpr int kConfirmado = 2;
constexpr int kEmAtendimento = 3;
constexpr int kFinalizado = 4;
// "MARCADO", "CONFIRMADO", "EM ATENDIMENTO", "FINALIZADO" (above 3 is finalized); empty
// for a status not set.
QString nomeDoStatus(int status);
QStringList nomesDosStatus();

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
}  // namespace mensagens

// Whether the failure is the refusal of the unique rule `indice`.
bool violaRegraUnica(const plataforma::DbError& e, const char* indice);
extern const char* const REGRA_UM_POR_HORARIO;       // bookings
extern const char* const REGRA_UM_ATENDIMENTO;       // attendances per booking

// One slot of the day grid with the booking that starts at it, if any.
struct Horario {
    QTime hora;
    int agendamento = 0;  // HAGE_CODIGO; 0 on a free slot
    int profissional = 0;
    QDate data;
    std::optional<int> cliente;
    QString descricao;
    int status = 0;
    bool livre() const { return agendamento == 0; }
};
// Every slot of the working hours in time order, each with the professional's booking of
// that day starting at it (the first by code when an older version stored two).
std::vector<Horario> diaDaAgenda(const QString& conexao, int profissional, const QDate& dia);

struct Agendamento {
    int codigo = 0;  // 0 for a new one
    int profissional = 0;
    QDate data;
    QTime inicio, fim;
    std::optional<int> cliente;
    QString descricao;
    int status = 0;
};
std::optional<Agendamento> lerAgendamento(const QString& conexao, int codigo);

// The end a new booking gets: 30 minutes after its start, whatever the slot interval (a
// late slot ends past midnight: 23:45 -> 00:15).
QTime fimAutomatico(const QTime& inicio);

// Checks what the user typed: a valid day and times, a client name, and, when the user
// typed the end (fimDigitado), an end not before the start. Throws Recusa.
void conferir(const Agendamento& a, bool fimDigitado);

// Stores a new booking as "MARCADO". Returns HAGE_CODIGO. Refuses a slot already booked.
int agendar(const QString& conexao, const Agendamento& a, bool fimDigitado);
// Stores an edit of a booking: day, times, client and name; never its status (another
// workstation may have moved it on since the window opened). Refuses a slot already booked
// and a booking removed meanwhile.
void alterarAgendamento(const QString& conexao, const Agendamento& a, bool fimDigitado);
// Removes a booking; its attendance, if any, stays. False when it was no longer there.
bool removerAgendamento(const QString& conexao, int codigo);
// "Marcar como Confirmado...": only while it is still "MARCADO". False otherwise.
bool marcarComoConfirmado(const QString& conexao, int codigo);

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
