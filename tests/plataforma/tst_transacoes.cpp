// Operations that span several statements: nesting, rollback of what the grid shows, reads
// inside an operation, and the one-off statement helpers.
#include <QSqlQuery>

#include "Consultas.h"
#include "Dataset.h"
#include "TestePrograma.h"
#include "Transaction.h"
#include "uBanco.h"

using plataforma::Dataset;
using plataforma::DbError;
using plataforma::inTransaction;
using plataforma::Transaction;

namespace {
// Counts the rows of CLIENTES_GRUPO with a one-off query; the tests expect a new folder to start
// at zero.
int contarGrupos() {
    return sql::valor(TformBanco::CONEXAO_BANCO,
                      QStringLiteral("SELECT COUNT(*) FROM CLIENTES_GRUPO")).toInt();
}
void inserirGrupo(const QString& nome) {
    sql::executar(TformBanco::CONEXAO_BANCO,
                  QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES (:n)"),
                  {{QStringLiteral("n"), nome}});
}
// Builds a DbError with the message and code "-913" of an update conflict, which inTransaction
// retries at the outermost level (see conflitoRepeteSoANivelDaExterna).
DbError conflito() {
    return DbError(QStringLiteral("update conflicts with concurrent update"), {},
                   QStringLiteral("-913"));
}
}  // namespace

