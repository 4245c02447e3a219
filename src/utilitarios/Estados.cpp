/*
 * Holds the fixed table of state abbreviations and names and hands it out as a pointer range.
 * siglas() walks that same range, so every caller sees the table's order.
 */
#include "Estados.h"

#include <iterator>

namespace estados {

namespace {
// Static storage lasts for the whole program, so the pointers that begin() and end() return never
// dangle.
const Estado TODOS[] = {
    {"AC", "Acre"},          {"AL", "Alagoas"},           {"AP", "Amapá"},
    {"AM", "Amazonas"},      {"BA", "Bahia"},             {"CE", "Ceará"},
    {"DF", "Distrito Federal"}, {"ES", "Espírito Santo"}, {"GO", "Goiás"},
    {"MA", "Maranhão"},      {"MT", "Mato Grosso"},       {"MS", "Mato Grosso do Sul"},
    {"MG", "Minas Gerais"},  {"PA", "Pará"},              {"PB", "Paraíba"},
    {"PR", "Paraná"},        {"PE", "Pernambuco"},        {"PI", "Piauí"},
    {"RJ", "Rio de Janeiro"}, {"RN", "Rio Grande do Norte"}, {"RS", "Rio Grande do Sul"},
    {"RO", "Rondônia"},      {"RR", "Roraima"},           {"SC", "Santa Catarina"},
    {"SP", "São Paulo"},     {"SE", "Sergipe"},           {"TO", "Tocantins"}};
}  // namespace

const Estado* begin() { return std::begin(TODOS); }
const Estado* end() { return std::end(TODOS); }

QStringList siglas() {
    QStringList l;
    // QLatin1String reads each sigla byte for byte, which is exact for these plain two-letter
    // abbreviations.
    for (const Estado* e = begin(); e != end(); ++e) l << QLatin1String(e->sigla);
    return l;
}

}  // namespace estados
