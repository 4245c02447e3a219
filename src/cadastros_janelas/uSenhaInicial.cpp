/*
 * Builds in code a dialog that asks for a personal password and a recovery e-mail for the default
 * employee, checks them and stores them. oferecerSenhaInicial reads a one-time flag from the local
 * settings and clears it first. It shows the dialog only while that employee still has the default
 * password. bntSalvarClick checks in order for an empty password, the default password, a mismatch
 * and a bad e-mail, stopping at the first failure through recusar. reject asks before discarding
 * typed text.
 */
#include "uSenhaInicial.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ConfigLocal.h"
#include "DbError.h"
#include "Esquema.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "RegrasCadastro.h"
#include "Senhas.h"
#include "SenhasFuncionarios.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"

using plataforma::mensagens;

namespace cadastros {

namespace {

// The code of the default employee whose password is checked and written.
constexpr int FUNCIONARIO_PADRAO = 1;

QLineEdit* caixaDeSenha(const QString& nome) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setEchoMode(QLineEdit::Password);
    // Typing is capped at the same maximum length the password rules use.
    e->setMaxLength(senhas::TAMANHO_MAXIMO);
    return e;
}

}  // namespace

TformSenhaInicial::TformSenhaInicial(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formSenhaInicial"));
    setWindowTitle(QStringLiteral(".:: Senha do Funcionário Padrão ::."));
    auto* explicacao = new QLabel(
        QStringLiteral("O programa entra sozinho como %1, cuja senha é a padrão (%2). Essa senha é "
                       "pedida para apagar lançamentos do caixa e estornar pagamentos.\n\n"
                       "Escolha agora uma senha só sua: a partir daí o programa a pedirá ao "
                       "iniciar. O e-mail serve para recuperá-la caso a esqueça.")
            .arg(QLatin1String(esquema::NOME_FUNCIONARIO_PADRAO), QLatin1String(esquema::SENHA_PADRAO)));
    explicacao->setObjectName(QStringLiteral("lb_explicacao"));
    explicacao->setWordWrap(true);

    ed_senha = caixaDeSenha(QStringLiteral("ed_senha"));
    ed_confirmacao = caixaDeSenha(QStringLiteral("ed_confirmacao"));
    ed_email = new QLineEdit;
    ed_email->setObjectName(QStringLiteral("ed_email"));
    ed_email->setMaxLength(100);
    plataforma::setLetterCase(ed_email, plataforma::LetterCase::Lower);
    // The last box confirms with Enter; the others move on.
    plataforma::setEnterMovesFocus(ed_email, false);
    connect(ed_email, &QLineEdit::returnPressed, this, &TformSenhaInicial::bntSalvarClick);

    auto* grade = new QGridLayout;
    grade->addWidget(plataforma::newBoxLabel(QStringLiteral("&Nova senha:"), ed_senha), 0, 0);
    grade->addWidget(ed_senha, 0, 1);
    grade->addWidget(plataforma::newBoxLabel(QStringLiteral("&Repita a senha:"), ed_confirmacao), 1, 0);
    grade->addWidget(ed_confirmacao, 1, 1);
    grade->addWidget(plataforma::newBoxLabel(QStringLiteral("&E-mail:"), ed_email), 2, 0);
    grade->addWidget(ed_email, 2, 1);
    grade->setColumnStretch(1, 1);

    bntSalvar = new QPushButton(QStringLiteral("&Salvar"));
    bntSalvar->setObjectName(QStringLiteral("bntSalvar"));
    bntDepois = new QPushButton(QStringLiteral("&Depois"));
    bntDepois->setObjectName(QStringLiteral("bntDepois"));
    // Without auto-default, Enter in a box never presses a button by itself; the boxes handle
    // Enter.
    for (QPushButton* b : {bntSalvar, bntDepois}) b->setAutoDefault(false);
    connect(bntSalvar, &QPushButton::clicked, this, &TformSenhaInicial::bntSalvarClick);
    // Depois goes through the overridden reject, so it asks too when something was typed.
    connect(bntDepois, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(bntSalvar);
    botoes->addWidget(bntDepois);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(explicacao);
    principal->addLayout(grade);
    principal->addLayout(botoes);
    setMinimumWidth(460);
    setTabOrder(ed_senha, ed_confirmacao);
    setTabOrder(ed_confirmacao, ed_email);
    setTabOrder(ed_email, bntSalvar);
    setTabOrder(bntSalvar, bntDepois);
    ed_senha->setFocus();
}

// Warns, then focuses and selects the offending box so it can be retyped. It always returns false.
bool TformSenhaInicial::recusar(const QString& texto, QLineEdit* caixa) {
    mensagens().warning(legendaSimples(), texto);
    caixa->setFocus();
    caixa->selectAll();
    return false;
}

void TformSenhaInicial::bntSalvarClick() {
    const QString senha = ed_senha->text();
    const QString email = ed_email->text().trimmed();
    if (senha.isEmpty()) {
        recusar(QStringLiteral("Informe a nova senha."), ed_senha);
        return;
    }
    // The default password is refused, since it is the one the explanation shows.
    if (senha == QLatin1String(esquema::SENHA_PADRAO)) {
        recusar(QStringLiteral("Escolha uma senha diferente da padrão (%1).")
                    .arg(QLatin1String(esquema::SENHA_PADRAO)),
                ed_senha);
        return;
    }
    if (ed_confirmacao->text() != senha) {
        recusar(QStringLiteral("A senha repetida não é igual à nova senha. Digite-a novamente."),
                ed_confirmacao);
        return;
    }
    // The employee check is run on the default name and the e-mail. Only a finding on FUN_EMAIL
    // stops the save here; other findings are ignored.
    if (const auto r = regras::verificarFuncionario(QLatin1String(esquema::NOME_FUNCIONARIO_PADRAO),
                                                    regras::SenhaFuncionario::Pessoal, email);
        r && r->campo() == QLatin1String("FUN_EMAIL")) {
        recusar(QStringLiteral("Informe um e-mail válido: ele serve para recuperar a senha caso a "
                               "esqueça."),
                ed_email);
        return;
    }
    try {
        gravarSenhaEEmail(FUNCIONARIO_PADRAO, senha, email);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaSimples(), QStringLiteral("A senha não foi gravada."), e);
        return;
    }
    mensagens().information(legendaSimples(),
                            QStringLiteral("Senha gravada. Ela será pedida ao iniciar o programa; "
                                           "troque-a quando quiser em Cadastros › Funcionários."));
    accept();
}

