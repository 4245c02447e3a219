#pragma once
// The cash book's booking routine: one movement in; its key and the balance stored with it
// out.
//
// The database computes the stored balance (the BEFORE INSERT trigger of CAIXA): it takes the
// lock of the cash book's control row, then draws the key, then reads the newest row's
// balance. So keys follow the order of the bookings and every balance is the one before it
// plus this movement, even with several workstations booking at once.
//
// The control row stays locked until the booking's transaction ends, and every other
// workstation that books waits for it. Therefore:
//   - a booking is the last step of its operation, just before the commit;
//   - no window or message is ever shown while the transaction is open: the operation
//     gathers its input first, books and commits, and only then shows the outcome.
// Keeping bookings at the end of short operations is what keeps the wait short. A booking
// that still waits longer than limiteDeEspera() (a workstation stalled while holding the
// lock) is cancelled and fails with a message saying the cash book is busy; the caller's
// operation rolls back and can be tried again.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QString>
#include <chrono>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "Lancamento.h"
#include "Recusa.h"

namespace financas {

// How many times an operation that books is tried when other workstations book at the same
// moment (update conflict on the control row), with a growing, jittered pause between tries:
// enough that a busy counter never gives up. Operations that wrap a booking in their own
// transaction pass it to inTransaction.
constexpr int kTentativasDeLancamento = 60;

// The largest amount a cash row takes in any money column: R$ 10.000.000.000,00.
constexpr qint64 kMaiorValorCentavos = 1'000'000'000'000LL;
// Why an amount typed for the cash book cannot be stored (negative, too large); empty when
// it can.
QString recusaDeValor(Dinheiro valor);

// The summary figures of the cash book over some days; each is empty when no row counts.
struct ResumoCaixa {
    int linhas = 0;
    std::optional<Dinheiro> custo, entrada, saida, jurosRecebidos, jurosPagos, lucro;
};

// The sentence a correction's confirmation adds, naming how many later balances it moves
// ("Os saldos das 3 movimentações posteriores serão recalculados."); empty when none.
QString avisoDeSaldosPosteriores(qint64 posteriores);

struct Lancado {
    int codigo = 0;   // CAIXA_CODIGO given by the database
    Dinheiro saldo;   // CAIXA_VATUAL stored with it
};

// A stored row as read: its movement (empty amounts and texts as 0 and empty), when it was
// booked and the balance stored with it.
struct LinhaDoCaixa {
    int codigo = 0;
    QDate data;
    QTime hora;
    Lancamento lancamento;
    Dinheiro saldo;
};

// A balance typed over a stored row (an opening balance, a cash count): what was read and
// what replaces it.
struct SaldoCorrigido {
    Dinheiro lido;
    Dinheiro novo;
};

class LivroCaixa {
public:
    explicit LivroCaixa(QString conexao) : m_conexao(std::move(conexao)) {}

    // Stores the movement dated `quando` (its day and time of day), inside the caller's
    // transaction when one is open (otherwise in its own). A movement without an account or
    // with a text too long for its column is refused (plataforma::Recusa naming the column);
    // a failure of the database throws plataforma::DbError. Either way the caller's whole
    // operation rolls back.
    Lancado lancar(const Lancamento& l, const QDateTime& quando) const;

    // How long a booking waits for another workstation's booking to end (15 s unless
    // changed; for every cash book of the process).
    static void definirLimiteDeEspera(std::chrono::milliseconds limite);
    static std::chrono::milliseconds limiteDeEspera();
    // Takes the cash book's lock inside the open transaction (the one a booking's trigger
    // takes), waiting at most limiteDeEspera() for another workstation that holds it; after
    // that, throws the "cash book busy" message ending in `naoFeito` ("a exclusão não foi
    // feita"). Rows of the cash book then change under no one else's feet until the
    // transaction ends.
    static void tomarOCaixa(const QString& conexao, const QString& naoFeito);

    // The balance of the newest row; 0 for an empty cash book.
    Dinheiro saldoAtual() const;

    // How many rows come after the row: those whose stored balance a correction or a
    // deletion of it moves.
    int posteriores(int codigo) const;

    // A stored row; nothing when it is gone.
    std::optional<LinhaDoCaixa> ler(int codigo) const;

    // Corrects a stored row by hand from what was read (antes) to what the user typed
    // (depois), in one transaction that first takes the cash book's lock (as a booking does,
    // with the same waiting limit), so the balances stay true for every workstation:
    //   - only the fields that differ are written, and only while each still holds what was
    //     read (money compared in cents; an empty stored value reads as 0 or empty), so a
    //     change another workstation saved meanwhile is never overwritten;
    //   - the row's stored balance becomes saldo->novo when a balance was typed, or else its
    //     old balance plus the change of its net amount (money in and interest received, less
    //     money out and interest paid);
    //   - every later row's stored balance moves by the same difference, in one UPDATE.
    // Returns how many rows changed: 0 when the row is gone or one of those fields changed
    // meanwhile (nothing to change counts the row, 1, when it is there). *moveram, when
    // given, gets how many later balances moved. Refused (plataforma::Recusa, naming the
    // column) for an empty account, a text too long or a change of the attendance a row
    // belongs to; DbError with the "cash book busy" message when another workstation held the
    // lock past the limit.
    int corrigir(int codigo, const Lancamento& antes, const Lancamento& depois,
                 const std::optional<SaldoCorrigido>& saldo = std::nullopt, int* moveram = nullptr) const;
    // Deletes one row and moves every later row's stored balance by minus the row's net
    // amount, in one transaction under the cash book's lock (as corrigir). Returns how many
    // rows went (0 when another workstation deleted it first); *moveram as in corrigir.
    int apagar(int codigo, int* moveram = nullptr) const;

    // The accounts in use, in alphabetical order. Read through the index of the account, one
    // lookup per account, so it stays quick over a very large cash book.
    QStringList contasEmUso() const;

    // The summary figures of the rows dated from `inicio` to `fim`, both days included.
    ResumoCaixa resumo(QDate inicio, QDate fim) const;

private:
    QString m_conexao;
};

}  // namespace financas
