#pragma once

#include <QString>

// "(" + the first two digits + ") " + the digits from the third to the eleventh. No dash;
// later digits are dropped; fewer digits give shorter parts ("() " for none).
QString funcaoFormatarTelefone(const QString& texto);
