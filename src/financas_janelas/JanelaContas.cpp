/*
 * Builds the two descriptions the account windows run on, one for receivables and one for
 * payables, each built once on its first call and the same object returned afterwards. It also
 * chooses a client or supplier: a hook installed by the program is used when there is one, and
 * otherwise the registry search. The rest are small builders for the windows' boxes and rows: a
 * named line edit, a code–name–button row, and the setup that makes a code box numeric and its
 * name box read-only. The descriptions hold texts, object names and flags, and reach the data
 * through `dados`.
 */
#include "JanelaContas.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QToolButton>

#include "ConfigPesquisa.h"
#include "uPesquisaCadastro.h"

namespace {
// The installed client chooser, empty until definirEscolhaDeCliente gives one. Being a
// function-local static, it exists from the first call of whichever function reaches it first.
std::function<std::optional<std::pair<int, QString>>(QWidget*)>& escolhaDeCliente() {
    static std::function<std::optional<std::pair<int, QString>>(QWidget*)> f;
    return f;
}
// The supplier chooser, kept the same way as the client one above.
std::function<std::optional<std::pair<int, QString>>(QWidget*)>& escolhaDeFornecedor() {
    static std::function<std::optional<std::pair<int, QString>>(QWidget*)> f;
    return f;
}
}  // namespace

// Passing an empty function puts the registry search back, because escolherFornecedor tests the
// hook for emptiness before using it.
void definirEscolhaDeFornecedor(std::function<std::optional<std::pair<int, QString>>(QWidget*)> f) {
    escolhaDeFornecedor() = std::move(f);
}

// When a hook is installed, its answer is returned as is and the search never opens. Otherwise the
// supplier search is shown: a cancelled search gives nothing, and a chosen row gives FOR_CODIGO as
// int (QVariant::toInt gives 0 when it is not a number) and FOR_NOME as text.
std::optional<std::pair<int, QString>> escolherFornecedor(QWidget* pai) {
    if (escolhaDeFornecedor()) return escolhaDeFornecedor()(pai);
    const auto r = cadastros::escolherNaPesquisa(cadastros::Cadastro::Fornecedores, pai);
    if (!r) return std::nullopt;
    return std::pair{r->value(QStringLiteral("FOR_CODIGO")).toInt(), r->value(QStringLiteral("FOR_NOME")).toString()};
}

void definirEscolhaDeCliente(std::function<std::optional<std::pair<int, QString>>(QWidget*)> f) {
    escolhaDeCliente() = std::move(f);
}

// The client counterpart of escolherFornecedor, reading CLI_CODIGO and CLI_NOME from the chosen
// row.
std::optional<std::pair<int, QString>> escolherCliente(QWidget* pai) {
    if (escolhaDeCliente()) return escolhaDeCliente()(pai);
    const auto r = cadastros::escolherNaPesquisa(cadastros::Cadastro::Clientes, pai);
    if (!r) return std::nullopt;
    return std::pair{r->value(QStringLiteral("CLI_CODIGO")).toInt(), r->value(QStringLiteral("CLI_NOME")).toString()};
}

