#pragma once
// The operations on accounts, receivable or payable (each takes the side's description):
// reading one account, settling it, settling over all of a party's open accounts, storing
// an instalment plan, adding, changing and deleting one account. The receivables' names
// (lerContaReceber, receber, ...) are the same operations on the receivables' description.
// Each operation is one transaction (retried whole when another workstation wrote the same
// rows at the same moment), books its cash row last, and returns values; none shows a box.
// A refusal the user can act on (an amount above the debt, an account received meanwhile
// by another workstation) is thrown as plataforma::Recusa with its Portuguese text; a database
// failure as plataforma::DbError. Either way nothing of the operation is stored.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Consultas.h"
#include "DescricaoContas.h"
#include "Lancamento.h"
#include "LivroCaixa.h"
#include "PlanoParcelas.h"
#include "Recusa.h"

namespace financas {

// A party of a side (the client of a receivable, the supplier of a payable) as the account
// windows name it; nothing when the code names none.
struct DadosDaParte {
    QString nome, apelido, documento;
};
std::optional<DadosDaParte> lerParte(const DescricaoContas& d, const QString& conexao, int codigo);
// A party's open accounts, newest issue first, with the columns asked (the side's own): what
// the window that settles over all of them lists.
sql::Linhas abertasParaLista(const DescricaoContas& d, const QString& conexao, int parte, const QStringList& colunas);

// One account as the windows show it (a payable has no employee nor commission; its
// "recebido" is what was paid, its client the supplier).
struct ContaLida {
    int codigo = 0;
    ContaReceber conta;   // what a receipt books from (conta, documento, obs, amounts)
    QString parcela;
    std::optional<int> cliente;
    QString nomeCliente, nomeFuncionario;
    QDate emissao;
    QTime horaEmissao;
    QDate vencimento;
    QDate dataRecebimento;
    QTime horaRecebimento;
    Dinheiro aberto() const { return conta.total - conta.recebido; }
    // The instalment's number: the leading digits of the instalment ("2/3" is 2); 1 when it
    // starts with none (an account of one instalment, or typed otherwise).
    int numeroDaParcela() const;
};
// The account of that code; nothing when there is none.
std::optional<ContaLida> lerConta(const DescricaoContas& d, const QString& conexao, int codigo);
std::optional<ContaLida> lerContaReceber(const QString& conexao, int codigo);

// Days an account is late on `hoje` (0 when due today or later).
int diasDeAtraso(QDate vencimento, QDate hoje);
// The monthly late-interest rate of the settings' text ("2", "2,5"): 0 when empty, not a
// number or negative.
double taxaDeJurosDoTexto(const QString& texto);
// The interest proposed on an open balance late by `dias` at a monthly rate in percent (a
// month counts as 30,5 days), rounded to the centavo (a half away from zero), so what the
// window shows is what is booked.
Dinheiro jurosPropostos(Dinheiro aberto, double taxaMensal, int dias);

// What the window read of the account before receiving: the receipt goes through only if
// the account is still so.
struct ContaComoLida {
    int codigo = 0;
    Dinheiro total, recebido;
};

// Receives `q.valor` of principal and `q.juros` of interest on one account: its amount
// received grows by both (interest counts toward settling it), its receipt day and time
// become `quando`, and one cash row is booked with the pro-rated cost and commission,
// credited to the account's employee. Refused (plataforma::Recusa) when the principal is not
// above zero or above the open balance, the interest negative, the form of payment empty,
// or the account changed or went since it was read.
Lancado receber(const QString& conexao, const ContaComoLida& lida, const Quitacao& q,
                const QDateTime& quando);
// The same on either side: a payment books money out, its cost share pro-rated, credited to
// the logged-in employee (a payable has no employee of its own).
Lancado quitar(const DescricaoContas& d, const QString& conexao, const ContaComoLida& lida,
               const Quitacao& q, int funcionarioLogado, const QDateTime& quando);

// The open accounts of a client: how many, and the open balance.
struct AbertasDoCliente {
    Dinheiro aberto;
    int quantidade = 0;
};
AbertasDoCliente abertasDoCliente(const QString& conexao, int cliente);
AbertasDoCliente abertasDaParte(const DescricaoContas& d, const QString& conexao, int parte);

struct RecebidoDoCliente {
    Lancado lancado;
    int contasAlteradas = 0;
};
// Spreads `d.quitacao.valor` over the client's open accounts, read again inside the
// operation, oldest first (by code): each is settled in turn and the last one reached takes
// what is left. The interest goes to the cash row only. One cash row is booked, credited to
// the logged-in employee; its cost and commission are the sum of each account's own share of
// the part it took. Refused when the amount is not above zero or above what is open
// now (another workstation may have received meanwhile), the interest negative, or a text
// of the cash row empty.
RecebidoDoCliente receberDoCliente(const QString& conexao, int cliente, const QuitacaoDigitada& d,
                                   int funcionarioLogado, const QDateTime& quando);
// The same on either side: paying a supplier books one exit.
RecebidoDoCliente quitarDaParte(const DescricaoContas& desc, const QString& conexao, int parte,
                                const QuitacaoDigitada& d, int funcionarioLogado,
                                const QDateTime& quando);

// A plan to store: what the instalments share, and the instalments.
struct PlanoAGravar {
    QString conta, documento, observacao;
    int cliente = 0;
    int funcionario = 0;
    std::vector<ParcelaDoPlano> parcelas;
};
// Stores every instalment as a receivable issued `quando`, all or none. Returns their codes
// in order.
std::vector<int> gravarPlano(const QString& conexao, const PlanoAGravar& p,
                             const QDateTime& quando);
std::vector<int> gravarPlano(const DescricaoContas& d, const QString& conexao,
                             const PlanoAGravar& p, const QDateTime& quando);

// The columns the entry window writes. It never writes the amount received: only receipts
// do.
struct DadosDaConta {
    QString conta, parcela, documento;
    int cliente = 0;
    QDate emissao;
    QTime horaEmissao;
    QDate vencimento;
    std::optional<QDate> dataRecebimento;  // written only when given
    std::optional<QTime> horaRecebimento;
    Dinheiro custo, total, comissao;
    int funcionario = 0;
    QString observacao;
};
// A new single charge; returns its code.
int incluirContaReceber(const QString& conexao, const DadosDaConta& d);
int incluirConta(const DescricaoContas& desc, const QString& conexao, const DadosDaConta& d);
// Changes an account, refused when it changed since the window read it (another
// workstation received it or changed its total) or no longer exists.
void alterarContaReceber(const QString& conexao, const ContaComoLida& lida, const DadosDaConta& d);
void alterarConta(const DescricaoContas& desc, const QString& conexao, const ContaComoLida& lida,
                  const DadosDaConta& d);
// Deletes an account; false when it was already gone.
bool apagarContaReceber(const QString& conexao, int codigo);
bool apagarConta(const DescricaoContas& d, const QString& conexao, int codigo);

// The accounts in use in the receivables, in alphabetical order.
QStringList contasDosRecebiveis(const QString& conexao);
QStringList contasEmUso(const DescricaoContas& d, const QString& conexao);

}  // namespace financas

namespace financas {
// An amount typed in a money box: "1234,50", "R$ 1.234,50", "0,7"; empty is zero. Nothing,
// with the message to show, for a text that is not an amount, has more than two decimals
// or is beyond what the column holds (never rounded away silently).
ValorDigitado valorDigitado(const QString& texto);
}  // namespace financas
