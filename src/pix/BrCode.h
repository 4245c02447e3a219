#pragma once
// The static PIX code ("BR Code", also given as "Pix Copia e Cola" text): the receiver's key,
// name and city, an optional amount and the transaction identifier, in the EMV format every
// Brazilian bank app reads. No bank contract, network or server: the program writes the text
// and draws its QR (Qr.h).

#include <QByteArray>
#include <QString>
#include <optional>

#include "Dinheiro.h"

namespace pix {

inline constexpr int kTamanhoNome = 25;
inline constexpr int kTamanhoCidade = 15;
// The largest amount field: 13 characters, "9999999999.99".
inline constexpr qint64 kMaximoCentavos = 999999999999;

// The salon's receiving data. The name and city are kept already transliterated and cut
// (nomeDoRecebedor, cidadeDoRecebedor); payload() still makes them fit.
struct DadosPix {
    QString chave;
    QString nome;
    QString cidade;
};

// What one code asks for.
struct Cobranca {
    std::optional<Dinheiro> valor;  // none: the payer types the amount
    QString identificador;          // Identificadores.h; empty is "***" (names nothing)
    QString descricao;              // a short text for the payer; left out when it does not fit
};

// The code's text. Throws plataforma::Recusa on anything that cannot be written: an invalid
// key, an empty name or city, an amount not above zero or above R$ 9.999.999.999,99, an
// invalid identifier.
QString payload(const DadosPix& dados, const Cobranca& cobranca);

// CRC16-CCITT (polynomial 0x1021, initial 0xFFFF) as four upper-case hexadecimal digits.
QString crc16(const QByteArray& dados);

// The text without accents (ç → c, ã → a), other characters outside printable ASCII left out,
// runs of spaces made one, trimmed and cut to `maximo` characters. Case is kept.
QString transliterar(const QString& texto, int maximo);
// The receiver's name and city as stored and written: transliterated, cut, upper case.
QString nomeDoRecebedor(const QString& texto);
QString cidadeDoRecebedor(const QString& texto);

}  // namespace pix
