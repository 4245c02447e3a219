/*
 * Both functions walk the caption one character at a time and read "&&" as an escaped ampersand,
 * so an escaped pair never counts as a mnemonic mark.
 */
#include "Atalhos.h"

namespace plataforma {

QString semAtalho(const QString& legenda) {
    QString texto;
    texto.reserve(legenda.size());
    for (qsizetype i = 0; i < legenda.size(); ++i) {
        if (legenda.at(i) != QLatin1Char('&')) {
            texto += legenda.at(i);
            continue;
        }
        // A lone "&" or a trailing one is dropped, while "&&" keeps one "&" and skips the second:
        // "Ca&&sa" gives "Ca&sa".
        if (i + 1 < legenda.size() && legenda.at(i + 1) == QLatin1Char('&')) {
            texto += QLatin1Char('&');
            ++i;
        }
    }
    return texto;
}

QChar letraDoAtalho(const QString& legenda) {
    for (qsizetype i = 0; i + 1 < legenda.size(); ++i) {
        if (legenda.at(i) != QLatin1Char('&')) continue;
        const QChar c = legenda.at(i + 1);
        if (c == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // The first unescaped "&" decides the result: a punctuation mark after it gives a null
        // QChar, and later marks are not looked at.
        return c.isLetterOrNumber() ? c.toLower() : QChar();
    }
    return QChar();
}

}  // namespace plataforma
