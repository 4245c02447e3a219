#pragma once
// Keyboard mnemonics (Alt+letter) of captions: a caption marks its letter with "&" ("&Salvar",
// "Ca&ncelar"); "&&" is a literal ampersand.

#include <QChar>
#include <QString>

class QWidget;

namespace plataforma {

// The caption as the user reads it: the "&" of the mnemonic dropped, "&&" shown as "&".
// Code and tests that compare a caption compare semAtalho(caption).
QString semAtalho(const QString& legenda);

// The mnemonic's letter or digit of a caption, in lower case; a null QChar when it has none.
QChar letraDoAtalho(const QString& legenda);

// Gives a mnemonic to each button with text inside `janela` (push, tool, check and radio
// buttons) and each tab title that has none, choosing a letter no other caption of the window
// uses: the first letter of a word first, then any other letter, then a digit. For buttons
// made at run time from data; captions that already have a "&" are never changed, and a
// caption whose letters are all taken is left as it is.
void darAtalhos(QWidget* janela);

}  // namespace plataforma
