#pragma once
// The employee payment history: all payments, those of a period or of one employee, a note
// on each, the receipt of one payment, the printed list, and cancelling a payment together
// with its cash row.

#include <QDialog>

#include "PagamentoFuncionarios.h"
#include <QVariantMap>

class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class formModuloFuncionariosPagamentos : public QDialog {
    Q_OBJECT
public:
    explicit formModuloFuncionariosPagamentos(QWidget* parent = nullptr);

    // Focus on the initial date; the current month up to today; every payment, newest first.
    void FormShow();
    void bntFiltrarDatasClick();
    void bntPesquisarFuncionarioClick();
    void bntTodosClick();
    void bntSalvarClick();
    void bntImprimirComprovanteClick();
    void ListaSimplificada1Click();
    void ExportarPlanilha1Click();
    void bntEntornoCancelamentoClick();

    // The selected payment's code; 0 when none is listed.
    int codigoAtual() const;
    // The statement of the rows listed and its values (what the printed list prints).
    QString sqlAtual() const { return m_consulta.sql; }

    QTableView* ExibeDados;
    QStandardItemModel* modelo;
    QLineEdit* ed_funcionario_nome;
    QPushButton* bntPesquisarFuncionario;
    QDateEdit *datainicial, *datafinal;
    QPushButton *bntFiltrarDatas, *bntTodos;
    QPlainTextEdit* ed_obs;
    QPushButton *bntSalvar, *bntImprimirComprovante, *bntRelatorios, *bntEntornoCancelamento;
    QMenu* PopRelatorios;
    QAction *ListaSimplificada1, *ListaDetalhada1, *FichaCompleta1;
    QAction* ExportarPlanilha1;  // every payment listed, to a spreadsheet file

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Lists the payments the filter takes, on the payment `manter` when it is among them (else
    // the first); the number of rows, or -1 after the failure was told.
    int listar(const financas::FiltroPagamentos& f, int manter = 0);
    // listar, and the "nothing found" message with the focus on `foco`.
    void filtrar(const financas::FiltroPagamentos& f, QWidget* foco);
    void mostrarObservacao();
    // The note box holds text the current payment does not have stored.
    bool observacaoDigitada() const;
    bool temPagamento(QWidget* foco);

    financas::FiltroPagamentos m_filtro;
    financas::ConsultaPagamentos m_consulta;  // empty until a list was read
};

void abrirModuloFuncionariosPagamentos(QWidget* pai);
