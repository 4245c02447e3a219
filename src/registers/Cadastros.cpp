/*
 * Wires the register module into the controller: each of five search operations opens its own
 * register's search window, the client-groups operation opens the groups window, and the employee
 * picker opens the employee search in choosing mode.
 */
#include "Cadastros.h"

#include "uController.h"
#include "uGruposCadastro.h"
#include "uPesquisaCadastro.h"

using cadastros::Cadastro;
using controller::Operacao;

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
        // The register is copied into a local so each lambda captures its own value, not a
        // reference into the loop's table.
        const Cadastro c = p.cadastro;
        controller::registrar(p.op, [c](QWidget* pai) { cadastros::abrirPesquisa(c, pai); });
    }
    controller::registrar(Operacao::ClientesGrupos, [](QWidget* pai) {
        cadastros::abrirGrupos(cadastros::Grupo::Clientes, pai);
    });
    controller::definirEscolhaDeFuncionario(
        [](QWidget* pai) { cadastros::escolherNaPesquisa(Cadastro::Funcionarios, pai); });
}
