/*
 * Configures the accounts-receivable search window and provides small helpers for code-and-name
 * field rows. escolherCliente picks a client through a chooser installed with
 * definirEscolhaDeCliente, or through the client registry search when none is set. janelaReceber
 * builds its JanelaContas once, on first call, with the titles, the six situation filters, the
 * action names, the SQL for the client-name column, and callbacks that open the edit, installments
 * and receive windows.
 */
#include "JanelaContas.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QToolButton>

#include "ConfigPesquisa.h"
#include "uModuloReceberEditar.h"
#include "uModuloReceberParcelas.h"
#include "uModuloReceberReceber.h"
#include "uPesquisaCadastro.h"

namespace {
// A function-local static, so the chooser slot exists on first use no matter when
// definirEscolhaDeCliente is called.
std::function<std::optional<std::pair<int, QString>>(QWidget*)>& escolhaDeCliente() {
    static std::function<std::optional<std::pair<int, QString>>(QWidget*)> f;
    return f;
}
}  // namespace

void definirEscolhaDeCliente(std::function<std::optional<std::pair<int, QString>>(QWidget*)> f) {
    escolhaDeCliente() = std::move(f);
}

std::optional<std::pair<int, QString>> escolherCliente(QWidget* pai) {
    // An installed chooser fully replaces the registry search, including its result.
    if (escolhaDeCliente()) return escolhaDeCliente()(pai);
    const auto r = cadastros::escolherNaPesquisa(cadastros::Cadastro::Clientes, pai);
    if (!r) return std::nullopt;
    // The search row is read by the column names CLI_CODIGO and CLI_NOME, so the client search
    // must return both.
    return std::pair{r->value(QStringLiteral("CLI_CODIGO")).toInt(), r->value(QStringLiteral("CLI_NOME")).toString()};
}

const JanelaContas& janelaReceber() {
    // The immediately invoked lambda runs once, and every call gets a reference to that same
    // configuration.
    static const JanelaContas j = [] {
        JanelaContas j;
        j.dados = &financeiro::contasAReceber();
        j.titulo = QStringLiteral(".:: Contas À Receber - Pesquisa ::.");
        j.rotulosSituacao = {QStringLiteral("Todas"), QStringLiteral("A Receber"), QStringLiteral("Recebidas"),
                             QStringLiteral("Atrasadas"), QStringLiteral("Vence Hoje"), QStringLiteral("Em dias")};
        j.legendasSituacao = {QStringLiteral("Exibindo todas as contas existentes"),
                              QStringLiteral("Exibindo todas as contas A Receber"),
                              QStringLiteral("Exibindo todas as contas Recebidas"),
                              QStringLiteral("Exibindo todas as contas Atrasadas"),
                              QStringLiteral("Exibindo todas as contas Vencendo Hoje"),
                              QStringLiteral("Exibindo todas as contas Em Dias")};
        // The six names follow the same order as rotulosSituacao and legendasSituacao, so index i
        // in one array matches index i in the others.
        const char* nomes[] = {"checaTodas", "checaReceber", "checaRecebidas", "ChecaAtrasadas", "checaVenceHoje", "checaEmDias"};
        for (int i = 0; i < 6; ++i) j.nomesSituacao[i] = QLatin1String(nomes[i]);
        j.grupoParte = QStringLiteral("Pesquisar por Cliente...");
        j.palavraParte = QStringLiteral("cliente");
        j.rotuloQuitar = QStringLiteral("Receber");
        j.rotuloLegendaQuitadas = QStringLiteral("  Recebidas");
        j.chaveSelectInicial = QStringLiteral("formReceber_SELECT_INICIAL");
        j.acaoAdicionarEditar = QStringLiteral("AdicionarEditarValoresDoContasReceber");
        j.acaoExcluir = QStringLiteral("ExcluirContasReceber");
        j.acaoQuitar = QStringLiteral("RealizarRecebimentoEmContasReceber");
        j.perguntaApagar = QStringLiteral("Tem certeza que deseja apagar definivamente esta conta? Dica: para receber clique em \"Receber\"");
        j.colunaParteNome = QStringLiteral("NOME_CLIENTE");
        j.expressaoParteNome = QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = REC_CLIENTE");
        j.rotuloParteNome = QStringLiteral("Nome do Cliente");
        j.temDocumentos = true;
        j.listaImpressa = financas::ListaFinanceira::ContasReceber;
        j.adicionarUm = [](QWidget* pai) { abrirReceberEditar(pai, 0); };
        j.adicionarParcelas = [](QWidget* pai) { abrirReceberParcelas(pai); };
        j.editar = [](QWidget* pai, int codigo) { abrirReceberEditar(pai, codigo); };
        j.quitar = [](QWidget* pai, int codigo) { abrirReceberConta(pai, codigo); };
        j.escolherParte = [](QWidget* pai) { return escolherCliente(pai); };
        return j;
    }();
    return j;
}

// A max of 0 leaves QLineEdit's default length limit in place. The returned widget has no parent
// until it is added to a layout.
QLineEdit* caixaDeTexto(const char* nome, int max) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    if (max) e->setMaxLength(max);
    return e;
}

QHBoxLayout* linhaComBotao(QWidget* codigo, QWidget* nome, QToolButton* botao) {
    auto* h = new QHBoxLayout;
    h->addWidget(codigo);
    h->addWidget(nome, 1);
    h->addWidget(botao);
    return h;
}

void prepararCodigoENome(QLineEdit* codigo, QLineEdit* nome) {
    // The validator is parented to the field, so it is destroyed with it, and it limits input to 0
    // through 999999999.
    codigo->setValidator(new QIntValidator(0, 999999999, codigo));
    codigo->setMaximumWidth(90);
    nome->setReadOnly(true);
    // The name box is display-only and NoFocus keeps tabbing on the code field and the button.
    nome->setFocusPolicy(Qt::NoFocus);
    nome->setMinimumWidth(280);
}
