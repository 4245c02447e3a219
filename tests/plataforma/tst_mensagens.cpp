#include <QMessageBox>
#include <QTimer>

#include "MessageBoxes.h"
#include "TestePrograma.h"

class TesteMensagens : public QObject {
    Q_OBJECT

private slots:
    // The program's texts break lines with carriage returns; the real box shows them as
    // line breaks.
    void quebrasDeLinhaComRetornoDeCarro() {
        QString mostrado;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            mostrado = box->text();
            box->accept();
        });
        plataforma::mensagens().warning(QStringLiteral("Mensagem"),
                                        QStringLiteral("primeira\rsegunda\r\rterceira\r\nquarta"));
        QCOMPARE(mostrado, QStringLiteral("primeira\nsegunda\n\nterceira\nquarta"));
    }

    // Captions are exactly what the program sets: Qt's display name, which Qt appends to every
    // caption on Linux, stays unset; the plain box carries the application's title.
    void legendasSemNomeAcrescentado() {
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QString legenda;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            legenda = box->windowTitle();
            box->accept();
        });
        plataforma::mensagens().plain(QStringLiteral("ATENÇÃO: Senha Incorreta!"));
        QCOMPARE(legenda, QStringLiteral(".:: Vorn Salão de Beleza ::."));
        QCOMPARE(plataforma::applicationTitle(), QStringLiteral(".:: Vorn Salão de Beleza ::."));
    }
};

VORN_TEST_MAIN(TesteMensagens)
#include "tst_mensagens.moc"
