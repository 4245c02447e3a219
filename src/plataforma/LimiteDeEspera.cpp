#include "LimiteDeEspera.h"

#include <ibase.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace plataforma {

namespace {

using Relogio = std::chrono::steady_clock;

// The watcher: limits by id, each with its attachment and deadline. It sleeps until the
// nearest deadline and cancels the statements whose limit passed.
class Vigia {
public:
    static Vigia& instancia() {
        static Vigia v;
        return v;
    }

    std::uint64_t armar(isc_db_handle handle, Relogio::time_point prazo) {
        std::lock_guard<std::mutex> trava(m_mutex);
        if (!m_thread.joinable()) m_thread = std::thread([this] { rodar(); });
        const std::uint64_t id = ++m_proximo;
        m_limites.emplace(id, Limite{handle, prazo, false});
        m_cv.notify_one();
        return id;
    }

    // Removes the limit; true when it had fired. Holding the mutex, no cancel of this
    // limit can be on its way once this returns.
    bool desarmar(std::uint64_t id) {
        std::lock_guard<std::mutex> trava(m_mutex);
        const auto it = m_limites.find(id);
        if (it == m_limites.end()) return false;
        const bool disparou = it->second.disparou;
        m_limites.erase(it);
        return disparou;
    }

    ~Vigia() {
        {
            std::lock_guard<std::mutex> trava(m_mutex);
            m_parar = true;
            m_cv.notify_one();
        }
        if (m_thread.joinable()) m_thread.join();
    }

private:
    struct Limite {
        isc_db_handle handle;
        Relogio::time_point prazo;
        bool disparou;
    };

    void rodar() {
        std::unique_lock<std::mutex> trava(m_mutex);
        while (!m_parar) {
            Relogio::time_point proximo = Relogio::time_point::max();
            const auto agora = Relogio::now();
            for (auto& [id, l] : m_limites) {
                if (l.disparou) continue;
                if (l.prazo <= agora) {
                    // Asked under the mutex, so the statement's owner cannot have removed
                    // the limit (and moved on to other statements) in between.
                    ISC_STATUS_ARRAY status{};
                    isc_db_handle h = l.handle;
                    fb_cancel_operation(status, &h, fb_cancel_raise);
                    l.disparou = true;
                } else if (l.prazo < proximo) {
                    proximo = l.prazo;
                }
            }
            if (proximo == Relogio::time_point::max())
                m_cv.wait(trava);
            else
                m_cv.wait_until(trava, proximo);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread m_thread;
    std::map<std::uint64_t, Limite> m_limites;
    std::uint64_t m_proximo = 0;
    bool m_parar = false;
};

isc_db_handle handleDe(const QString& conexao) {
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (!db.isValid() || !db.isOpen() || !db.driver()) return 0;
    if (db.driverName() != QLatin1String("QIBASE")) return 0;
    // The driver hands out its attachment as the client library's handle type.
    const QVariant h = db.driver()->handle();
    if (h.metaType() != QMetaType::fromType<isc_db_handle>()) return 0;
    return *static_cast<const isc_db_handle*>(h.constData());
}

}  // namespace

LimiteDeEspera::LimiteDeEspera(const QString& conexao, std::chrono::milliseconds limite) {
    const isc_db_handle h = handleDe(conexao);
    if (!h) {
        m_encerrado = true;
        return;
    }
    m_handle = h;
    m_id = Vigia::instancia().armar(h, Relogio::now() + limite);
}

LimiteDeEspera::~LimiteDeEspera() { encerrar(); }

void LimiteDeEspera::encerrar() {
    if (m_encerrado) return;
    m_encerrado = true;
    m_estourou = Vigia::instancia().desarmar(m_id);
    if (m_estourou) {
        // The statement may have ended just before the cancel arrived; the engine would
        // then cancel the connection's next statement instead. Turning cancels off and on
        // again drops a pending one.
        ISC_STATUS_ARRAY status{};
        isc_db_handle h = m_handle;
        fb_cancel_operation(status, &h, fb_cancel_disable);
        fb_cancel_operation(status, &h, fb_cancel_enable);
    }
}

bool LimiteDeEspera::estourou() const {
    if (m_encerrado) return m_estourou;
    return false;
}

}  // namespace plataforma