class TesteTransacoes : public QObject {
    Q_OBJECT

private slots:
    // The step before commit writes with the operation, once per outermost commit; it never
    // runs for an operation that rolls back, and when it fails the operation is not stored.
    void passoAntesDoCommitGravaComAOperacao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        int passos = 0;
        bool falhar = false;
        // The hook gets the connection name and writes a mark row inside the same transaction;
        // when falhar is set it throws after writing, and the whole operation must then be undone.
        Transaction::definirAntesDoCommit([&](const QString& conexao) {
            QCOMPARE(conexao, c);
            ++passos;
            inserirGrupo(QStringLiteral("MARCA %1").arg(passos));
            if (falhar) throw DbError(QStringLiteral("marca recusada"));
        });
        // The nested inTransaction does not run the hook, so A, B and one mark make 3 rows with
        // passos at 1.
        inTransaction(c, [&] {
            inserirGrupo(QStringLiteral("A"));
            inTransaction(c, [&] { inserirGrupo(QStringLiteral("B")); });
        });
        QCOMPARE(passos, 1);
        QCOMPARE(contarGrupos(), 3);
        // The operation fails before commit, so the hook is not called and passos stays 1.
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(c, [&] {
            inserirGrupo(QStringLiteral("C"));
            throw DbError(QStringLiteral("falha da operação"));
        }));
        QCOMPARE(passos, 1);
        falhar = true;
        // The hook runs (passos 2) and throws; D and MARCA 2 are both rolled back, the error
        // reaches the caller and no transaction is left open.
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(c, [&] { inserirGrupo(QStringLiteral("D")); }));
        QCOMPARE(passos, 2);
        QVERIFY(!Transaction::isActive(c));
        // Clears the hook with an empty function; the plain insert of E below does not call it, so
        // passos stays 2 and the count rises to 4.
        Transaction::definirAntesDoCommit({});
        QCOMPARE(contarGrupos(), 3);  // neither D nor its mark
        inserirGrupo(QStringLiteral("E"));
        QCOMPARE(passos, 2);
        QCOMPARE(contarGrupos(), 4);
    }

    void aninhadasGravamSoNoFimDaExterna() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        inTransaction(c, [&] {
            inserirGrupo(QStringLiteral("A"));
            inTransaction(c, [&] { inserirGrupo(QStringLiteral("B")); });
            // Still active after the inner call returns, because the inner level commits nothing
            // of its own.
            QVERIFY(Transaction::isActive(c));
            inserirGrupo(QStringLiteral("C"));
        });
        QVERIFY(!Transaction::isActive(c));
        QCOMPARE(contarGrupos(), 3);
    }

    void etapaInternaQueFalhaDesfazTudo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        // The caller swallows the inner failure, but the operation can no longer commit.
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(c, [&] {
            inserirGrupo(QStringLiteral("A"));
            try {
                inTransaction(c, [&] {
                    inserirGrupo(QStringLiteral("B"));
                    throw DbError(QStringLiteral("falha na etapa"));
                });
            } catch (const DbError&) {
            }
        }));
        // The rollback reached the outer level, so A is gone along with B.
        QVERIFY(!Transaction::isActive(c));
        QCOMPARE(contarGrupos(), 0);
        // The connection is usable again afterwards.
        inTransaction(c, [&] { inserirGrupo(QStringLiteral("D")); });
        QCOMPARE(contarGrupos(), 1);
    }

    void conflitoRepeteSoANivelDaExterna() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        int externas = 0, internas = 0;
        // The inner call throws a conflict on its first two runs; each retry starts the outer
        // lambda again, so externas counts the attempts. The third attempt gets through, giving 3
        // and 3, and the A rows of the failed attempts were rolled back, leaving 1.
        inTransaction(c, [&] {
            ++externas;
            inserirGrupo(QStringLiteral("A"));
            inTransaction(c, [&] {
                ++internas;
                if (internas < 3) throw conflito();
            });
        });
        // Each attempt ran the whole operation again, from a clean transaction.
        QCOMPARE(externas, 3);
        QCOMPARE(internas, 3);
        QCOMPARE(contarGrupos(), 1);
    }

    void inclusaoDesfeitaVoltaASerNovaSemCodigo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Dataset* q = formBanco->qClientesGrupo;
        q->open();
        q->append();
        q->setValue(QStringLiteral("CLI_GRUPO_NOME"), QStringLiteral("VIP"));
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(TformBanco::CONEXAO_BANCO, [&] {
            // post inside the transaction gets a generated CLI_GRUPO_ID. After the rollback the
            // dataset must go back to Insert with the id cleared and the typed name kept, so a
            // later post does not reuse an id that was never committed.
            q->post();
            QVERIFY(!q->value(QStringLiteral("CLI_GRUPO_ID")).isNull());
            throw DbError(QStringLiteral("a etapa seguinte falhou"));
        }));
        QCOMPARE(contarGrupos(), 0);
        QCOMPARE(q->state(), Dataset::State::Insert);
        QVERIFY(q->value(QStringLiteral("CLI_GRUPO_ID")).isNull());
        QCOMPARE(q->text(QStringLiteral("CLI_GRUPO_NOME")), QStringLiteral("VIP"));
        QCOMPARE(q->rowCount(), 1);
        // Trying again stores it once.
        q->post();
        QCOMPARE(contarGrupos(), 1);
        QCOMPARE(q->rowCount(), 1);
    }

    void variasGravacoesDesfeitasSaemDaGrade() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inserirGrupo(QStringLiteral("ANTIGO"));
        Dataset* q = formBanco->qClientesGrupo;
        q->open();
        // An edit and two appends are posted, and the third post fails. The edit and the first
        // append were already posted inside the transaction, so the grid must undo them too.
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(TformBanco::CONEXAO_BANCO, [&] {
            q->edit();
            q->setValue(QStringLiteral("CLI_GRUPO_NOME"), QStringLiteral("MUDADO"));
            q->post();
            q->append();
            q->setValue(QStringLiteral("CLI_GRUPO_NOME"), QStringLiteral("A"));
            q->post();
            q->append();
            q->setValue(QStringLiteral("CLI_GRUPO_NOME"), QString(30, QLatin1Char('B')));
            q->post();  // too long for the column
        }));
        // The failed row stays as typed; the others show what the table holds.
        QCOMPARE(q->state(), Dataset::State::Insert);
        // After cancel only ANTIGO remains, under its old name: both MUDADO and A are gone from
        // the grid.
        q->cancel();
        QCOMPARE(q->rowCount(), 1);
        QCOMPARE(q->value(0, QStringLiteral("CLI_GRUPO_NOME")).toString(), QStringLiteral("ANTIGO"));
        QCOMPARE(contarGrupos(), 1);

        // A deletion rolled back puts the row back.
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(TformBanco::CONEXAO_BANCO, [&] {
            q->first();
            // remove takes the row out of the grid at once (rowCount 0); the rollback below must
            // bring it back.
            q->remove();
            QCOMPARE(q->rowCount(), 0);
            throw DbError(QStringLiteral("falhou"));
        }));
        QCOMPARE(q->rowCount(), 1);
        QCOMPARE(contarGrupos(), 1);
    }

    void leituraDentroDaOperacaoSobreviveAoCommit() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inTransaction(TformBanco::CONEXAO_BANCO, [&] {
            for (int i = 0; i < 40; ++i) inserirGrupo(QStringLiteral("G%1").arg(i));
        });
        Dataset* q = formBanco->qClientesGrupo;
        // With a page size of 8, the 40 rows are read over several pages. The open happens in a
        // transaction that commits before the loop, so the pages fetched after the commit must
        // still arrive, and all 40 are counted.
        q->setPageSize(8);
        inTransaction(TformBanco::CONEXAO_BANCO, [&] { q->open(); });
        int n = 0;
        for (q->first(); !q->eof(); q->next()) ++n;
        QCOMPARE(n, 40);
        // qClientesGrupo is shared through formBanco, so its page size is set back to 256 and it
        // is closed.
        q->setPageSize(256);
        q->close();
    }

    void consultasAvulsas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        const QVariant k1 = sql::inserirRetornando(
            c, QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES (:n) "
                              "RETURNING CLI_GRUPO_ID"),
            {{QStringLiteral("n"), QStringLiteral("D'ÁVILA")}});
        // In an empty table the first row gets id 1, returned through RETURNING.
        QCOMPARE(k1.toInt(), 1);
        for (int i = 0; i < 9; ++i) inserirGrupo(QStringLiteral("G%1").arg(i));
        QCOMPARE(sql::valor(c, QStringLiteral("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO WHERE "
                                              "CLI_GRUPO_ID = :k"),
                            {{QStringLiteral("k"), k1}})
                     .toString(),
                 QStringLiteral("D'ÁVILA"));
        // A query with no row gives a null QVariant, not an error.
        QVERIFY(sql::valor(c, QStringLiteral("SELECT 1 FROM CLIENTES_GRUPO WHERE 1 = 0")).isNull());
        const sql::Linhas l = sql::linhas(
            c, QStringLiteral("SELECT CLI_GRUPO_ID, CLI_GRUPO_NOME FROM CLIENTES_GRUPO "
                              "ORDER BY CLI_GRUPO_ID"));
        QCOMPARE(l.quantidade(), 10);
        // The lowercase column name still finds CLI_GRUPO_NOME. Row 9 is the tenth row: after
        // D'ÁVILA come G0 to G8, so it is G8.
        QCOMPARE(l.valor(9, QStringLiteral("cli_grupo_nome")).toString(), QStringLiteral("G8"));
        // executar returns the number of rows changed: ids 6 to 10 make 5.
        QCOMPARE(sql::executar(c, QStringLiteral("UPDATE CLIENTES_GRUPO SET CLI_GRUPO_NOME = 'X' "
                                                 "WHERE CLI_GRUPO_ID > :k"),
                               {{QStringLiteral("k"), 5}}),
                 5);
        // A failure on a later row is an error, never a shorter result.
        QVERIFY_THROWS_EXCEPTION(
            DbError, sql::linhas(c, QStringLiteral("SELECT 1 / (CLI_GRUPO_ID - 6) FROM "
                                                   "CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID")));
        // :n has no value, because only "outro" is given, so the call throws.
        QVERIFY_THROWS_EXCEPTION(
            DbError, sql::valor(c, QStringLiteral("SELECT COUNT(*) FROM CLIENTES_GRUPO "
                                                  "WHERE CLI_GRUPO_NOME = :n"),
                                {{QStringLiteral("outro"), 1}}));
    }
};

VORN_TEST_MAIN(TesteTransacoes)
#include "tst_transacoes.moc"
