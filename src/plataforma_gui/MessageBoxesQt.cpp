/*
 * Shows the platform's message boxes as modal QMessageBox dialogs over the active window, and
 * installs one static instance as the default.
 */
#include "MessageBoxesQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "MessageBoxes.h"

namespace plataforma {

namespace {

class QtMessageBoxes : public MessageBoxes {
public:
    bool show(Kind kind, const QString& caption, const QString& text) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        // The program's texts break lines with carriage returns, which a Qt label does
        // not show as breaks.
        QString shownText = text;
        // "\r\n" is replaced first so that a CRLF pair becomes one break and not two.
        shownText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shownText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        box.setText(shownText);
        switch (kind) {
            case Kind::Warning: box.setIcon(QMessageBox::Warning); break;
            case Kind::Information: box.setIcon(QMessageBox::Information); break;
            case Kind::Question: box.setIcon(QMessageBox::Question); break;
            case Kind::Error: box.setIcon(QMessageBox::Critical); break;
            case Kind::Plain: box.setIcon(QMessageBox::NoIcon); break;
        }
        // A question defaults to No, so Enter answers No; it returns true only for Yes. Every
        // other kind shows OK and returns true.
        if (kind == Kind::Question) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return true;
    }
};

}  // namespace

void installQtMessageBoxes() {
    // A function-local static lives until the process exits, so the pointer passed on stays valid;
    // each later call installs the same object again.
    static QtMessageBoxes boxes;
    setDefaultMessageBoxes(&boxes);
}

}  // namespace plataforma