// Built by the lambda on the first call; C++ runs that initialisation once, even across threads.
// Later calls return the same object, so callers may keep the reference.
const JanelaContas& janelaReceber() {
    static const JanelaContas j = [] {
        JanelaContas j;
        j.dados = &financas::contasAReceber();
        j.titulo = QStringLiteral(".:: Contas À Receber - Pesquisa ::.");
        // The six labels, captions and object names below all go by the same index: 0 all, 1 open,
        // 2 received, 3 late, 4 due today, 5 in time. The '&' in a label marks its keyboard
        // shortcut.
        j.rotulosSituacao = {QStringLiteral("T&odas"), QStringLiteral("A Re&ceber"), QStringLiteral("Rece&bidas"),
                             QStringLiteral("Atra&sadas"), QStringLiteral("Vence &Hoje"), QStringLiteral("Em d&ias")};
        j.legendasSituacao = {QStringLiteral("Exibindo todas as contas existentes"),
                              QStringLiteral("Exibindo todas as contas A Receber"),
                              QStringLiteral("Exibindo todas as contas Recebidas"),
                              QStringLiteral("Exibindo todas as contas Atrasadas"),
                              QStringLiteral("Exibindo todas as contas Vencendo Hoje"),
                              QStringLiteral("Exibindo todas as contas Em Dias")};
        // Object names of the six situation buttons, in the same order as the labels.
        const char* nomes[] = {"checaTodas", "checaReceber", "checaRecebidas", "ChecaAtrasadas", "checaVenceHoje", "checaEmDias"};
        // Copied into nomesSituacao by index. The bound of 6 must match the six names above.
        for (int i = 0; i < 6; ++i) j.nomesSituacao[i] = QLatin1String(nomes[i]);
        j.grupoParte = QStringLiteral("Pesquisar por Cliente...");
        j.palavraParte = QStringLiteral("cliente");
        j.rotuloQuitar = QStringLiteral("&Receber");
        j.rotuloLegendaQuitadas = QStringLiteral("  Recebidas");
        // chaveSelectInicial and the three acao texts are keys, not captions. Each differs from
        // its payables counterpart, so the two windows never share a key.
        j.chaveSelectInicial = QStringLiteral("formReceber_SELECT_INICIAL");
        j.acaoAdicionarEditar = QStringLiteral("AdicionarEditarValoresDoContasReceber");
        j.acaoExcluir = QStringLiteral("ExcluirContasReceber");
        j.acaoQuitar = QStringLiteral("RealizarRecebimentoEmContasReceber");
        j.perguntaApagar = QStringLiteral("Tem certeza que deseja apagar definivamente esta conta? Dica: para receber clique em \"Receber\"");
        j.colunaParteNome = QStringLiteral("NOME_CLIENTE");
        j.rotuloParteNome = QStringLiteral("Nome do Cliente");
        // Only the receivables print payment documents (duplicata, carnê, promissória);
        // janelaPagar sets this false.
        j.temDocumentos = true;
        j.listaImpressa = financas::ListaFinanceira::ContasReceber;
        // The lambda calls escolherCliente afresh each time, and that consults the installed hook
        // on every call. A hook installed after this description is built is therefore still used.
        j.escolherParte = [](QWidget* pai) { return escolherCliente(pai); };
        j.nomeCaixaParte = QStringLiteral("ed_cliente_nome");
        j.nomeBotaoParte = QStringLiteral("PesquisarCliente");
        j.nomeBotaoQuitar = QStringLiteral("bntReceber");
        j.tituloEdicao = QStringLiteral(".:: Contas À Receber - Edição ::.");
        j.rotuloParteEdicao = QStringLiteral("Cliente");
        j.nomeCodigoParteEdicao = QStringLiteral("ed_codigo_cliente");
        j.nomeNomeParteEdicao = QStringLiteral("ed_nome_cliente");
        j.rotuloDtQuitacao = QStringLiteral("Dt. Recebimento");
        j.rotuloHrQuitacao = QStringLiteral("Hr. Recebimento");
        j.nomeDtQuitacao = QStringLiteral("ed_dt_recebimento");
        j.nomeHrQuitacao = QStringLiteral("ed_hr_recimento");
        j.rotuloCusto = QStringLiteral("Vr. de Custo");
        j.rotuloTotal = QStringLiteral("Vr. Total");
        j.rotuloQuitado = QStringLiteral("Vr. Recebido");
        j.nomeQuitado = QStringLiteral("valor_recebido");
        // Both the hint and the warning send the user to the receipt window, because the entry
        // window never writes the amount received. janelaPagar sets only the hint.
        j.dicaQuitado = QStringLiteral("Para alterar o valor recebido feche essa janela e clique em \"Receber\"");
        j.avisoQuitado = QStringLiteral("ATENÇÃO: Para alterar o valor recebido feche essa janela e clique em \"Receber\"");
        j.informeParte = QStringLiteral("Informe o cliente.");
        j.tituloParcelas = QStringLiteral(".:: Contas À Receber - Adicionar Parcelas ::.");
        j.rotuloParteParcelas = QStringLiteral("Cod. Cliente");
        j.nomeCodigoParteParcelas = QStringLiteral("ed_codigo_cliente");
        j.nomeNomeParteParcelas = QStringLiteral("ed_nome_cliente");
        j.nomeBotaoParteParcelas = QStringLiteral("ImageCliente");
        j.tituloQuitar = QStringLiteral(".:: Contas À Receber - Realizar Recebimento ::.");
        j.rotuloValorQuitar = QStringLiteral("Valor Recebido:");
        j.rotuloJurosQuitar = QStringLiteral("Juros Recebido:");
        j.nomeValorQuitar = QStringLiteral("ed_valor_recebido");
        j.nomeJurosQuitar = QStringLiteral("ed_juros_recebidos");
        // True only for the receivables; janelaPagar sets it false.
        j.propoeJuros = true;
        j.avisoAcimaAoSair = QStringLiteral("ATENÇÃO: O valor recebido deve ser igual ou inferior ao valor da dívida! Em caso de juros ou multas use o campo de juros.");
        // %1 and %2 are the principal and the interest, and %3 is the party. The "R$ " is written
        // in the text itself, unlike perguntaPorParte, whose %1 and %2 have none before them.
        j.perguntaQuitar = QStringLiteral("Confirmar Recebimento de: R$ %1 e Juros: R$ %2 do cliente: %3");
        j.erroQuitar = QStringLiteral("Desculpe-nos! Houve um erro ao tentar receber.");
        j.tituloPorParte = QStringLiteral(".:: Contas a Receber por Cliente ::.");
        j.grupoPorParte = QStringLiteral("Informe o Valor Recebido e os Juros se houver e os demais dados para lançar no caixa:");
        j.rotuloValorPorParte = QStringLiteral("Valor Recebido:");
        j.rotuloJurosPorParte = QStringLiteral("Juros Recebido:");
        j.nomeValorPorParte = QStringLiteral("edReceberAgora");
        j.nomeJurosPorParte = QStringLiteral("edJurosReceber");
        // %1 is an amount placed after the "R$ " already in the text. The '&' gives the button its
        // shortcut.
        j.botaoPorParte = QStringLiteral("&Receber (R$ %1)");
        j.perguntaPorParte = QStringLiteral("Confirmar Recebimento de: %1 com juros de: %2 do cliente: %3");
        // %1 is the client's name, shown inside quotes.
        j.semDebito = QStringLiteral("O cliente \"%1\" não está em débito.");
        // Prefix text for the per-client settlement; it ends in a blank so that text can follow it
        // directly.
        j.obsPorParte = QStringLiteral("Recebimento de Valores do Cliente ");
        j.fecharSemQuitar = QStringLiteral("Ainda não foi recebido nenhum valor. Deseja realmente fechar?");
        j.erroLerParte = QStringLiteral("Erro ao ler as contas do cliente.");
        return j;
    }();
    return j;
}

