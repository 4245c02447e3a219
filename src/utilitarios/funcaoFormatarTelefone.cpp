#include "funcaoFormatarTelefone.h"

#include "funcaoSoNumeros.h"

// Non-digits are dropped first, so punctuated and raw input give the same result.
QString funcaoFormatarTelefone(const QString& texto) {
    const QString digitos = funcaoSoNumeros(texto);
    return QLatin1Char('(') + digitos.left(2) + QStringLiteral(") ") + digitos.mid(2, 9);
}
