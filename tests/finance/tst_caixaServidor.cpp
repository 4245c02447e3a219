// Four workstations booking into one cash book on a Firebird server at the same time: every
// booking lands, keys follow the booking order and every stored balance is the one before
// plus the row's own net amount.
#include <QElapsedTimer>
#include <QProcess>

#include "Consultas.h"
#include "Firebird.h"
#include "ServidorFirebird.h"
#include "TestePrograma.h"
#include "uBanco.h"

// One Firebird server is started before the first test and stopped after the last. A failure to
// start is reported through the text that iniciar returns, which is empty on success.
class TesteCaixaServidor : public QObject {
    Q_OBJECT

    teste::ServidorFirebird servidor;

private slots:
    void initTestCase() {
        const QString erro = servidor.iniciar();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }
    void cleanupTestCase() { servidor.parar(); }

    void quatroEstacoesAoMesmoTempo() {
        constexpr int estacoes = 4;
        constexpr int porEstacao = 1000;
        teste::PastaPrograma pasta(false);
        plataforma::FirebirdTarget alvo;
        alvo.host = servidor.host();
        alvo.port = servidor.porta();
        alvo.user = QStringLiteral("SYSDBA");
        alvo.password = servidor.senha();
        alvo.database = servidor.pastaDados() + QStringLiteral("/CAIXA.FDB");
        // The cash book starts from a restored backup with no rows, which lets the running balance
        // below start from 0 and the count match exactly.
        const plataforma::GbakResult r = plataforma::restoreDatabase(teste::backupVazio(), alvo);
        QVERIFY2(r.ok, qPrintable(r.error));

        QElapsedTimer relogio;
        relogio.start();
        std::vector<std::unique_ptr<QProcess>> processos;
        for (int e = 1; e <= estacoes; ++e) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Each helper gets the connection string, the password, its station number and how
            // many bookings to make. All of them are started before any is awaited, so they book
            // at the same time.
            p->start(QStringLiteral(AJUDANTE_LANCAMENTOS),
                     {alvo.connectionString(), alvo.password, QString::number(e),
                      QString::number(porEstacao)});
            QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
            processos.push_back(std::move(p));
        }
        for (auto& p : processos) {
            // Up to eight minutes for each station to finish its bookings.
            QVERIFY(p->waitForFinished(8 * 60 * 1000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);  // every booking of the station landed
        }
        qInfo("%d lançamentos em %lld ms", estacoes * porEstacao, relogio.elapsed());

        pasta.conectarNoServidor(alvo);
        const sql::Linhas l = sql::linhas(
            TformBanco::CONEXAO_BANCO,
            QStringLiteral("SELECT CAIXA_CODIGO, CAIXA_ENTRADA + CAIXA_RJUROS - CAIXA_SAIDA - "
                           "CAIXA_PJUROS AS LIQUIDO, CAIXA_VATUAL, CAIXA_CONTA FROM CAIXA "
                           "ORDER BY CAIXA_CODIGO"));
        QCOMPARE(l.quantidade(), estacoes * porEstacao);
        qint64 saldo = 0;
        QSet<QString> contas;
        for (int i = 0; i < l.quantidade(); ++i) {
            // Keys follow each other with no gap or repeat, even with four writers at once.
            if (i > 0)
                QCOMPARE(l.valor(i, QStringLiteral("CAIXA_CODIGO")).toInt(),
                         l.valor(i - 1, QStringLiteral("CAIXA_CODIGO")).toInt() + 1);
            saldo += l.centavos(i, QStringLiteral("LIQUIDO"));
            // CAIXA_VATUAL must be the running sum of the net amounts in key order.
            QCOMPARE(l.centavos(i, QStringLiteral("CAIXA_VATUAL")), saldo);
            contas << l.valor(i, QStringLiteral("CAIXA_CONTA")).toString();
        }
        // Exactly four distinct account names, one for each station.
        QCOMPARE(contas.size(), estacoes);
        // The last balance is the sum of every net amount, as each station booked it.
        qint64 esperado = 0;
        for (int e = 1; e <= estacoes; ++e)
            for (int i = 0; i < porEstacao; ++i)
                esperado += (i % 7 + 1) * 100 + e - (i % 5 == 0 ? 250 + e : 0) +
                            (i % 11 == 0 ? 13 : 0) - (i % 13 == 0 ? 7 : 0);
        QCOMPARE(saldo, esperado);
    }
};

VORN_TEST_MAIN(TesteCaixaServidor)
#include "tst_caixaServidor.moc"
