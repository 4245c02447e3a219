/*
 * Keeps one shared list-printing callback, which definirImpressaoDeLista replaces and
 * impressaoDeLista returns by reference.
 */
#include "ImpressaoFinanceira.h"

namespace financas {

namespace {
ImpressaoDeLista& instalada() {
    static ImpressaoDeLista f;
    return f;
}
}  // namespace

void definirImpressaoDeLista(ImpressaoDeLista imprimir) { instalada() = std::move(imprimir); }

const ImpressaoDeLista& impressaoDeLista() { return instalada(); }

}  // namespace financas
