/*
 * Sets a grid's column widths in one of two ways: from the catalogue's field descriptions, by
 * measuring a sample text for each kind in the cell font, or from the texts of the rows on screen.
 * ajustarColunasDaGrade chooses between them for a windowed grid. abrirLista opens the grid,
 * reports a database failure, sets the widths, then makes the first row current or moves the
 * focus.
 */
#include "AjusteDeColunas.h"

#include "GradeJanelada.h"
#include "DbError.h"
#include "MessageBoxes.h"
#include "Textos.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace plataforma {

void largurasDoCatalogo(QTableView* grade, const std::function<FieldInfo(int)>& info,
                        int maxLargura) {
    QAbstractItemModel* m = grade ? grade->model() : nullptr;
    if (!m) return;
    const QFontMetrics cabecalho(grade->horizontalHeader()->font());
    const QFontMetrics celulas(grade->font());
    using K = FieldInfo::Kind;
    for (int c = 0; c < m->columnCount(); ++c) {
        const FieldInfo i = info(c);
        QString modelo;
        switch (i.kind) {
            case K::Text:
            // Size in characters of 'A', kept between 4 and 35, with 30 when the size is unknown
            // (0): size 2 gives 4 and size 60 gives 35.
            case K::FixedText: modelo.fill(QLatin1Char('A'), qBound(4, i.size > 0 ? i.size : 30, 35)); break;
            case K::TextBlob: modelo.fill(QLatin1Char('A'), 30); break;
            // As many zeros as the display format has characters, and never fewer than 6.
            case K::Integer: modelo.fill(QLatin1Char('0'), qMax(int(i.displayFormat.size()), 6)); break;
            case K::Money: modelo = QStringLiteral("R$ 00.000,00"); break;
            case K::Number: modelo = QStringLiteral("0.000,00"); break;
            case K::Date: modelo = QStringLiteral("00/00/0000"); break;
            case K::Time: modelo = QStringLiteral("00:00:00"); break;
            case K::DateTime: modelo = QStringLiteral("00/00/0000 00:00:00"); break;
            // Blob keeps an empty sample that measures 0, so the title alone sets the width.
            case K::Blob: break;
        }
        const int titulo = cabecalho.horizontalAdvance(m->headerData(c, Qt::Horizontal).toString()) + 16;
        // A title of 40 px and a sample of 120 px give 130 px, cut to maxLargura.
        grade->setColumnWidth(c, qMin(qMax(titulo, celulas.horizontalAdvance(modelo) + 10), maxLargura));
    }
}

void ajustarColunasATela(QTableView* grade, int maxLargura, bool soAlargar) {
    QAbstractItemModel* m = grade ? grade->model() : nullptr;
    if (!m) return;
    const QFontMetrics cabecalho(grade->horizontalHeader()->font());
    const QFontMetrics celulas(grade->font());
    // rowAt(0) is -1 on an empty model, so measuring starts at row 0.
    const int primeira = qMax(0, grade->rowAt(0));
    const int altura = qMax(1, grade->verticalHeader()->defaultSectionSize());
    const int naTela = grade->viewport()->height() / altura + 1;
    const int ultima = qMin(m->rowCount(), primeira + naTela);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grade->isColumnHidden(c)) continue;
        int largura =
            cabecalho.horizontalAdvance(m->headerData(c, Qt::Horizontal).toString()) + 16;
        for (int r = primeira; r < ultima; ++r)
            largura = qMax(largura, celulas.horizontalAdvance(m->index(r, c).data().toString()));
        largura = qMin(largura + 10, maxLargura);
        // soAlargar keeps the current width when the fitted one is not larger, so widths from the
        // catalogue only grow.
        if (soAlargar && largura <= grade->columnWidth(c)) continue;
        grade->setColumnWidth(c, largura);
    }
}

int larguraDeCaracteres(const QTableView* grade, int n) {
    // The same 10 px margin that fitting adds, so a fitted column of n letters reaches this width
    // exactly.
    return QFontMetrics(grade->font()).horizontalAdvance(QString(n, QLatin1Char('A'))) + 10;
}

bool ajustarColunasDaGrade(QTableView* grade, const GradeJanelada& dados) {
    if (!dados.aberta()) return false;
    // An empty grid gets catalogue widths but returns false, so the window fits the columns again
    // once rows exist.
    if (dados.vazia()) {
        largurasDoCatalogo(grade, [&dados](int c) { return dados.infoDaColuna(c); });
        return false;
    }
    ajustarColunasATela(grade);
    return true;
}

bool abrirLista(QTableView* vista, GradeJanelada& grade, const OrdemGrade& ordem, const QString& legenda,
                const QString& frase, QWidget* focoSemLinhas, bool* ajustada) {
    try {
        grade.abrir(ordem);
    } catch (const DbError& e) {
        erroDeBanco(legenda, frase, e);
        return false;
    }
    *ajustada = vista->isVisible() && ajustarColunasDaGrade(vista, grade);
    if (!grade.vazia()) {
        vista->setCurrentIndex(grade.index(0, 0));
    } else if (focoSemLinhas) {
        // The focus moves before the message box opens, so it is already there when the box
        // closes.
        focoSemLinhas->setFocus();
        mensagens().information(legenda, textos::semResultado());
    }
    return true;
}

}  // namespace plataforma
