/*
 * Holds the search configuration of each register: clients, suppliers, employees, products and
 * services. Each configuration gives the table, key and name columns, the searchable fields with
 * their comparison and key rules, the grid columns, the user messages, and the queries whose
 * finding any row blocks a deletion. configPesquisa builds them once and hands out references.
 * montarPesquisa turns a chosen field, the typed text and an optional group into a WHERE filter
 * with named values; comMarcas rewrites that filter with positional "?" marks; ordemDaGrade and
 * ordemDaPesquisa pack table, columns, order and filter into the grid's OrdemGrade.
 */
#include "ConfigPesquisa.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "Textos.h"
#include "Dataset.h"
#include "Esquema.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"

namespace cadastros {

using Kind = plataforma::MessageBoxes::Kind;

namespace {

// Offered as the fixed list of the marital-status field of both clients and employees.
const QStringList kEstadosCivis = {QStringLiteral("SOLTEIRO(A)"), QStringLiteral("CASADO(A)"),
                                   QStringLiteral("SEPARADO(A)"), QStringLiteral("DIVORCIADO(A)"),
                                   QStringLiteral("VIÚVO(A)"),    QStringLiteral("OUTRO")};
// Also returned by tiposDeCasa, so the search list and other users share the same values.
const QStringList kTiposCasa = {QStringLiteral("PRÓPRIA"), QStringLiteral("ALUGADA"),
                                QStringLiteral("REPÚBLICA"), QStringLiteral("PARENTES")};

// A field matched by equality. t picks the keys the search box accepts, and the remaining members
// start empty or false.
CampoPesquisa igual(const char* item, const char* coluna, Teclas t = Teclas::Qualquer) {
    return {QString::fromUtf8(item), QLatin1String(coluna), Comparacao::Igual, t, {}, false, {}};
}
// A field matched by LIKE on the text anywhere in the column.
CampoPesquisa contem(const char* item, const char* coluna) {
    return {QString::fromUtf8(item), QLatin1String(coluna), Comparacao::Contem, Teclas::Qualquer, {}, false, {}};
}
// A "contains" field that also carries a fixed list of values to choose from.
CampoPesquisa lista(const char* item, const char* coluna, const QStringList& valores) {
    CampoPesquisa c = contem(item, coluna);
    c.valores = valores;
    return c;
}
// A "contains" field with the minusculas flag set.
CampoPesquisa email(const char* coluna) {
    CampoPesquisa c = contem("E-MAIL", coluna);
    c.minusculas = true;
    return c;
}
// An equality field whose box takes dates, which montarPesquisa reads as yyyy-MM-dd.
CampoPesquisa data(const char* item, const char* coluna) { return igual(item, coluna, Teclas::Data); }


ConfigPesquisa clientes() {
    ConfigPesquisa c;
    c.cadastro = Cadastro::Clientes;
    c.nomeJanela = QStringLiteral("formModuloClientesPesquisa");
    c.legenda = QStringLiteral(".:: Clientes Pesquisa ::.");
    c.dataset = [] { return formBanco->qClientes; };
    c.tabela = QStringLiteral("CLIENTES");
    c.colunaChave = QStringLiteral("CLI_CODIGO");
    c.colunaNome = QStringLiteral("CLI_NOME");
    c.sqlAbertura = QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME");
    c.sqlModulo = QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO");
    c.nomeCaixaCategoria = QStringLiteral("clientes_grupos");
    c.sqlGrupos = QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID");
    c.colunaGrupoId = QStringLiteral("CLI_GRUPO_ID");
    c.colunaGrupoNome = QStringLiteral("CLI_GRUPO_NOME");
    c.colunaGrupo = QStringLiteral("CLI_GRUPO");
    c.prefixoConfig = QStringLiteral("formClientesPesquisa");
    // The birth date is searched by day and month only (Comparacao::Aniversario), so a date in any
    // year finds the client.
    CampoPesquisa aniversario = data("DT. NASCIMENTO", "CLI_NASCIMENTO");
    aniversario.comparacao = Comparacao::Aniversario;
    c.campos = {igual("CÓDIGO", "CLI_CODIGO", Teclas::Digitos),
                contem("NOME/RAZÃO SOCIAL", "CLI_NOME"),
                contem("APELIDO/FANTASIA", "CLI_APELIDO"),
                contem("SEXO", "CLI_SEXO"),
                lista("ESTADO CIVIL", "CLI_CIVIL", kEstadosCivis),
                igual("CPF/CNPJ", "CLI_DOC_FIN", Teclas::Digitos),
                igual("ID/IE", "CLI_DOC_ID"),
                aniversario,
                igual("TELEFONE", "CLI_TELEFONE", Teclas::Digitos),
                igual("FAX", "CLI_FAX", Teclas::Digitos),
                igual("CELULAR", "CLI_CELULAR", Teclas::Digitos),
                email("CLI_EMAIL"),
                lista("TIPO DE CASA", "CLI_CASA", kTiposCasa),
                contem("PROFISSÃO", "CLI_PROFISSAO"),
                contem("EMPRESA", "CLI_EMPRESA"),
                igual("SALÁRIO", "CLI_SALARIO", Teclas::Valor),
                igual("LIMITE DE CRÉDITO", "CLI_LIMITE", Teclas::Valor),
                data("DT. CADASTRO", "CLI_CADASTRO"),
                data("DT. ALTERAÇÃO", "CLI_ALTERACAO"),
                igual("LOGADOURO", "CLI_LOGADOURO"),
                contem("BAIRRO", "CLI_BAIRRO"),
                igual("CEP", "CLI_CEP", Teclas::Digitos),
                contem("CIDADE", "CLI_CIDADE"),
                contem("ESTADO", "CLI_ESTADO"),
                contem("PAÍS", "CLI_PAIS"),
                contem("NOME DO PAI", "CLI_PAI"),
                contem("NOME DA MÃE", "CLI_MAE"),
                contem("CONJUGUE", "CLI_CONJUGUE")};
    // montarPesquisa falls back to this name when the chosen field is unknown and then uses it
    // unchecked. It must match one field's item exactly.
    c.campoPadrao = QStringLiteral("NOME/RAZÃO SOCIAL");
    // An ordering name that matches no field orders by the key column instead (see ordem).
    c.ordenarPadrao = QStringLiteral("CÓDIGO");
    // Split on single spaces: a doubled space would yield an empty column name.
    c.colunasGrade = QStringLiteral(
                         "CLI_CODIGO CLI_NOME CLI_APELIDO CLI_SEXO CLI_CIVIL CLI_DOC_FIN CLI_DOC_ID "
                         "CLI_NASCIMENTO CLI_TELEFONE CLI_FAX CLI_CELULAR CLI_EMAIL CLI_CASA "
                         "CLI_PROFISSAO CLI_EMPRESA CLI_SALARIO CLI_LIMITE CLI_CADASTRO CLI_ALTERACAO "
                         "CLI_LOGADOURO CLI_NUMERO CLI_COMPLEMENTO CLI_BAIRRO CLI_CEP CLI_CIDADE "
                         "CLI_ESTADO CLI_PAIS CLI_PAI CLI_MAE CLI_CONJUGUE")
                         .split(QLatin1Char(' '));
    c.acaoPesquisar = QStringLiteral("PesquisarClientes");
    c.acaoCadastrar = QStringLiteral("CadastrarClientes");
    c.acaoExcluir = QStringLiteral("ExcluirClientes");
    c.legendaMensagens = legendaSimples;
    c.perguntaExcluir = QStringLiteral("Tem certeza que deseja excluir este cliente?");
    c.legendaPerguntaExcluir = QStringLiteral("Confirmar Exclusão");
    c.sucessoExcluir = QStringLiteral("Cliente excluído com sucesso!");
    c.erroExcluir = QStringLiteral("Erro ao excluir cliente.");
    // Each query looks for one row holding the code in :codigo; any row found blocks the deletion
    // and shows its message with the given kind.
    c.relacoes = {{QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM RECEBER WHERE REC_CLIENTE = :codigo"),
                   QStringLiteral("Não é possível excluir porque existem contas a receber relacionadas!"),
                   Kind::Warning},
                  // Attendances and bookings keep the client's code too.
                  {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM ATENDIMENTOS WHERE ATE_CLIENTE = :codigo"),
                   QStringLiteral("Não é possível excluir porque existem atendimentos relacionados!"),
                   Kind::Warning},
                  {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM HORARIOS_AGENDADOS WHERE HAGE_CLIENTE = :codigo"),
                   QStringLiteral("Não é possível excluir porque existem horários agendados relacionados!"),
                   Kind::Warning}};
    c.perguntaSelecionar = QStringLiteral("Deseja selecionar o cliente ");
    c.semLinhaSelecionar = textos::semResultado();
    c.erroSelecionar = textos::semResultado();
    c.relatorio = QStringLiteral("relatorios/modulo/ClientesLista.fr3");
    return c;
}

ConfigPesquisa fornecedores() {
    ConfigPesquisa c;
    c.cadastro = Cadastro::Fornecedores;
    c.nomeJanela = QStringLiteral("formModuloFornecedoresPesquisa");
    c.legenda = QStringLiteral(".:: Fornecedores - Pesquisa ::.");
    c.dataset = [] { return formBanco->qFornecedores; };
    c.tabela = QStringLiteral("FORNECEDORES");
    c.colunaChave = QStringLiteral("FOR_CODIGO");
    c.colunaNome = QStringLiteral("FOR_NOME");
    c.sqlAbertura = QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_NOME");
    c.sqlModulo = QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_CODIGO");
    c.prefixoConfig = QStringLiteral("formFornecedoresPesquisa");
    // The label is spelled differently from the stored setting. valorConfig keeps "LOGADOURO" as
    // the value written to and read from the saved configuration.
    CampoPesquisa logradouro = contem("LOGRADOURO", "FOR_LOGADOURO");
    logradouro.valorConfig = QStringLiteral("LOGADOURO");
    c.campos = {igual("CÓDIGO", "FOR_CODIGO", Teclas::Digitos),
                contem("RAZÃO SOCIAL/NOME", "FOR_NOME"),
                contem("FANTASIA/APELIDO", "FOR_APELIDO"),
                igual("CNPJ/CPF", "FOR_DOC_FIN", Teclas::Digitos),
                igual("IE/ID", "FOR_DOC_ID"),
                igual("TELEFONE", "FOR_TELEFONE", Teclas::Digitos),
                igual("FAX", "FOR_FAX", Teclas::Digitos),
                igual("CELULAR", "FOR_CELULAR", Teclas::Digitos),
                email("FOR_EMAIL"),
                data("DT. CADASTRO", "FOR_CADASTRO"),
                data("DT. ALTERAÇÃO", "FOR_ALTERACAO"),
                logradouro,
                contem("BAIRRO", "FOR_BAIRRO"),
                igual("CEP", "FOR_CEP", Teclas::Digitos),
                contem("CIDADE", "FOR_CIDADE"),
                contem("ESTADO", "FOR_ESTADO"),
                contem("PAÍS", "FOR_PAIS")};
    c.campoPadrao = QStringLiteral("RAZÃO SOCIAL/NOME");
    c.ordenarPadrao = QStringLiteral("CÓDIGO");
    c.colunasGrade = QStringLiteral(
                         "FOR_CODIGO FOR_NOME FOR_APELIDO FOR_DOC_FIN FOR_DOC_ID FOR_TELEFONE FOR_FAX "
                         "FOR_CELULAR FOR_EMAIL FOR_CADASTRO FOR_ALTERACAO FOR_LOGADOURO FOR_NUMERO "
                         "FOR_COMPLEMENTO FOR_BAIRRO FOR_CEP FOR_CIDADE FOR_ESTADO FOR_PAIS")
                         .split(QLatin1Char(' '));
    c.acaoPesquisar = QStringLiteral("PesquisarFornecedores");
    c.acaoCadastrar = QStringLiteral("CadastrarFonecedores");
    c.acaoExcluir = QStringLiteral("ExcluirFornecedores");
    c.legendaMensagens = legendaSimples;
    c.perguntaExcluir = QStringLiteral("Tem certeza que deseja excluir este fornecedor?");
    c.legendaPerguntaExcluir = QStringLiteral("Confirmar Exclusão");
    c.sucessoExcluir = QStringLiteral("Fornecedor excluído com sucesso!");
    c.erroExcluir = QStringLiteral("Erro ao excluir fornecedor.");
    // Products and payables keep the supplier's code: deleting it would orphan them.
    c.relacoes = {{QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM PAGAR WHERE PAG_FORNECEDOR = :codigo"),
                   QStringLiteral("Não é possível excluir porque existem contas a pagar relacionadas!"),
                   Kind::Warning},
                  {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM PRODUTOS WHERE PRO_FORNECEDOR = :codigo"),
                   QStringLiteral("Não é possível excluir porque existem produtos deste fornecedor!"),
                   Kind::Warning}};
    c.perguntaSelecionar = QStringLiteral("Deseja selecionar o fornecedor ");
    c.semLinhaSelecionar = QStringLiteral("Nenhum fornecedor foi encontrado, realize uma nova pesquisa!");
    c.erroSelecionar = QStringLiteral("Certifique se realmente há um fornecedor selecionado!");
    c.relatorio = QStringLiteral("relatorios/modulo/FornecedoresLista.fr3");
    return c;
}

ConfigPesquisa funcionarios() {
    ConfigPesquisa c;
    c.cadastro = Cadastro::Funcionarios;
    c.nomeJanela = QStringLiteral("formModuloFuncionariosPesquisa");
    c.legenda = QStringLiteral(".:: Funcionários Pesquisa ::.");
    c.dataset = [] { return formBanco->qFuncionarios; };
    c.tabela = QStringLiteral("FUNCIONARIOS");
    c.colunaChave = QStringLiteral("FUN_CODIGO");
    c.colunaNome = QStringLiteral("FUN_NOME");
    c.sqlAbertura = QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_NOME");
    c.sqlModulo = QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO");
    c.prefixoConfig = QStringLiteral("formFuncionariosPesquisa");
    c.campos = {igual("CÓDIGO", "FUN_CODIGO", Teclas::Digitos),
                contem("NOME", "FUN_NOME"),
                contem("SEXO", "FUN_SEXO"),
                lista("ESTADO CIVIL", "FUN_CIVIL", kEstadosCivis),
                igual("CPF", "FUN_DOC_FIN", Teclas::Digitos),
                igual("IDENTIDADE", "FUN_DOC_ID"),
                data("DT. NASCIMENTO", "FUN_NASCIMENTO"),
                igual("TELEFONE", "FUN_TELEFONE", Teclas::Digitos),
                igual("FAX", "FUN_FAX", Teclas::Digitos),
                igual("CELULAR", "FUN_CELULAR", Teclas::Digitos),
                email("FUN_EMAIL"),
                data("DT. CADASTRO", "FUN_CADASTRO"),
                data("DT. ALTERAÇÃO", "FUN_ALTERACAO"),
                contem("LOGADOURO", "FUN_LOGADOURO"),
                contem("BAIRRO", "FUN_BAIRRO"),
                igual("CEP", "FUN_CEP", Teclas::Digitos),
                contem("CIDADE", "FUN_CIDADE"),
                contem("ESTADO", "FUN_ESTADO"),
                contem("PAÍS", "FUN_PAIS"),
                contem("FUNÇÃO", "FUN_FUNCAO"),
                igual("SALÁRIO", "FUN_SALARIO", Teclas::Valor),
                data("DT. ADMISSÃO", "FUN_ADMISSAO"),
                igual("CARTEIRA DE TRABALHO", "FUN_CARTEIRA"),
                igual("NÚMERO DO PIS", "FUN_PIS")};
    c.campoPadrao = QStringLiteral("NOME");
    c.ordenarPadrao = QStringLiteral("NOME");
    c.colunasGrade = QStringLiteral(
                         "FUN_CODIGO FUN_NOME FUN_SEXO FUN_CIVIL FUN_DOC_FIN FUN_DOC_ID FUN_NASCIMENTO "
                         "FUN_TELEFONE FUN_FAX FUN_CELULAR FUN_EMAIL FUN_CADASTRO FUN_ALTERACAO "
                         "FUN_LOGADOURO FUN_NUMERO FUN_COMPLEMENTO FUN_BAIRRO FUN_CEP FUN_CIDADE "
                         "FUN_ESTADO FUN_PAIS FUN_FUNCAO FUN_SALARIO FUN_ADMISSAO FUN_CARTEIRA FUN_PIS")
                         .split(QLatin1Char(' '));
    c.acaoPesquisar = QStringLiteral("PesquisarFuncionarios");
    c.acaoCadastrar = QStringLiteral("CadastrarFuncionarios");
    c.acaoExcluir = QStringLiteral("ExcluirFuncionarios");
    c.legendaMensagens = legendaSimples;
    c.perguntaExcluir = QStringLiteral("Tem certeza que deseja excluir este funcionario?");
    // Here the caption text is computed once, while legendaMensagens keeps the function itself.
    c.legendaPerguntaExcluir = legendaSimples();
    c.sucessoExcluir = QStringLiteral("Funcionario excluído com sucesso!");
    c.erroExcluir = QStringLiteral("Erro ao excluir funcionario.");
    c.erroExcluirSemAspasAbrindo = true;
    c.mensagemCodigoUm = QStringLiteral(
        "Não é possível excluir o funcionario 1. Você pode alterar os dados clicando em Editar!");
    c.relacoes = {
        {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM RECEBER WHERE REC_FUNCIONARIO = :codigo"),
         QStringLiteral("Não é possível excluir porque existem contas a receber relacionadas!"),
         Kind::Warning},
        {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM CAIXA WHERE CAIXA_FUNCIONARIO = :codigo"),
         QStringLiteral("Não é possível excluir porque existem lançamentos no caixa relacionados!"),
         Kind::Warning},
        // Attendances, bookings and pay slips keep the employee's code too.
        {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM ATENDIMENTOS WHERE ATE_PROFISSIONAL = :codigo"),
         QStringLiteral("Não é possível excluir porque existem atendimentos relacionados!"), Kind::Warning},
        {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM HORARIOS_AGENDADOS WHERE HAG_PROFISSIONAL = :codigo"),
         QStringLiteral("Não é possível excluir porque existem horários agendados relacionados!"),
         Kind::Warning},
        {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_FUNCIONARIO = :codigo"),
         QStringLiteral("Não é possível excluir porque existem pagamentos relacionados!"), Kind::Warning}};
    c.perguntaSelecionar = QStringLiteral("Deseja selecionar o funcionario ");
    c.legendaSelecionar = QStringLiteral("Selecionar funcionario");
    c.semLinhaSelecionar = QStringLiteral("Nenhum funcionario foi encontrado, realize uma nova pesquisa!");
    c.erroSelecionar = QStringLiteral("Certifique se realmente há um funcionario selecionado!");
    c.relatorio = QStringLiteral("relatorios/modulo/FuncionariosLista.fr3");
    c.todosLimpaTexto = false;
    return c;
}

ConfigPesquisa produtos() {
    ConfigPesquisa c;
    c.cadastro = Cadastro::Produtos;
    c.nomeJanela = QStringLiteral("formProdutosPesquisa");
    c.legenda = QStringLiteral(".:: Tarvenco :: Produtos - Pesquisa ::.");
    c.dataset = [] { return formBancoExclusivo->qProdutos; };
    c.tabela = QStringLiteral("PRODUTOS");
    c.colunaChave = QStringLiteral("PRO_CODIGO");
    c.colunaNome = QStringLiteral("PRO_NOME");
    c.sqlAbertura = QStringLiteral("SELECT * FROM PRODUTOS ORDER BY PRO_NOME");
    c.sqlModulo = QStringLiteral("SELECT * FROM PRODUTOS ORDER BY PRO_CODIGO");
    c.nomeCaixaCategoria = QStringLiteral("produtos_grupos");
    c.prefixoConfig = QStringLiteral("formProdutosPesquisa");
    c.campos = {igual("CÓDIGO", "PRO_CODIGO", Teclas::Digitos),
                igual("COD. DE BARRAS", "PRO_BARRAS"),
                contem("NOME", "PRO_NOME"),
                igual("QT. ESTOQUE", "PRO_QTD_ESTOQUE", Teclas::Digitos),
                igual("PREÇO DE COMPRA", "PRO_P_COMPRA", Teclas::Valor),
                igual("PREÇO DE VAREJO", "PRO_P_VAREJO", Teclas::Valor),
                igual("PREÇO DE ATACADO", "PRO_P_ATACADO", Teclas::Valor),
                igual("PREÇO DE PROMOÇÃO", "PRO_P_PROMOCAO", Teclas::Valor),
                data("DT. DE CADASTRO", "PRO_CADASTRO"),
                data("DT. DE ALTERAÇÃO", "PRO_ALTERACAO")};
    c.campoPadrao = QStringLiteral("NOME");
    c.ordenarPadrao = QStringLiteral("CÓDIGO");
    c.colunasGrade = QStringLiteral(
                         "PRO_CODIGO PRO_BARRAS PRO_NOME FORNECEDOR_NOME PRO_QTD_ESTOQUE "
                         "PRO_MIN_ESTOQUE PRO_P_COMPRA PRO_P_VAREJO PRO_CADASTRO PRO_ALTERACAO")
                         .split(QLatin1Char(' '));
    // The supplier's name is read with each row, so the window reads no supplier list.
    c.calculadas = {{QStringLiteral("FORNECEDOR_NOME"),
                     QStringLiteral("SELECT FIRST 1 FOR_NOME FROM FORNECEDORES "
                                    "WHERE FOR_CODIGO = PRODUTOS.PRO_FORNECEDOR"),
                     QStringLiteral("Fornecedor")}};
    c.acaoPesquisar = QStringLiteral("PesquisarProdutos");
    c.acaoCadastrar = QStringLiteral("CadastrarProdutos");
    c.acaoExcluir = QStringLiteral("ExcluirProdutos");
    c.legendaMensagens = legendaComTitulo;
    c.perguntaExcluir = QStringLiteral("Tem certeza que deseja excluir este produto?");
    c.sucessoExcluir = QStringLiteral("Produto excluído com sucesso!");
    c.erroExcluir = QStringLiteral("Erro ao excluir produto.");
    // Attendances keep the product's code in their lines.
    c.relacoes = {{QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM ATENDIMENTOS_PRODUTOS WHERE APROD_PRODUTO = :codigo"),
                   QStringLiteral("Não é possível excluir porque existem atendimentos com este produto!"),
                   Kind::Information}};
    c.perguntaSelecionar = QStringLiteral("Deseja selecionar o produto ");
    c.legendaSelecionar = QStringLiteral("Selecionar produto");
    c.semLinhaSelecionar = QStringLiteral("Nenhum produto foi encontrado, realize uma nova pesquisa!");
    c.erroSelecionar = QStringLiteral("Certifique se realmente há um produto selecionado!");
    c.relatorio = QStringLiteral("relatorios/ProdutosLista.fr3");
    c.ajustarAoAbrir = false;
    c.novoVaiParaUltima = false;
    return c;
}

ConfigPesquisa servicos() {
    ConfigPesquisa c;
    c.cadastro = Cadastro::Servicos;
    c.nomeJanela = QStringLiteral("formServicosPesquisa");
    c.legenda = QStringLiteral(".:: Tarvenco :: Serviços - Pesquisa ::.");
    c.dataset = [] { return formBancoExclusivo->qServicos; };
    c.tabela = QStringLiteral("SERVICOS");
    c.colunaChave = QStringLiteral("SER_CODIGO");
    c.colunaNome = QStringLiteral("SER_NOME");
    c.sqlAbertura = QStringLiteral("SELECT * FROM SERVICOS ORDER BY SER_NOME");
    c.sqlModulo = QStringLiteral("SELECT * FROM SERVICOS ORDER BY SER_CODIGO");
    c.nomeCaixaCategoria = QStringLiteral("servicos_grupos");
    c.sqlGrupos = QStringLiteral("SELECT * FROM SERVICOS_GRUPO ORDER BY SER_GRUPO_NOME");
    c.colunaGrupoId = QStringLiteral("SER_GRUPO_ID");
    c.colunaGrupoNome = QStringLiteral("SER_GRUPO_NOME");
    c.colunaGrupo = QStringLiteral("SER_GRUPO");
    c.prefixoConfig = QStringLiteral("formServicosPesquisa");
    c.campos = {igual("CÓDIGO", "SER_CODIGO", Teclas::Digitos),
                contem("NOME", "SER_NOME"),
                igual("PREÇO DE CUSTO", "SER_P_CUSTO", Teclas::Valor),
                igual("PREÇO DE VENDA", "SER_PRECO", Teclas::Valor),
                data("DT. DE CADASTRO", "SER_CADASTRO"),
                data("DT. DE ALTERAÇÃO", "SER_ALTERACAO")};
    c.campoPadrao = QStringLiteral("NOME");
    c.ordenarPadrao = QStringLiteral("CÓDIGO");
    c.colunasGrade = QStringLiteral(
                         "SER_CODIGO SER_NOME GRUPO_NOME SER_P_CUSTO SER_PRECO SER_I_ISS SER_I_IPI "
                         "SER_I_OUTROS SER_COMISSAO SER_CADASTRO SER_ALTERACAO")
                         .split(QLatin1Char(' '));
    // The group's name is read per row from SERVICOS_GRUPO in the same way.
    c.calculadas = {{QStringLiteral("GRUPO_NOME"),
                     QStringLiteral("SELECT FIRST 1 SER_GRUPO_NOME FROM SERVICOS_GRUPO "
                                    "WHERE SER_GRUPO_ID = SERVICOS.SER_GRUPO"),
                     QStringLiteral("Nome do Gurpo")}};
    c.acaoPesquisar = QStringLiteral("PesquisarServicos");
    c.acaoCadastrar = QStringLiteral("CadastrarServicos");
    c.acaoExcluir = QStringLiteral("ExcluirServicos");
    c.legendaMensagens = legendaComTitulo;
    c.perguntaExcluir = QStringLiteral("Tem certeza que deseja excluir este serviço?");
    c.sucessoExcluir = QStringLiteral("Serviço excluído com sucesso!");
    c.erroExcluir = QStringLiteral("Erro ao excluir serviço.");
    c.relacoes = {
        {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM VENDAS_SERVICOS WHERE VENS_SERVICO = :codigo"),
         QStringLiteral("Não é possível excluir porque existem vendas relacionadas!"), Kind::Information},
        {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM ORCAMENTOS_SERVICOS WHERE ORCS_SERVICO = :codigo"),
         QStringLiteral("Não é possível excluir porque existem orçamentos relacionados!"), Kind::Information},
        // Attendances keep the service's code in their lines.
        {QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM ATENDIMENTOS_SERVICOS WHERE ASER_SERVICO = :codigo"),
         QStringLiteral("Não é possível excluir porque existem atendimentos com este serviço!"),
         Kind::Information}};
    c.perguntaSelecionar = QStringLiteral("Deseja selecionar o serviço ");
    c.semLinhaSelecionar = QStringLiteral("Nenhum serviço foi encontrado, realize uma nova pesquisa!");
    c.erroSelecionar = QStringLiteral("Certifique se realmente há um serviço selecionado!");
    c.relatorio = QStringLiteral("relatorios/ServicosLista.fr3");
    c.ajustarAoAbrir = false;
    c.novoVaiParaUltima = false;
    return c;
}

}  // namespace

// Returns a pointer into campos. Configurations returned by configPesquisa are static, so the
// pointer stays valid; nullptr when no field has that exact item.
const CampoPesquisa* ConfigPesquisa::campo(const QString& item) const {
    const int i = indiceCampo(item);
    return i >= 0 ? &campos[i] : nullptr;
}

// Linear, case-sensitive search; the first field with the item wins.
int ConfigPesquisa::indiceCampo(const QString& item) const {
    for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i].item == item) return int(i);
    return -1;
}

