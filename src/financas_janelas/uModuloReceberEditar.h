#pragma once
// One account (receivable or payable, by its side's description) typed in: a new single
// charge or bill, or an existing account changed. It never writes the amount received or
// paid (only receipts and payments do), and refuses to save an account that another
// workstation changed since it was opened here.

#include <QDialog>
#include <functional>
#include <optional>

#include "Receber.h"

struct JanelaContas;

class QComboBox;
class QDateEdit;
class QTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TformModuloReceberEditar : public QDialog {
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

    // The party boxes (client or supplier), the settled day, time and amount are named by
    // the side's description (ed_for_codigo, ed_dt_pagamento, valor_pago...).
    QComboBox* ed_conta = nullptr;
    QLineEdit *ed_parcela = nullptr, *ed_documento = nullptr, *ed_codigo_cliente = nullptr,
              *ed_nome_cliente = nullptr, *ed_valor_custo = nullptr, *ed_valor_total = nullptr,
              *valor_recebido = nullptr, *ed_funcionario_codigo = nullptr,
              *ed_funcionario_nome = nullptr, *ed_vr_comissao = nullptr;
    QDateEdit *ed_dt_emissao = nullptr, *ed_dt_vencimento = nullptr, *ed_dt_recebimento = nullptr;
    QTimeEdit *ed_hr_emissao = nullptr, *ed_hr_recimento = nullptr;
    QToolButton *Image1 = nullptr, *Image2 = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QPushButton *bntConfirmar = nullptr, *bntCancelar = nullptr;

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
