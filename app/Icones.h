#pragma once
// The program's own pictograms, drawn at run time (32×32 for the button bar).

#include <QIcon>
#include <QString>

// Names: "caixa", "clientes", "fornecedores", "pagar", "receber", "agenda", "atendimento".
QIcon iconePrograma(const QString& nome);
