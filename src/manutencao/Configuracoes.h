#pragma once
// What the general settings window does without a widget: the order in which it stores the
// shared settings, the store itself (reporting each setting that could not be written), the
// client group's name shown beside its code, and the safe replacement of the main window's
// background picture.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace configuracoes {

// Reads the shared settings afresh (another workstation may have changed them). A failure is
// not thrown: funcaoPegaConfig logs it and reads empty values.
void lerDeNovo();

// The text settings the window edits, in the order "Confirmar Configurações" stores them.
const QStringList& chavesDeTexto();
// The two display switches of the main window, stored as "true" or "false".
const QStringList& chavesDeExibicao();

// Stores each (setting, value) through the settings writer; a value equal to the stored one
// is not written again. Returns the settings that could not be stored (empty: all were).
QStringList gravar(const QList<QPair<QString, QString>>& valores);

// The name of the client group with that code; empty when the code names none or the
// lookup fails.
QString nomeGrupoCliente(const QString& codigo);

// The background picture: where the program keeps it, and what it shows now (the salon's own
// picture, or the one shipped with the program).
QString caminhoImagemDeFundo();
QString imagemDeFundoAtual();

// Largest picture file accepted, and largest picture once decoded.
inline constexpr qint64 kTamanhoMaximoImagem = 20LL * 1024 * 1024;
inline constexpr qint64 kPixelsMaximosImagem = 50LL * 1000 * 1000;

// Replaces destino by the JPEG or PNG picture in origem, stored as JPEG: the new file is
// written beside destino under a temporary name and takes its name only when complete, so a
// failure at any point leaves the old picture as it was. Returns empty text on success,
// otherwise the reason in Portuguese.
QString trocarImagemDeFundo(const QString& origem, const QString& destino);

}  // namespace configuracoes
