#include "InputHelpers.h"

#include "Atalhos.h"

#include "MessageBoxes.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QHash>
#include <QSet>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleFactory>
#include <QTextCursor>
#include <QTextEdit>
#include <optional>

namespace plataforma {

namespace {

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

bool isEnter(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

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
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] {
        QWidget* box = eligibleBox(edit);
        if (!box) return;
        const LetterCase lc = letterCase(box);
        const QString text = edit->text();
        const QString changed = applyCase(text, lc);
        if (changed == text) return;
        const int caret = int(applyCase(text.left(edit->cursorPosition()), lc).size());
        edit->setText(changed);
        edit->setCursorPosition(caret);
        edit->setModified(true);  // setText() cleared it; the user did edit the box
    });
}

// A style that draws the characters of a password as "*", whatever the platform's own choice.
class AsteriskStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* asteriskStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        // The proxy owns its base, so it gets a fresh copy of the application's style.
        style = new AsteriskStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

void maskPassword(QLineEdit* edit) {
    const auto mode = edit->echoMode();
    if (mode != QLineEdit::Password && mode != QLineEdit::PasswordEchoOnEdit) return;
    if (edit->style() != asteriskStyle()) edit->setStyle(asteriskStyle());
}

void guardPastes(QWidget* box);
const char* const kPickerProperty = "_vornSeletor";
const char* const kPickerReadyProperty = "_vornSeletorPronto";
const char* const kDateTypingProperty = "_vornDataDigitada";

// The layout that holds a widget, and the widget's place in it.
bool placeInLayout(QWidget* w, QLayout*& layout, int& index) {
    QWidget* parent = w->parentWidget();
    if (!parent || !parent->layout()) return false;
    const std::function<bool(QLayout*)> find = [&](QLayout* l) {
        for (int i = 0; i < l->count(); ++i) {
            QLayoutItem* item = l->itemAt(i);
            if (item->widget() == w) {
                layout = l;
                index = i;
                return true;
            }
            if (item->layout() && find(item->layout())) return true;
        }
        return false;
    };
    return find(parent->layout());
}

// A button that may open a picker for the box before it: a tool button, or a "..." button.
bool pickerLike(const QWidget* w) {
    if (!w || excluded(w)) return false;
    if (qobject_cast<const QToolButton*>(w)) return true;
    auto* b = qobject_cast<const QPushButton*>(w);
    return b && semAtalho(b->text()) == QLatin1String("...");
}

// The picker a box opens with F4: the one the window named, or the picker button that follows
// the box in its row (past boxes that take no focus, such as a name shown beside a code).
QAbstractButton* pickerOf(QWidget* box) {
    const QVariant named = box->property(kPickerProperty);
    if (named.isValid()) return qobject_cast<QAbstractButton*>(named.value<QObject*>());
    QLayout* layout = nullptr;
    int index = 0;
    if (!placeInLayout(box, layout, index)) return nullptr;
    for (int i = index + 1; i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (!w) return nullptr;
        if (pickerLike(w)) return static_cast<QAbstractButton*>(w);
        if (boxOf(w) != w || w->focusPolicy() != Qt::NoFocus) return nullptr;
    }
    return nullptr;
}

// Whether a button is the picker of an input box just before it in its row.
bool opensPickerOfBox(QWidget* button) {
    if (!pickerLike(button)) return false;
    QLayout* layout = nullptr;
    int index = 0;
    if (!placeInLayout(button, layout, index) || index == 0) return false;
    QWidget* before = layout->itemAt(index - 1)->widget();
    return before && boxOf(before) == before && !excluded(before);
}

// A picker button is reached by a click or by F4 in its box, never by Enter or Tab.
void preparePicker(QAbstractButton* button) {
    if (button->property(kPickerReadyProperty).toBool()) return;
    button->setProperty(kPickerReadyProperty, true);
    if (button->focusPolicy() & Qt::TabFocus) button->setFocusPolicy(Qt::ClickFocus);
    const QString tip = button->toolTip();
    if (!tip.contains(QLatin1String("(F4)")))
        button->setToolTip((tip.isEmpty() ? QStringLiteral("Pesquisar") : tip) + QStringLiteral(" (F4)"));
}

