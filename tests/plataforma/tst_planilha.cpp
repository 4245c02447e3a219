/*
 * Tests the CSV spreadsheet export at each level: how one value becomes cell text for each field
 * kind, when a field gets quoted, how named parameters become positional marks, and whole exports
 * from a filtered grid or a plain query, read back with teste::lerCsv. The database tests each
 * open a fresh program folder, connect to it and insert the same clients through inserirClientes.
 * The failure tests check what exportarPlanilha reports in its result (ok, erro, cancelado,
 * linhas) and that a file already on disk under the target name keeps its bytes.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>

#include "DbError.h"
#include "GradeJanelada.h"
#include "LerCsv.h"
#include "Planilha.h"
#include "TestePrograma.h"
#include "uBanco.h"

using plataforma::ConsultaPlanilha;
using plataforma::FieldInfo;
using plataforma::GradeJanelada;
using plataforma::OrdemGrade;
using Kind = plataforma::FieldInfo::Kind;

namespace {

// Builds a FieldInfo with only its kind set, so textoDaCelula is tested on the kind alone while
// every other field keeps its default.
FieldInfo info(Kind k) {
    FieldInfo i;
    i.kind = k;
    return i;
}

// Each client stresses the export in one way: an apostrophe (doubled as '' in the SQL), double
// quotes and ';' in a note, a name starting with "=", a note holding CR LF built from
// ASCII_CHAR(13) and ASCII_CHAR(10), a ';' inside a name, and a name starting with "-". Three of
// them live in CARUARU and one in RECIFE, and the filtered export counts on that split.
void inserirClientes() {
    teste::executar(QStringLiteral(
        "INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE, CLI_CELULAR, CLI_OBS) VALUES "
        "('JOÃO D''ÁVILA', 'CARUARU', '81999887766', 'prefere \"corte curto\"; sem química')"));
    teste::executar(QStringLiteral(
        "INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE, CLI_OBS) VALUES "
        "('=HYPERLINK(\"http://x\")', 'CARUARU', 'primeira linha' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'segunda')"));
    teste::executar(QStringLiteral(
        "INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE) VALUES ('MARIA; SILVA', 'RECIFE')"));
    teste::executar(QStringLiteral(
        "INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE) VALUES ('-ANA CONCEIÇÃO', 'CARUARU')"));
}

}  // namespace

class TestePlanilha : public QObject {
    Q_OBJECT

private slots:
    // Values as a Brazilian spreadsheet reads them; text a spreadsheet would run is disarmed,
    // numbers never are.
    void textoDaCelula_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("dinheiro") << QVariant(1234567.89) << int(Kind::Money) << "1234567,89";
        QTest::newRow("dinheiro negativo") << QVariant(-0.05) << int(Kind::Money) << "-0,05";
        // A double that is not exactly 1234567.89, as it may arrive from the driver, still prints
        // as cents, so money is rounded to two places and not printed at full precision.
        QTest::newRow("dinheiro do driver") << QVariant(1234567.8900000001) << int(Kind::Money) << "1234567,89";
        // Money keeps two decimals even for a whole value, while Number in the rows below shows
        // only the decimals it has, as in "10,5".
        QTest::newRow("dinheiro redondo") << QVariant(12.0) << int(Kind::Money) << "12,00";
        QTest::newRow("número") << QVariant(10.5) << int(Kind::Number) << "10,5";
        QTest::newRow("número negativo") << QVariant(-1234.25) << int(Kind::Number) << "-1234,25";
        QTest::newRow("inteiro") << QVariant(42) << int(Kind::Integer) << "42";
        QTest::newRow("data") << QVariant(QDate(2026, 3, 9)) << int(Kind::Date) << "09/03/2026";
        QTest::newRow("hora") << QVariant(QTime(8, 5, 0)) << int(Kind::Time) << "08:05:00";
        QTest::newRow("data e hora") << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 1)))
                                     << int(Kind::DateTime) << "31/12/2026 23:59:01";
        // A null value gives an empty cell whatever the kind, even Money.
        QTest::newRow("nulo") << QVariant() << int(Kind::Money) << "";
        QTest::newRow("fórmula =") << QVariant("=1+1") << int(Kind::Text) << "'=1+1";
        QTest::newRow("fórmula +") << QVariant("+55 81") << int(Kind::Text) << "'+55 81";
        QTest::newRow("fórmula -") << QVariant("-2+3") << int(Kind::Text) << "'-2+3";
        QTest::newRow("fórmula @") << QVariant("@SUM(A1)") << int(Kind::Text) << "'@SUM(A1)";
        // A leading tab is disarmed like "=", "+", "-" and "@".
        QTest::newRow("tabulação") << QVariant("\t=1") << int(Kind::Text) << "'\t=1";
        QTest::newRow("texto comum") << QVariant("JOÃO D'ÁVILA") << int(Kind::Text) << "JOÃO D'ÁVILA";
        // Only the first character counts: an "=" further in leaves the text unchanged.
        QTest::newRow("igual no meio") << QVariant("A=B") << int(Kind::Text) << "A=B";
        // TextBlob values arrive as QByteArray and are disarmed just like QString text.
        QTest::newRow("texto longo em bytes") << QVariant(QByteArray("=cmd|' /C calc'!A0"))
                                              << int(Kind::TextBlob) << "'=cmd|' /C calc'!A0";
    }
    void textoDaCelula() {
        QFETCH(QVariant, valor);
        QFETCH(int, tipo);
        QFETCH(QString, esperado);
        // The kind travels through the data table as an int, because the column is declared int,
        // and is cast back to Kind here.
        QCOMPARE(plataforma::csv::textoDaCelula(valor, info(Kind(tipo))), esperado);
    }

    void campoEntreAspas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("simples") << "ABC" << "ABC";
        // A field is quoted only when it holds ';', a double quote or a line break, and quotes
        // inside are doubled; a ',' never triggers quoting.
        QTest::newRow("ponto e vírgula") << "A;B" << "\"A;B\"";
        QTest::newRow("aspas") << "diz \"oi\"" << "\"diz \"\"oi\"\"\"";
        QTest::newRow("quebra") << "a\r\nb" << "\"a\r\nb\"";
        QTest::newRow("vírgula não") << "1,5" << "1,5";
    }
    void campoEntreAspas() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(plataforma::csv::campo(texto), esperado);
    }

    // Named values become '?' marks in order; names inside literals and quoted names stay.
    void marcasPosicionais() {
        // ':nao' inside single quotes and "A:B" inside double quotes are left alone. :um appears
        // twice and yields its value twice, so the value list follows the order of the marks in
        // the text. The key ":dois", written with its colon, still matches :dois.
        const auto [sql, valores] = plataforma::marcasPosicionais(
            QStringLiteral("SELECT ':nao' AS \"A:B\" FROM T WHERE A = :um AND B = :dois AND C = :um"),
            {{QStringLiteral("um"), 1}, {QStringLiteral(":dois"), QStringLiteral("x")}});
        QCOMPARE(sql, QStringLiteral("SELECT ':nao' AS \"A:B\" FROM T WHERE A = ? AND B = ? AND C = ?"));
        QCOMPARE(valores, (QVariantList{1, QStringLiteral("x"), 1}));
        // A name with no entry in the map throws DbError.
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError,
                                 plataforma::marcasPosicionais(QStringLiteral("WHERE A = :falta"), {}));
    }

    // A filtered grid exported and read back: only the filter's rows, in the grid's order,
    // under the grid's captions, accents, apostrophes, quotes, ";" and line breaks intact,
    // and the name starting with "=" disarmed.
    void idaEVoltaDeUmaListaFiltrada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inserirClientes();
        // The grid is ordered by CLI_NOME and filtered by city through a '?' bound from
        // valoresFiltro; METADE is a computed column, CLI_CODIGO / 2.0, captioned "Metade".
        OrdemGrade o;
        o.tabela = QStringLiteral("CLIENTES");
        o.chave = QStringLiteral("CLI_CODIGO");
        o.colunaOrdem = QStringLiteral("CLI_NOME");
        o.colunas = {QStringLiteral("CLI_CODIGO"), QStringLiteral("CLI_NOME"), QStringLiteral("CLI_CELULAR"),
                     QStringLiteral("CLI_OBS"), QStringLiteral("METADE")};
        o.calculadas = {{QStringLiteral("METADE"), QStringLiteral("CLI_CODIGO / 2.0"), QStringLiteral("Metade")}};
        o.filtro = QStringLiteral("CLI_CIDADE = ?");
        o.valoresFiltro = {QStringLiteral("CARUARU")};
        GradeJanelada grade(formBanco->alvo());
        grade.abrir(o);
        // The three CARUARU clients out of the four inserted.
        QCOMPARE(grade.rowCount(), 3);

        const QString arquivo = pasta.caminho(QStringLiteral("clientes.csv"));
        // The export runs the grid's own consultaPlanilha, so its filter, order, columns and
        // captions come from the grid.
        const auto r = plataforma::exportarPlanilha(grade.alvo(), grade.consultaPlanilha(), arquivo);
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(r.linhas, 3);

        bool bom = false;
        const QList<QStringList> l = teste::lerCsv(arquivo, &bom);
        QVERIFY(bom);
        // One header line plus three data rows.
        QCOMPARE(l.size(), 4);
        // The first caption is read from the grid's header, so the test follows whatever label the
        // grid gives CLI_CODIGO.
        QCOMPARE(l[0], (QStringList{grade.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome / Razão Social"),
                                    QStringLiteral("Celular"), QStringLiteral("Observações"), QStringLiteral("Metade")}));
        // Ordered by name as the grid is: "-ANA", "=HYPERLINK", "JOÃO".
        QCOMPARE(l[1][1], QStringLiteral("'-ANA CONCEIÇÃO"));
        QCOMPARE(l[2][1], QStringLiteral("'=HYPERLINK(\"http://x\")"));
        // The CR LF inside the note comes back as one field, not as an extra row.
        QCOMPARE(l[2][3], QStringLiteral("primeira linha\r\nsegunda"));
        // JOÃO was inserted first, so he has code 1 and METADE is 0,5. The phone comes out
        // formatted, "(81) 999887766", not as stored.
        QCOMPARE(l[3], (QStringList{QStringLiteral("1"), QStringLiteral("JOÃO D'ÁVILA"), QStringLiteral("(81) 999887766"),
                                    QStringLiteral("prefere \"corte curto\"; sem química"), QStringLiteral("0,5")}));
        // Every row, header included, has exactly five fields, so no ';' or line break inside a
        // value split a field.
        for (const QStringList& linha : l) QCOMPARE(linha.size(), 5);
    }

    // A failure or a cancel leaves no file behind, and an older file of the name untouched.
    void falhaNaoDeixaArquivo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inserirClientes();
        const QString arquivo = pasta.caminho(QStringLiteral("antigo.csv"));
        {
            // A file with known bytes; each failure below must leave them unchanged.
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("conteúdo anterior");
        }
        // Returns the file's bytes, or an empty array when it cannot be opened.
        auto conteudo = [&] {
            QFile f(arquivo);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The column does not exist, so the query fails in the database and r.erro must carry a
        // message.
        ConsultaPlanilha ruim{QStringLiteral("SELECT NAO_EXISTE FROM CLIENTES"), {}, {}};
        auto r = plataforma::exportarPlanilha(formBanco->alvo(), ruim, arquivo);
        QVERIFY(!r.ok);
        QVERIFY(!r.erro.isEmpty());
        QCOMPARE(conteudo(), QByteArray("conteúdo anterior"));

        // Cancelled at the first progress call: the rows read so far are not written.
        teste::executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5000) DO BEGIN "
            "INSERT INTO CLIENTES (CLI_NOME) VALUES ('CLIENTE ' || :I); I = I + 1; END END"));
        ConsultaPlanilha todos{QStringLiteral("SELECT CLI_CODIGO, CLI_NOME FROM CLIENTES WHERE CLI_CODIGO > :de"),
                               {{QStringLiteral("de"), 0}}, {}};
        // The callback gets a count and returns false, which stops the export; the result is
        // cancelado with ok false, not a partial success.
        r = plataforma::exportarPlanilha(formBanco->alvo(), todos, arquivo, [](qint64) { return false; });
        QVERIFY(r.cancelado);
        QVERIFY(!r.ok);
        QCOMPARE(conteudo(), QByteArray("conteúdo anterior"));

        // A folder that does not exist: told, nothing made.
        const QString semPasta = pasta.caminho(QStringLiteral("nao/existe/x.csv"));
        // The missing folders are not created; the error reports that the file could not be
        // written.
        r = plataforma::exportarPlanilha(formBanco->alvo(), todos, semPasta);
        QVERIFY(!r.ok);
        QVERIFY(r.erro.contains(QStringLiteral("Não foi possível gravar")));
        QVERIFY(!QFile::exists(semPasta));
        // The pattern "*.csv*" also matches names with a suffix after ".csv", so finding only
        // antigo.csv shows that no partial file was left behind.
        QCOMPARE(QDir(pasta.caminho()).entryList({QStringLiteral("*.csv*")}, QDir::Files),
                 QStringList{QStringLiteral("antigo.csv")});

        // Without a list of columns: every column of the result, under the catalogue's labels.
        r = plataforma::exportarPlanilha(formBanco->alvo(), todos, arquivo);
        QVERIFY2(r.ok, qPrintable(r.erro));
        // 4 clients from inserirClientes plus the 5000 from the block make 5004 rows, and 5005
        // lines in the file with the header.
        QCOMPARE(r.linhas, 5004);
        const QList<QStringList> l = teste::lerCsv(arquivo);
        QCOMPARE(l.size(), 5005);
        // Both selected columns, so two captions.
        QCOMPARE(l[0], (QStringList{QStringLiteral("Código"), QStringLiteral("Nome / Razão Social")}));
    }
};

VORN_TEST_MAIN(TestePlanilha)
#include "tst_planilha.moc"
