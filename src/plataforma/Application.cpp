#include "Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "DbError.h"
#include "MessageBoxes.h"
#include "Plataforma.h"

namespace plataforma {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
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
