#pragma once
// Receivables and payables are one shape of table with different names: a description says
// which table and columns one side uses, so the statements, lists and plans are written
// once for both.

#include <QString>

namespace financeiro {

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
    // The party's register: table, key and name columns.
    QString tabelaParte, chaveParte, nomeParte;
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
        QStringLiteral("CLI_CODIGO"),        QStringLiteral("CLI_NOME")};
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
        QStringLiteral("FOR_CODIGO"),        QStringLiteral("FOR_NOME")};
    return d;
}

}  // namespace financeiro
