/*
 * Builds and checks the stored form of employee passwords. cifrar draws a random salt and derives
 * a PBKDF2-SHA256 key, then joins prefix, iteration count, base64 salt and base64 key with '$'.
 * confere parses a stored text with separar, derives the key again from the typed password with
 * the stored salt and count, and compares the two with iguais. cifrada and ehPadrao reuse the same
 * parser and check, and guardadaDoFuncionario reads the stored text from the employee's row.
 */
#include "Senhas.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include "Consultas.h"
#include "Esquema.h"

namespace senhas {

namespace {

const QLatin1String PREFIXO("pbkdf2-sha256");
constexpr int BYTES_SAL = 16;
constexpr int BYTES_CHAVE = 32;
// A stored count outside these bounds is not one this program wrote: refusing it keeps a
// tampered row from making a login take minutes.
constexpr int MINIMO_ITERACOES = 1000;
constexpr int MAXIMO_ITERACOES = 5000000;

// The password is encoded as UTF-8 first, so the same typed text gives the same bytes on any
// machine; the output is always BYTES_CHAVE bytes.
QByteArray derivar(const QString& senha, const QByteArray& sal, int iteracoes) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha.toUtf8(), sal,
                                              iteracoes, BYTES_CHAVE);
}

struct Partes {
    int iteracoes = 0;
    QByteArray sal;
    QByteArray chave;
};

// Needs exactly four '$'-separated pieces with the exact prefix: a plain password with no '$'
// splits into one piece and is refused. When it returns false, p may be partly filled, and callers
// discard it.
bool separar(const QString& guardada, Partes* p) {
    const QStringList pedacos = guardada.split(QLatin1Char('$'));
    if (pedacos.size() != 4 || pedacos[0] != PREFIXO) return false;
    bool numero = false;
    p->iteracoes = pedacos[1].toInt(&numero);
    if (!numero || p->iteracoes < MINIMO_ITERACOES || p->iteracoes > MAXIMO_ITERACOES) return false;
    // With this option any character outside base64 makes the decode fail, so the result tests
    // false instead of yielding partial bytes.
    const auto opcoes = QByteArray::AbortOnBase64DecodingErrors;
    const auto sal = QByteArray::fromBase64Encoding(pedacos[2].toLatin1(), opcoes);
    const auto chave = QByteArray::fromBase64Encoding(pedacos[3].toLatin1(), opcoes);
    // The salt may have any non-empty length, so a caller-supplied salt of another size still
    // parses; the key must decode to exactly 32 bytes.
    if (!sal || !chave || sal.decoded.isEmpty() || chave.decoded.size() != BYTES_CHAVE) return false;
    p->sal = sal.decoded;
    p->chave = chave.decoded;
    return true;
}

// Takes the same time whatever the first differing byte.
bool iguais(const QByteArray& a, const QByteArray& b) {
    // A length mismatch returns at once; equal lengths always run the whole loop, OR-ing every
    // byte difference.
    if (a.size() != b.size()) return false;
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferenca == 0;
}

}  // namespace

QString cifrar(const QString& senha, int iteracoes) {
    // fillRange writes 32-bit words, so 16 / 4 = 4 words cover all 16 bytes; the buffer is left
    // uninitialized because every byte is overwritten.
    QByteArray sal(BYTES_SAL, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()),
                                          BYTES_SAL / int(sizeof(quint32)));
    return cifrar(senha, sal, iteracoes);
}

// Example: with the default count and a 16-byte salt this gives "pbkdf2-sha256$30000$" followed by
// 24 base64 characters of salt, '$', and 44 of key.
QString cifrar(const QString& senha, const QByteArray& sal, int iteracoes) {
    return QStringLiteral("%1$%2$%3$%4")
        .arg(PREFIXO)
        .arg(iteracoes)
        .arg(QString::fromLatin1(sal.toBase64()),
             QString::fromLatin1(derivar(senha, sal, iteracoes).toBase64()));
}

bool cifrada(const QString& guardada) {
    Partes p;
    return separar(guardada, &p);
}

bool confere(const QString& digitada, const QString& guardada) {
    Partes p;
    if (!separar(guardada, &p)) return false;
    return iguais(derivar(digitada, p.sal, p.iteracoes), p.chave);
}

bool ehPadrao(const QString& guardada) {
    // Goes through confere, so the check costs one full derivation with the stored count.
    return confere(QLatin1String(esquema::SENHA_PADRAO), guardada);
}

// The code is bound as a named parameter rather than written into the SQL text.
QString guardadaDoFuncionario(const QString& conexao, int funcionario) {
    return sql::valor(conexao, QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = :codigo"),
                      {{QStringLiteral("codigo"), funcionario}})
        .toString();
}

}  // namespace senhas
