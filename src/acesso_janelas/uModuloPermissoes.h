#pragma once
// Grants and revokes the actions of one employee.

#include <QDialog>
#include <QSet>
#include <functional>
#include <memory>

class QCheckBox;

namespace Ui {
class TformModuloPermissoes;
}

class TformModuloPermissoes : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloPermissoes(QWidget* parent = nullptr);
    ~TformModuloPermissoes() override;

    // Checks the boxes of the actions granted to funcionario_sendo_editado.
    void FormShow();
    void bntAplicarClick();
    QCheckBox* caixa(const QString& acao) const;

    int funcionario_sendo_editado = 0;
    std::unique_ptr<Ui::TformModuloPermissoes> ui;

private:
    QSet<QString> marcadas() const;
    void marcar(const QSet<QString>& acoes);
};

// The permissions operation: choose an employee, refuse employee 1, edit the others'.
void abrirPermissoes(QWidget* pai);
// Makes the controller and every window ask the permission check and the password prompt.
void instalarVerificacaoDePermissao();
// Registers the login, user switch and permissions operations with the controller (and
// installs the check and the prompt).
void registrarOperacoesDeAcesso();
