#pragma once
// The cash-book window: the rows of the cash book newest first, in a grid that reads them in
// windows (a book of a million rows opens at once), filtered by dates, document or
// description; adding, editing and deleting rows; the balance window; the report menu.

#include <QDialog>
#include <memory>

#include "Consultas.h"
#include "FiltroCaixa.h"
#include "ImpressaoFinanceira.h"
#include "LivroCaixa.h"

namespace Ui {
class TformModuloCaixaLivro;
}
namespace plataforma {
class GradeJanelada;
}
class QMenu;
class QAction;

class TformModuloCaixaLivro : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloCaixaLivro(QWidget* parent = nullptr);
    ~TformModuloCaixaLivro() override;

    void FormShow();
    void bntFiltrarDatasClick();
    void bntPesquisaNumeroClick();
    void bntPesquisarClienteClick();
    void bntPesquisarPixClick();
    void bntTodosClick();
    void bntNovaEntradaClick();
    void bntEditarClick();
    void bntApagarClick();
    void bntBalancoClick();
    void bntRelatoriosClick();
    // The report menu: the rows of the window's filter, as they are or grouped.
    void ListaSimplificada1Click();
    void ListaporFormaConta1Click();
    void FormasdePagamentos1Click();

    // The rows the grouped lists print ("Lista por Conta...", "Lista por Forma de
    // Pagamento..."): the current filter's rows grouped by the column, read into a result of
    // the report's own; the grid is left as it is.
    sql::Linhas linhasAgrupadas(const QString& coluna) const;

    const financas::FiltroCaixa& filtro() const { return m_filtro; }
    plataforma::GradeJanelada* grade() const { return m_grade; }
    // The code of the current row; 0 when the list has no rows.
    int codigoAtual() const;
    QMenu* PopRelatorios = nullptr;
    QAction *ListaSimplificada1 = nullptr, *ListaporConta1 = nullptr,
            *ListaporFormadePagamento1 = nullptr, *ListaDetalhada1 = nullptr,
            *FichaCompleta1 = nullptr;
    QAction* ExportarPlanilha1 = nullptr;  // every row of the filter to a spreadsheet file

    std::unique_ptr<Ui::TformModuloCaixaLivro> ui;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Shows the rows of the filter; when there are none, focuses the control and says so
    // (no control: nothing is said).
    void listar(const financas::FiltroCaixa& f, QWidget* focoSemLinhas);
    // Reads the list again (other windows and workstations wrote), the current row kept on
    // its key, or on the newest row.
    void recarregar(bool irParaONovo);
    void ajustarColunas();
    void imprimir(financas::ListaFinanceira lista, const financas::ConsultaCaixa& c);
    bool temLinha();  // false (after saying so) when the list is empty

    plataforma::GradeJanelada* m_grade = nullptr;
    bool m_ajustadaAsLinhas = false;
    financas::FiltroCaixa m_filtro;
    financas::LivroCaixa m_livro;
};

void abrirModuloCaixaLivro(QWidget* pai);
