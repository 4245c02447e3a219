/*
 * Binds the controller's cash-book and cash-balance operations to the functions that open their
 * windows.
 */
#include "Financas.h"

#include "uController.h"
#include "uModuloCaixa.h"
#include "uModuloCaixaSaldo.h"

void registrarOperacoesFinanceiras() {
    controller::registrar(controller::Operacao::LivroCaixa, abrirModuloCaixaLivro);
    controller::registrar(controller::Operacao::SaldoCaixa, abrirModuloCaixaSaldo);
}
