// The cash book on a Firebird server with several workstations: four booking at the same
// time land every booking in order with exact balances; a booking waits behind another
// workstation's deletion and lands on the corrected balance; the repair of the balances is
// refused while another workstation is attached.
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <optional>

#include "ArquivosBanco.h"
#include "Consultas.h"
#include "Firebird.h"
#include "LivroCaixa.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "ServidorFirebird.h"
#include "TestePrograma.h"
#include "Transaction.h"
#include "uBanco.h"
#include "uModuloCaixaConferir.h"
#include "ui_uModuloCaixaConferir.h"

namespace {

// Every stored balance is the one before plus the row's net; returns the last balance.
qint64 conferirCadeia() {
    const sql::Linhas l = sql::linhas(
        TformBanco::CONEXAO_BANCO,
        QStringLiteral("SELECT CAIXA_ENTRADA + CAIXA_RJUROS - CAIXA_SAIDA - CAIXA_PJUROS AS LIQUIDO, "
                       "CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO"));
    qint64 saldo = 0;
    for (int i = 0; i < l.quantidade(); ++i) {
        saldo += l.centavos(i, QStringLiteral("LIQUIDO"));
        if (l.centavos(i, QStringLiteral("CAIXA_VATUAL")) != saldo) return -1;
    }
    return saldo;
}

}  // namespace

class TesteCaixaServidor : public QObject {
    Q_OBJECT

    teste::ServidorFirebird servidor;

private slots:
    void initTestCase() {
        const QString erro = servidor.iniciar();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }
    void cleanupTestCase() { servidor.parar(); }

    // The program's empty database restored on the server under the name.
    plataforma::FirebirdTarget novoBanco(const QString& nome) {
        const plataforma::FirebirdTarget alvo = servidor.alvo(nome);
        const plataforma::GbakResult r = plataforma::restoreDatabase(teste::backupVazio(), alvo);
        if (!r.ok) qWarning("%s", qPrintable(r.error));
        return alvo;
    }

    // Another workstation's booking waits while this one deletes a row and moves the later
    // balances, then lands on the corrected balance.
    void lancamentoEsperaAExclusao() {
        teste::PastaPrograma pasta(false);
        const plataforma::FirebirdTarget alvo = novoBanco(QStringLiteral("APAGAR.FDB"));
        pasta.conectarNoServidor(alvo);
        const financas::LivroCaixa livro(TformBanco::CONEXAO_BANCO);
        int primeiro = 0;
        for (int i = 0; i < 40; ++i) {
            financas::Lancamento l;
            l.conta = QStringLiteral("AQUI");
            l.entrada = Dinheiro::deCentavos(10000 + i);
            const int k = livro.lancar(l, QDateTime::currentDateTime()).codigo;
            if (i == 0) primeiro = k;
        }
        std::optional<plataforma::Transaction> t;
        t.emplace(TformBanco::CONEXAO_BANCO);
        int movidas = 0;
        QCOMPARE(livro.apagar(primeiro, &movidas), 1);  // inside the open transaction: lock held
        QCOMPARE(movidas, 39);

        QProcess outra;
        outra.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        outra.start(QStringLiteral(AJUDANTE_LANCAMENTOS),
                    {alvo.connectionString(), alvo.password, QStringLiteral("2"), QStringLiteral("1")});
        QVERIFY(outra.waitForStarted());
        QVERIFY(!outra.waitForFinished(2000));  // waiting for the cash book
        t->commit();
        t.reset();
        QVERIFY(outra.waitForFinished(60000));
        QCOMPARE(outra.exitCode(), 0);
        QCOMPARE(sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 40);
        QVERIFY(conferirCadeia() > 0);  // every balance, the other workstation's included, true
    }

