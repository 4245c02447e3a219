#include "uModuloLogin.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "Textos.h"
#include "ConfigLocal.h"
#include "Esquema.h"
#include "InputHelpers.h"
#include "Login.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "Sons.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uModuloLogin.h"

using plataforma::mensagens;

namespace {

const QString AUTO = QStringLiteral("Auto_Login");
const QString OUTRAS = QStringLiteral("Outras_Config");

QString frase_suporte() {
    return QStringLiteral("Se tiver qualquer problema, escreva para ") +
           QString::fromUtf8(EMAIL_SUPORTE) + QStringLiteral(" que responderemos o mais rápido possível.");
}

}  // namespace

TformModuloLogin::TformModuloLogin(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloLogin>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("formModuloLogin"));
    ui->lb_aviso->setText(frase_suporte());
    TimerAutoLogin = new QTimer(this);
    TimerAutoLogin->setObjectName(QStringLiteral("TimerAutoLogin"));
    TimerAutoLogin->setInterval(12);
    TimerAutoLogin->setSingleShot(true);
    connect(TimerAutoLogin, &QTimer::timeout, this, [this] {
        TimerAutoLogin->stop();
        if (!Desabilitar_AutoLogin) ui->bntEntrar->click();
    });
    connect(ui->bntEntrar, &QPushButton::clicked, this, &TformModuloLogin::bntEntrarClick);
    connect(ui->bntCancelar, &QPushButton::clicked, this, &TformModuloLogin::bntCancelarClick);
    // Names and passwords are typed in upper case (the application's input conventions);
    // Enter has this window's own effects.
    // Keys reach the editable list itself (the focus widget), which hands them on to its line
    // edit; both are watched.
    ui->ed_funcionario->installEventFilter(this);
    ui->ed_funcionario->lineEdit()->installEventFilter(this);
    ui->ed_senha->installEventFilter(this);
    plataforma::setEnterMovesFocus(ui->ed_funcionario, false);
    plataforma::setEnterMovesFocus(ui->ed_senha, false);
}

TformModuloLogin::~TformModuloLogin() = default;

