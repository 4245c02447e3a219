#pragma once
// What a list of receivables (or payables) is filtering by, as a value: one search at a time
// (due dates, issue dates, document, account, party) combined with a status. The window
// keeps the value; the grid's condition and the caption are built from it. Values are
// always bound ('?' marks).

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "DescricaoContas.h"
#include "Dinheiro.h"
#include "GradeJanelada.h"

namespace financas {

// The status boxes of the list.
enum class Situacao { Todas, Abertas, Quitadas, Atrasadas, VenceHoje, EmDia };

// The state of one account, always computed: settled when what was received reaches the
// total; otherwise overdue before its due date, due today, or on time.
enum class Estado { Quitada, Atrasada, VenceHoje, EmDia };
Estado estadoDaConta(Dinheiro total, Dinheiro quitado, QDate vencimento, QDate hoje);

struct FiltroReceber {
    enum class Tipo { Todos, Vencimento, Emissao, Documento, Conta, Parte, Codigo };
    Tipo tipo = Tipo::Todos;
    QDate inicio, fim;     // Vencimento, Emissao: both days included
    QString texto;         // Documento, Conta: the exact text
    int parte = 0;         // Parte: the client's (or supplier's) code; Codigo: the account's
    QString nomeParte;     // Parte: the name, for the caption
    Situacao situacao = Situacao::Todas;
    bool operator==(const FiltroReceber&) const = default;
};

struct ConsultaContas {
    QString condicao;      // the WHERE condition alone (empty: every row)
    QVariantList valores;  // for its '?' marks, in order
};

// The expression the "open" status compares: 1 for an open account, 0 for a settled one.
// An index is built on exactly this expression (it compares two columns, which no plain
// index serves), so the filter must use it as it is.
QString expressaoAberta(const DescricaoContas& d);

// The condition of the filter, with `hoje` as today's date for the statuses that need it.
ConsultaContas consultaContas(const DescricaoContas& d, const FiltroReceber& f, QDate hoje);
// The side's list of the accounts the filter takes, newest issue first, as the windowed grid
// reads it: the account's columns with the party's name (in the column colunaNome, captioned
// rotuloNome) and, where the side has one, the employee's name beside them.
plataforma::OrdemGrade gradeContas(const DescricaoContas& d, const FiltroReceber& f, QDate hoje,
                                   const QString& colunaNome, const QString& rotuloNome);

// The status the setting of the list's first view names: "TODAS", "À RECEBER", "ATRASADAS",
// "VENCENDO HOJE" (compared exactly). Anything else (a missing, empty or unknown value)
// gives Todas, with `reconhecida` false.
Situacao situacaoInicial(const QString& valor, bool* reconhecida = nullptr);
// The same on either side: the payables name their open accounts "À PAGAR".
Situacao situacaoInicial(const DescricaoContas& d, const QString& valor,
                         bool* reconhecida = nullptr);
// The words that setting may hold, in the order they are offered.
QStringList valoresSituacaoInicial(const DescricaoContas& d);

// The receivables a list statement selects, reordered for booklets printed for all of them: a
// client's pages together and in instalment order — by client (name, then code, so two
// clients of the same name stay apart), document, the k of "k/n" compared as a number (10/12
// after 2/12, without converting text that may not be digits), then due date.
QString emOrdemDeCarnes(const QString& consultaDaLista);

// The end of the caption after the status caption: " que vencerá entre: 01/03/2026 e
// 31/03/2026." and so on; `palavraParte` is "cliente" or "fornecedor". Just "." for Todos.
QString complementoExibindo(const FiltroReceber& f, const QString& palavraParte);

}  // namespace financas
