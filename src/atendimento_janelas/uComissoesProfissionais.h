#pragma once
// The services' commissions of each professional over a period: the figures of each one in a
// table, and the printed list with every service line (through the report preview).

#include <QDialog>
#include <optional>

#include "Comissoes.h"
#include "Relatorio.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace atendimento_janelas {

// The record sets of the printed list ("relatorios/ComissoesProfissionais.fr3"): every
// service line of the period ("Comissoes"), the period and professional asked for
// ("Filtro") and the salon's data ("Empresa").
relatorios::Fontes fontesComissoes(const atendimento::FiltroComissoes& f, const QString& profissional);

class TformComissoesProfissionais : public QDialog {
    Q_OBJECT
public:
    explicit TformComissoesProfissionais(QWidget* parent = nullptr);

    // Focus on the first day; the period is the current month up to today.
    void FormShow();
    void bntPesquisarProfissionalClick();
    // Fills the table with each professional's figures over the period.
    void bntCalcularClick();
    // The printed list of the period, through the preview.
    void bntImprimirClick();

    QDateEdit *datainicial, *datafinal;
    QLineEdit *ed_codigo_profissional, *ed_profissional;
    QToolButton* bntPesquisarProfissional;
    QPushButton *bntCalcular, *bntImprimir, *bntFechar;
    QTableWidget* grade;
    QLabel* lb_nota;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostrarProfissional();
    // The filter typed, or nothing (after saying why and focusing the box to mend).
    std::optional<atendimento::FiltroComissoes> filtro();

    // The text under the table: how each line's commission is worked out.
    static QString nota(atendimento::BaseComissao base);

    std::optional<int> m_profissional;
    atendimento::BaseComissao m_base = atendimento::BaseComissao::ValorCobrado;  // from the settings
};

void abrirComissoesProfissionais(QWidget* pai);

}  // namespace atendimento_janelas