void openPicker(QAbstractButton* picker) {
    auto* tool = qobject_cast<QToolButton*>(picker);
    if (tool && tool->menu() && tool->popupMode() != QToolButton::DelayedPopup)
        tool->showMenu();
    else
        picker->click();
}

// Typing into a date box: the box is entered at the day; digits go over the section the caret
// is in
// (Qt's own rule, which moves on to the month and the year as each is filled); eight digits
// typed from the day are taken as a whole date (ddMMyyyy): a date that does not exist is
// refused whole and the box keeps what it showed before. A blank box (an empty date) starts
// from today when a digit is typed.
class DateTyping : public QObject {
public:
    explicit DateTyping(QDateEdit* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object != m_box || !m_box->isEnabled()) return false;
        if (event->type() == QEvent::FocusIn) {
            m_digits.clear();
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
                reason == Qt::ActiveWindowFocusReason)
                return false;
            static_cast<QObject*>(m_box)->event(event);
            m_box->setSelectedSection(QDateTimeEdit::DaySection);
            return true;
        }
        if (event->type() != QEvent::KeyPress || m_box->isReadOnly()) return false;
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Shift || e->key() == Qt::Key_Control || e->key() == Qt::Key_Alt ||
            e->key() == Qt::Key_Meta)
            return false;
        const QString t = e->text();
        const bool digit = t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9') &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!digit) {
            m_digits.clear();
            return false;
        }
        if (m_digits.isEmpty()) {
            // The first digit goes over the whole section the caret is in.
            m_before = m_box->date();
            if (blank()) {
                m_box->setDate(QDate::currentDate());
                m_box->setCurrentSection(QDateTimeEdit::DaySection);
            }
            m_box->setSelectedSection(m_box->currentSection());
            m_fromDay = m_box->currentSection() == QDateTimeEdit::DaySection;
        }
        m_digits += t;
        if (!m_fromDay || m_digits.size() < 8) return false;
        const QDate whole = QDate::fromString(m_digits, QStringLiteral("ddMMyyyy"));
        m_digits.clear();
        if (whole.isValid() && whole >= m_box->minimumDate() && whole <= m_box->maximumDate()) {
            m_box->setDate(whole);
        } else {
            m_box->setDate(m_before);
            QApplication::beep();
        }
        m_box->setSelectedSection(QDateTimeEdit::DaySection);
        return true;
    }

private:
    bool blank() const {
        return !m_box->specialValueText().isEmpty() && m_box->date() == m_box->minimumDate();
    }

    QDateEdit* m_box;
    QString m_digits;
    QDate m_before;
    bool m_fromDay = false;
};

void prepare(QWidget* box) {
    paint(box, hasFocusInside(box));
    guardPastes(box);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) maskPassword(edit);
    if (auto* date = qobject_cast<QDateEdit*>(box)) {
        if (date->displayFormat() != QLatin1String("dd/MM/yyyy"))
            date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        if (!date->property(kDateTypingProperty).toBool()) {
            date->setProperty(kDateTypingProperty, true);
            date->installEventFilter(new DateTyping(date));
        }
    }
    // Tab and Shift+Tab move on from notes too; a tab character is never typed into them.
    if (auto* notes = qobject_cast<QPlainTextEdit*>(box)) notes->setTabChangesFocus(true);
    if (auto* notes = qobject_cast<QTextEdit*>(box)) notes->setTabChangesFocus(true);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) connectCaseOfEdits(edit);
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        connectCaseOfEdits(combo->lineEdit());
}

