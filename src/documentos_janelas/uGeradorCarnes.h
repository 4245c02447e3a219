#pragma once
// The booklet window: the payer, the document number, the number of instalments, the total,
// the first due date and the interval; it generates the instalments (replacing the earlier
// booklet in the generator's data file), lets them be edited, and prints booklet pages,
// promissory notes or trade bills.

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

class TformGeradorCarnes : public QDialog {
    Q_OBJECT
public:
    explicit TformGeradorCarnes(QWidget* parent = nullptr);
    ~TformGeradorCarnes() override;

    // Generates, stores and prints; false when refused or when storing failed (then nothing
    // is printed and the earlier booklet stays as it was).
    bool bntConfirmarClick();
    void ed_parcelasChange();
    void ed_nomeExit();
    void ed_modeloChange();
    void lb_estadoClick();

    // The editor opened before printing ("Editar Antes de Imprimir?"); tests replace it.
    std::function<void(QWidget*)> abrirEditor;

    QComboBox* ed_nome;
    QLineEdit *ed_logradouro, *ed_numero, *ed_complemento, *ed_bairro, *ed_cep, *ed_cidade;
    QComboBox* ed_estado;
    QLabel* lb_estado;
    QLineEdit* ed_doc_fin;
    QLabel* lb_status_doc_fin;
    QLineEdit *ed_documento, *ed_parcelas, *ed_valor_total, *ed_valor_parcela;
    QDateEdit* vencimento;
    QComboBox* Intervalo;
    QComboBox* ed_modelo;
    QLabel *lb_av1, *lb_av2, *lb_id;
    QLineEdit *ed_av1, *ed_av2, *ed_id;
    QCheckBox* checkEditar;
    QPushButton* bntConfirmar;

    const gerador::Pagador& pagador() const { return m_pagador; }
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();
    void aviso(const QString& texto, QWidget* foco);

    gerador::ClientesDoSalao m_clientes;
    gerador::Pagador m_pagador;
    funcaoCNPJCPF::CaixaCNPJCPF* m_docFin = nullptr;
    bool m_mostrado = false;
};

void abrirGeradorCarnes(QWidget* pai);
