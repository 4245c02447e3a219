/*
 * Gives the shared groups window the client group kind and passes the parent through.
 */
#pragma once
// The client groups window.

#include "uGruposCadastro.h"

class TformModuloClientesGrupos : public cadastros::TformGruposCadastro {
    Q_OBJECT
public:
    explicit TformModuloClientesGrupos(QWidget* parent = nullptr)
        : TformGruposCadastro(cadastros::Grupo::Clientes, parent) {}
};
