#pragma once
// The client register: one client typed in or changed.

#include <memory>

#include "uCadastroBase.h"

namespace Ui {
class TformModuloClientesCadastro;
}

namespace cadastros {

class TformModuloClientesCadastro : public TformCadastroBase {
    Q_OBJECT
public:
    explicit TformModuloClientesCadastro(QWidget* parent = nullptr);
    ~TformModuloClientesCadastro() override;
    void Image1Click();  // the client groups window as a picker

protected:
    void caixaEntrou(QWidget* caixa) override;

public:
    std::unique_ptr<Ui::TformModuloClientesCadastro> ui;
};

}  // namespace cadastros
