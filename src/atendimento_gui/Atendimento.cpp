#include "Atendimento.h"

#include "uAtendimentoSalao.h"
#include "uAtendimentoSalaoNovo.h"
#include "uController.h"
#include "uVendasItens.h"

void registrarOperacoesDeAtendimento() {
    controller::registrar(controller::Operacao::Atendimento, atendimento_gui::abrirListaAtendimentos);
    controller::registrar(controller::Operacao::EntradaEstoque, atendimento_gui::abrirEstoqueEntrada);
}
