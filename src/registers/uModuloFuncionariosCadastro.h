#pragma once
// The employee register: personal data, role, salary, the login password and the block.

#include <memory>

#include "uCadastroBase.h"

namespace Ui {
class TformModuloFuncionariosCadastro;
}

namespace cadastros {

class TformModuloFuncionariosCadastro : public TformCadastroBase {
    Q_OBJECT
public:
    explicit TformModuloFuncionariosCadastro(QWidget* parent = nullptr);
    ~TformModuloFuncionariosCadastro() override;
protected:
    void mostrarRegistro() override;
    bool validar(bool salvarENovo) override;
    void antesDeGravar() override;

public:
    void ChecaBloqueadoClick(bool marcado);

    std::unique_ptr<Ui::TformModuloFuncionariosCadastro> ui;
};

}  // namespace cadastros
