#pragma once
// The figures of the main window's notices panel, counted for one day: clients' birthdays,
// receivables and payables falling due, and products below their minimum stock.

#include <QDate>
#include <QString>

#include "Dinheiro.h"

namespace avisos {

struct Avisos {
    int aniversariantesHoje = 0;
    int aniversariantesNoMes = 0;
    // The full amount of every instalment not yet fully settled falling due that day, or in
    // that month; one with nothing received yet (no amount) counts as open.
    Dinheiro receberHoje;
    Dinheiro receberNoMes;
    Dinheiro pagarHoje;
    Dinheiro pagarNoMes;
    int produtosAbaixoDoMinimo = 0;
};

// Every figure for the day `hoje`; the products below their minimum are those the product
// search opens on when the notice is clicked. Throws plataforma::DbError when one cannot be
// read.
Avisos lerAvisos(const QString& conexao, const QDate& hoje);

}  // namespace avisos
