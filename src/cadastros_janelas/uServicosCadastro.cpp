/*
 * Adapts the shared register window to services. It adds configured defaults for the group, tax
 * and commission fields, and a default duration for a new service. It also adds a group picker, a
 * check of the typed duration before saving, and a sale price suggested from the cost plus a
 * configured markup when the price box is entered while empty. The active-flag box is hidden for
 * services.
 */
#include "uServicosCadastro.h"

#include <QLocale>

#include "CamposLigados.h"
#include "Dinheiro.h"
#include "RegrasCadastro.h"
#include "funcaoPegaConfig.h"
#include "funcaoVersaoExe.h"
#include "uGruposCadastro.h"
#include "ui_uServicosCadastro.h"

namespace cadastros {

namespace {

using Kind = plataforma::MessageBoxes::Kind;

const QString kGrupo = QStringLiteral("SER_GRUPO");
const QString kDuracao = QStringLiteral("SER_DURACAO");
// This one value is shared by the configured defaults and novoRegistro, so both read the same
// setting.
const Padrao kPadraoGrupo{kGrupo, QStringLiteral("formServicosCadastro_GRUPO"), Padrao::Tipo::Escolha};

const ConfigCadastro& configuracao() {
    static const ConfigCadastro c = [] {
        ConfigCadastro c;
        c.cadastro = Cadastro::Servicos;
        c.nomeJanela = QStringLiteral("formServicosCadastro");
        c.legenda = QStringLiteral(".:: Tarvenco :: Cadastro de Serviços ::.");
        c.legendaMensagens = legendaComTitulo;
        c.mensagemNomeVazio = QStringLiteral("Informe o nome do serviço.");
        c.sucesso = QStringLiteral("Serviço salvo com sucesso!");
        using T = Padrao::Tipo;
        c.padroes = {
            kPadraoGrupo,
            {QStringLiteral("SER_I_ISS"), QStringLiteral("formServicosCadastro_ISS"), T::Numero},
            {QStringLiteral("SER_I_IPI"), QStringLiteral("formServicosCadastro_IPI"), T::Numero},
            {QStringLiteral("SER_I_OUTROS"), QStringLiteral("formServicosCadastro_OUTROS_IMPOSTOS"), T::Numero},
            {QStringLiteral("SER_COMISSAO"), QStringLiteral("formServicosCadastro_COMISSAO"), T::Numero},
        };
        c.escolhas = {{kGrupo, QStringLiteral("ed_grupo"), Lista::GruposDeServicos}};
        return c;
    }();
    return c;
}

}  // namespace

TformServicosCadastro::TformServicosCadastro(QWidget* parent)
    : TformCadastroBase(configuracao(), parent), ui(std::make_unique<Ui::TformServicosCadastro>()) {
    ui->setupUi(this);
    ui->ATIVO->setVisible(false);
    iniciar();
    connect(ui->Image3, &QToolButton::clicked, this, &TformServicosCadastro::Image3Click);
}

TformServicosCadastro::~TformServicosCadastro() = default;

void TformServicosCadastro::novoRegistro() {
    if (vazia(kGrupo)) aplicarPadrao(kPadraoGrupo);
    // A new service with no duration gets the default duration from the rules.
    if (vazia(kDuracao)) campos()->mostrarValor(kDuracao, regras::kDuracaoPadraoDoServico);
}

bool TformServicosCadastro::validar(bool) {
    // The check reads the typed text; on failure the box is focused and selected for retyping.
    if (regras::duracaoDoServicoValida(ui->ed_duracao->text())) return true;
    mostrar(regras::mensagemDuracaoDoServico(), Kind::Warning);
    ui->ed_duracao->setFocus();
    ui->ed_duracao->selectAll();
    return false;
}

void TformServicosCadastro::caixaEntrou(QWidget* caixa) {
    // A suggestion is made only on entering the sale price box while the price field is empty, so
    // a price already there is kept.
    if (caixa != ui->ed_preco_venda || !vazia(QStringLiteral("SER_PRECO"))) return;
    // No suggestion from a cost the save would refuse.
    const ValorDigitado custo = lerValorDigitado(ui->ed_preco_custo->text());
    if (!custo) return;
    const qint64 sugerido = regras::precoComAcrescimo(
        custo->centavos(), funcaoPegaConfig(QStringLiteral("formServicosCadastro_PRECO_VENDA")),
        QLocale());
    campos()->mostrarValor(QStringLiteral("SER_PRECO"), plataforma::fromCents(sugerido));
    ui->ed_preco_venda->selectAll();
}

void TformServicosCadastro::Image3Click() {
    const auto grupo = escolherGrupo(Grupo::Servicos, this);
    // The group list is reloaded whatever the picker returned, so it reflects changes made in the
    // groups window.
    recarregarEscolha(kGrupo);
    // Closed without a group to choose: the service's group stays as it was.
    if (grupo) escolher(kGrupo, grupo->value(QStringLiteral("SER_GRUPO_ID")));
}

}  // namespace cadastros
