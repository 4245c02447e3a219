/*
 * Holds the installed permission check and password prompt in function-local statics, each
 * replaceable at any time. Until one is installed, every check allows the action and every
 * password prompt returns false.
 */
#include "Permissoes.h"

#include "MessageBoxes.h"

const char* const TEXTO_SEM_PERMISSAO = "Você não tem permissão para executar esta ação.";

namespace {
// Function-local statics are built on first call, so installing from another file's static
// initializer never meets an unconstructed object.
std::function<bool(const QString&)>& verificador() {
    static std::function<bool(const QString&)> v;
    return v;
}
std::function<bool(QWidget*)>& pedido() {
    static std::function<bool(QWidget*)> p;
    return p;
}
}  // namespace

bool verificarPermissao(const QString& acao) {
    return verificador() ? verificador()(acao) : true;
}

void definirVerificadorDePermissao(std::function<bool(const QString&)> v) {
    verificador() = std::move(v);
}

bool exigirPermissao(const QString& acao, const QString& legenda) {
    if (verificarPermissao(acao)) return true;
    plataforma::mensagens().warning(legenda, QString::fromUtf8(TEXTO_SEM_PERMISSAO));
    return false;
}

bool confirmarSenha(QWidget* pai) { return pedido() ? pedido()(pai) : false; }

void definirPedidoDeSenha(std::function<bool(QWidget*)> p) { pedido() = std::move(p); }
