#pragma once
// Keyboard mnemonics (Alt+letter) of captions: a caption marks its letter with "&" ("&Salvar",
// "Ca&ncelar"); "&&" is a literal ampersand.

#include <QChar>
#include <QString>

namespace plataforma {

// The caption as the user reads it: the "&" of the mnemonic dropped, "&&" shown as "&".
// Code and tests that compare a caption compare semAtalho(caption).
QString semAtalho(const QString& legenda);

// The mnemonic's letter or digit of a caption, in lower case; a null QChar when it has none.
QChar letraDoAtalho(const QString& legenda);

}  // namespace plataforma
