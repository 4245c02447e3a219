/*
 * Binds the controller's financial-generator operation to abrirProgramaGerador once
 * registrarOperacoesDeDocumentos is called.
 */
#include "Documentos.h"

#include "uController.h"
#include "uProgramaGerador.h"

void registrarOperacoesDeDocumentos() {
    controller::registrar(controller::Operacao::GeradorFinanceiro, abrirProgramaGerador);
}