class InputConventions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Polish:
                if (object->isWidgetType() && opensPickerOfBox(static_cast<QWidget*>(object)))
                    preparePicker(static_cast<QAbstractButton*>(object));
                [[fallthrough]];
            case QEvent::ReadOnlyChange:
                if (QWidget* box = eligibleBox(object)) prepare(box);
                break;
            case QEvent::FocusIn:
                if (QWidget* box = eligibleBox(object)) paint(box, true);
                break;
            case QEvent::FocusOut: {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                // Another window or a popup taking the focus does not leave the box.
                if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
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
            // A button with the focus is pressed by Enter as by Space: staff go through a
            // window with Tab and Enter. (Qt already does so for a dialog's auto-default
            // buttons; the program's windows turn that off so Enter in a box never presses
            // a default button.)
            if (auto* b = qobject_cast<QPushButton*>(receiver);
                b && b->hasFocus() && b->isEnabled() && !b->autoDefault() && !b->isDefault()) {
                if (!e->isAutoRepeat()) b->click();
                return true;
            }
            if (!enterMovesFocus(receiver)) return false;
            focusNextControl(receiver);
            return true;
        }
        if (e->key() == Qt::Key_F4 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // F4 opens the focused box's picker (a list without one keeps Qt's F4: its list).
            QWidget* box = eligibleBox(receiver);
            QAbstractButton* picker = box ? pickerOf(box) : nullptr;
            if (!picker || !picker->isEnabled() || !picker->isVisible()) return false;
            if (!e->isAutoRepeat()) openPicker(picker);
            return true;
        }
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
        QCoreApplication::sendEvent(receiver, &changed);
        e->setAccepted(changed.isAccepted());
        return true;
    }
};

// When a modal window or a message box closes and no window of the program is active (the
// window manager gave the focus to none, as when the window that opened it closed too), the
// window that opened it is activated again; Qt then gives the focus back to the widget that had
// it in that window (or to the one the program chose after the modal window closed).
class FocusReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !object->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(object);
        if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::SplashScreen)
            return false;
        if (event->type() == QEvent::Show) {
            if (!w->isModal()) return false;
            QWidget* opener = QApplication::activeWindow();
            if (!opener || opener == w)
                opener = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            if (opener && opener != w) m_openers.insert(w, opener);
            return false;
        }
        const QPointer<QWidget> opener = m_openers.take(w);
        if (!opener) return false;
        QTimer::singleShot(0, this, [opener] {
            const QWidget* active = QApplication::activeWindow();
            if (!opener || !opener->isVisible() || (active && active->isVisible())) return;
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != opener) return;
            opener->activateWindow();
        });
        return false;
    }

private:
    QHash<QWidget*, QPointer<QWidget>> m_openers;
};

// A dialog is centred on its opener as it shows; one that grows right after (a list box
// filled, a grid's columns fitted) keeps its centre where it was, inside the screen, instead
// of growing to the right and down.
class KeepCentred : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Resize) || !object->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(object);
        if (!w->isWindow() || w->windowType() != Qt::Dialog || w->isMaximized() || w->isFullScreen())
            return false;
        if (event->type() == QEvent::Show) {
            // One forgetting per dialog, however often it shows (a lambda cannot be a unique
            // connection).
            if (!m_vigiados.contains(w)) {
                m_vigiados.insert(w);
                connect(w, &QObject::destroyed, this, [this, w] {
                    m_shown.remove(w);
                    m_vigiados.remove(w);
                });
            }
            m_shown[w].start();
            return false;
        }
        const auto it = m_shown.find(w);
        if (it == m_shown.end() || !w->isVisible()) return false;
        if (it->hasExpired(1500)) {
            m_shown.erase(it);
            return false;
        }
        const QSize antes = static_cast<QResizeEvent*>(event)->oldSize();
        if (!antes.isValid()) return false;
        // Grown from its top-left corner: moved back by half the growth, unless something else
        // placed it meanwhile.
        const QPoint onde = w->pos();
        const QPoint metade((w->width() - antes.width()) / 2, (w->height() - antes.height()) / 2);
        QTimer::singleShot(0, w, [w, onde, metade] {
            if (w->pos() != onde) return;
            QRect f = w->frameGeometry().translated(-metade);
            if (const QScreen* screen = w->screen()) {
                const QRect area = screen->availableGeometry();
                f.moveLeft(qBound(area.left(), f.left(), qMax(area.left(), area.right() - f.width() + 1)));
                f.moveTop(qBound(area.top(), f.top(), qMax(area.top(), area.bottom() - f.height() + 1)));
            }
            if (f.topLeft() != w->frameGeometry().topLeft()) w->move(f.topLeft());
        });
        return false;
    }

private:
    QHash<QWidget*, QElapsedTimer> m_shown;
    QSet<QWidget*> m_vigiados;
};

