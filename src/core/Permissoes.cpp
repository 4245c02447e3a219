#include "Permissoes.h"

const char* const TEXTO_SEM_PERMISSAO = "Você não tem permissão para executar esta ação.";

namespace {
std::function<bool(const QString&)>& verificador() {
    static std::function<bool(const QString&)> v;
    return v;
}
}  // namespace

bool verificarPermissao(const QString& acao) {
    return verificador() ? verificador()(acao) : true;
}

void definirVerificadorDePermissao(std::function<bool(const QString&)> v) {
    verificador() = std::move(v);
}
