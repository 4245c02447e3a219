#pragma once
// Printing the generator's documents: its record sets handed to the report engine, whose
// preview shows the pages.

#include <QMap>
#include <QString>

#include "Gerador.h"

class QWidget;

namespace gerador {

// False when no preview was shown (the engine told why).
bool imprimir(const QString& modelo, const QMap<QString, Conjunto>& conjuntos, QWidget* pai);

// The error box of a failed write: the text, two line breaks and the technical details.
void mostrarErro(const QString& texto, const QString& tecnico);

}  // namespace gerador
