#pragma once
// The amount in words, in Brazilian Portuguese, in reais and centavos, as printed on
// receipts and payment booklets: 2500,75 gives "dois mil, quinhentos reais e setenta e
// cinco centavos".

#include <QString>

// The words of an amount in reais. The whole part is the amount truncated; the centavos are
// the fraction × 100 rounded to the nearest (ties to even); a fraction that rounds to 100
// centavos (0,999) counts as one more real. Amounts from one thousand trillion on give
// ERRO_VALOR_SUPERIOR, negative amounts ERRO_VALOR_NEGATIVO, and a value that is not a
// number ERRO_VALOR_INVALIDO. An amount that rounds to no centavo at all gives "zero".
QString funcaoMoedaExtenso(double valor);

// The same from whole centavos, exact over the whole range (a double cannot hold
// 999 999 999 999 999,99 exactly).
QString funcaoMoedaExtensoCentavos(qint64 centavos);

extern const QString ERRO_VALOR_SUPERIOR;  // "Erro: valor superior a 999 trilhões."
extern const QString ERRO_VALOR_NEGATIVO;  // "Erro: valor negativo."
extern const QString ERRO_VALOR_INVALIDO;  // "Erro: valor inválido."
