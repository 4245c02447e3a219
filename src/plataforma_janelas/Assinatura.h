#pragma once
// A window's subscription to the change notices (Notifier.h): when entities it shows
// changed, `atualizar` runs once with the notices that came together (each entity and code
// once; code 0: read everything again). Never while the window is busy: while its own check
// says a row is being edited, or while a dialog opened over it is on screen, the notices wait
// and are handed over when it is free again.

#include <QObject>
#include <QPointer>
#include <QList>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

#include "Notifier.h"

namespace plataforma {

class Assinatura : public QObject {
    Q_OBJECT
public:
    struct Aviso {
        Entidade entidade;
        qint64 codigo;
        bool operator==(const Aviso&) const = default;
    };
    using Atualizar = std::function<void(const QList<Aviso>& avisos)>;

    // Lives as long as the window (its parent).
    Assinatura(QWidget* janela, std::initializer_list<Entidade> entidades, Atualizar atualizar);

    // The window's own "a row is being edited" check.
    void definirOcupada(std::function<bool()> ocupada) { m_ocupada = std::move(ocupada); }
    // Whether a dialog over the window holds the notices back (on unless switched off, for a
    // window that only shows figures, as the main window's notices).
    void adiarSobDialogos(bool sim) { m_sobDialogos = sim; }

    // Hands over the notices that waited, when the window is free now.
    void retomar();

    // The window read everything it shows again on its own (after its own save): the notices
    // sent out before that read, waiting or still on their way, are covered by it and dropped,
    // so the list is not read a second time for them. Marks each subscription of `janela`.
    void atualizada();
    static void janelaAtualizada(QObject* janela);
    bool temPendentes() const { return !m_pendentes.isEmpty(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool ocupada() const;
    void aoMudar(Entidade entidade, qint64 codigo);

    QPointer<QWidget> m_janela;
    QSet<int> m_entidades;
    Atualizar m_atualizar;
    std::function<bool()> m_ocupada;
    bool m_sobDialogos = true;
    QList<Aviso> m_pendentes;
    bool m_agendada = false;
    quint64 m_coberto = 0;  // the last batch of notices the window's own read covered
    QTimer m_tentarDeNovo;
};

}  // namespace plataforma
