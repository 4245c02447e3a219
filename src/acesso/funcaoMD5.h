#pragma once

#include <QString>

// The MD5 digest of the text's UTF-8 bytes (plain ASCII for the permission tokens) as 32
// upper-case hexadecimal digits.
QString funcaoMD5(const QString& texto);
