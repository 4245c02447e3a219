/*
 * Splits a debt into dated instalments without touching a database. gerarPlano checks the input,
 * derives one equal instalment (whole centavos, or arredondarCincoCentavos on the quotient), gives
 * the last one whatever remains of the total, cost and commission, and dates each with
 * vencimentoDaParcela. cicloDoNome maps drop-down text to a Ciclo by its position in
 * nomesDosCiclos, so that list's order must match the enum's.
 */
#include "PlanoParcelas.h"

#include <cfenv>
#include <cmath>

namespace financas {

const QStringList& nomesDosCiclos() {
    static const QStringList n = {QStringLiteral("ANUAL"),     QStringLiteral("SEMESTRAL"),
                                  QStringLiteral("TRIMESTRAL"), QStringLiteral("BIMESTRAL"),
                                  QStringLiteral("MENSAL"),    QStringLiteral("QUINZENAL"),
                                  QStringLiteral("SEMANAL")};
    return n;
}

Ciclo cicloDoNome(const QString& nome) {
    // The name is trimmed and upper-cased first, so " mensal " finds index 4, Ciclo::Mensal; an
    // unknown name gives -1 and falls back to Mensal.
    const int i = nomesDosCiclos().indexOf(nome.trimmed().toUpper());
    return i < 0 ? Ciclo::Mensal : Ciclo(i);
}

QDate vencimentoDaParcela(QDate primeiro, Ciclo ciclo, int k) {
    // k = 1 gives zero steps, the first date itself; 31 January monthly gives 28 or 29 February
    // for k = 2 and 31 March for k = 3, because each date is counted from the first.
    const int passos = k - 1;
    switch (ciclo) {
        case Ciclo::Anual: return primeiro.addYears(passos);
        case Ciclo::Semestral: return primeiro.addMonths(6 * passos);
        case Ciclo::Trimestral: return primeiro.addMonths(3 * passos);
        case Ciclo::Bimestral: return primeiro.addMonths(2 * passos);
        case Ciclo::Mensal: return primeiro.addMonths(passos);
        case Ciclo::Quinzenal: return primeiro.addDays(14 * passos);
        case Ciclo::Semanal: return primeiro.addDays(7 * passos);
    }
    return primeiro;
}

qint64 arredondarCincoCentavos(double x) {
    // x * 20 needs at most 58 bits of mantissa: exact in the 64-bit long double, so the
    // tie-to-even below judges the double's exact value.
    const long double vinte = static_cast<long double>(x) * 20.0L;
    // nearbyintl follows the current rounding mode, so nearest (ties to even) is set for this call
    // and the caller's mode restored. 33,3333… × 20 = 666,67, rounded to 667, × 5 = 3335 centavos.
    const int antes = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double k = std::nearbyintl(vinte);
    std::fesetround(antes);
    return static_cast<qint64>(k) * 5;
}

std::variant<std::vector<ParcelaDoPlano>, plataforma::Recusa> gerarPlano(const DadosDoPlano& d) {
    const int n = d.quantidade;
    if (n < 1 || n > kMaximoDeParcelas)
        return plataforma::Recusa{QStringLiteral("A quantidade de parcelas deve ser de 1 a %1.")
                                 .arg(kMaximoDeParcelas)};
    if (!d.total.positivo()) return plataforma::Recusa{QStringLiteral("Informe o valor total da dívida.")};
    if (d.custo.centavos() < 0 || d.comissao.centavos() < 0)
        return plataforma::Recusa{
            QStringLiteral("O valor de custo e a comissão não podem ser negativos.")};
    if (!d.primeiroVencimento.isValid())
        return plataforma::Recusa{QStringLiteral("Informe a data do primeiro vencimento.")};

    // 100,00 in 3 gives 33,35, 33,35 and a last of 33,30 in five-centavo steps; in centavos, 10000
    // / 3 = 3333, so 33,33, 33,33 and 33,34.
    const Dinheiro parcela = Dinheiro::deCentavos(
        d.aoCentavo ? d.total.centavos() / n : arredondarCincoCentavos(d.total.reais() / double(n)));
    const Dinheiro ultima = d.total - Dinheiro::deCentavos(parcela.centavos() * (n - 1));
    // 0,10 in 3 rounds each to 0,05 and leaves 0,00 for the last, so it is refused; one instalment
    // skips the first test, being the last.
    if ((n > 1 && !parcela.positivo()) || !ultima.positivo())
        return plataforma::Recusa{
            QStringLiteral("O valor total de %1 não pode ser dividido em %2 parcelas: cada "
                           "parcela precisa ser maior que zero. Diminua a quantidade de "
                           "parcelas.")
                .arg(d.total.exibicao())
                .arg(n)};
    // Integer division: a cost of 10,00 in 3 gives 333 centavos each and 334 on the last.
    const qint64 custo = d.custo.centavos() / n;
    const qint64 comissao = d.comissao.centavos() / n;

    std::vector<ParcelaDoPlano> plano;
    plano.reserve(std::size_t(n));
    for (int k = 1; k <= n; ++k) {
        const bool ehUltima = k == n;
        ParcelaDoPlano p;
        p.rotulo = QStringLiteral("%1/%2").arg(k).arg(n);
        p.vencimento = vencimentoDaParcela(d.primeiroVencimento, d.ciclo, k);
        p.total = ehUltima ? ultima : parcela;
        p.custo = Dinheiro::deCentavos(ehUltima ? d.custo.centavos() - custo * (n - 1) : custo);
        p.comissao = Dinheiro::deCentavos(ehUltima ? d.comissao.centavos() - comissao * (n - 1)
                                                   : comissao);
        plano.push_back(p);
    }
    return plano;
}

}  // namespace financas
