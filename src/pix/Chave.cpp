/*
 * Recognizes and normalizes a PIX key. conferirChave() tries the kinds in a fixed order: an '@'
 * means e-mail, a leading '+' means mobile, then a random key, then CPF and then CNPJ after
 * punctuation is stripped. Each kind returns its normalized text, or throws a Recusa carrying the
 * EMP_PIX_CHAVE field code. CPF and CNPJ are checked by their two modulus-11 check digits. The
 * rest of the file names each kind for display or as a code, and masks a key for showing.
 */
#include "Chave.h"

#include <QRegularExpression>

#include "Recusa.h"

namespace pix {

namespace {

const QString CAMPO = QStringLiteral("EMP_PIX_CHAVE");

[[noreturn]] void recusar(const QString& texto) { throw plataforma::Recusa(texto, CAMPO); }

bool soDigitos(const QString& t) {
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !t.isEmpty();
}

// This rejects numbers of one repeated digit such as 11111111111, whose check digits would
// otherwise agree.
bool todosIguais(const QString& t) { return !t.isEmpty() && t.count(t.front()) == t.size(); }

// The check digit of a CPF or CNPJ by modulus 11: each character's value is its ASCII code
// minus 48 (a digit's own value; a letter's beyond nine), weighted right to left 2, 3, ... up
// to `pesoMaximo` and starting over at 2.
int digitoModulo11(const QString& base, int pesoMaximo) {
    int soma = 0, peso = 2;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        // Digits count as their own value, and a letter of an alphanumeric CNPJ counts beyond
        // nine, so 'A' is 17.
        soma += (base[i].unicode() - 48) * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 give 0. For base 111444777 the weighted sum is 162 and 162 % 11 = 8,
    // giving 3; over 1114447773 the sum is 204, the remainder is 6 and the result is 5, so
    // 11144477735 passes.
    return resto < 2 ? 0 : 11 - resto;
}

bool digitosConferem(const QString& numero, int pesoMaximo) {
    const qsizetype n = numero.size();
    // The second digit is computed over the first check digit as typed. A wrong first digit
    // already fails the d1 comparison.
    const int d1 = digitoModulo11(numero.left(n - 2), pesoMaximo);
    const int d2 = digitoModulo11(numero.left(n - 1), pesoMaximo);
    return numero[n - 2].unicode() - 48 == d1 && numero[n - 1].unicode() - 48 == d2;
}

QString semPontuacao(const QString& t, const QString& sinais) {
    QString r;
    for (const QChar c : t)
        if (!sinais.contains(c) && !c.isSpace()) r += c;
    return r;
}

ChaveConferida email(const QString& texto) {
    const QString e = texto.toLower();
    if (e.size() > kTamanhoMaximoChave)
        recusar(QStringLiteral("O e-mail da chave PIX tem %1 caracteres: o máximo é %2.")
                    .arg(e.size())
                    .arg(kTamanhoMaximoChave));
    static const QRegularExpression formato(
        QStringLiteral("^[a-z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-z0-9](?:[a-z0-9-]*[a-z0-9])?"
                       "(?:\\.[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)+$"));
    if (!formato.match(e).hasMatch())
        recusar(QStringLiteral("O e-mail da chave PIX não é válido: use o formato nome@dominio.com.br, "
                               "sem espaços nem acentos."));
    return {e, TipoChave::Email};
}

ChaveConferida celular(const QString& texto) {
    // Whitespace is stripped too, so "+55 (11) 98765-4321" becomes "+5511987654321", which is also
    // the form returned.
    const QString t = semPontuacao(texto, QStringLiteral("()-."));
    if (!t.startsWith(QStringLiteral("+55")))
        recusar(QStringLiteral("O celular da chave PIX deve ser brasileiro: +55, o DDD e o número "
                               "(+5511987654321)."));
    // Both area-code digits must be 1 to 9, followed by a 9 and eight more digits.
    static const QRegularExpression formato(QStringLiteral("^\\+55[1-9]{2}9[0-9]{8}$"));
    if (!formato.match(t).hasMatch())
        recusar(QStringLiteral("O celular da chave PIX deve ter +55, o DDD (dois dígitos) e os nove dígitos "
                               "do número, começando por 9 (+5511987654321)."));
    return {t, TipoChave::Celular};
}

}  // namespace

ChaveConferida conferirChave(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) recusar(QStringLiteral("Informe a chave PIX."));
    // The kind is picked by its first clue; a text with '@' is judged only as e-mail, even if it
    // looks like anything else.
    if (t.contains(QLatin1Char('@'))) return email(t);
    if (t.startsWith(QLatin1Char('+'))) return celular(t);

