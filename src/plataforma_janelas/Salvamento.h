#pragma once
// The end of a save in a window. The window checks what the user typed, then hands the one
// call that stores it to `salvar`; when the subsystem refuses, the user reads the refusal's
// own text in a warning and lands in the box it names; when the database fails, the error
// box shows the window's sentence over the technical details; either way nothing was stored
// and the window stays open for another try. After a save that went through,
// `concluirSalvamento` says so and closes the window.

#include <QString>
#include <functional>
#include <utility>

#include "Recusa.h"

class QDialog;
class QWidget;

namespace plataforma {

struct Salvamento {
    using CaixaDoCampo = std::function<QWidget*(const QString& campo)>;
    using DepoisDaRecusa = std::function<void(const Recusa&)>;
    Salvamento(QString legenda_, QString fraseDoErro_, CaixaDoCampo caixaDoCampo_ = {},
               DepoisDaRecusa depoisDaRecusa_ = {})
        : legenda(std::move(legenda_)), fraseDoErro(std::move(fraseDoErro_)),
          caixaDoCampo(std::move(caixaDoCampo_)), depoisDaRecusa(std::move(depoisDaRecusa_)) {}

    QString legenda;      // the caption of the warning and of the error box
    QString fraseDoErro;  // the sentence over a database failure's technical details
    // The window's box for a refusal's field (its column name); null or unset: the focus stays.
    CaixaDoCampo caixaDoCampo;
    // What the window does after the refusal was told (read again what the refusal is about).
    DepoisDaRecusa depoisDaRecusa;
};

// Runs `operacao`; whether it went through. Only a Recusa and a DbError are answered here.
bool salvar(const Salvamento& s, const std::function<void()>& operacao);

// `mensagem` in an information box under `legenda` (the plain message box when it is empty),
// then the dialog closes accepted.
void concluirSalvamento(QDialog* janela, const QString& mensagem, const QString& legenda = {});

}  // namespace plataforma
