#include "Atendimento.h"

#include "uAtendimentoSalaoNovo.h"
#include "uController.h"
#include "uVendasItens.h"

void registrarOperacoesDeAtendimento() {
    // Until the attendance list exists, the menu's "Atendimento..." opens a new attendance.
    controller::registrar(controller::Operacao::Atendimento, atendimento_gui::abrirNovoAtendimento);
    controller::registrar(controller::Operacao::EntradaEstoque, atendimento_gui::abrirEstoqueEntrada);
}
