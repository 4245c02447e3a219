// Instalment plans: amounts that add up to the debt to the centavo, five-centavo
// instalments, due dates counted from the first date, labels and the refusals.
#include <QtTest>
#include <numeric>

#include "PlanoParcelas.h"
#include "TestePrograma.h"

using namespace financas;

namespace {
// Builds money from whole centavos so the expected values are exact integers.
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }
}  // namespace

class TestePlanoParcelas : public QObject {
    Q_OBJECT

private slots:
    void arredondamento_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("centavos");
        // 100/3 is 3333,33… centavos. The nearest multiple of five is 3335, which is 1,67 centavos
        // away, against 3,33 for 3330.
        QTest::newRow("33,333...") << 100.0 / 3 << qint64(3335);
        // 62,5 centavos lies exactly between 60 and 65. The tie goes to the even multiple of five:
        // 60 is 12×5, while 65 is 13×5.
        QTest::newRow("0,625 exatamente no meio vai ao par (0,60)") << 0.625 << qint64(60);
        QTest::newRow("0,675 em double fica acima do meio") << 0.675 << qint64(70);
        QTest::newRow("0,075 em double fica abaixo do meio") << 0.075 << qint64(5);
        QTest::newRow("0,125 no meio vai ao par (0,10)") << 0.125 << qint64(10);
        // 37,5 lies between 35 (7×5) and 40 (8×5), so the tie goes up to the even multiple, 40.
        QTest::newRow("0,375 no meio vai ao par (0,40)") << 0.375 << qint64(40);
        // 14285,71… centavos is nearest to 14285.
        QTest::newRow("142,857...") << 1000.0 / 7 << qint64(14285);
        QTest::newRow("16,666...") << 100.0 / 6 << qint64(1665);
        QTest::newRow("exato") << 2.5 << qint64(250);
    }
    void arredondamento() {
        QFETCH(double, x);
        QFETCH(qint64, centavos);
        QCOMPARE(arredondarCincoCentavos(x), centavos);
        // Rounding twice gives the same amount.
        QCOMPARE(arredondarCincoCentavos(double(centavos) / 100.0), centavos);
    }

    // Every instalment but the last is the five-centavo share; the last takes the rest, and
    // total, cost and commission each add up to the debt exactly.
    void valores_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("custo");
        QTest::addColumn<qint64>("comissao");
        QTest::addColumn<int>("n");
        QTest::addColumn<qint64>("parcela");
        QTest::addColumn<qint64>("ultima");
        // 100,00/3 rounds to 3335 for the first two instalments. The last takes the rest: 10000 −
        // 2×3335 = 3330.
        QTest::newRow("100,00 em 3") << qint64(10000) << qint64(0) << qint64(0) << 3 << qint64(3335) << qint64(3330);
        QTest::newRow("100,00 em 6") << qint64(10000) << qint64(0) << qint64(0) << 6 << qint64(1665) << qint64(1675);
        // 1428,57… rounds to 1430, six instalments make 8580, and the last is 1420.
        QTest::newRow("100,00 em 7") << qint64(10000) << qint64(0) << qint64(0) << 7 << qint64(1430) << qint64(1420);
        QTest::newRow("1000,00 em 7") << qint64(100000) << qint64(0) << qint64(0) << 7 << qint64(14285) << qint64(14290);
        // 101,01 rounds to 100, so 98 instalments make 9800 and the last takes 200.
        QTest::newRow("100,00 em 99") << qint64(10000) << qint64(0) << qint64(0) << 99 << qint64(100) << qint64(200);
        // 62,5 ties down to 60 (the even multiple), and the last becomes 125 − 60 = 65.
        QTest::newRow("1,25 em 2") << qint64(125) << qint64(0) << qint64(0) << 2 << qint64(60) << qint64(65);
        QTest::newRow("10,00 em 4") << qint64(1000) << qint64(0) << qint64(0) << 4 << qint64(250) << qint64(250);
        QTest::newRow("uma parcela") << qint64(1234) << qint64(500) << qint64(100) << 1 << qint64(1234) << qint64(1234);
        // Cost and commission are split by integer division. Cost 4000/3 gives 1333 twice with
        // 1334 last. Commission 1001/3 gives 333 twice with 335 last.
        QTest::newRow("custo e comissão divididos") << qint64(10000) << qint64(4000) << qint64(1001) << 3 << qint64(3335) << qint64(3330);
        QTest::newRow("comissão de 2,00 em 99") << qint64(10000) << qint64(0) << qint64(200) << 99 << qint64(100) << qint64(200);
        // Cost 14/4 gives 3 three times and 5 last. Commission 5/4 gives 1 three times and 2 last.
        QTest::newRow("custo pequeno em muitas") << qint64(50000) << qint64(14) << qint64(5) << 4 << qint64(12500) << qint64(12500);
    }
    void valores() {
        QFETCH(qint64, total);
        QFETCH(qint64, custo);
        QFETCH(qint64, comissao);
        QFETCH(int, n);
        QFETCH(qint64, parcela);
        QFETCH(qint64, ultima);
        // The fields are given in this order: total, cost, commission, count, first due date and
        // cycle.
        const auto r = gerarPlano({c(total), c(custo), c(comissao), n, QDate(2026, 1, 31), Ciclo::Mensal});
        QVERIFY(std::holds_alternative<std::vector<ParcelaDoPlano>>(r));
        const auto& plano = std::get<std::vector<ParcelaDoPlano>>(r);
        QCOMPARE(int(plano.size()), n);
        qint64 somaT = 0, somaK = 0, somaM = 0;
        for (int k = 0; k < n; ++k) {
            const ParcelaDoPlano& p = plano[std::size_t(k)];
            // Every instalment but the last must equal the row's share. The last is checked
            // against the remainder.
            QCOMPARE(p.total.centavos(), k + 1 == n ? ultima : parcela);
            QVERIFY(p.custo.centavos() >= 0);
            QVERIFY(p.comissao.centavos() >= 0);
            if (k + 1 < n) {
                // Only the last instalment may differ from the integer share of cost and
                // commission, because it absorbs the remainder.
                QCOMPARE(p.custo.centavos(), custo / n);
                QCOMPARE(p.comissao.centavos(), comissao / n);
            }
            somaT += p.total.centavos();
            somaK += p.custo.centavos();
            somaM += p.comissao.centavos();
        }
        // Whatever the rounding, the sums must equal the debt exactly.
        QCOMPARE(somaT, total);
        QCOMPARE(somaK, custo);
        QCOMPARE(somaM, comissao);
    }

    // In whole centavos (payables): the equal share rounded down, the remainder to the last,
    // so total and cost add up to the bill exactly.
    void valoresAoCentavo_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("custo");
        QTest::addColumn<int>("n");
        QTest::addColumn<qint64>("parcela");
        QTest::addColumn<qint64>("ultima");
        QTest::newRow("100,00 em 3") << qint64(10000) << qint64(10000) << 3 << qint64(3333) << qint64(3334);
        // 100000/7 rounded down is 14285, and the last is 100000 − 6×14285 = 14290. Cost 70001/7
        // leaves a remainder of 1, which goes to the last instalment.
        QTest::newRow("1000,00 em 7") << qint64(100000) << qint64(70001) << 7 << qint64(14285) << qint64(14290);
        QTest::newRow("10,00 em 4") << qint64(1000) << qint64(0) << 4 << qint64(250) << qint64(250);
        QTest::newRow("0,99 em 99") << qint64(99) << qint64(0) << 99 << qint64(1) << qint64(1);
    }
    void valoresAoCentavo() {
        QFETCH(qint64, total);
        QFETCH(qint64, custo);
        QFETCH(int, n);
        QFETCH(qint64, parcela);
        QFETCH(qint64, ultima);
        // The trailing true selects whole-centavo shares in place of five-centavo ones.
        const auto r = gerarPlano({c(total), c(custo), {}, n, QDate(2026, 1, 31), Ciclo::Mensal, true});
        QVERIFY(std::holds_alternative<std::vector<ParcelaDoPlano>>(r));
        const auto& plano = std::get<std::vector<ParcelaDoPlano>>(r);
        QCOMPARE(int(plano.size()), n);
        qint64 somaT = 0, somaK = 0;
        for (int k = 0; k < n; ++k) {
            QCOMPARE(plano[std::size_t(k)].total.centavos(), k + 1 == n ? ultima : parcela);
            somaT += plano[std::size_t(k)].total.centavos();
            somaK += plano[std::size_t(k)].custo.centavos();
        }
        QCOMPARE(somaT, total);
        QCOMPARE(somaK, custo);
        // Too little for the count: refused, never a zero instalment.
        QVERIFY(std::holds_alternative<plataforma::Recusa>(gerarPlano({c(2), {}, {}, 3, QDate(2026, 1, 31), Ciclo::Mensal, true})));
    }

    void vencimentosERotulos_data() {
        QTest::addColumn<QDate>("primeiro");
        QTest::addColumn<QString>("ciclo");
        QTest::addColumn<QList<QDate>>("datas");
        // Each date is counted from the first date, not from the previous one: after 28/02 comes
        // 31/03, not 28/03.
        QTest::newRow("mensal de 31/01") << QDate(2026, 1, 31) << "MENSAL"
            << QList<QDate>{{2026, 1, 31}, {2026, 2, 28}, {2026, 3, 31}, {2026, 4, 30}};
        QTest::newRow("mensal de 31/01 em ano bissexto") << QDate(2028, 1, 31) << "MENSAL"
            << QList<QDate>{{2028, 1, 31}, {2028, 2, 29}, {2028, 3, 31}};
        // From 29/02, years without that day fall back to 28/02, and later leap-free years stay on
        // 28/02.
        QTest::newRow("anual de 29/02") << QDate(2028, 2, 29) << "ANUAL"
            << QList<QDate>{{2028, 2, 29}, {2029, 2, 28}, {2030, 2, 28}, {2031, 2, 28}};
        QTest::newRow("bimestral de 31/12") << QDate(2025, 12, 31) << "BIMESTRAL"
            << QList<QDate>{{2025, 12, 31}, {2026, 2, 28}, {2026, 4, 30}};
        QTest::newRow("semestral") << QDate(2026, 8, 31) << "SEMESTRAL"
            << QList<QDate>{{2026, 8, 31}, {2027, 2, 28}, {2027, 8, 31}};
        // From 30/11, 28/02 is only a clamp. The next date goes back to the 30th (30/05).
        QTest::newRow("trimestral") << QDate(2026, 11, 30) << "TRIMESTRAL"
            << QList<QDate>{{2026, 11, 30}, {2027, 2, 28}, {2027, 5, 30}};
        // Quinzenal steps 14 days: 20/02 + 14 is 06/03, because February 2026 has 28 days.
        QTest::newRow("quinzenal") << QDate(2026, 2, 20) << "QUINZENAL"
            << QList<QDate>{{2026, 2, 20}, {2026, 3, 6}, {2026, 3, 20}};
        QTest::newRow("semanal") << QDate(2026, 12, 28) << "SEMANAL"
            << QList<QDate>{{2026, 12, 28}, {2027, 1, 4}, {2027, 1, 11}};
    }
    void vencimentosERotulos() {
        QFETCH(QDate, primeiro);
        QFETCH(QString, ciclo);
        QFETCH(QList<QDate>, datas);
        const int n = int(datas.size());
        // The cycle name from the data row is turned into a Ciclo by cicloDoNome.
        const auto r = gerarPlano({c(100000), {}, {}, n, primeiro, cicloDoNome(ciclo)});
        const auto& plano = std::get<std::vector<ParcelaDoPlano>>(r);
        for (int k = 0; k < n; ++k) {
            QCOMPARE(plano[std::size_t(k)].vencimento, datas[k]);
            // Labels are "k/n", counting from 1.
            QCOMPARE(plano[std::size_t(k)].rotulo, QStringLiteral("%1/%2").arg(k + 1).arg(n));
        }
    }

    void noventaENoveParcelasCabemNoRotulo() {
        const auto r = gerarPlano({c(990000), {}, {}, 99, QDate(2026, 1, 10), Ciclo::Semanal});
        const auto& plano = std::get<std::vector<ParcelaDoPlano>>(r);
        // 99 is the largest count accepted, so the label never passes five characters.
        QCOMPARE(plano.back().rotulo, QStringLiteral("99/99"));
        QVERIFY(plano.back().rotulo.size() <= 5);
    }

    void recusas_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("custo");
        QTest::addColumn<int>("n");
        QTest::newRow("zero parcelas") << qint64(10000) << qint64(0) << 0;
        // The count must lie from 1 to 99. 100 is refused, while 99 is accepted in
        // noventaENoveParcelasCabemNoRotulo.
        QTest::newRow("100 parcelas") << qint64(10000) << qint64(0) << 100;
        QTest::newRow("total zero") << qint64(0) << qint64(0) << 3;
        QTest::newRow("total negativo") << qint64(-500) << qint64(0) << 1;
        QTest::newRow("custo negativo") << qint64(1000) << qint64(-1) << 2;
        // 1,00/99 is 1,01 centavo, which rounds to a five-centavo share of 0, so the instalments
        // would be zero.
        QTest::newRow("parcelas de zero (1,00 em 99)") << qint64(100) << qint64(0) << 99;
        // 0,10/3 is 3,33 centavos, which rounds to 5. Two instalments take 10, leaving 0 for the
        // last.
        QTest::newRow("última seria zero (0,10 em 3)") << qint64(10) << qint64(0) << 3;
        // 0,14/4 is 3,5 centavos, which rounds to 5. Three instalments take 15, leaving −1 for the
        // last.
        QTest::newRow("última seria negativa (0,14 em 4)") << qint64(14) << qint64(0) << 4;
    }
    void recusas() {
        QFETCH(qint64, total);
        QFETCH(qint64, custo);
        QFETCH(int, n);
        const auto r = gerarPlano({c(total), c(custo), {}, n, QDate(2026, 5, 1), Ciclo::Mensal});
        QVERIFY(std::holds_alternative<plataforma::Recusa>(r));
        // Every refusal carries a text to show the user.
        QVERIFY(!std::get<plataforma::Recusa>(r).texto().isEmpty());
    }
};

VORN_TEST_MAIN(TestePlanoParcelas)
#include "tst_planoParcelas.moc"
