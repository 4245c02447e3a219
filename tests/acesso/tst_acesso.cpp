/*
 * Qt Test cases that cover login, the password prompt, stored password digests, the schema step
 * that turns plain passwords into digests, permission tokens, presets and the permissions window.
 * Each test works against a program folder from teste::PastaPrograma, in which employee 1 is
 * FUNCIONARIO PADRAO. Helpers in the anonymous namespace insert employees with digested passwords,
 * rebuild the table with plain 20-character passwords, run schema step 19 directly and read the
 * stored passwords back in code order. ScopedMessageBoxes records every box instead of showing it,
 * and modal dialogs are driven by timer callbacks queued before the blocking call that opens them.
 * Tests that install global hooks clear them at their end.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>

#include "Backup.h"
#include "ConfigLocal.h"
#include "Consultas.h"
#include "Esquema.h"
#include "EtapasEsquema.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "Senhas.h"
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

namespace {

// An employee as the program stores one: the password as its digest.
void funcionario(const QString& nome, const QString& senha, int status) {
    // Uses bound parameters, so names and passwords that contain quotes reach the database
    // unchanged.
    sql::executar(TformBanco::CONEXAO_BANCO,
                  QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (:n, :s, :st)"),
                  {{QStringLiteral("n"), nome}, {QStringLiteral("s"), senhas::cifrar(senha)}, {QStringLiteral("st"), status}});
}

// Replaces one employee's stored password with the digest of the given text.
void trocarSenha(int codigo, const QString& senha) {
    sql::executar(TformBanco::CONEXAO_BANCO, QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = :s WHERE FUN_CODIGO = :c"),
                  {{QStringLiteral("s"), senhas::cifrar(senha)}, {QStringLiteral("c"), codigo}});
}

// The employee table as older versions kept it: passwords as typed, in 20 characters, and
// the password step not yet done.
void tabelaAntiga(const QList<std::pair<QString, QVariant>>& funcionarios) {
    // Drops the current table and rebuilds it from the schema's own statements, with the password
    // column cut to varchar(20) in the first statement only.
    executar(QStringLiteral("DROP TABLE FUNCIONARIOS"));
    const QStringList ddl = esquema::funcionariosDDL();
    executar(QString(ddl[0]).replace(QStringLiteral("varchar(128)"), QStringLiteral("varchar(20)")));
    executar(ddl[1]);
    int codigo = 0;
    // Codes are given explicitly, 1 to n in list order. A null QVariant stores NULL, which is
    // different from the empty QString that LIA gets in etapaConverteASenhasSimples.
    for (const auto& [nome, senha] : funcionarios)
        sql::executar(TformBanco::CONEXAO_BANCO,
                      QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) "
                                     "VALUES (:c, :n, :s, 1)"),
                      {{QStringLiteral("c"), ++codigo}, {QStringLiteral("n"), nome}, {QStringLiteral("s"), senha}});
    // The generator is restarted at the last explicit code, codigo, so that it stays in line with
    // the rows inserted by hand.
    executar(QStringLiteral("ALTER SEQUENCE GEN_FUNCIONARIOS_ID RESTART WITH %1").arg(codigo));
    // Step 19 is the one etapaDasSenhas runs.
    executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 19"));
}

// Applies step 19 directly, whatever ESQUEMA_ETAPAS records, so a test can run it twice.
void etapaDasSenhas() {
    for (const esquema::Etapa& e : esquema::etapas())
        if (e.numero == 19) e.aplicar(TformBanco::CONEXAO_BANCO);
}

// Reads FUN_SENHA in code order, so index 0 belongs to employee 1.
QStringList senhasGuardadas() {
    QStringList l;
    for (const auto& linha : sql::linhas(TformBanco::CONEXAO_BANCO,
                                         QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS ORDER BY FUN_CODIGO"))
                                 .linhas)
        l << linha[0].toString();
    return l;
}

}  // namespace

// reinicios counts calls of the restart handler that init() installs.
class TesteAcesso : public QObject {
    Q_OBJECT

    int reinicios = 0;

    // Reads the local configuration directly, so tests can check the Acessos counter and the
    // Auto_Login flag.
    static QString ini(const QString& secao, const QString& chave) {
        return configLocal().readString(secao, chave);
    }

private slots:
    // Runs before each test function and each data row. A code of 0 means nobody is logged in, and
    // the restart handler only counts.
    void init() {
        reinicios = 0;
        plataforma::setRestartHandler([this] { ++reinicios; });
        globais().funcionarioCodigo = 0;
    }

    // With only the default employee present, abrirLogin without a user switch logs employee 1 in
    // on its own and shows no box.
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

    // Each row gives the name and password, whether it is a user switch, the expected message
    // prefix and the Auto_Login flag afterwards. Refusals at start-up for a wrong name or password
    // turn the flag to "nao". The user switch and the blocked employee leave "sim".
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
        // The lower-case name still reaches MARIA, since the message is about the password and not
        // about an unknown name.
        QTest::newRow("senha errada") << "maria" << "999" << false << senhaErrada << "nao";
        // setText skips any upper-casing the box might do, so "abc" is compared against the digest
        // of "ABC" as written and is refused.
        QTest::newRow("senha em outra caixa") << "MARIA" << "abc" << false << senhaErrada << "nao";
        QTest::newRow("troca: senha errada") << "MARIA" << "999" << true << senhaErrada << "sim";
        QTest::newRow("bloqueada") << "JOANA" << "321" << false << bloqueado << "sim";
    }
    // Runs one refusal row against MARIA (code 2, active) and JOANA (code 3, status 0), checking
    // the dialog, the single box, the employee code and the flag.
    void entradaRecusada() {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(bool, trocaDeUsuario);
        QFETCH(QString, mensagem);
        QFETCH(QString, habilitado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        funcionario(QStringLiteral("MARIA"), QStringLiteral("ABC"), 1);
        funcionario(QStringLiteral("JOANA"), QStringLiteral("321"), 0);
        pasta.configurar(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado"), QStringLiteral("sim"));
        ScopedMessageBoxes caixas;
        TformModuloLogin janela;
        janela.Desabilitar_AutoLogin = true;  // the fields are typed by hand here
        janela.FormShow();
        // The auto-login timer is stopped so it cannot log anyone in during the attempt typed by
        // hand.
        janela.TimerAutoLogin->stop();
        // The row's value is set only after FormShow, so FormShow itself always runs with
        // auto-login off.
        janela.Desabilitar_AutoLogin = trocaDeUsuario;
        janela.show();
        janela.ui->ed_funcionario->setEditText(nome);
        janela.ui->ed_senha->setText(senha);
        QTest::mouseClick(janela.ui->bntEntrar, Qt::LeftButton);
        QVERIFY(!janela.login_);
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        QVERIFY(janela.isVisible());
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QVERIFY(caixas.boxes.shown[0].text.startsWith(mensagem));
        QCOMPARE(globais().funcionarioCodigo, 0);
        QCOMPARE(ini(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), habilitado);
        // Closing without a login is refused.
        janela.close();
        // A refused close keeps the window open and adds a box of its own; lastText reads that
        // second box.
        QVERIFY(janela.isVisible());
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Não logado..."));
    }

    // Two employees are both named ANA: code 2 with 111 and code 3 with 222. The lookup ignores
    // case and takes the lowest code.
    void nomeSemDistincaoDeCaixaEPrimeiroPorCodigo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        funcionario(QStringLiteral("ANA"), QStringLiteral("111"), 1);
        funcionario(QStringLiteral("ANA"), QStringLiteral("222"), 1);
        ScopedMessageBoxes caixas;
        TformModuloLogin janela;
        janela.Desabilitar_AutoLogin = true;
        janela.FormShow();
        janela.show();
        QTest::keyClicks(janela.ui->ed_funcionario, QStringLiteral("ana"));
        QCOMPARE(janela.ui->ed_funcionario->currentText(), QStringLiteral("ANA"));
        janela.ui->ed_senha->setText(QStringLiteral("222"));
        QTest::mouseClick(janela.ui->bntEntrar, Qt::LeftButton);
        QVERIFY(!janela.login_);  // the first ANA (code 2) has another password
        janela.ui->ed_senha->clear();
        // Typing and then Enter in the password box logs in, as code 2.
        QTest::keyClicks(janela.ui->ed_senha, QStringLiteral("111"));
        QTest::keyClick(janela.ui->ed_senha, Qt::Key_Return);
        QVERIFY(janela.login_);
        QCOMPARE(globais().funcionarioCodigo, 2);
    }

    // FormShow fills in the default employee and the default password. With auto-login disabled,
    // 60 ms of event processing still leaves nobody logged in.
    void trocaDeUsuarioNaoEntraSozinha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        TformModuloLogin janela;
        janela.Desabilitar_AutoLogin = true;
        janela.FormShow();
        QCOMPARE(janela.ui->ed_funcionario->currentText(), QStringLiteral("FUNCIONARIO PADRAO"));
        QCOMPARE(janela.ui->ed_senha->text(), QString::fromLatin1(esquema::SENHA_PADRAO));
        janela.show();
        QTest::qWait(60);
        QVERIFY(!janela.login_);
    }


    // Start-up login and user switch with the keyboard alone: the name box has the focus,
    // Enter in it moves to the password (never typing the password into the name), Enter in
    // the password logs in.
    void entrarSoComOTeclado_data() {
        // The same keyboard path is used for the start-up login and for a user switch.
        QTest::addColumn<bool>("trocaDeUsuario");
        QTest::newRow("início") << false;
        QTest::newRow("troca de usuário") << true;
    }
    void entrarSoComOTeclado() {
        QFETCH(bool, trocaDeUsuario);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // With a password of its own, employee 1 is no longer logged in automatically, so the
        // dialog waits for typing.
        trocarSenha(1, QStringLiteral("OUTRA"));
        funcionario(QStringLiteral("MARIA"), QStringLiteral("ABC"), 1);
        ScopedMessageBoxes caixas;
        bool conferido = false;
        // abrirLogin blocks in the modal loop, so the typing runs from a zero-delay timer inside
        // it. conferido shows that the checks ran before the last Enter closed the dialog.
        QTimer::singleShot(0, [&] {
            auto* janela = qobject_cast<TformModuloLogin*>(QApplication::activeModalWidget());
            QVERIFY(janela);
            // The window must be active before focusWidget can be relied on to belong to the
            // dialog.
            QVERIFY(QTest::qWaitForWindowActive(janela));
            QCOMPARE(QApplication::focusWidget(), janela->ui->ed_funcionario);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("maria"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), janela->ui->ed_senha);
            QCOMPARE(janela->ui->ed_funcionario->currentText(), QStringLiteral("MARIA"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
            // Three typed characters show as three asterisks.
            QCOMPARE(janela->ui->ed_senha->displayText(), QStringLiteral("***"));
            conferido = true;
            // Logging in here ends the modal loop and lets abrirLogin return.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        abrirLogin(nullptr, trocaDeUsuario);
        QVERIFY(conferido);
        QCOMPARE(globais().funcionarioCodigo, 2);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // The login and the password prompt as they open: focus, caption, a picture of each.
    void janelasDeAcessoAoAbrir() {
        // Opens both windows by hand, checks the focus and the captions, and saves a picture of
        // each.
        teste::PastaPrograma pasta;
        pasta.conectar();
        trocarSenha(1, QStringLiteral("OUTRA"));
        TformModuloLogin login;
        login.Desabilitar_AutoLogin = true;
        login.FormShow();
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QCOMPARE(QApplication::focusWidget(), login.ui->ed_funcionario);
        QVERIFY(login.windowTitle().endsWith(QStringLiteral(" - Login ::.")));
        QVERIFY(!login.windowTitle().contains(QStringLiteral("::. ")));
        teste::capturar(&login, login.objectName());
        // login_ is set first because a close without a login is refused.
        login.login_ = true;
        login.close();
        globais().funcionarioCodigo = 1;
        TformModuloPedirSenha prompt;
        prompt.show();
        QVERIFY(QTest::qWaitForWindowActive(&prompt));
        QCOMPARE(QApplication::focusWidget(), prompt.ui->ed_senha);
        // The caption takes the employee code from globais.
        QCOMPARE(prompt.windowTitle(), QStringLiteral("Entre com sua senha... - Funcionário: 1"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QCOMPARE(prompt.ui->ed_senha->displayText(), QStringLiteral("**"));
        teste::capturar(&prompt, prompt.objectName());
    }

    // The stored form and what matches it. The boxes upper-case what is typed and take 20
    // characters; the digest compares exactly what it is given.
    void senhaGuardadaComoResumo_data() {
        // Each row gives the stored text, the typed text and whether senhas::confere must accept
        // the pair.
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<bool>("confere");
        const QString abc = senhas::cifrar(QStringLiteral("ABC"));
        // vinte is 20 X characters. It is digested as a whole, and the row after it adds a 21st X,
        // which must not match.
        const QString vinte(20, QLatin1Char('X'));
        const QString longa = senhas::cifrar(vinte);
        QTest::newRow("certa") << abc << "ABC" << true;
        QTest::newRow("errada") << abc << "ABD" << false;
        QTest::newRow("em minúsculas") << abc << "abc" << false;
        QTest::newRow("vazia contra uma senha") << abc << "" << false;
        QTest::newRow("20 caracteres") << longa << vinte << true;
        QTest::newRow("21 com os 20 certos") << longa << vinte + QLatin1Char('X') << false;
        QTest::newRow("acentos") << senhas::cifrar(QStringLiteral("JOÃO1")) << "JOÃO1" << true;
        // Plain stored text never matches, even when it equals what was typed, so confere accepts
        // only digests.
        QTest::newRow("texto simples de um banco antigo") << "ABC" << "ABC" << false;
        QTest::newRow("nada guardado") << "" << "" << false;
        // Removing 4 characters from the end of the digest makes it fail to match.
        QTest::newRow("resumo cortado") << abc.chopped(4) << "ABC" << false;
        QTest::newRow("iterações adulteradas")
            << QString(abc).replace(QStringLiteral("$30000$"), QStringLiteral("$999999999$")) << "ABC" << false;
        QTest::newRow("outro algoritmo")
            << QString(abc).replace(QStringLiteral("pbkdf2-sha256"), QStringLiteral("pbkdf2-sha1")) << "ABC" << false;
    }
    void senhaGuardadaComoResumo() {
        QFETCH(QString, guardada);
        QFETCH(QString, digitada);
        QFETCH(bool, confere);
        QCOMPARE(senhas::confere(digitada, guardada), confere);
    }

    // Checks the exact shape of a digest and confirms that confere reads its parameters from the
    // text itself.
    void formatoDoResumo() {
        const QString a = senhas::cifrar(QStringLiteral("147"));
        // A 16-byte salt in base64 is 24 characters, 22 plus "==" because 16 mod 3 is 1. A 32-byte
        // hash is 44 characters, 43 plus "=" because 32 mod 3 is 2. Including "pbkdf2-sha256"
        // (13), "30000" (5) and three "$", the whole text is 89 characters.
        const QRegularExpression formato(
            QStringLiteral("^pbkdf2-sha256\\$30000\\$[A-Za-z0-9+/]{22}==\\$[A-Za-z0-9+/]{43}=$"));
        QVERIFY2(formato.match(a).hasMatch(), qPrintable(a));
        QVERIFY(a.size() <= senhas::TAMANHO_GUARDADO);
        QVERIFY(senhas::cifrada(a));
        // ehPadrao recognizes a digest of "147", which the prompt's label in
        // pedidoDeSenhaComASenhaPadrao names as the default password.
        QVERIFY(senhas::ehPadrao(a));
        // A fresh salt each time: the same password never gives the same text.
        QVERIFY(senhas::cifrar(QStringLiteral("147")) != a);
        // The salt and the count are read from the text: a known PBKDF2-HMAC-SHA256 vector
        // (password "password", salt "salt", 4096 iterations) matches as stored.
        const QString vetor = QStringLiteral("pbkdf2-sha256$4096$") +
                              QString::fromLatin1(QByteArray("salt").toBase64()) + QLatin1Char('$') +
                              QString::fromLatin1(QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a").toBase64());
        QVERIFY(senhas::confere(QStringLiteral("password"), vetor));
    }

    // An older database's passwords become digests; the column widens; a conversion cut
    // short converts only what is left, and running it again changes nothing.
    void etapaConverteASenhasSimples() {
        // Employees 1 to 5 hold "147", "ABC", "XYZ", NULL and an empty string as plain text.
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString digestoAntigo = senhas::cifrar(QStringLiteral("XYZ"));
        tabelaAntiga({{QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("147")},
                      {QStringLiteral("MARIA"), QStringLiteral("ABC")},
                      {QStringLiteral("JOANA"), QStringLiteral("XYZ")},
                      {QStringLiteral("BIA"), QVariant()},
                      {QStringLiteral("LIA"), QString()}});
        // A conversion cut short: the column widened, one password converted.
        executar(QStringLiteral("ALTER TABLE FUNCIONARIOS ALTER FUN_SENHA TYPE VARCHAR(128)"));
        sql::executar(TformBanco::CONEXAO_BANCO, QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = :s WHERE FUN_CODIGO = 3"),
                      {{QStringLiteral("s"), digestoAntigo}});
        etapaDasSenhas();
        const QStringList depois = senhasGuardadas();
        QCOMPARE(depois.size(), 5);
        // After the step, every stored password is a digest, including the NULL and the empty one.
        for (const QString& s : depois) QVERIFY2(senhas::cifrada(s), qPrintable(s));
        QVERIFY(senhas::ehPadrao(depois[0]));
        QVERIFY(senhas::confere(QStringLiteral("ABC"), depois[1]));
        // JOANA's digest is left exactly as it was, so text that is already a digest is not
        // digested again.
        QCOMPARE(depois[2], digestoAntigo);
        // Without a password one entered with an empty one, and still does.
        QVERIFY(senhas::confere(QString(), depois[3]));
        QVERIFY(senhas::confere(QString(), depois[4]));
        // Reads the declared length of FUN_SENHA from the Firebird system tables. It must equal
        // TAMANHO_GUARDADO, so the step sets the column to that size.
        QCOMPARE(sql::valor(TformBanco::CONEXAO_BANCO,
                            QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                                           "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE TRIM(R.RDB$RELATION_NAME) = "
                                           "'FUNCIONARIOS' AND TRIM(R.RDB$FIELD_NAME) = 'FUN_SENHA'"))
                     .toInt(),
                 senhas::TAMANHO_GUARDADO);
        etapaDasSenhas();
        // cifrar uses a fresh salt on every call, so re-digesting anything would change the text.
        // Identical results after a second run show that it changed nothing.
        QCOMPARE(senhasGuardadas(), depois);
    }

    // A backup of an older version, passwords as typed, restored here: the schema steps run
    // as it connects, and everyone enters with the password they had.
    void backupAntigoEntraComASenhaDeSempre() {
        // Builds the plain-text table, backs it up, restores it over the live database and
        // reconnects, so the schema steps run as the connection is made.
        teste::PastaPrograma pasta;
        pasta.conectar();
        tabelaAntiga({{QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("147")},
                      {QStringLiteral("MARIA"), QStringLiteral("ABC")}});
        const QString copia = pasta.caminho(QStringLiteral("antiga.fbk"));
        const manutencao::ResultadoBackup b = manutencao::realizarBackup(formBanco->alvo(), copia, false);
        QVERIFY2(b.ok, qPrintable(b.erro + QLatin1Char(' ') + b.detalhes));
        // The connection is closed before restoring, and the result has to be Substituido, meaning
        // the database was replaced.
        formBanco->Banco().close();
        const manutencao::ResultadoRestauracao r = manutencao::restaurarBackup(copia, formBanco->alvo());
        QVERIFY2(r.situacao == manutencao::SituacaoRestauracao::Substituido, qPrintable(r.erro + r.detalhes));
        // formBanco is deleted, and conectarBanco must report Conectado on the restored file.
        delete formBanco;
        {
            ScopedMessageBoxes caixas;  // the update says what it did
            QCOMPARE(conectarBanco(), ResultadoConexao::Conectado);
        }
        for (const QString& s : senhasGuardadas()) QVERIFY2(senhas::cifrada(s), qPrintable(s));
        ScopedMessageBoxes caixas;
        // The default employee still enters by itself...
        abrirLogin(nullptr, false);
        QCOMPARE(globais().funcionarioCodigo, 1);
        // ...and MARIA with her password, typed.
        bool conferido = false;
        QTimer::singleShot(0, [&] {
            auto* janela = qobject_cast<TformModuloLogin*>(QApplication::activeModalWidget());
            QVERIFY(janela);
            QVERIFY(QTest::qWaitForWindowActive(janela));
            // "maria" and "abc" are typed in lower case; the boxes upper-case them, so they meet
            // the digest of "ABC".
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("maria"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), janela->ui->ed_senha);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
            conferido = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // A user switch keeps the dialog open for the typing queued above.
        abrirLogin(nullptr, true);
        QVERIFY(conferido);
        QCOMPARE(globais().funcionarioCodigo, 2);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // The prompt tells an employee who still has the default password which one it is.
    void pedidoDeSenhaComASenhaPadrao_data() {
        QTest::addColumn<bool>("padrao");
        QTest::newRow("senha padrão") << true;
        QTest::newRow("senha própria") << false;
    }
    // Employee 1 keeps the default password in one row and has "OUTRA" in the other.
    // lb_senha_padrao is visible only in the first.
    void pedidoDeSenhaComASenhaPadrao() {
        QFETCH(bool, padrao);
        teste::PastaPrograma pasta;
        pasta.conectar();
        if (!padrao) trocarSenha(1, QStringLiteral("OUTRA"));
        globais().funcionarioCodigo = 1;
        ScopedMessageBoxes caixas;
        bool conferido = false;
        QTimer::singleShot(0, [&] {
            auto* prompt = qobject_cast<TformModuloPedirSenha*>(QApplication::activeModalWidget());
            QVERIFY(prompt);
            QVERIFY(QTest::qWaitForWindowActive(prompt));
            QCOMPARE(QApplication::focusWidget(), prompt->ui->ed_senha);
            QCOMPARE(prompt->ui->lb_senha_padrao->isVisible(), padrao);
            if (padrao) {
                QCOMPARE(prompt->ui->lb_senha_padrao->text(),
                         QStringLiteral("A senha deste funcionário ainda é a padrão (147). Troque-a em "
                                        "Cadastros › Funcionários."));
                teste::capturar(prompt, QStringLiteral("formModuloPedirSenha_padrao"));
            }
            // No more than 20 characters go in.
            QTest::keyClicks(QApplication::focusWidget(), QString(25, QLatin1Char('9')));
            QCOMPARE(prompt->ui->ed_senha->text().size(), 20);
            prompt->ui->ed_senha->clear();
            // "outra" is typed in lower case, and the box's upper-casing turns it into the stored
            // "OUTRA".
            QTest::keyClicks(QApplication::focusWidget(), padrao ? QStringLiteral("147") : QStringLiteral("outra"));
            conferido = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // pedirSenha returns true once the right password is entered, and no box is shown.
        QVERIFY(pedirSenha(nullptr));
        QVERIFY(conferido);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // Starting the counter at 9, one automatic login brings it to 10, and that access shows
    // exactly one greeting to the default employee.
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

    // Covers an empty employee table and a missing one. Each shows its message, calls the restart
    // handler once and throws SilentAbort from FormShow.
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
        // The global formBanco is deleted and the folder connected again before the next case.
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
        // A returned code above 1 shows that the recreated table's codes continue after the
        // default employee's.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('NOVA') RETURNING FUN_CODIGO")));
        QVERIFY(q.next());
        QVERIFY(q.value(0).toInt() > 1);
    }

    void senhaComAspasNaoMudaAConsulta() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // ANA, code 2, stores the digest of a password that contains a quote.
        funcionario(QStringLiteral("ANA"), QStringLiteral("D'AVILA"), 1);
        globais().funcionarioCodigo = 2;
        ScopedMessageBoxes caixas;
        // Text made of quotes and an OR clause must fail like any wrong password, while the real
        // password with its quote passes. Only the failure shows a box.
        for (const QString& tentativa : {QStringLiteral("X' OR '1'='1"), QStringLiteral("D'AVILA")}) {
            TformModuloPedirSenha prompt;
            prompt.show();
            QTest::keyClicks(prompt.ui->ed_senha, tentativa);
            QTest::keyClick(prompt.ui->ed_senha, Qt::Key_Return);
            QCOMPARE(prompt.autorizado, tentativa == QStringLiteral("D'AVILA"));
        }
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QVERIFY(caixas.boxes.shown[0].text.startsWith(QStringLiteral("ATENÇÃO: Senha inválida.")));
    }

    // Covers tokens tied to an employee and an action, employee 1's bypass, and total access.
    void tokensDePermissao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The token is the MD5 of the code followed directly by the action name, for example code
        // 7 and "PesquisarClientes" give the MD5 of "7PesquisarClientes".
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
        // Writes a row for every action the window knows, with a token only for PesquisarClientes.
        gravarPermissoes(2, acoesDaJanela(), {QStringLiteral("PesquisarClientes")});
        QVERIFY(funcaoVerificarPermissao(QStringLiteral("PesquisarClientes")));
        QVERIFY(!funcaoVerificarPermissao(QStringLiteral("ExcluirClientes")));
        // Full access stored before reversing attendances existed covers reversing them.
        QVERIFY(!funcaoVerificarPermissao(QStringLiteral("EstornarAtendimentos")));
        // Only the total-access row is written here. With it, EstornarAtendimentos and
        // EnviarMensagensAosClientes pass, but ExcluirClientes still does not.
        gravarPermissoes(2, {QStringLiteral("AcessoTotalAoSistema")}, {QStringLiteral("AcessoTotalAoSistema")});
        QVERIFY(funcaoVerificarPermissao(QStringLiteral("EstornarAtendimentos")));
        QVERIFY(funcaoVerificarPermissao(QStringLiteral("EnviarMensagensAosClientes")));
        QVERIFY(!funcaoVerificarPermissao(QStringLiteral("ExcluirClientes")));
        // Granting nothing for that one action takes the total access away again, so the checks on
        // copied tokens below run without it.
        gravarPermissoes(2, {QStringLiteral("AcessoTotalAoSistema")}, {});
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

    // Funcionario, Supervisor, Gerente and Administrador give 7, 17, 29 and 32. Applying
    // Administrador to a set that already has total access gives 2, the size of the set passed in.
    void presets_data() {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<int>("marcadas");
        QTest::addColumn<bool>("total");
        const QStringList nada;
        const QStringList umaETotal = {QStringLiteral("ExcluirClientes"), QStringLiteral("AcessoTotalAoSistema")};
        QTest::newRow("funcionário") << int(PresetPermissoes::Funcionario) << umaETotal << 7 << false;
        QTest::newRow("supervisor") << int(PresetPermissoes::Supervisor) << nada << 17 << false;
        QTest::newRow("gerente") << int(PresetPermissoes::Gerente) << umaETotal << 29 << false;
        QTest::newRow("administrador") << int(PresetPermissoes::Administrador) << nada << 32 << true;
        QTest::newRow("administrador já marcado") << int(PresetPermissoes::Administrador) << umaETotal << 2 << true;
    }
    // The int and the list from the row are turned into the enum and the QSet that aplicarPreset
    // takes.
    void presets() {
        QFETCH(int, preset);
        QFETCH(QStringList, antes);
        QFETCH(int, marcadas);
        QFETCH(bool, total);
        const QSet<QString> r = aplicarPreset(PresetPermissoes(preset), QSet<QString>(antes.begin(), antes.end()));
        QCOMPARE(int(r.size()), marcadas);
        QCOMPARE(r.contains(QStringLiteral("AcessoTotalAoSistema")), total);
        // Every preset lets the employee send the messages to clients.
        if (antes.isEmpty() || preset != int(PresetPermissoes::Administrador))
            QVERIFY(r.contains(QStringLiteral("EnviarMensagensAosClientes")));
    }

    // BIA is employee 2. After the Gerente button, the new EstornarAtendimentos and
    // EnviarMensagensAosClientes boxes are ticked. Total access is then ticked and unticked, and
    // the result is saved.
    void janelaDePermissoesGravaTodas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA')"));
        ScopedMessageBoxes caixas;
        {
            TformModuloPermissoes janela;
            janela.funcionario_sendo_editado = 2;
            janela.FormShow();
            QTest::mouseClick(janela.ui->bntGerente, Qt::LeftButton);
            QVERIFY(janela.ui->EstornarAtendimentos->isChecked());
            QVERIFY(janela.ui->EnviarMensagensAosClientes->isChecked());
            teste::capturar(&janela, QStringLiteral("permissoes"));
            janela.ui->AcessoTotalAoSistema->setChecked(true);
            janela.ui->AcessoTotalAoSistema->setChecked(false);  // the other 31 stay ticked
            QVERIFY(janela.ui->RestaurarBackupDoBancoDeDados->isChecked());
            QTest::mouseClick(janela.ui->bntAplicar, Qt::LeftButton);
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Suas preferências foram salvas com sucesso!"));
        }
        QSqlQuery q(formBanco->Banco());
        // COUNT(*) counts every row and COUNT(NULLIF(..., '')) only the rows with a token. The
        // expected 32 and 31 show that one row is written for each action, and the unticked action
        // gets an empty token.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), COUNT(NULLIF(PER_PERMISSAO, '')) FROM PERMISSOES WHERE PER_FUNCIONARIO = 2")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 32);
        QCOMPARE(q.value(1).toInt(), 31);
        // Reopened, the window shows what was saved.
        TformModuloPermissoes outra;
        outra.funcionario_sendo_editado = 2;
        outra.FormShow();
        QVERIFY(outra.ui->AcessarAsConfiguracoesDoSistema->isChecked());
        QVERIFY(!outra.ui->AcessoTotalAoSistema->isChecked());
    }

    // The chooser hook leaves qFuncionarios on code 1, and editing employee 1 is refused with
    // SilentAbort.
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
        // escolheu staying false shows that the permission check comes before the chooser.
        controller::definirEscolhaDeFuncionario([&](QWidget*) { escolheu = true; });
        QVERIFY_THROWS_EXCEPTION(plataforma::SilentAbort,
                                 controller::executar(controller::Operacao::Permissoes));
        QVERIFY(!escolheu);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você não tem permissão para executar esta ação."));
        // Both hooks are cleared so later tests do not inherit them.
        controller::definirEscolhaDeFuncionario({});
        definirVerificadorDePermissao({});
    }

    // Without the employee search, the employees are chosen from a plain list: a cancelled
    // list opens nothing (not the employee a list chose before), a chosen one opens the
    // permissions of that employee.
    void permissoesPelaListaSimples_data() {
        // Each row gives the list choice (empty means cancel) and every modal the timer is
        // expected to see, in order.
        QTest::addColumn<QString>("escolha");
        QTest::addColumn<QStringList>("vistos");
        // The items read "code - name" with the code padded to three digits, joined here by ";".
        const QString lista = QStringLiteral("001 - FUNCIONARIO PADRAO;002 - BIA");
        QTest::newRow("cancelada") << QString() << QStringList{lista};
        QTest::newRow("escolhida") << QStringLiteral("002 - BIA")
                                   << QStringList{lista, QStringLiteral("2: ESSAS CONFIGURAÇÕES SÃO À RESPEITO DE: BIA")};
    }
    // Clearing the chooser hook makes the operation fall back to the plain list dialog.
    void permissoesPelaListaSimples() {
        QFETCH(QString, escolha);
        QFETCH(QStringList, vistos);
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA')"));
        registrarOperacoesDeAcesso();
        controller::definirEscolhaDeFuncionario({});
        globais().funcionarioCodigo = 1;
        QStringList achados;
        // A repeating timer is used rather than a single shot because two modals can open one
        // after the other: the list, then the permissions window. It polls every 20 ms and handles
        // whichever modal is active.
        QTimer modais;
        modais.setInterval(20);
        connect(&modais, &QTimer::timeout, this, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (auto* lista = qobject_cast<QInputDialog*>(m)) {
                achados << lista->comboBoxItems().join(QLatin1Char(';'));
                if (escolha.isEmpty()) {
                    lista->reject();
                } else {
                    lista->setTextValue(escolha);
                    lista->accept();
                }
            } else if (auto* janela = qobject_cast<TformModuloPermissoes*>(m)) {
                // The code and the name label of the opened window are recorded, and the window is
                // then closed without saving.
                achados << QStringLiteral("%1: %2").arg(janela->funcionario_sendo_editado).arg(janela->ui->ed_funcionario_nome->text());
                janela->reject();
            }
        });
        modais.start();
        // Returns once every modal has closed, and the timer is stopped right after so it cannot
        // act on later tests.
        controller::executar(controller::Operacao::Permissoes);
        modais.stop();
        QCOMPARE(achados, vistos);
        definirVerificadorDePermissao({});
        definirPedidoDeSenha({});
    }

    // Covers confirmarSenha and exigirPermissao as the core calls them.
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
        // Employee 2 has no token, so the call returns false and shows one warning with the given
        // caption.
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
        // Employee 1 passes with no further box, so the count stays at 1.
        QVERIFY(exigirPermissao(QStringLiteral("ApagarMovimentacoesDoCaixa"), QStringLiteral("Caixa")));
        QCOMPARE(caixas.boxes.shown.size(), 1);
        definirVerificadorDePermissao({});
        definirPedidoDeSenha({});
    }
};

VORN_TEST_MAIN(TesteAcesso)
#include "tst_acesso.moc"
