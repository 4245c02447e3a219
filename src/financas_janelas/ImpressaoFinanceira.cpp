/*
 * Holds the three hooks the program installs at start-up (list printing, document printing, cash
 * charts), each in a function-local static created on first use. Each setter replaces what its
 * getter returns, and the getter's reference then shows the new value.
 */
#include "ImpressaoFinanceira.h"

namespace financas {

namespace {
ImpressaoDeLista& instalada() {
    static ImpressaoDeLista f;
    return f;
}
ImpressaoDeDocumento& documentos() {
    static ImpressaoDeDocumento f;
    return f;
}
AberturaDeGraficos& graficos() {
    static AberturaDeGraficos f;
    return f;
}
}  // namespace

void definirImpressaoDeLista(ImpressaoDeLista imprimir) { instalada() = std::move(imprimir); }

const ImpressaoDeLista& impressaoDeLista() { return instalada(); }

void definirImpressaoDeDocumentos(ImpressaoDeDocumento imprimir) { documentos() = std::move(imprimir); }

const ImpressaoDeDocumento& impressaoDeDocumentos() { return documentos(); }

void definirGraficosDoCaixa(AberturaDeGraficos abrir) { graficos() = std::move(abrir); }

const AberturaDeGraficos& graficosDoCaixa() { return graficos(); }

}  // namespace financas
