#pragma once
// The figures behind the owner's charts: the cash book summed per month of a year, per day
// of a month and per form of payment of a day, and the open receivables per month of their
// due date. Each figure is one statement with its values bound; reads only.

#include <QDate>
#include <QString>
#include <vector>

#include "Dinheiro.h"

namespace financas {

// The category every employee-pay row of the cash book counts under in the chart of a day:
// those rows keep the code of the payment where other rows keep the form of payment.
inline QString categoriaPagamentosFuncionarios() { return QStringLiteral("PAGAMENTOS DE FUNCIONARIOS"); }
// The category of rows booked without a form of payment.
inline QString categoriaSemForma() { return QStringLiteral("NÃO INFORMADA"); }

// The cash rows of one point of a chart, summed. Empty amounts count as 0; profit is the
// cash book's: money in plus interest received, less cost and interest paid.
struct PontoCaixa {
    int periodo = 0;     // the month (1-12) of a year, the day (1-31) of a month; 0 for a day's forms
    QString categoria;   // the form of payment (chart of a day)
    int lancamentos = 0;
    Dinheiro entrada, saida, lucro;
    bool operator==(const PontoCaixa&) const = default;
};

// Twelve points, January to December, months without rows at zero.
std::vector<PontoCaixa> caixaPorMes(const QString& conexao, int ano);
// One point per day of the month, days without rows at zero.
std::vector<PontoCaixa> caixaPorDia(const QString& conexao, int ano, int mes);
// One point per form of payment used that day, in alphabetical order; every employee-pay row
// (a form that is a payment's code: digits only) under categoriaPagamentosFuncionarios().
std::vector<PontoCaixa> caixaPorForma(const QString& conexao, QDate dia);

// The open receivables of one month of due dates: what is still open on them (total less
// what was received, an empty received amount counting as 0), split between those not yet
// due and those overdue (due before `hoje`), with how many accounts each.
struct PontoInadimplencia {
    int ano = 0, mes = 0;
    Dinheiro aVencer, vencido;
    int contasAVencer = 0, contasVencidas = 0;
    bool operator==(const PontoInadimplencia&) const = default;
};

// Every month that has an open receivable, oldest first.
std::vector<PontoInadimplencia> inadimplenciaPorMes(const QString& conexao, QDate hoje);

}  // namespace financas
