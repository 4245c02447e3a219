#pragma once
// Writing the rows of a statement to a spreadsheet file (CSV as Brazilian spreadsheets open
// it): UTF-8 with a byte-order mark, ";" between cells, CRLF between rows, numbers with a
// decimal comma, dates as dd/MM/yyyy.
//
// The rows are read by a forward-only cursor on a reading attachment of their own and written
// as they come, so a list of a million rows is exported in the memory of one row. The file is
// written through QSaveFile: a failure or a cancel leaves no file (and an older file of the
// same name as it was).
//
// A text cell that starts with "=", "+", "-", "@", a tab or a carriage return gets a leading
// apostrophe, so a spreadsheet never runs a name or a description as a formula. Numbers,
// money, dates and times are written as values and are never prefixed.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Dataset.h"
#include "Firebird.h"

namespace plataforma {

struct ColunaPlanilha {
    QString coluna;  // the column's name in the statement's result
    QString titulo;  // its caption in the header row; empty: the catalogue's label or the name
    // How its values are written; none: as the catalogue (or the statement) describes it.
    std::optional<FieldInfo> info;
};

struct ConsultaPlanilha {
    QString sql;           // the statement, with named values (":nome"), never spliced ones
    QVariantMap valores;   // its values, by name (with or without the leading ':')
    // The columns written, in order; empty: every column of the result but binary blobs.
    std::vector<ColunaPlanilha> colunas;
};

struct ResultadoPlanilha {
    bool ok = false;
    bool cancelado = false;
    qint64 linhas = 0;  // rows written (the header not counted)
    QString erro;       // why it failed, for the user
};

// Called every few thousand rows with the rows written so far; false cancels the export.
using ProgressoPlanilha = std::function<bool(qint64 linhas)>;

// Reads the statement on the database and writes every row to the file.
ResultadoPlanilha exportarPlanilha(const FirebirdTarget& alvo, const ConsultaPlanilha& consulta,
                                   const QString& arquivo, const ProgressoPlanilha& progresso = {});

namespace csv {
// The text of one value as the file holds it, before quoting (formula guard included).
QString textoDaCelula(const QVariant& valor, const FieldInfo& info);
// A cell's text quoted when it holds ";", a double quote or a line break.
QString campo(const QString& texto);
// The apostrophe prefix of text that a spreadsheet would otherwise take for a formula.
QString protegerFormula(const QString& texto);
}  // namespace csv

// A statement with named values turned into '?' marks (names inside quotes are left alone)
// and the values in the order of the marks; throws DbError for a name without a value.
std::pair<QString, QVariantList> marcasPosicionais(const QString& sql, const QVariantMap& valores);

}  // namespace plataforma
