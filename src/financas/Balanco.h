#pragma once
// What clients still owe the salon against what the salon still owes its suppliers, over a
// range of due dates. Reads only.

#include <QDate>
#include <QString>

#include "Dinheiro.h"

namespace financas {

struct Balanco {
    Dinheiro receber;  // open amount of the receivables due in the range
    Dinheiro pagar;    // open amount of the payables due in the range
    Dinheiro sobra() const { return receber - pagar; }
};

// Both days included. Only open accounts count, each with what is still open on it (its
// total less what was received or paid); an account overdue before `inicio` does not count.
// Throws plataforma::DbError.
Balanco calcularBalanco(const QString& conexao, QDate inicio, QDate fim);

}  // namespace financas
