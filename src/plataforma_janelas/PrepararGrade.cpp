/*
 * Applies an OpcoesGrade to a table view: the shared read-only, whole-row set-up always comes
 * first, then each optional setting only when it is asked for, so the default options give the
 * plain shared grid.
 */
#include "PrepararGrade.h"

#include <QHeaderView>
#include <QTableView>

#include "DelegadoSimples.h"

namespace plataforma {

void prepararGrade(QTableView* grade, const OpcoesGrade& o) {
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(o.selecao);
    grade->verticalHeader()->hide();
    // Worked example: a 14-pixel font with the list preset's 6 gives 20-pixel rows; 0 or a
    // negative value keeps the style's row height.
    if (o.folgaDaLinha > 0)
        grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + o.folgaDaLinha);
    // The delegate is parented to the grid, so the grid's lifetime bounds it.
    if (o.desenhoSimples) grade->setItemDelegate(new DelegadoSimples(grade));
    if (o.selecaoAzul) {
        QPalette p = grade->palette();
        for (const auto grupo : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(grupo, QPalette::Highlight, QColor(0, 128, 255));
            p.setColor(grupo, QPalette::HighlightedText, Qt::black);
        }
        grade->setPalette(p);
    }
    QHeaderView* h = grade->horizontalHeader();
    // The negative constants pick a mode; any other negative value, nenhuma included, touches
    // nothing, and an index of 0 or more stretches only that column.
    if (o.esticar == OpcoesGrade::ultimaColuna) {
        h->setStretchLastSection(true);
    } else if (o.esticar == OpcoesGrade::todasAsColunas) {
        h->setStretchLastSection(false);
        h->setSectionResizeMode(QHeaderView::Stretch);
    } else if (o.esticar >= 0) {
        h->setSectionResizeMode(o.esticar, QHeaderView::Stretch);
    }
}

}  // namespace plataforma
