/*
 * Inserts one account row into whichever side a DescricaoContas describes; criarContaReceber fixes
 * the receivables side. criarConta checks the issue date and time and the text lengths before
 * building the statement. It maps empty texts, absent codes and an invalid due date to typed
 * NULLs. It adds the employee and commission columns only for a side that has them, and the
 * attendance column only when one is given. It then inserts the row, reads back the new key and
 * announces it.
 */
#include "ContasReceber.h"

#include "Consultas.h"
#include "DbError.h"

namespace financas {

namespace {

// The null keeps the string type for the parameter, so empty text is stored as NULL, never as ''.
QVariant textoOuNulo(const QString& t) {
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

QVariant inteiroOuNulo(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

// Length is counted in QString units and a text that is too long is refused before the database
// sees it. For example, parcela "10/12a" has 6 characters and fails the limit of 5.
void conferirTamanho(const DescricaoContas& d, const QString& texto, int maximo, const char* nome) {
    if (texto.size() > maximo)
        throw plataforma::DbError(
            QStringLiteral("O campo \"%1\" da %2 aceita no máximo %3 caracteres.")
                .arg(QString::fromUtf8(nome), d.nomeDaConta)
                .arg(maximo));
}

}  // namespace

int criarContaReceber(const QString& conexao, const NovaContaReceber& c) {
    return criarConta(contasAReceber(), conexao, c);
}

int criarConta(const DescricaoContas& d, const QString& conexao, const NovaContaReceber& c) {
    // Both values are written unconditionally below, so an invalid one is refused here.
    if (!c.emissao.isValid() || !c.horaEmissao.isValid())
        throw plataforma::DbError(
            QStringLiteral("A %1 precisa da data e da hora de emissão.").arg(d.nomeDaConta));
    conferirTamanho(d, c.conta, 30, "Conta");
    conferirTamanho(d, c.parcela, 5, "Parc.");
    conferirTamanho(d, c.documento, d.tamanhoDocumento, "Documento");
    // colunas and marcas must stay in the same order, because the nth column receives the nth
    // placeholder; the keys of valores are the placeholder names without the colon.
    QStringList colunas{d.conta,     d.parcela, d.documento, d.parte, d.dtEmissao, d.hrEmissao,
                        d.vencimento, d.custo,  d.total,     d.quitado, d.obs};
    QStringList marcas{QStringLiteral(":conta"),      QStringLiteral(":parcela"),
                       QStringLiteral(":documento"),  QStringLiteral(":cliente"),
                       QStringLiteral(":emissao"),    QStringLiteral(":hora"),
                       QStringLiteral(":vencimento"), QStringLiteral(":custo"),
                       QStringLiteral(":total"),      QStringLiteral(":recebido"),
                       QStringLiteral(":obs")};
    QVariantMap valores{
        {QStringLiteral("conta"), textoOuNulo(c.conta)},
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
        {QStringLiteral("obs"), textoOuNulo(c.observacao)}};
    // Payables have empty employee column names, so this branch is skipped and c.funcionario and
    // c.comissao are ignored.
    if (d.temFuncionario()) {
        colunas << d.funcionario << d.comissao;
        marcas << QStringLiteral(":funcionario") << QStringLiteral(":comissao");
        valores.insert(QStringLiteral("funcionario"), inteiroOuNulo(c.funcionario));
        valores.insert(QStringLiteral("comissao"), c.comissao.paraBanco());
    }
    if (c.atendimento) {
        // This column name is fixed here rather than taken from the description.
        colunas << QStringLiteral("REC_ATENDIMENTO");
        marcas << QStringLiteral(":atendimento");
        valores.insert(QStringLiteral("atendimento"), *c.atendimento);
    }
    const QString instrucao = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                  .arg(d.tabela, colunas.join(QStringLiteral(", ")),
                                       marcas.join(QStringLiteral(", ")), d.chave);
    // The key returned by RETURNING becomes the result and is announced with the side's entity.
    const int codigo = sql::inserirRetornando(conexao, instrucao, valores).toInt();
    plataforma::Notifier::announce(conexao, d.entidade(), codigo);
    return codigo;
}

}  // namespace financas
