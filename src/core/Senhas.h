#pragma once
// Employee passwords are never stored as typed: each is kept as a salted, slow digest
// (PBKDF2 with HMAC-SHA256) in a text that names how it was made:
//     pbkdf2-sha256$<iterations>$<salt>$<digest>
// with the salt (16 random bytes) and the digest (32 bytes) in standard base64. The
// prefix is in lower case: the program's boxes upper-case everything typed, so no
// password can ever look like a stored digest, and a column holding both (a conversion
// stopped midway) tells them apart.

#include <QString>

namespace senhas {

// What a password box takes.
inline constexpr int TAMANHO_MAXIMO = 20;
// The work of one digest: about 35 ms on a two-core office machine of 2024, so a login
// (which may check two digests) stays well under a tenth of a second.
inline constexpr int ITERACOES = 30000;
// The widest text a stored digest takes (the column holds it).
inline constexpr int TAMANHO_GUARDADO = 128;

// The text to store for this password, with a fresh random salt.
QString cifrar(const QString& senha, int iteracoes = ITERACOES);

// The same with a salt of the caller's, for data generated from a seed that must come out
// the same every time. The program's own passwords always take a fresh random salt.
QString cifrar(const QString& senha, const QByteArray& sal, int iteracoes = ITERACOES);

// Whether the stored text is a digest in the format above (an older database keeps the
// password as typed).
bool cifrada(const QString& guardada);

// Whether the typed password is the one the stored digest was made from. Anything that
// is not a well-formed digest (a plain password, an empty or missing value) never
// matches; the digests are compared in constant time.
bool confere(const QString& digitada, const QString& guardada);

// What the employee's row keeps of the password (a digest; empty when the employee is gone).
QString guardadaDoFuncionario(const QString& conexao, int funcionario);

// Whether the stored digest is that of the default password every new database gives
// its first employee.
bool ehPadrao(const QString& guardada);

}  // namespace senhas
