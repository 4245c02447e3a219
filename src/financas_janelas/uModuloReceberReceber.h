#pragma once
// Settling one account, receivable or payable by its side's description: the principal (the
// open balance proposed), the interest (for a late receivable proposed from the monthly rate
// of the settings, to the centavo; never proposed for a payable) and the form of payment;
// one cash row (money in for a receipt, out for a payment) and the account's amount settled,
// in one operation.

#include <QDialog>

#include <optional>

#include "BrCode.h"
#include "Receber.h"

struct JanelaContas;

class PainelPix;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TformModuloReceberReceber : public QDialog {
    Q_OBJECT
public:
    TformModuloReceberReceber(const JanelaContas& j, const financas::ContaLida& conta,
                              QWidget* parent = nullptr);
    explicit TformModuloReceberReceber(const financas::ContaLida& conta, QWidget* parent = nullptr);
    ~TformModuloReceberReceber() override;

    void FormShow();
    void ConfirmarClick();
    bool concluido() const { return m_concluido; }

    // Named by the side: ed_valor_pago, ed_juros_pagos for a payment.
    QLineEdit *ed_valor_recebido = nullptr, *ed_juros_recebidos = nullptr;
    QComboBox* fpagamento = nullptr;
    QPushButton *Confirmar = nullptr, *bntCancelar = nullptr;
    // With the salon's PIX key, on a receivable: the code of the amount being received, shown
    // while the form is PIX (null otherwise).
    QGroupBox* grupoPix = nullptr;
    PainelPix* painelPix = nullptr;

    void done(int r) override;

private:
    bool formaPix() const;
    void atualizarPix();

    const JanelaContas& m_j;
    std::optional<pix::DadosPix> m_pix;
    financas::ContaLida m_conta;
    bool m_concluido = false;
};

// Opens the receipt of the account over `pai`, after the checks of the list (the account
// still exists and is open). Returns when the window closed.
void abrirQuitarConta(const JanelaContas& j, QWidget* pai, int codigo);
void abrirReceberConta(QWidget* pai, int codigo);
