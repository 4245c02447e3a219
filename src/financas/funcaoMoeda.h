#pragma once
// The money-text pair of the cash windows (parse and format); the money type itself is
// Dinheiro.

#include <QString>
#include <optional>

#include "Dinheiro.h"

namespace funcaoMoeda {

// Parses money text: an empty text counts as "0"; every "." becomes ","; every "R", "r" and
// "$" is removed; blanks at both ends are trimmed; the rest is converted with the comma as
// decimal separator. "R$ 1234,56", "r$12,5", "1234.56" and "" give 1234.56, 12.5, 1234.56
// and 0. A text that still is not a number gives nothing (so does "1.234,56", which
// becomes "1,234,56").
std::optional<double> converterTexto(const QString& texto);

// "R$ " + the amount with two decimals, decimal comma, no thousands separator, rounded to
// the centavo: 1234.5 gives "R$ 1234,50", 0 gives "R$ 0,00", −5 gives "R$ -5,00".
QString formatar(double valor);

}  // namespace funcaoMoeda
