#pragma once

#include <QApplication>
#include <functional>

namespace plataforma {

// The application object: a failure that no operation caught ends the current handler and
// is shown in the plain error box; a silent abort ends it quietly. The program goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The application's title: the caption of the plain message box. Qt's application display
// name is deliberately left unset, since Qt would append it to every window caption.
void setApplicationTitle(const QString& title);
QString applicationTitle();
// After an event in which the database failed has been handled, handler runs (from the event
// loop, once per such event): it looks whether the connection was lost and tells the user.
// Failures while it runs are not reported again.
void setDatabaseFailureHandler(std::function<void()> handler);

// The process-wide conventions: Brazilian locale and Qt's Portuguese standard buttons.
void installBrazilianLocale(QCoreApplication& app);

}  // namespace plataforma
