#pragma once
// A walk through the windows the program opens: each main menu item is triggered in turn;
// each modal window that shows is checked once it has settled, then the buttons that open a
// further window without changing anything are pressed one by one (once per window name),
// then it is closed. Every window is checked by the caller's routine.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <functional>

namespace teste {

// Buttons and menu items that open a further window without changing anything, pressed once
// in each window that has them, so the windows they open are checked too.
inline const QStringList kAbremJanelas = {
    QStringLiteral("bntCadastrar"),        // a search: the register, for a new row (cancelled)
    QStringLiteral("bntNovaEntrada"),      // cash book: a new entry (cancelled)
    QStringLiteral("AdicionarApenasUmLanamento1"),    // receivables and payables: one entry
    QStringLiteral("AdicionarLanamentosemParcelas1"), // and an instalment plan
    QStringLiteral("Button2"),             // attendance list: a new attendance
    QStringLiteral("btnServicos"),         // attendance: the services sold
    QStringLiteral("btnProdutos"),         // and the products
    QStringLiteral("bntGerarCarne"),       // generator: booklets, receipt, change
    QStringLiteral("bntGerarRecibo"),
    QStringLiteral("bntCalcularTroco"),
    QStringLiteral("bntTestar"),
};

// The buttons that close a window without changing anything.
inline const QStringList kFecham = {QStringLiteral("bntCancelarEdicao"), QStringLiteral("bntCancelar"),
                             QStringLiteral("bntFechar"), QStringLiteral("Button1"), QStringLiteral("bntDepois")};

// Walks the windows: each modal window that shows is checked once it has settled, then the
// buttons of kAbremJanelas it has are pressed one by one (once per window name), then it is
// closed.
class Passeio : public QObject {
public:
    // Checks a settled window; returns what is wrong with it.
    explicit Passeio(std::function<QStringList(QWidget*)> conferir) : m_conferir(std::move(conferir)) {}
    QStringList problemas;
    QStringList vistas;  // class names of the windows checked
    QStringList presas;  // windows that would not close

    void percorrer(const QList<QAction*>& itens) {
        m_itens = itens;
        QTimer relogio;
        relogio.setInterval(40);
        connect(&relogio, &QTimer::timeout, this, [this] { passo(); });
        relogio.start();
        m_laco.exec();
    }

private:
    struct Estado {
        int ticks = 0;
        QStringList aAbrir;
        int tentativasDeFechar = 0;
    };
    std::function<QStringList(QWidget*)> m_conferir;
    QList<QAction*> m_itens;
    QHash<QWidget*, Estado> m_janelas;
    QSet<QString> m_classesAbertas;  // windows (by name) whose openers were pressed already
    QEventLoop m_laco;
    int m_total = 0;

    void passo() {
        if (++m_total > 1500) {  // a minute: something is stuck
            problemas << QStringLiteral("o passeio não terminou");
            m_laco.quit();
            return;
        }
        if (QApplication::activePopupWidget()) {
            QApplication::activePopupWidget()->close();
            return;
        }
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            if (m_itens.isEmpty()) {
                m_laco.quit();
                return;
            }
            QAction* a = m_itens.takeFirst();
            QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
            return;
        }
        // Qt's own dialogs carry Qt's captions: the employee chooser is answered with its
        // first name so the window it leads to opens.
        if (w->inherits("QInputDialog")) {
            QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
            return;
        }
        if (!m_janelas.contains(w))  // a window freed later may come back at the same address
            connect(w, &QObject::destroyed, this, [this, w] { m_janelas.remove(w); });
        Estado& e = m_janelas[w];
        if (++e.ticks == 3) {  // settled: its start-up timers have run
            const QString classe = QString::fromLatin1(w->metaObject()->className());
            vistas << classe;
            problemas << m_conferir(w);
            if (!m_classesAbertas.contains(w->objectName())) {
                m_classesAbertas.insert(w->objectName());
                for (const QString& nome : kAbremJanelas) e.aAbrir << nome;
            }
            return;
        }
        if (e.ticks < 3) return;
        while (!e.aAbrir.isEmpty()) {
            const QString nome = e.aAbrir.takeFirst();
            if (auto* b = w->findChild<QAbstractButton*>(nome); b && b->isVisibleTo(w) && b->isEnabled()) {
                QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
            if (auto* a = w->findChild<QAction*>(nome); a && a->isVisible() && a->isEnabled()) {
                QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
                return;
            }
        }
        if (++e.tentativasDeFechar > 20) {
            presas << QString::fromLatin1(w->metaObject()->className());
            if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
            else w->hide();
            return;
        }
        if (e.tentativasDeFechar % 4 == 1) {
            QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
        } else if (e.tentativasDeFechar % 4 == 3) {
            // A window that closes only through its own button ("Cancelar", "Fechar").
            for (const QString& nome : kFecham)
                if (auto* b = w->findChild<QAbstractButton*>(nome); b && b->isVisibleTo(w) && b->isEnabled()) {
                    QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                    break;
                }
        }
    }
};

}  // namespace teste
