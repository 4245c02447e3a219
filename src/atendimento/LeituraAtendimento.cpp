/*
 * Reads an attendance as the windows need it, and the small lookups around it. ler reads the
 * header joined with the professional's name, then its service lines, product lines and payments,
 * each with its own statement. itens builds the statement for either item table from a column
 * prefix and an item name, and adds the professional columns only for services. umItem backs every
 * lookup of an item for sale and accepts only a single row. The Consulta builders return statement
 * text with bound values for the detail grids, and nothing here writes.
 */
#include "LeituraAtendimento.h"

#include "Consultas.h"
#include "Quantidade.h"

namespace atendimento {

namespace {

const QString P_A = QStringLiteral("a");

std::optional<int> inteiroDe(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

QDateTime momentoDe(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }

// The lines of one of the two item tables: prefix and column of the item (ASER, SERVICO).
// Service lines also bring who performed each (the line's professional, or else the
// attendance's), the name and whether the line follows the attendance's.
std::vector<ItemAtendimento> itens(const QString& c, const char* prefixo, const char* item, int atendimento) {
    // Only the prefix "ASER" counts as services. For example, "APROD" with "PRODUTO" reads
    // L.APROD_PRODUTO from ATENDIMENTOS_PRODUTOS, with no join and no extra columns.
    const bool servicos = qstrcmp(prefixo, "ASER") == 0;
    // The same expression is both selected and used as the join key of FUNCIONARIOS, so the name
    // read always belongs to the professional reported.
    const QString quem = QStringLiteral("COALESCE(L.ASER_PROFISSIONAL, A.ATE_PROFISSIONAL)");
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral("SELECT L.%1_CODIGO, L.%1_%2, L.%1_NOME, L.%1_QUANTIDADE, L.%1_VR_UNITARIO, L.%1_VR_TOTAL%3 "
                       "FROM ATENDIMENTOS_%2S L%4 WHERE L.%1_ATENDIMENTO = :a ORDER BY L.%1_ATENDIMENTO, L.%1_CODIGO")
            .arg(QLatin1String(prefixo), QLatin1String(item),
                 servicos ? QStringLiteral(", %1, F.FUN_NOME, IIF(L.ASER_PROFISSIONAL IS NULL, 1, 0)").arg(quem)
                          : QString(),
                 servicos ? QStringLiteral(" JOIN ATENDIMENTOS A ON A.ATE_CODIGO = L.ASER_ATENDIMENTO "
                                           "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = %1")
                                .arg(quem)
                          : QString()),
        {{P_A, atendimento}});
    std::vector<ItemAtendimento> out;
    out.reserve(l.linhas.size());
    for (const auto& r : l.linhas) {
        // The fields are filled in declaration order (code, item, name, quantity, unit, total).
        // Product lines keep the defaults: no professional, and doAtendimento true.
        out.push_back({r[0].toInt(), r[1].toInt(), r[2].toString(), quantidadeDoBanco(r[3]),
                       Dinheiro::doBanco(r[4]), Dinheiro::doBanco(r[5])});
        if (!servicos) continue;
        out.back().profissional = inteiroDe(r[6]);
        out.back().profissionalNome = r[7].toString();
        // The statement gives 1 exactly when the line has no professional of its own.
        out.back().doAtendimento = r[8].toInt() == 1;
    }
    return out;
}

// The first column of the first row, or nothing when no row matches.
std::optional<QString> nome(const QString& c, const QString& instrucao, int codigo) {
    const sql::Linhas l = sql::linhas(c, instrucao, {{QStringLiteral("c"), codigo}});
    if (l.vazio()) return std::nullopt;
    return l.linhas[0][0].toString();
}

std::optional<ItemAVenda> umItem(const QString& c, const QString& instrucao, const QVariant& chave) {
    const sql::Linhas l = sql::linhas(c, instrucao, {{QStringLiteral("c"), chave}});
    // Zero rows or two rows both give nothing, which is why the item statements ask for FIRST 2.
    if (l.quantidade() != 1) return std::nullopt;
    // The price is read by its alias PRECO, so every statement passed here must name its price
    // column AS PRECO. Column 3 is the text the code box shows.
    return ItemAVenda{l.linhas[0][0].toInt(), l.linhas[0][1].toString(),
                      Dinheiro::deCentavos(l.centavos(0, QStringLiteral("PRECO"))), l.linhas[0][3].toString()};
}

// The column name is written into the text of the statement, while the key typed by the user is
// bound as a value.
std::optional<ItemAVenda> produto(const QString& c, const char* coluna, const QVariant& chave, PrecoDoProduto preco) {
    // Two rows are enough to know the key is not unique.
    return umItem(c,
                  QStringLiteral("SELECT FIRST 2 PRO_CODIGO, PRO_NOME, %1 AS PRECO, PRO_BARRAS FROM PRODUTOS "
                                 "WHERE %2 = :c")
                      .arg(preco == PrecoDoProduto::Compra ? QStringLiteral("PRO_P_COMPRA")
                                                           : QStringLiteral("PRO_P_VAREJO"),
                           QLatin1String(coluna)),
                  chave);
}

}  // namespace

ValoresEditaveis Atendimento::editaveis() const {
    return {cliente, nome, profissional, observacao, subtotal, desconto, acrescimo, total};
}

// Throws before reading any lines when the header is missing. The lines and payments are read
// afterwards with their own statements on the same connection.
Atendimento ler(const QString& c, int codigo) {
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral("SELECT A.ATE_CLIENTE, A.ATE_NOME, A.ATE_PROFISSIONAL, F.FUN_NOME, A.ATE_HORARIO, "
                       "A.ATE_STATUS, A.ATE_SUBTOTAL, A.ATE_DESCONTO, A.ATE_ACRESCIMO, A.ATE_TOTAL, A.ATE_OBS, "
                       "A.ATE_INICIO, A.ATE_FIM, A.ATE_FINALIZADO FROM ATENDIMENTOS A "
                       "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = A.ATE_PROFISSIONAL WHERE A.ATE_CODIGO = :a"),
        {{P_A, codigo}});
    if (l.vazio()) throw Recusa(mensagens::naoEncontrado());
    const auto& r = l.linhas[0];
    Atendimento a;
    a.codigo = codigo;
    a.cliente = inteiroDe(r[0]);
    a.nome = r[1].toString();
    a.profissional = inteiroDe(r[2]);
    a.profissionalNome = r[3].toString();
    a.horario = inteiroDe(r[4]);
    a.status = inteiroDe(r[5]);
    a.subtotal = Dinheiro::doBanco(r[6]);
    a.desconto = Dinheiro::doBanco(r[7]);
    a.acrescimo = Dinheiro::doBanco(r[8]);
    a.total = Dinheiro::doBanco(r[9]);
    a.observacao = r[10].toString();
    a.inicio = momentoDe(r[11]);
    a.fim = momentoDe(r[12]);
    a.finalizadoEm = momentoDe(r[13]);
    a.servicos = servicosDoAtendimento(c, codigo);
    a.produtos = produtosDoAtendimento(c, codigo);
    a.pagamentos = pagamentosDoAtendimento(c, codigo);
    return a;
}

