/*
 * Reads, writes and deletes one record of any of the five registers as a Registro value, with
 * tabelaDoCadastro naming the table and its key, name, date and status columns. A new record is
 * inserted with its non-null values. A stored one is updated only in the columns that differ,
 * under a WHERE that also requires each written column to still hold the value read; zero matching
 * rows become ConflitoDeGravacao, and camposMudados then reports what another workstation changed.
 * Each write or delete runs in inTransaction, rereads or rechecks inside it, and announces the
 * table's entity with the record's key. The remaining functions fill list boxes, search categories
 * and the list of active clients as payers.
 */
#include "Registros.h"

#include <QDate>
#include <QRegularExpression>

#include "Conflito.h"
#include "Consultas.h"
#include "Dataset.h"
#include "Notifier.h"
#include "RegrasCadastro.h"
#include "Transaction.h"
#include "uBanco.h"

namespace cadastros {

using plataforma::FieldInfo;
using K = FieldInfo::Kind;

namespace {

const QString& conexao() { return TformBanco::CONEXAO_BANCO; }

// Shared by lerNaConexao and camposMudados, so a reread after saving and a conflict check read the
// record the same way.
QString selecaoDoRegistro(const TabelaDoCadastro& t) {
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = :chave").arg(t.tabela, t.chave);
}

// A column's name goes into the statement as it is: only a plain name of the program's own
// kind (letters, digits, underscores) is ever written.
const QString& coluna(const QString& nome) {
    // Accepts only names starting with an upper-case letter followed by A-Z, 0-9 or _; "cli_nome"
    // or "CLI NOME" throws before any statement is built.
    static const QRegularExpression simples(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (!simples.match(nome).hasMatch())
        throw plataforma::DbError(QStringLiteral("Coluna inválida no cadastro: \"%1\".").arg(nome));
    return nome;
}

FieldInfo infoDa(const TabelaDoCadastro& t, const QString& coluna) {
    // A column with no field information gets a default FieldInfo rather than failing the save.
    return plataforma::fieldInfo(t.tabela, coluna).value_or(FieldInfo{});
}

std::optional<Registro> lerNaConexao(const TabelaDoCadastro& t, const QVariant& chave) {
    plataforma::Dataset d(conexao());
    d.openSql(selecaoDoRegistro(t), {{QStringLiteral(":chave"), chave}});
    if (d.isEmpty()) return std::nullopt;
    // The key is taken from the key column as stored, not from the argument.
    return Registro{d.value(t.chave), d.currentRecord()};
}

QVariant inserir(const TabelaDoCadastro& t, const Registro& depois) {
    QStringList colunas, marcas;
    QVariantMap valores;
    for (auto it = depois.valores.cbegin(); it != depois.valores.cend(); ++it) {
        // The key and null or invalid values are left out of the column list, so the database
        // fills them itself. Placeholders are numbered by position: three values bind :v0, :v1 and
        // :v2.
        if (it.key() == t.chave || it.value().isNull() || !it.value().isValid()) continue;
        const QString marca = QStringLiteral("v%1").arg(colunas.size());
        colunas << coluna(it.key());
        marcas << QLatin1Char(':') + marca;
        valores.insert(marca, plataforma::paraOBanco(it.value(), infoDa(t, it.key())));
    }
    return sql::inserirRetornando(conexao(),
                                  QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                      .arg(t.tabela, colunas.join(QStringLiteral(", ")),
                                           marcas.join(QStringLiteral(", ")), t.chave),
                                  valores);
}

void atualizar(const TabelaDoCadastro& t, const Registro& antes, const Registro& depois) {
    QStringList partes, condicoes;
    QVariantMap valores{{QStringLiteral("chave"), antes.chave}};
    QList<plataforma::CampoConferido> conferidos;
    for (auto it = depois.valores.cbegin(); it != depois.valores.cend(); ++it) {
        // Every column of depois passes the name check, including those skipped just below as
        // unchanged.
        const QString& c = coluna(it.key());
        const FieldInfo info = infoDa(t, c);
        // For each changed column n, SET gets c = :vn, WHERE gets a condition that c still equals
        // the old value bound as :ln, and the column is recorded for conflict reporting. Changing
        // CLI_NOME and CLI_STATUS gives SET CLI_NOME = :v0, CLI_STATUS = :v1, CLI_ALTERACAO =
        // :alteracao, with conditions on :l0 and :l1 after CLI_CODIGO = :chave.
        if (c == t.chave || c == t.alteracao || plataforma::mesmoValor(antes.valor(c), it.value(), info.kind)) continue;
        const QString n = QString::number(partes.size());
        partes << QStringLiteral("%1 = :v%2").arg(c, n);
        valores.insert(QStringLiteral("v") + n, plataforma::paraOBanco(it.value(), info));
        condicoes << plataforma::condicaoInalterado(c, info.kind, QStringLiteral(":l") + n);
        valores.insert(QStringLiteral("l") + n, plataforma::valorDaCondicao(plataforma::paraOBanco(antes.valor(c), info), info.kind));
        conferidos.append({c, info, antes.valor(c), it.value()});
    }
    // The day of the change goes with every write (whatever another workstation left there: it
    // is never a conflict); alone, only when the record read shows another day.
    const QVariant hoje = depois.valor(t.alteracao);
    if (!partes.isEmpty() || !plataforma::mesmoValor(antes.valor(t.alteracao), hoje, infoDa(t, t.alteracao).kind)) {
        partes << t.alteracao + QStringLiteral(" = :alteracao");
        valores.insert(QStringLiteral("alteracao"), hoje);
    }
    // With no statement run, gravarRegistro's reread is what notices a record deleted meanwhile.
    if (partes.isEmpty()) return;  // nothing to write (whether the record is there is read next)
    condicoes.prepend(t.chave + QStringLiteral(" = :chave"));
    const QString comando = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(t.tabela, partes.join(QStringLiteral(", ")), condicoes.join(QStringLiteral(" AND ")));
    // No row matched: either the key is gone or a checked column changed. The checked fields and
    // the statement travel with the exception so the caller can show which ones.
    if (sql::executar(conexao(), comando, valores) == 0) throw plataforma::ConflitoDeGravacao(conferidos, comando);
}

}  // namespace

const TabelaDoCadastro& tabelaDoCadastro(Cadastro c) {
    static const TabelaDoCadastro tabelas[] = {
        {QStringLiteral("CLIENTES"), QStringLiteral("CLI_CODIGO"), QStringLiteral("CLI_NOME"),
         QStringLiteral("CLI_CADASTRO"), QStringLiteral("CLI_ALTERACAO"), QStringLiteral("CLI_STATUS")},
        {QStringLiteral("FORNECEDORES"), QStringLiteral("FOR_CODIGO"), QStringLiteral("FOR_NOME"),
         QStringLiteral("FOR_CADASTRO"), QStringLiteral("FOR_ALTERACAO"), QStringLiteral("FOR_STATUS")},
        {QStringLiteral("FUNCIONARIOS"), QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"),
         QStringLiteral("FUN_CADASTRO"), QStringLiteral("FUN_ALTERACAO"), QStringLiteral("FUN_STATUS")},
        {QStringLiteral("PRODUTOS"), QStringLiteral("PRO_CODIGO"), QStringLiteral("PRO_NOME"),
         QStringLiteral("PRO_CADASTRO"), QStringLiteral("PRO_ALTERACAO"), QStringLiteral("PRO_STATUS")},
        {QStringLiteral("SERVICOS"), QStringLiteral("SER_CODIGO"), QStringLiteral("SER_NOME"),
         QStringLiteral("SER_CADASTRO"), QStringLiteral("SER_ALTERACAO"), QStringLiteral("SER_STATUS")},
    };
    // Cases follow the array's order; Servicos, and any value not listed, falls through to the
    // last entry.
    switch (c) {
        case Cadastro::Clientes: return tabelas[0];
        case Cadastro::Fornecedores: return tabelas[1];
        case Cadastro::Funcionarios: return tabelas[2];
        case Cadastro::Produtos: return tabelas[3];
        case Cadastro::Servicos: break;
    }
    return tabelas[4];
}

// Has no key, so novo() is true and gravarRegistro inserts it.
Registro registroNovo(Cadastro c) {
    const TabelaDoCadastro& t = tabelaDoCadastro(c);
    const QDate hoje = QDate::currentDate();
    Registro r;
    r.definir(t.cadastro, hoje);
    r.definir(t.alteracao, hoje);
    r.definir(t.status, 1);
    return r;
}

std::optional<Registro> lerRegistro(Cadastro c, const QVariant& chave) {
    // A null or invalid key answers nothing without querying.
    if (chave.isNull() || !chave.isValid()) return std::nullopt;
    return lerNaConexao(tabelaDoCadastro(c), chave);
}

bool nomeJaUsado(Cadastro c, const QString& nome) {
    // Blank names never count as used; the untrimmed name is compared with = as given.
    if (nome.trimmed().isEmpty()) return false;
    const TabelaDoCadastro& t = tabelaDoCadastro(c);
    return sql::valor(conexao(), QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = :nome").arg(t.tabela, t.nome),
                      {{QStringLiteral("nome"), nome}})
        .isValid();
}

Registro gravarRegistro(Cadastro c, const Registro& antes, const Registro& depois) {
    const TabelaDoCadastro& t = tabelaDoCadastro(c);
    Registro gravado;
    plataforma::inTransaction(conexao(), [&] {
        Registro novo = depois;
        // The change date is always today's, whatever depois held for it.
        novo.definir(t.alteracao, QDate::currentDate());
        QVariant chave = antes.chave;
        if (antes.novo())
            chave = inserir(t, novo);
        else
            atualizar(t, antes, novo);
        // Reread in the same transaction, so the caller gets the stored values, including a new
        // record's key and any defaults.
        const auto lido = lerNaConexao(t, chave);
        if (!lido) throw plataforma::DbError(QStringLiteral("O cadastro foi excluído em outra estação; nada foi gravado."));
        gravado = *lido;
        plataforma::Notifier::announce(conexao(), regras::entidadeDaTabela(t.tabela), gravado.chave.toLongLong());
    });
    return gravado;
}

std::optional<QList<plataforma::CampoEmConflito>> camposMudados(Cadastro c, const QVariant& chave,
                                                                const QList<plataforma::CampoConferido>& campos) {
    return plataforma::camposMudadosEmOutraEstacao(conexao(), selecaoDoRegistro(tabelaDoCadastro(c)),
                                                   {{QStringLiteral("chave"), chave}}, campos);
}

const Relacao* relacaoQueUsa(Cadastro c, const QVariant& codigo) {
    // Relations are probed in the order the register's configuration lists them; the returned
    // pointer refers into that list.
    for (const Relacao& r : configPesquisa(c).relacoes)
        if (sql::valor(conexao(), r.sql, {{QStringLiteral("codigo"), codigo}}).isValid()) return &r;
    return nullptr;
}

Exclusao excluirRegistro(Cadastro c, const QVariant& codigo) {
    const TabelaDoCadastro& t = tabelaDoCadastro(c);
    Exclusao r;
    plataforma::inTransaction(conexao(), [&] {
        // The result is cleared at the start of the body, so it reflects only the run that ends
        // the transaction.
        r = {};
        r.emUso = relacaoQueUsa(c, codigo);
        if (r.emUso) return;
        // Zero rows deleted with no relation in use means the record was already gone: excluido
        // stays false and no notice is sent.
        r.excluido = sql::executar(conexao(), QStringLiteral("DELETE FROM %1 WHERE %2 = :codigo").arg(t.tabela, t.chave),
                                   {{QStringLiteral("codigo"), codigo}}) > 0;
        if (r.excluido)
            plataforma::Notifier::announce(conexao(), regras::entidadeDaTabela(t.tabela), codigo.toLongLong());
    });
    return r;
}

QList<Opcao> opcoes(Lista l) {
    QString comando;
    switch (l) {
        case Lista::GruposDeClientes:
            comando = QStringLiteral("SELECT CLI_GRUPO_ID, CLI_GRUPO_NOME FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID");
            break;
        case Lista::Fornecedores:
            comando = QStringLiteral("SELECT FOR_CODIGO, FOR_NOME FROM FORNECEDORES ORDER BY FOR_CODIGO");
            break;
        case Lista::GruposDeServicos:
            comando = QStringLiteral("SELECT SER_GRUPO_ID, SER_GRUPO_NOME FROM SERVICOS_GRUPO ORDER BY SER_GRUPO_ID");
            break;
    }
    QList<Opcao> r;
    const sql::Linhas linhas = sql::linhas(conexao(), comando);
    // Each row's first column becomes the choice's key and the second its name.
    for (const auto& linha : linhas.linhas) r.append({linha.at(0), linha.at(1).toString()});
    return r;
}

QList<Opcao> categorias(Cadastro c) {
    const ConfigPesquisa& p = configPesquisa(c);
    QList<Opcao> r;
    // A register with no group statement returns an empty list without querying.
    if (p.sqlGrupos.isEmpty()) return r;
    const sql::Linhas g = sql::linhas(conexao(), p.sqlGrupos);
    for (int i = 0; i < g.quantidade(); ++i)
        r.append({g.valor(i, p.colunaGrupoId), g.valor(i, p.colunaGrupoNome).toString()});
    return r;
}

QList<ClienteComoPagador> clientesAtivosComoPagadores() {
    const sql::Linhas l = sql::linhas(
        conexao(),
        QStringLiteral("SELECT CLI_NOME, CLI_DOC_FIN, CLI_LOGADOURO, CLI_NUMERO, CLI_COMPLEMENTO, CLI_BAIRRO, CLI_CEP, "
                       "CLI_CIDADE, CLI_ESTADO FROM CLIENTES WHERE CLI_STATUS <> 0 ORDER BY CLI_NOME"));
    QList<ClienteComoPagador> r;
    for (int i = 0; i < l.quantidade(); ++i) {
        // Each field is trimmed, and a null column becomes an empty string.
        auto t = [&](const char* c) { return l.valor(i, QLatin1String(c)).toString().trimmed(); };
        r.append({t("CLI_NOME"), t("CLI_DOC_FIN"), t("CLI_LOGADOURO"), t("CLI_NUMERO"), t("CLI_COMPLEMENTO"),
                  t("CLI_BAIRRO"), t("CLI_CEP"), t("CLI_CIDADE"), t("CLI_ESTADO")});
    }
    return r;
}

}  // namespace cadastros
