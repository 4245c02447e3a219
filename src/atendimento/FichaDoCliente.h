#pragma once
// What the client's card shows, as values: the contact and birthday, the visits newest first
// fifty at a time, the last twelve months in figures (spent, average ticket, last visit,
// bookings with their no-shows and cancellations), the open and overdue receivables and the
// notes. Every statement reads one range of an index on the client: a walk-in client with
// thousands of visits opens as fast as any other. Nothing here writes.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "Dinheiro.h"

namespace atendimento {

struct ContatoDoCliente {
    int codigo = 0;
    QString nome, apelido, telefone, celular, fax, email, observacoes;
    QDate nascimento;  // invalid when not recorded
};

// One visit as the card lists it.
struct VisitaDoCliente {
    int codigo = 0;
    QDateTime inicio;
    std::optional<int> status;  // empty: stored at the header step, never confirmed
    QString profissional;       // the attendance's professional (empty when none or gone)
    QString servicos, produtos; // the lines' names, in the order they were added
    Dinheiro total;
};

// Where a page of visits stopped: the next page starts right after it, in the order
// (start, code) newest first, so visits that started at the same moment are neither skipped
// nor repeated.
struct PosicaoDasVisitas {
    QDateTime inicio;
    int codigo = 0;
};

struct PaginaDeVisitas {
    std::vector<VisitaDoCliente> visitas;
    bool haMais = false;  // older visits remain
    PosicaoDasVisitas fim() const { return {visitas.back().inicio, visitas.back().codigo}; }
};

constexpr int kVisitasPorPagina = 50;

// The period the card's figures cover: from the same day twelve months ago up to the end
// of `hoje`.
struct Periodo {
    QDate de, ate;
};
Periodo ultimosDozeMeses(const QDate& hoje);

// The figures of the period. Money counts only finalized visits (status 1): open and
// reversed ones are left out. The average is the total over the count, to the nearest
// centavo (a half away from zero).
struct ResumoDoCliente {
    Periodo periodo;
    int visitas = 0;
    Dinheiro gasto, ticketMedio;
    QDateTime ultimaVisita;  // the newest finalized visit, any time; invalid when none
    // The bookings of the client dated within the period (today included).
    int agendamentos = 0, faltas = 0, cancelamentos = 0;
};

// The client's receivables not yet fully received; overdue: due before today.
struct ReceberDoCliente {
    int contas = 0, contasVencidas = 0;
    Dinheiro emAberto, vencido;
};

struct FichaDoCliente {
    ContatoDoCliente contato;
    ResumoDoCliente resumo;
    std::optional<ReceberDoCliente> receber;  // only when asked for
    PaginaDeVisitas visitas;                 // the latest kVisitasPorPagina
};

// Nothing when no client has that code.
std::optional<ContatoDoCliente> contatoDoCliente(const QString& conexao, int cliente);
// The visits after `depoisDe` (from the newest when empty), at most `quantas`.
PaginaDeVisitas visitasDoCliente(const QString& conexao, int cliente,
                                 const std::optional<PosicaoDasVisitas>& depoisDe = std::nullopt,
                                 int quantas = kVisitasPorPagina);
ResumoDoCliente resumoDoCliente(const QString& conexao, int cliente, const QDate& hoje);
ReceberDoCliente receberDoCliente(const QString& conexao, int cliente, const QDate& hoje);

// The whole card read in one transaction (the figures agree with each other); the
// receivables are read only when `comReceber`. Nothing when no client has that code.
std::optional<FichaDoCliente> lerFicha(const QString& conexao, int cliente, const QDate& hoje, bool comReceber);

// "FINALIZADO", "ESTORNADO", "EM ABERTO".
QString situacaoDaVisita(const std::optional<int>& status);

}  // namespace atendimento
