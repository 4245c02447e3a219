/*
 * Wraps every event the application delivers: on the window thread it counts how deeply events
 * nest, and a caught exception ends only that event. A database failure is tied to the shallowest
 * depth noted while it is pending; once the event at that depth unwinds, a zero-delay timer runs
 * the registered handler, guarded so that it never runs inside itself and failures during it are
 * not noted.
 */
#include "Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <optional>

#include "DbError.h"
#include "MessageBoxes.h"
#include "Plataforma.h"

namespace plataforma {

namespace {

// How many events the window thread is handling, one inside another (a modal window's
// events are handled inside the event that opened it).
int eventDepth = 0;
// The depth of the outermost event in which the database failed; 0 when none.
int failedAtDepth = 0;
bool handlingFailure = false;

std::function<void()>& failureHandler() {
    static std::function<void()> h;
    return h;
}

bool onWindowThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

struct DepthGuard {
    DepthGuard() { ++eventDepth; }
    ~DepthGuard() {
        --eventDepth;
        // The event at the failing depth has just finished. Example: a failure at depth 1 and then
        // another inside a modal window at depth 2 keep depth 1, so the handler waits for the
        // outer event, not the modal one.
        if (failedAtDepth > eventDepth) {
            failedAtDepth = 0;
            if (failureHandler())
                QTimer::singleShot(0, QCoreApplication::instance(), [] {
                    if (handlingFailure || !failureHandler()) return;
                    handlingFailure = true;
                    try {
                        failureHandler()();
                    } catch (...) {
                    }
                    // Clearing the depth afterwards leaves nothing pending once the handler has
                    // run.
                    handlingFailure = false;
                    failedAtDepth = 0;
                });
        }
    }
};

}  // namespace

void noteDatabaseFailure() {
    if (handlingFailure || !onWindowThread()) return;
    // A failure outside any event counts as depth 1, so the next event to end reports it.
    const int depth = qMax(1, eventDepth);
    if (failedAtDepth == 0 || depth < failedAtDepth) failedAtDepth = depth;
}

void setDatabaseFailureHandler(std::function<void()> handler) {
    failureHandler() = std::move(handler);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    const bool track = onWindowThread();
    std::optional<DepthGuard> depth;
    if (track) depth.emplace();
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
    } catch (const DbError& e) {
        mensagens().plain(e.message());
    } catch (const std::exception& e) {
        mensagens().plain(QString::fromLocal8Bit(e.what()));
    }
    // False tells Qt the event was not handled.
    return false;
}

namespace {
QString& title() {
    static QString t;
    return t;
}
}  // namespace

void setApplicationTitle(const QString& t) { title() = t; }

QString applicationTitle() { return title(); }

void installBrazilianLocale(QCoreApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_pt_BR", "qt_pt_BR"}) {
        auto* t = new QTranslator(&app);
        // A translator that fails to load is deleted; a loaded one lives on as a child of app.
        if (t->load(QLatin1String(name), dir))
            app.installTranslator(t);
        else
            delete t;
    }
}

}  // namespace plataforma
