#pragma once
// Who may do what: each guarded operation names an action; an employee may perform it when
// PERMISSOES holds the grant token for that employee and action. Employee 1 may do anything.

#include <QSet>
#include <QString>
#include <QStringList>

// MD5 of the employee code (decimal, no leading zeros) followed by the action name.
QString tokenPermissao(int funcionario, const QString& acao);

// May the logged-in employee perform the action? A failing query is not caught here.
bool funcaoVerificarPermissao(const QString& acao);
// Is the action granted to this employee (without the employee-1 rule)?
bool permissaoConcedida(int funcionario, const QString& acao);
// Writes the grant (or its removal) of all given actions for the employee in one
// transaction: either every row is written or none.
void gravarPermissoes(int funcionario, const QStringList& acoes, const QSet<QString>& concedidas);

// The 32 actions of the permissions window, in the order they are saved.
const QStringList& acoesDaJanela();

enum class PresetPermissoes { Funcionario, Supervisor, Gerente, Administrador };
// The boxes checked after pressing a preset button over the current ones.
QSet<QString> aplicarPreset(PresetPermissoes preset, const QSet<QString>& atuais);
