#pragma once
// What the cash-book window is filtering by, as a value, and the statements built from it.
// The window keeps the value; the grid, the grouped lists and the reports are all built from
// it, never by editing the text of another statement. Values are always bound ('?' marks).

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "GradeJanelada.h"
#include "funcaoMoeda.h"

namespace financas {

struct FiltroCaixa {
    enum class Tipo { Todos, Datas, Documento, Observacao, IdentificadorPix };
    Tipo tipo = Tipo::Todos;
    QDate inicio, fim;  // Datas: both days included
    // Documento: the exact document; Observacao: a part of the description;
    // IdentificadorPix: the exact identifier of a PIX code (upper or lower case alike)
    QString texto;

    static FiltroCaixa todos() { return {}; }
    static FiltroCaixa datas(QDate inicio, QDate fim) { return {Tipo::Datas, inicio, fim, {}}; }
    static FiltroCaixa documento(const QString& d) { return {Tipo::Documento, {}, {}, d}; }
    static FiltroCaixa observacao(const QString& o) { return {Tipo::Observacao, {}, {}, o}; }
    static FiltroCaixa identificadorPix(const QString& i) { return {Tipo::IdentificadorPix, {}, {}, i}; }
    bool operator==(const FiltroCaixa&) const = default;
};

// A statement with its values, in the order of its '?' marks.
struct ConsultaCaixa {
    QString condicao;      // the WHERE condition alone (empty: every row), for the grid
    QString sql;           // the whole statement
    QVariantList valores;
    // The statement with named marks (:p0, :p1...) and their values, for the helpers that
    // bind by name.
    QString sqlComNomes(QVariantMap* nomeados) const;
};

// The most characters a description search may hold (the statement casts it to this size).
constexpr int kTamanhoPesquisaObservacao = 200;

// The rows of the filter, newest first (CAIXA_CODIGO DESC). A description search matches
// the text anywhere in CAIXA_OBS, "%" and "_" meaning themselves.
ConsultaCaixa consultaCaixa(const FiltroCaixa& f);
// The cash book's list of the rows the filter takes, newest first, as the windowed grid reads
// it: the book's columns with the employee's name beside them.
plataforma::OrdemGrade gradeCaixa(const FiltroCaixa& f);

// One line per value of `coluna` (CAIXA_CONTA or CAIXA_FPAGAMENTO) over the rows of the
// filter: the amounts summed, the rows counted (CAIXA_LANCAMENTOS), the other columns the
// greatest of the group. Throws
// plataforma::DbError for any other column.
ConsultaCaixa consultaCaixaAgrupada(const FiltroCaixa& f, const QString& coluna);

// The summary figures over the rows dated between two days (both included): cost, money
// in, money out, interest received and paid, and profit (money in plus interest received,
// less cost and interest paid).
ConsultaCaixa consultaResumoCaixa(QDate inicio, QDate fim);

// The profit of one cash row as the summary figures sum it: money in plus interest received,
// less cost and interest paid, every term counting as 0 when empty.
QString expressaoLucroCaixa();

// The colour a row takes in every list of cash rows: money in above money out is a credit,
// below a debit, equal (interest and cost do not count) neutral.
enum class Movimento { Credito, Debito, Neutro };
Movimento movimento(Dinheiro entrada, Dinheiro saida);

// LIKE pattern for "contains": the text with "\", "%" and "_" escaped by "\".
QString padraoContendo(const QString& texto);

}  // namespace financas
