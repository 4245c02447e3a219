#pragma once
// The instalment plan being made, kept in the scratch database (temp.db) while its window is
// open, in the side's scratch table (the side's columns with "T_" before them): emptied,
// filled whole, and the statement its grid shows.

#include <QDateTime>
#include <QString>
#include <vector>

#include "DescricaoContas.h"
#include "PlanoParcelas.h"

namespace financas {

// What every instalment of the plan shares.
struct ContaDoRascunho {
    QString conta, documento, observacao;
    int parte = 0;
    int funcionario = 0;  // sides with an employee only
    QDateTime emissao;
};

void limparRascunho(const DescricaoContas& d, const QString& conexaoTemp);
// Stores every instalment, or none: the first one that fails rolls the others back and throws
// plataforma::DbError.
void gravarRascunho(const DescricaoContas& d, const QString& conexaoTemp, const ContaDoRascunho& c,
                    const std::vector<ParcelaDoPlano>& plano);
// The instalments in order, captioned as the grid shows them.
QString consultaRascunho(const DescricaoContas& d);

}  // namespace financas
