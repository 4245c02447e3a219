#pragma once
// The supplier register: the client register's twin, with fewer boxes.

#include <memory>

#include "uCadastroBase.h"

namespace Ui {
class TformModuloFornecedoresCadastro;
}

namespace cadastros {

class TformModuloFornecedoresCadastro : public TformCadastroBase {
    Q_OBJECT
public:
    explicit TformModuloFornecedoresCadastro(QWidget* parent = nullptr);
    ~TformModuloFornecedoresCadastro() override;

    std::unique_ptr<Ui::TformModuloFornecedoresCadastro> ui;
};

}  // namespace cadastros
