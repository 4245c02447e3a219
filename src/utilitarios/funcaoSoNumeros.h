#pragma once

#include <QString>

// The text made of the digits "0" to "9" of the given text, in order (no other numeric
// characters count). Any length is accepted.
QString funcaoSoNumeros(const QString& texto);
