/*
 * Builds the cash-book row for each kind of operation from plain values, without touching the
 * database. Each builder starts from a default Lancamento, so money it does not set stays 0, and
 * the employee and attendance stay empty unless set. Receipts put the principal in entrada and the
 * interest in jurosRecebidos; payments use saida and jurosPagos. The cost the amount carries (and,
 * on receipts, the commission) comes from ratear or parteProporcional, never from the interest.
 */
#include "Lancamento.h"

namespace financas {

const QStringList& formasDePagamento() {
    // Built once on the first call and returned by reference, so a caller may keep the reference.
    static const QStringList f = {
        QStringLiteral("DINHEIRO"),         QStringLiteral("CARTÃO DE CRÉDITO"),
        QStringLiteral("CARTÃO DE DÉBITO"), QStringLiteral("DEPÓSITO BANCÁRIO"),
        QStringLiteral("BOLETO"),           QStringLiteral("CARNÊ"),
        QStringLiteral("CHEQUE"),           QStringLiteral("PIX"),
        QStringLiteral("OUTROS")};
    return f;
}

Lancamento lancamentoDoAtendimento(const PagamentoDoAtendimento& p, int funcionarioLogado) {
    Lancamento l;
    // The attendance number is both the document and part of the description. The employee is the
    // one logged in. Only this builder sets atendimento.
    const QString codigo = QString::number(p.atendimento);
    l.conta = QStringLiteral("ATENDIMENTO");
    l.documento = codigo;
    l.entrada = p.valor;
    l.formaPagamento = p.forma;
    l.funcionario = funcionarioLogado;
    l.observacao = QStringLiteral("Referente ao atendimento N°") + codigo +
                   QStringLiteral(" do cliente ") + p.nomeCliente + QStringLiteral(" (") +
                   QString::number(p.cliente) + QLatin1Char(')');
    l.atendimento = p.atendimento;
    l.pixId = p.pixId;
    return l;
}

Lancamento lancamentoDoRecebimento(const ContaReceber& c, const Quitacao& q) {
    // Cost and commission are the share ratear gives for the principal, against the account's
    // total, cost, commission and what was received before. Interest is not passed in, so it
    // carries none of them.
    const Parcelas partes = ratear({c.total, c.custo, c.comissao, c.recebido}, q.valor);
    Lancamento l;
    l.conta = c.conta;
    l.documento = c.documento;
    l.custo = partes.custo;
    l.entrada = q.valor;
    l.jurosRecebidos = q.juros;
    l.formaPagamento = q.forma;
    // The employee is the account's, not the one logged in, so the commission stays with the
    // account's employee.
    l.funcionario = c.funcionario;
    l.comissao = partes.comissao;
    l.observacao = c.observacao;
    l.pixId = q.pixId;
    return l;
}

Lancamento lancamentoDoRecebimentoDoCliente(const std::vector<ParteDaConta>& contas, const QuitacaoDigitada& d,
                                            int funcionarioLogado) {
    // Each account already holds its own part, so ratear is given no amount here.
    const Parcelas partes = ratear(contas);
    Lancamento l;
    l.conta = d.conta;
    l.documento = d.documento;
    l.custo = partes.custo;
    l.entrada = d.quitacao.valor;
    l.jurosRecebidos = d.quitacao.juros;
    l.formaPagamento = d.quitacao.forma;
    l.funcionario = funcionarioLogado;
    l.comissao = partes.comissao;
    l.observacao = d.observacao;
    return l;
}

Lancamento lancamentoDoPagamento(const ContaPagar& c, const Quitacao& q, int funcionarioLogado) {
    Lancamento l;
    l.conta = c.conta;
    l.documento = c.documento;
    // A payable carries cost but no commission. The cost share comes from the account's cost,
    // total and what was paid before, against this principal.
    l.custo = parteProporcional(c.custo, c.total, c.pago, q.valor);
    l.saida = q.valor;
    l.jurosPagos = q.juros;
    l.formaPagamento = q.forma;
    l.funcionario = funcionarioLogado;
    l.observacao = c.observacao;
    return l;
}

Lancamento lancamentoDoPagamentoAoFornecedor(const std::vector<ParteDaConta>& contas, const QuitacaoDigitada& d,
                                             int funcionarioLogado) {
    Lancamento l;
    l.conta = d.conta;
    l.documento = d.documento;
    l.custo = ratear(contas).custo;
    l.saida = d.quitacao.valor;
    l.jurosPagos = d.quitacao.juros;
    l.formaPagamento = d.quitacao.forma;
    l.funcionario = funcionarioLogado;
    l.observacao = d.observacao;
    return l;
}

Lancamento lancamentoDoSalario(int codigoPagamento, Dinheiro valor, const QString& observacao,
                               int funcionarioLogado) {
    Lancamento l;
    l.conta = QStringLiteral("PAGAMENTOS DE FUNCIONARIOS");
    l.documento = QStringLiteral("*");
    // The whole pay counts both as cost and as money out. Because the payment code is digits only,
    // the day's chart by form of payment counts the row as employee pay.
    l.custo = valor;
    l.saida = valor;
    l.formaPagamento = QString::number(codigoPagamento);
    l.funcionario = funcionarioLogado;
    l.observacao = observacao;
    return l;
}

Lancamento lancamentoManual(Lancamento digitado) {
    // Clearing the attendance keeps a typed row from being taken for an attendance's payment. The
    // PIX identifier and every other field stay as typed.
    digitado.atendimento.reset();
    return digitado;
}

}  // namespace financas
