/*
 * Keeps the single installed printing function in a function-local static, which
 * definirImpressaoDeAtendimentos replaces and impressaoDeAtendimentos returns by reference.
 */
#include "ImpressaoAtendimentos.h"

namespace atendimento_janelas {

namespace {
ImpressaoDeAtendimentos& impressao() {
    static ImpressaoDeAtendimentos f;
    return f;
}
}  // namespace

void definirImpressaoDeAtendimentos(ImpressaoDeAtendimentos imprimir) { impressao() = std::move(imprimir); }
const ImpressaoDeAtendimentos& impressaoDeAtendimentos() { return impressao(); }

}  // namespace atendimento_janelas
