#pragma once
// A general setting as stored, read without creating it (a database without the setting gets
// the caller's default).

#include <QString>

namespace atendimento {

// The stored text of the setting `chave` (any case), or an empty text when there is none.
QString configuracaoGravada(const QString& conexao, const QString& chave);

}  // namespace atendimento
