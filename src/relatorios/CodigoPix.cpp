/*
 * Builds the PIX_QR column and the small helpers that decide what a row charges. acrescentarPix
 * registers a worked-out column whose closure holds copies of the salon's data and of the row's
 * charge function. Missing data, a row that charges nothing, or an exception while writing the
 * code all give an empty string, so the QR item prints nothing.
 */
#include "CodigoPix.h"

#include <exception>

#include "DadosDoSalao.h"

namespace relatorios {

void acrescentarPix(Fonte& f, const std::optional<pix::DadosPix>& dados, const QStringList& le,
                    const CobrancaDaLinha& cobranca) {
    Calculada c;
    c.le = le;
    c.valor = [dados, cobranca](const QVariantList& valores) -> QVariant {
        if (!dados) return QString();
        const std::optional<pix::Cobranca> pedido = cobranca(valores);
        if (!pedido) return QString();
        try {
            return pix::payload(*dados, *pedido);
        } catch (const std::exception&) {
            return QString();
        }
    };
    f.calculadas.insert(QString::fromLatin1(COLUNA_PIX), c);
}

std::optional<pix::DadosPix> dadosPixParaImpressao(const QString& conexao) {
    try {
        return pix::dadosPixDoSalao(conexao.isEmpty() ? QStringLiteral("Banco") : conexao);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int numeroDaParcela(const QString& parcela) {
    const QString t = parcela.trimmed();
    int i = 0;
    while (i < t.size() && t.at(i).isDigit()) ++i;
    // At most four leading digits are read: "2/12" gives 2, "12345" gives 1234, and " x" gives 0.
    return t.left(qMin(i, 4)).toInt();
}

std::optional<Dinheiro> valorACobrar(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return std::nullopt;
    const Dinheiro d = Dinheiro::doBanco(valor);
    if (d.centavos() <= 0) return std::nullopt;
    return d;
}

}  // namespace relatorios
