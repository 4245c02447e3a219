/*
 * Checks two money paths against each other. funcaoMoeda's converterTexto and formatar work in
 * double reais. Dinheiro holds integer centavos and has a display form, an entry form, a text
 * parser, arithmetic, database conversions and three rounding modes. Each *_data slot fills a
 * table, and its companion slot fetches one row at a time through QFETCH. Round trips tie the two
 * paths together: formatting and then converting returns the same centavos, and Dinheiro's entry
 * form also reads back through converterTexto.
 */
#include "Dataset.h"
#include "TestePrograma.h"
#include "funcaoMoeda.h"

using Opcional = std::optional<double>;
Q_DECLARE_METATYPE(Opcional)

class TesteMoeda : public QObject {
    Q_OBJECT

    static Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }

private slots:
    // converterTexto accepts an optional "R$" in any case, a comma or point as the decimal mark,
    // surrounding spaces and a leading minus, and empty text gives 0. "R$" alone, any thousands
    // separator, inner spaces, letters and "inf" give no value.
    void converterTexto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("valor");
        QTest::newRow("com R$") << "R$ 1234,56" << true << 1234.56;
        QTest::newRow("r$ minúsculo") << "r$12,5" << true << 12.5;
        QTest::newRow("ponto decimal") << "1234.56" << true << 1234.56;
        QTest::newRow("vazio") << "" << true << 0.0;
        QTest::newRow("brancos em volta") << "  7,25  " << true << 7.25;
        QTest::newRow("negativo") << "-5,00" << true << -5.0;
        QTest::newRow("separador de milhar") << "1.234,56" << false << 0.0;
        QTest::newRow("R$ com milhar") << "R$ 1.234,56" << false << 0.0;
        QTest::newRow("letras") << "abc" << false << 0.0;
        QTest::newRow("só R$") << "R$" << false << 0.0;
        QTest::newRow("branco no meio") << "1 234,56" << false << 0.0;
        QTest::newRow("infinito") << "inf" << false << 0.0;
    }
    // When ok is false the valor column is ignored, and only the absence of a value is checked.
    void converterTexto() {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(double, valor);
        const std::optional<double> r = funcaoMoeda::converterTexto(texto);
        QCOMPARE(r.has_value(), ok);
        if (ok) QCOMPARE(*r, valor);
    }

    // formatar writes "R$ ", then two decimals after a comma, with no thousands grouping. Halves
    // round up, and -0.001 rounds to zero and prints without a sign.
    void formatar_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1234,5") << 1234.5 << "R$ 1234,50";
        QTest::newRow("zero") << 0.0 << "R$ 0,00";
        QTest::newRow("negativo") << -5.0 << "R$ -5,00";
        QTest::newRow("milhões sem pontos") << 1234567.891 << "R$ 1234567,89";
        QTest::newRow("meio centavo para cima") << 0.125 << "R$ 0,13";
        QTest::newRow("do banco") << 1234567.8900000001 << "R$ 1234567,89";
        QTest::newRow("menos que meio centavo negativo") << -0.001 << "R$ 0,00";
    }
    void formatar() {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(funcaoMoeda::formatar(valor), texto);
    }

    void formatarEConverterVoltam_data() {
        QTest::addColumn<double>("valor");
        for (double v : {0.0, 0.01, 0.1, 12.5, 1234.56, -5.0, 99999.99, 1234567.89})
            QTest::newRow(qPrintable(QString::number(v, 'f', 2))) << v;
    }
    // The comparison goes through Dinheiro::deReais, so the round trip must hold to the centavo
    // rather than to the exact double.
    void formatarEConverterVoltam() {
        QFETCH(double, valor);
        const auto r = funcaoMoeda::converterTexto(funcaoMoeda::formatar(valor));
        QVERIFY(r.has_value());
        QCOMPARE(Dinheiro::deReais(*r), Dinheiro::deReais(valor));
    }

    // Dinheiro::deTexto accepts more than converterTexto: it also reads the display form with "."
    // thousands groups, a bare leading or trailing comma and a "+" sign. A third decimal is
    // rounded half away from zero: 0,125 gives 13 and -0,125 gives -13. A single point with no
    // comma is a decimal point, but two points with no comma, or a two-digit thousands group, are
    // refused.
    void dinheiroDeTexto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("entrada") << "1234,50" << true << qint64(123450);
        QTest::newRow("exibição") << "R$ 1.234,50" << true << qint64(123450);
        QTest::newRow("exibição negativa") << "R$ -1.234.567,89" << true << qint64(-123456789);
        QTest::newRow("zero da caixa") << "0,00" << true << qint64(0);
        QTest::newRow("vazio") << "" << true << qint64(0);
        QTest::newRow("ponto decimal") << "1234.5" << true << qint64(123450);
        QTest::newRow("só vírgula e centavos") << ",5" << true << qint64(50);
        QTest::newRow("vírgula no fim") << "12," << true << qint64(1200);
        QTest::newRow("sinal de mais") << "+3,1" << true << qint64(310);
        QTest::newRow("três decimais, meio para cima") << "0,125" << true << qint64(13);
        QTest::newRow("três decimais, para baixo") << "0,124" << true << qint64(12);
        QTest::newRow("negativo arredonda para longe do zero") << "-0,125" << true << qint64(-13);
        // 9999999999999999 reais is 999999999999999900 centavos, which is below the qint64 maximum
        // of about 9.22e18. One more digit gives about 9.99e18 centavos, which is beyond that
        // maximum, so seventeen digits are refused.
        QTest::newRow("dezesseis dígitos")
            << "9999999999999999" << true << qint64(999999999999999900);
        QTest::newRow("dezessete dígitos") << "99999999999999999" << false << qint64(0);
        QTest::newRow("milhar mal agrupado") << "1.23,45" << false << qint64(0);
        QTest::newRow("dois pontos sem vírgula") << "1.234.567" << false << qint64(0);
        QTest::newRow("duas vírgulas") << "1,2,3" << false << qint64(0);
        QTest::newRow("letras") << "doze" << false << qint64(0);
        QTest::newRow("só sinal") << "-" << false << qint64(0);
        QTest::newRow("sinal no meio") << "12-3" << false << qint64(0);
    }
    void dinheiroDeTexto() {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(qint64, centavos);
        const auto d = Dinheiro::deTexto(texto);
        QCOMPARE(d.has_value(), ok);
        if (ok) QCOMPARE(d->centavos(), centavos);
    }

    // The display form adds "R$ " and "." thousands groups, with the minus after the prefix. The
    // entry form has neither, which is the form converterTexto also accepts.
    void dinheiroFormatos_data() {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("exibicao");
        QTest::addColumn<QString>("entrada");
        QTest::newRow("zero") << qint64(0) << "R$ 0,00"
                              << "0,00";
        QTest::newRow("um centavo") << qint64(1) << "R$ 0,01"
                                    << "0,01";
        QTest::newRow("centenas") << qint64(99999) << "R$ 999,99"
                                  << "999,99";
        QTest::newRow("milhar") << qint64(123450) << "R$ 1.234,50"
                                << "1234,50";
        QTest::newRow("milhões") << qint64(123456789) << "R$ 1.234.567,89"
                                 << "1234567,89";
        QTest::newRow("negativo") << qint64(-500) << "R$ -5,00"
                                  << "-5,00";
        QTest::newRow("negativo com milhar") << qint64(-100000) << "R$ -1.000,00"
                                             << "-1000,00";
        // 999999999999999 centavos is the largest decimal(15,2) value: thirteen integer digits and
        // two decimals.
        QTest::newRow("maior decimal(15,2)") << qint64(999999999999999) << "R$ 9.999.999.999.999,99"
                                             << "9999999999999,99";
    }
    void dinheiroFormatos() {
        QFETCH(qint64, centavos);
        QFETCH(QString, exibicao);
        QFETCH(QString, entrada);
        const Dinheiro d = c(centavos);
        QCOMPARE(d.exibicao(), exibicao);
        QCOMPARE(d.entrada(), entrada);
        // Both forms read back to the same amount.
        QCOMPARE(Dinheiro::deTexto(exibicao), std::optional<Dinheiro>(d));
        QCOMPARE(Dinheiro::deTexto(entrada), std::optional<Dinheiro>(d));
        // And the entry form through the cash windows' parse too.
        QCOMPARE(Dinheiro::deReais(*funcaoMoeda::converterTexto(entrada)), d);
    }

    void contas() {
        QCOMPARE(c(1050) + c(250), c(1300));
        QCOMPARE(c(1050) - c(2000), c(-950));
        QCOMPARE(-c(5), c(-5));
        Dinheiro soma;
        // Each deReais(0.1) becomes 10 centavos, so ten of them sum to exactly 100, while adding
        // 0.1 ten times in double falls just short of 1.0.
        for (int i = 0; i < 10; ++i) soma += Dinheiro::deReais(0.1);
        QCOMPARE(soma, c(100));
        QVERIFY(c(1) > c(0));
        QVERIFY(c(0).zero());
        QVERIFY(!c(-1).positivo());
        QCOMPARE(Dinheiro::deReais(1234567.8900000001).centavos(), qint64(123456789));
        // A null database value reads as zero, and 12,345 reads as 1235 centavos, with its half
        // rounded up.
        QCOMPARE(Dinheiro::doBanco(QVariant()), c(0));
        QCOMPARE(Dinheiro::doBanco(QVariant(12.345)), c(1235));
        QCOMPARE(c(123456789).paraBanco().toDouble(), 1234567.89);
    }

    void multiplicarComArredondamento_data() {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<double>("fator");
        QTest::addColumn<int>("modo");
        QTest::addColumn<qint64>("esperado");
        // MeioParaCima rounds a half away from zero (-10,5 gives -11). MeioParaPar rounds to the
        // even neighbour (10,5 gives 10, 11,5 gives 12, -10,5 gives -10). Truncar drops the
        // fraction toward zero (±10,9 gives ±10).
        const int cima = int(Arredondamento::MeioParaCima);
        const int par = int(Arredondamento::MeioParaPar);
        const int truncar = int(Arredondamento::Truncar);
        // 1,05 × 0,1 = 10,5 centavos exactly, though 0.1 is not exact in binary.
        QTest::newRow("meio para cima") << qint64(105) << 0.1 << cima << qint64(11);
        QTest::newRow("meio para par, baixo") << qint64(105) << 0.1 << par << qint64(10);
        QTest::newRow("meio para par, cima") << qint64(115) << 0.1 << par << qint64(12);
        QTest::newRow("truncar") << qint64(109) << 0.1 << truncar << qint64(10);
        QTest::newRow("negativo meio para cima") << qint64(-105) << 0.1 << cima << qint64(-11);
        QTest::newRow("negativo meio para par") << qint64(-105) << 0.1 << par << qint64(-10);
        QTest::newRow("negativo truncar") << qint64(-109) << 0.1 << truncar << qint64(-10);
        // 123455 × 1,02 = 125924,1 centavos, which rounds to 125924.
        QTest::newRow("juros 2%") << qint64(123455) << 1.02 << cima << qint64(125924);
        QTest::newRow("vezes zero") << qint64(123455) << 0.0 << cima << qint64(0);
        QTest::newRow("vezes três") << qint64(333) << 3.0 << cima << qint64(999);
    }
    void multiplicarComArredondamento() {
        QFETCH(qint64, centavos);
        QFETCH(double, fator);
        QFETCH(int, modo);
        QFETCH(qint64, esperado);
        QCOMPARE(c(centavos).vezes(fator, Arredondamento(modo)).centavos(), esperado);
    }

    void porcentagem() {
        // 10 % of 1.234,55 is 123,455.
        QCOMPARE(c(123455).porcentagem(10.0, Arredondamento::MeioParaCima), c(12346));
        // 12345,5 goes to the even neighbour 12346. For 1.234,45 the half lies at 12344,5 and goes
        // down to the even 12344, while Truncar keeps 12345.
        QCOMPARE(c(123455).porcentagem(10.0, Arredondamento::MeioParaPar), c(12346));
        QCOMPARE(c(123445).porcentagem(10.0, Arredondamento::MeioParaPar), c(12344));
        QCOMPARE(c(123455).porcentagem(10.0, Arredondamento::Truncar), c(12345));
        // 2,5 % of 10,10 is 25,25 centavos.
        QCOMPARE(c(1010).porcentagem(2.5, Arredondamento::MeioParaCima), c(25));
        // 1,15 % of 1.000,00 is 1.150 centavos, exactly, though 1.15 is not exact in binary.
        QCOMPARE(c(100000).porcentagem(1.15, Arredondamento::Truncar), c(1150));
        // At 100 % the amount comes back unchanged.
        QCOMPARE(c(100000).porcentagem(100.0, Arredondamento::Truncar), c(100000));
    }
};

VORN_TEST_MAIN(TesteMoeda)
#include "tst_funcaoMoeda.moc"
