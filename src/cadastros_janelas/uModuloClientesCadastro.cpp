/*
 * Client register window. A static ConfigCadastro describes the client table's document, nickname
 * and photo columns, the defaults read from settings, and the group list box. TformCadastroBase
 * does the reading, showing and saving from that description; this class sets up its .ui, calls
 * iniciar once the boxes exist, and adds two client-only behaviours: a credit limit suggested from
 * the salary, and the group picker button.
 */
#include "uModuloClientesCadastro.h"

#include <QLocale>

#include "CamposLigados.h"
#include "Dinheiro.h"
#include "RegrasCadastro.h"
#include "funcaoPegaConfig.h"
#include "funcaoVersaoExe.h"
#include "uGruposCadastro.h"
#include "ui_uModuloClientesCadastro.h"

namespace cadastros {

namespace {

const ConfigCadastro& configuracao() {
    // The lambda runs once, on the first call. The base keeps only a reference to this
    // configuration, so it is a static that outlives every window.
    static const ConfigCadastro c = [] {
        ConfigCadastro c;
        c.cadastro = Cadastro::Clientes;
        c.nomeJanela = QStringLiteral("formModuloClientesCadastro");
        c.legenda = QStringLiteral(".:: Vorn Controle Financeiro :: Cadastro de Clientes ::.");
        c.legendaMensagens = legendaSimples;
        c.mensagemNomeVazio = QStringLiteral("Informe ao menos o campo \"Nome / Razão Social\".");
        c.sucesso = QStringLiteral("Cliente salvo com sucesso!");
        c.colunaDocumento = QStringLiteral("CLI_DOC_FIN");
        c.rotuloDocumento = QStringLiteral("lb_tipo_doc");
        c.formatarDocumentoAoAbrir = true;
        c.colunaFantasia = QStringLiteral("CLI_APELIDO");
        c.colunaFoto = QStringLiteral("CLI_FOTO");
        using T = Padrao::Tipo;
        // The entries marked true are created with the "DESCRICAO-FACILITA-PESQUISA" description.
        // The group default chooses a list box item by the key stored in the setting.
        c.padroes = {
            {QStringLiteral("CLI_BAIRRO"), QStringLiteral("formClientesCadastro_BAIRRO"), T::Texto},
            {QStringLiteral("CLI_CEP"), QStringLiteral("formClientesCadastro_CEP"), T::Texto},
            {QStringLiteral("CLI_CIDADE"), QStringLiteral("formClientesCadastro_CIDADE"), T::Texto},
            {QStringLiteral("CLI_ESTADO"), QStringLiteral("formClientesCadastro_ESTADO"), T::Texto},
            {QStringLiteral("CLI_PAIS"), QStringLiteral("formClientesCadastro_PAIS"), T::Pais},
            {QStringLiteral("CLI_SALARIO"), QStringLiteral("formClientesCadastro_SALARIO"), T::Dinheiro},
            {QStringLiteral("CLI_CASA"), QStringLiteral("formClientesCadastro_CASA"), T::Texto, true},
            {QStringLiteral("CLI_GRUPO"), QStringLiteral("formClientesCadastro_GRUPO"), T::Escolha, true},
        };
        // "CLI_GRUPO" is also the column that Image1Click reloads and chooses by, so the names
        // must match.
        c.escolhas = {{QStringLiteral("CLI_GRUPO"), QStringLiteral("ed_grupo"), Lista::GruposDeClientes}};
        return c;
    }();
    return c;
}

}  // namespace

TformModuloClientesCadastro::TformModuloClientesCadastro(QWidget* parent)
    : TformCadastroBase(configuracao(), parent), ui(std::make_unique<Ui::TformModuloClientesCadastro>()) {
    ui->setupUi(this);
    ui->checaativo->setVisible(false);
    // iniciar must follow setupUi, because the base finds the boxes by their objectName.
    iniciar();
    connect(ui->Image1, &QToolButton::clicked, this, &TformModuloClientesCadastro::Image1Click);
}

TformModuloClientesCadastro::~TformModuloClientesCadastro() = default;

void TformModuloClientesCadastro::caixaEntrou(QWidget* caixa) {
    // The credit limit is a share of the salary, as the setting says.
    if (caixa != ui->ed_limite || !vazia(QStringLiteral("CLI_LIMITE"))) return;
    // No suggestion from a salary the save would refuse.
    const ValorDigitado salario = lerValorDigitado(ui->ed_salario->text());
    // A salary that lerValorDigitado cannot read gives no suggestion.
    if (!salario) return;
    const auto limite = regras::limiteDeCredito(salario->centavos(),
                                                funcaoPegaConfig(QStringLiteral("formClientesCadastro_LIMITE")),
                                                QLocale());
    // No limit is shown when limiteDeCredito gives no value for this salary and setting.
    if (!limite) return;
    campos()->mostrarValor(QStringLiteral("CLI_LIMITE"), plataforma::fromCents(*limite));
    // The suggestion is selected, so typing replaces it.
    ui->ed_limite->selectAll();
}

void TformModuloClientesCadastro::Image1Click() {
    const auto grupo = escolherGrupo(Grupo::Clientes, this);
    // The list box is reloaded first, so a group added in the picker is already an item when
    // escolher looks for its key.
    recarregarEscolha(QStringLiteral("CLI_GRUPO"));
    // Closed without a group to choose: the client's group stays as it was.
    if (grupo) escolher(QStringLiteral("CLI_GRUPO"), grupo->value(QStringLiteral("CLI_GRUPO_ID")));
}

}  // namespace cadastros
