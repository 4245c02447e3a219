/*
 * Connects the attendance windows to the rest of the program. Each controller operation is mapped
 * to the function that opens its window, and the client search gets a row action that opens the
 * client's card. Nothing is opened here; the handlers only take effect once
 * registrarOperacoesDeAtendimento has run.
 */
#include "Atendimento.h"

#include "uAgendaSalao.h"
#include "uAtendimentoSalao.h"
#include "uAtendimentoSalaoNovo.h"
#include "uComissoesProfissionais.h"
#include "uHorariosConfig.h"
#include "uController.h"
#include "uFichaCliente.h"
#include "uMensagensClientes.h"
#include "uPesquisaCadastro.h"
#include "uVendasItens.h"

void registrarOperacoesDeAtendimento() {
    // Each registration hands the controller a function to call later for that operation; the
    // window opens only when the operation is asked for.
    controller::registrar(controller::Operacao::Atendimento, atendimento_janelas::abrirListaAtendimentos);
    controller::registrar(controller::Operacao::EntradaEstoque, atendimento_janelas::abrirEstoqueEntrada);
    controller::registrar(controller::Operacao::Agenda, atendimento_janelas::abrirAgenda);
    controller::registrar(controller::Operacao::Horarios, atendimento_janelas::abrirHorariosConfig);
    controller::registrar(controller::Operacao::RelatorioComissoes, atendimento_janelas::abrirComissoesProfissionais);
    controller::registrar(controller::Operacao::MensagensClientes, atendimento_janelas::abrirMensagensClientes);
    // The client search offers the client's card of its current row.
    cadastros::definirAcaoDoRegistro(cadastros::Cadastro::Clientes,
                                     {QStringLiteral("Fic&ha do Cliente..."), [](QWidget* pai, const QVariant& chave) {
                                          // The row's key comes as a QVariant and is read as an
                                          // int client code; a key that does not convert gives 0.
                                          atendimento_janelas::abrirFichaDoCliente(chave.toInt(), pai);
                                      }});
}
