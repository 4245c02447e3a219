// The load simulator's percentiles (nearest rank) and its seeded draw of operations.
#include <QtTest>

#include "Medidas.h"

class TesteMedidasCarga : public QObject {
    Q_OBJECT

private slots:
    void percentil_data() {
        QTest::addColumn<QList<double>>("ms");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("esperado");
        QTest::newRow("nenhuma operação") << QList<double>{} << 99.0 << 0.0;
        QTest::newRow("uma só") << QList<double>{7} << 50.0 << 7.0;
        // Out of order on purpose: the percentile sorts.
        QTest::newRow("mediana de quatro é a segunda") << QList<double>{4, 1, 3, 2} << 50.0 << 2.0;
        QTest::newRow("p95 de vinte é a 19ª") << [] {
            QList<double> v;
            for (int i = 20; i >= 1; --i) v << i;
            return v;
        }() << 95.0 << 19.0;
        // A single slow operation among a hundred is the p99's only when it is the 100th.
        QTest::newRow("p99 de cem ignora só a pior") << [] {
            QList<double> v(100, 5.0);
            v[37] = 900;
            return v;
        }() << 99.0 << 5.0;
        QTest::newRow("p99 de cem com duas lentas é lenta") << [] {
            QList<double> v(100, 5.0);
            v[3] = 900;
            v[60] = 800;
            return v;
        }() << 99.0 << 800.0;
        QTest::newRow("p100 é a maior") << QList<double>{3, 9, 1} << 100.0 << 9.0;
    }
    void percentil() {
        QFETCH(QList<double>, ms);
        QFETCH(double, p);
        QFETCH(double, esperado);
        QCOMPARE(carga::percentil(std::vector<double>(ms.begin(), ms.end()), p), esperado);
    }

    // The same seed draws the same sequence; another seed another one; the weights hold
    // over many draws, and a kind of weight 0 never comes.
    void misturaSemeada() {
        const std::vector<carga::Peso> pesos{{QStringLiteral("a"), 70}, {QStringLiteral("b"), 0}, {QStringLiteral("c"), 30}};
        carga::Mistura m1(pesos, 42), m2(pesos, 42), m3(pesos, 43);
        QStringList s1, s2, s3;
        QHash<QString, int> contagem;
        for (int i = 0; i < 10000; ++i) {
            s1 << m1.sortear();
            s2 << m2.sortear();
            s3 << m3.sortear();
            ++contagem[s1.back()];
        }
        QCOMPARE(s1, s2);
        QVERIFY(s1 != s3);
        QCOMPARE(contagem.value(QStringLiteral("b")), 0);
        QVERIFY2(qAbs(contagem.value(QStringLiteral("a")) - 7000) < 300, qPrintable(QString::number(contagem.value(QStringLiteral("a")))));
    }
};

QTEST_APPLESS_MAIN(TesteMedidasCarga)
#include "tst_medidasCarga.moc"
