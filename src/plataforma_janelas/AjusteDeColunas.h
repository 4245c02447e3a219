#pragma once
// Column widths of a grid: from the catalogue before any row is read, and fitted to what the
// user sees (the header and the rows of one screenful, never the whole listing: a grid over a
// million rows is not read to measure it).

#include <functional>

#include "Dataset.h"

class QTableView;
class QWidget;

namespace plataforma {

class GradeJanelada;

// Each column as wide as its catalogue size asks, never narrower than its title, up to
// maxLargura: a grid opens readable with no row read. `info` describes column c.
void largurasDoCatalogo(QTableView* grade, const std::function<FieldInfo(int)>& info,
                        int maxLargura = 480);

// Fits each visible column to its caption and the widest text among the rows in sight (from
// the first row shown, as many as fit the view's height), up to maxLargura. soAlargar: a
// column only grows (over widths the catalogue gave).
void ajustarColunasATela(QTableView* grade, int maxLargura = 480, bool soAlargar = false);

// The width of n characters in the grid's cells (upper-case letters, as the registers keep
// their texts), with the cell's margins: the widest a fitted search column gets.
int larguraDeCaracteres(const QTableView* grade, int n);

// The widths of a list over a windowed grid after it opened: the catalogue's while it has
// no row (so the first rows added show whole), fitted to the rows in sight once it has rows.
// True once fitted to rows: the window asks again only after its next opening.
bool ajustarColunasDaGrade(QTableView* grade, const GradeJanelada& dados);

// A list window opening its grid on an order: on a database failure, the error box with
// `legenda` and `frase`, and false. Otherwise the columns are fitted again (`*ajustada` as
// ajustarColunasDaGrade gives it; opening resets the widths) and the first row is made
// current; with no row and a `focoSemLinhas`, the focus goes there with the "no result"
// message.
struct OrdemGrade;
bool abrirLista(QTableView* vista, GradeJanelada& grade, const OrdemGrade& ordem, const QString& legenda,
                const QString& frase, QWidget* focoSemLinhas, bool* ajustada);

}  // namespace plataforma
