// A workstation on a server whose database is shut down, or whose server goes away or
// restarts: after the failing action the user is told why (by the engine's error code), that
// the action was not stored, and may reconnect (the windows left open work again) or restart.

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <optional>

#include "ServidorFirebird.h"
#include "Application.h"
#include "ConexaoPerdida.h"
#include "ConfigLocal.h"
#include "Consultas.h"
#include "Dataset.h"
#include "DbError.h"
#include "Firebird.h"
#include "GradeJanelada.h"
#include "LeituraFirebird.h"
#include "Plataforma.h"
#include "TestePrograma.h"
#include "Transaction.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uModuloClientesCadastro.h"
#include "uModuloClientesPesquisa.h"
#include "ui_uModuloClientesCadastro.h"
#include "ui_uPesquisaCadastro.h"

using plataforma::MessageBoxes;
using plataforma::ScopedMessageBoxes;

namespace {

// How many times the user was told the connection was lost.
int avisosDeConexaoPerdida(const plataforma::RecordingMessageBoxes& caixas) {
    int n = 0;
    for (const auto& c : caixas.shown)
        if (c.text.contains(QStringLiteral("A última operação NÃO foi gravada"))) ++n;
    return n;
}

}  // namespace

class TesteConexaoPerdida : public QObject {
    Q_OBJECT

    teste::ServidorFirebird servidor;
    plataforma::FirebirdTarget alvo;
    int reinicios = 0;

    QString gfix(const QStringList& argumentos) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("gfix"), argumentos + QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                                QStringLiteral("-password"), servidor.senha(),
                                                                alvo.connectionString()});
        if (!p.waitForFinished(60000)) return QStringLiteral("gfix não terminou");
        return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAll());
    }

    // The workstation's program, connected to the server's database.
    void conectarNoServidor(teste::PastaPrograma& pasta) {
        pasta.conectarNoServidor(alvo);
    }

    // A user's action that reads the database, run from the event loop as a click would;
    // true when it failed.
    bool acao() {
        bool falhou = false;
        QTimer::singleShot(0, this, [&falhou] {
            try {
                formBanco->qClientes->close();
                formBanco->qClientes->open();
            } catch (const plataforma::DbError&) {
                falhou = true;
            }
        });
        QTest::qWait(200);
        return falhou;
    }

    // The database back online: the next action meets the lost connection (told as estado,
    // when given), "Sim" reconnects, and the action after it works.
    void voltarEReconectar(ScopedMessageBoxes& caixas,
                           std::optional<plataforma::ConnectionState> estado = {}) {
        QVERIFY2(gfix({QStringLiteral("-online")}).isEmpty(), "gfix -online");
        caixas.boxes.shown.clear();
        caixas.boxes.answers = {true};
        QVERIFY(acao());
        QTRY_COMPARE(caixas.boxes.shown.size(), 2);
        QVERIFY2(caixas.boxes.shown[0].text.startsWith(
                     estado ? textoConexaoPerdida(*estado) : QString()) &&
                     caixas.boxes.shown[0].text.contains(QStringLiteral("NÃO foi gravada")),
                 qPrintable(caixas.boxes.shown[0].text));
        QCOMPARE(caixas.boxes.shown[1].kind, MessageBoxes::Kind::Information);
        QVERIFY(caixas.boxes.shown[1].text.startsWith(QStringLiteral("A conexão com o banco de dados foi restabelecida")));
        caixas.boxes.shown.clear();
        QVERIFY(!acao());
    }

