/*
 * Builds the supplier register window from a fixed configuration and the shared register base. The
 * configuration tells the base the register, window name, captions, messages, document column and
 * label, nickname column and the defaults for new records. The constructor builds the designed
 * form first and only then starts the base, so the widgets the configuration names by object name
 * exist when the base looks for them.
 */
#include "uModuloFornecedoresCadastro.h"

#include "funcaoVersaoExe.h"
#include "ui_uModuloFornecedoresCadastro.h"

namespace cadastros {

namespace {

const ConfigCadastro& configuracao() {
    // Built by the lambda on the first call and kept for the rest of the program, so every
    // supplier window gets the same object.
    static const ConfigCadastro c = [] {
        ConfigCadastro c;
        c.cadastro = Cadastro::Fornecedores;
        c.nomeJanela = QStringLiteral("formModuloFornecedoresCadastro");
        c.legenda = QStringLiteral(".:: Cadastro de Fornecedores ::.");
        c.legendaMensagens = legendaSimples;
        c.caixaBloqueio = QStringLiteral("checaativo");
        c.mensagemNomeVazio = QStringLiteral("Informe ao menos o campo \"Razão Social / Nome\".");
        c.sucesso = QStringLiteral("Fornecedor salvo com sucesso!");
        c.colunaDocumento = QStringLiteral("FOR_DOC_FIN");
        c.rotuloDocumento = QStringLiteral("Label1");
        c.formatarDocumentoAoAbrir = false;  // shown as its digits until entered and left
        c.colunaFantasia = QStringLiteral("FOR_APELIDO");
        using T = Padrao::Tipo;
        // Each default pairs a column with a second name and a kind. Only the country column uses
        // the Pais kind, and the other four are plain text.
        c.padroes = {
            {QStringLiteral("FOR_BAIRRO"), QStringLiteral("formFornecedoresCadastro_BAIRRO"), T::Texto},
            {QStringLiteral("FOR_CEP"), QStringLiteral("formFornecedoresCadastro_CEP"), T::Texto},
            {QStringLiteral("FOR_CIDADE"), QStringLiteral("formFornecedoresCadastro_CIDADE"), T::Texto},
            {QStringLiteral("FOR_ESTADO"), QStringLiteral("formFornecedoresCadastro_ESTADO"), T::Texto},
            {QStringLiteral("FOR_PAIS"), QStringLiteral("formFornecedoresCadastro_PAIS"), T::Pais},
        };
        return c;
    }();
    return c;
}

}  // namespace

TformModuloFornecedoresCadastro::TformModuloFornecedoresCadastro(QWidget* parent)
    : TformCadastroBase(configuracao(), parent), ui(std::make_unique<Ui::TformModuloFornecedoresCadastro>()) {
    ui->setupUi(this);
    // Runs after setupUi, so the base starts on widgets that already exist, the checaativo box
    // among them.
    iniciar();
}

TformModuloFornecedoresCadastro::~TformModuloFornecedoresCadastro() = default;

}  // namespace cadastros
