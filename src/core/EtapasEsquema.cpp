#include "EtapasEsquema.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include "Consultas.h"
#include "DbError.h"
#include "Esquema.h"
#include "Log.h"
#include "Senhas.h"
#include "Transaction.h"

namespace esquema {

namespace {

const char* const TABELA_ETAPAS = "ESQUEMA_ETAPAS";

bool existe(const QString& c, const QString& sqlContagem, const QVariantMap& valores) {
    return sql::valor(c, sqlContagem, valores).toInt() > 0;
}

bool existeTabela(const QString& c, const QString& nome) {
    return existe(c,
                  QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE "
                                 "TRIM(RDB$RELATION_NAME) = :n"),
                  {{QStringLiteral("n"), nome}});
}

QStringList colunasDe(const QString& c, const QString& tabela) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                          "TRIM(RDB$RELATION_NAME) = :t"),
        {{QStringLiteral("t"), tabela}});
    QStringList nomes;
    for (const auto& linha : l.linhas) nomes << linha[0].toString().toUpper();
    return nomes;
}

bool existeGerador(const QString& c, const QString& nome) {
    return existe(c,
                  QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE "
                                 "TRIM(RDB$GENERATOR_NAME) = :n"),
                  {{QStringLiteral("n"), nome}});
}

bool existeGatilhoAntesDeIncluir(const QString& c, const QString& tabela) {
    // Any BEFORE INSERT trigger of the table counts: older databases name theirs otherwise.
    return existe(c,
                  QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE "
                                 "TRIM(RDB$RELATION_NAME) = :t AND RDB$TRIGGER_TYPE = 1"),
                  {{QStringLiteral("t"), tabela}});
}

bool existeIndice(const QString& c, const QString& nome) {
    return existe(c,
                  QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                 "TRIM(RDB$INDEX_NAME) = :n"),
                  {{QStringLiteral("n"), nome}});
}

void ddl(const QString& c, const QString& instrucao) { sql::executar(c, instrucao); }

// A unique rule that older versions did not have: rows stored before it that repeat the key
// are all kept as they were; each repetition after the first (by code) gets its own code in
// the rule's last column, so the rule holds from now on without touching what they say.
struct Repeticao {
    const char* indice;
    const char* tabela;
    const char* chave;
    const char* marca;     // the rule's last column
    const char* colunas;   // the repeated columns, comma-separated
};

const Repeticao REPETICOES[] = {
    {"UQ_ATENDIMENTOS_HORARIO", "ATENDIMENTOS", "ATE_CODIGO", "ATE_HORARIO_REPETIDO",
     "ATE_HORARIO"},
};

void marcarRepeticoes(const QString& c, const Indice& indice) {
    for (const Repeticao& r : REPETICOES) {
        if (qstrcmp(r.indice, indice.nome) != 0) continue;
        QStringList iguais;
        const QStringList colunas = QString::fromLatin1(r.colunas).split(QLatin1Char(','));
        for (const QString& col : colunas)
            iguais << QStringLiteral("B.%1 IS NOT DISTINCT FROM A.%1").arg(col);
        // Rows whose columns are all empty never repeat: the rule does not limit them.
        QStringList algum;
        for (const QString& col : colunas) algum << QStringLiteral("A.%1 IS NOT NULL").arg(col);
        ddl(c, QStringLiteral("UPDATE %1 A SET A.%2 = A.%3 WHERE A.%2 IS NULL AND (%4) AND "
                              "EXISTS (SELECT 1 FROM %1 B WHERE B.%3 < A.%3 "
                              "AND %5)")
                   .arg(QLatin1String(r.tabela), QLatin1String(r.marca), QLatin1String(r.chave),
                        algum.join(QStringLiteral(" OR ")),
                        iguais.join(QStringLiteral(" AND "))));
    }
}

}  // namespace

