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

// What zbarimg reads in the picture; a text in parentheses when it cannot run.
inline QString lerQr(const QImage& imagem) {
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty()) return QStringLiteral("(zbarimg ausente: rode scripts/dependencias.sh)");
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("qr.png"));
    if (!imagem.save(arquivo)) return QStringLiteral("(imagem não gravada)");
    QProcess p;
    p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), arquivo});
    if (!p.waitForFinished(60000)) return QStringLiteral("(zbarimg não terminou)");
    QByteArray saida = p.readAllStandardOutput();
    while (saida.endsWith('\n')) saida.chop(1);
    return QString::fromLatin1(saida);
}

// The fields of a BR Code by ID; those of the additional data (62) also as "62.05" and so on.
inline QMap<QString, QString> camposPix(const QString& payload) {
    QMap<QString, QString> campos;
    const auto ler = [&](const QString& texto, const QString& prefixo, auto&& self) -> void {
        int i = 0;
        while (i + 4 <= texto.size()) {
            const QString id = texto.mid(i, 2);
            const int n = texto.mid(i + 2, 2).toInt();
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
