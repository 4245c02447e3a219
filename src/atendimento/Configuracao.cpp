/*
 * Reads one setting's stored text by comparing uppercased stored keys with the uppercased key, so
 * any case matches.
 */
#include "Configuracao.h"

#include "Consultas.h"

namespace atendimento {

QString configuracaoGravada(const QString& conexao, const QString& chave) {
    return sql::valor(conexao, QStringLiteral("SELECT FIRST 1 VALOR FROM CONFIGURACOES WHERE UPPER(CHAVE) = :k"),
                      {{QStringLiteral("k"), chave.toUpper()}})
        .toString();
}

}  // namespace atendimento
