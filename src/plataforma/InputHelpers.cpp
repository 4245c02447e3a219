/*
 * Applies the input-box conventions through one event filter on the application, and attaches a
 * keystroke filter to each money box on request. On Polish and ReadOnlyChange the filter prepares
 * a box: its colour, the date format and the case of pasted text. On focus changes it repaints the
 * box, and on key presses it turns Enter into Tab and rewrites typed text into the box's letter
 * case. Whether a widget is a box is worked out on each event by boxOf and excluded, which walk
 * the parents. Settings live in dynamic properties on the widgets, so the filter keeps no
 * per-widget state.
 */
#include "InputHelpers.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <optional>

namespace plataforma {

namespace {

// Marks a line edit whose textEdited signal is already connected. prepare runs again on every
// Polish and ReadOnlyChange, and this mark keeps it from connecting twice.
const char* const kConnectedProperty = "_vornCaixaLigada";

// The input box a widget belongs to: itself, or the list or spin box around an inner editor.
QWidget* boxOf(QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (qobject_cast<QLineEdit*>(w)) {
        QWidget* p = w->parentWidget();
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return p;
        return w;
    }
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return w;
    return nullptr;
}

// Qt's own dialogs and composite widgets whose boxes keep Qt's behaviour.
bool excluded(const QWidget* w) {
    static const char* const kForeign[] = {
        "QAbstractItemView",    "QCalendarWidget",     "QFileDialog",      "QInputDialog",
        "QColorDialog",         "QFontDialog",         "QMessageBox",      "QErrorMessage",
        "QAbstractPrintDialog", "QPrintPreviewDialog", "QPageSetupDialog",
    };
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property(kConventionsProperty);
        if (v.isValid() && !v.toBool()) return true;
        for (const char* name : kForeign)
            if (p->inherits(name)) return true;
    }
    return false;
}

QWidget* eligibleBox(QObject* object) {
    QWidget* box = boxOf(object);
    return box && !excluded(box) ? box : nullptr;
}

// A QComboBox falls through to false, so a list box is painted by focus like an ordinary box.
bool isReadOnly(const QWidget* box) {
    if (auto* e = qobject_cast<const QLineEdit*>(box)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(box)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(box)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(box)) return e->isReadOnly();
    return false;
}

bool hasFocusInside(const QWidget* box) {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

// Read-only boxes take the palette's window colour; others take the focus or resting colour. The
// early return avoids calling setPalette when both Active and Inactive already hold the colour.
// Inactive is set too, so the colour stays when the window loses activation.
void paint(QWidget* box, bool focused) {
    QColor c;
    if (isReadOnly(box))
        c = QApplication::palette(box).color(QPalette::Active, QPalette::Window);
    else
        c = focused ? kFocusColour : kRestingColour;
    QPalette p = box->palette();
    if (p.color(QPalette::Active, QPalette::Base) == c &&
        p.color(QPalette::Inactive, QPalette::Base) == c)
        return;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, c);
        // A closed, non-editable list is drawn like a button.
        if (auto* combo = qobject_cast<QComboBox*>(box); combo && !combo->isEditable())
            p.setColor(group, QPalette::Button, c);
    }
    box->setPalette(p);
}

QString applyCase(const QString& text, LetterCase letterCase) {
    switch (letterCase) {
        case LetterCase::Upper:
            return text.toUpper();
        case LetterCase::Lower:
            return text.toLower();
        case LetterCase::None:
            break;
    }
    return text;
}

