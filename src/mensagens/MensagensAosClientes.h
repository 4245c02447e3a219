#pragma once
// Messages to clients through WhatsApp, as values: the numbers WhatsApp takes, the link that
// opens a message, the salon's texts with their fields, the messages due on a day (tomorrow's
// bookings, birthdays, overdue receivables) and the record of what was sent. Each operation
// is one transaction; nothing here opens a window or reaches the internet: the window hands
// the link to the desktop, which opens WhatsApp Web in the browser (or the installed app).

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>
#include <map>
#include <optional>
#include <vector>

#include "Dinheiro.h"

namespace mensageria {

// MENV_TIPO and MMOD_TIPO.
enum class Tipo { Confirmacao = 1, Aniversario = 2, Lembrete = 3 };
// "Confirmação", "Aniversário", "Lembrete".
QString nomeDoTipo(Tipo tipo);
const std::vector<Tipo>& tipos();

// ---- Numbers -------------------------------------------------------------------------------

struct Numero {
    enum Situacao { Celular, Fixo, Nenhum };
    Situacao situacao = Nenhum;
    QString digitos;  // for Celular: country code first, digits only ("5511987654321")
    bool celular() const { return situacao == Celular; }
};
// The area code of the salon's own phone ("(11) 3333-4444" -> "11"); empty when it has none.
QString dddDoSalao(const QString& telefoneDoSalao);
// One stored phone as WhatsApp takes it: digits only, a trunk 0 with its carrier code and a
// leading 55 dropped, the salon's area code before a number without one, the ninth digit
// before an 8-digit mobile; an 8-digit number starting with 2 to 5 is a landline. A number
// written with "+" (or "00") and another country code is kept as written.
Numero numeroParaWhatsApp(const QString& guardado, const QString& ddd);
// The client's mobile, else the phone: the first that is a mobile; otherwise what the first
// filled one is (a landline, or nothing).
Numero numeroDoCliente(const QString& celular, const QString& telefone, const QString& ddd);

// "https://wa.me/<número>?text=<texto>", the text as UTF-8 with every reserved character
// percent-encoded ("+" as %2B, a blank as %20, a line break as %0A).
QUrl enderecoWhatsApp(const QString& numero, const QString& texto);

// ---- Texts ---------------------------------------------------------------------------------

// The fields a text may name: {nome} {data} {hora} {profissional} {servicos} {valor}
// {vencimento} {salao} {telefone_salao}.
const QStringList& camposDosModelos();
using Campos = QMap<QString, QString>;
// The text with each {campo} replaced by its value; a field without a value (or unknown)
// leaves nothing, never its braces, and the blanks it leaves do not pile up.
QString preencher(const QString& modelo, const Campos& campos);
// The program's own text of each kind.
QString modeloPadrao(Tipo tipo);
// The salon's texts (the program's own where none was saved).
std::map<Tipo, QString> modelos(const QString& conexao);
// Saves the text of a kind; an empty text goes back to the program's own.
void gravarModelo(const QString& conexao, Tipo tipo, const QString& texto);

// ---- Days ----------------------------------------------------------------------------------

// Settings: the week days the salon does not open ("DOMINGO", "DOMINGO, SEGUNDA"; empty:
// domingo) and the days a receivable is overdue before a reminder (empty: 3).
QString chaveDiasSemExpediente();
QString chaveDiasDeAtraso();
// The week days (1 Monday .. 7 Sunday) named in the setting; unknown names are left out (and
// listed in `desconhecidos` when given).
QSet<int> diasSemExpediente(const QString& configuracao, QStringList* desconhecidos = nullptr);
// The first day after `dia` the salon opens (the next day when it never opens).
QDate proximoDiaDeExpediente(const QDate& dia, const QSet<int>& fechado);
QDate proximoDiaDeExpediente(const QString& conexao, const QDate& dia);
int diasDeAtraso(const QString& conexao);

// ---- The day's messages ----------------------------------------------------------------------

enum class Situacao { AEnviar, Enviada, SemCelular, NaoQuer };

struct Mensagem {
    Tipo tipo = Tipo::Confirmacao;
    int cliente = 0;
    QString nomeDoCliente;
    QString telefone;  // as stored (the mobile, else the phone)
    Numero numero;
    int agendamento = 0;        // confirmation
    int statusDoAgendamento = 0;
    int ano = 0;                // birthday
    std::vector<int> contas;    // reminder: the receivables it includes
    Campos campos;              // the values of the fields, for the text and its preview
    QString texto;
    Situacao situacao = Situacao::AEnviar;
    QDateTime enviadaEm;        // when sent
    QString enviadaPor;
    // "a enviar", "enviada em 12/12 14:03 por ANA", "sem celular", "cliente não quer mensagens".
    QString descricaoDaSituacao() const;
    bool podeEnviar() const { return situacao == Situacao::AEnviar; }
};

// The messages of `dia`: confirmation requests of the bookings of `diaDosAgendamentos` (not
// cancelled or no-shows, with a client), the greetings of the clients born on that day (on
// 28 February of a year without 29 February, those born on the 29th too), and one reminder
// per client with a receivable open and overdue by `diasDeAtraso(conexao)` days or more that
// had no reminder since its due date (the reminders sent on the day show as sent). Grouped
// by kind in that order; by time, then by name within a kind (reminders by name, then
// client code). Every reminder of the day: a salon with many clients in debt has tens of
// thousands; a window reads them a page at a time (below).
std::vector<Mensagem> mensagensDoDia(const QString& conexao, const QDate& dia, const QDate& diaDosAgendamentos);

// Where a page of reminders ends: the next page starts after this client (by name, then code).
struct PosicaoDosLembretes {
    QString nome;
    int cliente = 0;
};

struct PaginaDeLembretes {
    std::vector<Mensagem> mensagens;  // in the list's order
    bool haMais = false;              // more reminders after this page
    PosicaoDosLembretes fim;          // the page's last client (where the next page starts)
};
// The reminders of `dia` after `depoisDe` (from the first when not given), at most `quantos`
// clients still to remind, with the reminders sent on the day in their places among them.
// Each client is read from the pending reminders the database keeps (a range of one index)
// and only the page's clients' receivables are read.
PaginaDeLembretes lembretesDoDia(const QString& conexao, const QDate& dia,
                                 const std::optional<PosicaoDosLembretes>& depoisDe, int quantos);

// What the outbox shows when it opens: the confirmations and birthdays of the day, then the
// first page of reminders; how many reminders the day has in all, and where the next page
// starts. One transaction.
struct InicioDoDia {
    std::vector<Mensagem> mensagens;
    int lembretes = 0;          // the reminders of the day, every page
    bool haMaisLembretes = false;
    PosicaoDosLembretes fimDosLembretes;
};
InicioDoDia inicioDoDia(const QString& conexao, const QDate& dia, const QDate& diaDosAgendamentos,
                        int lembretes);

// Records the answer to "Mensagem enviada?": the moment, the employee, the number and the
// text; a reminder sent is recorded against every receivable it included. False, with
// nothing written, when the answer is yes and the message was recorded as sent meanwhile
// (another workstation).
bool registrarEnvio(const QString& conexao, const Mensagem& m, bool enviada, int funcionario,
                    const QDateTime& quando);

// ---- History -------------------------------------------------------------------------------

struct MensagemEnviada {
    QDateTime quando;
    Tipo tipo = Tipo::Confirmacao;
    bool enviada = false;
    QString funcionario, telefone, texto;
};
// A client's messages, newest first, at most `quantas`.
std::vector<MensagemEnviada> historicoDoCliente(const QString& conexao, int cliente, int quantas = 200);

}  // namespace mensageria