// Built once, the same way as janelaReceber. It sets the same fields, except where the notes below
// say otherwise.
const JanelaContas& janelaPagar() {
    static const JanelaContas j = [] {
        JanelaContas j;
        j.dados = &financas::contasAPagar();
        j.titulo = QStringLiteral(".:: Contas À Pagar - Pesquisa ::.");
        j.rotulosSituacao = {QStringLiteral("T&odas"), QStringLiteral("A Paga&r"), QStringLiteral("Paga&s"),
                             QStringLiteral("Atrasa&das"), QStringLiteral("Vence &Hoje"), QStringLiteral("Em d&ias")};
        j.legendasSituacao = {QStringLiteral("Exibindo todas as contas existentes"),
                              QStringLiteral("Exibindo todas as contas A Pagar"),
                              QStringLiteral("Exibindo todas as contas Pagas"),
                              QStringLiteral("Exibindo todas as contas Atrasadas"),
                              QStringLiteral("Exibindo todas as contas Vencendo Hoje"),
                              QStringLiteral("Exibindo todas as contas Em Dias")};
        // Differs from the receivables' names only at indexes 1 and 2 (the open and the paid
        // buttons).
        const char* nomes[] = {"checaTodas", "checaPagar", "checaPagas", "ChecaAtrasadas", "checaVenceHoje", "checaEmDias"};
        for (int i = 0; i < 6; ++i) j.nomesSituacao[i] = QLatin1String(nomes[i]);
        j.grupoParte = QStringLiteral("Pesquisar por Fornecedor...");
        j.palavraParte = QStringLiteral("fornecedor");
        j.rotuloQuitar = QStringLiteral("&Pagar");
        j.rotuloLegendaQuitadas = QStringLiteral("  Já Pagas");
        j.chaveSelectInicial = QStringLiteral("formPagar_SELECT_INICIAL");
        j.acaoAdicionarEditar = QStringLiteral("AdicionarEditarValoresDoContasPagar");
        j.acaoExcluir = QStringLiteral("ExcluirContasPagar");
        j.acaoQuitar = QStringLiteral("RealizarPagamentoDasContasPagar");
        j.perguntaApagar = QStringLiteral("Tem certeza que deseja apagar definivamente esta conta? Dica: para pagar clique em \"Pagar\"");
        j.colunaParteNome = QStringLiteral("NOME_FORNECEDOR");
        j.rotuloParteNome = QStringLiteral("Nome do Fornecedor");
        // Payables print no payment documents.
        j.temDocumentos = false;
        j.listaImpressa = financas::ListaFinanceira::ContasPagar;
        j.escolherParte = [](QWidget* pai) { return escolherFornecedor(pai); };
        j.nomeCaixaParte = QStringLiteral("ed_fornecedor_nome");
        j.nomeBotaoParte = QStringLiteral("PesquisarFornecedor");
        j.nomeBotaoQuitar = QStringLiteral("bntPagar");
        // Set only here; janelaReceber does not set enterNaParteProcura.
        j.enterNaParteProcura = true;
        j.tituloEdicao = QStringLiteral(".:: Contas À Pagar - Edição ::.");
        j.rotuloParteEdicao = QStringLiteral("Cod. Fornec.");
        j.nomeCodigoParteEdicao = QStringLiteral("ed_for_codigo");
        j.nomeNomeParteEdicao = QStringLiteral("ed_nome_fornecedor");
        j.rotuloDtQuitacao = QStringLiteral("Dt. Pagamento");
        j.rotuloHrQuitacao = QStringLiteral("Hr. Pagamento");
        j.nomeDtQuitacao = QStringLiteral("ed_dt_pagamento");
        j.nomeHrQuitacao = QStringLiteral("ed_hr_pagamento");
        j.rotuloCusto = QStringLiteral("Valor de Custo");
        j.rotuloTotal = QStringLiteral("Valor Total");
        j.rotuloQuitado = QStringLiteral("Valor Pago");
        j.nomeQuitado = QStringLiteral("valor_pago");
        j.dicaQuitado = QStringLiteral("Para alterar o valor pago feche essa janela e clique em \"Pagar\"");
        // Only the hint is set here; janelaReceber also sets avisoQuitado.
        j.informeParte = QStringLiteral("Informe o fornecedor.");
        j.tituloParcelas = QStringLiteral(".:: Contas À Pagar- Adicionar Parcelas ::.");
        j.rotuloParteParcelas = QStringLiteral("Código");
        j.nomeCodigoParteParcelas = QStringLiteral("ed_codigo_fornecedor");
        j.nomeNomeParteParcelas = QStringLiteral("ed_nome_fornecedor");
        j.nomeBotaoParteParcelas = QStringLiteral("ImageFornecedor");
        j.tituloQuitar = QStringLiteral(".:: Contas À Pagar - Realizar Pagamento ::.");
        j.rotuloValorQuitar = QStringLiteral("Valor Pago:");
        j.rotuloJurosQuitar = QStringLiteral("Juros Pagos:");
        j.nomeValorQuitar = QStringLiteral("ed_valor_pago");
        j.nomeJurosQuitar = QStringLiteral("ed_juros_pagos");
        // The opposite of janelaReceber, which sets it true.
        j.propoeJuros = false;
        j.avisoAcimaAoSair = QStringLiteral("ATENÇÃO: O valor pago deve ser igual ou inferior ao valor da dívida! Em caso de juros ou multas use o campo de juros.");
        j.perguntaQuitar = QStringLiteral("Confirmar Pagamento de: R$ %1 e Juros: R$ %2 do fornecedor: %3");
        // tituloPerguntaQuitar is set only for payables; janelaReceber leaves it unset.
        j.tituloPerguntaQuitar = QStringLiteral("Confirmar Pagamento");
        j.erroQuitar = QStringLiteral("Desculpe-nos! Houve um erro ao tentar pagar.");
        j.tituloPorParte = QStringLiteral(".:: Contas a Pagar por Fornecedor ::.");
        j.grupoPorParte = QStringLiteral("Informe o Valor Pago e os Juros se houver e os demais dados para lançar no caixa:");
        j.rotuloValorPorParte = QStringLiteral("Valor Pago:");
        j.rotuloJurosPorParte = QStringLiteral("Juros Pago:");
        j.nomeValorPorParte = QStringLiteral("edPagarAgora");
        j.nomeJurosPorParte = QStringLiteral("edJurosPagar");
        j.botaoPorParte = QStringLiteral("&Pagar (R$ %1)");
        j.perguntaPorParte = QStringLiteral("Confirmar Pagamento de: %1 com juros de: %2 do fornecedor: %3");
        j.semDebito = QStringLiteral("Não existe dívidas para o fornecedor \"%1\".");
        j.obsPorParte = QStringLiteral("Pagamento de Valores para o Fornecedor ");
        j.fecharSemQuitar = QStringLiteral("Ainda não foi pago nenhum valor. Deseja realmente fechar?");
        j.erroLerParte = QStringLiteral("Erro ao ler as contas do fornecedor.");
        return j;
    }();
    return j;
}

