#pragma once

#include <QString>
#include <QStringList>

// The 27 states of Brazil (the Federal District included), in the order the salon's
// drop-down lists show them, with their names.
namespace estados {

struct Estado {
    const char* sigla;
    const char* nome;  // UTF-8
};

// The states in list order.
const Estado* begin();
const Estado* end();

// The abbreviations in list order ("AC", "AL", ..., "TO").
QStringList siglas();

}  // namespace estados
