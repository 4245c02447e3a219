#pragma once
// Receiving one receivable: the principal (the open balance proposed), the interest of a
// late account (proposed from the monthly rate of the settings, to the centavo) and the form
// of payment; one cash row and the account's amount received, in one operation.

#include <QDialog>

#include "Receber.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TformModuloReceberReceber : public QDialog {
    Q_OBJECT
public:
    TformModuloReceberReceber(const financeiro::ContaLida& conta, QWidget* parent = nullptr);
    ~TformModuloReceberReceber() override;

    void FormShow();
    void ConfirmarClick();
    bool concluido() const { return m_concluido; }

    QLineEdit *ed_valor_recebido = nullptr, *ed_juros_recebidos = nullptr;
    QComboBox* fpagamento = nullptr;
    QPushButton *Confirmar = nullptr, *bntCancelar = nullptr;

    void done(int r) override;

private:
    financeiro::ContaLida m_conta;
    bool m_concluido = false;
};

// Opens the receipt of the account over `pai`, after the checks of the list (the account
// still exists and is open). Returns when the window closed.
void abrirReceberConta(QWidget* pai, int codigo);
