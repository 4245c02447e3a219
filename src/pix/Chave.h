#pragma once
// The salon's PIX key: what kind it is, whether it is well formed, and the form it is stored
// and written in the code (digits only for CPF and CNPJ, lower case for e-mail and random keys,
// "+55" and the digits for a mobile).

#include <QString>

namespace pix {

enum class TipoChave { Cpf, Cnpj, Email, Celular, Aleatoria };

struct ChaveConferida {
    QString chave;  // normalised: as stored and as written in the code
    TipoChave tipo = TipoChave::Cpf;
};

// Checks a key as typed (punctuation of CPF, CNPJ and telephone allowed) and returns it
// normalised with its kind, or throws plataforma::Recusa (field EMP_PIX_CHAVE) with the
// reason in Portuguese. Eleven digits are always a CPF: when its check digits fail the text
// says "para telefone use +55…". A CNPJ may hold letters in its first twelve characters.
ChaveConferida conferirChave(const QString& texto);

// "CPF", "CNPJ", "E-mail", "Celular", "Aleatória": what the windows show.
QString nomeDoTipo(TipoChave tipo);
// "CPF", "CNPJ", "EMAIL", "CELULAR", "ALEATORIA": what the database keeps.
QString codigoDoTipo(TipoChave tipo);

// The key with its middle hidden ("123***01"), for the program's log.
QString chaveMascarada(const QString& chave);

inline constexpr int kTamanhoMaximoChave = 77;

}  // namespace pix
