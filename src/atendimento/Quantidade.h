#pragma once
// Quantities of services and products, counted in thousandths of a unit (2,5 units are
// 2500): they are sold and received in fractions, and never rounded away.

#include <QString>
#include <QVariant>
#include <optional>

#include "Dinheiro.h"

namespace atendimento {

// What the user typed as a quantity: digits with at most three decimals after a comma (or a
// dot), an optional sign at the start. Nothing for an empty text, letters or a fourth
// decimal.
std::optional<qint64> quantidadeDeTexto(const QString& texto);
// "2,5", "1", "0,125": the quantity as a box shows it.
QString textoDaQuantidade(qint64 milesimos);

// At the database boundary (DECIMAL(15,3), or a floating column of an older database).
QVariant quantidadeParaBanco(qint64 milesimos);
qint64 quantidadeDoBanco(const QVariant& v);

// An amount typed by the user: at most two decimals and no more than the column holds; a
// third decimal is refused, never rounded. Nothing (with the message to show) for an empty
// text, letters, a lone comma or a lone sign.
ValorDigitado valorDeTexto(const QString& texto);

// A line's total: quantity times unit price, rounded to the centavo with a half away from
// zero (2,5 x 10,01 = 25,03).
Dinheiro totalDaLinha(qint64 milesimos, Dinheiro unitario);

}  // namespace atendimento
