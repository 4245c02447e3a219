#pragma once
// The product register: prices, supplier, stock and picture of one product.

#include <memory>

#include "uCadastroBase.h"

namespace Ui {
class TformProdutosCadastro;
}

namespace cadastros {

class TformProdutosCadastro : public TformCadastroBase {
    Q_OBJECT
public:
    explicit TformProdutosCadastro(QWidget* parent = nullptr);
    ~TformProdutosCadastro() override;
    void Image1Click();  // the supplier search as a picker
    void ed_qtd_estoqueClick();
    // Whether the stock can be typed here (the setting that allows it without a stock entry).
    bool estoqueEditavel() const { return m_estoqueEditavel; }

protected:
    void mostrarRegistro() override;
    void novoRegistro() override;
    bool validar(bool salvarENovo) override;
    void antesDeGravar(Registro& depois) override;
    void caixaEntrou(QWidget* caixa) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool m_estoqueEditavel = false;
    int m_controleLido = -1;

public:
    std::unique_ptr<Ui::TformProdutosCadastro> ui;
};

}  // namespace cadastros
