/*
 * Opens the shared register search window on the suppliers register, fixing only which register it
 * lists.
 */
#pragma once
// The supplier search window.

#include "uPesquisaCadastro.h"

class TformModuloFornecedoresPesquisa : public cadastros::TformPesquisaCadastro {
    Q_OBJECT
public:
    explicit TformModuloFornecedoresPesquisa(QWidget* parent = nullptr)
        : TformPesquisaCadastro(cadastros::Cadastro::Fornecedores, parent) {}
};
