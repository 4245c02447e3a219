#pragma once
// The payment receipt window: a numbered receipt for a payer (name, CPF or CNPJ), the amount
// in figures and in words, the date and what it refers to; stored in the generator's data
// file with a payer row of its own, and printed with one of two templates.

#include <QDialog>

#include "Gerador.h"
#include "PagadorSalao.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace funcaoCNPJCPF {
class CaixaCNPJCPF;
}

class TformModuloRecibo : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloRecibo(QWidget* parent = nullptr);
    ~TformModuloRecibo() override;

    // Stores the receipt (the same one again on every press) and shows its print preview.
    // False when something was refused or could not be stored.
    bool bntConfirmarClick();
    void bntObterNumeroClick();
    void ChecaManualClick();
    void ed_nomeExit();
    void ed_valorChange();

    const gerador::Recibo& recibo() const { return m_recibo; }
    const gerador::Pagador& pagador() const { return m_pagador; }

    QComboBox* ed_nome;
    QLineEdit* ed_doc_fin;
    QLabel* lb_status_doc_fin;
    QLineEdit* ed_valor;
    QLineEdit* DBEdit9;
    QDateEdit* ed_data;
    QLineEdit* ed_referente;
    QComboBox* ed_modelo;
    QLineEdit* ed_numero;
    QCheckBox* ChecaManual;
    QCheckBox* ChecaPix;  // "Incluir QR PIX": the receipt carries the code of its amount
    QPushButton* bntConfirmar;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* caixaValorPorExtenso() const { return DBEdit9; }
    void FormShow();
    void aviso(const QString& texto, QWidget* foco);

    gerador::ClientesDoSalao m_clientes;
    gerador::Pagador m_pagador;
    gerador::Recibo m_recibo;
    funcaoCNPJCPF::CaixaCNPJCPF* m_docFin = nullptr;
    bool m_mostrado = false;
};

void abrirModuloRecibo(QWidget* pai);
