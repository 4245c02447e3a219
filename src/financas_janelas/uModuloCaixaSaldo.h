#pragma once
// The cash balance window: the cash book's summary figures over a range of days and the
// current balance. It changes nothing.

#include <QDialog>
#include <memory>

#include "LivroCaixa.h"

namespace Ui {
class TformModuloCaixaSaldo;
}

class TformModuloCaixaSaldo : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloCaixaSaldo(QWidget* parent = nullptr);
    ~TformModuloCaixaSaldo() override;

    // Pickers on the current month up to today, its figures, the current balance.
    void FormShow();
    // The figures of the pickers' range.
    void bntFiltrarClick();
    // The chart of the pickers' range: its days when it lies in one month, otherwise the
    // months of the year it ends in.
    void bntGraficosClick();

    std::unique_ptr<Ui::TformModuloCaixaSaldo> ui;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // How many rows the figures cover; -1 (after saying why) when they could not be read.
    int mostrarResumo(QDate inicio, QDate fim);
    financas::LivroCaixa m_livro;
};

void abrirModuloCaixaSaldo(QWidget* pai);
