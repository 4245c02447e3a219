#pragma once
// The item windows of an attendance (services performed, products sold) and the stock
// entry: one design. Each addition and removal is one operation, stored at once.

#include <QDialog>
#include <memory>
#include <optional>

#include "LeituraAtendimento.h"

class QTableWidget;

namespace Ui {
class TformVendasItens;
}

namespace atendimento_janelas {

enum class ModoItens {
    Servicos,  // formServicosVendas
    Produtos,  // formProdutosVendas
    Estoque,   // formEstoqueEntrada: the scratch list of goods received
};

class TformVendasItens : public QDialog {
    Q_OBJECT
public:
    // `atendimento`: the attendance whose items are shown (not used by the stock entry).
    TformVendasItens(ModoItens modo, int atendimento, QWidget* parent = nullptr);
    ~TformVendasItens() override;

    Ui::TformVendasItens* interface() const { return ui.get(); }

    void ed_codigo_barrasExit();
    void Image1Click();
    void calcularLinha();
    void bntAdicionarClick();
    void removerClick();
    void bntSalvarCadastroClick();
    // Services: who performs the line being added (the box), and who performed the line
    // selected in the list (F4 on the list, or its context menu).
    void profissionalExit();
    void PesquisarProfissionalClick();
    void trocarProfissionalClick();

    // Esc and the close box: a stock entry with lines not yet applied asks before they go.
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QTableWidget* gradeItens() const;  // the items listed
    // Shows the item found; false when none was.
    bool escolher(const std::optional<atendimento::ItemAVenda>& item);
    atendimento::PrecoDoProduto preco() const;  // the price the products come with here
    void limparLinha();
    // A sale that takes a controlled stock below zero goes on only when the user says so.
    bool estoqueBastaOuContinuar(qint64 quantidade);
    void recarregar();
    QString legenda() const;
    QString conexao() const;

    std::unique_ptr<Ui::TformVendasItens> ui;
    ModoItens m_modo;
    int m_atendimento;
    std::optional<int> m_codigo;  // the chosen service or product (the hidden ed_codigo)
    QString m_codigoMostrado;     // the code or bar code that chose it
    // Services: the attendance's professional as stored, what the professional box starts with.
    std::optional<int> m_profissionalDoAtendimento;
    QString m_nomeDoProfissionalDoAtendimento;
    void profissionalPadrao();
};

// Opens the window modally over the parent.
void abrirServicosVendas(QWidget* pai, int atendimento);
void abrirProdutosVendas(QWidget* pai, int atendimento);
void abrirEstoqueEntrada(QWidget* pai);

}  // namespace atendimento_janelas
