#pragma once
// An amount of money in whole centavos: what every grid, notice, box and rule of the program
// computes with and shows money through.

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

// How a product is rounded to the centavo.
enum class Arredondamento {
    MeioParaCima,  // to the nearest, a half away from zero (12,5 → 13; −12,5 → −13)
    MeioParaPar,   // to the nearest, a half to the even centavo (12,5 → 12; 13,5 → 14)
    Truncar,       // toward zero (12,9 → 12)
};

// An amount of money in whole centavos. It becomes a double only at the database boundary
// (plataforma::toCents / fromCents).
class Dinheiro {
public:
    constexpr Dinheiro() = default;
    static constexpr Dinheiro deCentavos(qint64 centavos) { return Dinheiro(centavos); }
    // The nearest centavo of an amount in reais (a half away from zero).
    static Dinheiro deReais(double reais);
    // A value read from the database (DECIMAL arrives as a double; null is zero).
    static Dinheiro doBanco(const QVariant& valor);

    // Parses what a user types or what the program shows: an optional "R$" (any case), an
    // optional sign, the reais and up to any number of decimals after a comma (rounded to the
    // centavo, a half away from zero). Thousands dots are accepted when a decimal comma
    // follows them and they group by three ("R$ 1.234,50"); without a comma a single dot is
    // the decimal separator ("1234.5"). The empty text is zero. Anything else, or more than
    // 16 digits of reais, gives nothing.
    static std::optional<Dinheiro> deTexto(const QString& texto);

    constexpr qint64 centavos() const { return m_centavos; }
    double reais() const { return double(m_centavos) / 100.0; }
    QVariant paraBanco() const;

    // "R$ 1.234,50", "R$ -5,00": the read-only displays.
    QString exibicao() const;
    // "1234,50", "-5,00", "0,00": the text of a money entry box.
    QString entrada() const;

    // The amount times a factor, rounded to the centavo as asked. The product is taken to
    // six decimals of a centavo first, so that 10 % of 1,05 is the half 10,5 centavos and
    // not a binary neighbour of it.
    Dinheiro vezes(double fator, Arredondamento modo) const;
    // The given percentage of the amount (10.0 is ten per cent), rounded as asked.
    Dinheiro porcentagem(double percentual, Arredondamento modo) const;

    constexpr Dinheiro operator-() const { return Dinheiro(-m_centavos); }
    constexpr Dinheiro operator+(Dinheiro o) const { return Dinheiro(m_centavos + o.m_centavos); }
    constexpr Dinheiro operator-(Dinheiro o) const { return Dinheiro(m_centavos - o.m_centavos); }
    constexpr Dinheiro& operator+=(Dinheiro o) {
        m_centavos += o.m_centavos;
        return *this;
    }
    constexpr Dinheiro& operator-=(Dinheiro o) {
        m_centavos -= o.m_centavos;
        return *this;
    }
    constexpr auto operator<=>(const Dinheiro&) const = default;
    constexpr bool positivo() const { return m_centavos > 0; }
    constexpr bool zero() const { return m_centavos == 0; }

private:
    constexpr explicit Dinheiro(qint64 c) : m_centavos(c) {}
    qint64 m_centavos = 0;
};

// The largest amount a money column (DECIMAL(15,2)) holds: R$ 9.999.999.999.999,99.
inline constexpr qint64 kMaximoCentavosDaColuna = 999999999999999;

// What a user typed into a money box, read exactly: the amount, or nothing with the reason
// (erro) to show. It converts like a std::optional<Dinheiro>.
struct ValorDigitado : std::optional<Dinheiro> {
    QString erro;
    // A text refused, with the message naming the limit.
    static ValorDigitado recusado(const QString& texto, const QString& rotulo = {},
                                  qint64 maximoCentavos = kMaximoCentavosDaColuna);
};

// The one reading of a money box when its value is taken (to be saved or used): the forms
// Dinheiro::deTexto reads, but never rounded or changed: more than two decimals, a text that
// is not an amount, or an amount (of either sign) above `maximo` is refused with a message
// naming the limit ("... no máximo duas casas decimais, até R$ 9.999.999.999.999,99."). The
// empty text is zero. `rotulo` names the box in the message when given.
ValorDigitado lerValorDigitado(const QString& texto, const QString& rotulo = {},
                               qint64 maximoCentavos = kMaximoCentavosDaColuna);

// For QCOMPARE and qDebug.
char* toString(const Dinheiro& d);
