/*
 * Spells an amount of money in Portuguese words. funcaoMoedaExtenso splits a double into whole
 * reais and rounded centavos and passes the total in centavos to funcaoMoedaExtensoCentavos. That
 * function walks the reais in groups of three digits from the units upward and names each group
 * with palavrasDoGrupo and the word tables. It then joins the groups with commas, picks the
 * currency word and appends the centavos.
 */
#include "funcaoMoedaExtenso.h"

#include <QStringList>
#include <cfenv>
#include <cmath>

const QString ERRO_VALOR_SUPERIOR = QStringLiteral("Erro: valor superior a 999 trilhões.");
const QString ERRO_VALOR_NEGATIVO = QStringLiteral("Erro: valor negativo.");
const QString ERRO_VALOR_INVALIDO = QStringLiteral("Erro: valor inválido.");

namespace {

constexpr qint64 MAXIMO_REAIS = 999'999'999'999'999;  // 15 digits

const char16_t* const UNIDADES[20] = {
    u"",         u"um",     u"dois",      u"três",      u"quatro",  u"cinco",    u"seis",
    u"sete",     u"oito",   u"nove",      u"dez",       u"onze",    u"doze",     u"treze",
    u"quatorze", u"quinze", u"dezesseis", u"dezessete", u"dezoito", u"dezenove",
};
const char16_t* const CENTENAS[10] = {
    u"",           u"cento",      u"duzentos",   u"trezentos",  u"quatrocentos",
    u"quinhentos", u"seiscentos", u"setecentos", u"oitocentos", u"novecentos",
};
const char16_t* const DEZENAS[10] = {
    u"",          u"",         u"vinte",   u"trinta",  u"quarenta",
    u"cinquenta", u"sessenta", u"setenta", u"oitenta", u"noventa",
};
const char16_t* const SINGULAR[5] = {u"", u"mil", u"milhão", u"bilhão", u"trilhão"};
const char16_t* const PLURAL[5] = {u"", u"mil", u"milhões", u"bilhões", u"trilhões"};

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

// The words of a group of three digits (1 to 999), without its scale word.
QString palavrasDoGrupo(int n) {
    // A hundred on its own is "cem"; 101 to 199 take "cento" from CENTENAS.
    if (n == 100) return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100) partes << s(CENTENAS[n / 100]);
    const int r = n % 100;
    if (r >= 20) {
        partes << s(DEZENAS[r / 10]);
        if (r % 10 != 0) partes << s(UNIDADES[r % 10]);
    } else if (r >= 1) {
        partes << s(UNIDADES[r]);
    }
    // 125 collects "cento", "vinte" and "cinco", which join as "cento e vinte e cinco".
    return partes.join(QStringLiteral(" e "));
}

}  // namespace

QString funcaoMoedaExtensoCentavos(qint64 centavos) {
    if (centavos < 0) return ERRO_VALOR_NEGATIVO;
    if (centavos == 0) return QStringLiteral("zero");
    qint64 inteiro = centavos / 100;
    const int fracao = int(centavos % 100);
    // Checked after the split, so only the reais bound the range and the centavos of the largest
    // amount still pass.
    if (inteiro > MAXIMO_REAIS) return ERRO_VALOR_SUPERIOR;

    QString r;
    bool ultimoGrupoUm = false;       // the units group is exactly one
    bool unidadesOuMilhares = false;  // the units or thousands groups hold something
    // k counts the groups from the units (0) up to trillions (4), and the 15-digit bound keeps it
    // inside the scale tables.
    for (int k = 0; inteiro > 0; ++k, inteiro /= 1000) {
        const int n = int(inteiro % 1000);
        if (n != 0) {
            QString w = palavrasDoGrupo(n);
            // A group of one at k ≥ 1 takes the singular scale word ("um milhão"); at k 0 it only
            // marks the "real" ending.
            if (n == 1) {
                if (k >= 1)
                    w += QLatin1Char(' ') + s(SINGULAR[k]);
                else
                    ultimoGrupoUm = true;
            } else if (k >= 1) {
                w += QLatin1Char(' ') + s(PLURAL[k]);
            }
            // Groups are found from the units upward, so each new one goes in front: 2500 gives
            // "quinhentos", then "dois mil, quinhentos".
            r = r.isEmpty() ? w : w + QStringLiteral(", ") + r;
        }
        if (k <= 1 && !r.isEmpty()) unidadesOuMilhares = true;
    }
    if (!r.isEmpty()) {
        // "real" when the units group is one, "reais" when the units or thousands group has words,
        // otherwise "de reais": 1 000 000 gives "um milhão de reais".
        if (ultimoGrupoUm)
            r += QStringLiteral(" real");
        else if (unidadesOuMilhares)
            r += QStringLiteral(" reais");
        else
            r += QStringLiteral(" de reais");
    }

    if (fracao != 0) {
        // With centavos alone, 50 gives "cinquenta centavos" with no leading "e".
        if (!r.isEmpty()) r += QStringLiteral(" e ");
        if (fracao == 1) {
            r += QStringLiteral("um centavo");
        } else {
            if (fracao <= 19) {
                r += s(UNIDADES[fracao]);
            } else {
                r += s(DEZENAS[fracao / 10]);
                if (fracao % 10 != 0) r += QStringLiteral(" e ") + s(UNIDADES[fracao % 10]);
            }
            r += QStringLiteral(" centavos");
        }
    }
    return r;
}

QString funcaoMoedaExtenso(double valor) {
    if (std::isnan(valor)) return ERRO_VALOR_INVALIDO;
    // Tested before the sign, so -0.0 also gives "zero".
    if (valor == 0) return QStringLiteral("zero");
    if (valor < 0) return ERRO_VALOR_NEGATIVO;
    // From one thousand trillion on (infinity included) the whole part has over 15 digits.
    if (valor >= double(MAXIMO_REAIS) + 1.0) return ERRO_VALOR_SUPERIOR;
    const double inteiro = std::trunc(valor);
    // Ties to even, whatever rounding mode the process has set.
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // 2,125 leaves 0,125 × 100 = 12,5, which ties to even as 12 centavos. The saved mode is
    // restored right after, so the caller's rounding is left as it was.
    const double fracao = std::nearbyint((valor - inteiro) * 100.0);
    std::fesetround(modo);
    // A fraction that rounds to 100 carries into the reais here; with at most 15 digits of reais
    // the product fits in qint64.
    return funcaoMoedaExtensoCentavos(qint64(inteiro) * 100 + qint64(fracao));
}