// Esc and the close box of a window ask before its typed values are thrown away.
class DiscardGuard : public QObject {
public:
    DiscardGuard(QWidget* window, QString caption, QString question)
        : QObject(window), m_window(window), m_caption(std::move(caption)), m_question(std::move(question)) {
        setObjectName(QStringLiteral("perguntaAoDescartar"));
        window->installEventFilter(this);
    }
    void set(QString caption, QString question) {
        m_caption = std::move(caption);
        m_question = std::move(question);
    }
    void keep() {
        m_kept.clear();
        for (QWidget* w : boxes()) m_kept.emplace_back(w, valueOf(w));
    }
    bool changed() const {
        for (const auto& [box, value] : m_kept)
            if (box && counts(box) && valueOf(box) != value) return true;
        return false;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object != m_window) return false;
        if (event->type() == QEvent::KeyPress) {
            const auto* e = static_cast<QKeyEvent*>(event);
            if (e->key() != Qt::Key_Escape || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                return false;
            if (discard()) return false;
            event->accept();
            return true;
        }
        // The close box (a close the window system asked for); the program's own closes, and
        // a dialog's accept and reject, pass.
        if (event->type() == QEvent::Close && event->spontaneous() && !discard()) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    bool discard() const { return !changed() || mensagens().question(m_caption, m_question); }

    // A box counts while the user can type into it; the editors of a grid, the line edit
    // inside a list or spin box (the box itself counts) and windows opened over this one aside.
    bool counts(const QWidget* w) const {
        if (w->window() != m_window || !w->isEnabled() || w->property(kIgnoreOnDiscardProperty).toBool())
            return false;
        for (const QWidget* p = w->parentWidget(); p && p != m_window; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p) || p->property(kIgnoreOnDiscardProperty).toBool())
                return false;
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            const QWidget* p = e->parentWidget();
            return !e->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(p) && !qobject_cast<const QComboBox*>(p);
        }
        if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
        if (const auto* n = qobject_cast<const QPlainTextEdit*>(w)) return !n->isReadOnly();
        if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
        return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w);
    }
    std::vector<QWidget*> boxes() const {
        std::vector<QWidget*> out;
        for (QWidget* w : m_window->findChildren<QWidget*>())
            if (counts(w)) out.push_back(w);
        return out;
    }
    static QString valueOf(const QWidget* w) {
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
        if (const auto* c = qobject_cast<const QComboBox*>(w))
            return c->isEditable() ? c->currentText() : QString::number(c->currentIndex()) + c->currentText();
        if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
        if (const auto* n = qobject_cast<const QPlainTextEdit*>(w)) return n->toPlainText();
        if (const auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
        if (const auto* k = qobject_cast<const QCheckBox*>(w)) return QString::number(k->checkState());
        return {};
    }

    QWidget* m_window;
    QString m_caption, m_question;
    std::vector<std::pair<QPointer<QWidget>, QString>> m_kept;
};

