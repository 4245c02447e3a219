/*
 * Binds controller operations to the openers of the attendance windows: the attendance list, stock
 * entry, agenda, working hours and commissions report. A later request through the controller for
 * one of these operations reaches the function registered here.
 */
#include "Atendimento.h"

#include "uAgendaSalao.h"
#include "uAtendimentoSalao.h"
#include "uAtendimentoSalaoNovo.h"
#include "uComissoesProfissionais.h"
#include "uHorariosConfig.h"
#include "uController.h"
#include "uVendasItens.h"

void registrarOperacoesDeAtendimento() {
    controller::registrar(controller::Operacao::Atendimento, atendimento_gui::abrirListaAtendimentos);
    controller::registrar(controller::Operacao::EntradaEstoque, atendimento_gui::abrirEstoqueEntrada);
    controller::registrar(controller::Operacao::Agenda, atendimento_gui::abrirAgenda);
    controller::registrar(controller::Operacao::Horarios, atendimento_gui::abrirHorariosConfig);
    controller::registrar(controller::Operacao::RelatorioComissoes, atendimento_gui::abrirComissoesProfissionais);
}
