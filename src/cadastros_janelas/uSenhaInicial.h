#pragma once
// The first run's offer of a password for the default employee: the program logs in by
// itself as that employee, whose password (the default one) is shown nowhere else, and later
// asks for it before deleting or reversing anything.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cadastros {

class TformSenhaInicial : public QDialog {
    Q_OBJECT
public:
    explicit TformSenhaInicial(QWidget* parent = nullptr);

    void bntSalvarClick();

    QLineEdit* ed_senha;
    QLineEdit* ed_confirmacao;
    QLineEdit* ed_email;
    QPushButton* bntSalvar;
    QPushButton* bntDepois;

protected:
    // Esc and the close box: "Depois", asking first when something was typed.
    void reject() override;

private:
    bool recusar(const QString& texto, QLineEdit* caixa);
};

// On the first start after this workstation created its database (marked in the local
// settings by the creation, see uBanco.h): when the default
// employee still has the default password, offers to set a password and an e-mail. Shown
// once, whatever the answer.
void oferecerSenhaInicial(QWidget* pai);

}  // namespace cadastros
