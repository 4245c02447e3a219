/*
 * Builds what the report engine prints. It supplies the per-row PIX charge rules for booklets and
 * receipts, converts the record sets into report sources with PIX attached only to the listed one,
 * and wraps the preview call and the error box.
 */
#include "Impressao.h"

#include "Identificadores.h"
#include "MessageBoxes.h"
#include "Visualizador.h"

namespace gerador {

PixDaLinha pixDoCarne() {
    return {{QStringLiteral("REC_DOCUMENTO"), QStringLiteral("REC_PARCELA"), QStringLiteral("REC_VR_TOTAL")},
            [](const QVariantList& v) -> std::optional<pix::Cobranca> {
                // v holds the row's values in the order of the column list above, so index 2 is
                // REC_VR_TOTAL. A row with no amount to charge gets no code.
                const std::optional<Dinheiro> valor = relatorios::valorACobrar(v.at(2));
                if (!valor) return std::nullopt;
                return pix::Cobranca{valor,
                                     pix::identificadorDoGerador(v.at(0).toString(),
                                                                 relatorios::numeroDaParcela(v.at(1).toString())),
                                     {}};
            }};
}

PixDaLinha pixDoRecibo(bool incluir) {
    return {{QStringLiteral("RECIBO_NUMERO"), QStringLiteral("RECIBO_VALOR")},
            [incluir](const QVariantList& v) -> std::optional<pix::Cobranca> {
                const std::optional<Dinheiro> valor = relatorios::valorACobrar(v.at(1));
                if (!incluir || !valor) return std::nullopt;
                // Number 42 pads to six digits as "RECIBO000042". An identifier the PIX rules
                // reject falls back to semIdentificador(), and the charge still carries the
                // amount.
                const QString id = QStringLiteral("RECIBO") + QStringLiteral("%1").arg(v.at(0).toLongLong(), 6, 10, QLatin1Char('0'));
                return pix::Cobranca{valor, pix::identificadorValido(id) ? id : pix::semIdentificador(), {}};
            }};
}

bool salaoTemPix() { return relatorios::dadosPixParaImpressao().has_value(); }

relatorios::Fontes fontes(const QMap<QString, Conjunto>& conjuntos, const QString& principal, const PixDaLinha& pix) {
    relatorios::Fontes f;
    for (auto it = conjuntos.cbegin(); it != conjuntos.cend(); ++it)
        f.insert(it.key(), relatorios::Fonte{it->sql, it->valores, it->conexao, {}});
    // Only the principal set receives the PIX column; a principal name absent from the map leaves
    // every source without it.
    if (f.contains(principal))
        relatorios::acrescentarPix(f[principal], relatorios::dadosPixParaImpressao(), pix.le, pix.cobranca);
    return f;
}

bool imprimir(const QString& modelo, const relatorios::Fontes& fontes, QWidget* pai) {
    return relatorios::mostrarRelatorio(modelo, fontes, pai);
}

void mostrarErro(const QString& texto, const QString& tecnico) {
    plataforma::mensagens().error(QStringLiteral("Mensagem"),
                                  texto + QStringLiteral("\r\n\r\nDados técnicos do erro: \" ") + tecnico + QLatin1Char('"'));
}

}  // namespace gerador
