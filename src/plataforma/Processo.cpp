#include "Processo.h"

#include "DbError.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <QTranslator>

namespace plataforma {

namespace {

// How many events the window thread is handling, one inside another (a modal window's
// events are handled inside the event that opened it).
int eventDepth = 0;
// The depth of the outermost event in which the database failed; 0 when none.
int failedAtDepth = 0;
bool handlingFailure = false;
bool handlerSawLoss = false;
// Whether an error since the handler last ran said the connection is gone.
bool lostNoted = false;

std::function<void()>& failureHandler() {
    static std::function<void()> h;
    return h;
}

bool onWindowThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

EventDepthGuard::EventDepthGuard() { ++eventDepth; }

EventDepthGuard::~EventDepthGuard() {
    --eventDepth;
    if (failedAtDepth <= eventDepth) return;
    failedAtDepth = 0;
    if (!failureHandler()) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (handlingFailure || !failureHandler()) return;
        handlingFailure = true;
        handlerSawLoss = lostNoted;
        lostNoted = false;
        try {
            failureHandler()();
        } catch (...) {
        }
        handlingFailure = false;
        handlerSawLoss = false;
        failedAtDepth = 0;
    });
}

void noteDatabaseFailure(bool connectionLost) {
    if (handlingFailure || !onWindowThread()) return;
    if (connectionLost) lostNoted = true;
    const int depth = qMax(1, eventDepth);
    if (failedAtDepth == 0 || depth < failedAtDepth) failedAtDepth = depth;
}

void setDatabaseFailureHandler(std::function<void()> handler) {
    failureHandler() = std::move(handler);
}

bool failureSaidConnectionLost() { return handlerSawLoss; }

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
        if (t->load(QLatin1String(name), dir))
            app.installTranslator(t);
        else
            delete t;
    }
}

}  // namespace plataforma
