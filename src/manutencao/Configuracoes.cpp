/*
 * Does the general settings window's work that needs no widget: it reloads the shared settings
 * dataset held by formBanco, lists the setting keys, stores a batch through GravarConfiguracao and
 * collects the keys that failed, looks up a client group's name, and replaces the background
 * picture file. The picture shown is the program folder's own logo.jpg when it exists, otherwise
 * the shipped one. A replacement is checked for size, format and pixel count before it is decoded.
 * A PNG is converted to JPEG. The new file is written through QSaveFile, so a failure leaves the
 * old file in place.
 */
#include "Configuracoes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>

#include "Consultas.h"
#include "Dataset.h"
#include "DbError.h"
#include "Plataforma.h"
#include "funcaoPegaConfig.h"
#include "uBanco.h"

namespace configuracoes {

// Closing and then reopening the dataset runs its query again, so the cached rows show the
// database as it is now. Nothing happens without formBanco or its dataset. A DbError from either
// step is swallowed and never reaches the caller.
void lerDeNovo() {
    if (!formBanco || !formBanco->qConfiguracoes) return;
    try {
        formBanco->qConfiguracoes->close();
        formBanco->qConfiguracoes->open();
    } catch (const plataforma::DbError&) {
    }
}

// The function-local static is built once, on the first call. The returned reference stays valid
// for the rest of the program.
const QStringList& chavesDeTexto() {
    static const QStringList chaves = {
        QStringLiteral("formClientesPesquisa_CAMPO"),      QStringLiteral("formClientesPesquisa_ORDENAR"),
        QStringLiteral("formClientesPesquisa_FORMA"),      QStringLiteral("formClientesCadastro_CASA"),
        QStringLiteral("formClientesCadastro_GRUPO"),      QStringLiteral("formClientesCadastro_SALARIO"),
        QStringLiteral("formClientesCadastro_LIMITE"),     QStringLiteral("formClientesCadastro_BAIRRO"),
        QStringLiteral("formClientesCadastro_CEP"),        QStringLiteral("formClientesCadastro_CIDADE"),
        QStringLiteral("formClientesCadastro_ESTADO"),     QStringLiteral("formClientesCadastro_PAIS"),
        QStringLiteral("formFornecedoresPesquisa_CAMPO"),  QStringLiteral("formFornecedoresPesquisa_ORDENAR"),
        QStringLiteral("formFornecedoresPesquisa_FORMA"),  QStringLiteral("formFornecedoresCadastro_BAIRRO"),
        QStringLiteral("formFornecedoresCadastro_CEP"),    QStringLiteral("formFornecedoresCadastro_CIDADE"),
        QStringLiteral("formFornecedoresCadastro_ESTADO"), QStringLiteral("formFornecedoresCadastro_PAIS"),
        QStringLiteral("formFuncionariosPesquisa_CAMPO"),  QStringLiteral("formFuncionariosPesquisa_ORDENAR"),
        QStringLiteral("formFuncionariosPesquisa_FORMA"),  QStringLiteral("formFuncionariosCadastro_BAIRRO"),
        QStringLiteral("formFuncionariosCadastro_CEP"),    QStringLiteral("formFuncionariosCadastro_CIDADE"),
        QStringLiteral("formFuncionariosCadastro_ESTADO"), QStringLiteral("formFuncionariosCadastro_PAIS"),
        QStringLiteral("formFuncionariosCadastro_FUNCAO"), QStringLiteral("formFuncionariosCadastro_SALARIO"),
        QStringLiteral("formClientesGrupos_ORDENAR"),      QStringLiteral("formPagar_SELECT_INICIAL"),
        QStringLiteral("formReceber_SELECT_INICIAL"),      QStringLiteral("formCaixaLivro_PESQUISA_PADRAO"),
    };
    return chaves;
}

const QStringList& chavesDeExibicao() {
    static const QStringList chaves = {QStringLiteral("formPrincipal_MENU_BOTOES"),
                                       QStringLiteral("formPrincipal_AVISOS")};
    return chaves;
}

// Each pair is written on its own, and GravarConfiguracao takes the value before the key. A failed
// write does not stop the loop, so the later keys are still tried. An empty input gives an empty
// list.
QStringList gravar(const QList<QPair<QString, QString>>& valores) {
    QStringList falhas;
    for (const auto& [chave, valor] : valores)
        if (!GravarConfiguracao(valor, chave)) falhas << chave;
    return falhas;
}

// Example: " 12 " is trimmed to "12" and queried as 12. Inputs such as "", "abc" or "12a" fail
// toLongLong and return empty without touching the database. A DbError also yields empty.
QString nomeGrupoCliente(const QString& codigo) {
    const QString c = codigo.trimmed();
    // The code is a number: anything else names no group, and is not worth a query.
    bool numero = false;
    const qlonglong n = c.toLongLong(&numero);
    if (!numero || !formBanco) return {};
    try {
        return sql::valor(TformBanco::CONEXAO_BANCO,
                          QStringLiteral("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO WHERE CLI_GRUPO_ID = :codigo"),
                          {{QStringLiteral("codigo"), n}})
            .toString();
    } catch (const plataforma::DbError&) {
        return {};
    }
}

QString caminhoImagemDeFundo() { return plataforma::inProgramFolder(QStringLiteral("logo.jpg")); }

// The program folder's copy wins. The shipped copy is used only when the first is not a regular
// file. The result is empty when neither exists.
QString imagemDeFundoAtual() {
    const QString propria = caminhoImagemDeFundo();
    if (QFileInfo(propria).isFile()) return propria;
    const QString enviada = plataforma::inShippedFolder(QStringLiteral("logo.jpg"));
    return QFileInfo(enviada).isFile() ? enviada : QString();
}

// The checks run cheapest first: existence and file size from metadata, then format and dimensions
// from the header, and only then the full decode. A 25 MB file is refused at the size check, with
// its size shown to one decimal in the user's locale against the 20 MB limit.
QString trocarImagemDeFundo(const QString& origem, const QString& destino) {
    const QFileInfo info(origem);
    if (!info.isFile())
        return QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(QDir::toNativeSeparators(origem));
    if (info.size() > kTamanhoMaximoImagem)
        return QStringLiteral("A imagem escolhida é grande demais (%1 MB). Escolha uma imagem de até %2 MB.")
            .arg(QLocale().toString(double(info.size()) / (1024.0 * 1024.0), 'f', 1))
            .arg(kTamanhoMaximoImagem / (1024 * 1024));

    QFile arquivo(origem);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível abrir o arquivo \"%1\" (%2).")
            .arg(QDir::toNativeSeparators(origem), arquivo.errorString());
    // The whole file is read once, and the size check bounds it to 20 MB. The same bytes feed the
    // reader and, for a JPEG, become the output unchanged.
    const QByteArray bytes = arquivo.readAll();
    arquivo.close();

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);  // the format comes from the content, never the name
    const QByteArray formato = leitor.format();
    if (formato != "jpeg" && formato != "png")
        return QStringLiteral("O arquivo \"%1\" não é uma imagem JPEG ou PNG.").arg(info.fileName());
    // When the header gives no valid size, the pixel check is skipped and the decode decides.
    const QSize tamanho = leitor.size();
    // The product is taken in qint64 because width times height can exceed int. Example: 8000 ×
    // 7000 = 56,000,000, which is over 50,000,000, so the image is refused before decoding.
    if (tamanho.isValid() && qint64(tamanho.width()) * tamanho.height() > kPixelsMaximosImagem)
        return QStringLiteral("A imagem escolhida tem %1 × %2 pontos, grande demais para o fundo da tela. "
                              "Escolha uma imagem menor.")
            .arg(tamanho.width())
            .arg(tamanho.height());
    QImage imagem = leitor.read();
    if (imagem.isNull())
        return QStringLiteral("O arquivo \"%1\" não pôde ser lido como imagem (%2).")
            .arg(info.fileName(), leitor.errorString());

    QByteArray jpeg;
    if (formato == "jpeg") {
        jpeg = bytes;  // already what the main window reads: kept as it is, without loss
    } else {
        // A transparent picture is laid over white, as it is seen on the window.
        QImage opaca(imagem.size(), QImage::Format_RGB32);
        opaca.fill(Qt::white);
        QPainter p(&opaca);
        p.drawImage(0, 0, imagem);
        // Painting is ended before the image is encoded, so the writer sees the finished pixels.
        p.end();
        QBuffer saida(&jpeg);
        saida.open(QIODevice::WriteOnly);
        QImageWriter escritor(&saida, "jpeg");
        escritor.setQuality(92);
        if (!escritor.write(opaca))
            return QStringLiteral("Não foi possível converter a imagem para JPEG (%1).").arg(escritor.errorString());
    }

    // QSaveFile writes to a temporary file that commit renames onto destino. The reason is read
    // before cancelWriting discards the partial file.
    QSaveFile novo(destino);
    if (!novo.open(QIODevice::WriteOnly) || novo.write(jpeg) != jpeg.size() || !novo.commit()) {
        const QString motivo = novo.errorString();
        novo.cancelWriting();
        return QStringLiteral("Não foi possível gravar a imagem de fundo em \"%1\" (%2). "
                              "A imagem anterior foi mantida.")
            .arg(QDir::toNativeSeparators(destino), motivo);
    }
    // Empty text is how callers recognise success.
    return {};
}

}  // namespace configuracoes
