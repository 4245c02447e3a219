/*
 * Scales pictures and turns them into the JPEG bytes kept in a blob column.
 * tamanhoImagemArmazenada() fixes the width at LARGURA_IMAGEM_ARMAZENADA and derives the height
 * from it. jpegArmazenado() stretches the picture to that size with funcaoResizeBitmap() and
 * encodes it. jpegDeArquivo() and funcaoArmazenarImagem() both read a file and end in
 * jpegArmazenado(): the first decodes at the reduced size, while the second decodes whole, writes
 * the column and shows the result. funcaoExibirImagem() decodes stored bytes for display.
 */
#include "funcaoResizeBitmap.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVariant>
#include <stdexcept>

#include "Dataset.h"

QImage funcaoResizeBitmap(const QImage& origem, int largura, int altura) {
    if (largura <= 0 || altura <= 0 || origem.isNull()) return {};
    // RGB32 has no alpha channel; filling it white first makes transparent source pixels come out
    // white.
    QImage destino(largura, altura, QImage::Format_RGB32);
    destino.fill(Qt::white);
    QPainter p(&destino);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(destino.rect(), origem);
    return destino;
}

namespace {
// A stored picture is never taller than this (16 MB as a bitmap), whatever the file.
constexpr qint64 ALTURA_MAXIMA = 20000;
}  // namespace

QSize tamanhoImagemArmazenada(const QSize& original) {
    if (original.width() <= 0 || original.height() <= 0) return {};
    // 64-bit arithmetic keeps 200 × height from overflowing. A 4000 × 3000 picture gives 200 ×
    // 3000 / 4000 = 150, while a 1 × 1000000 strip gives 200000000, which is clamped to 20000.
    const qint64 altura = qint64(LARGURA_IMAGEM_ARMAZENADA) * original.height() / original.width();
    return {LARGURA_IMAGEM_ARMAZENADA, int(qBound<qint64>(1, altura, ALTURA_MAXIMA))};
}

QByteArray jpegArmazenado(const QImage& imagem) {
    const QSize tamanho = tamanhoImagemArmazenada(imagem.size());
    if (tamanho.isEmpty()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    funcaoResizeBitmap(imagem, tamanho.width(), tamanho.height()).save(&buffer, "JPG");
    return bytes;
}

QByteArray jpegDeArquivo(const QString& arquivo) {
    QImageReader leitor(arquivo);
    leitor.setAutoTransform(true);
    const auto recusar = [&](const QString& motivo) {
        return std::runtime_error(
            QStringLiteral("O arquivo \"%1\" não é uma imagem que possa ser aberta (%2).")
                .arg(QDir::toNativeSeparators(arquivo), motivo)
                .toStdString());
    };
    // size() reads only the header, before any decoding; an unreadable file gives an invalid size.
    QSize original = leitor.size();
    if (!original.isValid()) throw recusar(leitor.errorString());
    // The orientation is applied after decoding: a picture turned a quarter is decoded with
    // its sides swapped so that it comes out 200 wide once upright.
    const bool girada = leitor.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    // Example: a 4000 × 3000 photo tagged as turned a quarter is stored as 200 × 266 upright, so
    // the decoder is asked for 266 × 200 before the rotation.
    QSize alvo = tamanhoImagemArmazenada(girada ? original.transposed() : original);
    if (girada) alvo.transpose();
    leitor.setScaledSize(alvo);
    // JPEG decodes straight at the small size; PNG and BMP decode whole and are scaled after,
    // so a large one (a phone's screenshot, a scan) needs more than Qt's default 128 MB.
    leitor.setAllocationLimit(1024);
    QImage imagem = leitor.read();
    if (imagem.isNull()) throw recusar(leitor.errorString());
    const QByteArray jpeg = jpegArmazenado(imagem);
    if (jpeg.isEmpty()) throw recusar(QStringLiteral("não foi possível convertê-la para JPEG"));
    return jpeg;
}

namespace {

void mostrar(QLabel* caixa, const QImage& imagem) {
    if (caixa) caixa->setPixmap(QPixmap::fromImage(imagem));
}

}  // namespace

void funcaoArmazenarImagem(const QString& arquivo, plataforma::Dataset& dados,
                           const QString& coluna, QLabel* caixa) {
    QImageReader leitor(arquivo);
    leitor.setAutoTransform(true);
    // Unlike jpegDeArquivo(), the whole picture is decoded at full size and scaled afterwards.
    const QImage imagem = leitor.read();
    if (imagem.isNull())
        throw std::runtime_error(QStringLiteral("Não foi possível abrir a imagem \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(arquivo), leitor.errorString())
                                     .toStdString());
    const QByteArray jpeg = jpegArmazenado(imagem);
    if (jpeg.isEmpty())
        throw std::runtime_error(
            QStringLiteral("Não foi possível converter a imagem \"%1\" para JPEG.")
                .arg(QDir::toNativeSeparators(arquivo))
                .toStdString());
    // The column is written only after reading and encoding have both succeeded.
    dados.setValue(coluna, jpeg);
    // The box shows the JPEG decoded back, which is exactly what was stored rather than the
    // original file.
    mostrar(caixa, QImage::fromData(jpeg, "JPG"));
}

bool funcaoEscolherImagem(QWidget* janela, plataforma::Dataset& dados, const QString& coluna,
                          QLabel* caixa) {
    const QString arquivo = QFileDialog::getOpenFileName(
        janela, QStringLiteral("Abrir imagem"), QString(),
        QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif);;Todos os arquivos (*)"));
    // A cancelled dialog gives an empty name, so the dataset is not touched.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return false;
    // Read and encode failures are not caught here; their std::runtime_error reaches the caller.
    funcaoArmazenarImagem(arquivo, dados, coluna, caixa);
    return true;
}

bool funcaoExibirImagem(const QVariant& valor, QLabel* caixa) {
    if (valor.isNull() || !valor.isValid()) return false;
    const QByteArray bytes = valor.toByteArray();
    if (bytes.isEmpty()) return false;
    // With no format given, the format is detected from the bytes, so stored pictures that are not
    // JPEG also show.
    const QImage imagem = QImage::fromData(bytes);
    if (imagem.isNull()) return false;
    mostrar(caixa, imagem);
    return true;
}
