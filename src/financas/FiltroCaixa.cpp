/*
 * Builds the SQL for the cash book's lists. condicaoDe turns a filter into a WHERE condition with
 * positional ? values. consultaCaixa, consultaCaixaAgrupada and gradeCaixa wrap that same
 * condition into a full list, a grouped summary, or a grid description that carries the filter and
 * its values on. sqlComNomes rewrites the positional marks as named parameters. The remaining
 * helpers give the profit expression, the escaped LIKE pattern and the direction of a movement.
 */
#include "FiltroCaixa.h"

#include "DbError.h"

namespace financas {

namespace {

// Newest row first, by key.
const QString kOrdem = QStringLiteral(" ORDER BY CAIXA_CODIGO DESC");

// The condition of a filter and its values.
ConsultaCaixa condicaoDe(const FiltroCaixa& f) {
    ConsultaCaixa c;
    switch (f.tipo) {
        case FiltroCaixa::Tipo::Todos: break;
        case FiltroCaixa::Tipo::Datas:
            c.condicao = QStringLiteral("CAIXA_DATA >= ? AND CAIXA_DATA <= ?");
            c.valores = {f.inicio, f.fim};
            break;
        case FiltroCaixa::Tipo::Documento:
            // Cast wider than the column: a longer text finds nothing instead of failing.
            c.condicao = QStringLiteral("CAIXA_DOCUMENTO = CAST(? AS VARCHAR(%1))")
                             .arg(kTamanhoPesquisaObservacao);
            c.valores = {f.texto};
            break;
        case FiltroCaixa::Tipo::Observacao:
            // The cast width fits the longest possible pattern: each kept character may double
            // when escaped, plus the two % signs around it, hence 2 × kTamanhoPesquisaObservacao +
            // 2.
            c.condicao = QStringLiteral("CAIXA_OBS LIKE CAST(? AS VARCHAR(%1)) ESCAPE '\\'")
                             .arg(2 * kTamanhoPesquisaObservacao + 2);
            // The text is cut before escaping, so the escaped pattern always fits in the cast
            // above.
            c.valores = {padraoContendo(f.texto.left(kTamanhoPesquisaObservacao))};
            break;
        case FiltroCaixa::Tipo::IdentificadorPix:
            // The identifiers this program writes are upper case; a bank statement may show
            // them otherwise. Read through the column's index.
            c.condicao = QStringLiteral("CAIXA_PIX_ID = CAST(? AS VARCHAR(%1))")
                             .arg(kTamanhoPesquisaObservacao);
            c.valores = {f.texto.trimmed().toUpper().left(kTamanhoPesquisaObservacao)};
            break;
    }
    return c;
}

QString onde(const ConsultaCaixa& c) {
    return c.condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.condicao;
}

}  // namespace

// Walks the SQL one character at a time, flipping a flag at each single quote so that a ? inside a
// literal is kept. Each ? outside a literal becomes :p0, :p1 and so on, and the value at that
// position goes into nomeados. For example, "A = ? AND B LIKE '?' AND C = ?" becomes "A = :p0 AND
// B LIKE '?' AND C = :p1". A position past the end of valores gets an invalid QVariant.
QString ConsultaCaixa::sqlComNomes(QVariantMap* nomeados) const {
    QString r;
    bool aspas = false;
    int n = 0;
    for (const QChar ch : sql) {
        if (ch == QLatin1Char('\'')) aspas = !aspas;
        if (ch == QLatin1Char('?') && !aspas) {
            const QString nome = QStringLiteral("p%1").arg(n);
            r += QLatin1Char(':') + nome;
            nomeados->insert(nome, valores.value(n++));
        } else {
            r += ch;
        }
    }
    return r;
}

// Backslashes are escaped first, so the ones added for % and _ are not doubled again. For example,
// "50%_a" becomes "%50\%\_a%".
QString padraoContendo(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

ConsultaCaixa consultaCaixa(const FiltroCaixa& f) {
    ConsultaCaixa c = condicaoDe(f);
    c.sql = QStringLiteral("SELECT * FROM CAIXA") + onde(c) + kOrdem;
    return c;
}

plataforma::OrdemGrade gradeCaixa(const FiltroCaixa& f) {
    const ConsultaCaixa c = consultaCaixa(f);
    plataforma::OrdemGrade o;
    o.tabela = QStringLiteral("CAIXA");
    o.chave = QStringLiteral("CAIXA_CODIGO");
    o.descendente = true;
    o.colunas = QStringList{
        QStringLiteral("CAIXA_CODIGO"),  QStringLiteral("CAIXA_CONTA"),   QStringLiteral("CAIXA_DOCUMENTO"),
        QStringLiteral("CAIXA_DATA"),    QStringLiteral("CAIXA_HORA"),    QStringLiteral("CAIXA_VCUSTO"),
        QStringLiteral("CAIXA_ENTRADA"), QStringLiteral("CAIXA_SAIDA"),   QStringLiteral("CAIXA_RJUROS"),
        QStringLiteral("CAIXA_PJUROS"),  QStringLiteral("CAIXA_VATUAL"),  QStringLiteral("CAIXA_FPAGAMENTO"),
        QStringLiteral("FUNCIONARIO_NOME"), QStringLiteral("CAIXA_VCOMISSAO"), QStringLiteral("CAIXA_PIX_ID")};
    // The employee's name, looked up by key for the rows on screen only.
    o.calculadas = {{QStringLiteral("FUNCIONARIO_NOME"),
                     QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = CAIXA_FUNCIONARIO"),
                     QStringLiteral("Nome do Funcionario")}};
    o.filtro = c.condicao;
    o.valoresFiltro = c.valores;
    return o;
}

ConsultaCaixa consultaCaixaAgrupada(const FiltroCaixa& f, const QString& coluna) {
    // Only these two names are accepted, compared in upper case, because col goes into the SQL
    // text itself rather than as a bound value.
    const QString col = coluna.toUpper();
    if (col != QLatin1String("CAIXA_CONTA") && col != QLatin1String("CAIXA_FPAGAMENTO"))
        throw plataforma::DbError(
            QStringLiteral("A lista do caixa não se agrupa pela coluna \"%1\".").arg(coluna));
    static const char* const somadas[] = {"CAIXA_VCUSTO", "CAIXA_ENTRADA", "CAIXA_SAIDA",
                                          "CAIXA_RJUROS", "CAIXA_PJUROS"};
    static const char* const maiores[] = {
        "CAIXA_CODIGO", "CAIXA_CONTA",  "CAIXA_FPAGAMENTO", "CAIXA_DOCUMENTO", "CAIXA_DATA",
        "CAIXA_HORA",   "CAIXA_VATUAL", "CAIXA_FUNCIONARIO", "CAIXA_VCOMISSAO",
        "CAIXA_VPAGAMENTO", "CAIXA_PIX_ID"};
    // The grouped column comes first, then the maximum of every other listed column, the sums, the
    // count and the description.
    QStringList lista{col};
    for (const char* m : maiores) {
        const QString n = QLatin1String(m);
        if (n == col) continue;
        lista << QStringLiteral("MAX(%1) AS %1").arg(n);
    }
    for (const char* s : somadas) lista << QStringLiteral("SUM(%1) AS %1").arg(QLatin1String(s));
    lista << QStringLiteral("COUNT(*) AS CAIXA_LANCAMENTOS");
    // A description is text of any length: the group shows the start of its greatest one.
    lista << QStringLiteral("MAX(CAST(SUBSTRING(CAIXA_OBS FROM 1 FOR 1000) AS VARCHAR(1000))) "
                            "AS CAIXA_OBS");
    // The same condition as the plain list, and groups are ordered by the grouped value.
    ConsultaCaixa c = condicaoDe(f);
    c.sql = QStringLiteral("SELECT %1 FROM CAIXA").arg(lista.join(QStringLiteral(", "))) +
            onde(c) + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(col);
    return c;
}

ConsultaCaixa consultaResumoCaixa(QDate inicio, QDate fim) {
    ConsultaCaixa c;
    c.condicao = QStringLiteral("CAIXA_DATA >= ? AND CAIXA_DATA <= ?");
    c.valores = {inicio, fim};
    // Every term of the profit counts as 0 when empty, so a row of an older program with an
    // empty amount still counts with the others.
    c.sql = QStringLiteral(
                "SELECT COUNT(*) AS LINHAS, SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO, "
                "SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA, SUM(CAIXA_SAIDA) AS CAIXA_SAIDA, "
                "SUM(CAIXA_RJUROS) AS CAIXA_RJUROS, SUM(CAIXA_PJUROS) AS CAIXA_PJUROS, "
                "SUM(%1) AS CAIXA_LUCRO FROM CAIXA WHERE ")
                .arg(expressaoLucroCaixa()) +
            c.condicao;
    return c;
}

QString expressaoLucroCaixa() {
    return QStringLiteral(
        "(COALESCE(CAIXA_ENTRADA, 0) + COALESCE(CAIXA_RJUROS, 0)) - "
        "(COALESCE(CAIXA_VCUSTO, 0) + COALESCE(CAIXA_PJUROS, 0))");
}

// Equal amounts, including both being zero, give Neutro.
Movimento movimento(Dinheiro entrada, Dinheiro saida) {
    if (entrada > saida) return Movimento::Credito;
    if (entrada < saida) return Movimento::Debito;
    return Movimento::Neutro;
}

}  // namespace financas
