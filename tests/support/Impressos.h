#pragma once
// Printed output in tests: the shipped report templates copied into a test's program folder
// as an installation has them, and the text of a PDF as pdftotext reads it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

#include "TestePrograma.h"

namespace teste {

// Every template under `origem` (the source tree's relatorios/ folder), in the same
// sub-folders under the program folder's relatorios/.
inline void copiarModelos(const PastaPrograma& pasta, const QString& origem) {
    QDirIterator it(origem, {QStringLiteral("*.vrel")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString destino = pasta.caminho(QStringLiteral("relatorios/") + QDir(origem).relativeFilePath(arquivo));
        QDir().mkpath(QFileInfo(destino).path());
        QFile::copy(arquivo, destino);
    }
}

// Pages are separated by form feeds.
inline QString textoDoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext falhou: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word of a PDF where pdftotext -bbox finds it, in points from the page's top left corner.
struct PalavraNoPdf {
    int pagina = 0;
    QString texto;
    QRectF caixa;
};
inline QList<PalavraNoPdf> palavrasDoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<PalavraNoPdf> r;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return r;
    static const QRegularExpression palavra(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int pagina = -1;
    for (const QString& linha : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (linha.contains(QLatin1String("<page "))) ++pagina;
        const auto m = palavra.match(linha);
        if (!m.hasMatch()) continue;
        r.append({pagina, m.captured(5),
                  QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return r;
}

// Words printed over one another on a line (a value wider than its column runs into the next
// one); empty when every word has its own room.
inline QStringList palavrasSobrepostas(const QList<PalavraNoPdf>& palavras) {
    QStringList r;
    for (int i = 0; i < palavras.size(); ++i)
        for (int j = i + 1; j < palavras.size(); ++j) {
            const PalavraNoPdf &a = palavras.at(i), &b = palavras.at(j);
            if (a.pagina != b.pagina) continue;
            const QRectF c = a.caixa.intersected(b.caixa);
            if (c.width() > 0.5 && c.height() > 0.5 * qMin(a.caixa.height(), b.caixa.height()))
                r << QStringLiteral("\"%1\" sobre \"%2\" (página %3)").arg(a.texto, b.texto).arg(a.pagina + 1);
        }
    return r;
}

}  // namespace teste
