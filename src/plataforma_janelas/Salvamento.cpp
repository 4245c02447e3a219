/*
 * Runs one save and turns its two expected failures, a Recusa and a DbError, into messages with a
 * false result; any other exception passes through to the caller, and concluirSalvamento reports
 * success and closes the dialog.
 */
#include "Salvamento.h"

#include <QDialog>
#include <QWidget>

#include "DbError.h"
#include "MessageBoxes.h"
#include "Textos.h"

namespace plataforma {

bool salvar(const Salvamento& s, const std::function<void()>& operacao) {
    try {
        operacao();
        return true;
    } catch (const Recusa& r) {
        mensagens().warning(s.legenda, r.texto());
        // Focus moves only when the refusal names a field and the window maps it to a box that
        // exists.
        if (!r.campo().isEmpty() && s.caixaDoCampo)
            if (QWidget* caixa = s.caixaDoCampo(r.campo())) caixa->setFocus();
        if (s.depoisDaRecusa) s.depoisDaRecusa(r);
    } catch (const DbError& e) {
        erroDeBanco(s.legenda, s.fraseDoErro, e);
    }
    return false;
}

void concluirSalvamento(QDialog* janela, const QString& mensagem, const QString& legenda) {
    if (legenda.isEmpty())
        mensagens().plain(mensagem);
    else
        mensagens().information(legenda, mensagem);
    janela->accept();
}

}  // namespace plataforma
