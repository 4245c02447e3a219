// The cash book's filters and grouped lists, run against the real engine over a small book
// whose texts hold quotes, "%" and "_"; and the colour rule of a row.
#include "Consultas.h"
#include "DbError.h"
#include "FiltroCaixa.h"
#include "LivroCaixa.h"
#include "TestePrograma.h"
#include "uBanco.h"

using namespace financas;

// Registers FiltroCaixa with Qt's type system so it can be a QTest data column and be read back
// with QFETCH in filtros.
Q_DECLARE_METATYPE(financas::FiltroCaixa)

namespace {

QString conexao() { return TformBanco::CONEXAO_BANCO; }
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }

// Writes one cash row through LivroCaixa, always at 10:00 of the given day; the texts pass through
// fromUtf8 so accented literals such as "D'ÁVILA" reach the book intact.
void lancar(const char* conta, const char* documento, QDate dia, const char* obs, qint64 entrada,
            qint64 saida = 0, const char* forma = "DINHEIRO", const char* pix = "") {
    Lancamento l;
    l.pixId = QString::fromLatin1(pix);
    l.conta = QString::fromUtf8(conta);
    l.documento = QString::fromUtf8(documento);
    l.observacao = QString::fromUtf8(obs);
    l.entrada = c(entrada);
    l.saida = c(saida);
    l.formaPagamento = QString::fromUtf8(forma);
    LivroCaixa(conexao()).lancar(l, QDateTime(dia, QTime(10, 0)));
}

// The book every case reads; accounts name the rows.
void livroDeTeste() {
    // Each row tests one filter. E repeats A's document, is dated in February and has "10" with no
    // "%". D holds "TAXAXEXTRA", which "TAXA_" would match if "_" were a wildcard, and a lowercase
    // "corte". B and C carry PIX identifiers; the later A row is PIX without one. The rows are
    // stored in this order, so the later A row is the sixth.
    lancar("A", "NF 1", QDate(2026, 3, 1), "CORTE 10% DESCONTO", 1000);
    lancar("B", "NF 10", QDate(2026, 3, 15), "MARIA D'ÁVILA", 0, 500, "PIX", "CR000010P01");
    lancar("C", "O'BRIEN", QDate(2026, 3, 31), "TAXA_EXTRA", 300, 0, "DINHEIRO", "ATE000012");
    lancar("D", "", QDate(2026, 4, 1), "TAXAXEXTRA corte", 200);
    lancar("E", "NF 1", QDate(2026, 2, 28), "CORTE 10 DESCONTO", 100);
    lancar("A", "NF 2", QDate(2026, 3, 20), "SEGUNDA DE A", 50, 20, "PIX");
}

// Builds the query with its named values filled into valores, runs it, and keeps the second column
// of each row in the order returned; the expected lists compare these as account letters.
QStringList contas(const ConsultaCaixa& consulta) {
    QVariantMap valores;
    const QString s = consulta.sqlComNomes(&valores);
    QStringList r;
    for (const auto& linha : sql::linhas(conexao(), s, valores).linhas) r << linha[1].toString();
    return r;
}

}  // namespace

class TesteFiltroCaixa : public QObject {
    Q_OBJECT

private slots:
    void filtros_data() {
        QTest::addColumn<FiltroCaixa>("filtro");
        QTest::addColumn<QStringList>("esperadas");  // newest first
        const QDate mar1(2026, 3, 1), mar31(2026, 3, 31);
        // The rows come in reverse order of storing, not by date: E was written fifth but is dated
        // in February, and it comes second.
        QTest::newRow("todos") << FiltroCaixa::todos() << QStringList{"A", "E", "D", "C", "B", "A"};
        QTest::newRow("mês inclui os dois extremos")
            << FiltroCaixa::datas(mar1, mar31) << QStringList{"A", "C", "B", "A"};
        QTest::newRow("um dia") << FiltroCaixa::datas(QDate(2026, 3, 15), QDate(2026, 3, 15))
                                << QStringList{"B"};
        QTest::newRow("período sem linhas")
            << FiltroCaixa::datas(QDate(2026, 4, 2), QDate(2026, 4, 30)) << QStringList{};
        // The match is on equality, not prefix: "NF 1" finds E and the first A, but not B's "NF
        // 10".
        QTest::newRow("documento exato") << FiltroCaixa::documento("NF 1") << QStringList{"E", "A"};
        QTest::newRow("documento com apóstrofo") << FiltroCaixa::documento("O'BRIEN") << QStringList{"C"};
        QTest::newRow("documento maior que a coluna")
            << FiltroCaixa::documento(QString(40, 'N')) << QStringList{};
        // "10%" must not match E's "CORTE 10 DESCONTO", so "%" is searched as a plain character;
        // in the same way "_" must not let "TAXA_" match D.
        QTest::newRow("percentual é ele mesmo") << FiltroCaixa::observacao("10%") << QStringList{"A"};
        QTest::newRow("sublinhado é ele mesmo") << FiltroCaixa::observacao("TAXA_") << QStringList{"C"};
        QTest::newRow("apóstrofo na descrição") << FiltroCaixa::observacao("D'ÁVILA") << QStringList{"B"};
        // Case is kept as stored: "corte" finds only D, not the "CORTE" of A and E.
        QTest::newRow("maiúsculas como gravadas") << FiltroCaixa::observacao("corte") << QStringList{"D"};
        QTest::newRow("barra invertida") << FiltroCaixa::observacao("\\") << QStringList{};
        QTest::newRow("identificador PIX exato") << FiltroCaixa::identificadorPix("CR000010P01") << QStringList{"B"};
        // Surrounding spaces and lower case are dropped before the exact comparison with
        // "ATE000012".
        QTest::newRow("identificador PIX como o extrato o mostra")
            << FiltroCaixa::identificadorPix(" ate000012 ") << QStringList{"C"};
        QTest::newRow("identificador PIX é exato, não parte")
            << FiltroCaixa::identificadorPix("ATE00001") << QStringList{};
        QTest::newRow("identificador PIX vazio não acha as linhas sem PIX")
            << FiltroCaixa::identificadorPix("") << QStringList{};
    }
    void filtros() {
        QFETCH(FiltroCaixa, filtro);
        QFETCH(QStringList, esperadas);
        teste::PastaPrograma pasta;
        pasta.conectar();
        livroDeTeste();
        const ConsultaCaixa consulta = consultaCaixa(filtro);
        // For every filter type except Observacao, the built condition must contain no single
        // quote, so documents, identifiers and dates reach the engine only as named values.
        QVERIFY(!consulta.condicao.contains(QLatin1Char('\'')) || filtro.tipo == FiltroCaixa::Tipo::Observacao);
        QCOMPARE(contas(consulta), esperadas);
    }

