#include "funcaoFormatarCEP.h"

#include <algorithm>

// Only text of exactly eight ASCII digits gets a dash, after the fifth digit; anything else is
// returned unchanged.
QString funcaoFormatarCEP(const QString& texto) {
    const bool digitos = std::all_of(texto.begin(), texto.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (texto.size() != 8 || !digitos) return texto;
    return texto.left(5) + QLatin1Char('-') + texto.mid(5);
}