std::vector<ItemAtendimento> servicosDoAtendimento(const QString& c, int atendimento) {
    return itens(c, "ASER", "SERVICO", atendimento);
}

std::vector<ItemAtendimento> produtosDoAtendimento(const QString& c, int atendimento) {
    return itens(c, "APROD", "PRODUTO", atendimento);
}

std::optional<QString> nomeDoCliente(const QString& c, int codigo) {
    return nome(c, QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = :c"), codigo);
}

std::optional<QString> nomeDoFuncionario(const QString& c, int codigo) {
    return nome(c, QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = :c"), codigo);
}

std::optional<ItemAVenda> servicoAVenda(const QString& c, int codigo) {
    // The service code, cast to text, serves as what the code box shows.
    return umItem(c,
                  QStringLiteral("SELECT FIRST 2 SER_CODIGO, SER_NOME, SER_PRECO AS PRECO, "
                                 "CAST(SER_CODIGO AS VARCHAR(50)) FROM SERVICOS WHERE SER_CODIGO = :c"),
                  codigo);
}

std::optional<ItemAVenda> produtoPorCodigo(const QString& c, int codigo, PrecoDoProduto preco) {
    return produto(c, "PRO_CODIGO", codigo, preco);
}

std::optional<ItemAVenda> produtoPorBarras(const QString& c, const QString& barras, PrecoDoProduto preco) {
    return produto(c, "PRO_BARRAS", barras, preco);
}

std::optional<EstoqueDoProduto> estoqueDoProduto(const QString& c, int produto) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT PRO_NOME, PRO_CON_ESTOQUE, PRO_QTD_ESTOQUE FROM PRODUTOS WHERE PRO_CODIGO = :p"),
        {{QStringLiteral("p"), produto}});
    if (l.vazio()) return std::nullopt;
    const auto& r = l.linhas[0];
    // The product counts as controlled only when PRO_CON_ESTOQUE is 1.
    return EstoqueDoProduto{r[0].toString().trimmed(), r[1].toInt() == 1, quantidadeDoBanco(r[2])};
}

