#pragma once
// One payment from a client spread over all of the client's open receivables (or to a
// supplier over all of its open payables), oldest first, with one cash row for the whole
// payment.

#include <QDialog>

#include "Receber.h"

struct JanelaContas;

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QStandardItemModel;

class TformModuloReceberCliente : public QDialog {
    Q_OBJECT
public:
    TformModuloReceberCliente(const JanelaContas& j, int parte, const QString& nome,
                              QWidget* parent = nullptr);
    TformModuloReceberCliente(int cliente, const QString& nome, QWidget* parent = nullptr);
    ~TformModuloReceberCliente() override;

    void FormShow();
    void bntVerificarClienteClick();
    void bntReceberClick();
    void done(int r) override;

    // Named by the side: edPagarAgora, edJurosPagar, bntPagar for a supplier.
    QLineEdit *ed_nome_cliente = nullptr, *edReceberAgora = nullptr, *edJurosReceber = nullptr,
              *edValorDevido = nullptr, *ed_documento = nullptr;
    QComboBox *ed_pagamento = nullptr, *edContaLacamento = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QPushButton *bntReceber = nullptr, *bntFechar = nullptr;
    QTableView* ExibeDados = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void atualizarBotao();
    const JanelaContas& m_j;
    int m_cliente;
    QString m_nome;
    financas::AbertasDoCliente m_abertas;
    bool m_concluido = false;
    QStandardItemModel* m_modelo = nullptr;
};

// Picks a client (or supplier), then opens the window on it.
void abrirModuloContasDaParte(const JanelaContas& j, QWidget* pai);
void abrirModuloReceberCliente(QWidget* pai);
void abrirModuloPagarFornecedor(QWidget* pai);
