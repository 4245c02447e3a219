#pragma once
// The balance of receivables and payables: what clients still owe against what the salon
// still owes, over a range of due dates, and what is left over. It changes nothing.

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TformModuloBalancoReceberPagar : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloBalancoReceberPagar(QWidget* parent = nullptr);

    // Today up to a month from now; no figure yet.
    void FormShow();
    // The three figures of the pickers' range.
    void bntFiltrarClick();

    QDateEdit *datainicial, *datafinal;
    QPushButton* bntFiltrar;
    QLineEdit *ed_receber, *ed_pagar, *ed_lucro;
    QLabel* status;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

void abrirModuloBalancoReceberPagar(QWidget* pai);
