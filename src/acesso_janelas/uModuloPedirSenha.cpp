#include "uModuloPedirSenha.h"


#include "DbError.h"
#include "Esquema.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "Senhas.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uModuloPedirSenha.h"

TformModuloPedirSenha::TformModuloPedirSenha(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloPedirSenha>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("formModuloPedirSenha"));
    connect(ui->bntEntrar, &QPushButton::clicked, this, &TformModuloPedirSenha::bntEntrarClick);
    connect(ui->bntCancelar, &QPushButton::clicked, this, &TformModuloPedirSenha::bntCancelarClick);
    // The password is typed in upper case (the application's input conventions); Enter in
    // it confirms.
    connect(ui->ed_senha, &QLineEdit::returnPressed, this, &TformModuloPedirSenha::bntEntrarClick);
    plataforma::setEnterMovesFocus(ui->ed_senha, false);
    ui->ed_senha->setMaxLength(senhas::TAMANHO_MAXIMO);
    // The program starts logged in as the default employee: whoever is asked for a password
    // it never chose is told which one it is, and where to change it.
    bool padrao = false;
    try {
        padrao = senhas::ehPadrao(senhaGuardada());
    } catch (const plataforma::DbError&) {
        // the confirmation itself tells about a database that cannot be read
    }
    ui->lb_senha_padrao->setVisible(padrao);
    ui->lb_senha_padrao->setText(
        QStringLiteral("A senha deste funcionário ainda é a padrão (%1). Troque-a em Cadastros › "
                       "Funcionários.")
            .arg(QLatin1String(esquema::SENHA_PADRAO)));
    if (padrao) {
        setMinimumWidth(380);
        adjustSize();  // room for the notice's lines
    }
}

QString TformModuloPedirSenha::senhaGuardada() const {
    return senhas::guardadaDoFuncionario(TformBanco::CONEXAO_BANCO, globais().funcionarioCodigo);
}

TformModuloPedirSenha::~TformModuloPedirSenha() = default;

void TformModuloPedirSenha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ui->ed_senha->setFocus();
    autorizado = false;
    setWindowTitle(QStringLiteral("Entre com sua senha... - Funcionário: ") +
                   QString::number(globais().funcionarioCodigo));
}

void TformModuloPedirSenha::bntEntrarClick() {
    if (senhas::confere(ui->ed_senha->text(), senhaGuardada())) {
        autorizado = true;
        accept();
        return;
    }
    plataforma::mensagens().warning(
        legendaSimples(),
        QStringLiteral("ATENÇÃO: Senha inválida. Você precisa digitar a senha do funcionario que "
                       "estiver logado!"));
    autorizado = false;
    ui->ed_senha->setFocus();
}

void TformModuloPedirSenha::bntCancelarClick() {
    autorizado = false;
    reject();
}

bool pedirSenha(QWidget* pai) {
    TformModuloPedirSenha janela(pai);
    janela.exec();
    return janela.autorizado;
}
