#pragma once
// Two workstations saving the same record: a save writes only the fields the user changed,
// and only while each of them still holds the value it was read with. Otherwise nothing is
// written, the row is read again and the user is told which field changed meanwhile, what is
// stored there now and what was typed, with "Recarregar" on offer.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "Dataset.h"
#include "DbError.h"

namespace plataforma {

// A field a save writes, on the condition that it still holds the value read.
struct CampoConferido {
    QString coluna;
    FieldInfo info;     // how it compares (money in cents) and its label
    QVariant lido;      // as read when the record was opened
    QVariant digitado;  // what the save writes
};

// "COLUNA IS NOT DISTINCT FROM <marcador>" (money: its value in cents), and the value bound
// to the marker for what was read.
QString condicaoInalterado(const QString& coluna, FieldInfo::Kind kind,
                           const QString& marcador = QStringLiteral("?"));
QVariant valorDaCondicao(const QVariant& lido, FieldInfo::Kind kind);

// Whether two values of a field are the same as the database compares them (money in cents,
// a text without its trailing blanks, null only equal to null).
bool mesmoValor(const QVariant& a, const QVariant& b, FieldInfo::Kind kind);

// A save that changed no row because a field it writes no longer holds what was read (or
// the row is gone). Nothing was written.
class ConflitoDeGravacao : public DbError {
public:
    explicit ConflitoDeGravacao(QList<CampoConferido> campos, const QString& comando = {});
    const QList<CampoConferido>& campos() const { return m_campos; }

private:
    QList<CampoConferido> m_campos;
};

// A field another workstation changed meanwhile, with what it stores now.
struct CampoEmConflito {
    CampoConferido campo;
    QVariant gravado;
};

// Reads the row again (`selecao`, a fresh query returning the row's columns) and gives the
// fields whose stored value is no longer the one read; nothing when the row is gone.
std::optional<QList<CampoEmConflito>> camposMudadosEmOutraEstacao(const QString& conexao,
                                                                  const QString& selecao,
                                                                  const QVariantMap& valores,
                                                                  const QList<CampoConferido>& campos);

// The message: each field, the value stored meanwhile and the one typed.
QString textoDoConflito(const QList<CampoEmConflito>& conflitos);

// Shows the message with "Recarregar" and "Continuar editando"; true when the user chose to
// reload what is stored.
bool oferecerRecarregar(const QString& legenda, const QList<CampoEmConflito>& conflitos);

}  // namespace plataforma
