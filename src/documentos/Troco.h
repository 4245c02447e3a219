#pragma once
// The change calculator's arithmetic: what the amount boxes show when left and the change
// (received minus sale, negative when less was received), in whole centavos.

#include <QString>
#include <optional>

namespace troco {

// The centavos of a box's text, with or without "R$ " and thousands points; nothing when the
// text is not an amount ("," alone, "abc").
std::optional<qint64> ler(const QString& texto);

// What a box shows once left: "R$ " and the amount with two decimals and no thousands
// points ("1234,5" → "R$ 1234,50"); nothing when the text is not an amount.
std::optional<QString> textoAoSair(const QString& texto);

// What a box shows once entered: its text without "R$ " and without thousands points.
QString textoAoEntrar(const QString& texto);

struct Resultado {
    QString troco;       // "R$17,50", "R$-2,50"; empty when there is nothing to show
    QString subtracao;   // "R$50,00 - R$32,50"; empty with the change
};
// The change of a sale and an amount received as the boxes hold them. Empty when either
// box is empty or exactly "0", or cannot be read.
Resultado calcular(const QString& venda, const QString& recebido);

}  // namespace troco
