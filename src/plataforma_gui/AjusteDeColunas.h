#pragma once
// Fits a grid's columns to what the user sees: the header and the rows of one screenful,
// never the whole listing (a grid over a million rows is not read to measure it).

class QTableView;

namespace plataforma {

// Widens (or narrows) each visible column to its caption and the widest text among the rows
// in sight (from the first row shown, as many as fit the view's height), up to maxLargura.
void ajustarColunasATela(QTableView* grade, int maxLargura = 480);

}  // namespace plataforma
