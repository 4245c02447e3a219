#pragma once
// Small pieces every caller of the Firebird client library inside the platform shares.

#include <QString>
#include <QStringList>
#include <ibase.h>
#include <vector>

#include "Engine.h"

namespace plataforma {

// The client library's explanation of a status vector, one line per message.
inline QString textoDoStatus(const ISC_STATUS* status) {
    QStringList partes;
    const ISC_STATUS* p = status;
    char linha[1024];
    while (fb_interpret(linha, sizeof linha, &p) > 0) partes << QString::fromUtf8(linha);
    return partes.join(QLatin1Char('\n'));
}

// Whether a status vector says the connection is gone, by any of its error codes (the
// server's words come first, the client library's last: "Error reading data from the
// connection" follows "Unable to complete network request").
inline ConnectionState estadoDoStatus(const ISC_STATUS* status) {
    const ISC_STATUS* p = status;
    const ISC_STATUS* const fim = status + ISC_STATUS_LENGTH;
    while (p < fim && *p != isc_arg_end) {
        const ISC_STATUS tipo = *p++;
        if (p >= fim) break;
        if (tipo == isc_arg_gds) {
            const ConnectionState e = connectionStateForCode(long(*p));
            if (e != ConnectionState::Alive) return e;
        }
        p += tipo == isc_arg_cstring ? 2 : 1;
    }
    return ConnectionState::Alive;
}

// Appends a text item (cut to the 255 bytes an item can hold) to a parameter buffer.
inline void acrescentarTexto(std::vector<char>& buffer, char item, const QByteArray& valor) {
    const QByteArray v = valor.left(255);
    buffer.push_back(item);
    buffer.push_back(char(v.size()));
    buffer.insert(buffer.end(), v.begin(), v.end());
}

}  // namespace plataforma
