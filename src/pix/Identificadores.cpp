/*
 * Builds the transaction identifiers a PIX code carries for an attendance, a receivable's
 * instalment or a booklet slip, and checks any text against the same rule of ASCII letters and
 * digits.
 */
#include "Identificadores.h"

namespace pix {

namespace {

// Pads with zeros to at least digitos places and never cuts: numero(123, 6) gives "000123",
// numero(1234567, 6) gives "1234567".
QString numero(qint64 n, int digitos) { return QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0')); }

bool letraOuDigito(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

}  // namespace

QString semIdentificador() { return QStringLiteral("***"); }

QString identificadorDoAtendimento(int atendimento) {
    return (QStringLiteral("ATE") + numero(atendimento, 6)).left(kTamanhoIdentificador);
}

QString identificadorDaConta(int conta, int parcela) {
    return (QStringLiteral("CR") + numero(conta, 6) + QLatin1Char('P') + numero(parcela, 2))
        .left(kTamanhoIdentificador);
}

QString identificadorDoGerador(const QString& documento, int parcela) {
    QString doc;
    for (const QChar c : documento.toUpper())
        if (letraOuDigito(c)) doc += c;
    const QString fim = QLatin1Char('P') + numero(parcela, 2);
    // The document gives way to the ending: documento "nf-12/3" with parcela 2 gives "GCNF123P02",
    // and the ending "P02" leaves the document at most 20 characters.
    return QStringLiteral("GC") + doc.left(kTamanhoIdentificador - 2 - int(fim.size())) + fim;
}

bool identificadorValido(const QString& identificador) {
    if (identificador == semIdentificador()) return true;
    if (identificador.isEmpty() || identificador.size() > kTamanhoIdentificador) return false;
    for (const QChar c : identificador)
        if (!letraOuDigito(c)) return false;
    return true;
}

}  // namespace pix
