#pragma once

#include <QString>

// "99999-999" of a CEP stored as its 8 digits; anything else exactly as stored.
QString funcaoFormatarCEP(const QString& texto);
