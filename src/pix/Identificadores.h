#pragma once
// The transaction identifier a PIX code carries (field 05 of its additional data): it names
// what the payment is for, so the owner can match the bank statement with the cash book line
// by line. One to 25 letters and digits; "***" when the code names nothing.

#include <QString>

namespace pix {

inline constexpr int kTamanhoIdentificador = 25;
// The identifier of a code that names nothing.
QString semIdentificador();

// An attendance: "ATE" and its code, at least six digits ("ATE000123").
QString identificadorDoAtendimento(int atendimento);
// An instalment of a receivable: "CR", the receivable's code (at least six digits), "P" and
// the instalment's number (at least two digits): "CR000123P02".
QString identificadorDaConta(int conta, int parcela);
// A slip of the booklet generator: "GC", the document (its letters and digits only, upper
// case), "P" and the instalment (at least two digits); the document is cut so the whole
// fits in 25 characters.
QString identificadorDoGerador(const QString& documento, int parcela);

// Whether the text may stand as an identifier (1 to 25 ASCII letters and digits, or "***").
bool identificadorValido(const QString& identificador);

}  // namespace pix
