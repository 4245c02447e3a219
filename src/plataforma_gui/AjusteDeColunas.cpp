/*
 * Sets each visible column's width from its header text and the texts of the rows on screen, so
 * large models are never read in full.
 */
#include "AjusteDeColunas.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace plataforma {

void ajustarColunasATela(QTableView* grade, int maxLargura) {
    QAbstractItemModel* m = grade ? grade->model() : nullptr;
    if (!m) return;
    const QFontMetrics cabecalho(grade->horizontalHeader()->font());
    const QFontMetrics celulas(grade->font());
    // rowAt(0) is -1 when no row is at the top of the view (an empty model), so measuring starts
    // at row 0.
    const int primeira = qMax(0, grade->rowAt(0));
    const int altura = qMax(1, grade->verticalHeader()->defaultSectionSize());
    // The extra row covers a partly shown last row: a viewport 300 px high with 30 px rows
    // measures 11 rows.
    const int naTela = grade->viewport()->height() / altura + 1;
    const int ultima = qMin(m->rowCount(), primeira + naTela);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grade->isColumnHidden(c)) continue;
        int largura =
            cabecalho.horizontalAdvance(m->headerData(c, Qt::Horizontal).toString()) + 16;
        for (int r = primeira; r < ultima; ++r)
            largura = qMax(largura, celulas.horizontalAdvance(m->index(r, c).data().toString()));
        grade->setColumnWidth(c, qMin(largura + 10, maxLargura));
    }
}

}  // namespace plataforma
