// The backup window, the closing-time backup and the connection settings window, used as
// a user uses them.

#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "Backup.h"
#include "ConfigLocal.h"
#include "DadosSalao.h"
#include "DialogoArquivo.h"
#include "OutroPrograma.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "TestePrograma.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uModuloBackup.h"
#include "uModuloConfigBanco.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::MessageBoxes;
using plataforma::ScopedMessageBoxes;

namespace {

// The program was asked to end: let the request run out, so later windows still open.
void consumirEncerramento() {
    // The zero-delay exit is queued before exec() starts, so the nested loop first delivers
    // whatever the termination request left queued and then returns at once instead of blocking;
    // only after that is the flag cleared, otherwise the next window shown would still see a
    // pending termination.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    plataforma::clearTerminationRequest();
}

// Settings section that holds the connection keys which confirmar writes before opening the window
// and reads back after "Confirmar".
QString secao() {
    return QStringLiteral("Banco_Dados");
}

// QVERIFY inside this void helper only returns from the helper, so a missing field is reported as
// a failure while the caller keeps running.
void digitar(QWidget* janela, const char* campo, const QString& texto) {
    auto* ed = janela->findChild<QLineEdit*>(QLatin1String(campo));
    QVERIFY(ed);
    // The field is emptied first so the typed text replaces what the window loaded instead of
    // being appended to it.
    ed->clear();
    QTest::keyClicks(ed, texto);
}

}  // namespace

class TesteJanelasBackup : public QObject {
    Q_OBJECT

    int reinicios = 0;

private slots:
    // Runs before every test function and every data row: the counter starts at zero and each
    // restart request the program makes only increments it, so tests can assert how many restarts
    // happened.
    void init() {
        reinicios = 0;
        plataforma::setRestartHandler([this] { ++reinicios; });
        // Any permission checker installed by a previous row, as in the "sem permissão" row, is
        // replaced here and again in cleanup so it cannot leak into the next test.
        definirVerificadorDePermissao({});
    }
    void cleanup() { definirVerificadorDePermissao({}); }

