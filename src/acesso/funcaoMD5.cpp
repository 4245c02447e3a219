/*
 * Hashes text into the upper-case hexadecimal MD5 digest used for permission tokens.
 */
#include "funcaoMD5.h"

#include <QCryptographicHash>

QString funcaoMD5(const QString& texto) {
    return QString::fromLatin1(
               QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex())
        .toUpper();
}