void sincronizarCatalogo(const QString& c) {
    for (const Tabela& t : tabelas()) {
        if (t.base != Base::Principal) continue;
        const QString nome = QLatin1String(t.nome);
        if (!existeTabela(c, nome)) {
            ddl(c, ddlTabela(t));
        } else {
            const QStringList tem = colunasDe(c, nome);
            for (const Coluna& col : t.colunas)
                if (!tem.contains(QLatin1String(col.nome)))
                    ddl(c, QStringLiteral("ALTER TABLE %1 ADD %2").arg(nome, ddlColuna(t, col)));
        }
        if (!temGerador(t)) continue;
        const QString gen = geradorDe(t);
        if (!existeGerador(c, gen)) {
            ddl(c, QStringLiteral("CREATE SEQUENCE %1").arg(gen));
            // Keys already stored are never given again.
            const qint64 maior =
                sql::valor(c, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                                  .arg(QLatin1String(t.chave), nome))
                    .toLongLong();
            ddl(c, QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(gen).arg(maior));
        }
        if (!existeGatilhoAntesDeIncluir(c, nome)) ddl(c, ddlGatilhoChave(t));
    }
    for (const Indice& i : indices())
        if (!existeIndice(c, QLatin1String(i.nome))) {
            if (i.unico) marcarRepeticoes(c, i);
            ddl(c, ddlIndice(i));
        }
}

