/*
 * Draws the program's pictograms with QPainter into transparent pixmaps and picks the shape from a
 * name string. desenhar works in a fixed 32-unit square. iconePrograma renders it at 16, 32 and 64
 * pixels by scaling the painter, and gathers the three pixmaps into one QIcon so Qt can choose the
 * closest size. Any name outside the five tested ones falls through to the scissors, and that
 * includes "atendimento".
 */
#include "Icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// All coordinates assume a 32×32 canvas, and the caller scales the painter beforehand. The outline
// pen set here stays in force in each branch until that branch replaces it.
void desenhar(QPainter& p, const QString& nome) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor contorno(60, 40, 60);
    p.setPen(QPen(contorno, 1.2));
    if (nome == QLatin1String("caixa")) {
        // A ledger with the currency sign.
        p.setBrush(QColor(46, 125, 50));
        p.drawRoundedRect(QRectF(5, 3, 22, 26), 2, 2);
        p.setBrush(QColor(245, 245, 235));
        p.drawRect(QRectF(24, 5, 3, 22));
        // Switching the pen after the shapes are drawn makes only the text white, so the two
        // rectangles above keep the dark outline.
        p.setPen(QPen(Qt::white, 1));
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(5, 3, 19, 26), Qt::AlignCenter, QStringLiteral("R$"));
    } else if (nome == QLatin1String("clientes")) {
        p.setBrush(QColor(171, 71, 188));
        p.drawEllipse(QRectF(11, 3, 10, 10));
        QPainterPath corpo;
        corpo.moveTo(4, 29);
        corpo.cubicTo(4, 17, 28, 17, 28, 29);
        corpo.closeSubpath();
        p.drawPath(corpo);
    } else if (nome == QLatin1String("fornecedores")) {
        // A parcel.
        p.setBrush(QColor(188, 140, 80));
        p.drawRect(QRectF(4, 9, 24, 19));
        p.setBrush(QColor(160, 112, 58));
        QPolygonF tampa({QPointF(4, 9), QPointF(9, 3), QPointF(23, 3), QPointF(28, 9)});
        p.drawPolygon(tampa);
        p.setPen(QPen(QColor(240, 220, 180), 3));
        p.drawLine(QPointF(16, 4), QPointF(16, 27));
    } else if (nome == QLatin1String("pagar") || nome == QLatin1String("receber")) {
        // Both names share the disc and the arrow and differ only in colour and direction. pagar
        // runs from y 8 down to 23 with its head at 23, and receber runs from 24 up to 9 with its
        // head at 9.
        const bool pagar = nome == QLatin1String("pagar");
        p.setBrush(pagar ? QColor(211, 47, 47) : QColor(56, 142, 60));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        if (pagar) {
            p.drawLine(QPointF(16, 8), QPointF(16, 23));
            p.drawPolyline(QPolygonF({QPointF(10, 17), QPointF(16, 23), QPointF(22, 17)}));
        } else {
            p.drawLine(QPointF(16, 24), QPointF(16, 9));
            p.drawPolyline(QPolygonF({QPointF(10, 15), QPointF(16, 9), QPointF(22, 15)}));
        }
    } else if (nome == QLatin1String("agenda")) {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3, 5, 26, 24), 2, 2);
        p.setBrush(QColor(194, 24, 91));
        p.drawRect(QRectF(3, 5, 26, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 120, 120));
        // There are 3 rows of 4 day cells, stepping 6 across and 5 down from (6,14). The last cell
        // spans x 24–27.5 and y 24–27, inside the page edge at 29.
        for (int l = 0; l < 3; ++l)
            for (int c = 0; c < 4; ++c) p.drawRect(QRectF(6 + c * 6, 14 + l * 5, 3.5, 3));
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(9, 2, 2, 6));
        p.drawRect(QRectF(21, 2, 2, 6));
    } else {
        // Scissors.
        p.setPen(QPen(QColor(90, 90, 100), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 20), QPointF(27, 4));
        p.drawLine(QPointF(9, 12), QPointF(27, 28) - QPointF(0, 0));
        p.setPen(QPen(QColor(194, 24, 91), 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 18, 9, 9));
        p.drawEllipse(QRectF(2, 5, 9, 9));
    }
}

}  // namespace

// Every call paints fresh pixmaps, so callers get a new icon each time rather than a shared one.
QIcon iconePrograma(const QString& nome) {
    QIcon icone;
    for (int tamanho : {16, 32, 64}) {
        QPixmap pm(tamanho, tamanho);
        // The fill makes every area the drawing does not touch stay see-through at all three
        // sizes.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // Dividing by 32.0 keeps the factor fractional: 16 gives 0.5, 32 gives 1.0 and 64 gives
        // 2.0. Integer division would make the 16 factor zero.
        p.scale(tamanho / 32.0, tamanho / 32.0);
        desenhar(p, nome);
        // Painting is ended before the pixmap is handed to the icon, so the icon receives the
        // finished picture.
        p.end();
        icone.addPixmap(pm);
    }
    return icone;
}
