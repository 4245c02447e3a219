#pragma once
// What the login reads and repairs: the employees it offers, the one a typed name stands for,
// whether a fresh installation enters by itself, and the employee table of a database that
// lost it (or its rows).

#include <QList>
#include <QString>
#include <optional>

namespace acesso {

// An employee as the login offers it.
struct FuncionarioDoLogin {
    int codigo = 0;
    QString nome;
    bool bloqueado = false;  // status 0; an employee without a status is not blocked
    QString senhaGuardada;   // the password's stored digest
};

// Every employee, in code order (the order in which a repeated name is taken). Throws
// plataforma::DbError when the table cannot be read.
QList<FuncionarioDoLogin> funcionariosDoLogin(const QString& conexao);

// The names alone, in the same order.
QStringList nomesDosFuncionarios(const QList<FuncionarioDoLogin>& funcionarios);

// The employee a typed name stands for: the first in code order whose name matches without
// regard to case. None for an empty name or one nobody has.
std::optional<FuncionarioDoLogin> funcionarioComONome(const QList<FuncionarioDoLogin>& funcionarios,
                                                      const QString& nome);

// Whether the typed password is the employee's.
bool senhaConfere(const FuncionarioDoLogin& funcionario, const QString& digitada);

// Whether the default employee (as the login would take that name) still has the default
// password: then a fresh installation logs in by itself.
bool padraoComSenhaPadrao(const QList<FuncionarioDoLogin>& funcionarios);

// Whether the database has its employee table.
bool tabelaFuncionariosExiste(const QString& conexao);
// Creates the employee table with the default employee, its key sequence going on after it.
void criarTabelaFuncionarios(const QString& conexao);
// Gives an employee table left without rows its default employee again.
void incluirFuncionarioPadrao(const QString& conexao);

}  // namespace acesso
