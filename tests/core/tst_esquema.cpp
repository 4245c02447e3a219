/*
 * Tests the schema catalog and the upgrade steps run when the program connects. Most tests connect
 * a fresh program folder and then change the database so it looks older or broken. They reconnect
 * and check, through the Firebird system tables, that the steps put it back, recorded themselves
 * in ESQUEMA_ETAPAS and took one backup first. Other tests compare the catalog with the live
 * tables, the money columns, the key generators, the employees table's statements, and the
 * catalog's labels and masks.
 */
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "Dataset.h"
#include "Esquema.h"
#include "Senhas.h"
#include "EtapasEsquema.h"
#include "Consultas.h"
#include "TestePrograma.h"
#include "uBanco.h"

class TesteEsquema : public QObject {
    Q_OBJECT

    static QStringList colunasNoBanco(const QString& tabela) {
        // Returns the table's column names in position order, so the order is compared too; TRIM
        // strips the padding of the system table's name fields, and a table that does not exist
        // yields an empty list.
        QSqlQuery q(formBanco->Banco());
        q.prepare(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                 "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"));
        q.addBindValue(tabela);
        q.exec();
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    }

private slots:
    void bancoDoEsquemaAnteriorGanhaAsEtapas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        // A freshly connected database has no step left to run.
        QVERIFY(esquema::etapasPendentes(c).empty());
        // A database as an older program left it: no record of steps, no program additions.
        teste::executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME) VALUES ('ESMALTE')"));
        teste::executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME) VALUES ('BASE')"));
        teste::executar(QStringLiteral("DROP TABLE ESQUEMA_ETAPAS"));
        teste::executar(QStringLiteral("DROP INDEX IX_CAIXA_CODIGO_D"));
        teste::executar(QStringLiteral("ALTER TABLE PRODUTOS DROP PRO_P_ATACADO"));
        teste::executar(QStringLiteral("DROP TABLE VENDAS_SERVICOS"));
        teste::executar(QStringLiteral("DROP TRIGGER PRODUTOS_BI"));
        teste::executar(QStringLiteral("DROP SEQUENCE GEN_PRODUTOS_ID"));
        // Closing makes the next conectar run the connection steps again.
        formBanco->Banco().close();

        // The next connection brings it up to date, after a backup of it.
        pasta.conectar();
        // Exactly one backup file was written before the steps ran.
        QCOMPARE(QDir(pasta.caminho(QStringLiteral("backups/atualizacoes")))
                     .entryList({QStringLiteral("*.fbk")}, QDir::Files)
                     .size(),
                 1);
        QVERIFY(esquema::etapasPendentes(c).empty());
        QVERIFY(colunasNoBanco(QStringLiteral("PRODUTOS")).contains(QStringLiteral("PRO_P_ATACADO")));
        QVERIFY(!colunasNoBanco(QStringLiteral("VENDAS_SERVICOS")).isEmpty());
        QCOMPARE(sql::valor(c, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                              "RDB$INDEX_NAME = 'IX_CAIXA_CODIGO_D'")).toInt(), 1);
        // Every row kept; the new key generator continues after the stored keys.
        QCOMPARE(sql::valor(c, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toInt(), 2);
        teste::executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME) VALUES ('TONALIZANTE')"));
        // The two stored products hold codes 1 and 2, so the recreated generator must hand out 3.
        QCOMPARE(sql::valor(c, QStringLiteral("SELECT PRO_CODIGO FROM PRODUTOS WHERE PRO_NOME = "
                                              "'TONALIZANTE'")).toInt(), 3);

        // Up to date: nothing runs again, no further backup.
        int copias = 0;
        // With nothing pending, atualizarEsquema returns an empty error and never calls its backup
        // callback.
        QVERIFY(esquema::atualizarEsquema(c, [&] { ++copias; }).isEmpty());
        QCOMPARE(copias, 0);
    }

    // The lists' (column, code) orders and the receivables by issue date: a database made
    // before them gets them at the next connection, each with its columns in order and its
    // direction, and the empty database carries them already.
    void indicesDasOrdensDasListas_data() {
        // Each row gives an index, its columns in segment order joined by commas, whether it is
        // descending, and the number of the step that creates it.
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("colunas");
        QTest::addColumn<bool>("descendente");
        QTest::addColumn<int>("etapa");
        QTest::newRow("clientes por nome") << "IX_CLIENTES_NOME_CODIGO" << "CLI_NOME,CLI_CODIGO" << false << 4;
        QTest::newRow("clientes por nome, descendente") << "IX_CLIENTES_NOME_CODIGO_D" << "CLI_NOME,CLI_CODIGO" << true << 4;
        QTest::newRow("clientes por código, descendente") << "IX_CLIENTES_CODIGO_D" << "CLI_CODIGO" << true << 4;
        QTest::newRow("fornecedores por nome") << "IX_FORNECEDORES_NOME_CODIGO" << "FOR_NOME,FOR_CODIGO" << false << 4;
        QTest::newRow("funcionários por nome") << "IX_FUNCIONARIOS_NOME_CODIGO" << "FUN_NOME,FUN_CODIGO" << false << 4;
        QTest::newRow("produtos por nome, descendente") << "IX_PRODUTOS_NOME_CODIGO_D" << "PRO_NOME,PRO_CODIGO" << true << 4;
        QTest::newRow("serviços por nome") << "IX_SERVICOS_NOME_CODIGO" << "SER_NOME,SER_CODIGO" << false << 4;
        QTest::newRow("receber por emissão") << "IX_RECEBER_EMISSAO_CODIGO_D" << "REC_DT_EMISSAO,REC_CODIGO" << true << 4;
        QTest::newRow("receber por emissão, da mais antiga") << "IX_RECEBER_EMISSAO_CODIGO" << "REC_DT_EMISSAO,REC_CODIGO" << false << 8;
        QTest::newRow("comissões por funcionário e data") << "IX_CAIXA_FUNCIONARIO_DATA" << "CAIXA_FUNCIONARIO,CAIXA_DATA" << false << 12;
        QTest::newRow("pagar por emissão") << "IX_PAGAR_EMISSAO_CODIGO_D" << "PAG_DT_EMISSAO,PAG_CODIGO" << true << 11;
        QTest::newRow("pagar por emissão, da mais antiga") << "IX_PAGAR_EMISSAO_CODIGO" << "PAG_DT_EMISSAO,PAG_CODIGO" << false << 11;
        QTest::newRow("atendimentos por início") << "IX_ATENDIMENTOS_INICIO_CODIGO" << "ATE_INICIO,ATE_CODIGO" << false << 13;
        QTest::newRow("atendimentos por início, descendente") << "IX_ATENDIMENTOS_INICIO_CODIGO_D" << "ATE_INICIO,ATE_CODIGO" << true << 13;
        QTest::newRow("contas a receber por conta") << "IX_RECEBER_CONTA" << "REC_CONTA" << false << 14;
        QTest::newRow("contas a pagar por conta") << "IX_PAGAR_CONTA" << "PAG_CONTA" << false << 14;
        QTest::newRow("caixa por identificador PIX") << "IX_CAIXA_PIX_ID" << "CAIXA_PIX_ID" << false << 23;
        QTest::newRow("mensagens de um cliente") << "IX_MENV_CLIENTE_QUANDO_D" << "MENV_CLIENTE,MENV_QUANDO,MENV_CODIGO" << true << 24;
        QTest::newRow("lembretes de uma conta") << "IX_MCON_RECEBER" << "MCON_RECEBER" << false << 24;
        QTest::newRow("atendimentos por código, descendente") << "IX_ATENDIMENTOS_CODIGO_D" << "ATE_CODIGO" << true << 26;
        QTest::newRow("receber por código, descendente") << "IX_RECEBER_CODIGO_D" << "REC_CODIGO" << true << 26;
        QTest::newRow("pagar por código, descendente") << "IX_PAGAR_CODIGO_D" << "PAG_CODIGO" << true << 26;
        QTest::newRow("receber por documento") << "IX_RECEBER_DOCUMENTO" << "REC_DOCUMENTO" << false << 28;
    }
    void indicesDasOrdensDasListas() {
        QFETCH(QString, indice);
        QFETCH(QString, colunas);
        QFETCH(bool, descendente);
        QFETCH(int, etapa);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        // Yields (columns joined by commas, descending); an index type of 1 means descending and
        // NULL counts as ascending, and a missing index yields an empty string and false.
        auto comoEsta = [&] {
            const sql::Linhas l = sql::linhas(
                c, QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME), COALESCE(I.RDB$INDEX_TYPE, 0) "
                                  "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
                                  "I.RDB$INDEX_NAME WHERE I.RDB$INDEX_NAME = :i ORDER BY S.RDB$FIELD_POSITION"),
                {{QStringLiteral("i"), indice}});
            QStringList cols;
            for (const auto& linha : l.linhas) cols << linha[0].toString();
            return std::make_pair(cols.join(QLatin1Char(',')), !l.vazio() && l.linhas[0][1].toInt() == 1);
        };
        QCOMPARE(comoEsta(), std::make_pair(colunas, descendente));
        // As a database of the program before these orders.
        teste::executar(QStringLiteral("DROP INDEX ") + indice);
        // Deleting the step's record makes it pending again. Several indexes share step 4, so the
        // rerun must succeed while the others it creates still exist.
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = %1").arg(etapa));
        QCOMPARE(comoEsta().first, QString());
        formBanco->Banco().close();
        pasta.conectar();
        QVERIFY(esquema::etapasPendentes(c).empty());
        // After reconnecting, the step ran again and rebuilt the index with the same columns and
        // direction.
        QCOMPARE(comoEsta(), std::make_pair(colunas, descendente));
    }

    void etapaQueFalhaEncerraSemGravar() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // With no step recorded, every step is pending and the next connection needs a backup.
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS"));
        formBanco->Banco().close();
        // The backup cannot be written: the database is not touched and the program ends.
        QVERIFY(QDir().mkpath(pasta.caminho(QStringLiteral("backups"))));
        QFile bloqueio(pasta.caminho(QStringLiteral("backups/atualizacoes")));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));  // a file where the folder should be
        bloqueio.close();
        plataforma::ScopedMessageBoxes caixas;
        // The backup fails, so conectarBanco returns Encerrando after a single message and leaves
        // the connection closed, without running any step.
        QCOMPARE(conectarBanco(), ResultadoConexao::Encerrando);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QVERIFY(caixas.boxes.lastText().contains(QStringLiteral("não pôde ser atualizado")));
        QVERIFY(!formBanco->Banco().isOpen());
    }

    // Only tables of the main base are checked, and their count is fixed at 27, so a table added
    // to or dropped from the catalog makes this test fail.
    void todaTabelaDoCatalogoExisteComSuasColunas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        int tabelas = 0;
        for (const esquema::Tabela& t : esquema::tabelas()) {
            if (t.base != esquema::Base::Principal) continue;
            ++tabelas;
            QStringList esperadas;
            for (const esquema::Coluna& c : t.colunas) esperadas << QLatin1String(c.nome);
            QCOMPARE(colunasNoBanco(QLatin1String(t.nome)), esperadas);
        }
        QCOMPARE(tabelas, 27);
    }

    void dinheiroComDuasCasasEPadraoZero() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QSqlQuery q(formBanco->Banco());
        // Counts the CAIXA columns stored with two decimals and 15 digits that also carry a
        // default.
        QVERIFY(q.exec(QStringLiteral(
            "SELECT COUNT(*) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
            "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'CAIXA' AND "
            "F.RDB$FIELD_SCALE = -2 AND F.RDB$FIELD_PRECISION = 15 AND "
            "RF.RDB$DEFAULT_SOURCE IS NOT NULL")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 7);  // every money column of the cash book
    }

    // Builds one row for each main table that has a key, skipping tables whose key is CHAVE.
    // Column 1 is taken as the first column after the key, and it gets a value that fits its type.
    void chavesVazias_data() {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        for (const esquema::Tabela& t : esquema::tabelas()) {
            if (t.base != esquema::Base::Principal || !*t.chave) continue;
            if (QLatin1String(t.chave) == QLatin1String("CHAVE")) continue;
            // The first column that is not the key receives a value.
            const esquema::Coluna& c = t.colunas[1];
            QString v = c.tipo == esquema::Tipo::Data ? QStringLiteral("2026-12-12")
                        : c.tipo == esquema::Tipo::Hora ? QStringLiteral("10:00:00")
                        : (c.tipo == esquema::Tipo::Texto || c.tipo == esquema::Tipo::TextoFixo)
                            ? QStringLiteral("X")
                            : QStringLiteral("1");
            QTest::newRow(t.nome) << QString::fromLatin1(t.nome) << QString::fromLatin1(c.nome) << v;
        }
    }
    void chavesVazias() {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        teste::PastaPrograma pasta;
        pasta.conectar();
        QSqlQuery q(formBanco->Banco());
        // RETURNING gives back the key the table generated for the new row.
        const QString ins = QStringLiteral("INSERT INTO %1 (%2) VALUES (?) RETURNING %3")
                                .arg(tabela, coluna, QLatin1String(esquema::tabela(tabela)->chave));
        int n = 0;
        auto inserir = [&] {
            QSqlQuery i(formBanco->Banco());
            i.prepare(ins);
            // Distinct values, so unique indexes accept every row.
            bool numero = false;
            valor.toInt(&numero);
            // A numeric value becomes the counter (1, 2, 3). A text value of up to two characters
            // gets the counter appended ("X" becomes "X1", "X2"). A longer value, such as
            // "2026-12-12", is used as it is.
            i.addBindValue(numero ? QString::number(++n)
                                  : valor.size() > 2 ? valor : valor + QString::number(++n));
            // -1 on a failed insert, so the checks after it fail instead of reading a missing
            // result.
            if (!i.exec() || !i.next()) return -1;
            return i.value(0).toInt();
        };
        const int primeira = inserir();
        QVERIFY(primeira > 0);
        // Consecutive inserts receive consecutive keys.
        QCOMPARE(inserir(), primeira + 1);
        QVERIFY(q.exec(QStringLiteral("DELETE FROM %1").arg(tabela)));
        QCOMPARE(inserir(), primeira + 2);  // a deleted key is not given again
    }

    void tabelaDeFuncionariosPeloTextoQueOProgramaCarrega() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QSqlQuery q(formBanco->Banco());
        QVERIFY(q.exec(QStringLiteral("SELECT FUN_NOME, FUN_SENHA, FUN_STATUS FROM FUNCIONARIOS")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("FUNCIONARIO PADRAO"));
        QVERIFY(senhas::ehPadrao(q.value(1).toString()));
        // Closes the open result before the same query runs the DROP.
        q.finish();
        // The login recreates the table with the same three statements.
        QVERIFY(q.exec(QStringLiteral("DROP TABLE FUNCIONARIOS")));
        plataforma::Dataset* ex = formBanco->qExecuta2;
        // Recreates the table with the same statements the login runs, one by one, through
        // qExecuta2.
        for (const QString& s : esquema::funcionariosDDL()) {
            ex->setSql(s);
            ex->execute();
        }
        QVERIFY(q.exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('NOVA') RETURNING FUN_CODIGO")));
        QVERIFY(q.next());
        // A key above 1 shows that recreating the table did not restart the numbering at the
        // default employee's key.
        QVERIFY(q.value(0).toInt() > 1);
    }

    void rotulosEFormatosDoCatalogo() {
        // Catalog lookups only, without any connection; coluna finds a column by name across the
        // catalog.
        const esquema::Coluna* c = esquema::coluna(QStringLiteral("SER_GRUPO_NOME"));
        QVERIFY(c);
        QCOMPARE(QString::fromUtf8(c->rotulo), QStringLiteral("Nome do Grupo/Categoria "));
        QCOMPARE(QString::fromUtf8(esquema::coluna(QStringLiteral("CLI_TELEFONE"))->mascara),
                 QStringLiteral("(99) 999999999;0;_"));
        QCOMPARE(esquema::coluna(QStringLiteral("REC_CONTA"))->tipo, esquema::Tipo::TextoFixo);
        // Looked up with Base::Gerador, CLIENTES carries its own sizes and masks, and CLI_AV2 is
        // its last column.
        const esquema::Tabela* g = esquema::tabela(QStringLiteral("CLIENTES"), esquema::Base::Gerador);
        QVERIFY(g);
        QCOMPARE(g->coluna(QStringLiteral("CLI_NOME"))->tamanho, 200);
        QCOMPARE(g->coluna(QStringLiteral("CLI_OBS"))->tamanho, 510);
        QCOMPARE(QString::fromUtf8(g->coluna(QStringLiteral("CLI_CEP"))->mascara),
                 QStringLiteral("99999-999;0;_"));
        QCOMPARE(QString::fromLatin1(g->colunas.back().nome), QStringLiteral("CLI_AV2"));
    }
};

VORN_TEST_MAIN(TesteEsquema)
#include "tst_esquema.moc"
