/*
 * Returns a copy of the text that keeps only the ASCII digits 0 to 9, in their original order.
 */
#include "funcaoSoNumeros.h"

QString funcaoSoNumeros(const QString& texto) {
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) resultado.append(c);
    return resultado;
}
