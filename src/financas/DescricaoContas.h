#pragma once
// Receivables and payables are one shape of table with different names: a description says
// which table and columns one side uses, and the few rules and texts where the sides differ,
// so the statements, services, lists and plans are written once for both.

#include <QString>

#include "Notifier.h"

namespace financas {

struct DescricaoContas {
    QString tabela;        // RECEBER
    QString chave;         // REC_CODIGO
    QString conta, parcela, documento;
    QString parte;         // the client (or supplier) code column
    QString dtEmissao, hrEmissao, vencimento;
    QString dtQuitacao, hrQuitacao;  // last receipt (or payment)
    QString custo, total, quitado;
    QString funcionario, comissao;   // empty where the side has none
    QString obs;
    // The party's register: table, key, name and nickname columns.
    QString tabelaParte, chaveParte, nomeParte, apelidoParte;
    QString tabelaTemp;    // the plan's scratch table in temp.db (columns "T_" + column)
    int tamanhoDocumento = 25;
    // Settling an account is money out of the cash (payables), not in.
    bool saida = false;
    // The plan splits the total in whole centavos (the last instalment takes the remainder)
    // instead of five-centavo instalments.
    bool parcelasAoCentavo = false;
    // The texts of the refusals where the sides differ.
    QString nomeDaConta;         // "conta a receber"
    QString palavraQuitada;      // "recebida"
    QString jaQuitada;           // the account is settled already
    QString acimaDaDivida;       // one account: more than is open
    QString acimaDaDividaDaParte;  // the party's accounts: more than is open
    QString parteSemDebito;      // the party has nothing open
    QString valorAbertasInicial; // the first-view setting's value for the open accounts

    bool temFuncionario() const { return !funcionario.isEmpty(); }
    // What the open lists of this side are told changed.
    plataforma::Entidade entidade() const {
        return saida ? plataforma::Entidade::Pagar : plataforma::Entidade::Receber;
    }
};

inline const DescricaoContas& contasAReceber() {
    static const DescricaoContas d{
        QStringLiteral("RECEBER"),           QStringLiteral("REC_CODIGO"),
        QStringLiteral("REC_CONTA"),         QStringLiteral("REC_PARCELA"),
        QStringLiteral("REC_DOCUMENTO"),     QStringLiteral("REC_CLIENTE"),
        QStringLiteral("REC_DT_EMISSAO"),    QStringLiteral("REC_HR_EMISSAO"),
        QStringLiteral("REC_DT_VENCIMENTO"), QStringLiteral("REC_DT_RECEBIMENTO"),
        QStringLiteral("REC_HR_RECEBIMENTO"), QStringLiteral("REC_VR_CUSTO"),
        QStringLiteral("REC_VR_TOTAL"),      QStringLiteral("REC_VR_RECEBIDO"),
        QStringLiteral("REC_FUNCIONARIO"),   QStringLiteral("REC_COMISSAO"),
        QStringLiteral("REC_OBS"),           QStringLiteral("CLIENTES"),
        QStringLiteral("CLI_CODIGO"),        QStringLiteral("CLI_NOME"),
        QStringLiteral("CLI_APELIDO"),       QStringLiteral("RECEBER_TEMP"),
        /* tamanhoDocumento */ 25,
        /* saida */ false,
        /* parcelasAoCentavo */ false,
        /* nomeDaConta */ QStringLiteral("conta a receber"),
        /* palavraQuitada */ QStringLiteral("recebida"),
        /* jaQuitada */ QStringLiteral("Esta conta já foi recebida. Se tiver algum dado errado edite-a!"),
        /* acimaDaDivida */ QStringLiteral("O valor a receber deve ser igual ou menor que o valor da dívida!"),
        /* acimaDaDividaDaParte */ QStringLiteral("O valor a receber deve ser menor ou igual ao valor da dívida."),
        /* parteSemDebito */ QStringLiteral("O cliente não está em débito."),
        /* valorAbertasInicial */ QStringLiteral("À RECEBER")};
    return d;
}

inline const DescricaoContas& contasAPagar() {
    static const DescricaoContas d{
        QStringLiteral("PAGAR"),             QStringLiteral("PAG_CODIGO"),
        QStringLiteral("PAG_CONTA"),         QStringLiteral("PAG_PARCELA"),
        QStringLiteral("PAG_DOCUMENTO"),     QStringLiteral("PAG_FORNECEDOR"),
        QStringLiteral("PAG_DT_EMISSAO"),    QStringLiteral("PAG_HR_EMISSAO"),
        QStringLiteral("PAG_DT_VENCIMENTO"), QStringLiteral("PAG_DT_PAGAMENTO"),
        QStringLiteral("PAG_HR_PAGAMENTO"),  QStringLiteral("PAG_VR_CUSTO"),
        QStringLiteral("PAG_VR_TOTAL"),      QStringLiteral("PAG_VR_PAGO"),
        QString(),                           QString(),
        QStringLiteral("PAG_OBS"),           QStringLiteral("FORNECEDORES"),
        QStringLiteral("FOR_CODIGO"),        QStringLiteral("FOR_NOME"),
        QStringLiteral("FOR_APELIDO"),       QStringLiteral("PAGAR_TEMP"),
        /* tamanhoDocumento */ 10,
        /* saida */ true,
        /* parcelasAoCentavo */ true,
        /* nomeDaConta */ QStringLiteral("conta a pagar"),
        /* palavraQuitada */ QStringLiteral("paga"),
        /* jaQuitada */ QStringLiteral("Esta conta já foi paga. Se tiver algum dado errado edite-a!"),
        /* acimaDaDivida */ QStringLiteral("O valor a pagar deve ser igual ou menor que o valor da dívida!"),
        /* acimaDaDividaDaParte */ QStringLiteral("O valor a pagar deve ser menor ou igual ao valor da dívida."),
        /* parteSemDebito */ QStringLiteral("Não existe dívidas para este fornecedor."),
        /* valorAbertasInicial */ QStringLiteral("À PAGAR")};
    return d;
}

}  // namespace financas
