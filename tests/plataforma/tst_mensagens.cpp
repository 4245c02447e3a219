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
};

VORN_TEST_MAIN(TesteMensagens)
#include "tst_mensagens.moc"
