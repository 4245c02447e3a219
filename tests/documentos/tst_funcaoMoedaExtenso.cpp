/*
 * Checks funcaoMoedaExtenso, which writes an amount of reais as Portuguese words, and
 * funcaoMoedaExtensoCentavos, which takes a whole count of cents. valores_data builds a table of
 * amounts and expected texts, and valores compares each row. The rows cover rounding to the
 * nearest cent, the ceiling of 999 999 999 999 999,99 reais, and the error texts returned for
 * amounts that are too large, negative or not a number.
 */
#include <limits>

#include "TestePrograma.h"
#include "funcaoMoedaExtenso.h"

class TesteMoedaExtenso : public QObject {
    Q_OBJECT

private slots:
    void valores_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        // The examples of the routine's description.
        QTest::newRow("0") << 0.0 << "zero";
        // One cent is singular ("centavo"), and any other count is plural.
        QTest::newRow("0,01") << 0.01 << "um centavo";
        QTest::newRow("0,50") << 0.50 << "cinquenta centavos";
        QTest::newRow("1") << 1.0 << "um real";
        // Reais and cents are joined by " e "; with no reais, only cents are written.
        QTest::newRow("1,01") << 1.01 << "um real e um centavo";
        QTest::newRow("2,35") << 2.35 << "dois reais e trinta e cinco centavos";
        QTest::newRow("21") << 21.0 << "vinte e um reais";
        QTest::newRow("100") << 100.0 << "cem reais";
        QTest::newRow("101") << 101.0 << "cento e um reais";
        QTest::newRow("999") << 999.0 << "novecentos e noventa e nove reais";
        // A thousand is always "um mil", never bare "mil".
        QTest::newRow("1 000") << 1000.0 << "um mil reais";
        // Groups below the thousands follow a comma, and the unit word agrees with the whole
        // amount. For example, 1 001 ends in "um real", but 1 100 ends in "cem reais".
        QTest::newRow("1 001") << 1001.0 << "um mil, um real";
        QTest::newRow("1 100") << 1100.0 << "um mil, cem reais";
        QTest::newRow("2 500,75") << 2500.75
                                  << "dois mil, quinhentos reais e setenta e cinco centavos";
        QTest::newRow("100 000") << 100000.0 << "cem mil reais";
        // A whole number of millions takes "de reais". When a lower group is non-zero, as in 1 500
        // 000, the "de" is dropped.
        QTest::newRow("1 000 000") << 1000000.0 << "um milhão de reais";
        QTest::newRow("1 500 000") << 1500000.0 << "um milhão, quinhentos mil reais";
        QTest::newRow("2 000 000") << 2000000.0 << "dois milhões de reais";
        // Edge cases.
        QTest::newRow("10 000 000") << 10000000.0 << "dez milhões de reais";
        // Zero groups are skipped: 10 001 000 has no hundreds group, so nothing follows "um mil".
        QTest::newRow("10 001 000") << 10001000.0 << "dez milhões, um mil reais";
        QTest::newRow("0,10") << 0.10 << "dez centavos";
        QTest::newRow("0,21") << 0.21 << "vinte e um centavos";
        // Units, tens and hundreds.
        QTest::newRow("11") << 11.0 << "onze reais";
        QTest::newRow("14") << 14.0 << "quatorze reais";
        QTest::newRow("19") << 19.0 << "dezenove reais";
        QTest::newRow("20") << 20.0 << "vinte reais";
        QTest::newRow("3") << 3.0 << "três reais";
        // "cem" is used only for exactly 100; 101 to 199 use "cento".
        QTest::newRow("110") << 110.0 << "cento e dez reais";
        QTest::newRow("120") << 120.0 << "cento e vinte reais";
        QTest::newRow("200") << 200.0 << "duzentos reais";
        QTest::newRow("345") << 345.0 << "trezentos e quarenta e cinco reais";
        QTest::newRow("0,99") << 0.99 << "noventa e nove centavos";
        QTest::newRow("0,29") << 0.29 << "vinte e nove centavos";
        QTest::newRow("0,02") << 0.02 << "dois centavos";
        QTest::newRow("1,10") << 1.10 << "um real e dez centavos";
        // Thousands.
        QTest::newRow("2 001") << 2001.0 << "dois mil, um real";
        QTest::newRow("21 000") << 21000.0 << "vinte e um mil reais";
        QTest::newRow("101 101") << 101101.0 << "cento e um mil, cento e um reais";
        QTest::newRow("999 999,99")
            << 999999.99
            << "novecentos e noventa e nove mil, novecentos e noventa e nove reais e noventa e "
               "nove centavos";
        // Millions, billions, trillions.
        QTest::newRow("1 000 001") << 1000001.0 << "um milhão, um real";
        QTest::newRow("1 000 000,50") << 1000000.50 << "um milhão de reais e cinquenta centavos";
        QTest::newRow("2 000 100") << 2000100.0 << "dois milhões, cem reais";
        QTest::newRow("1 234 567,89")
            << 1234567.89
            << "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e "
               "oitenta e nove centavos";
        // The database gives DECIMAL(15,2) back as the nearest double, a little off.
        QTest::newRow("1 234 567,89 do banco") << 1234567.8900000001
                                               << "um milhão, duzentos e trinta e quatro mil, "
                                                  "quinhentos e sessenta e sete reais e oitenta "
                                                  "e nove centavos";
        QTest::newRow("1 bilhão") << 1e9 << "um bilhão de reais";
        QTest::newRow("3 bilhões, 1 real") << 3000000001.0 << "três bilhões, um real";
        QTest::newRow("1 trilhão") << 1e12 << "um trilhão de reais";
        QTest::newRow("2 trilhões e 1 mil") << 2000000001000.0 << "dois trilhões, um mil reais";
        QTest::newRow("999 trilhões") << 999e12 << "novecentos e noventa e nove trilhões de reais";
        // Limits and amounts outside the domain.
        QTest::newRow("999 999 999 999 999")
            << 999999999999999.0
            << "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, "
               "novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
               "novecentos e noventa e nove reais";
        // 1e15 is the first whole amount past the limit. Like 1e300 and infinity, it returns the
        // "too large" error text.
        QTest::newRow("mil trilhões") << 1e15 << ERRO_VALOR_SUPERIOR;
        QTest::newRow("muito grande") << 1e300 << ERRO_VALOR_SUPERIOR;
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << ERRO_VALOR_SUPERIOR;
        QTest::newRow("negativo") << -5.0 << ERRO_VALOR_NEGATIVO;
        QTest::newRow("negativo pequeno") << -0.01 << ERRO_VALOR_NEGATIVO;
        // Negative zero is treated as zero, while -0,01 is already negative.
        QTest::newRow("menos zero") << -0.0 << "zero";
        QTest::newRow("não é número")
            << std::numeric_limits<double>::quiet_NaN() << ERRO_VALOR_INVALIDO;
        // Rounding is to the nearest cent: 0,001 becomes zero, 0,999 becomes one real, and 1,996
        // becomes two reais.
        QTest::newRow("menos de meio centavo") << 0.001 << "zero";
        QTest::newRow("0,999 vira um real") << 0.999 << "um real";
        QTest::newRow("1,996 vira dois reais") << 1.996 << "dois reais";
    }
    void valores() {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(funcaoMoedaExtenso(valor), texto);
    }

    void maiorValorEmCentavos() {
        // 99999999999999999 cents is 999 999 999 999 999,99 reais, the largest amount written.
        // 100000000000000000 is the first refused, and the qint64 extremes fall on either error.
        QCOMPARE(funcaoMoedaExtensoCentavos(99999999999999999),
                 QString::fromUtf8(
                     "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, "
                     "novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
                     "novecentos e noventa e nove reais e noventa e nove centavos"));
        QCOMPARE(funcaoMoedaExtensoCentavos(100000000000000000), ERRO_VALOR_SUPERIOR);
        QCOMPARE(funcaoMoedaExtensoCentavos(std::numeric_limits<qint64>::max()),
                 ERRO_VALOR_SUPERIOR);
        QCOMPARE(funcaoMoedaExtensoCentavos(std::numeric_limits<qint64>::min()),
                 ERRO_VALOR_NEGATIVO);
        // 100000000000100 cents is 1 000 000 000 001,00 reais. The empty billions, millions and
        // thousands are skipped, giving "um trilhão, um real".
        QCOMPARE(funcaoMoedaExtensoCentavos(100000000000100),
                 QString::fromUtf8("um trilhão, um real"));
    }

    void textosDeErro() {
        // The error text itself states the 999 trillion limit.
        QCOMPARE(ERRO_VALOR_SUPERIOR, QString::fromUtf8("Erro: valor superior a 999 trilhões."));
    }
};

VORN_TEST_MAIN(TesteMoedaExtenso)
#include "tst_funcaoMoedaExtenso.moc"
