/*
 * Shows the program's message boxes as modal Qt dialogs over the active window.
 * installQtMessageBoxes registers one static QtMessageBoxes as the default through
 * setDefaultMessageBoxes, and show and ask turn carriage-return breaks into newlines before
 * building each dialog.
 */
#include "MessageBoxesQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "MessageBoxes.h"

namespace plataforma {

namespace {

// The program's texts break lines with carriage returns, which a Qt label does not show as
// breaks.
QString asShown(QString text) {
    // "\r\n" is replaced first so a two-character break becomes one newline: "a\r\nb" gives
    // "a\nb", not "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

class QtMessageBoxes : public MessageBoxes {
public:
    bool show(Kind kind, const QString& caption, const QString& text) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(asShown(text));
        switch (kind) {
            case Kind::Warning: box.setIcon(QMessageBox::Warning); break;
            case Kind::Information: box.setIcon(QMessageBox::Information); break;
            case Kind::Question: box.setIcon(QMessageBox::Question); break;
            case Kind::Error: box.setIcon(QMessageBox::Critical); break;
            case Kind::Plain: box.setIcon(QMessageBox::NoIcon); break;
        }
        // Only a question gets Yes/No, with No as default, and returns true only for Yes; every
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

    bool ask(Kind kind, const QString& caption, const QString& text, const QString& first,
             const QString& second) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(asShown(text));
        box.setIcon(kind == Kind::Question ? QMessageBox::Question : QMessageBox::Warning);
        QPushButton* primeiro = box.addButton(first, QMessageBox::AcceptRole);
        QPushButton* segundo = box.addButton(second, QMessageBox::RejectRole);
        box.setDefaultButton(segundo);
        // Esc and the title bar's close box count as the second button, so only a click on the
        // first returns true.
        box.setEscapeButton(segundo);
        box.exec();
        return box.clickedButton() == primeiro;
    }
};

}  // namespace

void installQtMessageBoxes() {
    // A function-local static lives until the program ends, so the pointer handed over stays
    // valid.
    static QtMessageBoxes boxes;
    setDefaultMessageBoxes(&boxes);
}

}  // namespace plataforma
