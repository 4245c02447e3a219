/*
 * Inserts one receivable into RECEBER and returns its new REC_CODIGO. Before any statement runs,
 * the emission date and time must be valid and the text fields must fit their column sizes, or a
 * DbError is thrown; empty texts and absent codes are bound as typed NULLs.
 */
#include "ContasReceber.h"

#include "Consultas.h"
#include "DbError.h"

namespace financeiro {

namespace {

// An empty text is stored as NULL, not as an empty string.
QVariant textoOuNulo(const QString& t) {
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// An absent code binds as a NULL integer.
QVariant inteiroOuNulo(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

// Length is counted in QString units: a 31-character account is over 30 and throws before the
// database is touched.
void conferirTamanho(const QString& texto, int maximo, const char* nome) {
    if (texto.size() > maximo)
        throw plataforma::DbError(
            QStringLiteral("O campo \"%1\" da conta a receber aceita no máximo %2 caracteres.")
                .arg(QString::fromUtf8(nome))
                .arg(maximo));
}

}  // namespace

int criarContaReceber(const QString& conexao, const NovaContaReceber& c) {
    // The emission date and time are required; the due date is not.
    if (!c.emissao.isValid() || !c.horaEmissao.isValid())
        throw plataforma::DbError(
            QStringLiteral("A conta a receber precisa da data e da hora de emissão."));
    conferirTamanho(c.conta, 30, "Conta");
    conferirTamanho(c.parcela, 5, "Parc.");
    conferirTamanho(c.documento, 25, "Documento");
    // Built once and reused by every call; values bind by name.
    static const QString instrucao = QStringLiteral(
        "INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, "
        "REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, "
        "REC_VR_RECEBIDO, REC_FUNCIONARIO, REC_COMISSAO, REC_OBS) VALUES (:conta, :parcela, "
        ":documento, :cliente, :emissao, :hora, :vencimento, :custo, :total, :recebido, "
        ":funcionario, :comissao, :obs) RETURNING REC_CODIGO");
    // An invalid due date is stored as NULL, while each money field always goes through paraBanco.
    // The key from RETURNING is read as an int.
    return sql::inserirRetornando(
               conexao, instrucao,
               {{QStringLiteral("conta"), textoOuNulo(c.conta)},
                {QStringLiteral("parcela"), textoOuNulo(c.parcela)},
                {QStringLiteral("documento"), textoOuNulo(c.documento)},
                {QStringLiteral("cliente"), inteiroOuNulo(c.cliente)},
                {QStringLiteral("emissao"), c.emissao},
                {QStringLiteral("hora"), c.horaEmissao},
                {QStringLiteral("vencimento"),
                 c.vencimento.isValid() ? QVariant(c.vencimento) : QVariant(QMetaType(QMetaType::QDate))},
                {QStringLiteral("custo"), c.custo.paraBanco()},
                {QStringLiteral("total"), c.total.paraBanco()},
                {QStringLiteral("recebido"), c.recebido.paraBanco()},
                {QStringLiteral("funcionario"), inteiroOuNulo(c.funcionario)},
                {QStringLiteral("comissao"), c.comissao.paraBanco()},
                {QStringLiteral("obs"), textoOuNulo(c.observacao)}})
        .toInt();
}

}  // namespace financeiro
