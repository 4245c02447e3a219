#pragma once
// The conventions every input box of the program follows, applied once for the whole
// application (windows never repeat them), and the two keystroke rules of money boxes,
// applied to a box by one call.

#include <QColor>

class QApplication;
class QLineEdit;
class QWidget;

namespace plataforma {

inline const QColor kRestingColour{255, 255, 193};  // light yellow
inline const QColor kFocusColour{210, 255, 210};    // light green

// From now on every QLineEdit, QComboBox, QAbstractSpinBox (date boxes included),
// QPlainTextEdit and QTextEdit of the program's windows:
//  - is light yellow at rest and light green while it has the focus; a read-only box is
//    grey (the window colour) and keeps that colour;
//  - moves the focus to the next control in tab order on Enter (without Shift, Ctrl or Alt)
//    and swallows it; in a multi-line box Shift+Enter still starts a new line;
//  - turns what is typed (and pasted, in one-line boxes) into upper case, keeping the caret
//    where it was: one-line text boxes and editable lists by default; see setLetterCase;
//  - shows dates as dd/MM/yyyy (QDateEdit).
// Widgets inside item views (grid editors), calendars and Qt's own standard dialogs (file,
// input, colour, font, print, message boxes) are left alone. Installing twice does nothing
// more; boxes that exist already are given their colours at once.
void installInputConventions(QApplication& app);
bool inputConventionsInstalled();

// Letter case forced on what is typed into a box (dynamic property "caixa": "maiusculas",
// "minusculas", "nenhuma"). Default: upper case for one-line text boxes and editable lists,
// none for multi-line boxes (notes) and spin/date boxes. Set on a window or a group, it holds
// for the one-line text boxes and editable lists inside that have no setting of their own.
enum class LetterCase { Upper, Lower, None };
void setLetterCase(QWidget* box, LetterCase letterCase);
LetterCase letterCase(const QWidget* box);
inline const char* const kLetterCaseProperty = "caixa";

// Whether Enter moves the focus on from this widget (dynamic property "enterProximo").
// Default: true for input boxes, false for every other widget. Set false on a box whose
// window gives Enter another effect (a search text that runs the search, a password box
// that confirms); set true on a check box that should move on with Enter.
void setEnterMovesFocus(QWidget* widget, bool moves);
inline const char* const kEnterMovesFocusProperty = "enterProximo";

// Switches all the conventions off (dynamic property "convencoes" false) for a widget and
// everything inside it. Set it before the widget is first shown.
void setInputConventionsEnabled(QWidget* widget, bool enabled);
inline const char* const kConventionsProperty = "convencoes";

// Moves the focus from the current control of the widget's window to the next one in tab
// order, as Tab does (a date box's day, month and year count as one control).
void focusNextControl(QWidget* widget);

// The keystroke rules of money boxes.
enum class MoneyKeys {
    // Finance windows: Enter moves the focus on and is swallowed; a dot becomes a comma; a
    // comma only while the text holds none; digits and backspace; "+" or "-" only with the
    // caret at the first position; every other character is dropped.
    Finance,
    // Attendance, its item windows, the booklet and the change calculator: digits,
    // backspace, one decimal comma, "+" or "-" typed at the start; every other character is
    // dropped, a dot included.
    Amount,
};
// Applies a rule to a box (the rule lives as long as the box). Keys that type nothing
// (arrows, Delete, Home, End, Tab, Esc, shortcuts) are not touched.
void applyMoneyKeys(QLineEdit* box, MoneyKeys rule);

}  // namespace plataforma
