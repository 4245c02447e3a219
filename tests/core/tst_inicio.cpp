/*
 * Qt Test cases for the program's start-up as TformInicial runs it. They check the Portuguese
 * texts of the standard buttons and the order of the start-up chain read back from the log. They
 * also cover the settings that show the shortcut buttons, the notices and status bar following
 * committed changes, and the controller refusing operations without permission. init records each
 * Login call in chamadas, clears other registrations and resets the permission checker, so tests
 * start from the same controller state. Message boxes are captured by
 * plataforma::ScopedMessageBoxes, so tests count them and give scripted answers instead of waiting
 * for a user.
 */
#include <QFrame>
#include <QLabel>
#include <QSqlQuery>

#include "DadosEmpresa.h"
#include "Plataforma.h"
#include "Receber.h"
#include "Transaction.h"

#include "Log.h"
#include "Permissoes.h"
#include "TestePrograma.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "uInicial.h"
#include "ui_uInicial.h"

using controller::Operacao;

class TesteInicio : public QObject {
    Q_OBJECT

    QStringList chamadas;

private slots:
    void init() {
        chamadas.clear();
        controller::removerRegistros();
        // Passing an empty checker removes any checker a previous test installed.
        definirVerificadorDePermissao({});
        controller::registrar(Operacao::Login, [this](QWidget*) { chamadas << QStringLiteral("login"); });
    }