DiscardGuard* discardGuard(const QWidget* window) {
    return window ? window->findChild<DiscardGuard*>(QStringLiteral("perguntaAoDescartar"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

QPointer<InputConventions>& installed() {
    static QPointer<InputConventions> p;
    return p;
}

// The "Colar" item of a line edit's standard context menu (named only in newer Qt versions;
// otherwise known by its translated caption, shortcut text aside).
QAction* pasteAction(QMenu* menu) {
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste") ||
            (!a->text().isEmpty() && a->text().section(QLatin1Char('\t'), 0, 0) == caption))
            return a;
    return nullptr;
}

int characters(const QString& text) { return int(text.toUcs4().size()); }

// Takes over every way a text is pasted into a one-line box, an editable list or a multi-line
// box and hands it to a filter first; what the filter gives is inserted only when it fits.
class PasteGuard : public QObject {
public:
    PasteGuard(QWidget* box, QLineEdit* edit, QPlainTextEdit* notes, PasteFilter filter)
        : QObject(box), m_box(box), m_edit(edit), m_notes(notes), m_filter(std::move(filter)) {}
    void setFilter(PasteFilter filter) { m_filter = std::move(filter); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        QWidget* inner = m_edit ? static_cast<QWidget*>(m_edit) : m_notes ? m_notes->viewport() : nullptr;
        if (!inner || readOnly() || (object != m_box && object != m_edit && object != inner))
            return false;
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* e = static_cast<QKeyEvent*>(event);
                if (e->matches(QKeySequence::Paste)) {
                    paste(QApplication::clipboard()->text(QClipboard::Clipboard));
                    return true;
                }
                return m_notes && !typedFits(e);
            }
            case QEvent::ContextMenu: {
                if (object != inner) return false;
                auto* e = static_cast<QContextMenuEvent*>(event);
                QMenu* menu = m_edit ? m_edit->createStandardContextMenu()
                                     : m_notes->createStandardContextMenu(e->pos());
                if (QAction* colar = pasteAction(menu)) {
                    disconnect(colar, &QAction::triggered, nullptr, nullptr);
                    connect(colar, &QAction::triggered, this,
                            [this] { paste(QApplication::clipboard()->text(QClipboard::Clipboard)); });
                }
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(e->globalPos());
                return true;
            }
            case QEvent::MouseButtonRelease: {
                auto* e = static_cast<QMouseEvent*>(event);
                if (object != inner || e->button() != Qt::MiddleButton ||
                    !QApplication::clipboard()->supportsSelection())
                    return false;
                placeCaret(e->position().toPoint());
                paste(QApplication::clipboard()->text(QClipboard::Selection));
                return true;
            }
            case QEvent::Drop: {
                auto* e = static_cast<QDropEvent*>(event);
                if (object != inner || !e->mimeData()->hasText()) return false;
                placeCaret(e->position().toPoint());
                paste(e->mimeData()->text());
                e->setDropAction(Qt::CopyAction);
                e->accept();
                return true;
            }
            default:
                return false;
        }
    }

private:
    bool readOnly() const { return m_edit ? m_edit->isReadOnly() : !m_notes || m_notes->isReadOnly(); }

    void placeCaret(const QPoint& at) {
        if (m_edit) {
            m_edit->deselect();
            m_edit->setCursorPosition(m_edit->cursorPositionAt(at));
        } else {
            m_notes->setTextCursor(m_notes->cursorForPosition(at));
        }
    }

    // The box's text with the selection taken out, and where an insertion goes.
    std::pair<QString, int> withoutSelection() const {
        if (m_edit) {
            QString current = m_edit->text();
            int position = m_edit->cursorPosition();
            if (m_edit->hasSelectedText()) {
                position = m_edit->selectionStart();
                current.remove(position, m_edit->selectedText().size());
            }
            return {current, position};
        }
        const QTextCursor c = m_notes->textCursor();
        QString current = m_notes->toPlainText();
        current.remove(c.selectionStart(), c.selectionEnd() - c.selectionStart());
        return {current, c.selectionStart()};
    }

    // Characters the box still takes (with the selection replaced); none without a limit.
    std::optional<int> room(const QString& current) const {
        const QVariant own = m_box->property(kCharacterLimitProperty);
        int limit = own.isValid() ? own.toInt() : -1;
        if (!own.isValid() && m_edit && !m_edit->inputMask().isEmpty()) return std::nullopt;
        if (!own.isValid() && m_edit) limit = m_edit->maxLength();
        if (limit < 0) return std::nullopt;
        return qMax(0, limit - characters(current));
    }

    bool typedFits(const QKeyEvent* e) const {
        QString t = e->text();
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) t = QStringLiteral("\n");
        if (t.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
            (t.size() == 1 && !t.at(0).isPrint() && t != QStringLiteral("\n")))
            return true;
        const auto r = room(withoutSelection().first);
        if (!r || characters(t) <= *r) return true;
        QApplication::beep();
        return false;
    }

    void paste(const QString& text) {
        if (text.isEmpty()) return;
        const auto [current, position] = withoutSelection();
        const std::optional<QString> accepted = m_filter ? m_filter(text, current, position) : text;
        if (!accepted) {
            QApplication::beep();
            return;
        }
        if (const auto r = room(current); r && characters(*accepted) > *r) {
            QApplication::beep();
            mensagens().warning(QStringLiteral("Mensagem"), pasteTooLongText(characters(*accepted), *r));
            return;
        }
        if (m_edit)
            m_edit->insert(*accepted);
        else
            m_notes->insertPlainText(*accepted);
    }

    QPointer<QWidget> m_box;
    QPointer<QLineEdit> m_edit;
    QPointer<QPlainTextEdit> m_notes;
    PasteFilter m_filter;
};