    // The repair is refused while another workstation is attached, naming it; this program's
    // own attachments do not count.
    void reparoRecusadoComOutraEstacao() {
        teste::PastaPrograma pasta(false);
        const plataforma::FirebirdTarget alvo = novoBanco(QStringLiteral("REPARO.FDB"));
        pasta.conectarNoServidor(alvo);
        definirVerificadorDePermissao([](const QString&) { return true; });
        definirPedidoDeSenha([](QWidget*) { return true; });
        const financas::LivroCaixa livro(TformBanco::CONEXAO_BANCO);
        for (int i = 0; i < 3; ++i) {
            financas::Lancamento l;
            l.conta = QStringLiteral("AQUI");
            l.entrada = Dinheiro::deCentavos(1000);
            livro.lancar(l, QDateTime::currentDateTime());
        }
        teste::executar(QStringLiteral("UPDATE CAIXA SET CAIXA_ENTRADA = 1 WHERE CAIXA_CODIGO = 2"));
        QStringList estacoes;
        QString erro;
        const QString nome = QStringLiteral("OUTRA_ESTACAO");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
            db.setDatabaseName(alvo.database);
            db.setHostName(alvo.host);
            db.setPort(alvo.port);
            db.setUserName(alvo.user);
            db.setPassword(alvo.password);
            QVERIFY(db.open());
        }
        // A second attachment of this program is still this workstation.
        QVERIFY2(plataforma::otherWorkstationsOf(TformBanco::CONEXAO_BANCO, &estacoes, &erro), qPrintable(erro));
        QVERIFY(estacoes.isEmpty());
        // Another program on this computer comes from the same address: it is told apart by
        // its process. The helper books nothing and stays attached meanwhile.
        QProcess outra;
        outra.start(QStringLiteral(AJUDANTE_LANCAMENTOS),
                    {alvo.connectionString(), alvo.password, QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("3000")});
        QVERIFY(outra.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(plataforma::otherWorkstationsOf(TformBanco::CONEXAO_BANCO, &estacoes, &erro) &&
                                     !estacoes.isEmpty(), 10000);

        plataforma::ScopedMessageBoxes caixas;
        TformModuloCaixaConferir janela;
        janela.definirArquivoDoBackup(pasta.caminho(QStringLiteral("backups/antes.fbk")));
        janela.conferir();
        QTRY_VERIFY(!janela.conferindo());
        QCOMPARE(janela.ui->quebrados->rowCount(), 1);
        janela.bntRepararClick();
        QVERIFY2(caixas.boxes.lastText().contains(QStringLiteral("outras estações: ") + estacoes.first()),
                 qPrintable(caixas.boxes.lastText()));
        QVERIFY(conferirCadeia() < 0);  // nothing repaired
        QVERIFY(!QFileInfo::exists(pasta.caminho(QStringLiteral("backups/antes.fbk"))));
        outra.waitForFinished(10000);
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
    }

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
        const plataforma::GbakResult r = plataforma::restoreDatabase(teste::backupVazio(), alvo);
        QVERIFY2(r.ok, qPrintable(r.error));

        QElapsedTimer relogio;
        relogio.start();
        std::vector<std::unique_ptr<QProcess>> processos;
        for (int e = 1; e <= estacoes; ++e) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QStringLiteral(AJUDANTE_LANCAMENTOS),
                     {alvo.connectionString(), alvo.password, QString::number(e),
                      QString::number(porEstacao)});
            QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
            processos.push_back(std::move(p));
        }
        for (auto& p : processos) {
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
            if (i > 0)
                QCOMPARE(l.valor(i, QStringLiteral("CAIXA_CODIGO")).toInt(),
                         l.valor(i - 1, QStringLiteral("CAIXA_CODIGO")).toInt() + 1);
            saldo += l.centavos(i, QStringLiteral("LIQUIDO"));
            QCOMPARE(l.centavos(i, QStringLiteral("CAIXA_VATUAL")), saldo);
            contas << l.valor(i, QStringLiteral("CAIXA_CONTA")).toString();
        }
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
