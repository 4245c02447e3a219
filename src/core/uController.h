#pragma once
// The single place through which the main window opens other windows: it checks the
// permission action of the operation, writes the trace line, and runs the window the
// subsystem registered for it (create, show modally, free, and any steps after).

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace controller {

enum class Operacao {
    ConfigConexao,
    Login,
    TrocaUsuario,
    Clientes,
    Fornecedores,
    Funcionarios,
    ClientesGrupos,
    Permissoes,
    Empresa,
    SaldoCaixa,
    LivroCaixa,
    Receber,
    ReceberCliente,
    Pagar,
    PagarFornecedor,
    BalancoReceberPagar,
    PagarFuncionarios,
    PagamentosFuncionarios,
    Backup,
    ConfigGerais,
    Ajuda,
    Atualizacoes,
    Contato,
    Sobre,
    MensagensClientes,  // the day's messages to clients through WhatsApp
    // Windows the main window opens directly, without a check of its own.
    Servicos,
    Produtos,
    ProdutosAbaixoDoMinimo,  // the product search on the products below their minimum stock
    Horarios,
    Agenda,
    Atendimento,
    EntradaEstoque,
    GeradorFinanceiro,
    RelatorioClientes,
    RelatorioFornecedores,
    RelatorioFuncionarios,
    RelatorioLivroCaixa,
    RelatorioContasPagar,
    RelatorioContasReceber,
    RelatorioFuncionariosPagamentos,
    // The owner's charts.
    GraficoCaixaAnual,
    GraficoCaixaMensal,
    GraficoCaixaDiario,
    GraficoInadimplencia,
    RelatorioComissoes,  // the services' commissions of each professional over a period
};

// What an operation checks and logs before its window opens.
struct Definicao {
    QStringList acoes;              // permission actions, checked in order
    std::function<QString()> legendaRecusa;
    QString log;                    // trace line, written before anything else
};
Definicao definicao(Operacao op);

// Creates the operation's window over the parent, shows it modally, frees it.
using Abridor = std::function<void(QWidget* pai)>;
void registrar(Operacao op, Abridor abridor);
void removerRegistros();  // tests
bool disponivel(Operacao op);

// Runs the operation. A refused permission shows the warning box with the operation's
// caption and ends the handler with a silent abort; the window is never created.
void executar(Operacao op, QWidget* pai = nullptr);

// The employee picker: leaves the chosen employee as the current row of qFuncionarios. The
// registers install their search here, so windows of other subsystems can pick without
// linking them. False when none is installed.
bool escolherFuncionario(QWidget* pai);
void definirEscolhaDeFuncionario(std::function<void(QWidget*)> escolher);

}  // namespace controller

// Closes the database and starts the program again from its folder, then ends this run.
void funcaoReiniciarPrograma();
