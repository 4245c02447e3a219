#include "uModuloPermissoes.h"

#include <QCheckBox>
#include <QInputDialog>
#include <optional>

#include "Textos.h"
#include "Dataset.h"
#include "InputHelpers.h"
#include "Login.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "funcaoVerificarPermissao.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloLogin.h"
#include "uModuloPedirSenha.h"
#include "ui_uModuloPermissoes.h"

namespace {

// The employee chosen for the permissions window.
struct Escolhido {
    int codigo = 0;
    QString nome;
};

// Until the employee search is there: a plain list of the employees.
std::optional<Escolhido> escolherFuncionarioSimples(QWidget* pai) {
    const QList<acesso::FuncionarioDoLogin> funcionarios = acesso::funcionariosDoLogin(TformBanco::CONEXAO_BANCO);
    QStringList nomes;
    for (const acesso::FuncionarioDoLogin& f : funcionarios)
        nomes << QStringLiteral("%1 - %2").arg(f.codigo, 3, 10, QLatin1Char('0')).arg(f.nome);
    if (nomes.isEmpty()) return std::nullopt;
    bool ok = false;
    const QString escolhido =
        QInputDialog::getItem(pai, QStringLiteral("Funcionários"), QStringLiteral("Funcionário:"),
                              nomes, 0, false, &ok);
    const int i = int(nomes.indexOf(escolhido));
    if (!ok || i < 0) return std::nullopt;
    return Escolhido{funcionarios[i].codigo, funcionarios[i].nome};
}

// The employee the search left chosen (its current row), when the search is there.
std::optional<Escolhido> escolherFuncionario(QWidget* pai) {
    if (!controller::escolherFuncionario(pai)) return escolherFuncionarioSimples(pai);
    plataforma::Dataset* f = formBanco->qFuncionarios;
    if (!f->isOpen() || f->isEmpty() || f->currentRow() < 0) return std::nullopt;
    return Escolhido{f->value(QStringLiteral("FUN_CODIGO")).toInt(), f->text(QStringLiteral("FUN_NOME"))};
}

}  // namespace

TformModuloPermissoes::TformModuloPermissoes(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloPermissoes>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("formModuloPermissoes"));
    // Enter on a checkbox moves the focus to the next control.
    for (const QString& acao : acoesDaJanela()) plataforma::setEnterMovesFocus(caixa(acao), true);
    connect(ui->AcessoTotalAoSistema, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!marcado) return;
        for (const QString& acao : acoesDaJanela()) caixa(acao)->setChecked(true);
    });
    const struct {
        QPushButton* botao;
        PresetPermissoes preset;
    } presets[] = {{ui->bntFuncionario, PresetPermissoes::Funcionario},
                   {ui->bntSupervisor, PresetPermissoes::Supervisor},
                   {ui->bntGerente, PresetPermissoes::Gerente},
                   {ui->bntAdministrador, PresetPermissoes::Administrador}};
    for (const auto& p : presets) {
        const PresetPermissoes preset = p.preset;
        connect(p.botao, &QPushButton::clicked, this,
                [this, preset] { marcar(aplicarPreset(preset, marcadas())); });
    }
    connect(ui->bntAplicar, &QPushButton::clicked, this, &TformModuloPermissoes::bntAplicarClick);
    connect(ui->bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TformModuloPermissoes::~TformModuloPermissoes() = default;

QCheckBox* TformModuloPermissoes::caixa(const QString& acao) const {
    return findChild<QCheckBox*>(acao);
}

QSet<QString> TformModuloPermissoes::marcadas() const {
    QSet<QString> s;
    for (const QString& acao : acoesDaJanela())
        if (caixa(acao)->isChecked()) s.insert(acao);
    return s;
}

void TformModuloPermissoes::marcar(const QSet<QString>& acoes) {
    // The total-access box goes last, so ticking it cannot undo the others' state.
    for (const QString& acao : acoesDaJanela())
        if (acao != QLatin1String("AcessoTotalAoSistema")) caixa(acao)->setChecked(acoes.contains(acao));
    ui->AcessoTotalAoSistema->setChecked(acoes.contains(QStringLiteral("AcessoTotalAoSistema")));
}

void TformModuloPermissoes::FormShow() {
    ui->bntFuncionario->setFocus();
    QSet<QString> concedidas;
    for (const QString& acao : acoesDaJanela())
        if (permissaoConcedida(funcionario_sendo_editado, acao)) concedidas.insert(acao);
    const QSignalBlocker bloqueio(ui->AcessoTotalAoSistema);
    marcar(concedidas);
}

void TformModuloPermissoes::bntAplicarClick() {
    try {
        gravarPermissoes(funcionario_sendo_editado, acoesDaJanela(), marcadas());
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(
            legendaComTitulo(),
            QStringLiteral("Não foi possível salvar as permissões; nenhuma foi alterada."), e);
        return;
    }
    plataforma::mensagens().information(legendaComTitulo(),
                                        QStringLiteral("Suas preferências foram salvas com sucesso!"));
    accept();
}

void abrirPermissoes(QWidget* pai) {
    TformModuloPermissoes janela(pai);
    const std::optional<Escolhido> escolhido = escolherFuncionario(pai);
    if (!escolhido) return;
    if (escolhido->codigo == 1) {
        plataforma::mensagens().warning(
            legendaComVersao(),
            QStringLiteral("O funcionário 1 tem que ter direito total sobre o programa, não pode "
                           "ser modificado!"));
        plataforma::silentAbort();
    }
    janela.funcionario_sendo_editado = escolhido->codigo;
    janela.ui->ed_funcionario_nome->setText(QStringLiteral("ESSAS CONFIGURAÇÕES SÃO À RESPEITO DE: ") +
                                            escolhido->nome);
    janela.FormShow();
    janela.exec();
}

void instalarVerificacaoDePermissao() {
    definirVerificadorDePermissao(funcaoVerificarPermissao);
    definirPedidoDeSenha(pedirSenha);
}

void registrarOperacoesDeAcesso() {
    instalarVerificacaoDePermissao();
    controller::registrar(controller::Operacao::Login, [](QWidget* pai) { abrirLogin(pai, false); });
    controller::registrar(controller::Operacao::TrocaUsuario,
                          [](QWidget* pai) { abrirLogin(pai, true); });
    controller::registrar(controller::Operacao::Permissoes, abrirPermissoes);
}
