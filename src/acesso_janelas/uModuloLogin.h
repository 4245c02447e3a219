#pragma once
// The login: establishes the employee in whose name the program is used, at start-up and
// when the user switches. It also makes sure the employee table exists and is not empty.

#include <QDialog>
#include <QList>
#include <QTimer>
#include <memory>

#include "Login.h"

namespace Ui {
class TformModuloLogin;
}

class TformModuloLogin : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloLogin(QWidget* parent = nullptr);
    ~TformModuloLogin() override;

    // The steps of showing the window: the name list, the employee table guarantee and
    // the automatic login. Ends with a silent abort when the window must not appear.
    void FormShow();
    void bntEntrarClick();
    void bntCancelarClick();

    bool login_ = false;
    bool Desabilitar_AutoLogin = false;  // user-switch mode
    QTimer* TimerAutoLogin;
    std::unique_ptr<Ui::TformModuloLogin> ui;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void contarAcesso();
    QList<acesso::FuncionarioDoLogin> m_funcionarios;  // as offered when the window opened
};

// Shows the login modally over the parent (user-switch mode when trocaDeUsuario).
void abrirLogin(QWidget* pai, bool trocaDeUsuario);
