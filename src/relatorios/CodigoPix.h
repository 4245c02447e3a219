#pragma once
// The PIX code a printed slip carries: a column worked out from each row of the listed record
// set (the code's text), printed by the template as a QR code ("qr": "[PIX_QR]"). Without the
// salon's PIX data the column is empty on every row and the slip prints as it always did.

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

#include "BrCode.h"
#include "Relatorio.h"

namespace relatorios {

// The column the templates print as a QR code.
inline constexpr const char* COLUNA_PIX = "PIX_QR";

// What one row asks to be paid; nothing when the row is not to be paid by PIX.
using CobrancaDaLinha = std::function<std::optional<pix::Cobranca>(const QVariantList& valores)>;

// Adds PIX_QR to the listed record set `f`: the code of the salon's `dados` for what each row
// asks, given the values of the columns `le`. Empty without data, when the row asks nothing, or
// when the code cannot be written (the slip prints without it).
void acrescentarPix(Fonte& f, const std::optional<pix::DadosPix>& dados, const QStringList& le,
                    const CobrancaDaLinha& cobranca);

// The salon's PIX data for printing: nothing when it has none or it cannot be read (the
// document prints without the code). Empty connection: the main one.
std::optional<pix::DadosPix> dadosPixParaImpressao(const QString& conexao = {});

// The number of an instalment as written on it ("2/12", "02", "2"): its leading digits, 0 when
// none.
int numeroDaParcela(const QString& parcela);

// An amount read from a record set, when above zero.
std::optional<Dinheiro> valorACobrar(const QVariant& valor);

}  // namespace relatorios
