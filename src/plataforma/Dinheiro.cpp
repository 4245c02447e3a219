/*
 * Moves money amounts in whole centavos to and from database values and text, formats them for
 * entry boxes and displays, and scales them with a chosen rounding. deTexto is the lenient parser.
 * lerValorDigitado first refuses more than two decimals, then calls deTexto and bounds the result,
 * so typed values are never rounded.
 */
#include "Dinheiro.h"

#include <QRegularExpression>
#include <cmath>
#include <cstring>

#include "Dataset.h"

Dinheiro Dinheiro::deReais(double reais) {
    // NaN or infinity becomes zero instead of reaching toCents.
    if (!std::isfinite(reais)) return {};
    return Dinheiro(plataforma::toCents(QVariant(reais)));
}

Dinheiro Dinheiro::doBanco(const QVariant& valor) {
    return Dinheiro(plataforma::toCents(valor));
}

QVariant Dinheiro::paraBanco() const {
    return plataforma::fromCents(m_centavos);
}

std::optional<Dinheiro> Dinheiro::deTexto(const QString& texto) {
    QString t = texto;
    t.remove(QLatin1Char('R'));
    t.remove(QLatin1Char('r'));
    t.remove(QLatin1Char('$'));
    t = t.trimmed();
    if (t.isEmpty()) return Dinheiro();
    // The comma form allows digits grouped by three with dots, or plain digits: "-1.234,567"
    // captures "-", "1.234" and "567".
    static const QRegularExpression comVirgula(
        QStringLiteral(R"(^([+-]?)(\d{1,3}(?:\.\d{3})+|\d*),(\d*)$)"));
    static const QRegularExpression semVirgula(QStringLiteral(R"(^([+-]?)(\d*)(?:\.(\d*))?$)"));
    QRegularExpressionMatch m = comVirgula.match(t);
    if (!m.hasMatch()) m = semVirgula.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QString inteiros = m.captured(2).remove(QLatin1Char('.'));
    const QString decimais = m.captured(3);
    if (inteiros.isEmpty() && decimais.isEmpty()) return std::nullopt;
    // Sixteen digits times 100 still fit in qint64.
    if (inteiros.size() > 16) return std::nullopt;
    qint64 c = inteiros.isEmpty() ? 0 : inteiros.toLongLong() * 100;
    c += decimais.left(2).leftJustified(2, QLatin1Char('0')).toInt();
    // A third decimal of 5 or more rounds the centavo up: "-1.234,567" gives 123400 + 56 + 1 =
    // 123457, and the sign makes it -123457.
    if (decimais.size() > 2 && decimais.at(2) >= QLatin1Char('5')) c += 1;
    return Dinheiro(m.captured(1) == QLatin1String("-") ? -c : c);
}

QString Dinheiro::entrada() const {
    // The magnitude is taken in unsigned arithmetic, so even the most negative qint64 does not
    // overflow when negated.
    const quint64 a = m_centavos < 0 ? quint64(0) - quint64(m_centavos) : quint64(m_centavos);
    return (m_centavos < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) +
           QLatin1Char(',') + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

QString Dinheiro::exibicao() const {
    const quint64 a = m_centavos < 0 ? quint64(0) - quint64(m_centavos) : quint64(m_centavos);
    QString reais = QString::number(a / 100);
    // Dots are inserted from the right every three digits: "1234567" becomes "1234.567" at i=4,
    // then "1.234.567" at i=1.
    for (qsizetype i = reais.size() - 3; i > 0; i -= 3) reais.insert(i, QLatin1Char('.'));
    return QStringLiteral("R$ ") + (m_centavos < 0 ? QStringLiteral("-") : QString()) + reais +
           QLatin1Char(',') + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

namespace {

qint64 arredondar(long double x, Arredondamento modo) {
    // Six decimals of a centavo absorb the binary noise of the factor.
    if (std::fabs(x) < 1e12L) x = std::round(x * 1e6L) / 1e6L;
    switch (modo) {
        case Arredondamento::MeioParaCima:
            return qint64(std::llround(x));
        case Arredondamento::MeioParaPar: {
            const long double baixo = std::floor(x);
            const long double resto = x - baixo;
            if (resto > 0.5L) return qint64(baixo) + 1;
            if (resto < 0.5L) return qint64(baixo);
            // An exact half goes to the even neighbour for negative values too: -12.5 floors to
            // -13, which is odd, so the result is -12.
            return std::fmod(baixo, 2.0L) == 0 ? qint64(baixo) : qint64(baixo) + 1;
        }
        case Arredondamento::Truncar:
            return qint64(std::trunc(x));
    }
    return 0;
}

}  // namespace

Dinheiro Dinheiro::vezes(double fator, Arredondamento modo) const {
    return Dinheiro(arredondar((long double)m_centavos * fator, modo));
}

Dinheiro Dinheiro::porcentagem(double percentual, Arredondamento modo) const {
    return Dinheiro(arredondar((long double)m_centavos * percentual / 100.0L, modo));
}

ValorDigitado lerValorDigitado(const QString& texto, const QString& rotulo, qint64 maximoCentavos) {
    ValorDigitado r;
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("R$"), Qt::CaseInsensitive)) t = t.mid(2).trimmed();
    // The decimals are those after the comma, or after a lone dot when there is no comma.
    const qsizetype virgula = t.lastIndexOf(QLatin1Char(','));
    // A dot counts as the separator only when it is the only dot, so "1.234.567" gets no decimal
    // count check.
    const qsizetype ponto = t.count(QLatin1Char('.')) == 1 ? t.indexOf(QLatin1Char('.')) : -1;
    const qsizetype separador = virgula >= 0 ? virgula : ponto;
    // "1,005" has three digits after the comma and is refused here, where deTexto alone would
    // round it to 1,01.
    const bool decimaisDemais = separador >= 0 && t.size() - separador - 1 > 2;
    const std::optional<Dinheiro> d = decimaisDemais ? std::nullopt : Dinheiro::deTexto(t);
    if (d && (d->centavos() <= maximoCentavos && d->centavos() >= -maximoCentavos)) {
        // Only the optional base is assigned, so erro stays empty on success.
        static_cast<std::optional<Dinheiro>&>(r) = d;
        return r;
    }
    return ValorDigitado::recusado(texto, rotulo, maximoCentavos);
}

ValorDigitado ValorDigitado::recusado(const QString& texto, const QString& rotulo, qint64 maximoCentavos) {
    ValorDigitado r;
    const QString onde = rotulo.isEmpty() ? QString() : QStringLiteral(" em \"%1\"").arg(rotulo);
    r.erro = QStringLiteral("O valor informado%1 (\"%2\") não foi aceito: informe no máximo duas casas "
                            "decimais, até %3.")
                 .arg(onde, texto.trimmed(), Dinheiro::deCentavos(maximoCentavos).exibicao());
    return r;
}

char* toString(const Dinheiro& d) {
    const QByteArray t = d.exibicao().toUtf8();
    // The caller owns this new[] buffer; the copy includes the terminating zero.
    char* r = new char[t.size() + 1];
    std::memcpy(r, t.constData(), t.size() + 1);
    return r;
}
