#pragma once
// The printed lists of the finance windows. The report engine sits beside these windows, not
// under them: the program installs the printing at start-up, and while none is installed the
// windows' list entries are disabled.

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace financas {

enum class ListaFinanceira {
    CaixaSimples,            // the cash rows of the window's filter, newest first
    CaixaPorConta,           // those rows summed per account (one line per CAIXA_CONTA)
    CaixaPorFormaPagamento,  // those rows summed per form of payment
    ContasReceber,           // the receivables the list shows, in its order
    PagamentosFuncionarios,  // the employee payments the history shows, in its order
    ReciboFuncionario,       // the receipt of the one payment the statement selects
    ContasPagar,             // the payables the list shows, in its order
};

// Prints a list over a statement with named marks (":p0") and their values.
using ImpressaoDeLista =
    std::function<void(ListaFinanceira lista, const QString& sql, const QVariantMap& valores, QWidget* pai)>;
void definirImpressaoDeLista(ImpressaoDeLista imprimir);  // empty: none
const ImpressaoDeLista& impressaoDeLista();

// The payment documents printed over receivables, one per account.
enum class DocumentoReceber { Duplicata, Carne, Promissoria };
using ImpressaoDeDocumento =
    std::function<void(DocumentoReceber documento, const QString& sql, const QVariantMap& valores, QWidget* pai)>;
void definirImpressaoDeDocumentos(ImpressaoDeDocumento imprimir);  // empty: none
const ImpressaoDeDocumento& impressaoDeDocumentos();

// The charts of the cash book over a range of days (the balance window's "Gráficos"); they
// sit beside these windows too. Empty: none, and the button stays hidden.
using AberturaDeGraficos = std::function<void(QDate inicio, QDate fim, QWidget* pai)>;
void definirGraficosDoCaixa(AberturaDeGraficos abrir);
const AberturaDeGraficos& graficosDoCaixa();

}  // namespace financas
