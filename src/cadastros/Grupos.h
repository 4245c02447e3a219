#pragma once
// The group registers (client groups, service groups): the statements their list is opened
// with, and saving and deleting a group, each in one transaction, told to the open lists.

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace plataforma {
class Dataset;
}

namespace cadastros {

enum class Grupo { Clientes, Servicos };

// A group's name holds at most this many characters (the database counts characters; an
// emoji is one character but two UTF-16 units).
inline constexpr int kTamanhoNomeDoGrupo = 25;

struct TabelaDoGrupo {
    QString tabela;
    QString codigo;  // the key column
    QString nome;
};
const TabelaDoGrupo& tabelaDoGrupo(Grupo g);

// The program's shared list of the groups (also what the registers' grids show a group's
// name from).
plataforma::Dataset* listaDeGrupos(Grupo g);

// A statement for the list, with its values bound, never spliced.
struct ConsultaDeGrupos {
    QString sql;
    QVariantMap valores;
};
// Every group, as the window opens.
ConsultaDeGrupos gruposAoAbrir(Grupo g);
// The group of a code (none for a text that is not a number).
ConsultaDeGrupos gruposPorCodigo(Grupo g, const QString& texto);
// The groups whose name contains the text (none when the text is longer than any name).
ConsultaDeGrupos gruposPorNome(Grupo g, const QString& texto);

// Saves a group's name (codigo null: a new group); returns its code. Throws Recusa for an
// empty name or one longer than the column, DbError when the group was deleted meanwhile.
int gravarGrupo(Grupo g, const QVariant& codigo, const QString& nome);
// Whether a record uses the group.
bool grupoEmUso(Grupo g, const QVariant& codigo);
// Deletes the group unless a record uses it (checked again in the same transaction); false
// when one does (nothing is deleted). A group already gone is not an error.
bool excluirGrupo(Grupo g, const QVariant& codigo);

}  // namespace cadastros
