#pragma once
// The objects of one kind alive in the process, for work that must reach each of them: a
// reconnection opens again what was open on the connection it replaced.

#include <QMutex>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <vector>

namespace plataforma {

template <typename T>
class Vivos {
public:
    void entrou(T* objeto) {
        QMutexLocker trava(&m_trava);
        m_objetos.push_back(objeto);
    }
    void saiu(T* objeto) {
        QMutexLocker trava(&m_trava);
        m_objetos.erase(std::remove(m_objetos.begin(), m_objetos.end(), objeto), m_objetos.end());
    }
    // Those living in the calling thread that pass the filter.
    template <typename Filtro>
    std::vector<QPointer<T>> destaLinha(Filtro&& filtro) {
        std::vector<QPointer<T>> out;
        QMutexLocker trava(&m_trava);
        for (T* o : m_objetos)
            if (o->thread() == QThread::currentThread() && filtro(*o)) out.emplace_back(o);
        return out;
    }

private:
    QMutex m_trava;
    std::vector<T*> m_objetos;
};

}  // namespace plataforma
