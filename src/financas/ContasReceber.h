#pragma once
// Accounts receivable: the insert of one receivable row, inside the caller's transaction.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "DescricaoContas.h"
#include "Dinheiro.h"

namespace financas {

// One receivable as an operation creates it. Money a kind of account does not set stays 0:
// it is written as 0, never left empty. The date and time received stay empty (open).
struct NovaContaReceber {
    QString conta;                    // REC_CONTA
    QString parcela;                  // REC_PARCELA ("1/1")
    QString documento;                // REC_DOCUMENTO
    std::optional<int> cliente;       // REC_CLIENTE
    QDate emissao;                    // REC_DT_EMISSAO
    QTime horaEmissao;                // REC_HR_EMISSAO
    QDate vencimento;                 // REC_DT_VENCIMENTO
    Dinheiro custo;                   // REC_VR_CUSTO
    Dinheiro total;                   // REC_VR_TOTAL
    Dinheiro recebido;                // REC_VR_RECEBIDO
    std::optional<int> funcionario;   // REC_FUNCIONARIO
    Dinheiro comissao;                // REC_COMISSAO
    QString observacao;               // REC_OBS
    std::optional<int> atendimento;   // REC_ATENDIMENTO: the attendance whose payment made it
};

// Stores the receivable (in the caller's transaction when one is open) and returns the
// REC_CODIGO the database gave it. Throws plataforma::DbError with a Portuguese message when
// it is incomplete (no issue date or time, a text too long) or the database refuses it.
int criarContaReceber(const QString& conexao, const NovaContaReceber& c);
// The same on either side (a payable has no employee nor commission: those stay unwritten).
int criarConta(const DescricaoContas& d, const QString& conexao, const NovaContaReceber& c);

}  // namespace financas