namespace {

// The cash book books under the lock of one control row; the trigger of CAIXA draws the key
// and stores the balance after taking it.
void ordemDoCaixa(const QString& c) {
    if (!existeTabela(c, QStringLiteral("CAIXA_CONTROLE"))) ddl(c, ddlTabelaControleCaixa());
    ddl(c, ddlLinhaControleCaixa());
    ddl(c, ddlGatilhoCaixa());
}

// How a column is stored: its type, scale and length in characters (no row when the column
// is missing).
sql::Linhas tipoDaColuna(const QString& c, const QString& tabela, const QString& coluna) {
    return sql::linhas(
        c, QStringLiteral("SELECT F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH "
                          "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                          "R.RDB$FIELD_SOURCE WHERE TRIM(R.RDB$RELATION_NAME) = :t AND "
                          "TRIM(R.RDB$FIELD_NAME) = :c"),
        {{QStringLiteral("t"), tabela}, {QStringLiteral("c"), coluna}});
}

// Stock is counted to the thousandth (2,5 units sold or received): an older database keeps
// it as a whole number, which would round every fraction away. Whole-number columns widen
// to DECIMAL(15,3) with their values kept; the quantity columns of the attendance lines are
// floating already in such a database (the engine cannot turn those into decimals), and the
// program reads them to the thousandth.
void estoqueComFracoes(const QString& c) {
    const sql::Linhas l = tipoDaColuna(c, QStringLiteral("PRODUTOS"), QStringLiteral("PRO_QTD_ESTOQUE"));
    if (l.vazio()) return;
    const int tipo = l.linhas[0][0].toInt();
    const int escala = l.linhas[0][1].toInt();
    const bool inteiro = (tipo == 7 || tipo == 8 || tipo == 16) && escala == 0;
    if (!inteiro) return;
    ddl(c, QStringLiteral("ALTER TABLE PRODUTOS ALTER PRO_QTD_ESTOQUE TYPE DECIMAL(15,3)"));
    ddl(c, QStringLiteral("ALTER TABLE PRODUTOS ALTER PRO_QTD_ESTOQUE SET DEFAULT 0"));
}

// The services' commissions paid before the program recorded which payment paid each line:
// a line of an attendance finalized inside the period of a payment to its professional that
// paid a commission is taken as paid by it (by the first such payment), so it is not offered
// again. What that payment paid for each line was never recorded: the amount stays empty.
void comissoesJaPagas(const QString& c) {
    sincronizarCatalogo(c);
    const QString pagamentos = QStringLiteral(
        "SELECT MIN(P.FPAG_CODIGO) FROM ATENDIMENTOS A JOIN FUNCIONARIOS_PAGAMENTOS P "
        "ON P.FPAG_FUNCIONARIO = A.ATE_PROFISSIONAL "
        "WHERE A.ATE_CODIGO = S.ASER_ATENDIMENTO AND A.ATE_STATUS = 1 AND P.FPAG_COMISSAO > 0 "
        "AND COALESCE(A.ATE_FINALIZADO, A.ATE_FIM, A.ATE_INICIO) >= CAST(P.FPAG_DT_INICIAL AS TIMESTAMP) "
        "AND COALESCE(A.ATE_FINALIZADO, A.ATE_FIM, A.ATE_INICIO) < DATEADD(1 DAY TO CAST(P.FPAG_DT_FINAL AS TIMESTAMP))");
    ddl(c, QStringLiteral("UPDATE ATENDIMENTOS_SERVICOS S SET S.ASER_COMISSAO_FPAG = (%1), S.ASER_COMISSAO_PAGA = NULL "
                          "WHERE S.ASER_COMISSAO_FPAG IS NULL AND (%1) IS NOT NULL")
               .arg(pagamentos));
}

// Passwords were kept as typed, up to 20 characters: the column widens to hold a digest and
// every password still stored as typed becomes its digest. A digest starts with a lower-case
// prefix no typed password can have (the boxes upper-case everything), so a conversion cut
// short converts only what is left when it runs again. An employee without a password could
// enter with an empty one: that stays so, as the digest of an empty password.
void senhasCifradas(const QString& c) {
    const sql::Linhas l = tipoDaColuna(c, QStringLiteral("FUNCIONARIOS"), QStringLiteral("FUN_SENHA"));
    if (l.vazio()) return;
    if (l.linhas[0][2].toInt() < senhas::TAMANHO_GUARDADO)
        ddl(c, QStringLiteral("ALTER TABLE FUNCIONARIOS ALTER FUN_SENHA TYPE VARCHAR(%1)")
                   .arg(senhas::TAMANHO_GUARDADO));
    const sql::Linhas simples = sql::linhas(
        c, QStringLiteral("SELECT FUN_CODIGO, FUN_SENHA FROM FUNCIONARIOS WHERE FUN_SENHA IS NULL "
                          "OR FUN_SENHA NOT STARTING WITH 'pbkdf2-sha256$' ORDER BY FUN_CODIGO"));
    if (simples.vazio()) return;
    // The digests are made before the transaction, which then only writes.
    std::vector<QVariantMap> trocas;
    for (const auto& linha : simples.linhas)
        trocas.push_back({{QStringLiteral("cifrada"), senhas::cifrar(linha[1].toString())},
                          {QStringLiteral("codigo"), linha[0]},
                          {QStringLiteral("antiga"), linha[1]}});
    plataforma::inTransaction(c, [&] {
        // Only the value read is replaced: a password saved meanwhile is a digest already.
        for (const QVariantMap& t : trocas)
            sql::executar(c,
                          QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = :cifrada WHERE "
                                         "FUN_CODIGO = :codigo AND FUN_SENHA IS NOT DISTINCT FROM :antiga"),
                          t);
    });
}

// Bookings take the time of their services and may not overlap: services get a length (30
// minutes where none was given), bookings the services they name and who marked them as a
// no-show or cancelled, and the rule of one booking per start gives way to the overlap rule
// (a cancelled 10:00 booking frees 10:00).
void agendaSemSobreposicao(const QString& c) {
    sincronizarCatalogo(c);
    ddl(c, QStringLiteral("UPDATE SERVICOS SET SER_DURACAO = 30 WHERE SER_DURACAO IS NULL"));
    if (existeIndice(c, QStringLiteral("UQ_HAGE_PROF_DATA_INICIO")))
        ddl(c, QStringLiteral("DROP INDEX UQ_HAGE_PROF_DATA_INICIO"));
    if (!existeTabela(c, QStringLiteral("AGENDA_CONTROLE"))) ddl(c, ddlTabelaControleAgenda());
    ddl(c, ddlLinhasControleAgenda());
    for (const QString& d : ddlRegraDaAgenda()) ddl(c, d);
}

