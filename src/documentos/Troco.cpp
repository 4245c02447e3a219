/*
 * Reads and formats the change calculator's amounts in whole centavos. ler accepts a typed amount
 * with or without "R$" and thousands dots. textoAoEntrar and textoAoSair switch a box between its
 * editing text and its displayed "R$" text, and calcular returns the change and the subtraction
 * behind it.
 */
#include "Troco.h"

#include <QLocale>

#include "Dinheiro.h"

namespace troco {

namespace {

QString semPrefixo(QString t) {
    t = t.trimmed();
    if (t.startsWith(QLatin1String("R$"))) t = t.mid(2).trimmed();
    return t;
}

// "#,##0.00" in Brazilian notation: "1.234,50", "-17,50".
QString milhares(qint64 centavos) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const qint64 a = centavos < 0 ? -centavos : centavos;
    // QLocale groups the reais with dots, and the centavos are padded to two digits: 123405 →
    // "1.234,05".
    QString s = br.toString(a / 100) + QLatin1Char(',') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return centavos < 0 ? QLatin1Char('-') + s : s;
}

}  // namespace

std::optional<qint64> ler(const QString& texto) {
    QString t = semPrefixo(texto);
    // Dots are taken as thousands separators and removed before parsing, so "1.234,50" is read as
    // 1234,50.
    t.remove(QLatin1Char('.'));
    if (t.isEmpty()) return std::nullopt;
    // Never rounded: a third decimal leaves the box unread.
    const ValorDigitado d = lerValorDigitado(t);
    if (!d) return std::nullopt;
    return d->centavos();
}

std::optional<QString> textoAoSair(const QString& texto) {
    const std::optional<qint64> c = ler(texto);
    if (!c) return std::nullopt;
    return QStringLiteral("R$ ") + milhares(*c).remove(QLatin1Char('.'));
}

QString textoAoEntrar(const QString& texto) {
    QString t = texto;
    if (t.startsWith(QLatin1String("R$ "))) t = t.mid(3);
    return t.remove(QLatin1Char('.'));
}

Resultado calcular(const QString& venda, const QString& recebido) {
    auto vazio = [](const QString& s) { return s.trimmed().isEmpty() || s.trimmed() == QLatin1String("0"); };
    // An empty or "0" box on either side gives an empty result rather than a change.
    if (vazio(venda) || vazio(recebido)) return {};
    const std::optional<qint64> s = ler(venda);
    const std::optional<qint64> r = ler(recebido);
    if (!s || !r) return {};
    return {QStringLiteral("R$") + milhares(*r - *s),
            QStringLiteral("R$") + milhares(*r) + QStringLiteral(" - R$") + milhares(*s)};
}

}  // namespace troco
