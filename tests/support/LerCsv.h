#pragma once
// Reads a spreadsheet file the program exported back into rows of cells.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace teste {

// As a spreadsheet reads it: the byte-order mark, ";" between cells, quoted cells with doubled
// quotes and line breaks inside, CRLF between rows.
inline QList<QStringList> lerCsv(const QString& arquivo, bool* temBom = nullptr) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = f.readAll();
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (temBom) *temBom = bom;
    if (bom) bytes.remove(0, 3);
    const QString t = QString::fromUtf8(bytes);
    QList<QStringList> linhas;
    QStringList linha;
    QString celula;
    bool aspas = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (aspas) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < t.size() && t.at(i + 1) == QLatin1Char('"')) {
                    celula += c;
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                celula += c;
            }
        } else if (c == QLatin1Char('"') && celula.isEmpty()) {
            aspas = true;
        } else if (c == QLatin1Char(';')) {
            linha << celula;
            celula.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\n')) {
            linha << celula;
            celula.clear();
            linhas << linha;
            linha.clear();
            ++i;
        } else {
            celula += c;
        }
    }
    if (!celula.isEmpty() || !linha.isEmpty()) linhas << (linha << celula);
    return linhas;
}

}  // namespace teste