    // Closing the program: the day's automatic backup, asked for or not; a refused
    // permission is told and skipped, never keeping the program from closing.
    void backupAoFechar_data() {
        // "perguntar" is the value written to ChecaPeguntarBackup (empty leaves the key unset),
        // "permitido" is whether the backup permission is granted, "perguntou" is whether
        // questions are expected, and "gerou" is whether the day's file is expected.
        QTest::addColumn<QString>("perguntar");
        QTest::addColumn<bool>("permitido");
        QTest::addColumn<bool>("perguntou");
        QTest::addColumn<bool>("gerou");
        QTest::newRow("ChecaPeguntarBackup nao") << "nao" << true << false << true;
        // With the key unset the program asks; the default answer "no" declines choosing a folder,
        // and the automatic file is still written.
        QTest::newRow("pergunta e a resposta é não") << "" << true << true << true;
        // Only the exact lower-case "nao" skips the question, so "NAO" behaves like the unset key.
        QTest::newRow("NAO em maiúsculas ainda pergunta") << "NAO" << true << true << true;
        // Permission refused: one warning per closing, no file, and the closing itself is not
        // blocked.
        QTest::newRow("sem permissão") << "nao" << false << false << false;
    }
    void backupAoFechar() {
        QFETCH(QString, perguntar);
        QFETCH(bool, permitido);
        QFETCH(bool, perguntou);
        QFETCH(bool, gerou);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // For the empty value configurar is skipped so the key is absent, not stored as an empty
        // string.
        if (!perguntar.isEmpty())
            pasta.configurar(QStringLiteral("Outras_Config"), QStringLiteral("ChecaPeguntarBackup"),
                             perguntar);
        // The checker refuses only the backup action and allows every other one, so only the
        // closing backup is affected.
        if (!permitido)
            definirVerificadorDePermissao([](const QString& acao) {
                return acao != QLatin1String("RealizarBackupDoBancoDeDados");
            });
        ScopedMessageBoxes caixas;
        // Every question box is answered "no" unless a test queues answers.
        caixas.boxes.defaultAnswer = false;

        // Two closings on the same day write the same file.
        QWidget principal;
        // Both calls use the same date, so the second writes the same path; the directory check
        // further down expects exactly one file, which proves it was overwritten and not
        // duplicated.
        chamarPerguntarBackup(&principal);
        chamarPerguntarBackup(&principal);

        // The expected file name is derived from today's date, the same date both closings used.
        const QString arquivo = manutencao::arquivoBackupAutomatico(QDate::currentDate());
        QCOMPARE(QFile::exists(arquivo), gerou);
        QList<MessageBoxes::Kind> tipos;
        for (const auto& c : caixas.boxes.shown) tipos << c.kind;
        // One question per closing, hence two entries; only the first box's caption and text are
        // checked.
        if (perguntou) {
            QCOMPARE(tipos, (QList<MessageBoxes::Kind>{MessageBoxes::Kind::Question,
                                                       MessageBoxes::Kind::Question}));
            QCOMPARE(caixas.boxes.shown[0].caption,
                     QStringLiteral("Realizar procedimento de Backup"));
            QVERIFY(caixas.boxes.shown[0].text.endsWith(
                QStringLiteral("Deseja escolher a pasta para salvar o seu backup?")));
        } else if (!permitido) {
            // One warning per closing, in the same text and caption both times.
            QCOMPARE(tipos, (QList<MessageBoxes::Kind>{MessageBoxes::Kind::Warning,
                                                       MessageBoxes::Kind::Warning}));
            QCOMPARE(caixas.boxes.shown[0].text, QString::fromUtf8(TEXTO_SEM_PERMISSAO));
            QCOMPARE(caixas.boxes.shown[0].caption,
                     QStringLiteral("Vorn Salão de Beleza - Mensagem"));
        } else {
            // No question and permission granted: the backup is made silently.
            QCOMPARE(tipos, QList<MessageBoxes::Kind>{});
        }
        if (gerou) {
            // Hidden files are listed too, so a leftover temporary file beside the backup would
            // also break the one-file comparison.
            QCOMPARE(QDir(QFileInfo(arquivo).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QFileInfo(arquivo).fileName()});
            // Preparing a restore of the file against formBanco's target proves the written file
            // is a usable backup; the prepared restore is then discarded so nothing is applied.
            const manutencao::RestauracaoPreparada p =
                manutencao::prepararRestauracao(arquivo, formBanco->alvo());
            QVERIFY2(p.ok, qPrintable(p.erro + p.detalhes));
            manutencao::descartarRestauracao(p);
        }
    }

