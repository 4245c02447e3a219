#pragma once
// Stock entry: goods received are listed in a scratch list (table ESTOQUE_PRODUTOS_TEMP of
// temp.db) and then applied to the products in one transaction.

#include <QString>
#include <vector>

#include "Dinheiro.h"

namespace atendimento {

struct LinhaEntrada {
    qint64 codigo = 0;      // EST_P_CODIGO (row of the scratch list)
    int produto = 0;        // EST_P_PRODUTO
    QString nome;           // EST_P_NOME
    qint64 quantidade = 0;  // thousandths
    Dinheiro preco;         // unit cost
    Dinheiro total;         // quantity x unit cost
};

// The scratch list on the scratch connection.
class ListaEntrada {
public:
    explicit ListaEntrada(QString conexaoTemp) : m_conexao(std::move(conexaoTemp)) {}
    void esvaziar() const;
    // Adds a line (quantity above 0, unit cost not negative: otherwise Recusa with the
    // window's text); its total is computed here. Returns its row number.
    qint64 adicionar(int produto, const QString& nome, qint64 quantidade, Dinheiro preco) const;
    void remover(qint64 codigo) const;
    std::vector<LinhaEntrada> linhas() const;
    Dinheiro total() const;

private:
    QString m_conexao;
};

// "Confirmar Entrada no Estoque": adds every line's quantity to its product's stock and
// takes its unit cost as the product's purchase price (a later line of the same product
// wins), all lines in one transaction on the main connection. A product that no longer
// exists fails the whole entry (plataforma::DbError) and nothing is applied.
void confirmarEntradaEstoque(const QString& conexao, const std::vector<LinhaEntrada>& linhas);

}  // namespace atendimento
