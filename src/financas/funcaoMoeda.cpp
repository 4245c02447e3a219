#include "funcaoMoeda.h"

#include <QLocale>
#include <cmath>

namespace funcaoMoeda {

std::optional<double> converterTexto(const QString& texto) {
    QString t = texto.isEmpty() ? QStringLiteral("0") : texto;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    t.remove(QLatin1Char('R'));
    t.remove(QLatin1Char('r'));
    t.remove(QLatin1Char('$'));
    t = t.trimmed();
    // Only commas are left as separators; the C locale reads the one decimal point and
    // refuses a second one.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString formatar(double valor) {
    QString t = Dinheiro::deReais(valor).entrada();
    return QStringLiteral("R$ ") + t;
}

}  // namespace funcaoMoeda
