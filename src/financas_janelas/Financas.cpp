/*
 * Binds each finance operation of the controller to the function that opens its window, so the
 * main window can open the finance windows by operation. Nothing here opens a window.
 */
#include "Financas.h"

#include "uController.h"
#include "uModuloBalancoReceberPagar.h"
#include "uModuloCaixa.h"
#include "uModuloCaixaSaldo.h"
#include "uModuloFuncionariosPagamentos.h"
#include "uModuloFuncionariosPagar.h"
#include "uModuloReceber.h"
#include "uModuloReceberCliente.h"

// Nine operations, each bound to one opener: the cash book, its balance, receivables, receiving
// per client, the receivable/payable balance, employee payments and their history, payables, and
// paying per supplier.
void registrarOperacoesFinanceiras() {
    controller::registrar(controller::Operacao::LivroCaixa, abrirModuloCaixaLivro);
    controller::registrar(controller::Operacao::SaldoCaixa, abrirModuloCaixaSaldo);
    controller::registrar(controller::Operacao::Receber, abrirModuloReceber);
    controller::registrar(controller::Operacao::ReceberCliente, abrirModuloReceberCliente);
    controller::registrar(controller::Operacao::BalancoReceberPagar, abrirModuloBalancoReceberPagar);
    controller::registrar(controller::Operacao::PagarFuncionarios, abrirModuloFuncionariosPagar);
    controller::registrar(controller::Operacao::PagamentosFuncionarios, abrirModuloFuncionariosPagamentos);
    controller::registrar(controller::Operacao::Pagar, abrirModuloPagar);
    controller::registrar(controller::Operacao::PagarFornecedor, abrirModuloPagarFornecedor);
}