    // The grouped lists cover the rows of the filter, one line per account or form, with the
    // amounts summed.
    void agrupadas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        livroDeTeste();
        const FiltroCaixa marco = FiltroCaixa::datas(QDate(2026, 3, 1), QDate(2026, 3, 31));
        const auto ler = [](const ConsultaCaixa& cc) {
            QVariantMap v;
            const QString s = cc.sqlComNomes(&v);
            return sql::linhas(conexao(), s, v);
        };
        // Only March rows count, so D (April) and E (February) drop out. A sums entries of 10,00 +
        // 0,50 and an exit of 0,20, and it carries the code and observation of its later row, code
        // 6.
        const sql::Linhas porConta = ler(consultaCaixaAgrupada(marco, QStringLiteral("CAIXA_CONTA")));
        QCOMPARE(porConta.quantidade(), 3);
        QCOMPARE(porConta.valor(0, QStringLiteral("CAIXA_CONTA")).toString(), QStringLiteral("A"));
        QCOMPARE(porConta.centavos(0, QStringLiteral("CAIXA_ENTRADA")), 1050);
        QCOMPARE(porConta.centavos(0, QStringLiteral("CAIXA_SAIDA")), 20);
        QCOMPARE(porConta.valor(0, QStringLiteral("CAIXA_CODIGO")).toInt(), 6);
        QCOMPARE(porConta.valor(0, QStringLiteral("CAIXA_OBS")).toString(), QStringLiteral("SEGUNDA DE A"));
        QCOMPARE(porConta.valor(1, QStringLiteral("CAIXA_CONTA")).toString(), QStringLiteral("B"));
        QCOMPARE(porConta.valor(2, QStringLiteral("CAIXA_CONTA")).toString(), QStringLiteral("C"));

        // The grouping column is given in lower case, yet the result column reads as
        // CAIXA_FPAGAMENTO. DINHEIRO sums rows A, C, D and E: 1000+300+200+100 = 1600. PIX sums
        // exits of 500+20 = 520.
        const sql::Linhas porForma =
            ler(consultaCaixaAgrupada(FiltroCaixa::todos(), QStringLiteral("caixa_fpagamento")));
        QCOMPARE(porForma.quantidade(), 2);
        QCOMPARE(porForma.valor(0, QStringLiteral("CAIXA_FPAGAMENTO")).toString(), QStringLiteral("DINHEIRO"));
        QCOMPARE(porForma.centavos(0, QStringLiteral("CAIXA_ENTRADA")), 1600);
        QCOMPARE(porForma.centavos(1, QStringLiteral("CAIXA_SAIDA")), 520);

        // A grouping name that is not a plain column name makes building the query throw DbError,
        // before any SQL runs.
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError,
                                 consultaCaixaAgrupada(marco, QStringLiteral("CAIXA_OBS; DROP")));
    }

    void corDaLinha_data() {
        QTest::addColumn<qint64>("entrada");
        QTest::addColumn<qint64>("saida");
        QTest::addColumn<int>("esperado");
        // movimento compares entry with exit only. One centavo more on either side decides credit
        // or debit, and equal amounts are neutral, including zero on both sides as in a row with
        // only interest.
        QTest::newRow("crédito") << 101LL << 100LL << int(Movimento::Credito);
        QTest::newRow("débito") << 100LL << 101LL << int(Movimento::Debito);
        QTest::newRow("só juros é neutro") << 0LL << 0LL << int(Movimento::Neutro);
        QTest::newRow("iguais") << 500LL << 500LL << int(Movimento::Neutro);
    }
    void corDaLinha() {
        QFETCH(qint64, entrada);
        QFETCH(qint64, saida);
        QFETCH(int, esperado);
        QCOMPARE(int(movimento(c(entrada), c(saida))), esperado);
    }
};

VORN_TEST_MAIN(TesteFiltroCaixa)
#include "tst_filtroCaixa.moc"
