#pragma once
// The conventions every input box of the program follows, applied once for the whole
// application (windows never repeat them), and the two keystroke rules of money boxes,
// applied to a box by one call.

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QApplication;
class QDateEdit;
class QLabel;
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
//  - shows dates as dd/MM/yyyy (QDateEdit), is entered at the day and takes typed digits
//    over the selected section, or eight digits typed from the day as a whole date (ddMMyyyy;
//    a date that does not exist is refused and the box keeps its date);
//  - moves on with Tab and Shift+Tab from a multi-line box (no tab character is typed);
//  - opens its picker with F4: the tool button (or "..." button) that follows the box in its
//    row, or the one named by setPicker; the picker takes the focus only by a click and its
//    tooltip names F4. A drop-down keeps Alt+Down for its list;
//  - masks passwords (QLineEdit::Password) with "*".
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

// Names the button that opens a box's picker, where it does not follow the box in its row.
void setPicker(QWidget* box, QAbstractButton* picker);

// Switches all the conventions off (dynamic property "convencoes" false) for a widget and
// everything inside it. Set it before the widget is first shown.
void setInputConventionsEnabled(QWidget* widget, bool enabled);
inline const char* const kConventionsProperty = "convencoes";

// A label for a box: clicking it or its mnemonic puts the focus in the box.
QLabel* newBoxLabel(const QString& text, QWidget* box);

// A date box named `objectName`, shown as dd/MM/yyyy with its calendar a click away.
QDateEdit* newDateBox(const QString& objectName);

// Moves the focus from the current control of the widget's window to the next one in tab
// order, as Tab does (a date box's day, month and year count as one control).
void focusNextControl(QWidget* widget);

// Selects the whole text of a box the user is entering (a default just written into it), so
// typing replaces it. It holds also when the box was entered with a click, whose press would
// otherwise put the cursor where it landed and drop the selection.
void selectAllOnEntry(QLineEdit* box);

// Asks before typed values are thrown away. From this call on, Esc and the title bar's close
// box ask `question` (a Yes/No box with `caption`) when a box of the window (one-line and
// multi-line text, list, spin and date boxes, check boxes; read-only and disabled ones aside)
// holds a value other than the one it had at this call; "Não" leaves the window open as it
// was. Buttons that close the window ("Cancelar", "Fechar") and closing from the program are
// not asked about. Calling it again takes the present values as the kept ones (after a save
// that leaves the window open). A box with the dynamic property "ignorarAoDescartar" true is
// left out (a filter, a search text).
void askBeforeDiscarding(QWidget* window, const QString& caption,
                         const QString& question = QStringLiteral("Descartar as alterações?"));
// Whether a box of a window under askBeforeDiscarding holds a value other than the kept one.
bool hasUnsavedValues(const QWidget* window);
inline const char* const kIgnoreOnDiscardProperty = "ignorarAoDescartar";

// Keeps a window that grew (or was made larger than its screen) on its screen: no larger than
// the screen's available area (its minimum size aside) and centred in it. For a window that
// changes its size while it is shown.
void fitOnScreen(QWidget* window);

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
// (arrows, Delete, Home, End, Tab, Esc, shortcuts) are not touched. A paste is normalised
// first (see pastedAmount) and taken whole or refused whole.
void applyMoneyKeys(QLineEdit* box, MoneyKeys rule);

// What a paste into a box may insert: the text to insert, or nothing to refuse it whole.
// `current` is the box's text with the selection removed and `position` where the paste goes.
using PasteFilter =
    std::function<std::optional<QString>(const QString& pasted, const QString& current, int position)>;
// Routes every paste into a one-line box or an editable list (the paste shortcuts, the
// context menu's "Colar", the middle button's selection paste and a drop) through the filter.
// Installing again replaces the filter.
void filterPastes(QWidget* box, PasteFilter filter);

// How many characters a box holds (dynamic property "limiteCaracteres"). A one-line box
// without one holds its maxLength. A paste (filtered first) longer than the room left is
// refused whole: the box keeps what it had and the user is told "O texto colado tem N
// caracteres; este campo aceita M." (every one-line text box and editable list of the
// program's windows, boxes with an entry mask aside). A multi-line box given a limit refuses
// such pastes too, and typing past its limit.
void setCharacterLimit(QWidget* box, int limit);
inline const char* const kCharacterLimitProperty = "limiteCaracteres";
// The text of that refusal.
QString pasteTooLongText(int pasted, int room);

// An amount as pasted ("R$ 1.234,50", " -12,5 ", "1234.50") reduced to a sign, digits and one
// decimal separator `decimal`; blanks, "R$" and thousands dots in their places are dropped.
// Nothing when the text is not one amount ("abc", "1,2,3", "1.23.4", "12-3").
std::optional<QString> pastedAmount(const QString& pasted, QChar decimal);
// Whether the text obeys an amount box's rule: an optional leading "+" or "-", digits and at
// most one `decimal`.
bool isAmountText(const QString& text, QChar decimal);
// Only the digits of a paste (a digits-only box keeps "12345678901" of "123.456.789-01").
QString pastedDigits(const QString& pasted);

}  // namespace plataforma
