#pragma once
// One cash movement as a value, and how each kind of operation fills it. Everything here is
// pure: no database, no windows. The cash book stores it through LivroCaixa.

#include <QString>
#include <QStringList>
#include <optional>

#include "Rateio.h"
#include "funcaoMoeda.h"

namespace financas {

// A row of the cash book before it is stored (the key, day, time and balance are the
// booking's). Money a kind of operation does not set stays 0: it is written as 0, never
// left empty.
struct Lancamento {
    QString conta;                      // CAIXA_CONTA (required)
    QString documento;                  // CAIXA_DOCUMENTO (empty text: none)
    Dinheiro custo;                     // CAIXA_VCUSTO: never moves the balance
    Dinheiro entrada;                   // CAIXA_ENTRADA
    Dinheiro saida;                     // CAIXA_SAIDA
    Dinheiro jurosRecebidos;            // CAIXA_RJUROS
    Dinheiro jurosPagos;                // CAIXA_PJUROS
    QString formaPagamento;             // CAIXA_FPAGAMENTO
    std::optional<int> funcionario;     // CAIXA_FUNCIONARIO
    Dinheiro comissao;                  // CAIXA_VCOMISSAO: never moves the balance
    QString observacao;                 // CAIXA_OBS
    std::optional<int> atendimento;     // CAIXA_VPAGAMENTO: only on an attendance's payments
    // CAIXA_PIX_ID: the transaction identifier of the PIX code shown for this payment (empty
    // when none was shown), so a line of the bank statement finds its row.
    QString pixId = {};

    // What the movement does to the balance: money in and interest received, less money
    // out and interest paid.
    Dinheiro liquido() const { return entrada + jurosRecebidos - saida - jurosPagos; }
    bool operator==(const Lancamento&) const = default;
};

// The forms of payment every payment field offers, in this order (the field also takes any
// other text typed).
const QStringList& formasDePagamento();

// The balance after booking `l` on a cash book whose balance is `anterior` (0 when the book
// is empty). The database stores exactly this figure; windows use it to preview.
inline Dinheiro saldoApos(Dinheiro anterior, const Lancamento& l) { return anterior + l.liquido(); }

// --- one builder per kind of operation ---------------------------------------------------

// One payment line of an attendance that goes to the cash.
struct PagamentoDoAtendimento {
    int atendimento = 0;
    int cliente = 0;
    QString nomeCliente;
    QString forma;  // the payment line's form of payment
    Dinheiro valor;
    QString pixId = {};  // the identifier of the PIX code shown for it (empty: none)
};
Lancamento lancamentoDoAtendimento(const PagamentoDoAtendimento& p, int funcionarioLogado);

// A receivable as its receipt reads it.
struct ContaReceber {
    QString conta;        // REC_CONTA
    QString documento;    // REC_DOCUMENTO
    QString observacao;   // REC_OBS
    std::optional<int> funcionario;  // REC_FUNCIONARIO
    Dinheiro total;       // REC_VR_TOTAL
    Dinheiro custo;       // REC_VR_CUSTO
    Dinheiro comissao;    // REC_COMISSAO
    Dinheiro recebido;    // REC_VR_RECEBIDO before this receipt
};
// A payable as its payment reads it.
struct ContaPagar {
    QString conta;        // PAG_CONTA
    QString documento;    // PAG_DOCUMENTO
    QString observacao;   // PAG_OBS
    Dinheiro total;       // PAG_VR_TOTAL
    Dinheiro custo;       // PAG_VR_CUSTO
    Dinheiro pago;        // PAG_VR_PAGO before this payment
};
// What the user gives for a receipt or a payment.
struct Quitacao {
    Dinheiro valor;  // the principal received or paid
    Dinheiro juros;  // interest and fines on top of it
    QString forma;   // the chosen form of payment
    QString pixId = {};  // the identifier of the PIX code shown for it (empty: none)
};
// A receipt or payment over all the open accounts of a client or supplier: the account
// text, document and description are typed.
struct QuitacaoDigitada {
    QString conta;
    QString documento;
    QString observacao;
    Quitacao quitacao;
};
Lancamento lancamentoDoRecebimento(const ContaReceber& c, const Quitacao& q);
// A receipt or payment spread over the open accounts of a client or supplier: `partes` are
// the accounts it reached, each with the part it took (they add up to the amount). Cost and
// commission are the sum of each account's own share.
Lancamento lancamentoDoRecebimentoDoCliente(const std::vector<ParteDaConta>& partes,
                                            const QuitacaoDigitada& d, int funcionarioLogado);
Lancamento lancamentoDoPagamento(const ContaPagar& c, const Quitacao& q, int funcionarioLogado);
Lancamento lancamentoDoPagamentoAoFornecedor(const std::vector<ParteDaConta>& partes,
                                             const QuitacaoDigitada& d, int funcionarioLogado);

// An employee's pay leaving the cash: the employee payment's code goes in the form of
// payment, which is how cancelling that payment finds its cash row.
Lancamento lancamentoDoSalario(int codigoPagamento, Dinheiro valor, const QString& observacao,
                               int funcionarioLogado);

// An entry typed by hand: every column as typed; it never belongs to an attendance.
Lancamento lancamentoManual(Lancamento digitado);

}  // namespace financas
