#include "DadosDoSalao.h"

#include "BrCode.h"
#include "Consultas.h"

namespace pix {

std::optional<DadosPix> dadosPixDoSalao(const QString& conexao) {
    // A receiver's name or city left empty (a row written by other means than the company
    // window, which always stores them) is the company's trade name or city, as the window
    // offers them.
    const sql::Linhas l = sql::linhas(
        conexao, QStringLiteral("SELECT FIRST 1 EMP_PIX_CHAVE, COALESCE(NULLIF(TRIM(EMP_PIX_NOME), ''), EMP_APELIDO), "
                                "COALESCE(NULLIF(TRIM(EMP_PIX_CIDADE), ''), EMP_CIDADE) FROM EMPRESA"));
    if (l.vazio()) return std::nullopt;
    const QString chave = l.linhas[0][0].toString().trimmed();
    if (chave.isEmpty()) return std::nullopt;
    return DadosPix{chave, nomeDoRecebedor(l.linhas[0][1].toString()), cidadeDoRecebedor(l.linhas[0][2].toString())};
}

}  // namespace pix
