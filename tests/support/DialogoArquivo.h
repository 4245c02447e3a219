#pragma once
// Answers the file dialog an action opens by typing the file's path and pressing Enter, as a
// user would. It answers one dialog, only while it lives, and never for longer than its limit:
// a dialog that does not take the name in time is closed (the action goes on as if the user
// had cancelled it) and the reason is kept, so the test fails with it instead of waiting on a
// modal dialog forever.
//
//     teste::DialogoArquivo dialogo(arquivo);
//     QTest::mouseClick(botao, Qt::LeftButton);
//     QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace teste {

class DialogoArquivo {
public:
    explicit DialogoArquivo(const QString& arquivo, int limiteSegundos = 60)
        : m_arquivo(arquivo), m_limiteMs(qint64(limiteSegundos) * 1000) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tentar(); });
        m_timer.start(50);
    }
    DialogoArquivo(const DialogoArquivo&) = delete;
    DialogoArquivo& operator=(const DialogoArquivo&) = delete;
    ~DialogoArquivo() { m_timer.stop(); }

    // The dialog took the name and was accepted with this very file.
    bool respondido() const { return m_respondido; }
    // Why it was not: no dialog came, the dialog refused the name, or took another file.
    QString problema() const {
        if (m_respondido) return {};
        if (!m_problema.isEmpty()) return m_problema;
        if (!m_dialogo && !m_viuDialogo)
            return QStringLiteral("nenhum diálogo de arquivo foi aberto para \"%1\"").arg(m_arquivo);
        return QStringLiteral("o diálogo de arquivo não aceitou \"%1\"").arg(m_arquivo);
    }

private:
    void desistir(const QString& motivo) {
        m_problema = motivo;
        m_timer.stop();
        if (m_dialogo) m_dialogo->reject();
    }

    void tentar() {
        QWidget* ativa = QApplication::activeModalWidget();
        // A box of the file dialog's own ("file not found" while its listing is still loading,
        // "replace it?"): it is answered no, and the name is typed again on the next turn.
        if (auto* caixa = qobject_cast<QMessageBox*>(ativa);
            caixa && qobject_cast<QFileDialog*>(caixa->parentWidget())) {
            m_ultimaCaixa = caixa->text();
            caixa->reject();
            if (++m_caixas > 20)
                desistir(QStringLiteral("o diálogo de arquivo recusou \"%1\" %2 vezes: %3")
                             .arg(m_arquivo)
                             .arg(m_caixas)
                             .arg(m_ultimaCaixa));
            return;
        }
        auto* d = qobject_cast<QFileDialog*>(ativa);
        if (!d) return;
        if (d != m_dialogo) {
            m_dialogo = d;
            m_viuDialogo = true;
            m_relogio.start();
            QObject::connect(d, &QFileDialog::filesSelected, &m_timer,
                             [this](const QStringList& arquivos) {
                                 m_timer.stop();
                                 m_respondido =
                                     arquivos.size() == 1 &&
                                     QFileInfo(arquivos.constFirst()) == QFileInfo(m_arquivo);
                                 if (!m_respondido)
                                     m_problema =
                                         QStringLiteral("o diálogo de arquivo escolheu \"%1\" em "
                                                        "vez de \"%2\"")
                                             .arg(arquivos.join(QStringLiteral("\", \"")),
                                                  m_arquivo);
                             });
        }
        if (m_relogio.elapsed() > m_limiteMs) {
            desistir(QStringLiteral("o diálogo de arquivo não aceitou \"%1\" em %2 s%3")
                         .arg(m_arquivo)
                         .arg(m_limiteMs / 1000)
                         .arg(m_ultimaCaixa.isEmpty() ? QString()
                                                      : QStringLiteral(" (") + m_ultimaCaixa +
                                                            QLatin1Char(')')));
            return;
        }
        auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nome || m_digitando) return;
        // Typed from a turn of its own: a box the dialog raises on Enter runs its own event
        // loop inside the key press, and this timer must be free to answer it.
        m_digitando = true;
        QTimer::singleShot(0, &m_timer, [this, nome = QPointer<QLineEdit>(nome)] {
            if (nome && m_timer.isActive()) {
                nome->setText(m_arquivo);
                QTest::keyClick(nome, Qt::Key_Return);
            }
            m_digitando = false;
        });
    }

    QString m_arquivo;
    qint64 m_limiteMs;
    QTimer m_timer;
    QPointer<QFileDialog> m_dialogo;
    bool m_viuDialogo = false;
    QElapsedTimer m_relogio;
    bool m_respondido = false;
    QString m_problema;
    int m_caixas = 0;
    bool m_digitando = false;
    QString m_ultimaCaixa;
};

}  // namespace teste
