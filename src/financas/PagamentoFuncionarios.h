#pragma once
// Paying an employee: salary, the commissions the cash book credited to the employee over a
// period, and extra amounts. The payment row and the cash row that takes the money out of
// the cash are stored together, in one transaction, or neither is. Cancelling a payment
// removes it with its cash row, again together.
//
// Nothing here shows a box. A refusal the user can act on is thrown as plataforma::Recusa with
// its Portuguese text; a database failure as plataforma::DbError. Either way nothing of the
// operation is stored.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>
#include <stdexcept>
#include <vector>

#include "Dinheiro.h"
#include "LivroCaixa.h"
#include "Recusa.h"

namespace financas {

// An employee as the payment window shows them.
struct FuncionarioParaPagamento {
    QString nome, documento, carteira, pis;
    Dinheiro salario;
    QDate admissao;
};
// Nothing when the code names no employee.
std::optional<FuncionarioParaPagamento> lerFuncionario(const QString& conexao, int codigo);
// An employee's name; empty when the code names none.
QString nomeDoFuncionario(const QString& conexao, int codigo);
// Every employee as code and name, in the order of the names: what the boxes that offer an
// employee list.
std::vector<std::pair<int, QString>> funcionariosPorNome(const QString& conexao);

// Which payments the history lists: all of them, those paid between two days (both
// included), one employee's, or one payment.
struct FiltroPagamentos {
    enum class Tipo { Todos, Datas, Funcionario, Codigo } tipo = Tipo::Todos;
    QDate inicio, fim;
    int codigo = 0;  // the employee (Funcionario) or the payment (Codigo)
};
// The statement of the payments a filter takes, newest first: over FUNCIONARIOS_PAGAMENTOS
// (sql, what the printed lists read) and the same with each employee's name beside it in
// FUNCIONARIO_NOME (comNomes, what the list and the spreadsheet show).
struct ConsultaPagamentos {
    QString sql, comNomes;
    QVariantMap valores;
};
ConsultaPagamentos consultaPagamentos(const FiltroPagamentos& f);
// Stores a payment's notes (empty: none); false when the payment is gone.
bool alterarObservacaoDoPagamento(const QString& conexao, int codigo, const QString& observacao);

// The cash account of every employee payment; cancelling looks for the payment's cash row
// under this account only.
inline QString contaPagamentoFuncionarios() { return QStringLiteral("PAGAMENTOS DE FUNCIONARIOS"); }

struct PagamentoFuncionario {
    int funcionario = 0;  // FUN_CODIGO; 0: none chosen
    QString nome;         // the employee's name, for the cash row's description
    QDate inicial, final; // the period paid, both days included
    Dinheiro salario, comissao, extras;
    QString observacao;
    // What leaves the cash.
    Dinheiro total() const { return salario + comissao + extras; }
};

// The commissions the cash book credited to the employee on the days from `inicio` to `fim`,
// both included; 0 when there are none.
Dinheiro comissaoDoPeriodo(const QString& conexao, int funcionario, QDate inicio, QDate fim);

// Why the payment cannot be made (no employee, a negative amount, salary plus commission not
// above zero, a period that ends before it starts, a total the cash book cannot take); empty
// when it can.
QString recusaDoPagamento(const PagamentoFuncionario& p);

// Earlier payments of the same employee whose period shares at least one day with this one:
// paying again would pay those days' commission twice.
struct PagamentoAnterior {
    int codigo = 0;
    QDate pagoEm, inicial, final;
};
std::vector<PagamentoAnterior> pagamentosSobrepostos(const QString& conexao, int funcionario, QDate inicio,
                                                     QDate fim);
// The warning for them ("Este funcionário já recebeu ... Deseja continuar?").
QString avisoDeSobreposicao(const std::vector<PagamentoAnterior>& anteriores);

// The description of the payment's cash row: who was paid, and on which day.
QString observacaoDoCaixa(const QString& nome, QDate dia);

struct PagamentoFeito {
    int codigo = 0;   // FPAG_CODIGO
    Dinheiro valor;   // salary + commission + extras
    Lancado caixa;    // the cash row that took it out
};

// Stores the payment dated `quando` and books its total leaving the cash (account
// "PAGAMENTOS DE FUNCIONARIOS", the payment's code as the form of payment, credited to the
// logged-in employee), in one transaction. `tambem`, when given, runs in that transaction
// with the new payment's code, before the booking (what else the payment settles). Throws
// plataforma::Recusa (see recusaDoPagamento; or the employee no longer exists) or DbError; then
// nothing is stored.
PagamentoFeito pagarFuncionario(const QString& conexao, const PagamentoFuncionario& p, int funcionarioLogado,
                                const QDateTime& quando, const std::function<void(int)>& tambem = {});

// The cash rows of a payment: the employee-pay rows whose form of payment holds its code.
std::vector<int> linhasDoCaixaDoPagamento(const QString& conexao, int codigo);

enum class Estorno {
    Feito,             // the payment is gone, with its cash row when it had one
    SemLinhaNoCaixa,   // its cash row is gone (deleted by hand): nothing done unless accepted
    VariasLinhas,      // more than one cash row matches: nothing done, the user must look
    NaoExiste,         // another workstation cancelled it first
};
struct ResultadoEstorno {
    Estorno situacao = Estorno::NaoExiste;
    int linhasNoCaixa = 0;  // how many cash rows matched
};
// Cancels the payment and deletes its cash row, in one transaction; the service lines whose
// commission it paid become unpaid again, and the cash book's own deletion moves the balances
// stored in later cash rows. With no cash row it cancels the payment alone only when
// `aceitarSemCaixa`. Throws DbError.
ResultadoEstorno estornarPagamento(const QString& conexao, int codigo, bool aceitarSemCaixa);

}  // namespace financas
