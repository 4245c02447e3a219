#include "uModuloPermissoes.h"

#include <QCheckBox>
#include <QInputDialog>

#include "Textos.h"
#include "Dataset.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "funcaoVerificarPermissao.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloLogin.h"
#include "ui_uModuloPermissoes.h"

namespace {

// Until the employee search is there: a plain list of the employees.
void escolherFuncionarioSimples(QWidget* pai) {
    plataforma::Dataset* f = formBanco->qFuncionarios;
    if (!f->isOpen()) f->open();
    f->fetchAll();
    QStringList nomes;
    for (int i = 0; i < f->fetchedCount(); ++i)
        nomes << QStringLiteral("%1 - %2")
                     .arg(f->value(i, QStringLiteral("FUN_CODIGO")).toInt(), 3, 10, QLatin1Char('0'))
                     .arg(f->value(i, QStringLiteral("FUN_NOME")).toString());
    if (nomes.isEmpty()) return;
    bool ok = false;
    const QString escolhido =
        QInputDialog::getItem(pai, QStringLiteral("Funcionários"), QStringLiteral("Funcionário:"),
                              nomes, qMax(0, f->currentRow()), false, &ok);
    if (ok) f->setCurrentRow(int(nomes.indexOf(escolhido)));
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
    if (!controller::escolherFuncionario(pai)) escolherFuncionarioSimples(pai);
    plataforma::Dataset* f = formBanco->qFuncionarios;
    if (!f->isOpen() || f->isEmpty() || f->currentRow() < 0) return;
    const int codigo = f->value(QStringLiteral("FUN_CODIGO")).toInt();
    if (codigo == 1) {
        plataforma::mensagens().warning(
            legendaComVersao(),
            QStringLiteral("O funcionário 1 tem que ter direito total sobre o programa, não pode "
                           "ser modificado!"));
        plataforma::silentAbort();
    }
    janela.funcionario_sendo_editado = codigo;
    janela.ui->ed_funcionario_nome->setText(QStringLiteral("ESSAS CONFIGURAÇÕES SÃO À RESPEITO DE: ") +
                                            f->text(QStringLiteral("FUN_NOME")));
    janela.FormShow();
    janela.exec();
}

void registrarOperacoesDeAcesso() {
    instalarVerificacaoDePermissao();
    controller::registrar(controller::Operacao::Login, [](QWidget* pai) { abrirLogin(pai, false); });
    controller::registrar(controller::Operacao::TrocaUsuario,
                          [](QWidget* pai) { abrirLogin(pai, true); });
    controller::registrar(controller::Operacao::Permissoes, abrirPermissoes);
}
