/*
 * Holds one process-wide attendance printing function, default-constructed on first use, replaced
 * by definirImpressaoDeAtendimentos and read through impressaoDeAtendimentos.
 */
#include "ImpressaoAtendimentos.h"

namespace atendimento_gui {

namespace {
ImpressaoDeAtendimentos& impressao() {
    static ImpressaoDeAtendimentos f;
    return f;
}
}  // namespace

void definirImpressaoDeAtendimentos(ImpressaoDeAtendimentos imprimir) { impressao() = std::move(imprimir); }
const ImpressaoDeAtendimentos& impressaoDeAtendimentos() { return impressao(); }

}  // namespace atendimento_gui
