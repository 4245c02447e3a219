/*
 * Paints each cell in three steps (fill, text, focus frame) and asks the index for the background,
 * display, alignment and foreground roles only. The palette group follows whether the view's
 * window is active, so an unfocused grid shows the inactive highlight.
 */
#include "DelegadoSimples.h"

#include <QPainter>

namespace plataforma {

void DelegadoSimples::paint(QPainter* painter, const QStyleOptionViewItem& opcao,
                            const QModelIndex& indice) const {
    const bool selecionada = opcao.state & QStyle::State_Selected;
    const bool ativa = opcao.state & QStyle::State_Active;
    const QPalette::ColorGroup grupo = ativa ? QPalette::Active : QPalette::Inactive;
    // A selected cell takes the highlight brush and ignores the model's background, so a row
    // colour never hides the selection.
    if (selecionada) {
        painter->fillRect(opcao.rect, opcao.palette.brush(grupo, QPalette::Highlight));
    } else {
        const QVariant fundo = indice.data(Qt::BackgroundRole);
        if (fundo.isValid()) painter->fillRect(opcao.rect, fundo.value<QBrush>());
    }
    const QString texto = indice.data(Qt::DisplayRole).toString();
    if (!texto.isEmpty()) {
        const QVariant alinhamento = indice.data(Qt::TextAlignmentRole);
        const int flags = alinhamento.isValid() ? alinhamento.toInt()
                                                : int(Qt::AlignLeft | Qt::AlignVCenter);
        // The model's foreground is only asked for unselected cells; selected text always takes
        // HighlightedText.
        const QVariant cor = selecionada ? QVariant() : indice.data(Qt::ForegroundRole);
        painter->setPen(cor.isValid() ? cor.value<QBrush>().color()
                                      : opcao.palette.color(grupo, selecionada
                                                                       ? QPalette::HighlightedText
                                                                       : QPalette::Text));
        // The text gets three pixels of padding on each side and is drawn on a single line with no
        // eliding.
        painter->drawText(opcao.rect.adjusted(3, 0, -3, 0), flags | Qt::TextSingleLine, texto);
    }
    if (opcao.state & QStyle::State_HasFocus) {
        QPen caneta(opcao.palette.color(grupo, selecionada ? QPalette::HighlightedText
                                                           : QPalette::Text));
        caneta.setStyle(Qt::DotLine);
        painter->setPen(caneta);
        // The rectangle shrinks by one pixel so the dotted frame stays inside the cell instead of
        // touching the next one.
        painter->drawRect(opcao.rect.adjusted(0, 0, -1, -1));
    }
}

}  // namespace plataforma
