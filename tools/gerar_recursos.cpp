// Draws the program's own pictures and sounds into the program folder:
//   gerar_recursos <program folder>
// logo.jpg (the main window's background), conectado.wav and bemvindo.wav.
//   gerar_recursos --icones <folder>
// The program's icon for the desktop's menu, one PNG per size (<size>.png).

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "IconePrograma.h"
#include <cmath>

namespace {

// Paints a 1600x1000 background of a diagonal pastel gradient, three soft glows, a translucent
// ribbon and two centred lines of text, then saves it as a JPEG at quality 88 and returns whether
// the save succeeded.
bool desenharFundo(const QString& arquivo) {
    const int w = 1600, h = 1000;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, w, h);
    fundo.setColorAt(0.0, QColor(252, 236, 242));
    fundo.setColorAt(0.55, QColor(243, 229, 245));
    fundo.setColorAt(1.0, QColor(232, 222, 248));
    p.fillRect(img.rect(), fundo);
    // Soft circles, like light on a salon's mirror.
    const struct {
        double x, y, r;
        QColor c;
    } luzes[] = {{0.82, 0.22, 340, QColor(255, 255, 255, 150)},
                 {0.12, 0.85, 420, QColor(236, 64, 122, 40)},
                 {0.95, 0.95, 300, QColor(126, 87, 194, 45)}};
    for (const auto& l : luzes) {
        QRadialGradient g(QPointF(l.x * w, l.y * h), l.r);
        g.setColorAt(0, l.c);
        // The outer stop keeps the glow's colour at alpha 0, so each circle fades out at its
        // radius instead of ending in a hard edge.
        g.setColorAt(1, QColor(l.c.red(), l.c.green(), l.c.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(l.x * w, l.y * h), l.r, l.r);
    }
    // A flowing ribbon across the lower part.
    QPainterPath fita;
    // The upper edge runs from 78% to 72% of the height and the lower edge comes back from 80% to
    // 86%, giving a band about 8% of the height thick.
    fita.moveTo(0, h * 0.78);
    fita.cubicTo(w * 0.3, h * 0.62, w * 0.6, h * 0.95, w, h * 0.72);
    fita.lineTo(w, h * 0.80);
    fita.cubicTo(w * 0.6, h * 1.02, w * 0.3, h * 0.70, 0, h * 0.86);
    fita.closeSubpath();
    p.setBrush(QColor(194, 24, 91, 55));
    p.drawPath(fita);

    QFont titulo(QStringLiteral("DejaVu Serif"));
    titulo.setPixelSize(92);
    titulo.setItalic(true);
    p.setFont(titulo);
    p.setPen(QColor(136, 14, 79, 210));
    p.drawText(QRect(0, int(h * 0.36), w, 120), Qt::AlignHCenter, QStringLiteral("Vorn Salão de Beleza"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(30);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(sub);
    p.setPen(QColor(106, 27, 154, 170));
    p.drawText(QRect(0, int(h * 0.36) + 130, w, 50), Qt::AlignHCenter,
               QStringLiteral("agenda · atendimentos · caixa · contas"));
    // Ending the painter makes sure all drawing is finished before the image is written.
    p.end();
    return img.save(arquivo, "JPG", 88);
}

// A short chime: the given notes, each fading out, 16-bit mono PCM.
bool escreverSom(const QString& arquivo, const std::vector<double>& notas, double duracaoNota) {
    // Samples per note, e.g. 22050 * 0.18 = 3969, so the two-note chime holds 7938 samples, or
    // 15876 bytes.
    const int taxa = 22050;
    const int porNota = int(taxa * duracaoNota);
    QByteArray dados;
    QDataStream s(&dados, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    for (double f : notas) {
        for (int i = 0; i < porNota; ++i) {
            const double t = double(i) / taxa;
            // The volume ramps up over the first 200 samples (about 9 ms) to avoid a click. It
            // then decays to exp(-4), about 0.018, by the end of each note.
            const double env = std::exp(-4.0 * t / duracaoNota) * std::min(1.0, i / 200.0);
            // The fundamental plus a 0.3 second harmonic peaks at 1.3. Dividing by 1.3 below keeps
            // every sample within 0.45 of the qint16 range.
            const double v = 0.45 * env * (std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t));
            s << qint16(std::lround(v * 32767 / 1.3));
        }
    }
    QFile out(arquivo);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QDataStream w(&out);
    w.setByteOrder(QDataStream::LittleEndian);
    w.writeRawData("RIFF", 4);
    // RIFF size counts everything after this field: 4 bytes of "WAVE", the 24-byte fmt chunk, the
    // 8-byte data header and the samples.
    w << quint32(36 + dados.size());
    w.writeRawData("WAVEfmt ", 8);
    // PCM fmt chunk: size 16, format 1, one channel, the sample rate, byte rate taxa*2, block
    // align 2 and 16 bits per sample.
    w << quint32(16) << quint16(1) << quint16(1) << quint32(taxa) << quint32(taxa * 2)
      << quint16(2) << quint16(16);
    w.writeRawData("data", 4);
    w << quint32(dados.size());
    w.writeRawData(dados.constData(), dados.size());
    // Write failures show up only through error(). The file is closed when out goes out of scope.
    return out.error() == QFile::NoError;
}

bool desenharIcone(const QString& arquivo, int lado) {
    return desenharIconePrograma(lado).save(arquivo, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, because the platform is chosen at construction. This
    // lets the tool draw with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (app.arguments().size() == 3 && app.arguments().at(1) == QLatin1String("--icones")) {
        const QDir pasta(app.arguments().at(2));
        // The first size that fails to save ends the run with 1, and the larger sizes are not
        // written.
        for (int lado : {16, 24, 32, 48, 64, 128, 256})
            if (!desenharIcone(pasta.filePath(QStringLiteral("%1.png").arg(lado)), lado)) return 1;
        return 0;
    }
    // Exit code 2 means wrong arguments and 1 means a failed write.
    if (app.arguments().size() != 2) return 2;
    const QDir pasta(app.arguments().at(1));
    // && stops at the first failed file, so later files are skipped.
    const bool ok = desenharFundo(pasta.filePath(QStringLiteral("logo.jpg"))) &&
                    escreverSom(pasta.filePath(QStringLiteral("conectado.wav")), {880.0, 1318.5}, 0.18) &&
                    escreverSom(pasta.filePath(QStringLiteral("bemvindo.wav")), {659.3, 784.0, 1046.5}, 0.22);
    return ok ? 0 : 1;
}
