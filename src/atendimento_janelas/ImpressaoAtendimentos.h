#pragma once
// The printed list of attendances. The report engine sits beside the attendance windows, not
// under them: the program installs the printing at start-up, and while none is installed the
// windows' print buttons are disabled.

#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace atendimento_janelas {

// Prints the attendances of a statement (over ATENDIMENTOS, with named marks ":p0" and their
// values), each with its payments, services and products.
using ImpressaoDeAtendimentos = std::function<void(const QString& sql, const QVariantMap& valores, QWidget* pai)>;
void definirImpressaoDeAtendimentos(ImpressaoDeAtendimentos imprimir);  // empty: none
const ImpressaoDeAtendimentos& impressaoDeAtendimentos();

}  // namespace atendimento_janelas
