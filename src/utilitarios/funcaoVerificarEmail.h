#pragma once

#include <QString>

// A quick plausibility test: an "@" at the second position or later, then a "." at least
// two positions after it, and that "." is not the last character. Nothing else is examined.
bool funcaoVerificarEmail(const QString& texto);
