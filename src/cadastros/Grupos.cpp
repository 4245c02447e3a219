/*
 * Builds the statements that open the client-group and service-group lists, filter them by code
 * and filter them by name, and it saves and deletes a group. tabelaDoGrupo maps each group kind to
 * its table and to its key and name columns. Those names are spliced into the statement text,
 * while the values the user typed are always bound. gravarGrupo and excluirGrupo each run their
 * body through inTransaction on the program's connection and announce Entidade::Grupos from inside
 * it. excluirGrupo asks grupoEmUso within that same transaction before it deletes.
 */
#include "Grupos.h"

#include "ConfigPesquisa.h"
#include "Consultas.h"
#include "DbError.h"
#include "Notifier.h"
#include "Recusa.h"
#include "Transaction.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"

namespace cadastros {

namespace {

const QString& conexao() { return TformBanco::CONEXAO_BANCO; }

// Counts code points, not UTF-16 units: "a😀" has QString size 3 but counts 2, matching how the
// column's limit is measured.
int caracteres(const QString& texto) { return int(texto.toUcs4().size()); }

// What uses a group: the register's rows holding its code.
QString selecaoDoUso(Grupo g) {
    // FIRST 1 stops at the first row holding the code, so grupoEmUso only learns whether some row
    // exists. Any kind other than Clientes probes SERVICOS.SER_GRUPO.
    return g == Grupo::Clientes
               ? QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM CLIENTES WHERE CLI_GRUPO = :codigo")
               : QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM SERVICOS WHERE SER_GRUPO = :codigo");
}

}  // namespace

const TabelaDoGrupo& tabelaDoGrupo(Grupo g) {
    static const TabelaDoGrupo clientes{QStringLiteral("CLIENTES_GRUPO"), QStringLiteral("CLI_GRUPO_ID"),
                                        QStringLiteral("CLI_GRUPO_NOME")};
    static const TabelaDoGrupo servicos{QStringLiteral("SERVICOS_GRUPO"), QStringLiteral("SER_GRUPO_ID"),
                                        QStringLiteral("SER_GRUPO_NOME")};
    // Both descriptions are built once, on the first call, and any kind other than Clientes gets
    // the service one.
    return g == Grupo::Clientes ? clientes : servicos;
}

plataforma::Dataset* listaDeGrupos(Grupo g) {
    return g == Grupo::Clientes ? formBanco->qClientesGrupo : formBancoExclusivo->qServicosGrupos;
}

ConsultaDeGrupos gruposAoAbrir(Grupo g) {
    // The client groups open by name, the service groups by code.
    return {g == Grupo::Clientes ? QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_NOME")
                                 : QStringLiteral("SELECT * FROM SERVICOS_GRUPO ORDER BY SER_GRUPO_ID"),
            {}};
}

ConsultaDeGrupos gruposPorCodigo(Grupo g, const QString& texto) {
    const TabelaDoGrupo& t = tabelaDoGrupo(g);
    bool ok = false;
    // A text that is not an int binds -1 instead of switching statements; "12a" gives ok false, so
    // the search runs for code -1.
    const int codigo = texto.toInt(&ok);
    return {QStringLiteral("SELECT * FROM %1 WHERE %2 = :codigo ORDER BY %2").arg(t.tabela, t.codigo),
            {{QStringLiteral(":codigo"), ok ? codigo : -1}}};
}

ConsultaDeGrupos gruposPorNome(Grupo g, const QString& texto) {
    // The cast width is twice the column plus two: with kTamanhoNomeDoGrupo at 25 the parameter is
    // typed VARCHAR(52).
    const TabelaDoGrupo& t = tabelaDoGrupo(g);
    // No name is longer than the column: nothing to ask the database.
    if (caracteres(texto) > kTamanhoNomeDoGrupo)
        return {QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.tabela), {}};
    // The pattern is wider than the column; typed so, the database accepts it.
    return {QStringLiteral("SELECT * FROM %1 WHERE %2 LIKE CAST(:nome AS VARCHAR(%3)) ESCAPE '\\' ORDER BY %2")
                .arg(t.tabela, t.nome)
                .arg(2 * kTamanhoNomeDoGrupo + 2),
            {{QStringLiteral(":nome"), padraoContem(texto)}}};
}

int gravarGrupo(Grupo g, const QVariant& codigo, const QString& nome) {
    const TabelaDoGrupo& t = tabelaDoGrupo(g);
    // The name is trimmed before both checks and before saving, so "  Noivas " is stored as
    // "Noivas" and a name of only blanks is refused as empty.
    const QString n = nome.trimmed();
    if (n.isEmpty()) throw plataforma::Recusa(QStringLiteral("Informe o nome do grupo."), t.nome);
    if (caracteres(n) > kTamanhoNomeDoGrupo)
        throw plataforma::Recusa(
            QStringLiteral("O nome do grupo tem no máximo %1 caracteres.").arg(kTamanhoNomeDoGrupo), t.nome);
    int gravado = 0;
    // gravado is set inside the body by reference. A null or invalid code inserts and takes the
    // generated key from RETURNING; any other code updates.
    plataforma::inTransaction(conexao(), [&] {
        if (codigo.isNull() || !codigo.isValid()) {
            gravado = sql::inserirRetornando(conexao(),
                                             QStringLiteral("INSERT INTO %1 (%2) VALUES (:nome) RETURNING %3")
                                                 .arg(t.tabela, t.nome, t.codigo),
                                             {{QStringLiteral("nome"), n}})
                          .toInt();
        } else {
            // Zero rows updated means no group has that code any more; throwing inside the body
            // keeps the notice below from going out.
            if (sql::executar(conexao(), QStringLiteral("UPDATE %1 SET %2 = :nome WHERE %3 = :codigo").arg(t.tabela, t.nome, t.codigo),
                              {{QStringLiteral("nome"), n}, {QStringLiteral("codigo"), codigo}}) == 0)
                throw plataforma::DbError(QStringLiteral("O grupo foi excluído em outra estação; nada foi gravado."));
            gravado = codigo.toInt();
        }
        // Client and service groups share one kind of notice: every list of groups reloads.
        plataforma::Notifier::announce(conexao(), plataforma::Entidade::Grupos);
    });
    return gravado;
}

bool grupoEmUso(Grupo g, const QVariant& codigo) {
    // The group counts as in use exactly when the probe's value comes back valid.
    return sql::valor(conexao(), selecaoDoUso(g), {{QStringLiteral("codigo"), codigo}}).isValid();
}

bool excluirGrupo(Grupo g, const QVariant& codigo) {
    const TabelaDoGrupo& t = tabelaDoGrupo(g);
    bool excluido = false;
    plataforma::inTransaction(conexao(), [&] {
        // Reset at the start of the body, so the result reflects only the run that ends the
        // transaction.
        excluido = false;
        if (grupoEmUso(g, codigo)) return;
        if (sql::executar(conexao(), QStringLiteral("DELETE FROM %1 WHERE %2 = :codigo").arg(t.tabela, t.codigo),
                          {{QStringLiteral("codigo"), codigo}}) > 0)
            plataforma::Notifier::announce(conexao(), plataforma::Entidade::Grupos);
        // Reached even when DELETE removed nothing: a group already gone reports true, but the
        // notice only goes out when a row was actually removed.
        excluido = true;
    });
    return excluido;
}

}  // namespace cadastros
