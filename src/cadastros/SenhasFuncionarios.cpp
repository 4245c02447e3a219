/*
 * Reads and writes an employee's stored password on the shared database connection. temSenhaPadrao
 * asks the senhas helpers whether the stored FUN_SENHA is the default one. gravarSenhaEEmail
 * digests the new password first, then updates password, e-mail and change date in one transaction
 * and announces the change to the open lists.
 */
#include "SenhasFuncionarios.h"

#include <QDate>

#include "Consultas.h"
#include "DbError.h"
#include "Notifier.h"
#include "Senhas.h"
#include "Transaction.h"
#include "uBanco.h"

namespace cadastros {

bool temSenhaPadrao(int codigo) {
    const QVariant guardada =
        sql::valor(TformBanco::CONEXAO_BANCO,
                   QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = :c"),
                   {{QStringLiteral("c"), codigo}});
    return senhas::ehPadrao(guardada.toString());
}

void gravarSenhaEEmail(int codigo, const QString& senha, const QString& email) {
    const QString cifrada = senhas::cifrar(senha);  // the slow part, before the transaction
    // The announcement runs inside the same lambda, after the row count is checked, so nothing is
    // announced for an employee who is gone.
    plataforma::inTransaction(TformBanco::CONEXAO_BANCO, [&] {
        const int n = sql::executar(
            TformBanco::CONEXAO_BANCO,
            QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = :s, FUN_EMAIL = :e, "
                           "FUN_ALTERACAO = :hoje WHERE FUN_CODIGO = :c"),
            {{QStringLiteral("s"), cifrada},
             {QStringLiteral("e"), email},
             {QStringLiteral("hoje"), QDate::currentDate()},
             {QStringLiteral("c"), codigo}});
        // Zero rows means the code no longer exists. The throw leaves the lambda before the
        // announcement and carries a message naming the code.
        if (n != 1)
            throw plataforma::DbError(
                QStringLiteral("O funcionário %1 não existe mais: nada foi gravado.").arg(codigo));
        plataforma::Notifier::announce(TformBanco::CONEXAO_BANCO, plataforma::Entidade::Funcionarios, codigo);
    });
}

}  // namespace cadastros