PasteGuard* guardOf(QWidget* box) {
    // (PasteGuard has no meta-object of its own, so it is told apart by its C++ type.)
    for (QObject* child : box->children())
        if (auto* guard = dynamic_cast<PasteGuard*>(child)) return guard;
    return nullptr;
}

// Gives a box the guard (without a filter) when it has none yet.
PasteGuard* ensureGuard(QWidget* box) {
    if (PasteGuard* guard = guardOf(box)) return guard;
    QLineEdit* edit = qobject_cast<QLineEdit*>(box);
    if (auto* combo = qobject_cast<QComboBox*>(box)) edit = combo->lineEdit();
    auto* notes = qobject_cast<QPlainTextEdit*>(box);
    if (!edit && !notes) return nullptr;
    auto* guard = new PasteGuard(box, edit, notes, {});
    box->installEventFilter(guard);
    if (edit && edit != box) edit->installEventFilter(guard);
    if (notes) notes->viewport()->installEventFilter(guard);
    return guard;
}

void guardPastes(QWidget* box) {
    // One-line boxes always (their maxLength is a limit); notes only once given a limit.
    if (qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box) ||
        box->property(kCharacterLimitProperty).isValid())
        ensureGuard(box);
}

class MoneyKeysFilter : public QObject {
public:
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
        if (t.size() != 1) return true;
        const QChar c = t.at(0);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return false;
        const bool hasComma = m_box->text().contains(QLatin1Char(','));
        if (c == QLatin1Char(',')) return hasComma;
        if (c == QLatin1Char('.') && m_rule == MoneyKeys::Finance) {
            if (!hasComma) m_box->insert(QStringLiteral(","));
            return true;
        }
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) return m_box->cursorPosition() != 0;
        return true;
    }

private:
    QLineEdit* m_box;
    MoneyKeys m_rule;
};

}  // namespace

void installInputConventions(QApplication& app) {
    if (installed()) return;
    installed() = new InputConventions(&app);
    app.installEventFilter(installed());
    app.installEventFilter(new FocusReturn(installed()));
    app.installEventFilter(new KeepCentred(installed()));
    for (QWidget* w : QApplication::allWidgets())
        if (w->testAttribute(Qt::WA_WState_Polished))
            if (QWidget* box = eligibleBox(w)) prepare(box);
}

void askBeforeDiscarding(QWidget* window, const QString& caption, const QString& question) {
    DiscardGuard* guard = discardGuard(window);
    if (guard)
        guard->set(caption, question);
    else
        guard = new DiscardGuard(window, caption, question);
    guard->keep();
}

void fitOnScreen(QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen || window->isMaximized() || window->isFullScreen()) return;
    const QRect area = screen->availableGeometry();
    // The window manager's frame around the window (none before it is shown).
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    const QSize size = window->size().boundedTo(area.size().shrunkBy(margins)).expandedTo(window->minimumSize());
    if (size != window->size()) window->resize(size);
    QRect placed(QPoint(), size.grownBy(margins));
    placed.moveCenter(area.center());
    window->move(placed.topLeft());  // a window's position is its frame's
}

bool hasUnsavedValues(const QWidget* window) {
    const DiscardGuard* guard = discardGuard(window);
    return guard && guard->changed();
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
    for (const QWidget* w = box; !w->isWindow() && w->parentWidget();) {
        w = w->parentWidget();
        if (const auto around = setting(w)) return *around;
    }
    return LetterCase::Upper;
}

void setEnterMovesFocus(QWidget* widget, bool moves) {
    widget->setProperty(kEnterMovesFocusProperty, moves);
}

void setPicker(QWidget* box, QAbstractButton* picker) {
    box->setProperty(kPickerProperty, QVariant::fromValue<QObject*>(picker));
    if (picker) preparePicker(picker);
}

void setInputConventionsEnabled(QWidget* widget, bool enabled) {
    widget->setProperty(kConventionsProperty, enabled);
}

