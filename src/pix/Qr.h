#pragma once
// The QR of a PIX code, through libqrencode: the modules, drawn as sharp squares (vector
// rectangles on a PDF or printer page, never a scaled picture) inside a quiet zone of four
// modules.

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace pix {

inline constexpr int kZonaDeSilencio = 4;  // modules of light margin on every side

struct ModulosQr {
    int lado = 0;               // modules per side, without the quiet zone
    std::vector<bool> escuros;  // row by row, lado × lado
    bool escuro(int x, int y) const { return escuros[std::size_t(y) * std::size_t(lado) + std::size_t(x)]; }
    // Modules per side with the quiet zone.
    int ladoComMargem() const { return lado + 2 * kZonaDeSilencio; }
};

// The modules of the text, byte mode, error correction M, case kept (an upper-cased key
// would no longer match the code's CRC). Throws std::runtime_error when it cannot be encoded.
ModulosQr codificarQr(const QString& payload);

// Draws the code, quiet zone included, in the largest square of `area` (centred), with square
// modules: the light background and each row's runs of dark modules as one rectangle.
void desenharQr(QPainter& pintor, const QRectF& area, const ModulosQr& modulos);

// A picture of the code, quiet zone included, `pixelsPorModulo` pixels per module.
QImage imagemQr(const ModulosQr& modulos, int pixelsPorModulo);

// The size of a module on a device of `pontosPorPolegada` dots per inch: a whole number of
// dots, at least `minimoMm` millimetres (0.4 mm scans from paper), in device dots.
int pontosPorModulo(double pontosPorPolegada, double minimoMm = 0.4);

}  // namespace pix
