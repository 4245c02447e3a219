// "Testar Conexão" against a server that accepts the connection and never answers: the
// attempt gives up by itself within the time limit, and "Cancelar" abandons it at once.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "Engine.h"
#include "MessageBoxes.h"
#include "Tarpit.h"
#include "TestePrograma.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uModuloConfigBanco.h"

using plataforma::ScopedMessageBoxes;

namespace {

// Focus and select-all before typing into the focused widget mimic a user replacing the text and
// also check that the field can take focus.
void digitar(QWidget* janela, const char* campo, const QString& texto) {
    auto* ed = janela->findChild<QLineEdit*>(QLatin1String(campo));
    QVERIFY(ed);
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), texto);
}

}  // namespace

class TesteTesteConexao : public QObject {
    Q_OBJECT

    void preencher(QWidget* janela, int porta) {
        // Keyboard focus exists only in an active window, so the window is activated and awaited
        // before focus is checked.
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        // The window opens with the database path in focus.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ed_Database"));
        digitar(janela, "ed_HostName", QStringLiteral("127.0.0.1"));
        digitar(janela, "ed_Port", QString::number(porta));
        digitar(janela, "ed_Database", QStringLiteral("/srv/firebird/SALAO_DADOS.FDB"));
    }

private slots:
    // An abandoned connection attempt may still be running on its thread; waiting here keeps it
    // from outliving the test.
    void cleanup() { plataforma::waitForBackgroundWork(); }

    void servidorQueNaoRespondeDesisteSozinho() {
        teste::Tarpit tarpit;
        // A positive port means the tarpit is listening; it accepts connections and never answers.
        QVERIFY(tarpit.porta() > 0);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        TformModuloConfigBanco janela;
        janela.show();
        preencher(&janela, tarpit.porta());
        teste::capturar(&janela, janela.objectName());
        QString progresso;
        // The timer fires while bntTestarClick is still running with its modal progress window,
        // which is the active modal widget at that moment.
        QTimer::singleShot(300, this, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                progresso = w->objectName();
                teste::capturar(w, w->objectName());
            }
        });
        // bntTestarClick returns false when the connection did not succeed; it returns only after
        // the attempt gives up by itself.
        QVERIFY(!janela.bntTestarClick());
        QCOMPARE(progresso, QStringLiteral("formTesteConexao"));
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].caption, legendaComVersaoDoisEspacos());
        // The message gives the host and the five-second limit after which the attempt stopped.
        QVERIFY2(caixas.boxes.shown[0].text.startsWith(QStringLiteral(
                     "Conexão mal sucedida, ocorreu o seguinte erro: \rO servidor \"127.0.0.1\" não foi "
                     "alcançado ou não respondeu em 5 segundos.")),
                 qPrintable(caixas.boxes.shown[0].text));
    }

    // "Cancelar" in the progress window: nothing is told, nothing saved, the window goes on;
    // the abandoned attempt ends by itself.
    void cancelarAbandonaATentativa() {
        teste::Tarpit tarpit;
        QVERIFY(tarpit.porta() > 0);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        TformModuloConfigBanco janela;
        janela.show();
        preencher(&janela, tarpit.porta());
        // Settings bytes before "Confirmar", to prove the abandoned attempt saved nothing.
        const QByteArray iniAntes = [&] {
            QFile f(pasta.caminho(QStringLiteral("config-local.ini")));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QString foco;
        // In the progress window the cancel button must have the focus, so Space, as a user would
        // press it, triggers it.
        QTimer::singleShot(300, this, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName() != QLatin1String("formTesteConexao")) return;
            QWidget* f = QApplication::focusWidget();
            foco = f ? f->objectName() : QString();
            if (f) QTest::keyClick(f, Qt::Key_Space);
        });
        QPushButton* confirmar = janela.findChild<QPushButton*>(QStringLiteral("bntOK"));
        // "Confirmar" first runs the same connection test, which opens the progress window the
        // timer acts on.
        QTest::mouseClick(confirmar, Qt::LeftButton);
        QCOMPARE(foco, QStringLiteral("bntCancelarTeste"));
        QVERIFY(caixas.boxes.shown.isEmpty());
        QVERIFY(janela.isVisible());
        QFile f(pasta.caminho(QStringLiteral("config-local.ini")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), iniAntes);
        // The attempt still runs on its own thread and ends by itself.
        plataforma::waitForBackgroundWork();
    }
};

VORN_TEST_MAIN(TesteTesteConexao)
#include "tst_testeConexao.moc"
