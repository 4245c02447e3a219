#pragma once
// The employees' passwords as operations: each reads or writes in one transaction and keeps
// the password only as its digest.

#include <QString>

namespace cadastros {

// Whether the employee still has the default password (false when there is no such
// employee).
bool temSenhaPadrao(int codigo);

// Stores a new password (as its digest) and the e-mail it is recovered by, in one
// transaction. Throws DbError when the employee is no longer there.
void gravarSenhaEEmail(int codigo, const QString& senha, const QString& email);

}  // namespace cadastros
