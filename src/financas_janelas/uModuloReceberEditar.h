#pragma once
// One account (receivable or payable, by its side's description) typed in: a new single
// charge or bill, or an existing account changed. It never writes the amount received or
// paid (only receipts and payments do), and refuses to save an account that another
// workstation changed since it was opened here.

#include <QDialog>
#include <functional>
#include <optional>

#include "Receber.h"
#include "ui_uModuloReceberEditar.h"

struct JanelaContas;

// The controls are the form's (ed_conta, ed_valor_total, bntConfirmar...); the party boxes
// (client or supplier), the settled day, time and amount are named by the side's description
// (ed_for_codigo, ed_dt_pagamento, valor_pago...).
class TformModuloReceberEditar : public QDialog, public Ui::TformModuloReceberEditar {
    Q_OBJECT
public:
    // codigo 0: a new single charge.
    TformModuloReceberEditar(const JanelaContas& j, int codigo, QWidget* parent = nullptr);
    explicit TformModuloReceberEditar(int codigo, QWidget* parent = nullptr);  // receivables
    ~TformModuloReceberEditar() override;

    bool FormShow();  // false when the account could not be read (already told)
    void bntConfirmarClick();
    void done(int r) override;
    int codigoGravado() const { return m_codigo; }


protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostrarNome(QLineEdit* codigo, QLineEdit* nome, const std::function<QString(int)>& nomeDoCodigo);
    const JanelaContas& m_j;
    int m_codigo;
    std::optional<financas::ContaLida> m_lida;
    bool m_fechando = false;
};

void abrirContaEditar(const JanelaContas& j, QWidget* pai, int codigo);
void abrirReceberEditar(QWidget* pai, int codigo);