    // A closing backup that failed after the program had gone is told at the next start, once,
    // with its reason; one that succeeded says nothing.
    void falhaDoBackupDeEncerramentoNaAbertura() {
        // conectar is not called here, so this test runs without a database connection.
        teste::PastaPrograma pasta(false);
        ScopedMessageBoxes caixas;
        QWidget principal;
        // The result file's folder is created first because QFile does not create missing
        // directories when opening for writing.
        QVERIFY(QDir().mkpath(QFileInfo(manutencao::resultadoDoBackupDeEncerramento()).absolutePath()));
        // Each call truncates and rewrites the result file; the first line is the outcome and the
        // second the path or the failure reason.
        const auto resultado = [](const QByteArray& texto) {
            QFile f(manutencao::resultadoDoBackupDeEncerramento());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(texto);
        };
        // A successful result: the start reads it and shows nothing.
        resultado("ok\n/backups/2026/copia.fbk");
        avisarBackupDeEncerramento(&principal);
        QCOMPARE(caixas.boxes.shown.size(), 0);
        // A failed result: two starts in a row must produce a single warning, so the result is
        // told only once.
        resultado("falhou\nO disco está cheio.");
        avisarBackupDeEncerramento(&principal);
        avisarBackupDeEncerramento(&principal);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, MessageBoxes::Kind::Warning);
        // The reason is appended after two carriage returns at the end of the fixed text.
        QVERIFY2(caixas.boxes.shown[0].text.endsWith(QStringLiteral("o backup anterior continua guardado.\r\rO disco está cheio.")),
                 qPrintable(caixas.boxes.shown[0].text));
        // No closing backup running: the start goes on at once, without a window.
        esperarBackupDeEncerramento(&principal);
        // The count is still 1: waiting for a closing backup that is not running added no box.
        QCOMPARE(caixas.boxes.shown.size(), 1);
    }

    // From the running program: the backup chosen at closing time, then the restore from the
    // menu window; the program restarts and finds the data as it was.
    void backupERestauracaoPelasJanelas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::inserirDadosDoSalao(formBanco->Banco());
        // Snapshot taken before any backup; it is compared with the data read after the simulated
        // restart.
        const QStringList antes = teste::fotografiaDoSalao(formBanco->Banco());
        // The chosen path has a space and accented characters in both the folder and the file
        // name, so they must survive the whole round trip.
        const QString escolhido = pasta.caminho(QStringLiteral("pen drive/cópia do salão.fbk"));
        // The folder must exist for the file dialog to accept a name inside it.
        QVERIFY(QDir().mkpath(QFileInfo(escolhido).absolutePath()));

        ScopedMessageBoxes caixas;
        // The single queued "yes" answers the question about choosing a folder.
        caixas.boxes.answers = {true};
        QWidget principal;
        {
            // DialogoArquivo lives only in this block, so it stops serving file dialogs before the
            // checks below.
            teste::DialogoArquivo dialogo(escolhido);
            chamarPerguntarBackup(&principal);
            QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
        }
        QVERIFY(QFile::exists(escolhido));
        // Two boxes: the question, then the success message quoting the chosen path.
        QCOMPARE(caixas.boxes.shown.size(), 2);
        QCOMPARE(caixas.boxes.shown[1].kind, MessageBoxes::Kind::Information);
        QCOMPARE(caixas.boxes.shown[1].text,
                 QStringLiteral("Backup realizado com sucesso!\r\rArquivo: \"%1\"").arg(escolhido));
        // The chosen folder is remembered in the local settings; the restore window below must
        // open its dialog there.
        QCOMPARE(configLocal().readString(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta")),
                 QFileInfo(escolhido).absolutePath());

        // Clients are deleted after the backup, so equal snapshots after the restart can only come
        // from the restore.
        QSqlQuery(formBanco->Banco()).exec(QStringLiteral("DELETE FROM CLIENTES"));
        // Recorded boxes are cleared so indexes 0 and 1 refer to the restore's question and
        // result.
        caixas.boxes.clear();
        caixas.boxes.answers = {true};
        {
            TformModuloBackup janela;
            janela.show();
            // The dialog is looked up before the click and checked afterwards: its directory must
            // be the folder remembered from the backup.
            auto* aberto = janela.findChild<QFileDialog*>(QStringLiteral("OpenDialog"));
            teste::DialogoArquivo dialogo(escolhido);
            QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("bntRestore")),
                              Qt::LeftButton);
            QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
            QCOMPARE(aberto->directory().absolutePath(), QFileInfo(escolhido).absolutePath());
        }
        // A successful restore asks for exactly one restart.
        QCOMPARE(reinicios, 1);
        QCOMPARE(caixas.boxes.shown.size(), 2);
        QCOMPARE(caixas.boxes.shown[0].kind, MessageBoxes::Kind::Question);
        // The confirmation names the target as localhost plus the test database path.
        QVERIFY(caixas.boxes.shown[0].text.contains(
            QStringLiteral("O arquivo será restaurado para: localhost:") + pasta.banco()));
        QVERIFY2(caixas.boxes.shown[1].text.contains(QStringLiteral("foi restaurada com sucesso")),
                 qPrintable(caixas.boxes.shown[1].text));

        // The program as it starts again.
        delete formBanco;
        formBanco = nullptr;
        pasta.conectar();
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), antes);
    }

    // A file dialog that will not take the name is closed after a while: the window goes on
    // as if the restore had been cancelled, and the test is told why instead of waiting.
    void dialogoQueRecusaONomeNaoPrende() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        TformModuloBackup janela;
        janela.show();
        // This name is never created, so the dialog refuses it and DialogoArquivo reports the
        // refusal instead of an answer.
        const QString sumido = pasta.caminho(QStringLiteral("não existe.fbk"));
        {
            teste::DialogoArquivo dialogo(sumido, 20);
            QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("bntRestore")),
                              Qt::LeftButton);
            QVERIFY(!dialogo.respondido());
            QVERIFY2(dialogo.problema().contains(QStringLiteral("recusou \"%1\"").arg(sumido)),
                     qPrintable(dialogo.problema()));
        }
        // After the refusal: dialog hidden, no boxes, no restart, window still shown and the
        // database still open, the same as a cancelled restore.
        QVERIFY(!janela.findChild<QFileDialog*>(QStringLiteral("OpenDialog"))->isVisible());
        QCOMPARE(caixas.boxes.shown.size(), 0);
        QCOMPARE(reinicios, 0);
        QVERIFY(janela.isVisible());
        QVERIFY(formBanco->Banco().isOpen());
    }

    // The box kind is stored as an int so the column uses a plain type; "texto" is only the
    // expected start of the message.
    void testarConexao_data() {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        const int info = int(MessageBoxes::Kind::Information);
        QTest::newRow("banco do programa") << "SALAO_DADOS.FDB"
                                           << "0" << info << "Conectado com sucesso!";
        QTest::newRow("arquivo que não existe")
            << "NAO_EXISTE.FDB"
            << "0" << info << "Conexão mal sucedida, ocorreu o seguinte erro: \r";
        // An empty port is refused with a warning before any connection is tried.
        QTest::newRow("porta vazia")
            << "SALAO_DADOS.FDB"
            << "" << int(MessageBoxes::Kind::Warning) << "Informe a porta com números";
    }
    void testarConexao() {
        QFETCH(QString, banco);
        QFETCH(QString, porta);
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        TformModuloConfigBanco janela;
        janela.show();
        digitar(&janela, "ed_Database", pasta.caminho(banco));
        digitar(&janela, "ed_Port", porta);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("bntTestar")),
                          Qt::LeftButton);
        // Each click shows exactly one box, whatever the outcome.
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(int(caixas.boxes.shown[0].kind), tipo);
        QCOMPARE(caixas.boxes.shown[0].caption, legendaComVersaoDoisEspacos());
        QVERIFY2(caixas.boxes.shown[0].text.startsWith(texto),
                 qPrintable(caixas.boxes.shown[0].text));
        // For a failure the engine's reason follows the fixed prefix; requiring more than ten
        // extra characters shows a real reason was appended, not just the prefix.
        if (texto.startsWith(QStringLiteral("Conexão mal sucedida")))  // with the engine's own words
            QVERIFY(caixas.boxes.shown[0].text.size() > texto.size() + 10);
    }

    // "Confirmar" tests the settings first: good ones are written (a custom port unchanged)
    // and the program restarts; unreachable ones leave the file as it was.
    void confirmar_data() {
        QTest::addColumn<bool>("alcancavel");
        QTest::newRow("configurações corretas") << true;
        QTest::newRow("banco inalcançável") << false;
    }
    void confirmar() {
        QFETCH(bool, alcancavel);
        teste::PastaPrograma pasta;
        // A non-default port is written before connecting, so the window must load 3051 and
        // "Confirmar" must keep it.
        pasta.configurar(secao(), QStringLiteral("Port"), QStringLiteral("3051"));
        pasta.conectar();
        // Raw bytes of the settings file before the window opens; an unreadable file yields an
        // empty array.
        const QByteArray iniAntes = [&] {
            QFile f(pasta.caminho(QStringLiteral("config-local.ini")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        ScopedMessageBoxes caixas;
        TformModuloConfigBanco janela;
        janela.show();
        // The window starts from the stored settings: the custom port, the test database and the
        // protocol.
        QCOMPARE(janela.findChild<QLineEdit*>(QStringLiteral("ed_Port"))->text(),
                 QStringLiteral("3051"));
        QCOMPARE(janela.findChild<QLineEdit*>(QStringLiteral("ed_Database"))->text(),
                 pasta.banco());
        QCOMPARE(janela.findChild<QComboBox*>(QStringLiteral("ed_Protocol"))->currentText(),
                 QStringLiteral("firebird-2.5"));
        // A path under a folder that does not exist makes the test connection fail.
        if (!alcancavel)
            digitar(&janela, "ed_Database", pasta.caminho(QStringLiteral("sumiu/SALAO_DADOS.FDB")));
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("bntOK")), Qt::LeftButton);

        const plataforma::IniFile ini = configLocal();
        if (alcancavel) {
            QCOMPARE(reinicios, 1);
            // Two boxes on success; only the second, saying the settings were applied, is checked.
            QCOMPARE(caixas.boxes.shown.size(), 2);
            QVERIFY(caixas.boxes.shown[1].text.startsWith(
                QStringLiteral("As novas configurações foram aplicadas")));
            // Every connection key is written, the custom port kept and the host, user, password
            // and protocol stored with their expected values.
            QCOMPARE(ini.readString(secao(), QStringLiteral("Port")), QStringLiteral("3051"));
            QCOMPARE(ini.readString(secao(), QStringLiteral("Database")), pasta.banco());
            QCOMPARE(ini.readString(secao(), QStringLiteral("HostName")),
                     QStringLiteral("localhost"));
            QCOMPARE(ini.readString(secao(), QStringLiteral("User")), QStringLiteral("SYSDBA"));
            QCOMPARE(ini.readString(secao(), QStringLiteral("Password")),
                     QStringLiteral("quartzpin"));
            QCOMPARE(ini.readString(secao(), QStringLiteral("Protocol")),
                     QStringLiteral("firebird-2.5"));
            // On success the window closes after asking for the restart.
            QVERIFY(!janela.isVisible());
        } else {
            QCOMPARE(reinicios, 0);
            // A single box, the connection failure, and the settings file is compared byte for
            // byte with its earlier contents.
            QCOMPARE(caixas.boxes.shown.size(), 1);
            QVERIFY(caixas.boxes.shown[0].text.startsWith(QStringLiteral("Conexão mal sucedida")));
            QFile f(pasta.caminho(QStringLiteral("config-local.ini")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), iniAntes);
            QVERIFY(janela.isVisible());
        }
    }

    // A new installation by hand: the window names the empty backup, restores it where the
    // settings point, restarts; closed without a connection, it ends the program.
    void primeiraExecucaoPelaRestauracao() {
        // No connection is made, as on a first run without a database.
        teste::PastaPrograma pasta(false);
        ScopedMessageBoxes caixas;
        // Each question is answered "yes", including the restore confirmation.
        caixas.boxes.answers = {true};
        TformModuloConfigBanco janela;
        janela.show();
        // The hint box is shown as soon as the window opens and names the empty backup inside the
        // program folder.
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].text,
                 QStringLiteral(
                     "Caso seja a primeira execução do programa clique no botão de restauração e "
                     "selecione o arquivo \"%1\"")
                     .arg(pasta.caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk"))));
        QVERIFY(janela.windowTitle().endsWith(
            QStringLiteral(" - Configuração da conexão com o Banco de Dados ::.")));

        // With copies a restore left of the missing database, the window points at them.
        {
            // An empty file whose name has the "_anterior_" pattern is enough for the window to
            // offer it instead of the first-run hint.
            const QString anterior =
                pasta.caminho(QStringLiteral("SALAO_DADOS_anterior_2026_12_10_18_30_00.FDB"));
            QFile f(anterior);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // A separate recorder in this inner scope counts the second window's box, so outras
            // holds that single box.
            ScopedMessageBoxes outras;
            TformModuloConfigBanco comCopias;
            comCopias.show();
            QCOMPARE(outras.boxes.shown.size(), 1);
            QVERIFY2(outras.boxes.shown[0].text.contains(QStringLiteral("há cópias dele")) &&
                         outras.boxes.shown[0].text.contains(anterior) &&
                         !outras.boxes.shown[0].text.contains(QStringLiteral("primeira execução")),
                     qPrintable(outras.boxes.shown[0].text));
            // The extra file is removed and the termination flag cleared so the outer window
            // continues exactly as before this block.
            comCopias.hide();
            QFile::remove(anterior);
            plataforma::clearTerminationRequest();
        }

        {
            // Restoring the empty backup through the dialog creates the program's database where
            // the settings point.
            teste::DialogoArquivo dialogo(pasta.caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk")));
            QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("bntRestore")),
                              Qt::LeftButton);
            QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
        }
        // One restart request after the restore; bancoDoPrograma then confirms the database at
        // pasta.banco() and puts its reason in motivo if it fails.
        QCOMPARE(reinicios, 1);
        QString motivo;
        plataforma::FirebirdTarget banco;
        banco.database = pasta.banco();
        QVERIFY2(manutencao::bancoDoPrograma(banco, &motivo), qPrintable(motivo));
        QVERIFY(!janela.isVisible());
    }

    // Closed without a connected database (the connect step failed), the window ends the program.
    void fecharSemConexaoEncerra() {
        teste::PastaPrograma pasta(false);
        ScopedMessageBoxes caixas;
        TformModuloConfigBanco janela;
        janela.show();
        // Cancel is clicked without a working connection, so the window closes and asks for the
        // program to end.
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("bntCancelar")),
                          Qt::LeftButton);
        QVERIFY(!janela.isVisible());
        QVERIFY(plataforma::terminationRequested());
        // The request is consumed so it does not end later tests.
        consumirEncerramento();
    }

    // A second copy of the program could not open the database another one holds, and reaches
    // the restore through the connection settings window: the restore is refused, told, and
    // the database under the first copy keeps its file; closing the window ends the copy.
    void restauracaoDeUmaSegundaCopiaRecusada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::inserirDadosDoSalao(formBanco->Banco());
        const QString copia = pasta.caminho(QStringLiteral("copia.fbk"));
        // A backup of the filled database, made while this copy still holds it, is the file the
        // refused restore will try to apply.
        QVERIFY(manutencao::realizarBackup(formBanco->alvo(), copia, false).ok);
        const QStringList antes = teste::fotografiaDoSalao(formBanco->Banco());
        // This copy's connection is closed so only the other program holds the database file.
        formBanco->Banco().close();
        // The file list and the database's inode are recorded: a restore that replaced or renamed
        // the file would change one of them.
        const QStringList arquivosAntes = QDir(pasta.caminho()).entryList(QDir::Files);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(pasta.banco()).constData(), &st), 0);
        const ino_t inodeAntes = st.st_ino;

        // OutroPrograma opens the database as a separate holder; while it does, this copy's open
        // fails, as checked next.
        teste::OutroPrograma primeiraCopia(pasta.banco());
        QVERIFY(primeiraCopia.aberto());
        QVERIFY(!formBanco->Banco().open());  // this copy is refused at start-up

        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {true};
        TformModuloConfigBanco janela;
        janela.show();
        {
            teste::DialogoArquivo dialogo(copia);
            QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("bntRestore")),
                              Qt::LeftButton);
            QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
        }
        // No restart, and two boxes: the confirmation, then an error saying another program on
        // this computer has the file open.
        QCOMPARE(reinicios, 0);
        QCOMPARE(caixas.boxes.shown.size(), 2);
        QCOMPARE(caixas.boxes.shown[1].kind, MessageBoxes::Kind::Error);
        QVERIFY2(caixas.boxes.shown[1].text.contains(
                     QStringLiteral("aberto por outro programa neste computador")),
                 qPrintable(caixas.boxes.shown[1].text));
        QVERIFY(janela.isVisible());
        // Closing the settings window without a connection ends this copy; the request is then
        // consumed.
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("bntCancelar")),
                          Qt::LeftButton);
        QVERIFY(plataforma::terminationRequested());
        consumirEncerramento();

        // With the other holder gone, same inode, same files and the same snapshot prove the
        // database was left untouched.
        primeiraCopia.fechar();
        QCOMPARE(::stat(QFile::encodeName(pasta.banco()).constData(), &st), 0);
        QCOMPARE(st.st_ino, inodeAntes);
        QCOMPARE(QDir(pasta.caminho()).entryList(QDir::Files), arquivosAntes);
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), antes);
    }
};

VORN_TEST_MAIN(TesteJanelasBackup)
#include "tst_janelasBackup.moc"
