#pragma once
// What must hold in the salon's database after several workstations worked on it at once:
// a picture of the database taken before the run, and the named lines checked against it
// after. Everything here only reads, and reads only what the run can have touched: the rows
// booked after the keys the picture took, the attendances still open or reversed since, and
// a few small tables whole, so a check of a salon of a million cash rows costs little more
// than one of a small one.
//
// The lines, each a statement that must hold:
//  1. every cash row booked in the run carries the balance of the row before it (by key)
//     plus its money in and interest received, less its money out and interest paid; the
//     first one follows from the last row before the run;
//  2. each attendance finalized in the run (or open before it and finalized since) has cash
//     rows under its code that add up to its payments received now; a reversed one, rows
//     that add up to zero (each payment and its reversing row);
//  3. the amount received over all receivables changed by what the run's receipt cash rows
//     brought in: a receipt of one account adds its principal and interest to the account, a
//     receipt by client only the principal (its interest stays in the cash), so the change
//     lies between the principal and the principal plus the interest of those rows; the
//     reversal of a visit takes back what its receivables had received (rows of the account
//     "ESTORNO ATENDIMENTO" without the attendance link) and deletes them, exactly;
//  4. each product's stock is its stock before plus the entries of the run, less the
//     stock-controlled lines sold in the run, plus the lines removed from attendances open
//     before the run and the lines of the visits reversed in the run;
//  5. no two live bookings of a professional (not a no-show nor cancelled) overlap on a day,
//     where at least one of them is booked in the run (times half-open, an end not after its
//     start is midnight, as the booking rule has it);
//  6. no booking has more than one attendance (among those started in the run);
//  7. no attendance is finalized twice: one "ATENDIMENTO" cash row per payment received
//     now, and one receivable per instalment of its deferred payments (none once reversed);
//     an attendance still open has neither;
//  8. every employee payment of the run has exactly one cash row, taking out its total, and
//     every employee-pay cash row of the run names a payment that exists.
//
// Receipt cash rows are told apart by their account: rows of the run without the attendance
// link, under an account some receivable has (before or after the run) and with money in. A
// hand entry of the run under such an account would count as a receipt: the load books its
// hand entries under accounts of their own.

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace carga {

struct Retrato;

// Taken once before the workstations start.
std::shared_ptr<Retrato> tirarRetrato(const QString& conexao);

// For auditing a database as it stands (and measuring the checks at its size): the picture
// as if the run had been the last `ultimas` keys of each table. The receivables and the
// stock have no "before" then: those two lines say so and are not checked.
std::shared_ptr<Retrato> retratoDoHistorico(const QString& conexao, qint64 ultimas);

// The stock entries committed in the run, by product, in thousandths: the database keeps no
// record of an entry (it adds to the product's stock and nothing else), so whoever ran them
// says which committed. Entries not declared count as none; called again, it adds.
void declararEntradas(Retrato& antes, const QHash<int, qint64>& porProduto);

struct LinhaInvariante {
    QString nome;
    bool valida = false;
    QString detalhe;
};

// Every line, in the order above, after the run. A line that fails says its first
// offending keys and the figures.
QList<LinhaInvariante> verificarInvariantes(const QString& conexao, const Retrato& antes);

}  // namespace carga
