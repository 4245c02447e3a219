/*
 * The shared groups window, opened on service groups; all its behaviour comes from its base.
 */
#pragma once
// The service groups window.

#include "uGruposCadastro.h"

class TformServicosGrupos : public cadastros::TformGruposCadastro {
    Q_OBJECT
public:
    explicit TformServicosGrupos(QWidget* parent = nullptr)
        : TformGruposCadastro(cadastros::Grupo::Servicos, parent) {}
};
