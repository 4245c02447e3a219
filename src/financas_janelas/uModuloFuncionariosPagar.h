#pragma once
// Paying an employee: the payment window (employee, period, salary, commission read from
// the cash book, extras) and the confirmation window shown once the payment and its cash
// row are stored. Nothing is written before the user confirms; then the payment and its
// cash row are written together, and the confirmation window only reports.

#include <QDialog>

#include "Comissoes.h"
#include "PagamentoFuncionarios.h"
#include "ui_uModuloFuncionariosPagar.h"

class QLabel;
class QPushButton;

// The controls are the form's (ed_codigo_funcionario, ed_comissao, lb_comissao_servicos,
// bntConfirmar...).
class formModuloFuncionariosPagar : public QDialog, public Ui::formModuloFuncionariosPagar {
    Q_OBJECT
public:
    explicit formModuloFuncionariosPagar(QWidget* parent = nullptr);

    // Focus on the employee code; the period from a month back up to today.
    void FormShow();
    void bntPesquisarFuncionarioClick();
    // A typed code no employee has: says so and opens the search.
    void ed_codigo_funcionarioExit();
    // The commission the cash book credited to the employee over the period, and beside it,
    // as a suggestion only, the commission not yet paid of the services the employee
    // performed in the attendances finalized over the period (and what of it earlier
    // payments already paid).
    void bntFiltrarDatasClick();
    // Copies the services' commission into the commission box.
    void bntUsarComissaoServicosClick();
    // Stores the payment and its cash row, then shows the confirmation.
    void bntConfirmarClick();

    bool fechar = false;

    // The payment stored by the last "Realizar Pagamento" (code 0: none).
    const financas::PagamentoFeito& feito() const { return m_feito; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void mostrarFuncionario();
    // The amount of a money box: empty is 0; nothing (after saying why) when it is not an
    // amount with at most two decimals.
    std::optional<Dinheiro> valor(QLineEdit* caixa);
    bool podeFechar();
    void limparSugestao();

    int m_funcionario = 0;
    bool m_mostrandoFuncionario = false;
    financas::PagamentoFeito m_feito;
    // The services' commission last worked out for the employee and period shown.
    std::optional<atendimento::OfertaComissoes> m_oferta;
};

class formModuloFuncionariosPagarConfirmar : public QDialog {
    Q_OBJECT
public:
    formModuloFuncionariosPagarConfirmar(const financas::PagamentoFeito& feito, const QString& nome,
                                         QWidget* parent = nullptr);

    // Opens the payment history; when it closes, this window closes.
    void finalizarPagamentoClick();

    int codigo_pagamento = 0;
    double valor_pagamento = 0;
    QString st_funcionario_nome;
    QLabel* texto;
    QPushButton* Button1;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override {}  // only "FINALIZAR PAGAMENTO" leaves it

private:
    bool m_finalizado = false;
};

void abrirModuloFuncionariosPagar(QWidget* pai);