// Deferred payments in instalments, reversed visits, a professional per service line and the
// client's card: the new columns and indexes; payments stored before keep their one
// instalment; receivables made by an attendance (account ATENDIMENTO, the attendance's code
// as document) get the link to it.
void crediarioEEstorno(const QString& c) {
    sincronizarCatalogo(c);
    ddl(c, QStringLiteral("UPDATE ATENDIMENTOS_PAGAMENTOS SET APAG_PARCELAS = 1 WHERE APAG_PARCELAS IS NULL"));
    ddl(c, QStringLiteral("UPDATE ATENDIMENTOS_PAGAMENTOS SET APAG_CICLO = 'MENSAL' WHERE APAG_CICLO IS NULL"));
    // The document read as a code only where it is one: each receivable looks its
    // attendance up by key.
    const QString codigo = QStringLiteral(
        "CAST(IIF(TRIM(R.REC_DOCUMENTO) SIMILAR TO '[0-9]{1,9}', TRIM(R.REC_DOCUMENTO), NULL) AS INTEGER)");
    ddl(c, QStringLiteral("UPDATE RECEBER R SET R.REC_ATENDIMENTO = %1 WHERE R.REC_ATENDIMENTO IS NULL "
                          "AND TRIM(R.REC_CONTA) = 'ATENDIMENTO' AND EXISTS (SELECT 1 FROM ATENDIMENTOS A "
                          "WHERE A.ATE_CODIGO = %1)")
               .arg(codigo));
}

// The words of the clients' names for the name search: the table, filled for every client
// already stored, the trigger that keeps it from now on and the view the search reads. The
// trigger comes before the filling, so a client written meanwhile by another workstation gets
// its words from it, and the filling leaves out whoever has them already. Run again after a
// failure, it finishes what is missing.
void palavrasDosClientes(const QString& c) {
    sincronizarCatalogo(c);
    if (!existeTabela(c, QStringLiteral("CLIENTES_PALAVRAS"))) ddl(c, ddlTabelaPalavrasClientes());
    ddl(c, ddlProcedimentoPalavras());
    const QStringList indices = ddlIndicesPalavrasClientes();
    if (!existeIndice(c, QStringLiteral("PK_CLIENTES_PALAVRAS"))) ddl(c, indices[0]);
    ddl(c, ddlGatilhoPalavrasClientes());
    ddl(c, ddlPreencherPalavrasClientes());
    // Built after the filling: one pass over the sorted words instead of one insertion each.
    if (!existeIndice(c, QStringLiteral("IX_CLIENTES_PALAVRAS_PALAVRA"))) ddl(c, indices[1]);
    ddl(c, ddlVisaoClientesPorPalavra());
}

// A statement run as it is written: the stored procedures and triggers name their own
// variables with colons, which a prepared statement would take for values to bind.
void ddlComoEscrito(const QString& c, const QString& instrucao) {
    QSqlQuery q(QSqlDatabase::database(c, false));
    if (!q.exec(instrucao)) throw plataforma::DbError(q.lastError(), instrucao);
}

// The clients' pending reminders, kept by the database: the table (when missing), its
// exception, procedure and triggers (as this program writes them), its indexes (when
// missing), and every client's row counted again from the receivables and reminders.
void lembretesPendentes(const QString& c) {
    sincronizarCatalogo(c);
    for (const QString& d : ddlLembretesPendentes()) {
        if (d.startsWith(QLatin1String("CREATE TABLE"))) {
            if (existeTabela(c, QStringLiteral("LEMBRETES_PENDENTES"))) continue;
        } else if (d.startsWith(QLatin1String("CREATE INDEX"))) {
            if (existeIndice(c, d.section(QLatin1Char(' '), 2, 2))) continue;
        }
        ddlComoEscrito(c, d);
    }
    plataforma::inTransaction(c, [&] {
        for (const QString& d : ddlRecontarLembretesPendentes()) ddl(c, d);
    });
}

}  // namespace

