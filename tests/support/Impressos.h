#pragma once
// Printed output in tests: the shipped report templates copied into a test's program folder
// as an installation has them, and the text of a PDF as pdftotext reads it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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

}  // namespace teste
