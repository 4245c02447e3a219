#pragma once
// The salon's company data (the one row of EMPRESA): read whole, stored with only the fields
// the user changed, on the condition that each still holds what was read.

#include <QList>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

#include "Conflito.h"

namespace empresa {

// Every column of the row as stored; empty when the salon has none yet.
QVariantMap ler(const QString& conexao);

// How the main window names the salon: its short name and telephone as stored.
struct Identificacao {
    QString apelido;
    QString telefone;
};
// None when the salon has no company data yet.
std::optional<Identificacao> lerIdentificacao(const QString& conexao);

// Stores the company data in one transaction. `valores` holds every field by column. With no
// row yet, all of them are inserted; otherwise only the columns in `mudados` are written, on
// the condition that each still holds its value in `lidos` (the row as read): when another
// workstation changed one meanwhile nothing is written and plataforma::ConflitoDeGravacao is
// thrown naming the fields. `rotuloSemCatalogo` names a column the catalogue does not label.
// A PIX key that changes (set, changed or removed) is recorded, in the same transaction, with
// the moment, `funcionario` and the key before and after.
void gravar(const QString& conexao, const QVariantMap& valores, const QStringList& mudados,
            const QVariantMap& lidos, const std::function<QString(const QString&)>& rotuloSemCatalogo,
            std::optional<int> funcionario = {});

// A change of the salon's PIX key as recorded.
struct AlteracaoDaChavePix {
    QDateTime momento;
    std::optional<int> funcionario;
    QString antes, depois;  // empty: no key
};
// The latest changes, newest first.
std::vector<AlteracaoDaChavePix> alteracoesDaChavePix(const QString& conexao, int quantas = 10);

// The fields of a refused save that another workstation changed, with what they hold now;
// nothing when the row is gone.
std::optional<QList<plataforma::CampoEmConflito>> mudadosEmOutraEstacao(
    const QString& conexao, const QList<plataforma::CampoConferido>& campos);

}  // namespace empresa
