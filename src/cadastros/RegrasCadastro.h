#pragma once
// The rules of the register windows that need no window: suggestions made from what was
// typed and from the settings, and the checks a record must pass before it is saved.

#include <QString>
#include <QtGlobal>
#include <optional>

#include "Notifier.h"
#include "Recusa.h"

class QLocale;

namespace cadastros::regras {

// The trading name suggested for a company or person name: the legal-form markers (LTDA,
// LTDA-ME, S/A, SA...) are taken out wherever they stand as words of their own, in any
// letter case, and the blanks at both ends trimmed.
QString sugerirFantasia(const QString& nome);

// A setting's text read as a number in the workstation's number format; nothing when it is
// empty or not a number.
std::optional<double> numeroDaConfig(const QString& texto, const QLocale& local);
// A setting's text read as an amount in whole cents (workstation's number format).
std::optional<qint64> dinheiroDaConfig(const QString& texto, const QLocale& local);

// A price marked up over a base by a percentage setting (the product's retail price over
// its purchase price, the service's sale price over its cost): base + base / 100 × the
// setting, in cents rounded half away from zero. A setting that is not a number leaves the
// base as it is.
qint64 precoComAcrescimo(qint64 base, const QString& percentual, const QLocale& local);
// The credit limit a salary allows: salary / 100 × the setting, rounded half away from zero;
// nothing when the setting is not a number.
std::optional<qint64> limiteDeCredito(qint64 salario, const QString& percentual,
                                      const QLocale& local);

// Whether an amount fits a DECIMAL(15,2) column.
bool cabeNaColuna(qint64 centavos);

// How long a service takes, in whole minutes: a new service starts at 30; from 1 minute to
// 12 hours, or empty (a service stored before lengths were kept, read as 30).
inline constexpr int kDuracaoPadraoDoServico = 30;
bool duracaoDoServicoValida(const QString& texto);
QString mensagemDuracaoDoServico();

// The password the employee has once saved: none, the default one or a personal one.
enum class SenhaFuncionario { Nenhuma, Padrao, Pessoal };
// What the open lists are told changed when a row of a register's table is written.
plataforma::Entidade entidadeDaTabela(const QString& tabela);

// What keeps an employee from being saved, in the order it is checked: the name, the
// password, the e-mail; the refusal names the column to correct (FUN_NOME, FUN_SENHA,
// FUN_EMAIL). A missing name has no text: the register's check of required fields says it.
// The e-mail is required only once the password is not the default one: with a personal
// password the e-mail is how a forgotten password is recovered. salvarENovo: the wording of
// "Salvar e novo".
std::optional<plataforma::Recusa> verificarFuncionario(const QString& nome, SenhaFuncionario senha,
                                                       const QString& email, bool salvarENovo = false);

}  // namespace cadastros::regras
