/*
 * Qt Test cases that cover the login window, the password prompt, permission tokens, permission
 * presets and the permissions window. Each test works against a program folder from
 * teste::PastaPrograma, connected with conectar(), in which employee 1 is FUNCIONARIO PADRAO and
 * any employee inserted afterwards gets code 2, 3, and so on. ScopedMessageBoxes records every
 * message box instead of showing it, so a test can count the boxes and read their text and
 * caption. A blocking call that opens a modal dialog is driven by a callback queued on a timer
 * before the call. Tests that install global hooks reset them at their end.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "ConfigLocal.h"
#include "Esquema.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "TestePrograma.h"
#include "funcaoMD5.h"
#include "funcaoVerificarPermissao.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloLogin.h"
#include "uModuloPedirSenha.h"
#include "uModuloPermissoes.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uModuloLogin.h"
#include "ui_uModuloPedirSenha.h"
#include "ui_uModuloPermissoes.h"

using plataforma::MessageBoxes;
using plataforma::ScopedMessageBoxes;

using teste::executar;

// reinicios counts calls of the restart handler that init() installs;
// tabelaDeFuncionariosGarantida checks it after each aborted FormShow.
class TesteAcesso : public QObject {
    Q_OBJECT

    int reinicios = 0;

    // Reads a value straight from the local configuration, so a test can see what the login wrote,
    // such as the Acessos counter or the Auto_Login flag.
    static QString ini(const QString& secao, const QString& chave) {
        return configLocal().readString(secao, chave);
    }

private slots:
    // Qt Test calls init before every test function and before every data row. Resetting
    // funcionarioCodigo to 0 lets each test tell "nobody logged in" apart from a real login. The
    // handler installed here only increments reinicios, so an aborted form never restarts the test
    // process.
    void init() {
        reinicios = 0;
        plataforma::setRestartHandler([this] { ++reinicios; });
        globais().funcionarioCodigo = 0;
    }

    // With only the default employee in the table, abrirLogin called with no parent and no user
    // switch has to log in employee 1 on its own, with no box shown.
    void primeiraInstalacaoEntraSozinha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        abrirLogin(nullptr, false);
        QCOMPARE(globais().funcionarioCodigo, 1);
        QCOMPARE(globais().funcionarioNome, QStringLiteral("FUNCIONARIO PADRAO"));
        QVERIFY(caixas.boxes.shown.isEmpty());
        // A fresh counter starts at 0 without showing anything.
        QCOMPARE(ini(QStringLiteral("Outras_Config"), QStringLiteral("Acessos")), QStringLiteral("0"));
    }

    // Each row is one refused login: the name and password typed, whether it is a user switch, the
    // expected start of the single message, and the Auto_Login/Habilitado value expected
    // afterwards. In the three start-up rows with a wrong name or password the flag goes from
    // "sim" to "nao". The user-switch row and the blocked-employee row leave it at "sim". The
    // "maria" row gets the wrong-password message, not the unknown-name one, so the name lookup
    // ignores case. The "abc" row is refused, so the password comparison does not.
    void entradaRecusada_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("trocaDeUsuario");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("habilitado");
        const QString semNome = QStringLiteral("Nenhum funcionário foi encontrado com este nome!");
        const QString senhaErrada = QStringLiteral("ATENÇÃO: Senha Incorreta!");
        const QString bloqueado = QStringLiteral("ATENÇÃO: Você está bloqueado.");
        QTest::newRow("nome desconhecido") << "FULANO" << "1" << false << semNome << "nao";
        QTest::newRow("senha errada") << "maria" << "999" << false << senhaErrada << "nao";
        QTest::newRow("senha em outra caixa") << "MARIA" << "abc" << false << senhaErrada << "nao";
        QTest::newRow("troca: senha errada") << "MARIA" << "999" << true << senhaErrada << "sim";
        QTest::newRow("bloqueada") << "JOANA" << "321" << false << bloqueado << "sim";
    }
    // Runs one row of entradaRecusada_data against a fixed pair of employees and checks every
    // visible effect of the refusal.
    void entradaRecusada() {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(bool, trocaDeUsuario);
        QFETCH(QString, mensagem);
        QFETCH(QString, habilitado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // MARIA gets code 2 and an active status of 1. JOANA gets code 3 and status 0, which the
        // "bloqueada" row expects to be refused even with her right password.
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES ('MARIA', 'ABC', 1)"));
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES ('JOANA', '321', 0)"));
        // Auto-login starts enabled so that the test can see whether the refusal turns it off.
        pasta.configurar(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado"), QStringLiteral("sim"));
        ScopedMessageBoxes caixas;
        TformModuloLogin janela;
        janela.Desabilitar_AutoLogin = true;  // the fields are typed by hand here
        janela.FormShow();
        // The auto-login timer is stopped so it cannot fire while the test types its own attempt.
        janela.TimerAutoLogin->stop();
        // The row's value is set only after FormShow. FormShow therefore always runs with
        // auto-login off, and the click below sees a user switch only when trocaDeUsuario is true.
        janela.Desabilitar_AutoLogin = trocaDeUsuario;
        janela.show();
        // setEditText puts the name in directly, exactly as given in the row.
        janela.ui->ed_funcionario->setEditText(nome);
        janela.ui->ed_senha->setText(senha);
        QTest::mouseClick(janela.ui->bntEntrar, Qt::LeftButton);
        QVERIFY(!janela.login_);
        // A refused login leaves the dialog open, with the dialog result left as Rejected and no
        // employee code set.
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        QVERIFY(janela.isVisible());
        QCOMPARE(caixas.boxes.shown.size(), 1);
        // Only the start of the message is compared, so the text after the fixed prefix is free to
        // change.
        QVERIFY(caixas.boxes.shown[0].text.startsWith(mensagem));
        QCOMPARE(globais().funcionarioCodigo, 0);
        QCOMPARE(ini(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), habilitado);
        // Closing without a login is refused.
        janela.close();
        QVERIFY(janela.isVisible());
        // The refused close shows a box of its own, which is why lastText is read here rather than
        // shown[0].
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Não logado..."));
    }

    // Two employees share the name ANA: code 2 with password 111 and code 3 with 222. The lookup
    // takes the lowest code, so only 111 works, and typing "ana" lands on "ANA".
    void nomeSemDistincaoDeCaixaEPrimeiroPorCodigo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES ('ANA', '111', 1)"));
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES ('ANA', '222', 1)"));
        ScopedMessageBoxes caixas;
        TformModuloLogin janela;
        janela.Desabilitar_AutoLogin = true;
        janela.FormShow();
        janela.show();
        QTest::keyClicks(janela.ui->ed_funcionario, QStringLiteral("ana"));
        QCOMPARE(janela.ui->ed_funcionario->currentText(), QStringLiteral("ANA"));
        janela.ui->ed_senha->setText(QStringLiteral("222"));
        QTest::mouseClick(janela.ui->bntEntrar, Qt::LeftButton);
        // The password is entered through the keyboard this time, and Enter in the password box is
        // enough to log in.
        QVERIFY(!janela.login_);  // the first ANA (code 2) has another password
        janela.ui->ed_senha->clear();
        QTest::keyClicks(janela.ui->ed_senha, QStringLiteral("111"));
        QTest::keyClick(janela.ui->ed_senha, Qt::Key_Return);
        QVERIFY(janela.login_);
        QCOMPARE(globais().funcionarioCodigo, 2);
    }

    // FormShow fills in the default employee and the default password. With Desabilitar_AutoLogin
    // set, nothing logs in on its own.
    void trocaDeUsuarioNaoEntraSozinha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        TformModuloLogin janela;
        janela.Desabilitar_AutoLogin = true;
        janela.FormShow();
        QCOMPARE(janela.ui->ed_funcionario->currentText(), QStringLiteral("FUNCIONARIO PADRAO"));
        QCOMPARE(janela.ui->ed_senha->text(), QString::fromLatin1(esquema::SENHA_PADRAO));
        janela.show();
        // qWait(60) processes events for 60 ms so that any pending auto-login timer would have had
        // time to fire; login_ must still be false.
        QTest::qWait(60);
        QVERIFY(!janela.login_);
    }


    // Start-up login and user switch with the keyboard alone: the name box has the focus,
    // Enter in it moves to the password (never typing the password into the name), Enter in
    // the password logs in.
    void entrarSoComOTeclado_data() {
        // One row for the start-up login and one for a user switch; both must behave the same at
        // the keyboard.
        QTest::addColumn<bool>("trocaDeUsuario");
        QTest::newRow("início") << false;
        QTest::newRow("troca de usuário") << true;
    }
    void entrarSoComOTeclado() {
        QFETCH(bool, trocaDeUsuario);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Changing employee 1's password stops the automatic login, so the dialog stays up and
        // waits for typing.
        executar(QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = 'OUTRA' WHERE FUN_CODIGO = 1"));
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES ('MARIA', 'ABC', 1)"));
        ScopedMessageBoxes caixas;
        bool conferido = false;
        // abrirLogin blocks inside the modal dialog's event loop, so the typing is queued on a
        // zero-delay timer that runs inside that loop. conferido shows that the callback ran and
        // that its checks passed before the final Enter.
        QTimer::singleShot(0, [&] {
            auto* janela = qobject_cast<TformModuloLogin*>(QApplication::activeModalWidget());
            QVERIFY(janela);
            // Waiting for the window to become active ensures focusWidget belongs to the login
            // dialog before keys are sent to it.
            QVERIFY(QTest::qWaitForWindowActive(janela));
            QCOMPARE(QApplication::focusWidget(), janela->ui->ed_funcionario);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("maria"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), janela->ui->ed_senha);
            QCOMPARE(janela->ui->ed_funcionario->currentText(), QStringLiteral("MARIA"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
            // displayText shows one asterisk for each of the 3 characters, which confirms the box
            // masks its input.
            QCOMPARE(janela->ui->ed_senha->displayText(), QStringLiteral("***"));
            conferido = true;
            // This Enter logs in and ends the modal loop, and that is what lets abrirLogin return
            // below.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        abrirLogin(nullptr, trocaDeUsuario);
        QVERIFY(conferido);
        // MARIA was the second employee inserted, so she has code 2.
        QCOMPARE(globais().funcionarioCodigo, 2);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // The login and the password prompt as they open: focus, caption, a picture of each.
    void janelasDeAcessoAoAbrir() {
        // Opens each window by hand, checks where the focus lands and what the caption says, and
        // saves a picture of each under its objectName.
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = 'OUTRA' WHERE FUN_CODIGO = 1"));
        TformModuloLogin login;
        login.Desabilitar_AutoLogin = true;
        login.FormShow();
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QCOMPARE(QApplication::focusWidget(), login.ui->ed_funcionario);
        // The caption has to end with " - Login ::." and must contain no other "::. " sequence
        // anywhere.
        QVERIFY(login.windowTitle().endsWith(QStringLiteral(" - Login ::.")));
        QVERIFY(!login.windowTitle().contains(QStringLiteral("::. ")));
        teste::capturar(&login, login.objectName());
        // login_ is set first because close() is refused while nobody is logged in, as
        // entradaRecusada shows.
        login.login_ = true;
        login.close();
        // The prompt's caption takes its code from globais, which gives "Funcionário: 1" here.
        globais().funcionarioCodigo = 1;
        TformModuloPedirSenha prompt;
        prompt.show();
        QVERIFY(QTest::qWaitForWindowActive(&prompt));
        QCOMPARE(QApplication::focusWidget(), prompt.ui->ed_senha);
        QCOMPARE(prompt.windowTitle(), QStringLiteral("Entre com sua senha... - Funcionário: 1"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QCOMPARE(prompt.ui->ed_senha->displayText(), QStringLiteral("**"));
        teste::capturar(&prompt, prompt.objectName());
    }

    // The counter starts at 9. One automatic login raises it to 10, and that access shows exactly
    // one message, which greets the default employee by name.
    void decimoAcessoAgradece() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        pasta.configurar(QStringLiteral("Outras_Config"), QStringLiteral("Acessos"), QStringLiteral("9"));
        ScopedMessageBoxes caixas;
        abrirLogin(nullptr, false);
        QCOMPARE(ini(QStringLiteral("Outras_Config"), QStringLiteral("Acessos")), QStringLiteral("10"));
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].caption, QStringLiteral("Vorn Salão de Beleza - Mensagem"));
        QVERIFY(caixas.boxes.shown[0].text.startsWith(QStringLiteral("Olá FUNCIONARIO PADRAO, tudo bem?")));
    }

    // Covers two broken states, an empty employee table and a missing one. In each, FormShow shows
    // a message, calls the restart handler once and then throws SilentAbort.
    void tabelaDeFuncionariosGarantida() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("DELETE FROM FUNCIONARIOS"));
        {
            ScopedMessageBoxes caixas;
            TformModuloLogin janela;
            QVERIFY_THROWS_EXCEPTION(plataforma::SilentAbort, janela.FormShow());
            QCOMPARE(reinicios, 1);
            QVERIFY(caixas.boxes.lastText().startsWith(QStringLiteral("ATENÇÃO: Não localizamos nenhum tipo de funcionário")));
        }
        // The global formBanco is deleted and the folder is connected again before the second
        // case.
        delete formBanco;
        pasta.conectar();
        executar(QStringLiteral("DROP TABLE FUNCIONARIOS"));
        {
            ScopedMessageBoxes caixas;
            TformModuloLogin janela;
            QVERIFY_THROWS_EXCEPTION(plataforma::SilentAbort, janela.FormShow());
            QCOMPARE(reinicios, 2);
            QCOMPARE(caixas.boxes.lastText(),
                     QStringLiteral("O programa será reiniciado para criação da tabela de funcionários."));
        }
        delete formBanco;
        pasta.conectar();
        // The recreated table takes new employees after the default one.
        QSqlQuery q(formBanco->Banco());
        // RETURNING hands back the generated code. A value above 1 shows that codes in the
        // recreated table continue after the default employee's.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('NOVA') RETURNING FUN_CODIGO")));
        QVERIFY(q.next());
        QVERIFY(q.value(0).toInt() > 1);
    }

    // ANA, code 2, has a password that contains a quote; in the SQL literal it is written as
    // 'D''AVILA'. Text made of quotes and an OR clause must be read only as a password, never as
    // part of the query.
    void senhaComAspasNaoMudaAConsulta() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES ('ANA', 'D''AVILA', 1)"));
        globais().funcionarioCodigo = 2;
        ScopedMessageBoxes caixas;
        for (const QString& tentativa : {QStringLiteral("X' OR '1'='1"), QStringLiteral("D'AVILA")}) {
            TformModuloPedirSenha prompt;
            prompt.show();
            QTest::keyClicks(prompt.ui->ed_senha, tentativa);
            QTest::keyClick(prompt.ui->ed_senha, Qt::Key_Return);
            // Only the real password authorizes the prompt; the quote-and-OR attempt is refused.
            QCOMPARE(prompt.autorizado, tentativa == QStringLiteral("D'AVILA"));
        }
        // Only the failed attempt shows a box, which makes exactly one.
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QVERIFY(caixas.boxes.shown[0].text.startsWith(QStringLiteral("ATENÇÃO: Senha inválida.")));
    }

    // A permission token is tied to both an employee and an action, and employee 1 bypasses the
    // table entirely.
    void tokensDePermissao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The token is the MD5 of the code followed by the action name with nothing between them.
        // Code 7 and "PesquisarClientes", for example, give the MD5 of "7PesquisarClientes".
        QCOMPARE(tokenPermissao(7, QStringLiteral("PesquisarClientes")),
                 funcaoMD5(QStringLiteral("7PesquisarClientes")));
        // Employee 1 passes everything, with an empty table too.
        globais().funcionarioCodigo = 1;
        QVERIFY(funcaoVerificarPermissao(QStringLiteral("ExcluirProdutos")));
        // B and C become employees 2 and 3.
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('B')"));
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('C')"));
        globais().funcionarioCodigo = 2;
        QVERIFY(!funcaoVerificarPermissao(QStringLiteral("PesquisarClientes")));
        // Writes rows for every action the window knows, with a token only for PesquisarClientes.
        gravarPermissoes(2, acoesDaJanela(), {QStringLiteral("PesquisarClientes")});
        QVERIFY(funcaoVerificarPermissao(QStringLiteral("PesquisarClientes")));
        QVERIFY(!funcaoVerificarPermissao(QStringLiteral("ExcluirClientes")));
        // The same token copied to another employee, or to another action, grants nothing.
        executar(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) "
                                "SELECT 3, PER_ACAO, PER_PERMISSAO FROM PERMISSOES WHERE PER_FUNCIONARIO = 2"));
        executar(QStringLiteral("UPDATE PERMISSOES SET PER_PERMISSAO = (SELECT PER_PERMISSAO FROM "
                                "PERMISSOES WHERE PER_FUNCIONARIO = 2 AND PER_ACAO = 'PesquisarClientes') "
                                "WHERE PER_FUNCIONARIO = 2 AND PER_ACAO = 'ExcluirClientes'"));
        QVERIFY(!funcaoVerificarPermissao(QStringLiteral("ExcluirClientes")));
        globais().funcionarioCodigo = 3;
        QVERIFY(!funcaoVerificarPermissao(QStringLiteral("PesquisarClientes")));
    }

    // Each row gives a preset, the set that was ticked before it, the expected size of the result
    // and whether total access is in it. Funcionario, Supervisor, Gerente and Administrador give
    // 6, 16, 27 and 30. Applying Administrador to a set that already has total access gives 2, the
    // size of the set passed in.
    void presets_data() {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<int>("marcadas");
        QTest::addColumn<bool>("total");
        const QStringList nada;
        const QStringList umaETotal = {QStringLiteral("ExcluirClientes"), QStringLiteral("AcessoTotalAoSistema")};
        QTest::newRow("funcionário") << int(PresetPermissoes::Funcionario) << umaETotal << 6 << false;
        QTest::newRow("supervisor") << int(PresetPermissoes::Supervisor) << nada << 16 << false;
        QTest::newRow("gerente") << int(PresetPermissoes::Gerente) << umaETotal << 27 << false;
        QTest::newRow("administrador") << int(PresetPermissoes::Administrador) << nada << 30 << true;
        QTest::newRow("administrador já marcado") << int(PresetPermissoes::Administrador) << umaETotal << 2 << true;
    }
    // The preset comes in as an int and the list as a QStringList; both are converted to the types
    // aplicarPreset takes.
    void presets() {
        QFETCH(int, preset);
        QFETCH(QStringList, antes);
        QFETCH(int, marcadas);
        QFETCH(bool, total);
        const QSet<QString> r = aplicarPreset(PresetPermissoes(preset), QSet<QString>(antes.begin(), antes.end()));
        QCOMPARE(int(r.size()), marcadas);
        QCOMPARE(r.contains(QStringLiteral("AcessoTotalAoSistema")), total);
    }

    // BIA is employee 2. The Gerente button fills the boxes; total access is then ticked and
    // unticked, and Apply saves the result.
    void janelaDePermissoesGravaAsTrinta() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA')"));
        ScopedMessageBoxes caixas;
        {
            TformModuloPermissoes janela;
            janela.funcionario_sendo_editado = 2;
            janela.FormShow();
            QTest::mouseClick(janela.ui->bntGerente, Qt::LeftButton);
            janela.ui->AcessoTotalAoSistema->setChecked(true);
            // That leaves 29 ticked, more than the 27 in the Gerente preset from presets_data.
            janela.ui->AcessoTotalAoSistema->setChecked(false);  // the other 29 stay ticked
            QVERIFY(janela.ui->RestaurarBackupDoBancoDeDados->isChecked());
            QTest::mouseClick(janela.ui->bntAplicar, Qt::LeftButton);
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Suas preferências foram salvas com sucesso!"));
        }
        QSqlQuery q(formBanco->Banco());
        // COUNT(*) counts every row and COUNT(NULLIF(..., '')) only the rows with a non-empty
        // token. The expected 30 and 29 show that one row is written for each action, and the
        // unticked action gets an empty token.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), COUNT(NULLIF(PER_PERMISSAO, '')) FROM PERMISSOES WHERE PER_FUNCIONARIO = 2")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 30);
        QCOMPARE(q.value(1).toInt(), 29);
        // Reopened, the window shows what was saved.
        TformModuloPermissoes outra;
        outra.funcionario_sendo_editado = 2;
        outra.FormShow();
        QVERIFY(outra.ui->AcessarAsConfiguracoesDoSistema->isChecked());
        QVERIFY(!outra.ui->AcessoTotalAoSistema->isChecked());
    }

    // registrarOperacoesDeAcesso installs the permissions operation. The chooser hook stands in
    // for the employee search and leaves qFuncionarios positioned on code 1, and editing that
    // employee is refused with SilentAbort.
    void operacaoDePermissoesRecusaOFuncionarioUm() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        registrarOperacoesDeAcesso();
        globais().funcionarioCodigo = 1;
        controller::definirEscolhaDeFuncionario([](QWidget*) {
            formBanco->qFuncionarios->open();
            formBanco->qFuncionarios->locate(QStringLiteral("FUN_CODIGO"), 1);
        });
        ScopedMessageBoxes caixas;
        QVERIFY_THROWS_EXCEPTION(plataforma::SilentAbort,
                                 controller::executar(controller::Operacao::Permissoes));
        QCOMPARE(caixas.boxes.lastText(),
                 QStringLiteral("O funcionário 1 tem que ter direito total sobre o programa, não pode ser modificado!"));
        // Someone without total access is refused before anything opens.
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA')"));
        globais().funcionarioCodigo = 2;
        bool escolheu = false;
        // escolheu stays false, which shows that the permission check comes before the chooser is
        // called.
        controller::definirEscolhaDeFuncionario([&](QWidget*) { escolheu = true; });
        QVERIFY_THROWS_EXCEPTION(plataforma::SilentAbort,
                                 controller::executar(controller::Operacao::Permissoes));
        QVERIFY(!escolheu);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você não tem permissão para executar esta ação."));
        // Both hooks are cleared so later tests do not inherit them.
        controller::definirEscolhaDeFuncionario({});
        definirVerificadorDePermissao({});
    }

    // Covers confirmarSenha and exigirPermissao as seen from outside the access module.
    void permissaoESenhaPelaInterfaceDoNucleo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Before the access module installs itself, no password prompt can confirm anything.
        definirPedidoDeSenha({});
        QVERIFY(!confirmarSenha(nullptr));
        registrarOperacoesDeAcesso();
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA')"));
        globais().funcionarioCodigo = 2;
        ScopedMessageBoxes caixas;
        // Employee 2 has no token for this action. The call returns false and shows exactly one
        // warning, captioned with the second argument.
        QVERIFY(!exigirPermissao(QStringLiteral("ApagarMovimentacoesDoCaixa"), QStringLiteral("Caixa")));
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown.last().kind, plataforma::MessageBoxes::Kind::Warning);
        QCOMPARE(caixas.boxes.shown.last().caption, QStringLiteral("Caixa"));
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você não tem permissão para executar esta ação."));
        // The installed prompt is the real one: cancelling it confirms nothing.
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        QVERIFY(!confirmarSenha(nullptr));
        globais().funcionarioCodigo = 1;
        // Employee 1 passes with no box, so the count stays at 1.
        QVERIFY(exigirPermissao(QStringLiteral("ApagarMovimentacoesDoCaixa"), QStringLiteral("Caixa")));
        QCOMPARE(caixas.boxes.shown.size(), 1);
        definirVerificadorDePermissao({});
        definirPedidoDeSenha({});
    }
};

VORN_TEST_MAIN(TesteAcesso)
#include "tst_acesso.moc"
