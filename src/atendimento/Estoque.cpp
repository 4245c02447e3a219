/*
 * Goods received are kept as rows of ESTOQUE_PRODUTOS_TEMP on the scratch connection given to
 * ListaEntrada. Each line is checked and its computed total stored when it is added; linhas reads
 * the lines back by row code, and total sums those stored totals. confirmarEntradaEstoque then
 * applies the lines it is given to PRODUTOS on the main connection, all in one transaction.
 */
#include "Estoque.h"

#include "Atendimentos.h"
#include "Consultas.h"
#include "DbError.h"
#include "Notifier.h"
#include "Quantidade.h"
#include "Transaction.h"

namespace atendimento {

void ListaEntrada::esvaziar() const {
    sql::executar(m_conexao, QStringLiteral("DELETE FROM ESTOQUE_PRODUTOS_TEMP"));
}

qint64 ListaEntrada::adicionar(int produto, const QString& nome, qint64 quantidade,
                               Dinheiro preco) const {
    // Both checks run before any write. A quantity of 0 or less is refused; quantities are in
    // thousandths, so 1500 is 1.5 units. A negative unit cost is refused too.
    if (quantidade <= 0) throw Recusa(mensagens::informeQuantidade());
    if (preco.centavos() < 0) throw Recusa(mensagens::informeValorUnitario());
    sql::executar(m_conexao,
                  QStringLiteral("INSERT INTO ESTOQUE_PRODUTOS_TEMP (EST_P_PRODUTO, EST_P_NOME, "
                                 "EST_P_QUANTIDADE, EST_P_PRECO, EST_P_TOTAL) VALUES (:p, :n, :q, "
                                 ":u, :t)"),
                  {{QStringLiteral("p"), produto},
                   {QStringLiteral("n"), nome.left(200)},
                   {QStringLiteral("q"), quantidadeParaBanco(quantidade)},
                   {QStringLiteral("u"), preco.paraBanco()},
                   {QStringLiteral("t"), totalDaLinha(quantidade, preco).paraBanco()}});
    // SQLite's last_insert_rowid reports the most recent insert on this same connection, so it
    // must follow the insert on m_conexao.
    return sql::valor(m_conexao, QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

void ListaEntrada::remover(qint64 codigo) const {
    sql::executar(m_conexao, QStringLiteral("DELETE FROM ESTOQUE_PRODUTOS_TEMP WHERE EST_P_CODIGO = :c"),
                  {{QStringLiteral("c"), codigo}});
}

std::vector<LinhaEntrada> ListaEntrada::linhas() const {
    const sql::Linhas l = sql::linhas(
        m_conexao, QStringLiteral("SELECT EST_P_CODIGO, EST_P_PRODUTO, EST_P_NOME, EST_P_QUANTIDADE, "
                                  "EST_P_PRECO, EST_P_TOTAL FROM ESTOQUE_PRODUTOS_TEMP ORDER BY EST_P_CODIGO"));
    std::vector<LinhaEntrada> out;
    for (int i = 0; i < l.quantidade(); ++i) {
        LinhaEntrada e;
        e.codigo = l.valor(i, QStringLiteral("EST_P_CODIGO")).toLongLong();
        e.produto = l.valor(i, QStringLiteral("EST_P_PRODUTO")).toInt();
        e.nome = l.valor(i, QStringLiteral("EST_P_NOME")).toString();
        e.quantidade = quantidadeDoBanco(l.valor(i, QStringLiteral("EST_P_QUANTIDADE")));
        e.preco = Dinheiro::deCentavos(l.centavos(i, QStringLiteral("EST_P_PRECO")));
        e.total = Dinheiro::deCentavos(l.centavos(i, QStringLiteral("EST_P_TOTAL")));
        out.push_back(e);
    }
    return out;
}

// Every line is read again and the stored totals are added, so rows added or removed since the
// last read are included.
Dinheiro ListaEntrada::total() const {
    Dinheiro t;
    for (const auto& l : linhas()) t += l.total;
    return t;
}

void confirmarEntradaEstoque(const QString& conexao, const std::vector<LinhaEntrada>& linhas) {
    // Retried whole on a conflict: the relative update of a rolled-back try is gone with it,
    // so no line counts twice.
    plataforma::inTransaction(conexao, [&] {
        plataforma::Notifier::announce(conexao, plataforma::Entidade::Produtos);
        for (const LinhaEntrada& l : linhas) {
            // This is a relative update: stock changed by another workstation meanwhile is kept,
            // and a null stock counts as 0. Two lines of product 4 with 1000 and 500 add 1500 and
            // leave the second line's price.
            const int n = sql::executar(
                conexao,
                QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = COALESCE(PRO_QTD_ESTOQUE, 0) + :q, "
                               "PRO_P_COMPRA = :p WHERE PRO_CODIGO = :c"),
                {{QStringLiteral("q"), quantidadeParaBanco(l.quantidade)},
                 {QStringLiteral("p"), l.preco.paraBanco()},
                 {QStringLiteral("c"), l.produto}});
            // Zero rows changed means the product code no longer exists. Throwing inside the
            // transaction leaves none of the earlier lines applied.
            if (n != 1)
                throw plataforma::DbError(
                    QStringLiteral("O produto %1 (%2) não existe mais no cadastro; nenhuma "
                                   "quantidade foi lançada no estoque.")
                        .arg(l.produto)
                        .arg(l.nome));
        }
    }, 10);
}

}  // namespace atendimento
