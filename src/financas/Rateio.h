#pragma once
// The share of an account's cost and commission that goes with each amount received or paid
// on it. One rule for every booking: the share follows the part of the account's total the
// amount settles, computed exactly in whole centavos and rounded to the centavo (a half away
// from zero) once per figure.

#include <vector>

#include "funcaoMoeda.h"

namespace financas {

// An account as the shares see it: one receivable or payable, or the sum of a client's or
// supplier's open ones.
struct ContaRateada {
    Dinheiro total;     // the account's total (REC_VR_TOTAL / PAG_VR_TOTAL, or their sum)
    Dinheiro custo;     // its cost (REC_VR_CUSTO / PAG_VR_CUSTO, or their sum)
    Dinheiro comissao;  // its commission (REC_COMISSAO; payables have none)
    Dinheiro quitado;   // what was received or paid on it before this amount
};

struct Parcelas {
    Dinheiro custo;
    Dinheiro comissao;
};

// The share of `parte` (a cost or a commission) that goes with `valor` received or paid on
// an account of `total` of which `quitado` was settled before. Zero when the total is 0 or
// less. The settled part counts up to the total (what goes beyond carries no share), and the
// share is the rounded share of everything settled after this amount less the rounded share
// of what was settled before it: so the amount that settles the account takes the remainder,
// and the shares of all its amounts add up exactly to `parte`.
Dinheiro parteProporcional(Dinheiro parte, Dinheiro total, Dinheiro quitado, Dinheiro valor);

// Cost and commission shares of `valor` received or paid on the account.
Parcelas ratear(const ContaRateada& conta, Dinheiro valor);

// One account's part of an amount spread over several accounts.
struct ParteDaConta {
    ContaRateada conta;  // its own total, cost, commission and what was settled before
    Dinheiro valor;      // the part of the amount that went to it
};
// The cost and commission of an amount spread over several accounts: the sum of each
// account's own share, so over the life of the accounts the shares add up to their figures.
Parcelas ratear(const std::vector<ParteDaConta>& partes);

}  // namespace financas
