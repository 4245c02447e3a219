/*
 * Opens the shared register search window on the clients register, fixing only which register it
 * lists.
 */
#pragma once
// The client search window.

#include "uPesquisaCadastro.h"

class TformModuloClientesPesquisa : public cadastros::TformPesquisaCadastro {
    Q_OBJECT
public:
    explicit TformModuloClientesPesquisa(QWidget* parent = nullptr)
        : TformPesquisaCadastro(cadastros::Cadastro::Clientes, parent) {}
};
