#include "Rateio.h"

#include <algorithm>

namespace financas {

namespace {

// numerador / denominador rounded to the nearest integer, a half away from zero; the
// denominator is positive.
qint64 dividirArredondando(__int128 numerador, __int128 denominador) {
    const bool negativo = numerador < 0;
    const __int128 n = negativo ? -numerador : numerador;
    const __int128 q = (2 * n + denominador) / (2 * denominador);
    return qint64(negativo ? -q : q);
}

// The rounded share of `parte` that goes with `quitado` of `total`.
qint64 parteAcumulada(qint64 parte, qint64 total, qint64 quitado) {
    const qint64 q = std::clamp<qint64>(quitado, 0, total);
    return dividirArredondando(__int128(parte) * q, total);
}

}  // namespace

Dinheiro parteProporcional(Dinheiro parte, Dinheiro total, Dinheiro quitado, Dinheiro valor) {
    if (total.centavos() <= 0) return {};
    const qint64 t = total.centavos();
    const qint64 antes = quitado.centavos();
    return Dinheiro::deCentavos(parteAcumulada(parte.centavos(), t, antes + valor.centavos()) -
                                parteAcumulada(parte.centavos(), t, antes));
}

Parcelas ratear(const ContaRateada& conta, Dinheiro valor) {
    return {parteProporcional(conta.custo, conta.total, conta.quitado, valor),
            parteProporcional(conta.comissao, conta.total, conta.quitado, valor)};
}

Parcelas ratear(const std::vector<ParteDaConta>& partes) {
    Parcelas soma;
    for (const ParteDaConta& p : partes) {
        const Parcelas daConta = ratear(p.conta, p.valor);
        soma.custo += daConta.custo;
        soma.comissao += daConta.comissao;
    }
    return soma;
}

}  // namespace financas
