/*
 * The shared register search, opened on products; it adds nothing to its base.
 */
#pragma once
// The product search window.

#include "uPesquisaCadastro.h"

class TformProdutosPesquisa : public cadastros::TformPesquisaCadastro {
    Q_OBJECT
public:
    explicit TformProdutosPesquisa(QWidget* parent = nullptr)
        : TformPesquisaCadastro(cadastros::Cadastro::Produtos, parent) {}
};
