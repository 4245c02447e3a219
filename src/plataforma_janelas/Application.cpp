#include "Application.h"

#include <QThread>
#include <optional>

#include "DbError.h"
#include "MessageBoxes.h"
#include "MessageBoxesQt.h"
#include "Plataforma.h"

namespace plataforma {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // A program with windows shows real message boxes unless a test installs its own.
    installQtMessageBoxes();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    const bool track = QThread::currentThread() == thread();
    std::optional<EventDepthGuard> depth;
    if (track) depth.emplace();
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
    } catch (const DbError& e) {
        mensagens().plain(e.message());
    } catch (const std::exception& e) {
        mensagens().plain(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

}  // namespace plataforma
