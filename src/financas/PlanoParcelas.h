#pragma once
// An instalment plan: one debt split into instalments with due dates spaced by a cycle.
// Pure rules, no database: the windows show the plan and the receivables service stores it.
//
// Amounts (receivables): every instalment but the last is the debt divided by the count,
// rounded to the nearest five centavos (a quotient exactly halfway goes to the even multiple); the last
// takes what remains, so the plan always adds up to the debt to the centavo. The cost and
// the commission are split in whole centavos (the equal share rounded down) and the last
// instalment takes their remainder too.
// Amounts in whole centavos (payables): the total is split like the cost, the equal share
// rounded down and the remainder to the last (100,00 in 3: 33,33 + 33,33 + 33,34).
// Due dates: the first due date moved by k − 1 cycles, always counted from the first date;
// adding months keeps the day, or takes the last day of a shorter month (31 January, 28 or
// 29 February, 31 March, 30 April).

#include <QDate>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

#include "Dinheiro.h"
#include "Recusa.h"

namespace financas {

enum class Ciclo { Anual, Semestral, Trimestral, Bimestral, Mensal, Quinzenal, Semanal };

// "ANUAL", "SEMESTRAL", "TRIMESTRAL", "BIMESTRAL", "MENSAL", "QUINZENAL", "SEMANAL", in the
// order of the drop-down list.
const QStringList& nomesDosCiclos();
Ciclo cicloDoNome(const QString& nome);  // MENSAL for an unknown name

// The due date of instalment k (1 for the first).
QDate vencimentoDaParcela(QDate primeiro, Ciclo ciclo, int k);

// x rounded to the nearest multiple of 0,05, judged on the exact value of the double; a
// value exactly halfway between two multiples goes to the even one. In centavos.
qint64 arredondarCincoCentavos(double x);

// The most instalments a plan holds (the label "99/99" fills the five characters).
constexpr int kMaximoDeParcelas = 99;

struct DadosDoPlano {
    Dinheiro total, custo, comissao;
    int quantidade = 0;
    QDate primeiroVencimento;
    Ciclo ciclo = Ciclo::Mensal;
    bool aoCentavo = false;  // the total split in centavos, not in five-centavo instalments
};

struct ParcelaDoPlano {
    QString rotulo;  // "k/n"
    QDate vencimento;
    Dinheiro total, custo, comissao;
};

// The plan, or why it cannot be made (a count outside 1..99, a total not above zero, a
// negative cost or commission, or a debt too small for the count: an instalment or the
// last one would be zero or less).
std::variant<std::vector<ParcelaDoPlano>, plataforma::Recusa> gerarPlano(const DadosDoPlano& d);

}  // namespace financas
