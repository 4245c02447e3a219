#pragma once
// The texts that every window shares, and the one error box of a caught database failure.

#include <QString>

namespace plataforma {
class DbError;
}

namespace textos {

// "Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"
QString semResultado();
// The technical line of an error box: "Dados técnicos do erro: \" " + message + "\"".
// Some windows write it without the opening quote and blank.
QString dadosTecnicos(const QString& mensagem, bool aspaDeAbertura = true);

}  // namespace textos

namespace plataforma {

// The error box of a caught database failure: the window's sentence, two line breaks and
// the technical line, with the window's caption.
void erroDeBanco(const QString& legenda, const QString& frase, const DbError& erro,
                 bool aspaDeAbertura = true);

}  // namespace plataforma
