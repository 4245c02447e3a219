/*
 * Builds the texts shared by the windows, and the error box of a caught database failure, which
 * joins the window's sentence to the technical line and sends both to the process's message boxes.
 */
#include "Textos.h"

#include "DbError.h"
#include "MessageBoxes.h"

namespace textos {

QString semResultado() {
    return QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");
}

QString dadosTecnicos(const QString& mensagem, bool aspaDeAbertura) {
    return QStringLiteral("Dados técnicos do erro: ") +
           (aspaDeAbertura ? QStringLiteral("\" ") : QString()) + mensagem +
           QStringLiteral("\"");
}

}  // namespace textos

namespace plataforma {

void erroDeBanco(const QString& legenda, const QString& frase, const DbError& erro,
                 bool aspaDeAbertura) {
    // "\r\r" is two carriage returns: a box that turns each into a line break, as the Qt one does,
    // shows one blank line between the sentence and the technical line.
    mensagens().error(legenda, frase + QStringLiteral("\r\r") +
                                   textos::dadosTecnicos(erro.message(), aspaDeAbertura));
}

}  // namespace plataforma
