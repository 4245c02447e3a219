#pragma once
// "Exportar para planilha (CSV)..." of every list window: asks where to save, writes every row
// of the window's current statement (Planilha.h) with a progress box that can cancel a long
// export, and says in Portuguese how it went.

#include <QString>

#include "Planilha.h"

class QWidget;

namespace plataforma {

class GradeJanelada;

// The menu item's text, the same in every window.
QString textoExportarPlanilha();

// Asks for the file (proposing nomeSugerido + ".csv" in the user's documents), exports and
// tells the result in a box captioned `legenda`. True when the file was written.
bool exportarParaPlanilha(QWidget* pai, const QString& legenda, const FirebirdTarget& alvo,
                          const ConsultaPlanilha& consulta, const QString& nomeSugerido);
// The rows of an open grid, in the columns it shows. Says so when the grid is not open.
bool exportarGradeParaPlanilha(QWidget* pai, const QString& legenda, const GradeJanelada& grade,
                               const QString& nomeSugerido);

}  // namespace plataforma