// Accepts Return and the keypad Enter key. Any modifier other than the keypad flag disqualifies
// the key, which leaves Shift+Enter to multi-line boxes.
bool isEnter(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The property is read from the outer box when the receiver belongs to one, and otherwise from the
// receiver. For example, a check box with "enterProximo" true has no box, so it moves on unless an
// ancestor excludes it. Without the property, only eligible boxes move on.
bool enterMovesFocus(QWidget* receiver) {
    QWidget* box = eligibleBox(receiver);
    QWidget* owner = box ? box : receiver;
    const QVariant v = owner->property(kEnterMovesFocusProperty);
    if (v.isValid()) return v.toBool() && (box || !excluded(receiver));
    return box != nullptr;
}

// Pasted or dropped text in a one-line box takes the box's letter case too.
void connectCaseOfEdits(QLineEdit* edit) {
    if (edit->property(kConnectedProperty).toBool()) return;
    edit->setProperty(kConnectedProperty, true);
    // Runs only for user edits, since textEdited is not emitted by setText. Eligibility and case
    // are looked up at each edit, so a property changed later still takes effect.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] {
        QWidget* box = eligibleBox(edit);
        if (!box) return;
        const LetterCase lc = letterCase(box);
        const QString text = edit->text();
        const QString changed = applyCase(text, lc);
        if (changed == text) return;
        // The caret position is the length of the case-converted text before it, because changing
        // case can change a string's length.
        const int caret = int(applyCase(text.left(edit->cursorPosition()), lc).size());
        edit->setText(changed);
        edit->setCursorPosition(caret);
        edit->setModified(true);  // setText() cleared it; the user did edit the box
    });
}

// Paints according to the real focus, because a box can already hold the focus when it is polished
// or switches read-only.
void prepare(QWidget* box) {
    paint(box, hasFocusInside(box));
    if (auto* date = qobject_cast<QDateEdit*>(box))
        if (date->displayFormat() != QLatin1String("dd/MM/yyyy"))
            date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    if (auto* edit = qobject_cast<QLineEdit*>(box)) connectCaseOfEdits(edit);
    // An editable list's inner line edit gets the same case handling for pasted text.
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        connectCaseOfEdits(combo->lineEdit());
}

class InputConventions : public QObject {
public:
    using QObject::QObject;

protected:
    // Returns false for every event except key presses that keyPress handles, so all other events
    // still reach their widgets.
    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Polish:
            case QEvent::ReadOnlyChange:
                // ReadOnlyChange repaints, so a box that becomes read-only turns grey, and turns
                // back when it becomes editable again.
                if (QWidget* box = eligibleBox(object)) prepare(box);
                break;
            case QEvent::FocusIn:
                if (QWidget* box = eligibleBox(object)) paint(box, true);
                break;
            case QEvent::FocusOut: {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                // Another window or a popup taking the focus does not leave the box.
                if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
                // The box stays green while the focus has only moved to another part of it, such
                // as from a list's inner line edit to the list itself.
                if (QWidget* box = eligibleBox(object); box && !hasFocusInside(box))
                    paint(box, false);
                break;
            }
            case QEvent::KeyPress:
                return keyPress(object, static_cast<QKeyEvent*>(event));
            default:
                break;
        }
        return false;
    }

private:
    bool keyPress(QObject* object, QKeyEvent* e) {
        if (!object->isWidgetType()) return false;
        auto* receiver = static_cast<QWidget*>(object);
        if (isEnter(e)) {
            // Returning false lets Enter reach the widget as usual.
            if (!enterMovesFocus(receiver)) return false;
            focusNextControl(receiver);
            // Returning true swallows Enter, so the box itself never receives it.
            return true;
        }
        // Keys with no text, and shortcuts with Ctrl, Alt or Meta, pass unchanged. Shift is
        // allowed, so Shift+a is still converted.
        if (e->text().isEmpty() ||
            (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QWidget* box = eligibleBox(receiver);
        if (!box) return false;
        const QString text = applyCase(e->text(), letterCase(box));
        if (text == e->text()) return false;
        QKeyEvent changed(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                          e->nativeVirtualKey(), e->nativeModifiers(), text, e->isAutoRepeat(),
                          e->count());
        // The copy passes through this filter again. Its text already has the right case, so
        // keyPress returns false and the copy reaches the receiver.
        QCoreApplication::sendEvent(receiver, &changed);
        // The original event reports whatever acceptance the receiver gave the copy.
        e->setAccepted(changed.isAccepted());
        return true;
    }
};

// The QPointer clears itself when the application deletes the filter, so inputConventionsInstalled
// becomes false and a later install runs again.
QPointer<InputConventions>& installed() {
    static QPointer<InputConventions> p;
    return p;
}

class MoneyKeysFilter : public QObject {
public:
    // The filter is parented to its box, so it is deleted together with the box.
    MoneyKeysFilter(QLineEdit* box, MoneyKeys rule) : QObject(box), m_box(box), m_rule(rule) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object != m_box || event->type() != QEvent::KeyPress) return false;
        auto* e = static_cast<QKeyEvent*>(event);
        if (m_rule == MoneyKeys::Finance && isEnter(e)) {
            focusNextControl(m_box);
            return true;
        }
        if (e->key() == Qt::Key_Backspace) return false;
        const QString t = e->text();
        if (t.isEmpty()) return false;
        // Keys that type nothing visible (Delete, Tab, Esc, Enter, shortcuts) pass.
        if (t.size() == 1 && !t.at(0).isPrint()) return false;
        // Text of more than one character in a single key event is dropped whole.
        if (t.size() != 1) return true;
        const QChar c = t.at(0);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return false;
        const bool hasComma = m_box->text().contains(QLatin1Char(','));
        // A comma is swallowed when the text already holds one, and passes otherwise.
        if (c == QLatin1Char(',')) return hasComma;
        // Under Finance a dot inserts a comma when there is none yet, and is dropped either way.
        // Under Amount a dot reaches the final return and is dropped.
        if (c == QLatin1Char('.') && m_rule == MoneyKeys::Finance) {
            if (!hasComma) m_box->insert(QStringLiteral(","));
            return true;
        }
        // A sign passes only with the caret at position 0.
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) return m_box->cursorPosition() != 0;
        return true;
    }

