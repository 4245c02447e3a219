#pragma once
// Small pieces every caller of the Firebird client library inside the platform shares.

#include <QString>
#include <QStringList>
#include <ibase.h>
#include <vector>

namespace plataforma {

// The client library's explanation of a status vector, one line per message.
inline QString textoDoStatus(const ISC_STATUS* status) {
    QStringList partes;
    const ISC_STATUS* p = status;
    char linha[1024];
    while (fb_interpret(linha, sizeof linha, &p) > 0) partes << QString::fromUtf8(linha);
    return partes.join(QLatin1Char('\n'));
}

// Appends a text item (cut to the 255 bytes an item can hold) to a parameter buffer.
inline void acrescentarTexto(std::vector<char>& buffer, char item, const QByteArray& valor) {
    const QByteArray v = valor.left(255);
    buffer.push_back(item);
    buffer.push_back(char(v.size()));
    buffer.insert(buffer.end(), v.begin(), v.end());
}

}  // namespace plataforma
