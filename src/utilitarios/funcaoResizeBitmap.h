#pragma once
// Scaling of pictures and their storage in the database: a stored picture is a JPEG
// 200 pixels wide, kept in a blob column of the row being edited.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QLabel;
class QVariant;
class QWidget;

namespace plataforma {
class Dataset;
}

// A new picture of exactly largura × altura with the source stretched over its whole area
// (no margins, aspect ratio not kept). Transparent parts come out white. An empty size or
// an empty source gives an empty picture.
QImage funcaoResizeBitmap(const QImage& origem, int largura, int altura);

constexpr int LARGURA_IMAGEM_ARMAZENADA = 200;

// The size a picture of the given size is stored at: 200 wide and 200 × height / width
// high, in whole numbers (truncated), at least 1 and at most 20000. So a square picture
// stays square.
// An empty size gives an empty size.
QSize tamanhoImagemArmazenada(const QSize& original);

// The picture scaled to its stored size and encoded as JPEG (the encoder's default
// quality). An empty picture gives empty bytes.
QByteArray jpegArmazenado(const QImage& imagem);

// A picture file as it is stored: decoded straight at its stored size (a phone's photo of
// many megapixels is never held whole in memory), turned upright as its EXIF orientation
// says, and encoded as JPEG. A file that is not a picture throws std::runtime_error with a
// Portuguese message.
QByteArray jpegDeArquivo(const QString& arquivo);

// Stores a picture file: reads it (any format Qt reads), writes the JPEG of
// jpegArmazenado() into the column of the dataset's current row (which the caller has put
// in insert or edit state; the window's own save posts it) and shows the stored picture in
// the box. A file that cannot be read as a picture throws std::runtime_error with a
// Portuguese message, leaving the column and the box unchanged.
void funcaoArmazenarImagem(const QString& arquivo, plataforma::Dataset& dados,
                           const QString& coluna, QLabel* caixa);

// The click on a picture box or its label: asks for a picture file and stores it as above.
// Returns false when the dialog is cancelled or the file does not exist.
bool funcaoEscolherImagem(QWidget* janela, plataforma::Dataset& dados, const QString& coluna,
                          QLabel* caixa);

// Shows a stored picture (JPEG bytes of a blob column) in the box. An empty value, or bytes
// that are not a picture, leave the box as it was (its placeholder) and give false.
bool funcaoExibirImagem(const QVariant& valor, QLabel* caixa);