bool TformModuloLogin::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == ui->ed_senha) {
                ui->bntEntrar->click();
                return true;
            }
            if (o == ui->ed_funcionario || o == ui->ed_funcionario->lineEdit()) {
                ui->ed_senha->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloLogin::FormShow() {
    ui->ed_funcionario->setFocus();
    setWindowTitle(QStringLiteral(".:: ") + globais().titulo + QLatin1Char(' ') + funcaoVersaoExe() +
                   QStringLiteral(" - Login ::."));
    login_ = false;

    const QString conexao = TformBanco::CONEXAO_BANCO;
    try {
        m_funcionarios = acesso::funcionariosDoLogin(conexao);
        ui->ed_funcionario->clear();
        ui->ed_funcionario->addItems(acesso::nomesDosFuncionarios(m_funcionarios));
        ui->ed_funcionario->setCurrentIndex(-1);
        ui->ed_funcionario->setEditText(QString());
    } catch (const plataforma::DbError& erro) {
        try {
            if (!acesso::tabelaFuncionariosExiste(conexao)) {
                acesso::criarTabelaFuncionarios(conexao);
                mensagens().plain(QStringLiteral(
                    "O programa será reiniciado para criação da tabela de funcionários."));
                funcaoReiniciarPrograma();
                plataforma::silentAbort();
            }
        } catch (const plataforma::DbError&) {
            mensagens().error(
                legendaSimples(),
                QStringLiteral("#2307 - ANTEÇÃO: Seu banco de dados foi conectado. Porém não "
                               "estamos conseguindo ler a tabela FUNCIONARIOS. Certifique-se se o "
                               "banco de dados selecionado é realmente um Banco de Dados do "
                               "PROGRAMA. Reveja suas configurações...\r\r") +
                    textos::dadosTecnicos(erro.message()));
            abrirConfigConexao();
        }
        plataforma::silentAbort();
    }

    if (m_funcionarios.isEmpty()) {
        try {
            acesso::incluirFuncionarioPadrao(conexao);
        } catch (const plataforma::DbError&) {
        }
        mensagens().plain(QStringLiteral(
            "ATENÇÃO: Não localizamos nenhum tipo de funcionário, vamos tentar resolver, o "
            "programa será reiniciado!"));
        funcaoReiniciarPrograma();
        plataforma::silentAbort();
    }

    const plataforma::IniFile ini = configLocal();
    if (ini.readString(AUTO, QStringLiteral("Habilitado")) == QLatin1String("sim")) {
        ui->ed_funcionario->setEditText(ini.readString(AUTO, QStringLiteral("Funcionario")));
        ui->ed_senha->setText(ini.readString(AUTO, QStringLiteral("Senha")));
        TimerAutoLogin->start();
        return;
    }
    if (acesso::padraoComSenhaPadrao(m_funcionarios)) {
        ui->ed_funcionario->setEditText(QString::fromLatin1(esquema::NOME_FUNCIONARIO_PADRAO));
        ui->ed_senha->setText(QString::fromLatin1(esquema::SENHA_PADRAO));
        TimerAutoLogin->start();
    }
}

void TformModuloLogin::bntEntrarClick() {
    plataforma::IniFile ini = configLocal();
    const auto funcionario = acesso::funcionarioComONome(m_funcionarios, ui->ed_funcionario->currentText());
    if (!funcionario) {
        if (!Desabilitar_AutoLogin)
            ini.writeString(AUTO, QStringLiteral("Habilitado"), QStringLiteral("nao"));
        mensagens().warning(legendaSimples(),
                            QStringLiteral("Nenhum funcionário foi encontrado com este nome!\r\r") +
                                frase_suporte());
        ui->ed_funcionario->setFocus();
        return;
    }
    if (!acesso::senhaConfere(*funcionario, ui->ed_senha->text())) {
        mensagens().plain(QStringLiteral("ATENÇÃO: Senha Incorreta!"));
        if (!Desabilitar_AutoLogin)
            ini.writeString(AUTO, QStringLiteral("Habilitado"), QStringLiteral("nao"));
        ui->ed_senha->setFocus();
        return;
    }
    if (funcionario->bloqueado) {
        login_ = false;
        mensagens().warning(legendaSimples(),
                            QStringLiteral("ATENÇÃO: Você está bloqueado. Fale com seu Gerente ou "
                                           "Pessoa responsável pelo sistema!"));
        plataforma::silentAbort();
    }
    globais().funcionarioCodigo = funcionario->codigo;
    globais().funcionarioNome = funcionario->nome;
    login_ = true;
    contarAcesso();
    if (ini.readString(OUTRAS, QStringLiteral("ChecaSomBemVindo")) != QLatin1String("nao"))
        plataforma::playSound(plataforma::inShippedFolder(QStringLiteral("bemvindo.wav")));
    accept();
}

void TformModuloLogin::contarAcesso() {
    plataforma::IniFile ini = configLocal();
    bool numero = false;
    const qlonglong acessos = ini.readString(OUTRAS, QStringLiteral("Acessos")).toLongLong(&numero);
    if (!numero) {
        ini.writeString(OUTRAS, QStringLiteral("Acessos"), QStringLiteral("0"));
        return;
    }
    const QString novo = QString::number(acessos + 1);
    ini.writeString(OUTRAS, QStringLiteral("Acessos"), novo);
    if (!novo.endsWith(QLatin1Char('0'))) return;
    const QString t = globais().titulo;
    mensagens().information(
        legendaComTitulo(),
        QStringLiteral("Olá ") + globais().funcionarioNome +
            QStringLiteral(", tudo bem? Obrigado por está usando o \"") + t +
            QStringLiteral("\", ficamos muito agradecidos por isso.\rPara que o \"") + t +
            QStringLiteral("\" se torne um programa cada vez melhor, pedimos que colabore com os "
                           "nossos desenvolvedores enviando suas opniões.\r\rVOCÊ PODE ENVIAR:\r"
                           "Qualquer erro que o programa estiver apresentando.\r"
                           "Sua sugestão para melhorar ainda mais o programa\r"
                           "Elogios, Críticas, Dúvidas ou Pedidos de Suporte\r\r"
                           "Faremos tudo para responder o mais rápido possível, para isso informe "
                           "corretamente seu e-mail."));
    if (controller::disponivel(controller::Operacao::Contato))
        controller::executar(controller::Operacao::Contato, this);
}

void TformModuloLogin::bntCancelarClick() {
    mensagens().warning(legendaSimples(),
                        QStringLiteral("ATENÇÃO: Precisando de ajuda, para qualquer problema, "
                                       "envie um e-mail para: ") +
                            QString::fromUtf8(EMAIL_SUPORTE) +
                            QStringLiteral(" - tentaremos responder o mais rápido possível!"));
    plataforma::requestTermination();
    login_ = true;  // the program is ending: let the window go
    done(QDialog::Rejected);
}

void TformModuloLogin::closeEvent(QCloseEvent* e) {
    if (login_) {
        e->accept();
        return;
    }
    mensagens().plain(QStringLiteral("Não logado..."));
    e->ignore();
}

void TformModuloLogin::reject() {
    // Esc goes through the same rule as the title bar's close button.
    if (login_) {
        QDialog::reject();
        return;
    }
    mensagens().plain(QStringLiteral("Não logado..."));
}

void abrirLogin(QWidget* pai, bool trocaDeUsuario) {
    TformModuloLogin janela(pai);
    janela.Desabilitar_AutoLogin = trocaDeUsuario;
    janela.FormShow();
    janela.exec();
}
