#pragma once
// A debt split into an instalment plan: the plan is generated into the side's scratch table
// of temp.db for review, then stored as one receivable (or payable) per instalment, all or
// none.

#include <QDialog>
#include <vector>

#include "Receber.h"
#include "ui_uModuloReceberParcelas.h"

struct JanelaContas;

class QSqlQueryModel;

// The controls are the form's (ed_conta, parcelas, DBGrid1, bntConfirmar...); the party boxes
// are named by the side (ed_codigo_fornecedor, ImageFornecedor...).
class TformModuloReceberParcelas : public QDialog, public Ui::TformModuloReceberParcelas {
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
