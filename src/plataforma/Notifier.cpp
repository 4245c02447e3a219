#include "Notifier.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <atomic>
#include <utility>
#include <vector>

#include "Transaction.h"

namespace plataforma {

namespace {

using Aviso = std::pair<Entidade, qint64>;

// What the open transaction of each connection of this thread announced so far, in order.
struct Pendentes {
    std::vector<Aviso> ordem;
    QSet<int> inteiras;  // entities announced with code 0: their other codes add nothing
    QSet<QPair<int, qint64>> vistos;
};

QHash<QString, Pendentes>& pendentes() {
    thread_local QHash<QString, Pendentes> p;
    return p;
}

std::atomic<quint64> g_enviados{0};
quint64 g_emEntrega = 0;  // read and written in the notifier's thread only

void entregar(std::vector<Aviso> avisos) {
    if (avisos.empty()) return;
    const quint64 numero = ++g_enviados;
    QMetaObject::invokeMethod(
        &Notifier::instance(),
        [avisos = std::move(avisos), numero] {
            const quint64 antes = std::exchange(g_emEntrega, numero);
            for (const auto& [entidade, codigo] : avisos) emit Notifier::instance().changed(entidade, codigo);
            g_emEntrega = antes;
        },
        Qt::QueuedConnection);
}

}  // namespace

quint64 Notifier::ultimoEnviado() { return g_enviados.load(); }

quint64 Notifier::emEntrega() { return g_emEntrega; }

Notifier& Notifier::instance() {
    // Lives as long as the program, in the thread of its event loop, whichever thread (a
    // workstation simulated by a worker) announced first.
    static Notifier* n = [] {
        auto* criado = new Notifier;
        if (QCoreApplication* app = QCoreApplication::instance()) criado->moveToThread(app->thread());
        return criado;
    }();
    return *n;
}

void Notifier::announce(const QString& connectionName, Entidade entidade, qint64 codigo) {
    if (!Transaction::isActive(connectionName)) {
        entregar({{entidade, codigo}});
        return;
    }
    auto& todas = pendentes();
    const bool primeiro = !todas.contains(connectionName);
    Pendentes& p = todas[connectionName];
    const int e = int(entidade);
    if (p.inteiras.contains(e) || p.vistos.contains({e, codigo})) return;
    if (codigo == 0) p.inteiras.insert(e);
    p.vistos.insert({e, codigo});
    p.ordem.emplace_back(entidade, codigo);
    if (!primeiro) return;
    Transaction::onCommit(connectionName, [connectionName] {
        Pendentes tomados = pendentes().take(connectionName);
        std::vector<Aviso> avisos;
        for (const auto& a : tomados.ordem)
            if (a.second == 0 || !tomados.inteiras.contains(int(a.first))) avisos.push_back(a);
        entregar(std::move(avisos));
    });
    Transaction::onRollback(connectionName, [connectionName] { pendentes().remove(connectionName); });
}

}  // namespace plataforma
