#pragma once
// About the program: its icon, its name with the full version, and the maker's web address
// in the caption.

#include <QDialog>

class QLabel;
class QPushButton;

class TformModuloSobre : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloSobre(QWidget* parent = nullptr);

    QLabel* imagem = nullptr;
    QLabel* lb_nome = nullptr;
    QPushButton* bntFechar = nullptr;

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
};

void abrirModuloSobre(QWidget* pai);