    static const QRegularExpression aleatoria(QStringLiteral(
        "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
        QRegularExpression::CaseInsensitiveOption);
    if (aleatoria.match(t).hasMatch()) return {t.toLower(), TipoChave::Aleatoria};

    // Upper case here lets lower-case letters of an alphanumeric CNPJ match the pattern below.
    const QString n = semPontuacao(t, QStringLiteral(".-/")).toUpper();
    if (soDigitos(n) && n.size() == 11) {
        // With a maximum weight of 11 and bases of 9 or 10 characters, the CPF weights never
        // restart.
        if (todosIguais(n) || !digitosConferem(n, 11))
            recusar(QStringLiteral("CPF inválido: os dígitos verificadores não conferem (para telefone use "
                                   "+55, o DDD e o número: +5511987654321)."));
        return {n, TipoChave::Cpf};
    }
    // Twelve letters or digits, then two check digits; a plain 14-digit CNPJ also matches.
    static const QRegularExpression cnpj(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    if (cnpj.match(n).hasMatch()) {
        // CNPJ weights run 2 to 9 and then restart at 2.
        if (todosIguais(n) || !digitosConferem(n, 9))
            recusar(QStringLiteral("CNPJ inválido: os dígitos verificadores não conferem."));
        return {n, TipoChave::Cnpj};
    }
    // Mostly numbers typed as a phone without +55, hence the pointer to the phone format.
    if (soDigitos(n) && n.size() >= 10 && n.size() <= 13)
        recusar(QStringLiteral("Chave PIX não reconhecida: CPF tem 11 dígitos, CNPJ 14; para telefone use "
                               "+55, o DDD e o número (+5511987654321)."));
    recusar(QStringLiteral("Chave PIX não reconhecida: use CPF, CNPJ, e-mail, celular (+55, DDD e número) "
                           "ou chave aleatória (36 caracteres, como 123e4567-e89b-12d3-a456-426614174000)."));
}

QString nomeDoTipo(TipoChave tipo) {
    switch (tipo) {
    case TipoChave::Cpf: return QStringLiteral("CPF");
    case TipoChave::Cnpj: return QStringLiteral("CNPJ");
    case TipoChave::Email: return QStringLiteral("E-mail");
    case TipoChave::Celular: return QStringLiteral("Celular");
    case TipoChave::Aleatoria: return QStringLiteral("Aleatória");
    }
    // Only reached for a value outside the enumerators.
    return {};
}

QString codigoDoTipo(TipoChave tipo) {
    switch (tipo) {
    case TipoChave::Cpf: return QStringLiteral("CPF");
    case TipoChave::Cnpj: return QStringLiteral("CNPJ");
    case TipoChave::Email: return QStringLiteral("EMAIL");
    case TipoChave::Celular: return QStringLiteral("CELULAR");
    case TipoChave::Aleatoria: return QStringLiteral("ALEATORIA");
    }
    return {};
}

QString chaveMascarada(const QString& chave) {
    if (chave.isEmpty()) return QStringLiteral("(nenhuma)");
    // Four characters show at each end from 12 characters up, otherwise a quarter of the length.
    // An 11-digit CPF shows 2 at each end, and a key under 4 characters shows only "***".
    const qsizetype visiveis = chave.size() >= 12 ? 4 : chave.size() / 4;
    return chave.left(visiveis) + QStringLiteral("***") + chave.right(visiveis);
}

}  // namespace pix
