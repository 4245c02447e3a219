/*
 * Opens the shared register search window on the employees register, fixing only which register it
 * lists.
 */
#pragma once
// The employee search window.

#include "uPesquisaCadastro.h"

class TformModuloFuncionariosPesquisa : public cadastros::TformPesquisaCadastro {
    Q_OBJECT
public:
    explicit TformModuloFuncionariosPesquisa(QWidget* parent = nullptr)
        : TformPesquisaCadastro(cadastros::Cadastro::Funcionarios, parent) {}
};
