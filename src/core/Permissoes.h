#pragma once
// The one place where the program asks whether the logged-in employee may perform an
// action. The access module installs the real check; until then every action is allowed.

#include <QString>
#include <functional>

bool verificarPermissao(const QString& acao);
void definirVerificadorDePermissao(std::function<bool(const QString&)> verificador);

// The standard refusal text.
extern const char* const TEXTO_SEM_PERMISSAO;  // "Você não tem permissão para executar esta ação."