const std::vector<Etapa>& etapas() {
    static const std::vector<Etapa> lista = {
        {1, "Tabelas, colunas, geradores, gatilhos de chave e índices do catálogo",
         sincronizarCatalogo},
        {2, "Linha de controle e gatilho de lançamento do caixa (chave e saldo)", ordemDoCaixa},
        {3, "Índice dos aniversários dos clientes (mês e dia)", sincronizarCatalogo},
        {4, "Índices das listas por nome e código e das contas a receber por emissão",
         sincronizarCatalogo},
        {5, "Índices das contas e dos documentos do caixa", sincronizarCatalogo},
        {6, "Índice das contas a receber em aberto", sincronizarCatalogo},
        {7, "Estoque dos produtos com três casas decimais", estoqueComFracoes},
        {8, "Índice das contas a receber por emissão, da mais antiga", sincronizarCatalogo},
        {9, "Um agendamento por profissional, dia e horário de início", sincronizarCatalogo},
        {10, "Um atendimento por agendamento", sincronizarCatalogo},
        {11, "Índices das contas a pagar por emissão e das em aberto", sincronizarCatalogo},
        {12, "Índice das comissões do caixa por funcionário e data", sincronizarCatalogo},
        {13, "Índices da lista de atendimentos: início e código, não finalizados", sincronizarCatalogo},
        {14, "Índices das contas das contas a receber e a pagar", sincronizarCatalogo},
        {17, "Percentual de comissão de cada serviço vendido e momento da finalização do "
             "atendimento", sincronizarCatalogo},
        {18, "Pagamento que pagou a comissão de cada serviço vendido; os já pagos por pagamentos "
             "anteriores são marcados", comissoesJaPagas},
        {19, "Senhas dos funcionários guardadas como resumo (PBKDF2-SHA256 com sal)", senhasCifradas},
        {20, "Duração dos serviços, serviços, faltas e cancelamentos dos agendamentos; "
             "agendamentos de um profissional sem sobreposição", agendaSemSobreposicao},
        {21, "Parcelas dos pagamentos a receber do atendimento, contas a receber ligadas ao "
             "atendimento, estorno, profissional de cada serviço e índices da ficha do cliente",
         crediarioEEstorno},
        {22, "Chave PIX da empresa, com o tipo, o nome e a cidade do recebedor, e o registro das alterações da chave",
         sincronizarCatalogo},
        {23, "Identificador PIX dos pagamentos do atendimento e do caixa, com o índice do caixa",
         sincronizarCatalogo},
        {24, "Mensagens aos clientes: modelos, mensagens enviadas e as contas que cada lembrete "
             "incluiu; clientes que não querem mensagens", sincronizarCatalogo},
        {25, "Palavras dos nomes dos clientes para a pesquisa por nome, mantidas por gatilho",
         palavrasDosClientes},
        {26, "Índices do código mais recente dos atendimentos e das contas a receber e a pagar",
         sincronizarCatalogo},
        {27, "Lembretes pendentes de cada cliente (o vencimento mais antigo em aberto e ainda não "
             "lembrado), mantidos por gatilhos das contas a receber, dos lembretes e dos clientes",
         lembretesPendentes},
        {28, "Índice do documento das contas a receber", sincronizarCatalogo},
    };
    return lista;
}

