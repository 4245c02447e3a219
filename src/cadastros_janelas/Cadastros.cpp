/*
 * Wires the register module into the controller at startup. The five plain searches are registered
 * from one table, each opening the search window of its register. Then come the low-stock product
 * search, the window factory that each search uses to open a record, the client groups window, and
 * the employee picker for the permissions window.
 */
#include "Cadastros.h"

#include "uController.h"
#include "uGruposCadastro.h"
#include "uModuloClientesCadastro.h"
#include "uModuloFornecedoresCadastro.h"
#include "uModuloFuncionariosCadastro.h"
#include "uPesquisaCadastro.h"
#include "uProdutosCadastro.h"
#include "uServicosCadastro.h"

using cadastros::Cadastro;
using controller::Operacao;

// Call this once, before any of these operations is asked for, since each entry only exists after
// its registrar call.
void registrarOperacoesDeCadastros() {
    const struct {
        Operacao op;
        Cadastro cadastro;
    } pesquisas[] = {{Operacao::Clientes, Cadastro::Clientes},
                     {Operacao::Fornecedores, Cadastro::Fornecedores},
                     {Operacao::Funcionarios, Cadastro::Funcionarios},
                     {Operacao::Produtos, Cadastro::Produtos},
                     {Operacao::Servicos, Cadastro::Servicos}};
    for (const auto& p : pesquisas) {
        // Copied into a local so the lambda captures the enum by value: the array is local and
        // gone once this function returns, while the lambda is kept by the controller.
        const Cadastro c = p.cadastro;
        controller::registrar(p.op, [c](QWidget* pai) { cadastros::abrirPesquisa(c, pai); });
    }
    // Same product search, but opened with the filter that shows only stock below the minimum.
    controller::registrar(Operacao::ProdutosAbaixoDoMinimo, [](QWidget* pai) {
        cadastros::abrirPesquisaFiltrada(Cadastro::Produtos, cadastros::filtroEstoqueAbaixoDoMinimo(), pai);
    });
    using namespace cadastros;
    // Tells the search windows which dialog class opens a record of each register; each class is
    // built through the abrirJanelaDeCadastro template.
    definirJanelaDeCadastro(Cadastro::Clientes, abrirJanelaDeCadastro<TformModuloClientesCadastro>);
    definirJanelaDeCadastro(Cadastro::Fornecedores, abrirJanelaDeCadastro<TformModuloFornecedoresCadastro>);
    definirJanelaDeCadastro(Cadastro::Funcionarios, abrirJanelaDeCadastro<TformModuloFuncionariosCadastro>);
    definirJanelaDeCadastro(Cadastro::Produtos, abrirJanelaDeCadastro<TformProdutosCadastro>);
    definirJanelaDeCadastro(Cadastro::Servicos, abrirJanelaDeCadastro<TformServicosCadastro>);
    controller::registrar(Operacao::ClientesGrupos, [](QWidget* pai) {
        cadastros::abrirGrupos(cadastros::Grupo::Clientes, pai);
    });
    // The permissions window picks an employee through the employee search in choosing mode.
    controller::definirEscolhaDeFuncionario(
        [](QWidget* pai) { cadastros::escolherNaPesquisa(Cadastro::Funcionarios, pai); });
}
