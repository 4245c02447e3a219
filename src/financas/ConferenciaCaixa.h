#pragma once
// The check and the repair of the cash book's balance chain. Every row's stored balance must
// be the stored balance of the row before it (0 before the first row) plus its ENTRADA +
// RJUROS - SAIDA - PJUROS, empty amounts counting 0. A book brought from an older
// installation, where deleting or editing a row left the later balances as they were, breaks
// that chain at every such correction; the check lists the rows where it breaks, and the
// repair carries the balance again from a row the user picks.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "Dinheiro.h"

namespace financas {

struct SaldoQuebrado {
    int codigo = 0;
    QDate data;
    std::optional<Dinheiro> gravado;  // empty when the row has no stored balance
    Dinheiro esperado;                // the row before's stored balance plus this row's net
};

// Reads the cash book in key order, a batch at a time (each batch a short read of its own),
// so a window can show its progress and stop between batches.
class ConferenciaSaldos {
public:
    explicit ConferenciaSaldos(QString conexao);

    // Reads the next rows, at most `lote`; false once the last row was read.
    bool proximoLote(int lote = 20000);
    bool terminou() const { return m_terminou; }
    // The rows read so far where the chain breaks, in key order.
    const std::vector<SaldoQuebrado>& quebrados() const { return m_quebrados; }
    qint64 lidas() const { return m_lidas; }
    // How far the reading went, 0 to 1 (by key, over the keys there were at the start).
    double progresso() const;

private:
    QString m_conexao;
    bool m_iniciado = false, m_terminou = false;
    qint64 m_primeira = 0, m_ultimaNoInicio = 0, m_ultimaLida = 0, m_lidas = 0;
    qint64 m_saldoAnterior = 0;  // the stored balance of the last row read (0 before the first)
    std::vector<SaldoQuebrado> m_quebrados;
};

struct ResultadoReparo {
    qint64 lidas = 0;      // rows read from the chosen one on
    qint64 corrigidas = 0;  // rows whose stored balance changed
};

// Carries the balance again from row `desde`: its base is the stored balance of the row
// before it (0 when it is the first); every row from it on gets that base plus the nets up to
// it. Rows before `desde` are never written. One transaction under the cash book's lock (the
// bookings of other workstations wait for it); a row whose balance is already right is not
// written, and a run of rows that are all off by the same amount is moved by one statement.
// `progresso` (0 to 1) is told between batches; when it returns false the repair stops and
// everything it did is undone (returns nothing). Throws DbError when the database fails or the
// row is gone.
std::optional<ResultadoReparo> repararSaldos(const QString& conexao, int desde,
                                             const std::function<bool(double)>& progresso = {});

}  // namespace financas
