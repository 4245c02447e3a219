#pragma once
// Confirms that the person at the keyboard is the logged-in employee before a sensitive
// operation: the caller shows it and goes on only when autorizado is true.

#include <QDialog>
#include <memory>

namespace Ui {
class TformModuloPedirSenha;
}

class TformModuloPedirSenha : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloPedirSenha(QWidget* parent = nullptr);
    ~TformModuloPedirSenha() override;
    void bntEntrarClick();
    void bntCancelarClick();

    bool autorizado = false;
    std::unique_ptr<Ui::TformModuloPedirSenha> ui;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The logged-in employee's stored password (empty when there is none).
    QString senhaGuardada() const;
};

// Asks for the logged-in employee's password; true when it was confirmed.
bool pedirSenha(QWidget* pai);
