/*
 * Converts quantities between typed text, box text, database values and integer thousandths, and
 * multiplies a quantity by a unit price with rounding to the centavo.
 */
#include "Quantidade.h"

#include <QRegularExpression>
#include <cmath>

namespace atendimento {

std::optional<qint64> quantidadeDeTexto(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^([+-]?)(\\d{1,12})(?:[,.](\\d{0,3}))?$"));
    const auto m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const qint64 inteiros = m.captured(2).toLongLong();
    // Short decimals are padded on the right, so "2,5" gives a fraction of 500 and a value of
    // 2500; with no decimals the empty group pads to "000".
    const qint64 fracao = m.captured(3).leftJustified(3, QLatin1Char('0')).toLongLong();
    const qint64 v = inteiros * 1000 + fracao;
    return m.captured(1) == QLatin1String("-") ? -v : v;
}

QString textoDaQuantidade(qint64 milesimos) {
    const qint64 a = qAbs(milesimos);
    QString s = QString::number(a / 1000);
    // Trailing zeros of the fraction are dropped: 2500 gives "2,5" and 125 gives "0,125".
    if (a % 1000) {
        QString f = QString::number(a % 1000).rightJustified(3, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        s += QLatin1Char(',') + f;
    }
    return milesimos < 0 ? QLatin1Char('-') + s : s;
}

QVariant quantidadeParaBanco(qint64 milesimos) { return double(milesimos) / 1000.0; }

qint64 quantidadeDoBanco(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return 0;
    // Rounding to the nearest thousandth absorbs the binary error of a floating column, so
    // 2.4999999 still reads as 2500.
    return std::llround(v.toDouble() * 1000.0);
}

ValorDigitado valorDeTexto(const QString& texto) {
    // Digits are required here: an amount box of these windows is never read as zero when empty.
    static const QRegularExpression forma(QStringLiteral("^[+-]?\\d+(?:,\\d+)?$"));
    if (!forma.match(texto.trimmed()).hasMatch()) return ValorDigitado::recusado(texto);
    return lerValorDigitado(texto);
}

Dinheiro totalDaLinha(qint64 milesimos, Dinheiro unitario) {
    const qint64 produto = milesimos * unitario.centavos();
    qint64 centavos = produto / 1000;
    const qint64 resto = produto % 1000;
    // A half is rounded away from zero: 2500 × 1001 = 2502500, which is 2502 with a remainder of
    // 500, so the total becomes 2503 (25,03).
    if (qAbs(resto) * 2 >= 1000) centavos += produto < 0 ? -1 : 1;
    return Dinheiro::deCentavos(centavos);
}

}  // namespace atendimento