QLabel* newBoxLabel(const QString& text, QWidget* box) {
    auto* label = new QLabel(text);
    label->setBuddy(box);
    return label;
}

QDateEdit* newDateBox(const QString& objectName) {
    auto* box = new QDateEdit;
    box->setObjectName(objectName);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    return box;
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
    filterPastes(box, [](const QString& pasted, const QString& current, int position) -> std::optional<QString> {
        const std::optional<QString> amount = pastedAmount(pasted, QLatin1Char(','));
        if (!amount || !isAmountText(QString(current).insert(position, *amount), QLatin1Char(',')))
            return std::nullopt;
        return amount;
    });
}

void filterPastes(QWidget* box, PasteFilter filter) {
    if (qobject_cast<QPlainTextEdit*>(box)) return;
    if (PasteGuard* guard = ensureGuard(box)) guard->setFilter(std::move(filter));
}

void setCharacterLimit(QWidget* box, int limit) {
    box->setProperty(kCharacterLimitProperty, limit);
    ensureGuard(box);
}

QString pasteTooLongText(int pasted, int room) {
    return QStringLiteral("O texto colado tem %1 caracteres; este campo aceita %2.").arg(pasted).arg(room);
}

namespace {

// "1.234.567": a first group of one to three digits (not starting with zero), then groups of
// exactly three.
bool thousandsGroups(const QString& digitsAndDots) {
    const QStringList groups = digitsAndDots.split(QLatin1Char('.'));
    for (int i = 0; i < groups.size(); ++i) {
        const QString& g = groups[i];
        if (g.isEmpty() || (i == 0 ? g.size() > 3 : g.size() != 3)) return false;
        // "0.125" is a fraction, not 125 reais: no group of thousands starts with a zero.
        if (i == 0 && g.at(0) == QLatin1Char('0')) return false;
    }
    return true;
}

bool onlyAsciiDigits(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

std::optional<QString> pastedAmount(const QString& pasted, QChar decimal) {
    QString t;
    for (const QChar c : pasted)
        if (!c.isSpace()) t += c;
    t.remove(QStringLiteral("R$"), Qt::CaseInsensitive);
    QString sign;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        sign = t.left(1);
        t.remove(0, 1);
    }
    if (t.isEmpty()) return std::nullopt;
    QString whole = t;
    QString fraction;
    bool hasFraction = false;
    const int commas = int(t.count(QLatin1Char(',')));
    const int dots = int(t.count(QLatin1Char('.')));
    if (commas > 1) return std::nullopt;
    if (commas == 1) {
        // Brazilian form: the comma is the decimal separator, dots group thousands.
        hasFraction = true;
        whole = t.section(QLatin1Char(','), 0, 0);
        fraction = t.section(QLatin1Char(','), 1);
        if (dots > 0) {
            if (!thousandsGroups(whole)) return std::nullopt;
            whole.remove(QLatin1Char('.'));
        }
    } else if (dots > 0) {
        if (thousandsGroups(t)) {
            whole.remove(QLatin1Char('.'));
        } else if (dots == 1) {
            // "1234.50": a decimal point.
            hasFraction = true;
            whole = t.section(QLatin1Char('.'), 0, 0);
            fraction = t.section(QLatin1Char('.'), 1);
        } else {
            return std::nullopt;
        }
    }
    if (!onlyAsciiDigits(whole) || !onlyAsciiDigits(fraction) || (whole + fraction).isEmpty())
        return std::nullopt;
    return sign + whole + (hasFraction ? QString(decimal) + fraction : QString());
}

bool isAmountText(const QString& text, QChar decimal) {
    const QRegularExpression rule(QStringLiteral("^[+-]?[0-9]*(%1[0-9]*)?$")
                                      .arg(QRegularExpression::escape(QString(decimal))));
    return rule.match(text).hasMatch();
}

QString pastedDigits(const QString& pasted) {
    QString digits;
    for (const QChar c : pasted)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    return digits;
}

void selectAllOnEntry(QLineEdit* box) {
    if (!box) return;
    box->selectAll();
    QPointer<QLineEdit> guard(box);
    QTimer::singleShot(0, box, [guard] {
        if (guard && guard->hasFocus()) guard->selectAll();
    });
}

}  // namespace plataforma
