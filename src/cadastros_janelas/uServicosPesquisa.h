/*
 * The shared register search, opened on services; it adds nothing to its base.
 */
#pragma once
// The service search window.

#include "uPesquisaCadastro.h"

class TformServicosPesquisa : public cadastros::TformPesquisaCadastro {
    Q_OBJECT
public:
    explicit TformServicosPesquisa(QWidget* parent = nullptr)
        : TformPesquisaCadastro(cadastros::Cadastro::Servicos, parent) {}
};
