#pragma once
// The service register: price, cost, taxes and commission of one service the salon sells.

#include <memory>

#include "uCadastroBase.h"

namespace Ui {
class TformServicosCadastro;
}

namespace cadastros {

class TformServicosCadastro : public TformCadastroBase {
    Q_OBJECT
public:
    explicit TformServicosCadastro(QWidget* parent = nullptr);
    ~TformServicosCadastro() override;
    void Image3Click();  // the service groups window as a picker

protected:
    void novoRegistro() override;
    bool validar(bool salvarENovo) override;
    void caixaEntrou(QWidget* caixa) override;

public:
    std::unique_ptr<Ui::TformServicosCadastro> ui;
};

}  // namespace cadastros