    // Qt's translations of the standard buttons must be loaded, and the default QLocale must group
    // thousands with '.' and use ',' for decimals: 1234.5 prints as 1.234,50.
    void botoesPadraoEmPortugues() {
        // Qt's own translations: the standard buttons of every box.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes").remove(QLatin1Char('&')), QStringLiteral("Sim"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No").remove(QLatin1Char('&')), QStringLiteral("Não"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    }

    // The folder is not connected beforehand; calling TimerComecaTimer directly runs the whole
    // chain, which connects, sets the status bar, calls login exactly once, and refreshes the
    // notices and buttons.
    void cadeiaDeInicioNaOrdem() {
        teste::PastaPrograma pasta;
        plataforma::ScopedMessageBoxes caixas;
        TformInicial janela;
        janela.TimerComecaTimer();
        QCOMPARE(chamadas, QStringList{QStringLiteral("login")});
        const QStringList log = Log::instancia().linhas();
        const QStringList esperadas = {
            QStringLiteral("Banco de Dados Conectado.\r"),
            QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!"),
            QStringLiteral("# PRONTO! STATUS MUDADO!).!"),
            QStringLiteral("Eu vou chamar o formulário de LOGIN padrão do framework"),
            QStringLiteral("vamos chamar os avisos agora.!"),
            QStringLiteral("# Vende se é para mostrar ou não os botões :).!")};
        // Each expected line is searched from just past the previous match, so the lines must come
        // in this order, with other lines allowed between them. With de at -1 the first search
        // starts at 0; a line not found gives -1 and fails i > de.
        int de = -1;
        for (const QString& l : esperadas) {
            const int i = log.indexOf(l, de + 1);
            QVERIFY2(i > de, qPrintable(l));
            de = i;
        }
        // A fresh database gets the three main-window settings, empty: panel and bar hidden.
        QSqlQuery q(formBanco->Banco());
        // COALESCE treats NULL and empty values alike, and ORDER BY makes the keys comparable as a
        // list.
        QVERIFY(q.exec(QStringLiteral("SELECT CHAVE FROM CONFIGURACOES WHERE COALESCE(VALOR, '') = '' ORDER BY CHAVE")));
        QStringList chaves;
        while (q.next()) chaves << q.value(0).toString();
        QCOMPARE(chaves, (QStringList{QStringLiteral("formInicial_MENU_BOTOES"),
                                      QStringLiteral("formPrincipal_AVISOS"),
                                      QStringLiteral("formPrincipal_MENU_BOTOES")}));
        QVERIFY(janela.ui->panelAvisos->isHidden());
        QVERIFY(janela.ui->formPrincipal_MENU_BOTOES->isHidden());
        QCOMPARE(janela.painelStatus[0]->text(), QStringLiteral("Vorn Salão de Beleza 1.0.0.1"));
        // A normal start-up shows no message box.
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // Either setting shows the buttons, but only the exact lowercase text 'true' counts, so 'TRUE'
    // leaves them hidden.
    void botoesPorQualquerDasDuasConfiguracoes_data() {
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("principal") << "true" << "" << true;
        QTest::newRow("inicial") << "false" << "true" << true;
        QTest::newRow("maiusculas") << "TRUE" << "" << false;
        QTest::newRow("nenhuma") << "" << "" << false;
    }
    void botoesPorQualquerDasDuasConfiguracoes() {
        QFETCH(QString, principal);
        QFETCH(QString, inicial);
        QFETCH(bool, visivel);
        teste::PastaPrograma pasta;
        pasta.conectar();
        QSqlQuery q(formBanco->Banco());
        // The list bindings make execBatch insert two rows, pairing each key with the value at the
        // same position.
        q.prepare(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES (?, ?)"));
        q.addBindValue(QStringList{QStringLiteral("formPrincipal_MENU_BOTOES"), QStringLiteral("formInicial_MENU_BOTOES")});
        q.addBindValue(QStringList{principal, inicial});
        QVERIFY(q.execBatch());
        TformInicial janela;
        janela.aplicarMenuBotoes();
        QCOMPARE(!janela.ui->formPrincipal_MENU_BOTOES->isHidden(), visivel);
    }

    // The notices count again and the status bar reads the company again when an operation
    // commits what they show; a rolled-back one changes nothing.
    void avisosAcompanhamAsMudancas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        TformInicial janela;
        janela.atualizarAvisos();
        const QString antes = janela.ui->lb_aviso03->text();
        QVERIFY2(antes.startsWith(QStringLiteral("Contas a Receber Hoje [")), qPrintable(antes));
        // An account due today for 15000 cents, which the label shows as R$ 150,00.
        financas::DadosDaConta d;
        d.conta = QStringLiteral("SERVIÇOS");
        d.parcela = QStringLiteral("1/1");
        d.documento = QStringLiteral("1");
        d.emissao = d.vencimento = QDate::currentDate();
        d.horaEmissao = QTime(10, 0);
        d.total = Dinheiro::deCentavos(15000);
        // The insert runs in a transaction that then throws, and inTransaction must pass the
        // DbError on, so nothing is committed.
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError, plataforma::inTransaction(TformBanco::CONEXAO_BANCO, [&] {
            financas::incluirContaReceber(TformBanco::CONEXAO_BANCO, d);
            throw plataforma::DbError(QStringLiteral("falhou"));
        }));
        // Waiting 200 ms leaves time for any refresh to happen; the label must still read as
        // before.
        QTest::qWait(200);
        QCOMPARE(janela.ui->lb_aviso03->text(), antes);

        financas::incluirContaReceber(TformBanco::CONEXAO_BANCO, d);
        // QTRY_COMPARE polls because the label changes after the commit, not within the insert
        // call.
        QTRY_COMPARE(janela.ui->lb_aviso03->text(), QStringLiteral("Contas a Receber Hoje [R$ 150,00]"));

        empresa::gravar(TformBanco::CONEXAO_BANCO,
                        {{QStringLiteral("EMP_NOME"), QStringLiteral("SALÃO DA ANA LTDA")},
                         {QStringLiteral("EMP_APELIDO"), QStringLiteral("SALÃO DA ANA")}},
                        {}, {}, [](const QString& c) { return c; });
        QTRY_COMPARE(janela.painelStatus[1]->text(), QStringLiteral("SALÃO DA ANA"));
    }

    // With this folder, start-up shows one box and answers it with true; the chain then stops
    // quietly, before the login and before the status-bar step reaches the log.
    void abortoSilenciosoDaPrimeiraVezEncerraACadeia() {
        teste::PastaPrograma pasta(false);
        plataforma::ScopedMessageBoxes caixas;
        caixas.boxes.answers = {true};
        TformInicial janela;
        janela.TimerComecaTimer();
        QVERIFY(chamadas.isEmpty());
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QVERIFY(!Log::instancia().linhas().contains(QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!")));
    }

    // Three operations are refused with the same warning text; the caption differs between them
    // and is compared exactly, spaces included.
    void recusaDoControladorNaoAbreJanela_data() {
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("permissões") << int(Operacao::Permissoes) << "Vorn Salão de Beleza 1.0.0.1 - Mensagem";
        QTest::newRow("balanço") << int(Operacao::BalancoReceberPagar) << "Vorn Salão de Beleza 1.0.0.1 -  Mensagem";
        QTest::newRow("pagar funcionários") << int(Operacao::PagarFuncionarios) << "Mensagem";
    }
    void recusaDoControladorNaoAbreJanela() {
        QFETCH(int, operacao);
        QFETCH(QString, legenda);
        teste::PastaPrograma pasta;
        const Operacao op = Operacao(operacao);
        controller::registrar(op, [this](QWidget*) { chamadas << QStringLiteral("janela"); });
        // A checker that refuses everything makes executar show one warning and raise SilentAbort
        // without running the registered window.
        definirVerificadorDePermissao([](const QString&) { return false; });
        plataforma::ScopedMessageBoxes caixas;
        bool abortou = false;
        try {
            controller::executar(op);
        } catch (const plataforma::SilentAbort&) {
            abortou = true;
        }
        QVERIFY(abortou);
        QVERIFY(chamadas.isEmpty());
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Warning);
        QCOMPARE(caixas.boxes.shown[0].caption, legenda);
        QCOMPARE(caixas.boxes.shown[0].text, QStringLiteral("Você não tem permissão para executar esta ação."));

        // Once the checker allows, the same operation runs its window once; the checker is then
        // reset so it stays out of later tests.
        definirVerificadorDePermissao([](const QString&) { return true; });
        controller::executar(op);
        QCOMPARE(chamadas, QStringList{QStringLiteral("janela")});
        definirVerificadorDePermissao({});
    }
};

VORN_TEST_MAIN(TesteInicio)
#include "tst_inicio.moc"
