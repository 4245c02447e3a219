#pragma once
// The attendance (one client's visit) as operations on the database: each is one
// transaction, returns values and never shows a box. A refusal the user can act on comes as
// Recusa with its Portuguese text; a database failure as plataforma::DbError.
//
// Once an attendance is finalized (ATE_STATUS 1) nothing changes it any more: every write
// here takes the attendance's row lock on the condition that it is not finalized, so a
// window opened before another workstation finalized it can neither reopen it nor book it
// twice. Only finalization writes ATE_STATUS after "Confirmar".

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "Dinheiro.h"
#include "PlanoParcelas.h"
#include "Recusa.h"

namespace atendimento {

// A refusal: the operation changed nothing; the text is for the user as it stands.
using Recusa = plataforma::Recusa;

// How many characters the notes hold: longer notes are refused, never cut.
inline constexpr int kTamanhoObservacao = 255;

// The texts of the refusals.
namespace mensagens {
QString jaFinalizado();     // the attendance was finalized (here or on another workstation)
QString naoEncontrado();    // the attendance no longer exists
QString informeQuantidade();
QString informeValorUnitario();
QString informeValorPago();
QString informeFormaPagamento();
QString valoresSuficientes();
QString valorMaiorQueRestante();
QString faltaPagamento();   // remaining amount above 0 at finalization
QString valoresNegativos(); // remaining amount or total below 0 at finalization
QString excluaAntesItens(); // "Cancelar" with items or payments
}  // namespace mensagens

// Payment destinations (APAG_DESTINO).
constexpr int kDestinoCaixa = 1;
constexpr int kDestinoReceber = 2;
// ATE_STATUS
constexpr int kAberto = 0;
constexpr int kFinalizado = 1;

// The figures of an attendance, all in centavos.
struct Totais {
    Dinheiro servicos, produtos, subtotal, desconto, acrescimo, total, recebido, restante;
};
// The pure rule: subtotal = services + products; total = subtotal + increase - discount;
// remaining = total - received.
Totais calcularTotais(Dinheiro servicos, Dinheiro produtos, Dinheiro desconto, Dinheiro acrescimo,
                      Dinheiro recebido);
// The stored items and payments of an attendance with the given discount and increase.
Totais totaisDoBanco(const QString& conexao, int atendimento, Dinheiro desconto, Dinheiro acrescimo);

// The header typed at the first step.
struct Cabecalho {
    std::optional<int> cliente;
    QString nome;
    std::optional<int> profissional;
    std::optional<int> horario;  // the appointment it came from
    QString observacao;
};

// "Confirmar": stores a new attendance as open, started at `inicio`, and moves its
// appointment (if any) to "EM ATENDIMENTO". Returns ATE_CODIGO.
int confirmarAtendimento(const QString& conexao, const Cabecalho& c, const QDateTime& inicio);
// "Confirmar" of a header row stored before (closed at the header step): makes it open.
void confirmarAtendimentoGravado(const QString& conexao, int atendimento, const Cabecalho& c,
                                 const QDateTime& inicio);
// "Fechar Janela" at the header step: the row as typed, with no start and no status.
int gravarCabecalho(const QString& conexao, const Cabecalho& c);

// What a save of the header does besides writing its columns, in the same transaction.
struct ExtrasDaGravacao {
    // The payments naming the client the header held before this save move to the
    // ATE_CLIENTE and ATE_NOME written now. Payments naming any other client stay.
    bool moverPagamentosDoCliente = false;
    // A row stored without status (closed at the header step, then given items by an older
    // version) becomes open: started at this time if it has no start yet, and its
    // appointment "EM ATENDIMENTO".
    std::optional<QDateTime> confirmarEm;
};
// The header and figures a save of the attendance window writes. A figure left empty is
// not written (the box held no amount, or the window has not computed it).
struct ValoresEditaveis {
    std::optional<int> cliente;
    QString nome;
    std::optional<int> profissional;
    QString observacao;
    std::optional<Dinheiro> subtotal, desconto, acrescimo, total;
    bool operator==(const ValoresEditaveis&) const = default;
};
// Writes what differs between `antes` (as the window read it) and `depois` (as it stands
// now): only those columns, while the attendance is not finalized. Throws Recusa when it is
// finalized or gone. Nothing differing and nothing to confirm: nothing is written or checked.
// Returns how many payments moved to the new client.
int gravarAlteracoes(const QString& conexao, int atendimento, const ValoresEditaveis& antes,
                     const ValoresEditaveis& depois, const ExtrasDaGravacao& extras = {});
// An open attendance continued: its end time becomes `quando`. Throws Recusa when it is
// finalized or gone.
void anotarFim(const QString& conexao, int atendimento, const QDateTime& quando);

// How many items and payments the attendance has stored.
int lancamentosDoAtendimento(const QString& conexao, int atendimento);

// "Cancelar": deletes an attendance that has no item and no payment.
void cancelarAtendimento(const QString& conexao, int atendimento);

struct NovoServico {
    int servico = 0;
    QString nome;
    qint64 quantidade = 0;  // thousandths
    Dinheiro unitario;
    // Who performs it; empty, or the attendance's own professional: the attendance's, so a
    // later change of the header carries over to the line.
    std::optional<int> profissional = std::nullopt;
};
struct NovoProduto {
    int produto = 0;
    QString nome;
    qint64 quantidade = 0;  // thousandths
    Dinheiro unitario;
};
// Adds an item; its total is always quantity x price. A service line keeps the service's
// commission rate in force when it is added. A product whose stock is controlled
// leaves stock in the same transaction (a relative update: sales of other workstations
// meanwhile are kept). Returns the item's key.
int adicionarServico(const QString& conexao, int atendimento, const NovoServico& s);
int adicionarProduto(const QString& conexao, int atendimento, const NovoProduto& p);
// Who performed a service line of an open attendance, as adicionarServico takes it (empty or
// the attendance's own professional: the attendance's). False when the line was no longer
// there. Throws Recusa when no employee has that code, or the attendance is finalized or gone.
bool mudarProfissionalDoServico(const QString& conexao, int atendimento, int item,
                                std::optional<int> profissional);
// Removes an item; false when it was no longer there (removed by another window, whose
// removal already returned the stock).
bool removerServico(const QString& conexao, int atendimento, int item);
bool removerProduto(const QString& conexao, int atendimento, int item);

// How a deferred payment is split into receivables. It is kept on the payment row because
// the finalization may come on another day or workstation.
struct Crediario {
    int parcelas = 1;
    // Empty: counted from the finalization's date (see primeiroVencimentoPadrao).
    std::optional<QDate> primeiroVencimento;
    QString ciclo = QStringLiteral("MENSAL");  // one of financas::nomesDosCiclos()
    bool operator==(const Crediario&) const = default;
};
// The first due date when none was chosen: a week after `dia` for a single instalment, a
// month after it for more.
QDate primeiroVencimentoPadrao(QDate dia, int parcelas);
// The instalments of a deferred payment finalized on `dia`: the receivables plan's rules
// (five-centavo instalments, the last taking the remainder, no cost nor commission), or the
// plan's refusal (too many instalments, an amount too small for them, an unknown cycle).
std::variant<std::vector<financas::ParcelaDoPlano>, Recusa> planoDoCrediario(Dinheiro valor, const Crediario& c,
                                                                             QDate dia);

struct NovoPagamento {
    Dinheiro valor;
    QString forma;
    std::optional<int> cliente;
    QString nome;
    bool receber = false;  // deferred: to accounts receivable
    Crediario crediario = {};  // read only when deferred
    // The identifier of the PIX code shown for this payment (empty: none shown); kept only on
    // a payment received now, for its cash row.
    QString pixId = {};
};
// Adds a payment after checking it against the stored items and payments (with the given
// discount and increase); a deferred one also against its plan (refused with the plan's
// text). Returns APAG_CODIGO.
int adicionarPagamento(const QString& conexao, int atendimento, const NovoPagamento& p,
                       Dinheiro desconto, Dinheiro acrescimo);
bool removerPagamento(const QString& conexao, int atendimento, int pagamento);

// A payment as stored, with the client it names.
struct PagamentoGravado {
    int codigo = 0;
    Dinheiro valor;
    QString forma;
    std::optional<int> cliente;
    QString nome;
    int destino = kDestinoCaixa;
    Crediario crediario;  // 1 instalment, MENSAL for payments received now
    QString pixId = {};   // the identifier of the PIX code shown for it (empty: none)
    bool receber() const { return destino == kDestinoReceber; }
};
std::vector<PagamentoGravado> pagamentosDoAtendimento(const QString& conexao, int atendimento);
// Whether the payment names this client: the same code; with no code on either side, the
// same name.
bool nomeiaCliente(const PagamentoGravado& p, const std::optional<int>& cliente, const QString& nome);

struct Finalizacao {
    int atendimento = 0;
    Dinheiro desconto, acrescimo;  // as the window holds them
    std::optional<QString> observacao;  // written when given
    int funcionarioLogado = 0;     // credited with the cash rows and receivables
    QDateTime quando;
};
struct Finalizado {
    Totais totais;
    std::vector<int> caixa;    // CAIXA_CODIGO of each payment received now
    std::vector<int> receber;  // REC_CODIGO of each instalment of the deferred payments, in order
};
// "Finalizar Atendimento", all or nothing: re-reads the items and payments, requires the
// remaining amount to be exactly 0 and the total not negative, marks the attendance
// finalized at `quando` (only if it was not), turns each deferred payment into its plan of
// receivables ("1/3", "2/3", "3/3"; the attendance's code as their document and their link;
// a plan that cannot be made refuses the whole finalization), moves the appointment to
// "FINALIZADO" and books one cash row per payment received now. An attendance without a
// start gets its end time as start, or else `quando`.
Finalizado finalizarAtendimento(const QString& conexao, const Finalizacao& f);

}  // namespace atendimento