// Creates a line edit with no parent, so it stays unowned until it is added to a layout or given
// one. It carries the object name given.
QLineEdit* caixaDeTexto(const char* nome, int max) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    // A max of 0 leaves Qt's default limit of 32767 characters.
    if (max) e->setMaxLength(max);
    return e;
}

// Lays out code, name and button side by side in that order.
QHBoxLayout* linhaComBotao(QWidget* codigo, QWidget* nome, QToolButton* botao) {
    auto* h = new QHBoxLayout;
    h->addWidget(codigo);
    // Only the name gets stretch 1, so any extra width goes to it while the code box and the
    // button keep their natural size.
    h->addWidget(nome, 1);
    h->addWidget(botao);
    return h;
}

// Prepares a code box together with its name box. The name is shown but can be neither typed into
// nor reached by Tab.
void prepararCodigoENome(QLineEdit* codigo, QLineEdit* nome) {
    // Accepts only whole numbers from 0 to 999999999 (nine digits, within int). The validator is
    // parented to the box, so it is deleted along with it.
    codigo->setValidator(new QIntValidator(0, 999999999, codigo));
    codigo->setMaximumWidth(90);
    nome->setReadOnly(true);
    nome->setFocusPolicy(Qt::NoFocus);
    nome->setMinimumWidth(280);
}
