#pragma once
// A debt split into an instalment plan: the plan is generated into the side's scratch table
// of temp.db for review, then stored as one receivable (or payable) per instalment, all or
// none.

#include <QDialog>
#include <vector>

#include "Receber.h"

struct JanelaContas;

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QSqlQueryModel;

class TformModuloReceberParcelas : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloReceberParcelas(const JanelaContas& j, QWidget* parent = nullptr);
    explicit TformModuloReceberParcelas(QWidget* parent = nullptr);  // receivables
    ~TformModuloReceberParcelas() override;

    void FormShow();
    void bntAddPagmentoClick();
    void bntLimparClick();
    void bntConfirmarClick();
    void done(int r) override;
    bool planoGerado() const { return m_gerado; }

    // The party boxes are named by the side (ed_codigo_fornecedor, ImageFornecedor...).
    QComboBox *ed_conta = nullptr, *Intervalo = nullptr;
    QLineEdit *ed_documento = nullptr, *ed_codigo_cliente = nullptr, *ed_nome_cliente = nullptr,
              *ed_valor_custo = nullptr, *ed_valor_total = nullptr, *ed_vr_comissao = nullptr,
              *ed_funcionario_codigo = nullptr, *ed_funcionario_nome = nullptr, *parcelas = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QToolButton *ImageCliente = nullptr, *ImageFuncionario = nullptr;
    QDateEdit* vencimento = nullptr;
    QPushButton *bntAddPagmento = nullptr, *bntLimpar = nullptr, *bntConfirmar = nullptr,
                *bntCancelar = nullptr;
    QTableView* DBGrid1 = nullptr;

private:
    void travarDivida(bool travar);
    void limparRascunho();
    const JanelaContas& m_j;
    void mostrarPlano();
    std::vector<financas::ParcelaDoPlano> m_plano;
    bool m_gerado = false;
    bool m_gravado = false;
    QSqlQueryModel* m_modelo = nullptr;
};

void abrirContaParcelas(const JanelaContas& j, QWidget* pai);
void abrirReceberParcelas(QWidget* pai);
