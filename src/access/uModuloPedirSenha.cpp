/*
 * A modal dialog asks the logged-in employee to type their password again and reports whether it
 * matched a row in FUNCIONARIOS. pedirSenha builds the dialog on the stack, runs it with exec and
 * reads autorizado afterwards. showEvent clears that flag on each display, Entrar sets it only
 * when the query finds the employee's code with the typed text, and Cancelar clears it and
 * rejects.
 */
#include "uModuloPedirSenha.h"


#include "Consultas.h"
#include "Dataset.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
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
    // Turned off for the password field so that Enter goes to returnPressed, as connected above,
    // and confirms the password instead of moving on.
    plataforma::setEnterMovesFocus(ui->ed_senha, false);
}

TformModuloPedirSenha::~TformModuloPedirSenha() = default;

void TformModuloPedirSenha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ui->ed_senha->setFocus();
    // Reset on every show, so a dialog shown again after an accepted attempt starts out
    // unauthorised.
    autorizado = false;
    setWindowTitle(QStringLiteral("Entre com sua senha... - Funcionário: ") +
                   QString::number(globais().funcionarioCodigo));
}

void TformModuloPedirSenha::bntEntrarClick() {
    // The query gives a valid value only when one row matches both the code and the typed text. No
    // row gives an invalid QVariant, which counts as a wrong password.
    const bool confere =
        sql::valor(TformBanco::CONEXAO_BANCO,
                   QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_CODIGO = "
                                  ":codigo AND FUN_SENHA = :senha"),
                   {{QStringLiteral("codigo"), globais().funcionarioCodigo},
                    {QStringLiteral("senha"), ui->ed_senha->text()}})
            .isValid();
    if (confere) {
        autorizado = true;
        accept();
        return;
    }
    plataforma::mensagens().warning(
        legendaSimples(),
        QStringLiteral("ATENÇÃO: Senha inválida. Você precisa digitar a senha do funcionario que "
                       "estiver logado!"));
    // The dialog stays open after a wrong password, so the employee can try again.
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
    // Closing the window any way other than Entrar leaves the flag false, as set by showEvent or
    // Cancelar.
    return janela.autorizado;
}
