/*
 * Validates the PIX key, checks and formats each field, and builds the BR Code text from the
 * salon's receiving data and one charge. Every field passes through campo(), which writes the ID,
 * the two-digit length and the value, so any value over 99 characters is refused rather than
 * written. payload() puts the fields in a fixed order, nests the key and description inside field
 * 26 and the identifier inside field 62, and ends with the CRC field. The CRC is computed last,
 * over everything written before it. Name and city go through transliterar() so that only
 * printable ASCII reaches the text.
 */
#include "BrCode.h"

#include <QHash>

#include "Chave.h"
#include "Identificadores.h"
#include "Recusa.h"

namespace pix {

namespace {

// One field: its ID, the value's length in two digits, the value. Every value is printable
// ASCII, so characters and bytes agree.
QString campo(const char* id, const QString& valor) {
    // The length is written as exactly two digits, so 99 is the most it can hold; campo("00",
    // "01") gives "000201".
    if (valor.size() > 99) throw plataforma::Recusa(QStringLiteral("Campo do código PIX longo demais."));
    return QLatin1String(id) + QStringLiteral("%1").arg(valor.size(), 2, 10, QLatin1Char('0')) + valor;
}

QString textoDoValor(Dinheiro valor) {
    if (!valor.positivo())
        throw plataforma::Recusa(QStringLiteral("O valor do código PIX deve ser maior que zero."));
    if (valor.centavos() > kMaximoCentavos)
        throw plataforma::Recusa(QStringLiteral("O valor do código PIX passa do máximo de R$ 9.999.999.999,99."));
    // Whole reais, a dot, then the cents in two digits: 1234 centavos gives "12.34" and 5 gives
    // "0.05".
    return QStringLiteral("%1.%2").arg(valor.centavos() / 100).arg(valor.centavos() % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString crc16(const QByteArray& dados) {
    quint16 crc = 0xFFFF;
    for (const char byte : dados) {
        // Each byte enters the high half of the register and is shifted out from its top bit,
        // XORing in 0x1021 whenever a set bit leaves.
        crc ^= quint16(quint8(byte)) << 8;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    // Zero-padded to four digits, so 0x1D3 becomes "01D3".
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

QString transliterar(const QString& texto, int maximo) {
    // NFKD splits an accented letter into its base letter and a combining mark; the mark is above
    // 0x7E and is dropped further down.
    const QString decomposto = texto.normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(decomposto.size());
    bool espaco = false;
    for (QChar c : decomposto) {
        // Letters that do not decompose into a base letter and an accent.
        static const QHash<QChar, QString> sem = {
            {QChar(0x00DF), QStringLiteral("ss")}, {QChar(0x00E6), QStringLiteral("ae")},
            {QChar(0x00C6), QStringLiteral("AE")}, {QChar(0x0153), QStringLiteral("oe")},
            {QChar(0x0152), QStringLiteral("OE")}, {QChar(0x00F8), QStringLiteral("o")},
            {QChar(0x00D8), QStringLiteral("O")},  {QChar(0x0111), QStringLiteral("d")},
            {QChar(0x0110), QStringLiteral("D")},  {QChar(0x0142), QStringLiteral("l")},
            {QChar(0x0141), QStringLiteral("L")},
        };
        if (const auto t = sem.constFind(c); t != sem.cend()) {
            if (espaco) r += QLatin1Char(' ');
            espaco = false;
            r += *t;
            continue;
        }
        if (c.isSpace()) {
            // A space before any kept character is dropped, and a run of spaces only sets the flag
            // once. The space is written only in front of the next kept character, so trailing
            // spaces never land.
            espaco = !r.isEmpty();
            continue;
        }
        if (c.unicode() < 0x21 || c.unicode() > 0x7E) continue;  // accents, marks, symbols
        if (espaco) r += QLatin1Char(' ');
        espaco = false;
        r += c;
    }
    // The cut can end on a space, so trimming comes after it.
    return r.left(maximo).trimmed();
}

QString nomeDoRecebedor(const QString& texto) { return transliterar(texto, kTamanhoNome).toUpper(); }
QString cidadeDoRecebedor(const QString& texto) { return transliterar(texto, kTamanhoCidade).toUpper(); }

QString payload(const DadosPix& dados, const Cobranca& cobranca) {
    const QString chave = conferirChave(dados.chave).chave;
    const QString nome = transliterar(dados.nome, kTamanhoNome);
    const QString cidade = transliterar(dados.cidade, kTamanhoCidade);
    if (nome.isEmpty())
        throw plataforma::Recusa(QStringLiteral("Informe o nome do recebedor do PIX nos dados da empresa."),
                                 QStringLiteral("EMP_PIX_NOME"));
    if (cidade.isEmpty())
        throw plataforma::Recusa(QStringLiteral("Informe a cidade do recebedor do PIX nos dados da empresa."),
                                 QStringLiteral("EMP_PIX_CIDADE"));
    const QString identificador =
        cobranca.identificador.isEmpty() ? semIdentificador() : cobranca.identificador;
    if (!identificadorValido(identificador))
        throw plataforma::Recusa(
            QStringLiteral("Identificador do PIX inválido: de 1 a 25 letras e dígitos, sem acentos."));

    QString conta = campo("00", QStringLiteral("br.gov.bcb.pix")) + campo("01", chave);
    const QString descricao = transliterar(cobranca.descricao, 99);
    // The description goes only when the whole account field still fits in 99 characters.
    if (!descricao.isEmpty() && conta.size() + 4 + descricao.size() <= 99) conta += campo("02", descricao);

    QString p = campo("00", QStringLiteral("01")) + campo("26", conta) + campo("52", QStringLiteral("0000")) +
                campo("53", QStringLiteral("986"));
    if (cobranca.valor) p += campo("54", textoDoValor(*cobranca.valor));
    p += campo("58", QStringLiteral("BR")) + campo("59", nome) + campo("60", cidade) +
         campo("62", campo("05", identificador)) + QStringLiteral("6304");
    return p + crc16(p.toLatin1());
}

}  // namespace pix
