#pragma once
// The set-up every grid of the program shares: read only, whole rows selected one at a time,
// no row numbers. What a grid does differently (several rows at once, rows sized from the
// font, the plain painter of the long lists, the selected row blue, a column taking the
// width left over) is asked for in its options.

#include <QAbstractItemView>

class QTableView;

namespace plataforma {

struct OpcoesGrade {
    QAbstractItemView::SelectionMode selecao = QAbstractItemView::SingleSelection;
    // Rows as tall as the grid's font plus this many pixels; 0 keeps the style's height.
    int folgaDaLinha = 0;
    // The plain cell painter of large grids (DelegadoSimples).
    bool desenhoSimples = false;
    // The selected row in black on blue, active or not.
    bool selecaoAzul = false;
    // The column that takes the width left over: a column's index (it must exist already),
    // ultimaColuna, todasAsColunas (the width shared out among them), or nenhuma.
    int esticar = nenhuma;
    static constexpr int nenhuma = -1;
    static constexpr int ultimaColuna = -2;
    static constexpr int todasAsColunas = -3;
};

// The long lists over the windowed grid: the plain painter, rows from the font, the selected
// row blue.
inline OpcoesGrade opcoesDeLista() {
    OpcoesGrade o;
    o.folgaDaLinha = 6;
    o.desenhoSimples = true;
    o.selecaoAzul = true;
    return o;
}

void prepararGrade(QTableView* grade, const OpcoesGrade& opcoes = {});

}  // namespace plataforma
