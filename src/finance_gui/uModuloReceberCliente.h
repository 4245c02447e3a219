#pragma once
// One payment from a client spread over all of the client's open receivables, oldest first,
// with one cash row for the whole payment.

#include <QDialog>

#include "Receber.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QStandardItemModel;

class TformModuloReceberCliente : public QDialog {
    Q_OBJECT
public:
    TformModuloReceberCliente(int cliente, const QString& nome, QWidget* parent = nullptr);
    ~TformModuloReceberCliente() override;

    void FormShow();
    void bntVerificarClienteClick();
    void bntReceberClick();
    void done(int r) override;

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
    int m_cliente;
    QString m_nome;
    financeiro::AbertasDoCliente m_abertas;
    bool m_concluido = false;
    QStandardItemModel* m_modelo = nullptr;
};

// Picks a client, then opens the window on it.
void abrirModuloReceberCliente(QWidget* pai);