private slots:
    void initTestCase() {
        const QString erro = servidor.iniciar();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        alvo.host = servidor.host();
        alvo.port = servidor.porta();
        alvo.user = QStringLiteral("SYSDBA");
        alvo.password = servidor.senha();
        alvo.database = servidor.pastaDados() + QStringLiteral("/SALAO.FDB");
        const plataforma::GbakResult r = plataforma::restoreDatabase(teste::backupVazio(), alvo);
        QVERIFY2(r.ok, qPrintable(r.error));
        plataforma::setDatabaseFailureHandler(verificarConexaoPerdida);
        plataforma::setRestartHandler([this] { ++reinicios; });
    }
    void cleanupTestCase() {
        plataforma::setDatabaseFailureHandler({});
        servidor.parar();
    }

    // The database shut down on the server: said so; "Não" twice leaves the program as it is;
    // once the database is back, "Sim" reconnects and the next action works.
    void bancoDesligadoNoServidor() {
        teste::PastaPrograma pasta(false);
        conectarNoServidor(pasta);
        const int reiniciosAntes = reinicios;
        QVERIFY(!acao());
        const QStringList desligar = {QStringLiteral("-shut"), QStringLiteral("full"),
                                      QStringLiteral("-force"), QStringLiteral("0")};
        QVERIFY2(gfix(desligar).isEmpty(), "gfix -shut");
        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {false, false};
        QVERIFY(acao());
        QTRY_COMPARE(caixas.boxes.shown.size(), 2);
        QCOMPARE(caixas.boxes.shown[0].kind, MessageBoxes::Kind::Question);
        QCOMPARE(caixas.boxes.shown[0].caption, legendaComVersao());
        QVERIFY2(caixas.boxes.shown[0].text.startsWith(
                     textoConexaoPerdida(plataforma::ConnectionState::DatabaseShutDown)),
                 qPrintable(caixas.boxes.shown[0].text));
        QVERIFY(caixas.boxes.shown[0].text.contains(QStringLiteral("A última operação NÃO foi gravada")));
        QVERIFY(caixas.boxes.shown[0].text.endsWith(QStringLiteral("Deseja reconectar agora?")));
        QVERIFY(!caixas.boxes.shown[0].text.contains(QStringLiteral("restaura"), Qt::CaseInsensitive));
        QVERIFY(caixas.boxes.shown[1].text.startsWith(QStringLiteral("Deseja fechar e abrir o programa novamente")));
        QCOMPARE(reinicios, reiniciosAntes);

        // Once the database is back, "Sim" reconnects and the next action works.
        voltarEReconectar(caixas);
        if (QTest::currentTestFailed()) return;
        {
            QSqlQuery q(formBanco->Banco());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('DEPOIS')")));
        }
        QVERIFY(caixas.boxes.shown.isEmpty());

        // Down again: reconnecting fails and says so; "Não" to the restart leaves the program
        // without its connection...
        QVERIFY2(gfix(desligar).isEmpty(), "gfix -shut");
        caixas.boxes.answers = {true, false};
        QVERIFY(acao());
        QTRY_COMPARE(caixas.boxes.shown.size(), 3);
        QCOMPARE(caixas.boxes.shown[1].kind, MessageBoxes::Kind::Error);
        QVERIFY(caixas.boxes.shown[1].text.startsWith(QStringLiteral("Não foi possível reconectar")));
        QCOMPARE(reinicios, reiniciosAntes);
        // ...and the next action, which finds it closed, asks again: with the database back,
        // "Sim" reconnects.
        voltarEReconectar(caixas, plataforma::ConnectionState::NetworkLost);
        if (QTest::currentTestFailed()) return;

        // Down once more: this time the restart is taken.
        QVERIFY2(gfix(desligar).isEmpty(), "gfix -shut");
        caixas.boxes.shown.clear();
        caixas.boxes.answers = {true, true};
        QVERIFY(acao());
        QTRY_COMPARE(caixas.boxes.shown.size(), 3);
        QCOMPARE(reinicios, reiniciosAntes + 1);
        QVERIFY2(gfix({QStringLiteral("-online")}).isEmpty(), "gfix -online");
    }

    // A failure that is not a lost connection asks nothing, and a list keeps its attachment.
    void outraFalhaNaoPergunta_data() {
        QTest::addColumn<QString>("caso");
        QTest::newRow("tabela que não existe") << "sintaxe";
        QTest::newRow("chave repetida") << "restrição";
        QTest::newRow("lista com filtro recusado") << "lista";
    }
    void outraFalhaNaoPergunta() {
        QFETCH(QString, caso);
        teste::PastaPrograma pasta(false);
        conectarNoServidor(pasta);
        teste::executar(QStringLiteral("RECREATE TABLE T_UNICA (ID INTEGER NOT NULL PRIMARY KEY)"));
        teste::executar(QStringLiteral("INSERT INTO T_UNICA VALUES (1)"));
        plataforma::GradeJanelada lista(formBanco->alvo());
        plataforma::OrdemGrade ordem;
        ordem.tabela = QStringLiteral("T_UNICA");
        ordem.chave = QStringLiteral("ID");
        lista.abrir(ordem);
        ScopedMessageBoxes caixas;
        bool falhou = false, perdida = true;
        QTimer::singleShot(0, this, [&] {
            try {
                if (caso == QLatin1String("sintaxe")) {
                    formBanco->qExecuta->openSql(QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
                } else if (caso == QLatin1String("restrição")) {
                    plataforma::inTransaction(TformBanco::CONEXAO_BANCO, [] {
                        sql::executar(TformBanco::CONEXAO_BANCO, QStringLiteral("INSERT INTO T_UNICA VALUES (1)"));
                    });
                } else {
                    ordem.filtro = QStringLiteral("ID = COLUNA_QUE_NAO_EXISTE");
                    lista.abrir(ordem);
                }
            } catch (const plataforma::DbError& e) {
                falhou = true;
                perdida = e.isConnectionLost();
            }
        });
        QTest::qWait(300);
        QVERIFY(falhou);
        QVERIFY(!perdida);
        QVERIFY(caixas.boxes.shown.isEmpty());
        // The list still reads on the attachment it had.
        ordem.filtro.clear();
        lista.abrir(ordem);
        QCOMPARE(lista.valor(0, QStringLiteral("ID")).toInt(), 1);
    }

    // The server restarted under a workstation with a register window and a list open: the
    // first action that meets the dead connection (a save, or the list read) tells the user
    // once; "Sim" reconnects the program's connection and the list's own, and the save and
    // the list work again without restarting the program.
    void servidorReiniciado_data() {
        QTest::addColumn<bool>("primeiroALista");
        QTest::newRow("primeiro a gravação") << false;
        QTest::newRow("primeiro a lista") << true;
    }
    void servidorReiniciado() {
        QFETCH(bool, primeiroALista);
        teste::PastaPrograma pasta(false);
        conectarNoServidor(pasta);
        sql::executar(TformBanco::CONEXAO_BANCO, QStringLiteral("DELETE FROM CLIENTES"));
        // More clients than the list reads at once, so scrolling reads from the database.
        sql::executar(TformBanco::CONEXAO_BANCO,
                      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                     "WHILE (I <= 300) DO BEGIN "
                                     "INSERT INTO CLIENTES (CLI_NOME) VALUES ('CLIENTE ' || LPAD(:I, 3, '0')); "
                                     "I = I + 1; END END"));
        const int reiniciosAntes = reinicios;
        ScopedMessageBoxes caixas;

        // A list left behind by a window already closed waits for the next one.
        {
            TformModuloClientesPesquisa anterior;
            QVERIFY(anterior.FormShow());
        }
        QVERIFY(plataforma::conexoesDeLeituraGuardadas() > 0);
        TformModuloClientesPesquisa lista;
        lista.grade()->setAncorasAutomaticas(false);
        QVERIFY(lista.FormShow());
        lista.show();
        QTableView* grade = lista.ui->ExibeDados;
        QCOMPARE(grade->model()->rowCount(), 300);
        cadastros::TformModuloClientesCadastro cadastro;
        QVERIFY(cadastro.abrir({}));
        cadastro.show();
        QApplication::setActiveWindow(&cadastro);
        QVERIFY(QTest::qWaitForWindowActive(&cadastro));
        QCOMPARE(QApplication::focusWidget(), cadastro.ui->ed_nome);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DEPOIS DO REINICIO"));
        // Rows browsed a page at a time, the rest not read yet.
        plataforma::Dataset navegando(TformBanco::CONEXAO_BANCO);
        navegando.setSql(QStringLiteral("SELECT CLI_CODIGO, CLI_NOME FROM CLIENTES ORDER BY CLI_NOME"));
        navegando.setPageSize(10);
        navegando.open();
        navegando.setCurrentRow(5);
        const QVariant codigoNavegado = navegando.value(QStringLiteral("CLI_CODIGO"));
        QVERIFY(!navegando.allFetched());
        QVERIFY(caixas.boxes.shown.isEmpty());

        servidor.matar();
        const QString erro = servidor.reiniciar();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        // "Sim": reconnect; then the information that it worked.
        caixas.boxes.answers = {true};
        const int colNome = lista.grade()->indiceDaColuna(QStringLiteral("CLI_NOME"));
        if (primeiroALista) {
            // The user scrolls to rows not read yet.
            grade->scrollToBottom();
            QTest::qWait(50);
            QVERIFY(lista.grade()->valor(299, QStringLiteral("CLI_NOME")).isNull() ||
                    lista.grade()->valor(150, QStringLiteral("CLI_NOME")).isNull());
        } else {
            QTest::mouseClick(cadastro.ui->bntSalvarCadastro, Qt::LeftButton);
            QVERIFY(cadastro.isVisible());
            QCOMPARE(caixas.boxes.shown.value(0).kind, MessageBoxes::Kind::Error);
            QVERIFY2(caixas.boxes.shown.value(0).text.startsWith(QStringLiteral("Erro ao salvar cadastro")),
                     qPrintable(caixas.boxes.shown.value(0).text));
            // The list's own reads fail too while the user is asked.
            grade->scrollToBottom();
        }
        QTRY_COMPARE(avisosDeConexaoPerdida(caixas.boxes), 1);
        QTRY_VERIFY(caixas.boxes.lastText().startsWith(
            QStringLiteral("A conexão com o banco de dados foi restabelecida")));
        QTest::qWait(300);
        QCOMPARE(avisosDeConexaoPerdida(caixas.boxes), 1);
        QCOMPARE(reinicios, reiniciosAntes);
        // What was browsed was read again, on the row it was on.
        QCOMPARE(navegando.value(QStringLiteral("CLI_CODIGO")), codigoNavegado);
        navegando.fetchAll();
        QCOMPARE(navegando.fetchedCount(), 300);

        // The save works again, on the same window, with what was typed.
        caixas.boxes.clear();
        QTest::mouseClick(cadastro.ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Cliente salvo com sucesso!"));
        QCOMPARE(sql::valor(TformBanco::CONEXAO_BANCO,
                            QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_NOME = 'DEPOIS DO REINICIO'"))
                     .toInt(),
                 1);

        // The list scrolls and refreshes again: rows not read before come, and the new client
        // (the list also reads again by itself once the saved client is announced).
        grade->scrollTo(grade->model()->index(200, colNome));
        QTRY_COMPARE(lista.grade()->valor(200, QStringLiteral("CLI_NOME")).toString(), QStringLiteral("CLIENTE 201"));
        QTest::mouseClick(lista.ui->bntTodos, Qt::LeftButton);
        QCOMPARE(grade->model()->rowCount(), 301);
        QStringList nomes;
        for (int i : {0, 150, 299, 300}) nomes << lista.grade()->valor(i, QStringLiteral("CLI_NOME")).toString();
        QVERIFY2(!nomes.contains(QString()), qPrintable(nomes.join(QLatin1Char('|'))));
        QVERIFY(nomes.contains(QStringLiteral("DEPOIS DO REINICIO")));
        QVERIFY2(caixas.boxes.shown.size() == 1, qPrintable(caixas.boxes.lastText()));
        QCOMPARE(avisosDeConexaoPerdida(caixas.boxes), 0);
    }

    // The server gone (the network lost): said so. This ends the test's server, so it runs last.
    void servidorSumiu() {
        teste::PastaPrograma pasta(false);
        conectarNoServidor(pasta);
        const int reiniciosAntes = reinicios;
        QVERIFY(!acao());
        // Killed outright, as a pulled cable or a crashed server leaves it: no goodbye.
        servidor.matar();
        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {false, false};
        QVERIFY(acao());
        QTRY_COMPARE(caixas.boxes.shown.size(), 2);
        QVERIFY2(caixas.boxes.shown[0].text.startsWith(
                     textoConexaoPerdida(plataforma::ConnectionState::NetworkLost)),
                 qPrintable(caixas.boxes.shown[0].text));
        QCOMPARE(reinicios, reiniciosAntes);
    }
};

VORN_TEST_MAIN(TesteConexaoPerdida)
#include "tst_conexaoPerdida.moc"
