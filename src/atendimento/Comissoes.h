#pragma once
// What each professional earned on the services of the attendances finalized over a period:
// every service line with its commission rate applied to the line's total, before the
// attendance's discount or increase. A line sold from now on keeps the rate in force when it
// was sold, and an attendance the moment it was finalized; lines and attendances stored
// before those were recorded use the service's current rate and the attendance's end (or
// start), and say so.
//
// One statement, values bound; the commission of a line is its total times its rate / 100,
// rounded to the centavo (a half away from zero), worked out by the database in exact
// decimals so the printed list, its sums and the totals here agree to the centavo.

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <map>
#include <optional>

#include "Dinheiro.h"

namespace atendimento {

struct FiltroComissoes {
    QDate inicio, fim;               // both included
    std::optional<int> profissional; // empty: every professional
};

struct ConsultaComissoes {
    QString sql;
    QVariantMap valores;
};

// One row per service line of every finalized attendance whose finalization falls in the
// period and that names a professional, ordered by professional's name and code, moment of
// finalization, attendance and line. Columns:
//   PROFISSIONAL, PROFISSIONAL_NOME   the professional (a name even when the register is gone)
//   ATE_CODIGO, ATE_NOME              the attendance and its client's name
//   FINALIZADO_EM, FINALIZADO_DIA     the moment of finalization (recorded or estimated), its day
//   DATA_ESTIMADA                     1 when the moment is the attendance's end or start
//   ASER_CODIGO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE
//   VALOR_SERVICO, VALOR_CENTAVOS     the line's total (reais with two decimals; centavos)
//   PERCENTUAL                        the rate applied
//   PERCENTUAL_ESTIMADO               1 when it is the service's current rate
//   COMISSAO, COMISSAO_CENTAVOS       the line's commission (reais with two decimals; centavos)
//   OBSERVACAO                        "% atual", "data estimada" or both, for the printed list
ConsultaComissoes consultaComissoes(const FiltroComissoes& f);

// The period's figures of one professional.
struct ComissaoProfissional {
    QString nome;
    int linhas = 0;
    Dinheiro servicos;        // sum of the lines' totals
    Dinheiro comissao;        // sum of the lines' commissions
    int percentuaisEstimados = 0;  // lines using the service's current rate
    int datasEstimadas = 0;        // lines of attendances without a recorded finalization
};

// The report's lines summed per professional (by code) by the database.
std::map<int, ComissaoProfissional> comissoesDoPeriodo(const QString& conexao, const FiltroComissoes& f);

// The commission one professional earned on services over the period (zeros when none).
ComissaoProfissional comissaoDeServicos(const QString& conexao, int profissional, QDate inicio, QDate fim);

}  // namespace atendimento
