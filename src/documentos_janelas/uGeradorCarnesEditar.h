#pragma once
// The instalment editor: the stored instalments in a grid; the selected one's due date and
// amount in boxes, stored by the navigator (or by moving to another instalment).

#include <QDialog>
#include <vector>

#include "Gerador.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TformGeradorCarnesEditar : public QDialog {
    Q_OBJECT
public:
    explicit TformGeradorCarnesEditar(QWidget* parent = nullptr);
    ~TformGeradorCarnesEditar() override;

    // Stores the boxes into the selected instalment; false (with a message) when the amount
    // is refused or the row cannot be written.
    bool gravar();
    void anterior();
    void proximo();
    void editar();
    // Stores what is pending, writes every instalment's words and closes.
    void bntFinalizarClick();

    QTableWidget* grade;
    QDateEdit* ed_vencimento;
    QLineEdit* ed_valor;
    QPushButton *bntAnterior, *bntProximo, *bntEditar, *bntGravar, *bntFinalizar;

    int linhaAtual() const { return m_linha; }
    // Esc and the close box: an amount or due date typed and not yet stored asks first.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ler();
    void mostrar(int linha);
    bool alterado() const;
    void irPara(int linha);

    std::vector<gerador::ParcelaGravada> m_parcelas;
    int m_linha = -1;
    bool m_mudando = false;
};
