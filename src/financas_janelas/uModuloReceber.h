#pragma once
// The list of receivables (and, with its own description, of payables): a status combined
// with one search at a time, rows coloured by their state, read in windows so a table of
// any size opens at once; adding single charges and instalment plans, editing, deleting,
// receiving.

#include <QDialog>

#include "FiltroReceber.h"
#include "JanelaContas.h"
#include "ui_uModuloReceber.h"

class QMenu;
class QAction;
namespace plataforma {
class GradeJanelada;
}

// The controls are the form's (exibindo, datainicial, ExibeDados, bntReceber...), drawn with
// the receivables' names; the payables' list renames the ones its description names.
class TformModuloReceber : public QDialog, public Ui::TformModuloReceber {
    Q_OBJECT
public:
    explicit TformModuloReceber(const JanelaContas& j, QWidget* parent = nullptr);
    ~TformModuloReceber() override;

    void FormShow();
    void bntFiltrarDatasClick();
    void bntFiltrarEmissaoClick();
    void bntPesquisaNumeroClick();
    void PesquisarContaClick();
    void PesquisarClienteClick();
    void bntTodosClick();
    void bntAdicionarClick();
    void bntEditarClick();
    void bntApagarClick();
    void bntReceberClick();
    void ListaSimplificada1Click();  // the rows shown, in their order
    // The payment documents over the rows shown, or over the current row alone (the list is
    // narrowed to it).
    void imprimirDocumentos(financas::DocumentoReceber documento, bool todos);

    const financas::FiltroReceber& filtro() const { return m_filtro; }
    plataforma::GradeJanelada* grade() const { return m_grade; }
    int codigoAtual() const;  // 0 when the list has no rows

    QCheckBox* checas[6] = {};  // the status boxes, in the order of financas::Situacao
    QMenu *PopAdicionar = nullptr, *PopRelatorios = nullptr, *PopPagamento = nullptr;
    QAction *AdicionarApenasUmLanamento1 = nullptr, *AdicionarLanamentosemParcelas1 = nullptr,
            *ListaSimplificada1 = nullptr;
    QAction* ExportarPlanilha1 = nullptr;  // every row of the filter to a spreadsheet file

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void filtrarPorDatas(financas::FiltroReceber::Tipo tipo);
    // Shows the rows of the filter and updates the caption; when there are none, focuses
    // the control and says so (no control: nothing is said).
    void listar(const financas::FiltroReceber& f, QWidget* focoSemLinhas);
    void recarregar(bool irParaOPrimeiro);
    void situacaoMarcada(int indice, bool marcada);
    financas::Situacao situacaoAtual() const;
    bool temLinha();
    void ajustarColunas();

    const JanelaContas& m_j;
    plataforma::GradeJanelada* m_grade = nullptr;
    financas::FiltroReceber m_filtro;
    QString m_legenda;  // the status caption; kept when no box is checked
    bool m_mudandoCaixas = false;
    bool m_ajustadaAsLinhas = false;
};

// Opens the list of the side `j` describes; returns when it closed.
void abrirModuloContas(const JanelaContas& j, QWidget* pai);
void abrirModuloReceber(QWidget* pai);
void abrirModuloPagar(QWidget* pai);
