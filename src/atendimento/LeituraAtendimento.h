#pragma once
// What the attendance windows read, as values: one attendance whole (its header, its lines
// and its payments), the names its codes stand for, the services and products offered for
// sale, and the statements of the grids that list an attendance's details. Nothing here
// writes; the writes are the operations of Atendimentos.h.

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

#include "Atendimentos.h"
#include "Dinheiro.h"

namespace atendimento {

// A statement with its named values (bound, never spliced into the text).
struct Consulta {
    QString sql;
    QVariantMap valores;
};

// A service or product line of an attendance.
struct ItemAtendimento {
    int codigo = 0;       // the line's key
    int item = 0;         // the service's or product's code (0: none recorded)
    QString nome;
    qint64 quantidade = 0;  // thousandths
    Dinheiro unitario, total;
    // Service lines: who performed it (the line's professional, or else the attendance's) and
    // the name; doAtendimento when the line names nobody and follows the attendance's header.
    std::optional<int> profissional = std::nullopt;
    QString profissionalNome = {};
    bool doAtendimento = true;
};

using PagamentoAtendimento = PagamentoGravado;

// An attendance as stored.
struct Atendimento {
    int codigo = 0;
    std::optional<int> cliente;
    QString nome;                 // the client's name as the attendance keeps it
    std::optional<int> profissional;
    QString profissionalNome;     // from the register; empty when the employee is gone
    std::optional<int> horario;   // the booking it came from
    std::optional<int> status;    // empty: stored at the header step, never confirmed
    Dinheiro subtotal, desconto, acrescimo, total;
    QString observacao;
    QDateTime inicio, fim, finalizadoEm;  // invalid when not recorded
    std::vector<ItemAtendimento> servicos, produtos;  // by line key
    std::vector<PagamentoAtendimento> pagamentos;     // by payment key

    bool finalizado() const { return status && *status == kFinalizado; }
    // The columns a save of the window compares and writes.
    ValoresEditaveis editaveis() const;
};

// The attendance with its lines and payments. Throws Recusa (naoEncontrado) when it no
// longer exists.
Atendimento ler(const QString& conexao, int codigo);

// An attendance's lines alone, by line key.
std::vector<ItemAtendimento> servicosDoAtendimento(const QString& conexao, int atendimento);
std::vector<ItemAtendimento> produtosDoAtendimento(const QString& conexao, int atendimento);

// The name a code stands for; nothing when no client (employee) has that code.
std::optional<QString> nomeDoCliente(const QString& conexao, int codigo);
std::optional<QString> nomeDoFuncionario(const QString& conexao, int codigo);

// A service or product offered for sale, found by what the user typed.
struct ItemAVenda {
    int codigo = 0;
    QString nome;
    Dinheiro preco;
    QString mostrado;  // what the code box shows for it: the service's code, the product's bar code
};
// Which price a product comes with: the retail price for a sale, the purchase price for a
// stock entry.
enum class PrecoDoProduto { Varejo, Compra };
// Nothing unless exactly one item answers: a bar code shared by two products finds none.
std::optional<ItemAVenda> servicoAVenda(const QString& conexao, int codigo);
std::optional<ItemAVenda> produtoPorCodigo(const QString& conexao, int codigo, PrecoDoProduto preco);
std::optional<ItemAVenda> produtoPorBarras(const QString& conexao, const QString& barras, PrecoDoProduto preco);

// A product's stock as a sale sees it before its transaction.
struct EstoqueDoProduto {
    QString nome;
    bool controlado = false;  // only a controlled stock leaves with a sale
    qint64 quantidade = 0;    // thousandths; may be below zero
};
// Nothing when no product has this code.
std::optional<EstoqueDoProduto> estoqueDoProduto(const QString& conexao, int produto);
// The question asked before a sale of `vendida` (thousandths) that leaves a controlled stock
// below zero ("Estoque de ESMALTE: 2; esta venda deixa −1. Continuar?"); empty when the stock
// is not controlled or stays at zero or above. The sale may still go on: stock may be
// negative.
QString avisoDeEstoque(const EstoqueDoProduto& estoque, qint64 vendida);

// The receivables a finalized attendance made (a statement over RECEBER, every column), in
// the order they were made: what the payment documents (booklet, promissory notes) print.
Consulta consultaDasParcelas(int atendimento);

// The grids of a finished attendance's details: its payments, services and products, and the
// cash rows and receivables it produced (they carry the attendance's code as their document).
// Every column of the rows, and the client's name of each receivable as CLI_NOME.
struct ConsultasDosDetalhes {
    Consulta pagamentos, servicos, produtos, caixa, receber;
};
ConsultasDosDetalhes consultasDosDetalhes(int atendimento);
// One attendance for the printed list of attendances (a statement over ATENDIMENTOS).
Consulta consultaDoAtendimento(int atendimento);

}  // namespace atendimento
