#pragma once
// The details of a finalized (or reversed) attendance, read-only: its header, payments, services and
// products, and the cash entries and receivables it produced (linked by the attendance's
// code written as their document). A cash entry or receivable opens in its own window, under
// the permission of each; nothing else is written from here, but the reversal of the whole attendance.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace plataforma {
class Dataset;
class GradeDados;
}

namespace atendimento_janelas {

class TformAtendimentoSalaoDetalhes : public QDialog {
    Q_OBJECT
public:
    // Throws plataforma::DbError when the attendance cannot be read.
    TformAtendimentoSalaoDetalhes(int codigo, QWidget* parent = nullptr);
    ~TformAtendimentoSalaoDetalhes() override;

    int codigo() const { return m_codigo; }
    bool encontrado() const { return m_encontrado; }

    void FormShow();
    void lancamentoDoCaixaDblClick();  // a cash entry: its editor, after the permission and the password
    void contaAReceberDblClick();      // a receivable: its editor, after the permission
    void bntRelatoriosClick();
    void bntEstornarClick();           // "Estornar atendimento", after the permission and the password

    QTabWidget* Pagina = nullptr;
    QLineEdit *DBEdit1 = nullptr, *ed_cliente = nullptr, *ed_cliente_nome = nullptr,
              *ed_profissional = nullptr, *ed_profissional_nome = nullptr, *DBEdit5 = nullptr,
              *DBEdit6 = nullptr, *DBEdit7 = nullptr, *DBEdit8 = nullptr, *DBEdit9 = nullptr,
              *DBEdit10 = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QTableView *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr,
               *DBGrid5 = nullptr;
    QPushButton *bntCancelarEdicao = nullptr, *bntRelatorios = nullptr, *bntEstornar = nullptr;

    plataforma::Dataset* caixa() const { return m_caixa; }
    plataforma::Dataset* receber() const { return m_receber; }

private:
    // The boxes and lists by what they show (their object names follow the form's numbering).
    QLineEdit* caixaCodigo() const { return DBEdit1; }
    QLineEdit* caixaSubtotal() const { return DBEdit5; }
    QLineEdit* caixaDesconto() const { return DBEdit6; }
    QLineEdit* caixaAcrescimo() const { return DBEdit7; }
    QLineEdit* caixaTotal() const { return DBEdit8; }
    QLineEdit* caixaInicio() const { return DBEdit9; }
    QLineEdit* caixaFim() const { return DBEdit10; }
    QPlainTextEdit* caixaObservacao() const { return DBMemo1; }
    QTableView* gradePagamentos() const { return DBGrid1; }
    QTableView* gradeServicos() const { return DBGrid2; }
    QTableView* gradeProdutos() const { return DBGrid3; }
    QTableView* gradeCaixa() const { return DBGrid4; }
    QTableView* gradeReceber() const { return DBGrid5; }

    QTableView* grade(plataforma::Dataset*& dados, plataforma::GradeDados*& g, const QStringList& colunas);
    void lerCabecalho();
    void lerDetalhes();

    int m_codigo;
    bool m_encontrado = false;
    plataforma::Dataset *m_pagamentos = nullptr, *m_servicos = nullptr, *m_produtos = nullptr,
                        *m_caixa = nullptr, *m_receber = nullptr;
    plataforma::GradeDados *m_gPagamentos = nullptr, *m_gServicos = nullptr, *m_gProdutos = nullptr,
                           *m_gCaixa = nullptr, *m_gReceber = nullptr;
};

// Opens the details of an attendance over `pai`, modal. Says so (and opens nothing) when
// the attendance no longer exists.
void abrirDetalhesAtendimento(QWidget* pai, int codigo);

}  // namespace atendimento_janelas
