#pragma once
// A plain cell painter for large grids: background, selection, text and the current cell's
// frame, without the style's per-cell work (icons, check boxes, eliding, a dozen roles asked
// per cell). A full grid paints in a fraction of the time; text too long for its column is
// cut at the column's edge instead of ending in "...".

#include <QStyledItemDelegate>

namespace plataforma {

class DelegadoSimples : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override;
};

}  // namespace plataforma
