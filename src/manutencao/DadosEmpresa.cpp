/*
 * Reads and writes the single EMPRESA row. Updates use optimistic concurrency: the UPDATE's WHERE
 * clause requires each changed column to still hold the value that was read. If no row is
 * affected, another workstation changed one of those columns, and ConflitoDeGravacao is thrown
 * with the checked fields. mudadosEmOutraEstacao re-reads the row through the same SELECAO to
 * report what those fields now hold. A PIX key change is logged in EMPRESA_PIX_ALTERACOES inside
 * the same transaction, and the change is announced before the commit.
 */
#include "DadosEmpresa.h"

#include "Consultas.h"
#include "Esquema.h"
#include "Notifier.h"
#include "Transaction.h"

namespace empresa {

namespace {
const QString SELECAO = QStringLiteral("SELECT FIRST 1 * FROM EMPRESA");
}

// Each column maps by name to the first row's value. The map is empty when the table has no row.
QVariantMap ler(const QString& conexao) {
    const sql::Linhas l = sql::linhas(conexao, SELECAO);
    QVariantMap linha;
    if (l.vazio()) return linha;
    for (const QString& c : l.colunas) linha.insert(c, l.valor(0, c));
    return linha;
}

std::optional<Identificacao> lerIdentificacao(const QString& conexao) {
    const sql::Linhas l =
        sql::linhas(conexao, QStringLiteral("SELECT FIRST 1 EMP_APELIDO, EMP_TELEFONE FROM EMPRESA"));
    if (l.vazio()) return std::nullopt;
    // The values are taken by position, following the SELECT's column order: 0 is the short name
    // and 1 is the telephone.
    return Identificacao{l.linhas[0][0].toString(), l.linhas[0][1].toString()};
}

void gravar(const QString& conexao, const QVariantMap& valores, const QStringList& mudados,
            const QVariantMap& lidos, const std::function<QString(const QString&)>& rotuloSemCatalogo,
            std::optional<int> funcionario) {
    // Every statement runs inside t, and commit is the last step. A conflict or database error
    // thrown earlier therefore never reaches it.
    plataforma::Transaction t(conexao);
    const bool existe = sql::valor(conexao, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt() > 0;
    const QString chave = QStringLiteral("EMP_PIX_CHAVE");
    // With no row yet, the old key counts as empty.
    const QString chaveAntes = existe ? lidos.value(chave).toString() : QString();
    const QString chaveDepois = valores.value(chave).toString();
    // Example: with no row, a key of "abc" counts as changed. When the row exists and the key is
    // in mudados, "abc" to "" counts as changed (removal). A key in mudados whose value did not
    // change is not logged.
    const bool chaveMudou = (!existe || mudados.contains(chave)) && chaveAntes != chaveDepois;
    if (!existe) {
        QStringList marcadores;
        // Both valores.keys() calls return the same sorted order. Each column therefore lines up
        // with its ":column" marker, and the parameters are bound by the same names.
        for (const QString& c : valores.keys()) marcadores << QLatin1Char(':') + c;
        sql::executar(conexao,
                      QStringLiteral("INSERT INTO EMPRESA (") + valores.keys().join(QStringLiteral(", ")) +
                          QStringLiteral(") VALUES (") + marcadores.join(QStringLiteral(", ")) + QLatin1Char(')'),
                      valores);
    } else if (!mudados.isEmpty()) {
        QVariantMap daAtualizacao;
        QStringList partes, inalterados;
        QList<plataforma::CampoConferido> conferidos;
        for (const QString& c : mudados) {
            const QVariant lido = lidos.value(c);
            const QVariant novo = valores.value(c);
            // A column the catalogue lacks gets a default FieldInfo, and its empty label comes
            // from rotuloSemCatalogo.
            auto info = plataforma::fieldInfo(QStringLiteral("EMPRESA"), c).value_or(plataforma::FieldInfo{});
            if (info.label.isEmpty()) info.label = rotuloSemCatalogo(c);
            partes << c + QStringLiteral(" = :") + c;
            // Each changed column binds two parameters: ":c" with the new value and ":lido_c" with
            // the read value, used in the unchanged-condition.
            inalterados << plataforma::condicaoInalterado(c, info.kind, QStringLiteral(":lido_") + c);
            daAtualizacao.insert(c, novo);
            daAtualizacao.insert(QStringLiteral("lido_") + c, plataforma::valorDaCondicao(lido, info.kind));
            conferidos.append({c, info, lido, novo});
        }
        // The table holds at most one row: the update reaches it, whatever else it holds.
        const QString comando = QStringLiteral("UPDATE EMPRESA SET ") + partes.join(QStringLiteral(", ")) +
                                QStringLiteral(" WHERE ") + inalterados.join(QStringLiteral(" AND "));
        // When mudados is empty, no UPDATE runs at all, but the log check, the announcement and
        // the commit still happen.
        if (sql::executar(conexao, comando, daAtualizacao) == 0)
            throw plataforma::ConflitoDeGravacao(conferidos, comando);
    }
    if (chaveMudou) {
        // An empty key is stored as a typed NULL string, so the log records the absence of a key
        // rather than empty text.
        const auto textoOuNulo = [](const QString& x) {
            return x.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(x);
        };
        sql::executar(conexao,
                      QStringLiteral("INSERT INTO EMPRESA_PIX_ALTERACOES (PIXA_MOMENTO, PIXA_FUNCIONARIO, PIXA_ANTES, "
                                     "PIXA_DEPOIS) VALUES (:m, :f, :a, :d)"),
                      {{QStringLiteral("m"), QDateTime::currentDateTime()},
                       {QStringLiteral("f"), funcionario ? QVariant(*funcionario) : QVariant(QMetaType(QMetaType::Int))},
                       {QStringLiteral("a"), textoOuNulo(chaveAntes)},
                       {QStringLiteral("d"), textoOuNulo(chaveDepois)}});
    }
    // The announcement is made inside the transaction, before commit.
    plataforma::Notifier::announce(conexao, plataforma::Entidade::Empresa);
    t.commit();
}

std::vector<AlteracaoDaChavePix> alteracoesDaChavePix(const QString& conexao, int quantas) {
    const sql::Linhas l = sql::linhas(
        conexao, QStringLiteral("SELECT FIRST %1 PIXA_MOMENTO, PIXA_FUNCIONARIO, PIXA_ANTES, PIXA_DEPOIS FROM "
                                "EMPRESA_PIX_ALTERACOES ORDER BY PIXA_CODIGO DESC")
                     .arg(std::max(1, quantas)));
    std::vector<AlteracaoDaChavePix> out;
    for (const auto& linha : l.linhas) {
        AlteracaoDaChavePix a;
        a.momento = linha[0].toDateTime();
        // A NULL employee leaves the optional empty.
        if (!linha[1].isNull()) a.funcionario = linha[1].toInt();
        a.antes = linha[2].toString();
        a.depois = linha[3].toString();
        out.push_back(a);
    }
    return out;
}

std::optional<QList<plataforma::CampoEmConflito>> mudadosEmOutraEstacao(
    const QString& conexao, const QList<plataforma::CampoConferido>& campos) {
    // Uses the same SELECAO as ler, with no parameters, so the comparison is made against the same
    // row.
    return plataforma::camposMudadosEmOutraEstacao(conexao, SELECAO, {}, campos);
}

}  // namespace empresa
