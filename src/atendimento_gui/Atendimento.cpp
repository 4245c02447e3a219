#include "Atendimento.h"

#include "uAgendaSalao.h"
#include "uAtendimentoSalaoNovo.h"
#include "uHorariosConfig.h"
#include "uController.h"
#include "uVendasItens.h"

void registrarOperacoesDeAtendimento() {
    // Until the attendance list exists, the menu's "Atendimento..." opens a new attendance.
    controller::registrar(controller::Operacao::Atendimento, atendimento_gui::abrirNovoAtendimento);
    controller::registrar(controller::Operacao::EntradaEstoque, atendimento_gui::abrirEstoqueEntrada);
    controller::registrar(controller::Operacao::Agenda, atendimento_gui::abrirAgenda);
    controller::registrar(controller::Operacao::Horarios, atendimento_gui::abrirHorariosConfig);
}