// One stored value per field, in field order: valorConfig when set, the visible item otherwise.
QStringList valoresConfigCampos(const ConfigPesquisa& c) {
    QStringList v;
    for (const CampoPesquisa& campo : c.campos) v << (campo.valorConfig.isEmpty() ? campo.item : campo.valorConfig);
    return v;
}

QStringList formasDeOrdenar() { return {QStringLiteral("ASC"), QStringLiteral("DESC")}; }

QStringList camposOrdenarGrupos() { return {QStringLiteral("CÓDIGO"), QStringLiteral("NOME")}; }

QStringList tiposDeCasa() { return kTiposCasa; }

// Built once, on first use. The array order must follow the numeric values of Cadastro, because
// the enum value is the index.
const ConfigPesquisa& configPesquisa(Cadastro c) {
    static const ConfigPesquisa cs[] = {clientes(), fornecedores(), funcionarios(), produtos(),
                                        servicos()};
    return cs[int(c)];
}

// Escapes the backslash first, so the backslashes added for % and _ are not doubled again.
// "50%_a\b" becomes "%50\%\_a\\b%", matching ESCAPE '\' in montarPesquisa. Each character at most
// doubles, so n characters give at most 2n + 2.
QString padraoContem(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    t.replace(QLatin1String("%"), QLatin1String("\\%"));
    t.replace(QLatin1String("_"), QLatin1String("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

namespace {

// The column comes from the configuration, never from typed text. An unknown field orders by the
// key, and any direction other than "DESC" gives ASC.
QString ordem(const ConfigPesquisa& c, const QString& ordenar, const QString& direcao) {
    const CampoPesquisa* o = c.campo(ordenar);
    const QString coluna = o ? o->coluna : c.colunaChave;
    return QStringLiteral(" ORDER BY ") + coluna +
           (direcao == QLatin1String("DESC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

}  // namespace

QString montarListarTodos(const ConfigPesquisa& c, const QString& ordenar, const QString& direcao) {
    return QStringLiteral("SELECT * FROM ") + c.tabela + ordem(c, ordenar, direcao);
}

namespace {

// Copies the table, grid columns, calculated columns and key of the register into an OrdemGrade.
plataforma::OrdemGrade ordemPorColuna(const ConfigPesquisa& c, const QString& coluna,
                                      bool descendente) {
    plataforma::OrdemGrade o;
    o.tabela = c.tabela;
    o.colunas = c.colunasGrade;
    o.calculadas = c.calculadas;
    o.chave = c.colunaChave;
    // Rows of the same value follow their codes: the order is the same at every read.
    if (coluna.compare(c.colunaChave, Qt::CaseInsensitive) != 0) o.colunaOrdem = coluna;
    o.descendente = descendente;
    return o;
}

}  // namespace

// Replaces each mark made of ":" and lowercase letters with "?", and appends that mark's value in
// order of appearance. A mark used twice gets its value twice. "A = :texto AND G = :grupo" becomes
// "A = ? AND G = ?" with the values of ":texto" and ":grupo"; the keys are looked up with their
// colon, and a missing key yields an invalid QVariant. Output is appended to saida.
void comMarcas(const QString& filtro, const QVariantMap& valores, QString& saida,
               QVariantList& valoresSaida) {
    static const QRegularExpression nome(QStringLiteral(":[a-z]+"));
    qsizetype de = 0;
    for (auto it = nome.globalMatch(filtro); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        saida += filtro.mid(de, m.capturedStart() - de) + QLatin1Char('?');
        valoresSaida << valores.value(m.captured());
        de = m.capturedEnd();
    }
    saida += filtro.mid(de);
}


// An unknown field orders by the key; only "DESC" makes the order descending.
plataforma::OrdemGrade ordemDaGrade(const ConfigPesquisa& c, const QString& ordenar,
                                    const QString& direcao) {
    const CampoPesquisa* o = c.campo(ordenar);
    return ordemPorColuna(c, o ? o->coluna : c.colunaChave, direcao == QLatin1String("DESC"));
}

// Active, stock-controlled products with a minimum above zero and a stock under it, a null stock
// counting as 0. A minimum of 5 with no stock recorded counts; a minimum of 0 never does. The
// value keys carry no colon.
FiltroFixo filtroEstoqueAbaixoDoMinimo() {
    return {QStringLiteral("PRO_STATUS = :ativo AND PRO_CON_ESTOQUE = :controlado AND "
                           "PRO_MIN_ESTOQUE > :zero AND COALESCE(PRO_QTD_ESTOQUE, 0) < PRO_MIN_ESTOQUE"),
            {{QStringLiteral("ativo"), 1}, {QStringLiteral("controlado"), 1}, {QStringLiteral("zero"), 0}},
            QStringLiteral("Produtos abaixo do estoque mínimo")};
}

// A query known to find nothing gets the filter "1 = 0", so the grid reads no row, and the rest of
// the query is not copied. A query table, when given, replaces the register's table.
plataforma::OrdemGrade ordemDaPesquisa(const ConfigPesquisa& c, const ConsultaPesquisa& q,
                                       const QString& ordenar, const QString& direcao) {
    plataforma::OrdemGrade o = ordemDaGrade(c, ordenar, direcao);
    if (!q.tabela.isEmpty()) o.tabela = q.tabela;
    if (q.semResultado) {
        o.filtro = QStringLiteral("1 = 0");
        return o;
    }
    o.filtro = q.filtro;
    o.valoresFiltro = q.valoresFiltro;
    o.tabelaTodas = q.tabelaTodas;
    o.filtroTodas = q.filtroTodas;
    o.valoresTodas = q.valoresTodas;
    o.lerTodasAte = q.lerTodasAte;
    return o;
}

// The window opens ordered by name, ascending.
plataforma::OrdemGrade ordemDeAbertura(const ConfigPesquisa& c) {
    return ordemPorColuna(c, c.colunaNome, false);
}

ConsultaPesquisa montarPesquisa(const ConfigPesquisa& c, const QString& item, const QString& texto,
                                int grupoCodigo, const QString& ordenar, const QString& direcao) {
    ConsultaPesquisa r;
    const CampoPesquisa* campo = c.campo(item);
    if (!campo) campo = c.campo(c.campoPadrao);
    // A column missing from the schema is treated as text of no known size, so neither the length
    // check nor the CAST below applies.
    const esquema::Coluna* col = esquema::coluna(c.tabela, campo->coluna);
    const esquema::Tipo tipo = col ? col->tipo : esquema::Tipo::Texto;
    QString filtro;
    const QString valor = QStringLiteral(":texto");
    // A text longer than a text column can neither equal nor be contained in any value of it
    // (the database counts characters, not UTF-16 units).
    const bool colunaDeTexto = tipo == esquema::Tipo::Texto || tipo == esquema::Tipo::TextoFixo;
    const int tamanho = col ? col->tamanho : 0;
    // For a VARCHAR(10) column, an 11-character text is marked as finding nothing; the filter is
    // still built so the query stays valid. toUcs4 counts code points, to match the database's
    // character count.
    if (colunaDeTexto && tamanho > 0 && campo->comparacao != Comparacao::Aniversario &&
        texto.toUcs4().size() > tamanho)
        r.semResultado = true;
    if (campo->comparacao == Comparacao::Contem) {
        // The pattern ("%", the text with its wildcards escaped, "%") is wider than the column:
        // typed wide enough to hold it, or the database refuses the value.
        if (colunaDeTexto && tamanho > 0)
            filtro = campo->coluna + QStringLiteral(" LIKE CAST(:texto AS VARCHAR(%1)) ESCAPE '\\'")
                                         .arg(2 * tamanho + 2);
        else
            filtro = campo->coluna + QStringLiteral(" LIKE :texto ESCAPE '\\'");
        r.valores.insert(valor, padraoContem(texto));
    } else if (campo->comparacao == Comparacao::Aniversario) {
        // The text must be yyyy-MM-dd. On error the query text stays empty and only erro is set.
        const QDate d = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) {
            r.erro = QStringLiteral("A data da pesquisa não é válida. Escolha uma data no calendário.");
            return r;
        }
        // Day and month are compared, the year ignored; the column is placed twice through %1.
        filtro = QStringLiteral("((EXTRACT(DAY FROM %1) = :dia) AND (EXTRACT(MONTH FROM %1) = :mes))")
                     .arg(campo->coluna);
        r.valores.insert(QStringLiteral(":dia"), d.day());
        r.valores.insert(QStringLiteral(":mes"), d.month());
    } else {
        filtro = campo->coluna + QStringLiteral(" = :texto");
        switch (tipo) {
            case esquema::Tipo::Inteiro:
            case esquema::Tipo::InteiroGrande: {
                bool ok = false;
                const qlonglong n = texto.toLongLong(&ok);
                // An Inteiro column holds 32 bits: "3000000000" parses but cannot match, so it is
                // marked as finding nothing. The value is still bound so the filter has one.
                const bool cabe = tipo == esquema::Tipo::InteiroGrande ||
                                  (n >= std::numeric_limits<qint32>::min() &&
                                   n <= std::numeric_limits<qint32>::max());
                if (!ok || !cabe) r.semResultado = true;
                r.valores.insert(valor, n);
                break;
            }
            case esquema::Tipo::Moeda:
            case esquema::Tipo::Numero:
            case esquema::Tipo::Quantidade: {
                bool ok = false;
                // A comma is read as the decimal point: "1500,50" gives 1500.5.
                const double v = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                if (!ok) {
                    r.erro = QStringLiteral("Digite um valor válido, por exemplo 1500.50.");
                    return r;
                }
                // An amount beyond what the column holds (DECIMAL(15,2): 13 digits before the
                // comma) matches nothing; bound as it is, it would wrap round to another number.
                if (!std::isfinite(v) || (tipo == esquema::Tipo::Moeda && std::fabs(v) >= 1e13)) {
                    // 0.0 is bound only so the mark has a value; semResultado keeps the query from
                    // running.
                    r.semResultado = true;
                    r.valores.insert(valor, 0.0);
                    break;
                }
                r.valores.insert(valor, v);
                break;
            }
            case esquema::Tipo::Data:
            case esquema::Tipo::DataHora: {
                const QDate d = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
                if (!d.isValid()) {
                    r.erro = QStringLiteral("A data da pesquisa não é válida. Escolha uma data no calendário.");
                    return r;
                }
                r.valores.insert(valor, d);
                break;
            }
            // Text and other types are compared with the text as typed.
            default: r.valores.insert(valor, texto); break;
        }
    }
    QString categoria;
    // Only registers with a group column filter by group, and only for a group code above zero.
    if (grupoCodigo > 0 && !c.colunaGrupo.isEmpty()) {
        categoria = QStringLiteral(" AND ") + c.colunaGrupo + QStringLiteral(" = :grupo");
        r.valores.insert(QStringLiteral(":grupo"), grupoCodigo);
    }
    // sql keeps the named marks; filtro and valoresFiltro hold the same condition with positional
    // marks for the grid.
    r.sql = QStringLiteral("SELECT * FROM ") + c.tabela + QStringLiteral(" WHERE ") + filtro +
            categoria + ordem(c, ordenar, direcao);
    comMarcas(filtro + categoria, r.valores, r.filtro, r.valoresFiltro);
    return r;
}

}  // namespace cadastros
