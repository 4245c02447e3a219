#pragma once
// The team's book read whole: the bookings of a day for several professionals side by side,
// a week of one professional, and which professionals the book shows, in their order. Reads
// only; every change goes through the operations of agenda (Agenda.h).

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <vector>

#include "Agenda.h"

namespace agenda {

// A booking as the team's book draws it: placed by its start and end.
struct BlocoDaAgenda {
    int agendamento = 0;  // HAGE_CODIGO
    int profissional = 0;
    QDate data;
    QTime inicio, fim;  // [inicio, fim); an end not after the start is midnight
    std::optional<int> cliente;
    QString descricao;  // the client's name as booked
    QString celular, telefone;  // the client's, as registered (empty without a client)
    QStringList servicos;  // the services' names, in the order they were named
    int status = 0;
    QString profissionalNome;  // only where the read names it (the day's arrivals)
    bool ocupa() const { return ocupaOHorario(status); }
    // Still to come: booked or confirmed, not yet started, no-show or cancelled.
    bool aguardado() const { return status == 0 || status == kMarcado || status == kConfirmado; }
};

// Every booking of these professionals on that day (no-shows and cancellations too), by
// professional, start and code, with its services: one statement.
std::vector<BlocoDaAgenda> diaDaEquipe(const QString& conexao, const QDate& dia,
                                       const std::vector<int>& profissionais);
// Every booking of one professional over the seven days from `inicio`, by day and start.
std::vector<BlocoDaAgenda> semanaDoProfissional(const QString& conexao, int profissional,
                                                const QDate& inicio);

// The front desk: every booking of that day, whoever its professional, by start, then the
// professional's name, with the professional's name and the services: one statement.
std::vector<BlocoDaAgenda> chegadasDoDia(const QString& conexao, const QDate& dia);
// The next arrival: the first of `chegadas` (in their order) still to come that starts at
// or after `agora`; nothing when there is none.
std::optional<int> proximaChegada(const std::vector<BlocoDaAgenda>& chegadas, const QTime& agora);

// The setting that lists, in order, the employees the team's book shows (their codes,
// separated by ";").
QString chaveProfissionaisDaAgenda();
// The codes of the setting's text, in its order, each once; anything not a code is skipped.
std::vector<int> codigosDaLista(const QString& texto);
// The employees the team's book shows: those the setting lists, in its order (codes of
// employees no longer registered are skipped); without the setting, or when it names none
// that exists, every active employee by name.
std::vector<Profissional> profissionaisDaEquipe(const QString& conexao);

}  // namespace agenda
