/*
 * Tests Dataset through the shared datasets of formBanco and a few local ones. It covers display
 * formats from the column catalogue, how driver column descriptions are cached, inserts, edits and
 * deletes with database keys, cancel and failed posts, and changes made behind the dataset's back
 * with executar. It also covers lookup columns, master and detail, paged fetching, bound
 * parameters, transactions and the SQLite scratch tables. Each test opens a teste::PastaPrograma
 * and calls conectar, then seeds rows before opening the dataset. contar reads counts straight
 * from the database to see what was really stored.
 */
#include <QAbstractItemModelTester>
#include <QSqlQuery>

#include "Dataset.h"
#include "TestePrograma.h"
#include "Transaction.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"

using plataforma::Dataset;
using plataforma::DbError;

using teste::executar;

class TesteDataset : public QObject {
    Q_OBJECT

    static int contar(const QString& sql) {
        // Returns -1 when the query fails or yields no row, a value no COUNT gives, so a broken
        // query cannot pass a comparison with 0.
        QSqlQuery q(formBanco->Banco());
        if (!q.exec(sql) || !q.next()) return -1;
        return q.value(0).toInt();
    }

private slots:
    // Rows pair a catalogue column with a raw value and the text formatValue must produce.
    void formatosDeExibicao_data() {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        // Codes are zero-padded to five digits: 42 → "00042".
        QTest::newRow("código") << "CLI_CODIGO" << QVariant(42) << "00042";
        // Money is rounded to two places with '.' for thousands and ',' for decimals: 1234567.891
        // → "R$ 1.234.567,89".
        QTest::newRow("dinheiro") << "CLI_LIMITE" << QVariant(1234567.891) << "R$ 1.234.567,89";
        QTest::newRow("dinheiro negativo") << "CAIXA_SAIDA" << QVariant(-0.5) << "R$ -0,50";
        QTest::newRow("celular") << "CLI_CELULAR" << QVariant("81999887766") << "(81) 999887766";
        QTest::newRow("telefone fixo") << "CLI_TELEFONE" << QVariant("8132221100") << "(81) 32221100";
        QTest::newRow("cep") << "CLI_CEP" << QVariant("50010000") << "50.010-000";
        QTest::newRow("cpf") << "CLI_DOC_FIN" << QVariant("52998224725") << "529.982.247-25";
        QTest::newRow("cnpj") << "FOR_DOC_FIN" << QVariant("11222333000181") << "11.222.333/0001-81";
        // A masked column whose value is not all digits is shown as stored, without the mask.
        QTest::newRow("texto com máscara mas não só dígitos") << "CLI_TELEFONE" << QVariant("RAMAL 2") << "RAMAL 2";
        QTest::newRow("data") << "CLI_NASCIMENTO" << QVariant(QDate(2000, 2, 29)) << "29/02/2000";
    }
    void formatosDeExibicao() {
        QFETCH(QString, coluna);
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        // The table name is empty, so only the column name picks the catalogue entry.
        const auto info = plataforma::fieldInfo(QString(), coluna);
        QVERIFY(info.has_value());
        QCOMPARE(plataforma::formatValue(valor, *info), texto);
    }

