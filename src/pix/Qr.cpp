/*
 * Turns a PIX payload into QR modules with libqrencode and paints them as rectangles through a
 * QPainter, on any device or into a QImage; pontosPorModulo picks the whole-dot module size a
 * printer needs.
 */
#include "Qr.h"

#include <QPainter>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <qrencode.h>

namespace pix {

ModulosQr codificarQr(const QString& payload) {
    const QByteArray bytes = payload.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits; the deleter frees the code on
    // every exit, the throw included.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!qr) throw std::runtime_error("Não foi possível gerar o QR do código PIX.");
    ModulosQr m;
    m.lado = qr->width;
    m.escuros.resize(std::size_t(m.lado) * std::size_t(m.lado));
    // Only the lowest bit of each byte marks a dark module; the library keeps its own flags in the
    // other bits.
    for (std::size_t i = 0; i < m.escuros.size(); ++i) m.escuros[i] = qr->data[i] & 1;
    return m;
}

void desenharQr(QPainter& pintor, const QRectF& area, const ModulosQr& modulos) {
    if (modulos.lado <= 0) return;
    const double ladoTotal = std::min(area.width(), area.height());
    // The quiet zone shares the square: for an area of 200 by 300 and lado 25, the side is 200, a
    // module is 200/33 ≈ 6.06, and the square starts 50 lower.
    const double modulo = ladoTotal / modulos.ladoComMargem();
    const QPointF origem(area.x() + (area.width() - ladoTotal) / 2, area.y() + (area.height() - ladoTotal) / 2);
    pintor.save();
    pintor.setPen(Qt::NoPen);
    // Without antialiasing, adjoining rectangles leave no grey seams between them.
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setBrush(Qt::white);
    pintor.drawRect(QRectF(origem, QSizeF(ladoTotal, ladoTotal)));
    pintor.setBrush(Qt::black);
    for (int y = 0; y < modulos.lado; ++y) {
        int x = 0;
        while (x < modulos.lado) {
            if (!modulos.escuro(x, y)) {
                ++x;
                continue;
            }
            const int inicio = x;
            while (x < modulos.lado && modulos.escuro(x, y)) ++x;
            pintor.drawRect(QRectF(origem.x() + (inicio + kZonaDeSilencio) * modulo,
                                   origem.y() + (y + kZonaDeSilencio) * modulo, (x - inicio) * modulo, modulo));
        }
    }
    pintor.restore();
}

QImage imagemQr(const ModulosQr& modulos, int pixelsPorModulo) {
    const int lado = modulos.ladoComMargem() * std::max(1, pixelsPorModulo);
    QImage imagem(lado, lado, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    desenharQr(pintor, QRectF(0, 0, lado, lado), modulos);
    return imagem;
}

int pontosPorModulo(double pontosPorPolegada, double minimoMm) {
    const double pontos = minimoMm / 25.4 * pontosPorPolegada;
    // The small allowance keeps a float error from adding a dot; 0.4 mm at 300 dpi is 4.72, so 5
    // dots.
    return std::max(1, int(std::ceil(pontos - 1e-9)));
}

}  // namespace pix
