#pragma once
// The one place where the program asks whether the logged-in employee may perform an
// action, and whether the person at the keyboard is that employee (the password prompt).
// The access module installs both at start-up, so every subsystem can ask without linking
// it. Until then every action is allowed and every password prompt refused.

#include <QString>
#include <functional>

class QWidget;

bool verificarPermissao(const QString& acao);
void definirVerificadorDePermissao(std::function<bool(const QString&)> verificador);

// The standard refusal text.
extern const char* const TEXTO_SEM_PERMISSAO;  // "Você não tem permissão para executar esta ação."

// Checks the action; on refusal shows the standard refusal (warning, with the window's
// caption) and returns false, so the handler stops without further message.
bool exigirPermissao(const QString& acao, const QString& legenda);

// Asks for the logged-in employee's password over the window; true when it was confirmed.
bool confirmarSenha(QWidget* pai);
void definirPedidoDeSenha(std::function<bool(QWidget*)> pedido);
