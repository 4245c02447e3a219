/*
 * Builds the employee register window on the shared register base: a configuration built once
 * names the table, columns, messages and field defaults the base works with. The overrides add the
 * employee steps: a validation through the shared employee rules, a warning when the block box is
 * ticked, and two guards for employee 1. That employee cannot be blocked on screen, and a status
 * of 0 on it is rewritten before saving.
 */
#include "uModuloFuncionariosCadastro.h"

#include "Dataset.h"
#include "Esquema.h"
#include "RegrasCadastro.h"
#include "funcaoVersaoExe.h"
#include "ui_uModuloFuncionariosCadastro.h"

using Kind = plataforma::MessageBoxes::Kind;

namespace cadastros {

namespace {

const ConfigCadastro& configuracao() {
    // Built on the first call by the lambda and then returned by reference to every window of this
    // kind.
    static const ConfigCadastro c = [] {
        ConfigCadastro c;
        c.cadastro = Cadastro::Funcionarios;
        c.nomeJanela = QStringLiteral("formModuloFuncionariosCadastro");
        c.legenda = QStringLiteral(".:: Cadastro de Funcionários ::.");
        c.legendaMensagens = legendaSimples;
        c.tabela = QStringLiteral("FUNCIONARIOS");
        c.colunaChave = QStringLiteral("FUN_CODIGO");
        c.colunaNome = QStringLiteral("FUN_NOME");
        c.colunaCadastro = QStringLiteral("FUN_CADASTRO");
        c.colunaAlteracao = QStringLiteral("FUN_ALTERACAO");
        c.colunaStatus = QStringLiteral("FUN_STATUS");
        c.caixaBloqueio = QStringLiteral("ChecaBloqueado");
        c.mensagemNomeVazio = QStringLiteral("Informe ao campo \"Nome do Funcionário\".");
        c.sucesso = QStringLiteral("Funcionario salvo com sucesso!");
        c.aspaDeAbertura = false;
        // With this off, two employees may share a name, and the mensagemNomeVazio check still
        // rejects an empty one.
        c.checarNomeRepetido = false;  // two employees may share a name
        c.colunaDocumento = QStringLiteral("FUN_DOC_FIN");
        c.varianteDocumento = funcaoCNPJCPF::Variante::SomenteCPF;
        using T = Padrao::Tipo;
        // Each entry pairs a column with a setting key and a kind; FUN_ADMISSAO has no key, only
        // the Hoje kind.
        c.padroes = {
            {QStringLiteral("FUN_BAIRRO"), QStringLiteral("formFuncionariosCadastro_BAIRRO"), T::Texto},
            {QStringLiteral("FUN_CEP"), QStringLiteral("formFuncionariosCadastro_CEP"), T::Texto},
            {QStringLiteral("FUN_CIDADE"), QStringLiteral("formFuncionariosCadastro_CIDADE"), T::Texto},
            {QStringLiteral("FUN_ESTADO"), QStringLiteral("formFuncionariosCadastro_ESTADO"), T::Texto},
            {QStringLiteral("FUN_PAIS"), QStringLiteral("formFuncionariosCadastro_PAIS"), T::Pais},
            {QStringLiteral("FUN_FUNCAO"), QStringLiteral("formFuncionariosCadastro_FUNCAO"), T::Texto},
            {QStringLiteral("FUN_SALARIO"), QStringLiteral("formFuncionariosCadastro_SALARIO"), T::Dinheiro},
            {QStringLiteral("FUN_ADMISSAO"), QString(), T::Hoje},
        };
        return c;
    }();
    return c;
}

}  // namespace

TformModuloFuncionariosCadastro::TformModuloFuncionariosCadastro(QWidget* parent)
    : TformCadastroBase(configuracao(), parent), ui(std::make_unique<Ui::TformModuloFuncionariosCadastro>()) {
    // setupUi runs first, so the widgets exist when iniciar runs and when ChecaBloqueado is
    // connected.
    ui->setupUi(this);
    iniciar();
    // clicked fires on user clicks but not on setChecked, so loading a record never shows the
    // warning.
    connect(ui->ChecaBloqueado, &QCheckBox::clicked, this, &TformModuloFuncionariosCadastro::ChecaBloqueadoClick);
}

TformModuloFuncionariosCadastro::~TformModuloFuncionariosCadastro() = default;

void TformModuloFuncionariosCadastro::mostrarRegistro() {
    // The default employee can never be blocked: it is the way back into the program.
    ui->ChecaBloqueado->setEnabled(dados()->value(QStringLiteral("FUN_CODIGO")).toInt() != 1);
}

void TformModuloFuncionariosCadastro::ChecaBloqueadoClick(bool marcado) {
    // Only ticking the box warns; unticking it unblocks silently.
    if (marcado)
        mostrar(QStringLiteral("ATENÇÃO: Se bloquear este funcionario, ele não poderá mais entrar até que seja desbloqueado!"),
                Kind::Warning);
}

bool TformModuloFuncionariosCadastro::validar(bool salvarENovo) {
    using R = regras::RecusaFuncionario;
    // The shared rules get the typed name, password and email plus the schema's SENHA_PADRAO, and
    // return the one that is refused, or Nenhuma.
    switch (regras::verificarFuncionario(textoDe(QStringLiteral("FUN_NOME")), textoDe(QStringLiteral("FUN_SENHA")),
                                         textoDe(QStringLiteral("FUN_EMAIL")), QLatin1String(esquema::SENHA_PADRAO))) {
        case R::Nenhuma: return true;
        case R::Nome: ui->ed_nome->setFocus(); return false;  // told by the shared check
        case R::Senha:
            // The save-and-new path and the plain save show two slightly different texts of the
            // same warning.
            mostrar(salvarENovo ? QStringLiteral("ATENÇÃO: Você precisar informar a senha de acesso do funcionário.")
                                : QStringLiteral("ATENÇÃO: Você precisar informar a senha de acesso do funcionario"),
                    Kind::Warning);
            ui->ed_senha->setFocus();
            return false;
        case R::Email:
            mostrar(QStringLiteral("ATENÇÃO: Você precisa infomar um email válido para recuperar a senha caso esqueça!"),
                    Kind::Warning);
            ui->ed_email->setFocus();
            return false;
    }
    // Reached only by a value outside the four cases; the save is refused.
    return false;
}

// Worked example: FUN_CODIGO 1 with FUN_STATUS 0 is written with status 1; any other status, or
// any other employee, is left as it is.
void TformModuloFuncionariosCadastro::antesDeGravar() {
    if (dados()->value(QStringLiteral("FUN_CODIGO")).toInt() == 1 &&
        dados()->value(QStringLiteral("FUN_STATUS")).toInt() == 0)
        dados()->setValue(QStringLiteral("FUN_STATUS"), 1);
}

}  // namespace cadastros
