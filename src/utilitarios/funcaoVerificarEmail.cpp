#include "funcaoVerificarEmail.h"

bool funcaoVerificarEmail(const QString& texto) {
    // Positions counted from 0 here: the "@" must not be the first character.
    const qsizetype arroba = texto.indexOf(QLatin1Char('@'));
    if (arroba < 1) return false;
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'), arroba + 1);
    if (ponto < arroba + 2) return false;  // absent (-1) or right after the "@"
    return ponto < texto.size() - 1;
}
