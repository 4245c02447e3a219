#include "DadosDoSalao.h"

#include "Consultas.h"

namespace pix {

std::optional<DadosPix> dadosPixDoSalao(const QString& conexao) {
    const sql::Linhas l = sql::linhas(
        conexao, QStringLiteral("SELECT FIRST 1 EMP_PIX_CHAVE, EMP_PIX_NOME, EMP_PIX_CIDADE FROM EMPRESA"));
    if (l.vazio()) return std::nullopt;
    const QString chave = l.linhas[0][0].toString().trimmed();
    if (chave.isEmpty()) return std::nullopt;
    return DadosPix{chave, l.linhas[0][1].toString().trimmed(), l.linhas[0][2].toString().trimmed()};
}

}  // namespace pix
