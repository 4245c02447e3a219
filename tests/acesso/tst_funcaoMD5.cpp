/*
 * Checks funcaoMD5 against known digests and the form of its result. A data-driven test pairs each
 * text with its expected 32-character uppercase hex digest, covering empty text, plain ASCII, an
 * action token and accented text. A second test checks the shape of one token's digest and that
 * changing either part of the token changes it.
 */
#include "TestePrograma.h"
#include "funcaoMD5.h"

class TesteMD5 : public QObject {
    Q_OBJECT

private slots:
    void textosConhecidos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("md5");
        QTest::newRow("vazio") << ""
                               << "D41D8CD98F00B204E9800998ECF8427E";
        QTest::newRow("a") << "a"
                           << "0CC175B9C0F1B6A831C399E269772661";
        QTest::newRow("abc") << "abc"
                             << "900150983CD24FB0D6963F7D28E17F72";
        QTest::newRow("message digest") << "message digest"
                                        << "F96B697D7CB7938D525A2F31AAF161D0";
        QTest::newRow("raposa") << "The quick brown fox jumps over the lazy dog"
                                << "9E107D9D372BB6826BD81D3542A419D6";
        QTest::newRow("ficha de permissão") << "7PesquisarClientes"
                                            << "A3B0DCF918C11BE71D1CE681F3FDE2D8";
        // Non-ASCII input: this row passes only if funcaoMD5 hashes accented text into exactly
        // this digest.
        QTest::newRow("acentos em UTF-8")
            << QString::fromUtf8("ção") << "28452896DC8896B5EC91899A8F0C4143";
    }
    void textosConhecidos() {
        QFETCH(QString, texto);
        QFETCH(QString, md5);
        // QCOMPARE is case-sensitive, so a lowercase hex result would fail every row even when its
        // bytes are right.
        QCOMPARE(funcaoMD5(texto), md5);
    }

    void formaDoResultado() {
        const QString r = funcaoMD5(QStringLiteral("7PesquisarClientes"));
        QCOMPARE(r.size(), 32);
        // Equal to its own uppercase form means no lowercase hex letters appear.
        QCOMPARE(r, r.toUpper());
        for (const QChar c : r) QVERIFY(QStringLiteral("0123456789ABCDEF").contains(c));
        // The employee code and the action together make the token; neither alone does.
        QVERIFY(r != funcaoMD5(QStringLiteral("8PesquisarClientes")));
        QVERIFY(r != funcaoMD5(QStringLiteral("7PesquisarFornecedores")));
    }
};

VORN_TEST_MAIN(TesteMD5)
#include "tst_funcaoMD5.moc"