private:
    QLineEdit* m_box;
    MoneyKeys m_rule;
};

}  // namespace

// Boxes already polished receive no further Polish event, so they are prepared here. Widgets not
// yet polished are prepared when their Polish arrives.
void installInputConventions(QApplication& app) {
    if (installed()) return;
    installed() = new InputConventions(&app);
    app.installEventFilter(installed());
    for (QWidget* w : QApplication::allWidgets())
        if (w->testAttribute(Qt::WA_WState_Polished))
            if (QWidget* box = eligibleBox(w)) prepare(box);
}

bool inputConventionsInstalled() {
    return !installed().isNull();
}

void setLetterCase(QWidget* box, LetterCase letterCase) {
    const char* value = letterCase == LetterCase::Upper   ? "maiusculas"
                        : letterCase == LetterCase::Lower ? "minusculas"
                                                          : "nenhuma";
    box->setProperty(kLetterCaseProperty, QString::fromLatin1(value));
}

// The box's own property wins. A property string other than the three known values counts as no
// setting.
LetterCase letterCase(const QWidget* box) {
    auto setting = [](const QWidget* w) -> std::optional<LetterCase> {
        const QString v = w->property(kLetterCaseProperty).toString();
        if (v == QLatin1String("maiusculas")) return LetterCase::Upper;
        if (v == QLatin1String("minusculas")) return LetterCase::Lower;
        if (v == QLatin1String("nenhuma")) return LetterCase::None;
        return std::nullopt;
    };
    if (const auto own = setting(box)) return *own;
    // One-line text boxes and editable lists follow the nearest setting of the widgets around
    // them (a window may set one for all its boxes) and are upper case by default; notes and
    // spin or date boxes keep what is typed unless they have a setting of their own.
    const auto* combo = qobject_cast<const QComboBox*>(box);
    const bool textBox = qobject_cast<const QLineEdit*>(box) || (combo && combo->isEditable());
    if (!textBox) return LetterCase::None;
    // Walks up through the parents and checks the window itself last, then stops. For a box in a
    // group in a window, the group is checked, then the window, and nothing beyond the window.
    for (const QWidget* w = box; !w->isWindow() && w->parentWidget();) {
        w = w->parentWidget();
        if (const auto around = setting(w)) return *around;
    }
    return LetterCase::Upper;
}

void setEnterMovesFocus(QWidget* widget, bool moves) {
    widget->setProperty(kEnterMovesFocusProperty, moves);
}

void setInputConventionsEnabled(QWidget* widget, bool enabled) {
    widget->setProperty(kConventionsProperty, enabled);
}

void focusNextControl(QWidget* widget) {
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window) return;
    // The window moves the focus on from its current control exactly as it does for Tab.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(window, &tab);
}

void applyMoneyKeys(QLineEdit* box, MoneyKeys rule) {
    box->installEventFilter(new MoneyKeysFilter(box, rule));
}

}  // namespace plataforma
