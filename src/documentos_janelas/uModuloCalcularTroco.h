#pragma once
// The change calculator: the sale amount and the amount received give the change to hand
// back (negative when less was received) and the subtraction made. It stores nothing.

#include <QDialog>

class QLabel;
class QLineEdit;

class TformModuloCalcularTroco : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloCalcularTroco(QWidget* parent = nullptr);
    ~TformModuloCalcularTroco() override;

    void atualizar();

    QLineEdit* edVenda;
    QLineEdit* edRecebido;
    QLabel* lb_troco;
    QLabel* lbVendaRecebido;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void entrar(QLineEdit* caixa);
    void sair(QLineEdit* caixa);
    bool m_mostrado = false;
};

void abrirModuloCalcularTroco(QWidget* pai);
