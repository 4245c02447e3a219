#include "Engine.h"

#include <ibase.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>
#include <linux/close_range.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <vector>

#include "Plataforma.h"
#include "StatusFirebird.h"

namespace plataforma {

// --- character type -----------------------------------------------------------------------

namespace {

bool isUtf8Name(const QByteArray& name) {
    const QByteArray n = name.toLower();
    return n.contains("utf-8") || n.contains("utf8");
}

bool localeExists(const QByteArray& name) {
    locale_t l = newlocale(LC_CTYPE_MASK, name.constData(), locale_t(0));
    if (l == locale_t(0)) return false;
    freelocale(l);
    return true;
}

}  // namespace

bool ensureUtf8CharacterType() {
    const QByteArray all = qgetenv("LC_ALL");
    const QByteArray ctype = qgetenv("LC_CTYPE");
    const QByteArray lang = qgetenv("LANG");
    const QByteArray effective =
        !all.isEmpty() ? all : !ctype.isEmpty() ? ctype : !lang.isEmpty() ? lang : QByteArray("C");
    if (isUtf8Name(effective)) return false;

    QByteArray language = effective;
    if (const qsizetype at = language.indexOf('@'); at >= 0) language.truncate(at);
    if (const qsizetype dot = language.indexOf('.'); dot >= 0) language.truncate(dot);
    QByteArray utf8 = (language == "C" || language == "POSIX" || language.isEmpty())
                          ? QByteArray("C.UTF-8")
                          : language + ".UTF-8";
    if (!localeExists(utf8)) utf8 = "C.UTF-8";

    if (!all.isEmpty()) {
        // LC_ALL would override the character type: its value moves to every other category.
        static const char* const categories[] = {
            "LANG",        "LC_NUMERIC", "LC_TIME",      "LC_COLLATE",     "LC_MONETARY",
            "LC_MESSAGES", "LC_PAPER",   "LC_NAME",      "LC_ADDRESS",     "LC_TELEPHONE",
            "LC_MEASUREMENT", "LC_IDENTIFICATION"};
        for (const char* c : categories) qputenv(c, all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_CTYPE", utf8);
    std::setlocale(LC_CTYPE, utf8.constData());
    return true;
}

// --- termination signals ------------------------------------------------------------------

namespace {

int signalPipe[2] = {-1, -1};
std::atomic<int> receivedSignal{0};

std::function<void(int)>& signalHandler() {
    static std::function<void(int)> h;
    return h;
}

extern "C" void onTerminationSignal(int number) {
    const int saved = errno;
    receivedSignal.store(number);
    const unsigned char byte = static_cast<unsigned char>(number);
    if (signalPipe[1] >= 0) {
        // Only async-signal-safe calls here: the event loop does the rest.
        const ssize_t written = ::write(signalPipe[1], &byte, 1);
        (void)written;
    }
    errno = saved;
}

// The Firebird client ends the engine on SIGINT and SIGTERM unless someone objects: the
// program ends it itself, after closing its windows and connections.
int vetoSignalShutdown(const int reason, const int mask, void*) {
    // Any value but 0 says no.
    if ((mask & fb_shut_confirmation) && reason == fb_shutrsn_signal) return 1;
    return 0;
}

}  // namespace

void handleTerminationSignals(std::function<void(int)> handler) {
    signalHandler() = std::move(handler);
    static bool installed = false;
    if (installed) return;
    installed = true;

    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, vetoSignalShutdown, fb_shut_confirmation, nullptr);

    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("handleTerminationSignals: pipe2 failed");
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read,
                                         QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char byte = 0;
        int last = 0;
        while (::read(signalPipe[0], &byte, 1) == 1) last = byte;
        if (last && signalHandler()) signalHandler()(last);
    });

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

void endOnTerminationSignal(int) {
    requestTermination();
    // Every event loop ends now, the modal windows' included, and none starts again.
    QCoreApplication::exit(0);
}

int terminationSignal() { return receivedSignal.load(); }

// --- child processes ----------------------------------------------------------------------

namespace {

// Only async-signal-safe calls: it also runs in a child between fork and exec.
void closeFilesOnExec() {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    const long limit = ::sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (limit > 0 && limit < 65536 ? limit : 65536); ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

void keepFilesFromChild(QProcess& p) { p.setChildProcessModifier(closeFilesOnExec); }

bool startDetachedAlone(QProcess& p, qint64* pid) {
    closeFilesOnExec();
    return p.startDetached(pid);
}

bool startDetachedAlone(const QString& program, const QStringList& arguments,
                        const QString& folder, qint64* pid) {
    // A detached start does not run the child's modifier: this process's own descriptors are
    // marked instead (it never runs another program in its place, so nothing else changes).
    closeFilesOnExec();
    return QProcess::startDetached(program, arguments, folder, pid);
}

// --- background work ----------------------------------------------------------------------

namespace {

QMutex& workMutex() {
    static QMutex m;
    return m;
}

std::vector<QThread*>& runningWork() {
    static std::vector<QThread*> v;
    return v;
}

}  // namespace

void runInBackground(std::function<void()> work, QObject* context, std::function<void()> done) {
    QThread* thread = QThread::create([work = std::move(work)] {
        try {
            work();
        } catch (...) {
        }
    });
    {
        QMutexLocker lock(&workMutex());
        runningWork().push_back(thread);
    }
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QObject::connect(thread, &QThread::finished, thread, [thread, guard, hasContext, done] {
        {
            QMutexLocker lock(&workMutex());
            auto& v = runningWork();
            v.erase(std::remove(v.begin(), v.end(), thread), v.end());
        }
        thread->deleteLater();
        if (done && (!hasContext || guard)) done();
    }, Qt::QueuedConnection);
    thread->start();
}

bool runAndWait(std::function<void()> work) {
    auto finished = std::make_shared<bool>(false);
    runInBackground(std::move(work), nullptr, [finished] { *finished = true; });
    // Not a nested event loop: one that the ending program has left would not run at all.
    while (!*finished && !terminationRequested())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    return *finished;
}

void waitForBackgroundWork() {
    std::vector<QThread*> threads;
    {
        QMutexLocker lock(&workMutex());
        threads = runningWork();
    }
    // A thread that has finished is removed (and deleted) only by the event loop; waiting
    // on it returns at once.
    for (QThread* t : threads) t->wait();
}

// --- ending the engine --------------------------------------------------------------------

namespace {

int pinEngineModule(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "libEngine"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

void keepEngineLoaded() { dl_iterate_phdr(pinEngineModule, nullptr); }

void shutdownFirebirdEngine() {
    waitForBackgroundWork();
    for (const QString& name : QSqlDatabase::connectionNames()) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen()) {
                // Work that was not committed is not kept.
                if (db.driver()->hasFeature(QSqlDriver::Transactions)) db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    // The engine's code stays in memory to the end of the process: a thread of the engine
    // that is still finishing its work (after a backup through the services, when the
    // machine is busy) would otherwise run on in code that was unloaded under it.
    keepEngineLoaded();
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

// --- looking at a server first -------------------------------------------------------------

namespace {

bool isUnreachable(ISC_STATUS code) {
    switch (code) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_net_connect_err:
        case isc_net_connect_listen_err:
        case isc_net_event_connect_err:
        case isc_net_event_listen_err:
        case isc_net_lookup_err:
        case isc_conn_lost:
        case isc_lost_db_connection:
        case isc_unavailable: return true;
        default: return false;
    }
}

}  // namespace

ProbeResult probeDatabase(const FirebirdTarget& target, int timeoutSeconds) {
    ensureFirebirdLockFolder();
    std::vector<char> dpb{char(isc_dpb_version1)};
    acrescentarTexto(dpb, isc_dpb_user_name,
                     (target.user.isEmpty() ? QStringLiteral("SYSDBA") : target.user).toUtf8());
    if (!target.password.isEmpty()) acrescentarTexto(dpb, isc_dpb_password, target.password.toUtf8());
    acrescentarTexto(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    // The file name travels as UTF-8 whatever the locale says.
    dpb.push_back(char(isc_dpb_utf8_filename));
    dpb.push_back(0);
    const quint32 seconds = quint32(qMax(1, timeoutSeconds));
    dpb.push_back(char(isc_dpb_connect_timeout));
    dpb.push_back(4);
    for (int i = 0; i < 4; ++i) dpb.push_back(char((seconds >> (8 * i)) & 0xff));

    const QByteArray name = target.connectionString().toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    ProbeResult r;
    QElapsedTimer clock;
    clock.start();
    if (isc_attach_database(status, 0, name.constData(), &db, short(dpb.size()), dpb.data())) {
        r.code = status[1];
        r.message = textoDoStatus(status);
        // A server silent past the limit is reported as a rejected connection.
        r.unreachable = isUnreachable(status[1]) ||
                        (status[1] == isc_connect_reject &&
                         clock.elapsed() >= qint64(seconds) * 1000 - 250);
        return r;
    }
    ISC_STATUS_ARRAY detachStatus{};
    isc_detach_database(detachStatus, &db);
    r.ok = true;
    return r;
}

// --- a connection that was lost --------------------------------------------------------------

ConnectionState connectionStateForCode(long code) {
    switch (code) {
        case isc_shutdown:
        case isc_att_shutdown: return ConnectionState::DatabaseShutDown;
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_conn_lost:
        case isc_lost_db_connection:
        case isc_bad_db_handle: return ConnectionState::NetworkLost;
        default: return ConnectionState::Alive;
    }
}

ConnectionState connectionState(const QSqlDatabase& db, QString* message) {
    if (!db.isOpen() || !db.driver()) return ConnectionState::Alive;
    const QVariant h = db.driver()->handle();
    // Qt's Firebird driver hands out its isc_db_handle (an unsigned integer in Firebird 3).
    if (db.driverName() != QLatin1String("QIBASE") || !h.isValid() ||
        h.metaType().sizeOf() != qsizetype(sizeof(isc_db_handle)))
        return ConnectionState::Alive;
    isc_db_handle handle = *static_cast<const isc_db_handle*>(h.constData());
    if (!handle) return ConnectionState::NetworkLost;
    const char items[] = {isc_info_attachment_id, isc_info_end};
    char buffer[64];
    ISC_STATUS_ARRAY status{};
    if (isc_database_info(status, &handle, sizeof items, items, sizeof buffer, buffer) == 0)
        return ConnectionState::Alive;
    const ConnectionState state = estadoDoStatus(status);
    if (message && state != ConnectionState::Alive) *message = textoDoStatus(status);
    return state;
}

}  // namespace plataforma
