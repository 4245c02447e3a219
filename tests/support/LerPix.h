#pragma once
// Reading a PIX code back as a phone would: the text zbar decodes from a picture of the
// screen, and the fields of a BR Code text (ID, two-digit length, value).

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace teste {

// What zbarimg prints for the picture file with the given options (one code a line); a text
// in parentheses when it cannot run.
inline QByteArray zbarimg(const QString& arquivo, const QStringList& opcoes) {
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty()) return "(zbarimg ausente: rode scripts/dependencias.sh)";
    QProcess p;
    p.start(zbar, QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + opcoes + QStringList{arquivo});
    if (!p.waitForFinished(120000)) return "(zbarimg não terminou)";
    return p.readAllStandardOutput();  // exit 4: no code in the picture
}

// The one code zbarimg reads in the picture, byte for byte.
inline QString lerQr(const QImage& imagem) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("qr.png"));
    if (!imagem.save(arquivo)) return QStringLiteral("(imagem não gravada)");
    QByteArray saida = zbarimg(arquivo, {QStringLiteral("-Sbinary")});
    while (saida.endsWith('\n')) saida.chop(1);
    return QString::fromLatin1(saida);
}

// The fields of a BR Code by ID; those of the account (26) and of the additional data (62) also
// as "26.01", "62.05" and so on; "erro" holds a text that is not a BR Code.
inline QMap<QString, QString> camposPix(const QString& payload) {
    QMap<QString, QString> campos;
    const auto ler = [&](const QString& texto, const QString& prefixo, auto&& self) -> void {
        int i = 0;
        while (i + 4 <= texto.size()) {
            const QString id = texto.mid(i, 2);
            bool ok = false;
            const int n = texto.mid(i + 2, 2).toInt(&ok);
            if (!ok || i + 4 + n > texto.size()) {  // a malformed text
                campos.insert(QStringLiteral("erro"), payload);
                return;
            }
            const QString valor = texto.mid(i + 4, n);
            campos.insert(prefixo + id, valor);
            if (prefixo.isEmpty() && (id == QLatin1String("62") || id == QLatin1String("26")))
                self(valor, id + QLatin1Char('.'), self);
            i += 4 + n;
        }
    };
    ler(payload, QString(), ler);
    return campos;
}

}  // namespace teste
