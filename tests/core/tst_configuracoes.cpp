/*
 * Tests how settings are read and written in the CONFIGURACOES table. Each test connects a fresh
 * program folder, calls funcaoPegaConfig, pegaConfigFacilitaPesquisa or GravarConfiguracao, and
 * then reads the whole table back through linhas() to see what was stored. Keys match regardless
 * of letter case. A missing key is created once, with an empty value and a description. A write
 * that repeats the stored value leaves the row alone, and a row inserted by another connection is
 * used instead of a second one.
 */
#include <QSqlQuery>

#include "Log.h"
#include "TestePrograma.h"
#include "funcaoPegaConfig.h"
#include "uBanco.h"

class TesteConfiguracoes : public QObject {
    Q_OBJECT

    static QList<QStringList> linhas() {
        // Returns every row ordered by key, as (key, value, description) triples, so a test can
        // compare the whole table in one check; a NULL value comes out as an empty string.
        QList<QStringList> out;
        QSqlQuery q(formBanco->Banco());
        q.exec(QStringLiteral("SELECT CHAVE, VALOR, DESCRICAO FROM CONFIGURACOES ORDER BY CHAVE"));
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        return out;
    }

private slots:
    void configuracaoAusenteCriadaUmaVez() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QCOMPARE(funcaoPegaConfig(QStringLiteral("formPrincipal_AVISOS")), QString());
        QCOMPARE(funcaoPegaConfig(QStringLiteral("FORMPRINCIPAL_avisos")), QString());
        // The two lookups differ only in case, yet a single row exists, and it keeps the spelling
        // of the first lookup.
        QCOMPARE(linhas(), (QList<QStringList>{{QStringLiteral("formPrincipal_AVISOS"), QString(),
                                                QStringLiteral("Configuracoes da Chave: formPrincipal_AVISOS")}}));
        QCOMPARE(pegaConfigFacilitaPesquisa(QStringLiteral("formClientesPesquisa_CAMPO")), QString());
        // The new key sorts before formPrincipal_AVISOS ('C' before 'P'), so row 0 is the row this
        // lookup created.
        QCOMPARE(linhas().at(0).at(2), QStringLiteral("DESCRICAO-FACILITA-PESQUISA"));
    }

    void gravarSoQuandoMuda() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QVERIFY(GravarConfiguracao(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS")));
        QCOMPARE(funcaoPegaConfig(QStringLiteral("formprincipal_avisos")), QStringLiteral("true"));
        // Another workstation changes the row; writing the value this one already holds
        // leaves the other's change alone.
        QSqlQuery q(formBanco->Banco());
        // Touches only the description, so the next write can show whether it rewrote the row.
        QVERIFY(q.exec(QStringLiteral("UPDATE CONFIGURACOES SET DESCRICAO = 'mudada'")));
        QVERIFY(GravarConfiguracao(QStringLiteral("true"), QStringLiteral("FORMPRINCIPAL_AVISOS")));
        QCOMPARE(linhas().size(), 1);
        // Writing "true" again, under another case, kept the other connection's description, so
        // nothing was written.
        QCOMPARE(linhas().at(0).at(2), QStringLiteral("mudada"));
        QVERIFY(GravarConfiguracao(QStringLiteral("false"), QStringLiteral("FORMPRINCIPAL_AVISOS")));
        QCOMPARE(linhas().at(0).at(1), QStringLiteral("false"));
        // A real change updates the value but keeps the key's original spelling.
        QCOMPARE(linhas().at(0).at(0), QStringLiteral("formPrincipal_AVISOS"));
    }

    void outraEstacaoCriouAoMesmoTempo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Opened before the other connection inserts the row; the lookup must still find that row
        // rather than add a second one.
        formBanco->qConfiguracoes->open();
        QSqlQuery q(formBanco->Banco());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formVendasNova_JUROS_ATRASOS', '2')")));
        QCOMPARE(funcaoPegaConfig(QStringLiteral("formVendasNova_JUROS_ATRASOS")), QStringLiteral("2"));
        QCOMPARE(linhas().size(), 1);
    }

    // Writing a setting that another workstation created a moment ago stores the value in
    // that row (the insert meets the other's row; nothing may be reported stored that is not).
    void gravarNaLinhaQueOutraEstacaoCriou() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        formBanco->qConfiguracoes->open();
        QSqlQuery q(formBanco->Banco());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) "
                                      "VALUES ('formPrincipal_AVISOS', 'false', 'da outra estação')")));
        QVERIFY(GravarConfiguracao(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS")));
        QCOMPARE(linhas(), (QList<QStringList>{{QStringLiteral("formPrincipal_AVISOS"), QStringLiteral("true"),
                                                QStringLiteral("da outra estação")}}));
        QCOMPARE(funcaoPegaConfig(QStringLiteral("formPrincipal_AVISOS")), QStringLiteral("true"));
    }

    void falhaRegistraNoLogEDevolveVazio() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // With the connection closed, the lookup fails, logs the technical message and returns
        // empty, and a write reports false.
        formBanco->Banco().close();
        QCOMPARE(funcaoPegaConfig(QStringLiteral("formPrincipal_AVISOS")), QString());
        QVERIFY(Log::instancia().linhas().last().startsWith(
            QStringLiteral("ATENÇÃO: Não foi possível checar esta configurações!\r\rDados técnicos do erro: \" ")));
        QVERIFY(!GravarConfiguracao(QStringLiteral("x"), QStringLiteral("y")));
    }
};

VORN_TEST_MAIN(TesteConfiguracoes)
#include "tst_configuracoes.moc"
