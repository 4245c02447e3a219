#pragma once
// The records of the registers as values: one record read by its key, written as what differs
// from the record read (never over another workstation's change of the same field), deleted
// while nothing uses it, and the short lists the register windows offer in their list boxes.
// Each operation is one transaction and tells the open lists what changed once it commits.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "Conflito.h"
#include "ConfigPesquisa.h"

namespace cadastros {

// The table of a register and the columns its record operations look after.
struct TabelaDoCadastro {
    QString tabela;
    QString chave;
    QString nome;
    QString cadastro;   // the day the record was typed in
    QString alteracao;  // the day it last changed: set by every save, never a conflict
    QString status;     // 1 active, 0 blocked
};
const TabelaDoCadastro& tabelaDoCadastro(Cadastro c);

// One record: its key (null until it is stored) and its columns' values by column name.
struct Registro {
    QVariant chave;
    QVariantMap valores;  // upper-case column names; the key's column too once stored

    QVariant valor(const QString& coluna) const { return valores.value(coluna.toUpper()); }
    void definir(const QString& coluna, const QVariant& v) { valores.insert(coluna.toUpper(), v); }
    bool novo() const { return chave.isNull() || !chave.isValid(); }
};

// A record not stored yet: typed in today, changed today, active.
Registro registroNovo(Cadastro c);
// The record of that key as stored; nothing when it is no longer there. Throws DbError.
std::optional<Registro> lerRegistro(Cadastro c, const QVariant& chave);
// Whether a record of the register already has exactly this name.
bool nomeJaUsado(Cadastro c, const QString& nome);

// Writes the record in one transaction and returns it as stored (a new one with its key).
// A new record (antes.novo()) is inserted with every value depois holds; a stored one gets
// only the columns whose value differs between antes and depois, and the day of the change.
// Throws plataforma::ConflitoDeGravacao, writing nothing, when a column it writes no longer
// holds the value of antes (another workstation changed it, or deleted the record), and
// DbError when the record was deleted and nothing was to be written.
Registro gravarRegistro(Cadastro c, const Registro& antes, const Registro& depois);
// After a refused save: the fields another workstation changed, with what they hold now;
// nothing when the record is gone.
std::optional<QList<plataforma::CampoEmConflito>> camposMudados(Cadastro c, const QVariant& chave,
                                                                const QList<plataforma::CampoConferido>& campos);

// The first relation of the register that still uses the record, or none.
const Relacao* relacaoQueUsa(Cadastro c, const QVariant& codigo);
struct Exclusao {
    const Relacao* emUso = nullptr;  // the delete was refused: this relation uses the record
    bool excluido = false;           // false with no relation: it was already gone
};
// Deletes the record, checking again in the same transaction that nothing uses it.
Exclusao excluirRegistro(Cadastro c, const QVariant& codigo);

// A choice of a list box: another table's key and name.
struct Opcao {
    QVariant chave;
    QString nome;
};
enum class Lista { GruposDeClientes, Fornecedores, GruposDeServicos };
// The list's choices, by code. Throws DbError.
QList<Opcao> opcoes(Lista l);
// The register's groups offered by its search window's category box (none for a register
// without groups). Throws DbError.
QList<Opcao> categorias(Cadastro c);

// A client as a document's payer: name, taxpayer number and address, trimmed.
struct ClienteComoPagador {
    QString nome, docFin, logradouro, numero, complemento, bairro, cep, cidade, estado;
};
// The active clients, by name. Throws DbError.
QList<ClienteComoPagador> clientesAtivosComoPagadores();

}  // namespace cadastros
