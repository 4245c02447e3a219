/*
 * Subscribes a window to change notices for some entities. Notices from Notifier are filtered by
 * entity, stored once each and batched. The batch goes to the window's update callback once the
 * window is not busy; while it is busy, a 250 ms timer and the window's activation try again.
 * atualizada records the last batch sent, so notices the window's refresh already covered are
 * dropped.
 */
#include "Assinatura.h"

#include <QApplication>
#include <QEvent>

namespace plataforma {

Assinatura::Assinatura(QWidget* janela, std::initializer_list<Entidade> entidades, Atualizar atualizar)
    : QObject(janela), m_janela(janela), m_atualizar(std::move(atualizar)) {
    for (Entidade e : entidades) m_entidades.insert(int(e));
    connect(&Notifier::instance(), &Notifier::changed, this, &Assinatura::aoMudar);
    // Once the edit or the dialog is over: when the window is active again, or at the latest
    // at the next look.
    m_tentarDeNovo.setInterval(250);
    connect(&m_tentarDeNovo, &QTimer::timeout, this, &Assinatura::retomar);
    // The filter sits on the top-level window, since that is what receives WindowActivate.
    if (janela) janela->window()->installEventFilter(this);
}

bool Assinatura::ocupada() const {
    if (m_ocupada && m_ocupada()) return true;
    if (!m_sobDialogos || !m_janela) return false;
    QWidget* modal = QApplication::activeModalWidget();
    // Busy under a modal widget that is neither this window's top level nor one of its ancestors:
    // a dialog opened by another window blocks, and one opened from this window does too.
    return modal && modal != m_janela->window() && !modal->isAncestorOf(m_janela);
}

void Assinatura::aoMudar(Entidade entidade, qint64 codigo) {
    if (!m_entidades.contains(int(entidade))) return;
    // lote is the batch now being delivered, 0 when none. Batches up to m_coberto came before the
    // window's last refresh and are skipped.
    if (const quint64 lote = Notifier::emEntrega(); lote != 0 && lote <= m_coberto) return;
    const Aviso aviso{entidade, codigo};
    if (!m_pendentes.contains(aviso)) m_pendentes.append(aviso);
    // The notices of one commit come in one turn of the event loop: handed over together.
    if (m_agendada) return;
    m_agendada = true;
    // Bound to this, so it never runs after the subscription is destroyed.
    QTimer::singleShot(0, this, [this] {
        m_agendada = false;
        retomar();
    });
}

void Assinatura::retomar() {
    if (m_pendentes.isEmpty() || !m_janela) {
        m_tentarDeNovo.stop();
        return;
    }
    if (ocupada()) {
        if (!m_tentarDeNovo.isActive()) m_tentarDeNovo.start();
        return;
    }
    m_tentarDeNovo.stop();
    // exchange empties the pending list before the callback runs, so notices that arrive during it
    // start a new batch.
    m_atualizar(std::exchange(m_pendentes, {}));
}

void Assinatura::atualizada() {
    // Records the newest batch sent, so notices of batches up to it that are still arriving are
    // dropped by aoMudar.
    m_coberto = Notifier::ultimoEnviado();
    m_pendentes.clear();
    m_tentarDeNovo.stop();
}

void Assinatura::janelaAtualizada(QObject* janela) {
    if (!janela) return;
    // Direct children only, since the constructor makes each subscription a child of its window.
    for (Assinatura* a : janela->findChildren<Assinatura*>(Qt::FindDirectChildrenOnly)) a->atualizada();
}

bool Assinatura::eventFilter(QObject* o, QEvent* e) {
    // Returns the base result, so no event is ever eaten.
    if (e->type() == QEvent::WindowActivate && !m_pendentes.isEmpty())
        QTimer::singleShot(0, this, &Assinatura::retomar);
    return QObject::eventFilter(o, e);
}

}  // namespace plataforma
