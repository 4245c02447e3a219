#pragma once
// The employee register: personal data, role, salary, the login password and the block.

#include <memory>

#include "RegrasCadastro.h"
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
    void antesDeGravar(Registro& depois) override;

public:
    void ChecaBloqueadoClick(bool marcado);

private:
    // The password stored for the record (a digest; empty for a new record or none).
    QString senhaGuardada() const;
    // What the record's password will be once saved: the one typed, or the one kept.
    regras::SenhaFuncionario senhaAoGravar() const;

public:
    std::unique_ptr<Ui::TformModuloFuncionariosCadastro> ui;
};

}  // namespace cadastros
