/*
 * Builds the employee register window on the shared register base and adds the password and block
 * handling. Showing a record clears the password box and locks the block box for employee code 1.
 * Validation works out what the password will be after saving, from the box or from the stored
 * digest, and hands it to the shared employee rules. On a refusal it focuses the box named. Just
 * before saving, a typed password is digested into the record, and code 1 with status 0 is written
 * with status 1.
 */
#include "uModuloFuncionariosCadastro.h"

#include <QHash>

#include "Esquema.h"
#include "RegrasCadastro.h"
#include "Senhas.h"
#include "funcaoVersaoExe.h"
#include "ui_uModuloFuncionariosCadastro.h"

using Kind = plataforma::MessageBoxes::Kind;

namespace cadastros {

namespace {

const ConfigCadastro& configuracao() {
    // Built on the first call and kept for the program's life; every employee window shares it.
    static const ConfigCadastro c = [] {
        ConfigCadastro c;
        c.cadastro = Cadastro::Funcionarios;
        c.nomeJanela = QStringLiteral("formModuloFuncionariosCadastro");
        c.legenda = QStringLiteral(".:: Cadastro de Funcionários ::.");
        c.legendaMensagens = legendaSimples;
        c.caixaBloqueio = QStringLiteral("ChecaBloqueado");
        c.mensagemNomeVazio = QStringLiteral("Informe ao campo \"Nome do Funcionário\".");
        c.sucesso = QStringLiteral("Funcionario salvo com sucesso!");
        c.aspaDeAbertura = false;
        c.checarNomeRepetido = false;  // two employees may share a name
        c.colunaDocumento = QStringLiteral("FUN_DOC_FIN");
        // The document check uses the SomenteCPF variant, unlike the supplier configuration, which
        // leaves the variant as it is.
        c.varianteDocumento = funcaoCNPJCPF::Variante::SomenteCPF;
        using T = Padrao::Tipo;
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
    ui->setupUi(this);
    iniciar();
    // clicked is emitted only by a user's click, not by setChecked, so loading an already blocked
    // record shows no warning.
    connect(ui->ChecaBloqueado, &QCheckBox::clicked, this, &TformModuloFuncionariosCadastro::ChecaBloqueadoClick);
}

TformModuloFuncionariosCadastro::~TformModuloFuncionariosCadastro() = default;

void TformModuloFuncionariosCadastro::mostrarRegistro() {
    // The default employee can never be blocked: it is the way back into the program.
    ui->ChecaBloqueado->setEnabled(registro().valor(QStringLiteral("FUN_CODIGO")).toInt() != 1);
    // The stored password is a digest and is never shown: the box takes a new one, and left
    // empty it keeps the one there is.
    ui->ed_senha->clear();
    // A new record, or one with no stored digest, shows no hint. Otherwise "(mantida)" tells the
    // user that an empty box keeps the password.
    ui->ed_senha->setPlaceholderText(novo() || senhaGuardada().isEmpty() ? QString()
                                                                        : QStringLiteral("(mantida)"));
}

QString TformModuloFuncionariosCadastro::senhaGuardada() const {
    // A new record has nothing stored yet, so its stored password is empty whatever registro()
    // holds.
    return novo() ? QString() : registro().valor(QStringLiteral("FUN_SENHA")).toString();
}

regras::SenhaFuncionario TformModuloFuncionariosCadastro::senhaAoGravar() const {
    using S = regras::SenhaFuncionario;
    const QString padrao = QLatin1String(esquema::SENHA_PADRAO);
    // A typed password wins: equal to SENHA_PADRAO it is Padrao, anything else is Pessoal. With
    // the box empty the stored digest decides. For example, an empty box on a record whose digest
    // senhas::ehPadrao recognises gives Padrao, and an empty box on a new record gives Nenhuma.
    if (const QString digitada = ui->ed_senha->text(); !digitada.isEmpty())
        return digitada == padrao ? S::Padrao : S::Pessoal;
    const QString guardada = senhaGuardada();
    if (guardada.isEmpty()) return S::Nenhuma;
    return senhas::ehPadrao(guardada) ? S::Padrao : S::Pessoal;
}

// Warns only when the box becomes checked; unchecking passes silently.
void TformModuloFuncionariosCadastro::ChecaBloqueadoClick(bool marcado) {
    if (marcado)
        mostrar(QStringLiteral("ATENÇÃO: Se bloquear este funcionario, ele não poderá mais entrar até que seja desbloqueado!"),
                Kind::Warning);
}

bool TformModuloFuncionariosCadastro::validar(bool salvarENovo) {
    const auto recusa = regras::verificarFuncionario(textoDe(QStringLiteral("FUN_NOME")), senhaAoGravar(),
                                                     textoDe(QStringLiteral("FUN_EMAIL")), salvarENovo);
    // No refusal means the record may be saved. Otherwise the refusal names a field and may carry
    // a text.
    if (!recusa) return true;
    // A missing name was told by the shared check of required fields.
    if (!recusa->texto().isEmpty()) mostrar(recusa->texto(), Kind::Warning);
    const QHash<QString, QWidget*> caixas = {{QStringLiteral("FUN_NOME"), ui->ed_nome},
                                             {QStringLiteral("FUN_SENHA"), ui->ed_senha},
                                             {QStringLiteral("FUN_EMAIL"), ui->ed_email}};
    // A refusal naming no field, or a field not in the map, puts the focus on the name box.
    caixas.value(recusa->campo(), ui->ed_nome)->setFocus();
    return false;
}

void TformModuloFuncionariosCadastro::antesDeGravar(Registro& depois) {
    // Only a typed password replaces the column, as its digest. An empty box leaves the stored
    // digest in the record being saved.
    if (const QString digitada = ui->ed_senha->text(); !digitada.isEmpty())
        depois.definir(QStringLiteral("FUN_SENHA"), senhas::cifrar(digitada));
    // Whatever the block box held, employee code 1 is never written with status 0.
    if (depois.valor(QStringLiteral("FUN_CODIGO")).toInt() == 1 && depois.valor(QStringLiteral("FUN_STATUS")).toInt() == 0)
        depois.definir(QStringLiteral("FUN_STATUS"), 1);
}

}  // namespace cadastros
