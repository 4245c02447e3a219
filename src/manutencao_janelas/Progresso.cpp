/*
 * Runs a job on a QThread while the calling thread spins a local QEventLoop that skips user input.
 * A modal progress window with no way to close it appears only if the job lasts past 400 ms. Lines
 * the job reports are posted to the window's text box as queued calls, so the widget is only
 * touched on the GUI thread. An exception from the job is caught on the worker, stored, and
 * rethrown to the caller after the thread has been joined and the window hidden.
 */
#include "Progresso.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace manutencao {

namespace {

// Closes only when the work is over: neither Esc nor the title bar end it.
class JanelaProgresso : public QDialog {
public:
    JanelaProgresso(QWidget* pai, const QString& titulo) : QDialog(pai) {
        setObjectName(QStringLiteral("formProgresso"));
        setWindowTitle(titulo);
        // CustomizeWindowHint with only WindowTitleHint gives a title bar without the close
        // button.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* rotulo = new QLabel(titulo, this);
        rotulo->setObjectName(QStringLiteral("lb_situacao"));
        auto* barra = new QProgressBar(this);
        barra->setObjectName(QStringLiteral("barraProgresso"));
        // A range of 0 to 0 makes the bar an endless busy indicator, because the work's length is
        // unknown.
        barra->setRange(0, 0);
        linhas = new QPlainTextEdit(this);
        linhas->setObjectName(QStringLiteral("ed_linhas"));
        linhas->setReadOnly(true);
        // Only the last 1000 reported lines are kept; older ones drop off the top.
        linhas->setMaximumBlockCount(1000);
        layout->addWidget(rotulo);
        layout->addWidget(barra);
        layout->addWidget(linhas);
        resize(560, 300);
    }
    // An empty reject swallows Esc and the close request, so the window ends only when the
    // function hides it.
    void reject() override {}
    QPlainTextEdit* linhas;
};

}  // namespace

void executarComProgresso(QWidget* pai, const QString& titulo,
                          const std::function<void(const plataforma::LineHandler&)>& trabalho) {
    JanelaProgresso janela(pai, titulo);
    JanelaProgresso* j = &janela;
    // Called from the worker thread: the text is copied into the queued lambda, which runs on the
    // window's thread.
    const plataforma::LineHandler linha = [j](const QString& texto) {
        QMetaObject::invokeMethod(
            j, [j, texto] { j->linhas->appendPlainText(texto); }, Qt::QueuedConnection);
    };
    std::exception_ptr falha;
    // The lambda captures trabalho, linha and falha by reference. They outlive it because the
    // function waits for the thread before returning.
    std::unique_ptr<QThread> t(QThread::create([&] {
        try {
            trabalho(linha);
        } catch (...) {
            falha = std::current_exception();
        }
    }));
    QEventLoop espera;
    // finished is delivered queued to this thread, so even a job that ends before exec starts
    // still quits the loop once it runs.
    QObject::connect(t.get(), &QThread::finished, &espera, &QEventLoop::quit);
    QTimer mostrar;
    mostrar.setSingleShot(true);
    QObject::connect(&mostrar, &QTimer::timeout, j, [j] { j->show(); });
    mostrar.start(400);
    t->start();
    // Clicks and keys wait until the work is over; painting and timers go on.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    // Joins the thread, so falha and anything trabalho wrote are complete before they are read.
    t->wait();
    mostrar.stop();
    janela.hide();
    if (falha) std::rethrow_exception(falha);
}

}  // namespace manutencao