QStringList ddlEtapasAplicadas() {
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (\n  ETAPA_NUMERO INTEGER NOT NULL PRIMARY KEY,\n"
                          "  ETAPA_DESCRICAO VARCHAR(200),\n  ETAPA_DATA TIMESTAMP\n)")
               .arg(QLatin1String(TABELA_ETAPAS));
    for (const Etapa& e : etapas()) {
        QString d = QString::fromUtf8(e.descricao);
        d.replace(QLatin1Char('\''), QStringLiteral("''"));
        out << QStringLiteral("INSERT INTO %1 (ETAPA_NUMERO, ETAPA_DESCRICAO, ETAPA_DATA) "
                              "VALUES (%2, '%3', CURRENT_TIMESTAMP)")
                   .arg(QLatin1String(TABELA_ETAPAS))
                   .arg(e.numero)
                   .arg(d);
    }
    return out;
}

int ultimaEtapa() {
    int maior = 0;
    for (const Etapa& e : etapas()) maior = std::max(maior, e.numero);
    return maior;
}

int ultimaEtapaDoBanco(const QString& c) {
    if (!existeTabela(c, QLatin1String(TABELA_ETAPAS))) return 0;
    return sql::valor(c, QStringLiteral("SELECT COALESCE(MAX(ETAPA_NUMERO), 0) FROM %1")
                             .arg(QLatin1String(TABELA_ETAPAS)))
        .toInt();
}

std::vector<const Etapa*> etapasPendentes(const QString& c) {
    QList<int> feitas;
    if (existeTabela(c, QLatin1String(TABELA_ETAPAS))) {
        const sql::Linhas l = sql::linhas(
            c, QStringLiteral("SELECT ETAPA_NUMERO FROM %1").arg(QLatin1String(TABELA_ETAPAS)));
        for (const auto& linha : l.linhas) feitas << linha[0].toInt();
    }
    std::vector<const Etapa*> pendentes;
    for (const Etapa& e : etapas())
        if (!feitas.contains(e.numero)) pendentes.push_back(&e);
    return pendentes;
}

QList<int> atualizarEsquema(const QString& c, const std::function<void()>& backup) {
    if (const int doBanco = ultimaEtapaDoBanco(c); doBanco > ultimaEtapa())
        throw plataforma::DbError(
            QStringLiteral("O banco de dados está na etapa %1 do esquema; este programa conhece "
                           "até a etapa %2.")
                .arg(doBanco)
                .arg(ultimaEtapa()));
    const auto pendentes = etapasPendentes(c);
    QList<int> aplicadas;
    if (pendentes.empty()) return aplicadas;
    if (backup) backup();
    if (!existeTabela(c, QLatin1String(TABELA_ETAPAS))) ddl(c, ddlEtapasAplicadas().first());
    for (const Etapa* e : pendentes) {
        QElapsedTimer relogio;
        relogio.start();
        try {
            e->aplicar(c);
        } catch (const plataforma::DbError& erro) {
            throw plataforma::DbError(
                QStringLiteral("A etapa %1 da atualização do banco de dados (%2) falhou: %3")
                    .arg(e->numero)
                    .arg(QString::fromUtf8(e->descricao), erro.message()),
                erro.statement(), erro.nativeCode());
        }
        sql::executar(c,
                      QStringLiteral("UPDATE OR INSERT INTO %1 (ETAPA_NUMERO, ETAPA_DESCRICAO, "
                                     "ETAPA_DATA) VALUES (:n, :d, :h) MATCHING (ETAPA_NUMERO)")
                          .arg(QLatin1String(TABELA_ETAPAS)),
                      {{QStringLiteral("n"), e->numero},
                       {QStringLiteral("d"), QString::fromUtf8(e->descricao)},
                       {QStringLiteral("h"), QDateTime::currentDateTime()}});
        aplicadas << e->numero;
        registrarLog(QStringLiteral("Etapa %1 do esquema aplicada em %2 s")
                         .arg(e->numero)
                         .arg(relogio.elapsed() / 1000.0, 0, 'f', 1));
    }
    return aplicadas;
}

}  // namespace esquema