QString avisoDeEstoque(const EstoqueDoProduto& e, qint64 vendida) {
    // Both values are in thousandths. A stock of 2000 with 3000 sold gives −1000, which is printed
    // as "−" followed by textoDaQuantidade(1000). A sale that empties the stock exactly leaves 0
    // and asks nothing.
    const qint64 depois = e.quantidade - vendida;
    if (!e.controlado || depois >= 0) return {};
    // The minus sign as printed, not the hyphen typed.
    const auto texto = [](qint64 q) {
        return (q < 0 ? QStringLiteral("\u2212") : QString()) + textoDaQuantidade(qAbs(q));
    };
    return QStringLiteral("Estoque de %1: %2; esta venda deixa %3. Continuar?")
        .arg(e.nome, texto(e.quantidade), texto(depois));
}

Consulta consultaDasParcelas(int atendimento) {
    // Matched by the attendance column, not by the document.
    return {QStringLiteral("SELECT * FROM RECEBER WHERE REC_ATENDIMENTO = :p0 ORDER BY REC_ATENDIMENTO, REC_CODIGO"),
            {{QStringLiteral("p0"), atendimento}}};
}

ConsultasDosDetalhes consultasDosDetalhes(int atendimento) {
    const QVariantMap a{{P_A, atendimento}};
    // The cash rows and receivables are matched by their document text, which is the code as
    // decimal digits (attendance 57 gives "57"). The other three grids are matched by the
    // attendance column.
    const QVariantMap d{{QStringLiteral("d"), QString::number(atendimento)}};
    return {
        {QStringLiteral("SELECT * FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO = :a ORDER BY APAG_ATENDIMENTO, APAG_CODIGO"), a},
        {QStringLiteral("SELECT * FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = :a ORDER BY ASER_ATENDIMENTO, ASER_CODIGO"), a},
        {QStringLiteral("SELECT * FROM ATENDIMENTOS_PRODUTOS WHERE APROD_ATENDIMENTO = :a ORDER BY APROD_ATENDIMENTO, APROD_CODIGO"), a},
        {QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DOCUMENTO = :d ORDER BY CAIXA_DOCUMENTO, CAIXA_CODIGO"), d},
        {QStringLiteral("SELECT R.*, C.CLI_NOME FROM RECEBER R LEFT JOIN CLIENTES C ON C.CLI_CODIGO = R.REC_CLIENTE "
                        "WHERE R.REC_DOCUMENTO = :d ORDER BY R.REC_DOCUMENTO, R.REC_CODIGO"),
         d}};
}

Consulta consultaDoAtendimento(int atendimento) {
    return {QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_CODIGO = :p0"), {{QStringLiteral("p0"), atendimento}}};
}

}  // namespace atendimento