    // A statement's columns are asked of the driver once per attachment (it answers with a
    // catalogue query per money column); reopening reuses them, values and captions the same,
    // and a new attachment asks again, so a changed table is described afresh.
    void colunasDescritasUmaVezPorConexao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_SALARIO) VALUES ('ANA', 1500.5)"));
        const QString sql = QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_SALARIO > 0.5");
        Dataset d(TformBanco::CONEXAO_BANCO);
        // Read before the loop so only this dataset's opens are counted.
        const int antes = Dataset::descricoesLidasDoDriver();
        // Three opens of the same SQL must add exactly one description read, while the reused
        // description still gives the Money kind, the catalogue caption and the stored value.
        for (int vez = 0; vez < 3; ++vez) {
            d.openSql(sql);
            QCOMPARE(Dataset::descricoesLidasDoDriver(), antes + 1);
            QCOMPARE(int(d.info(QStringLiteral("CLI_SALARIO")).kind), int(plataforma::FieldInfo::Kind::Money));
            QCOMPARE(d.info(QStringLiteral("CLI_NOME")).label, plataforma::fieldInfo(QStringLiteral("CLIENTES"), QStringLiteral("CLI_NOME"))->label);
            QCOMPARE(d.value(QStringLiteral("CLI_SALARIO")).toDouble(), 1500.5);
        }
        // Closing and reconnecting gives a new attachment, so the next open must read the
        // description again, raising the count to antes + 2.
        formBanco->Banco().close();
        pasta.conectar();
        d.openSql(sql);
        QCOMPARE(Dataset::descricoesLidasDoDriver(), antes + 2);
        QCOMPARE(d.value(QStringLiteral("CLI_NOME")).toString(), QStringLiteral("ANA"));
    }

    void incluirAlterarExcluirComChaveDoBanco() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Dataset* q = formBanco->qClientes;
        // Opened on an empty table, checked on the next line.
        q->open();
        QVERIFY(q->isEmpty());
        // Three posts get keys 1, 2 and 3 from the database; the apostrophe and the accented
        // letters test quoting and encoding.
        for (const char* nome : {"ANA D'ÁVILA", "BRUNO", "CARLA"}) {
            q->append();
            q->setValue(QStringLiteral("CLI_NOME"), QString::fromUtf8(nome));
            q->post();
        }
        // After the loop the current row is the last posted, CARLA, with key 3.
        QCOMPARE(q->value(QStringLiteral("CLI_CODIGO")).toInt(), 3);
        // The money column left out reads 0, from the database's default.
        QCOMPARE(q->cents(QStringLiteral("CLI_LIMITE")), 0);
        QVERIFY(!q->value(QStringLiteral("CLI_LIMITE")).isNull());
        // A deleted key is never given again.
        q->remove();
        q->append();
        q->setValue(QStringLiteral("CLI_NOME"), QStringLiteral("DANIEL"));
        q->post();
        QCOMPARE(q->value(QStringLiteral("CLI_CODIGO")).toInt(), 4);

        // A case-insensitive locate matches the lower-case accented name to key 1. Without flags
        // "ana" matches nothing, and PartialKey accepts the prefix "bru". That leaves BRUNO, key
        // 2, current for the edit below.
        QVERIFY(q->locate(QStringLiteral("CLI_NOME"), QString::fromUtf8("ana d'ávila"),
                          Dataset::CaseInsensitive));
        QCOMPARE(q->value(QStringLiteral("CLI_CODIGO")).toInt(), 1);
        QVERIFY(!q->locate(QStringLiteral("CLI_NOME"), QStringLiteral("ana")));
        QVERIFY(q->locate(QStringLiteral("CLI_NOME"), QStringLiteral("bru"),
                          Dataset::CaseInsensitive | Dataset::PartialKey));

        q->edit();
        // 123456789 cents is R$ 1.234.567,89, large enough to show no precision is lost through
        // the database.
        q->setCents(QStringLiteral("CLI_LIMITE"), 123456789);
        q->setValue(QStringLiteral("CLI_OBS"), QString::fromUtf8("prefere manhã\nsem química"));
        q->post();
        // Reopening rereads the table, so the checks below see what was stored rather than the
        // dataset's own copy.
        q->open();
        QVERIFY(q->locate(QStringLiteral("CLI_CODIGO"), 2));
        QCOMPARE(q->cents(QStringLiteral("CLI_LIMITE")), 123456789);
        QCOMPARE(q->text(QStringLiteral("CLI_OBS")), QString::fromUtf8("prefere manhã\nsem química"));
        // Three rows remain: ANA, BRUNO and DANIEL, with key 3 gone.
        QCOMPARE(q->recordCount(), 3);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_CODIGO = 3")), 0);
    }

    void cancelarDesfazEFalhaMantemODigitado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Dataset* q = formBanco->qClientesGrupo;
        q->open();
        q->append();
        q->setValue(QStringLiteral("CLI_GRUPO_NOME"), QStringLiteral("VIP"));
        // Cancelling an append drops the new row and returns the dataset to Browse.
        q->cancel();
        QCOMPARE(q->rowCount(), 0);
        QCOMPARE(q->state(), Dataset::State::Browse);

        q->append();
        // Longer than the column: the database refuses, the row stays as typed.
        q->setValue(QStringLiteral("CLI_GRUPO_NOME"), QString(40, QLatin1Char('X')));
        QVERIFY_THROWS_EXCEPTION(DbError, q->post());
        // The failed post leaves the dataset in Insert with the typed text, so the value can be
        // corrected and posted again.
        QCOMPARE(q->state(), Dataset::State::Insert);
        QCOMPARE(q->text(QStringLiteral("CLI_GRUPO_NOME")), QString(40, QLatin1Char('X')));
        q->setValue(QStringLiteral("CLI_GRUPO_NOME"), QStringLiteral("VIP"));
        q->post();
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES_GRUPO")), 1);
    }

    void alteracaoDeOutraEstacaoNaoSePerde() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE) VALUES ('ANA', 'RECIFE')"));
        Dataset* q = formBanco->qClientes;
        q->open();
        // Another workstation changes the city; this one changes only the name.
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_CIDADE = 'OLINDA'"));
        q->edit();
        q->setValue(QStringLiteral("CLI_NOME"), QStringLiteral("ANA MARIA"));
        // The name is saved while the city changed by executar stays OLINDA in the record.
        q->post();
        QCOMPARE(q->text(QStringLiteral("CLI_CIDADE")), QStringLiteral("OLINDA"));
        // A row deleted meanwhile is reported, not silently lost.
        executar(QStringLiteral("DELETE FROM CLIENTES"));
        q->edit();
        q->setValue(QStringLiteral("CLI_NOME"), QStringLiteral("ANA"));
        QVERIFY_THROWS_EXCEPTION(DbError, q->post());
    }

    void textoFixoVoltaComSeuTamanho() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                                "REC_VR_TOTAL) VALUES ('SERVIÇOS', CURRENT_DATE, CURRENT_TIME, 10)"));
        Dataset* q = formBanco->qReceber;
        q->open();
        // A fixed-width text column comes back padded with spaces to its size, 30 here, so
        // comparisons must pad too.
        QCOMPARE(q->text(QStringLiteral("REC_CONTA")), QString::fromUtf8("SERVIÇOS").leftJustified(30));
        QCOMPARE(q->cents(QStringLiteral("REC_VR_TOTAL")), 1000);
        // REC_VR_RECEBIDO was not inserted and reads 0 cents.
        QCOMPARE(q->cents(QStringLiteral("REC_VR_RECEBIDO")), 0);
    }

    void colunasDeConsultaNasCelulasDaGrade() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA')"));
        // CAIXA_FUNCIONARIO 2 is the key the lookup is expected to resolve to BIA, the same key
        // located and renamed below.
        executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_FUNCIONARIO) "
                                "VALUES ('SERVIÇOS', 1234.5, 2)"));
        // qFuncionarios is open before qCaixa and is the dataset edited later to check that the
        // lookup follows it.
        formBanco->qFuncionarios->open();
        Dataset* q = formBanco->qCaixa;
        q->open();
        QCOMPARE(q->text(QStringLiteral("FuncionarioNome")), QStringLiteral("BIA"));
        const int col = q->fieldIndex(QStringLiteral("FuncionarioNome"));
        QCOMPARE(q->headerData(col, Qt::Horizontal).toString(), QStringLiteral("Nome do Funcionario"));
        const int entrada = q->fieldIndex(QStringLiteral("CAIXA_ENTRADA"));
        // Grid cells use the catalogue format: 1234.5 shows as "R$ 1.234,50".
        QCOMPARE(q->data(q->index(0, entrada)).toString(), QStringLiteral("R$ 1.234,50"));
        QCOMPARE(q->headerData(entrada, Qt::Horizontal).toString(), QStringLiteral("Entrada"));
        const int codigo = q->fieldIndex(QStringLiteral("CAIXA_CODIGO"));
        QCOMPARE(q->data(q->index(0, codigo)).toString(), QStringLiteral("00001"));
        // The lookup follows a change of the source.
        formBanco->qFuncionarios->locate(QStringLiteral("FUN_CODIGO"), 2);
        formBanco->qFuncionarios->edit();
        formBanco->qFuncionarios->setValue(QStringLiteral("FUN_NOME"), QStringLiteral("BEATRIZ"));
        formBanco->qFuncionarios->post();
        QCOMPARE(q->text(QStringLiteral("FuncionarioNome")), QStringLiteral("BEATRIZ"));
    }

    void nomesDeOutraTabelaPelaChaveSemLerOCadastroInteiro() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // 300 clients, so key 250 lies well outside the single row the shared list will hold.
        for (int i = 1; i <= 300; ++i)
            executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN) VALUES "
                                    "('CLIENTE %1', '52998224725')").arg(i));
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CLIENTE, REC_VR_TOTAL) VALUES (250, 10)"));
        // Key 999 has no client, giving a NULL lookup on the second row.
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CLIENTE, REC_VR_TOTAL) VALUES (999, 10)"));
        // Another window left the shared client list narrowed to one client.
        Dataset* clientes = formBanco->qClientes;
        clientes->openSql(QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_CODIGO = 1"));
        Dataset* q = formBanco->qReceber;
        q->openSql(QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_CODIGO"));
        // The name is found by key 250 although qClientes holds only key 1, so the lookup cannot
        // come from the shared list.
        QCOMPARE(q->text(QStringLiteral("ClienteNome")), QStringLiteral("CLIENTE 250"));
        const int cpf = q->fieldIndex(QStringLiteral("CLI_DOC_FIN"));
        QCOMPARE(q->data(q->index(0, cpf)).toString(), QStringLiteral("529.982.247-25"));
        QVERIFY(q->value(1, QStringLiteral("ClienteNome")).isNull());  // no such client
        // The shared list is as the other window left it.
        QCOMPARE(clientes->fetchedCount(), 1);
        clientes->close();
    }

    void detalheSegueOMestre() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // A TformBancoExclusivo linked to formBanco supplies the master and detail datasets.
        TformBancoExclusivo ex;
        ex.ligar(formBanco);
        executar(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME) VALUES ('A')"));
        executar(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME) VALUES ('B')"));
        // Attendance 1 gets two payments and attendance 2 one, so the detail counts 2 on the first
        // master row and 1 on the second.
        for (int a : {1, 1, 2})
            executar(QStringLiteral("INSERT INTO ATENDIMENTOS_PAGAMENTOS (APAG_ATENDIMENTO, "
                                    "APAG_VALOR) VALUES (%1, 10)").arg(a));
        ex.qAtendimentos->setSql(QStringLiteral("SELECT * FROM ATENDIMENTOS ORDER BY ATE_CODIGO"));
        ex.qAtendimentos->open();
        ex.qAtendimentosPagamentosDetalhe->open();
        QCOMPARE(ex.qAtendimentosPagamentosDetalhe->recordCount(), 2);
        ex.qAtendimentos->next();
        QCOMPARE(ex.qAtendimentosPagamentosDetalhe->recordCount(), 1);
        // Rows added through the detail belong to the master's row.
        ex.qAtendimentosPagamentosDetalhe->append();
        // The detail row is given the current master key, 2, before posting.
        ex.qAtendimentosPagamentosDetalhe->setValue(QStringLiteral("APAG_ATENDIMENTO"), 2);
        ex.qAtendimentosPagamentosDetalhe->setCents(QStringLiteral("APAG_VALOR"), 550);
        ex.qAtendimentosPagamentosDetalhe->post();
        // Moving away and back to the second master row makes the detail count 2 with the new
        // payment.
        ex.qAtendimentos->prior();
        ex.qAtendimentos->next();
        QCOMPARE(ex.qAtendimentosPagamentosDetalhe->recordCount(), 2);
    }

    void gradeBuscaLinhasAMedidaQueSaoVistas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // One EXECUTE BLOCK inserts 1000 clients named CLIENTE 0 to CLIENTE 999, with birth dates
        // one day apart from 2000-01-01, in a single statement.
        executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000) DO BEGIN "
            "INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES ('CLIENTE ' || :I, "
            "DATEADD(:I DAY TO DATE '2000-01-01')); I = I + 1; END END"));
        Dataset* q = formBanco->qClientes;
        // Page size 100: open fetches 100 rows and each fetchMore another 100.
        q->setPageSize(100);
        q->open();
        QCOMPARE(q->rowCount(), 100);
        QVERIFY(q->canFetchMore());
        q->fetchMore();
        QCOMPARE(q->rowCount(), 200);
        // The tester itself fetches a page while it checks the model.
        QAbstractItemModelTester tester(q, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int nasc = q->fieldIndex(QStringLiteral("CLI_NASCIMENTO"));
        // Row 1 is expected to be CLIENTE 1, born a day after 2000-01-01.
        QCOMPARE(q->data(q->index(1, nasc)).toString(), QStringLiteral("02/01/2000"));
        // last fetches every remaining page, so all 1000 rows are loaded and nothing is left to
        // fetch.
        QVERIFY(q->last());
        QCOMPARE(q->rowCount(), 1000);
        QVERIFY(!q->canFetchMore());
        QCOMPARE(q->text(QStringLiteral("CLI_NOME")), QStringLiteral("CLIENTE 999"));
    }

    void valoresSempreLigadosComoParametros() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('X')"));
        Dataset* q = formBanco->qExecuta;
        q->setSql(QStringLiteral("SELECT COUNT(*) AS N FROM CLIENTES WHERE CLI_NOME = :nome"));
        // Pasted into the SQL this text would widen the WHERE clause; bound as a parameter it is
        // compared as a literal name, so the count is 0, not 1.
        q->bindValue(QStringLiteral("nome"), QStringLiteral("X' OR '1'='1"));
        q->open();
        QCOMPARE(q->value(QStringLiteral("N")).toInt(), 0);
        // qExecuta is shared, so it is closed and its binding cleared before other code uses it.
        q->close();
        q->clearBindings();
    }

    void transacaoGravaTudoOuNada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The second post is expected to fail and throw. inTransaction passes the DbError on, and
        // the first row, already posted, must be undone with the rest.
        QVERIFY_THROWS_EXCEPTION(DbError, plataforma::inTransaction(TformBanco::CONEXAO_BANCO, [] {
            Dataset* q = formBanco->qClientesGrupo;
            q->open();
            q->append();
            q->setValue(QStringLiteral("CLI_GRUPO_NOME"), QStringLiteral("A"));
            q->post();
            q->append();
            q->setValue(QStringLiteral("CLI_GRUPO_NOME"), QString(30, QLatin1Char('B')));
            q->post();
        }));
        // Clears the Insert state the failed post left on the shared dataset.
        formBanco->qClientesGrupo->cancel();
        // 0 rows shows the first post was rolled back along with the failed one.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES_GRUPO")), 0);

        plataforma::inTransaction(TformBanco::CONEXAO_BANCO, [] {
            executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('A')"));
            executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('B')"));
        });
        // Both inserts in a transaction that ends normally are committed.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES_GRUPO")), 2);
    }

    void tabelasDeRascunhoNoSqlite() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Dataset* q = formBanco->qTempReceber;
        q->open();
        q->append();
        q->setValue(QStringLiteral("T_REC_CONTA"), QStringLiteral("SERVIÇOS"));
        q->setCents(QStringLiteral("T_REC_VR_TOTAL"), 9990);
        q->setValue(QStringLiteral("T_REC_DT_VENCIMENTO"), QDate(2026, 12, 31));
        q->post();
        // The scratch table gives its first row key 1.
        QCOMPARE(q->value(QStringLiteral("T_REC_CODIGO")).toInt(), 1);
        q->open();
        QCOMPARE(q->cents(QStringLiteral("T_REC_VR_TOTAL")), 9990);
        QCOMPARE(q->value(QStringLiteral("T_REC_DT_VENCIMENTO")).toDate(), QDate(2026, 12, 31));

        // Opens the data generator database under its own connection name, closed and removed at
        // the end of the test.
        QSqlDatabase g = abrirGeradorDados(QStringLiteral("gerador_teste"));
        QVERIFY(g.tables().contains(QStringLiteral("RECIBOS")));
        QVERIFY(g.tables().contains(QStringLiteral("CLIENTES")));
        g.close();
        // The handle is reset before removeDatabase because Qt keeps a connection in use, and
        // warns, while any QSqlDatabase copy of it exists.
        g = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("gerador_teste"));
    }
};

VORN_TEST_MAIN(TesteDataset)
#include "tst_dataset.moc"
