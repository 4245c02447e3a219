/*
 * Reads the employees the login screen offers, then looks up, checks and repairs the employee
 * table. funcionariosDoLogin loads every employee once, in code order. nomesDosFuncionarios,
 * funcionarioComONome, senhaConfere and padraoComSenhaPadrao then work on that list without
 * reading the database again. tabelaFuncionariosExiste, criarTabelaFuncionarios and
 * incluirFuncionarioPadrao act on the connection to recreate the table or its default row.
 */
#include "Login.h"

#include "Consultas.h"
#include "Esquema.h"
#include "Senhas.h"

namespace acesso {

QList<FuncionarioDoLogin> funcionariosDoLogin(const QString& conexao) {
    const sql::Linhas l = sql::linhas(
        conexao, QStringLiteral("SELECT FUN_CODIGO, FUN_NOME, FUN_STATUS, FUN_SENHA FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
    QList<FuncionarioDoLogin> r;
    r.reserve(l.linhas.size());
    for (const auto& linha : l.linhas) {
        const QVariant status = linha[2];
        // Status is kept as a QVariant and tested for null first, because toInt on NULL also gives
        // 0 and would mark the employee blocked.
        r.append({linha[0].toInt(), linha[1].toString(), !status.isNull() && status.toInt() == 0, linha[3].toString()});
    }
    return r;
}

QStringList nomesDosFuncionarios(const QList<FuncionarioDoLogin>& funcionarios) {
    QStringList nomes;
    nomes.reserve(funcionarios.size());
    for (const FuncionarioDoLogin& f : funcionarios) nomes << f.nome;
    return nomes;
}

std::optional<FuncionarioDoLogin> funcionarioComONome(const QList<FuncionarioDoLogin>& funcionarios,
                                                      const QString& nome) {
    if (nome.isEmpty()) return std::nullopt;
    for (const FuncionarioDoLogin& f : funcionarios)
        if (f.nome.compare(nome, Qt::CaseInsensitive) == 0) return f;
    return std::nullopt;
}

bool senhaConfere(const FuncionarioDoLogin& funcionario, const QString& digitada) {
    return senhas::confere(digitada, funcionario.senhaGuardada);
}

bool padraoComSenhaPadrao(const QList<FuncionarioDoLogin>& funcionarios) {
    // The default name goes through the same case-insensitive lookup as a typed name. If another
    // employee with that name has a lower code, that employee's password is the one tested.
    const auto padrao = funcionarioComONome(funcionarios, QString::fromLatin1(esquema::NOME_FUNCIONARIO_PADRAO));
    return padrao && senhas::ehPadrao(padrao->senhaGuardada);
}

bool tabelaFuncionariosExiste(const QString& conexao) {
    // Only a user table counts: views, which have a non-null RDB$VIEW_BLR, and system relations
    // are excluded. No row gives an invalid value, so the result is false.
    return sql::valor(conexao,
                      QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE "
                                     "RDB$RELATION_NAME = 'FUNCIONARIOS' AND RDB$VIEW_BLR IS NULL "
                                     "AND (RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL)"))
        .isValid();
}

void criarTabelaFuncionarios(const QString& conexao) {
    for (const QString& s : esquema::funcionariosDDL()) sql::executar(conexao, s);
    // The default employee took code 1 by hand: the next key must come after it.
    const bool atrasado =
        sql::valor(conexao, QStringLiteral("SELECT GEN_ID(GEN_FUNCIONARIOS_ID, 0) FROM RDB$DATABASE"))
            .toLongLong() < 1;
    if (atrasado) sql::executar(conexao, QStringLiteral("ALTER SEQUENCE GEN_FUNCIONARIOS_ID RESTART WITH 1"));
}

void incluirFuncionarioPadrao(const QString& conexao) {
    // Only the statement at index 2 of the DDL list is run, not the whole list that
    // criarTabelaFuncionarios runs, so the existing table is left as it is.
    sql::executar(conexao, esquema::funcionariosDDL().at(2));
}

}  // namespace acesso
