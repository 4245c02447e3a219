#pragma once
// Reversing a finalized attendance ("Estornar atendimento"): the money it brought in goes
// back out of the cash book, its receivables go away, its products go back to stock and the
// booking it came from is released, all in one transaction and only once. Returns values and
// never shows a box; a refusal comes as Recusa, a database failure as plataforma::DbError,
// and either way nothing was changed.
//
// A reversed attendance keeps every row it had (items, payments, the cash rows it booked):
// its status becomes 2, and the cash book gets one reversing row for each amount it received.

#include <QDateTime>
#include <QString>
#include <vector>

#include "Atendimentos.h"
#include "Dinheiro.h"

namespace atendimento {

// ATE_STATUS of a reversed attendance.
constexpr int kEstornado = 2;

// The cash book account of the reversing rows.
QString contaDoEstorno();

namespace mensagens {
QString jaEstornado();     // reversed before (here or on another workstation)
QString naoFinalizado();   // still open: there is nothing to reverse
}  // namespace mensagens

struct PedidoDeEstorno {
    int atendimento = 0;
    int funcionarioLogado = 0;     // named on the reversing rows and on the attendance
    QDateTime quando;
    // The booking the attendance came from goes back to "MARCADO"; otherwise it stays
    // "FINALIZADO". Either way it no longer points at this attendance.
    bool agendamentoVoltaAMarcado = false;
};

// The commission of a professional on this visit that an employee payment already paid.
struct ComissaoJaPaga {
    int pagamento = 0;          // the employee payment's code
    QString profissional;       // the professional's name (the line's own, else the visit's)
    int linhas = 0;             // how many service lines it paid
    Dinheiro valor;             // what it paid for them
};

struct Estornado {
    std::vector<int> caixa;            // CAIXA_CODIGO of each reversing row, in booking order
    Dinheiro devolvido;                // what left the cash book (the reversing rows' net, negated)
    int contasApagadas = 0;            // receivables of the visit deleted
    std::vector<ComissaoJaPaga> comissoesPagas;  // by payment: the payments are not changed
};

// Reverses the finalized attendance `p.atendimento`, all or nothing:
//   - marks it reversed (status 2, when and by whom) only if it is finalized now, so two
//     workstations reversing it at once reverse it once;
//   - every cash row of the visit (found by the attendance column) gets a reversing row on
//     the account contaDoEstorno(), the attendance's code as document, with every money
//     column of the row negated (money in, out, interest, cost, commission), so the balance
//     and every summed figure of the cash book net the row to zero; the same form of
//     payment, the logged-in employee (or, when the row carried a commission, the employee it
//     was credited to, so that commission nets for the same person);
//   - every amount received on its receivables is reversed the same way, then the
//     receivables are deleted;
//   - the products whose stock the visit moved go back to stock;
//   - the booking it came from is released (moved to ATE_HORARIO_ESTORNADO).
// The reversing rows are booked last, under the cash book's lock.
Estornado estornarAtendimento(const QString& conexao, const PedidoDeEstorno& p);

// The sentences that tell the user which commissions of the visit were already paid ("A
// comissão de ANA já foi paga no pagamento 12; o pagamento não foi alterado."), one a line;
// empty when none was.
QString avisoDeComissoesPagas(const std::vector<ComissaoJaPaga>& pagas);

}  // namespace atendimento
