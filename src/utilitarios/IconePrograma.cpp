#include "IconePrograma.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

// Paints the program icon into a transparent square image of side lado: a rounded square with a
// diagonal two-colour gradient, a bold italic white "V" and, from 32 pixels up, a bar with nine
// teeth beneath it. Every measure is a fraction of lado, so the drawing scales with the size.
QImage desenharIconePrograma(int lado) {
    QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A margin of 4% on each side: at lado 100 the square spans 4 to 96.
    const double m = lado * 0.04;
    const QRectF quadro(m, m, lado - 2 * m, lado - 2 * m);
    QLinearGradient fundo(quadro.topLeft(), quadro.bottomRight());
    fundo.setColorAt(0.0, QColor(236, 64, 122));
    fundo.setColorAt(1.0, QColor(106, 27, 154));
    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawRoundedRect(quadro, lado * 0.2, lado * 0.2);
    QFont letra(QStringLiteral("DejaVu Serif"));
    // The letter never goes below 8 pixels: at lado 10, int(6.8) is 6, so 8 is used.
    letra.setPixelSize(std::max(8, int(lado * 0.68)));
    letra.setBold(true);
    letra.setItalic(true);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, -lado * 0.06, lado, lado * 0.86), Qt::AlignCenter, QStringLiteral("V"));
    if (lado >= 32) {
        // The comb: a bar with teeth.
        const double y = lado * 0.78, x0 = lado * 0.26, x1 = lado * 0.74;
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawRoundedRect(QRectF(x0, y, x1 - x0, lado * 0.05), lado * 0.02, lado * 0.02);
        const int dentes = 9;
        for (int i = 0; i < dentes; ++i) {
            // Each tooth is centred in one of nine equal slices of the bar: at lado 100 the first
            // is at 26 + 48 × 0.5 / 9 ≈ 28.7.
            const double x = x0 + (x1 - x0) * (i + 0.5) / dentes;
            p.drawRect(QRectF(x - lado * 0.008, y + lado * 0.04, lado * 0.016, lado * 0.07));
        }
    }
    p.end();
    return img;
}
