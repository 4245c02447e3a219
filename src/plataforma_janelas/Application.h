#pragma once

#include <QApplication>

#include "Processo.h"

namespace plataforma {

// The application object: a failure that no operation caught ends the current handler and
// is shown in the plain error box; a silent abort ends it quietly. The program goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace plataforma
