#pragma once
// Printing the generator's documents: its record sets handed to the report engine, whose
// preview shows the pages.

#include <QMap>
#include <QString>
#include <QStringList>

#include "CodigoPix.h"
#include "Gerador.h"
#include "Relatorio.h"

class QWidget;

namespace gerador {

// What the PIX code of each row of the listed record set asks (the columns it reads and the
// charge); without a charge the column is empty and the document prints without a QR code.
struct PixDaLinha {
    QStringList le;
    relatorios::CobrancaDaLinha cobranca;
};
// Each booklet slip: its instalment's amount, named by the document and the instalment.
PixDaLinha pixDoCarne();
// A receipt: its amount, named by its number ("RECIBO000042"), when `incluir`; else no code.
PixDaLinha pixDoRecibo(bool incluir);
// Whether the salon has PIX data to print (the receipt's box shows only then).
bool salaoTemPix();

// The record sets as the engine takes them; the listed one, `principal`, carries PIX_QR (the
// salon's code for each row, empty when the salon has no PIX key).
relatorios::Fontes fontes(const QMap<QString, Conjunto>& conjuntos, const QString& principal, const PixDaLinha& pix);

// False when no preview was shown (the engine told why).
bool imprimir(const QString& modelo, const relatorios::Fontes& fontes, QWidget* pai);

// The error box of a failed write: the text, two line breaks and the technical details.
void mostrarErro(const QString& texto, const QString& tecnico);

}  // namespace gerador