void TformSenhaInicial::reject() {
    // Anything typed in any box makes Esc, the close box or Depois ask first. Answering no keeps
    // the dialog open.
    const bool digitou = !ed_senha->text().isEmpty() || !ed_confirmacao->text().isEmpty() ||
                         !ed_email->text().isEmpty();
    if (digitou && !mensagens().question(legendaSimples(),
                                         QStringLiteral("Sair sem gravar a senha digitada?")))
        return;
    QDialog::reject();
}

void oferecerSenhaInicial(QWidget* pai) {
    plataforma::IniFile ini = configLocal();
    const QString secao = QLatin1String(SECAO_OFERTA_SENHA);
    const QString chave = QLatin1String(CHAVE_OFERTA_SENHA);
    // Any value other than "sim", including a missing key, means there is nothing to offer.
    if (ini.readString(secao, chave) != QLatin1String("sim")) return;
    // Once only: "Depois" leaves the change to the employee register.
    ini.writeString(secao, chave, QStringLiteral("nao"));
    try {
        if (!temSenhaPadrao(FUNCIONARIO_PADRAO)) return;
    } catch (const plataforma::DbError&) {
        return;  // nothing to offer on a database that cannot be read
    }
    TformSenhaInicial janela(pai);
    janela.exec();
}

}  // namespace cadastros
