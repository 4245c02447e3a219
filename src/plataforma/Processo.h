#pragma once
// What the whole process shares, windows or not: the program's title, the Brazilian
// conventions, and the watch over database failures of the window thread.

#include <QCoreApplication>
#include <QString>
#include <functional>

namespace plataforma {

// The application's title: the caption of the plain message box. Qt's application display
// name is deliberately left unset, since Qt would append it to every window caption.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// After an event in which the database failed has been handled, handler runs (from the event
// loop, once per such event): it looks whether the connection was lost and tells the user.
// Failures while it runs are not reported again.
void setDatabaseFailureHandler(std::function<void()> handler);
// While the handler runs: whether one of the failures it looks at said by its own error
// code that a connection is gone (one of the grids' reading attachments, say, which the
// handler cannot probe).
bool failureSaidConnectionLost();

// Held by the application object around every event of the window thread, so a failure is
// handled once the outermost event in which it happened is over.
class EventDepthGuard {
public:
    EventDepthGuard();
    ~EventDepthGuard();
    EventDepthGuard(const EventDepthGuard&) = delete;
    EventDepthGuard& operator=(const EventDepthGuard&) = delete;
};

// The process-wide conventions: Brazilian locale and Qt's Portuguese standard buttons.
void installBrazilianLocale(QCoreApplication& app);

}  // namespace plataforma
