/*
 * Lets the user edit, test and store the database connection kept in the Banco_Dados section of
 * config-local.ini, restore a backup into that database, and registers the maintenance windows
 * with the controller. On its first show the window reads the stored settings, warns about
 * leftover restore copies or a missing database, and fills the six fields. Test and OK both build
 * a target from the fields. The test runs testarConexaoBanco on a background thread behind a busy
 * window, and OK writes the keys only after that test succeeds, then restarts the program. Closing
 * without a restart requests termination when the program's database is not open.
 */
#include "uModuloConfigBanco.h"
#include "uModuloConfig.h"
#include "InputHelpers.h"
#include "uModuloEmpresa.h"
#include "uModuloAjuda.h"
#include "uModuloAtualizacoes.h"
#include "uModuloContato.h"
#include "uModuloSobre.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStyle>
#include <QUuid>

#include "ArquivosBanco.h"
#include "ConfigLocal.h"
#include "DbError.h"
#include "Engine.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "Progresso.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloBackup.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uModuloConfigBanco.h"

using plataforma::mensagens;

namespace {

const QString SECAO = QStringLiteral("Banco_Dados");
// The order of these names matters twice: each one names a help button ("imgAjuda" plus the name)
// that the form must contain, and bntOKClick writes its values array against this list index by
// index.
const char* const CAMPOS[] = {"Database", "HostName", "Password", "Port", "User", "Protocol"};

// Shown while the connection is tried: a busy bar and "Cancelar", which abandons the attempt.
class JanelaTesteConexao : public QDialog {
public:
    explicit JanelaTesteConexao(QWidget* pai) : QDialog(pai) {
        setObjectName(QStringLiteral("formTesteConexao"));
        setWindowTitle(legendaComVersaoDoisEspacos());
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* rotulo = new QLabel(QStringLiteral("Testando a conexão com o banco de dados..."), this);
        rotulo->setObjectName(QStringLiteral("lb_situacao"));
        auto* barra = new QProgressBar(this);
        barra->setObjectName(QStringLiteral("barraProgresso"));
        // A range of 0 to 0 turns the bar into a busy indicator, since the attempt gives no
        // progress to report.
        barra->setRange(0, 0);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        cancelar->setObjectName(QStringLiteral("bntCancelarTeste"));
        cancelar->setAutoDefault(false);
        // Cancelling rejects the window, so bntTestarClick sees exec return something other than
        // Accepted and reports no result.
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        auto* linha = new QHBoxLayout;
        linha->addStretch();
        linha->addWidget(cancelar);
        layout->addWidget(rotulo);
        layout->addWidget(barra);
        layout->addLayout(linha);
        resize(420, sizeHint().height());
        cancelar->setFocus();
    }
};

}  // namespace

// erro must point to a string, because it is written on every failure. A local target skips the
// probe and goes straight to the driver.
bool testarConexaoBanco(const plataforma::FirebirdTarget& alvo, QString* erro) {
    plataforma::ensureFirebirdLockFolder();
    if (!alvo.isLocal()) {
        // A server that accepts the connection and never answers would hold Qt's driver
        // forever: it is asked first, with a time limit.
        const plataforma::ProbeResult r = plataforma::probeDatabase(alvo);
        if (!r.ok) {
            *erro = r.unreachable ? QStringLiteral("O servidor \"%1\" não foi alcançado ou não "
                                                   "respondeu em %2 segundos.\r")
                                            .arg(alvo.host)
                                            .arg(plataforma::kServerAnswerSeconds) +
                                        r.message
                                  : r.message;
            return false;
        }
    }
    // A fresh UUID name keeps this test out of the way of the program's own connection and of any
    // other test running at the same time, because Qt keeps connections in a registry by name.
    const QString nome =
        QStringLiteral("ConexaoTeste-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(alvo.database);
        if (!alvo.isLocal()) {
            db.setHostName(alvo.host);
            // A port of 0 is never passed on, so the driver keeps its default port.
            if (alvo.port > 0) db.setPort(alvo.port);
        }
        db.setUserName(alvo.user);
        db.setPassword(alvo.password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        ok = db.open();
        // The error is taken before close, while lastError still describes the failed open.
        if (!ok) *erro = plataforma::DbError::describe(db.lastError());
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

// Gives the help text for one of the CAMPOS names; any other name gets an empty string. The
// Database text ends with the default database path.
QString textoAjudaConfigBanco(const QString& campo) {
    if (campo == QLatin1String("Database"))
        return QStringLiteral("Este é o caminho do arquivo de dados no servidor\r\rO padrão é: ") +
               globais().caminhoBancoPadrao;
    if (campo == QLatin1String("HostName"))
        return QStringLiteral(
            "Este é o endereço do servidor, o Nome do Computador onde está o banco de "
            "dados ou o IP (se for fixo).\r\rSe o banco de dados ficar neste mesmo "
            "computador, pode colocar \"localhost\".");
    if (campo == QLatin1String("Port"))
        return QStringLiteral(
            "Este é a porta que o Firebird está utilizando. Por padrão ele utiliza a "
            "porta 3050, não mude a menos que saiba o que esteja fazendo.");
    if (campo == QLatin1String("User"))
        return QStringLiteral("Este é o usuário de acesso ao banco de dados. O padrão é SYSDBA.");
    if (campo == QLatin1String("Password"))
        return QStringLiteral(
            "Este é a senha de acesso ao banco de dados. O padrão é \"quartzpin\".");
    if (campo == QLatin1String("Protocol"))
        return QStringLiteral(
            "Esta é a versão do Firebird instalada. É recomendável usar sempre a útlima!");
    return {};
}

TformModuloConfigBanco::TformModuloConfigBanco(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloConfigBanco>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("formModuloConfigBanco"));
    // The validator accepts zero to five digits, so an empty field or a value such as 99999 still
    // gets through and is refused later in alvoDosCampos.
    ui->ed_Port->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,5}")), ui->ed_Port));

    // OpenDialog picks backups (its suffix follows ChecaZIP2), and OpenDialogBanco picks the
    // database file itself.
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setDefaultSuffix(QStringLiteral("fbk"));
    OpenDialogBanco = new QFileDialog(this);
    OpenDialogBanco->setObjectName(QStringLiteral("OpenDialogBanco"));
    OpenDialogBanco->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialogBanco->setFileMode(QFileDialog::ExistingFile);
    OpenDialogBanco->setNameFilters({QStringLiteral("Banco de Dados do Firebird (*.fdb *.FDB)"),
                                     QStringLiteral("Todos os arquivos (*)")});

    const QIcon ajuda = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    for (const char* campo : CAMPOS) {
        auto* b = findChild<QToolButton*>(QStringLiteral("imgAjuda") + QLatin1String(campo));
        b->setIcon(ajuda);
        const QString c = QLatin1String(campo);
        // The name is copied into a QString for the lambda, so each of the six buttons opens the
        // help for its own field.
        connect(b, &QToolButton::clicked, this, [this, c] { imgAjudaClick(c); });
    }
    connect(ui->bntAbrirBanco, &QPushButton::clicked, this, [this] { bntAbrirBancoClick(); });
    connect(ui->bntTestar, &QPushButton::clicked, this, [this] { bntTestarClick(); });
    connect(ui->bntOK, &QPushButton::clicked, this, [this] { bntOKClick(); });
    connect(ui->bntCancelar, &QPushButton::clicked, this, [this] { bntCancelarClick(); });
    connect(ui->bntRestore, &QPushButton::clicked, this, [this] { bntRestoreClick(); });
    connect(ui->ChecaZIP2, &QCheckBox::clicked, this, [this] { ChecaZIP2Click(); });
}

TformModuloConfigBanco::~TformModuloConfigBanco() = default;

void TformModuloConfigBanco::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show loads the settings, so showing the window again never overwrites what
    // the user has typed.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
        plataforma::askBeforeDiscarding(this, legendaComVersaoDoisEspacos());
    }
}

void TformModuloConfigBanco::FormShow() {
    ui->ed_Database->setFocus();
    setWindowTitle(QStringLiteral(".:: ") + globais().titulo + QLatin1Char(' ') +
                   funcaoVersaoExe() +
                   QStringLiteral(" - Configuração da conexão com o Banco de Dados ::."));
    const plataforma::IniFile ini = configLocal();
    const QString padrao = globais().caminhoBancoPadrao;
    const QString doIni = ini.readString(SECAO, QStringLiteral("Database"));
    // An empty Database key means the default path is the one looked for.
    const QString procurado = doIni.isEmpty() ? padrao : doIni;
    const QList<plataforma::LeftoverCopy> copias =
        QFileInfo::exists(procurado) ? QList<plataforma::LeftoverCopy>{}
                                     : plataforma::leftoverCopies(procurado);
    if (!copias.isEmpty()) {
        // Copies of the missing database are there: an empty database is not what to restore.
        QStringList nomes;
        for (const plataforma::LeftoverCopy& c : copias)
            nomes << QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(c.path));
        mensagens().information(
            legendaComVersaoDoisEspacos(),
            QStringLiteral("O banco de dados \"%1\" não foi encontrado, mas na mesma pasta há "
                           "cópias dele deixadas por uma restauração: %2.\r\rAo iniciar, o "
                           "programa oferece recuperar a mais recente. Não restaure o banco "
                           "vazio sem antes guardar essas cópias.")
                .arg(QDir::toNativeSeparators(procurado), nomes.join(QStringLiteral(", "))));
    } else if (!QFileInfo::exists(padrao) && (doIni.isEmpty() || !QFileInfo::exists(doIni))) {
        QString vazio = padrao;
        vazio.remove(QStringLiteral(".FDB"), Qt::CaseInsensitive);
        mensagens().information(
            legendaComVersaoDoisEspacos(),
            QStringLiteral("Caso seja a primeira execução do programa clique no botão de "
                           "restauração e selecione o arquivo \"") +
                QDir::toNativeSeparators(vazio) + QStringLiteral("_VAZIO.fbk\""));
    }
    // The fields show the stored connection, with the default path supplied for the database.
    const ConfigConexao c = ConfigConexao::ler(ini, padrao);
    ui->ed_Database->setText(c.database);
    ui->ed_HostName->setText(c.hostName);
    ui->ed_Password->setText(c.password);
    ui->ed_Port->setText(c.port);
    ui->ed_User->setText(c.user);
    ui->ed_Protocol->setCurrentText(c.protocol);
}

void TformModuloConfigBanco::imgAjudaClick(const QString& campo) {
    mensagens().plain(textoAjudaConfigBanco(campo));
}

void TformModuloConfigBanco::bntAbrirBancoClick() {
    const QFileInfo atual(ui->ed_Database->text());
    // With no usable folder in the field, the chooser opens in the program's folder.
    OpenDialogBanco->setDirectory(atual.absolutePath().isEmpty() ? plataforma::programFolder()
                                                                 : atual.absolutePath());
    if (OpenDialogBanco->exec() != QDialog::Accepted || OpenDialogBanco->selectedFiles().isEmpty())
        return;
    const QFileInfo escolhido(OpenDialogBanco->selectedFiles().constFirst());
    // Only a regular file replaces the field's text.
    if (escolhido.isFile()) ui->ed_Database->setText(escolhido.absoluteFilePath());
}

// Builds the target from the fields, or warns, moves focus to the port and returns nothing. For
// example "3050" becomes 3050, while an empty port fails toInt and is refused. The password is the
// only value not trimmed, and Protocol is not part of the target.
std::optional<plataforma::FirebirdTarget> TformModuloConfigBanco::alvoDosCampos() {
    bool ok = false;
    const int porta = ui->ed_Port->text().trimmed().toInt(&ok);
    if (!ok || porta < 0 || porta > 65535) {
        mensagens().warning(legendaComVersaoDoisEspacos(),
                            QStringLiteral("Informe a porta com números (0 para a porta padrão do "
                                           "Firebird, 3050)."));
        ui->ed_Port->setFocus();
        return std::nullopt;
    }
    plataforma::FirebirdTarget t;
    t.database = ui->ed_Database->text().trimmed();
    t.host = ui->ed_HostName->text().trimmed();
    t.port = porta;
    t.user = ui->ed_User->text().trimmed();
    t.password = ui->ed_Password->text();
    return t;
}

bool TformModuloConfigBanco::bntTestarClick() {
    const auto alvo = alvoDosCampos();
    if (!alvo) return false;
    struct Resultado {
        bool ok = false;
        QString erro;
    };
    // The attempt runs on a thread of its own; "Cancelar" stops waiting for it (it ends by
    // itself within the server's time limit, and only touches what it shares here).
    auto resultado = std::make_shared<Resultado>();
    JanelaTesteConexao espera(this);
    plataforma::runInBackground(
        [resultado, alvo = *alvo] { resultado->ok = testarConexaoBanco(alvo, &resultado->erro); },
        &espera, [&espera] { espera.accept(); });
    if (espera.exec() != QDialog::Accepted) return false;  // cancelled, or the program is ending
    const bool ok = resultado->ok;
    const QString erro = resultado->erro;
    if (!ok) {
        mensagens().information(
            legendaComVersaoDoisEspacos(),
            QStringLiteral("Conexão mal sucedida, ocorreu o seguinte erro: \r") + erro);
        return false;
    }
    mensagens().information(legendaComVersaoDoisEspacos(),
                            QStringLiteral("Conectado com sucesso!"));
    return true;
}

void TformModuloConfigBanco::bntOKClick() {
    // Nothing is written unless a live connection with these fields succeeded, which also shows
    // the test's message.
    if (!bntTestarClick()) return;
    plataforma::IniFile ini = configLocal();
    const QString valores[] = {
        ui->ed_Database->text().trimmed(), ui->ed_HostName->text().trimmed(),
        ui->ed_Password->text(),           ui->ed_Port->text().trimmed(),
        ui->ed_User->text().trimmed(),     ui->ed_Protocol->currentText().trimmed()};
    // The keys are written in CAMPOS order, and the loop stops at the first failure, leaving the
    // keys before it already written.
    for (int i = 0; i < 6; ++i) {
        if (!ini.writeString(SECAO, QLatin1String(CAMPOS[i]), valores[i])) {
            mensagens().error(
                legendaComVersaoDoisEspacos(),
                QStringLiteral("Não foi possível gravar as configurações em \"%1\". Verifique "
                               "se a pasta do programa permite gravação.")
                        .arg(QDir::toNativeSeparators(ini.path())) +
                    QStringLiteral("\r\r") + ini.lastError());
            return;
        }
    }
    mensagens().information(
        legendaComVersaoDoisEspacos(),
        QStringLiteral(
            "As novas configurações foram aplicadas e o aplicativo será reiniciado. Caso as "
            "configurações estejam corretas o aplicativo irá funcionar corretamente!\r\r"
            "Se precisar entre em contato com o suporte, que tentaremos resolver o seu problema. "
            "Não esqueça de consultar o manual de ajuda antes!"));
    // This is set before the restart so that done, which runs on accept, does not request
    // termination.
    m_reiniciando = true;
    funcaoReiniciarPrograma();
    // The new copy opens the database at once: this one's embedded engine lets it go now.
    if (plataforma::terminationRequested()) plataforma::releaseFirebirdFiles();
    accept();
}

void TformModuloConfigBanco::bntCancelarClick() {
    reject();
}

void TformModuloConfigBanco::ChecaZIP2Click() {
    // Only the default suffix changes here; bntRestoreClick sets the matching name filters each
    // time.
    OpenDialog->setDefaultSuffix(ui->ChecaZIP2->isChecked() ? QStringLiteral("zip")
                                                            : QStringLiteral("fbk"));
}

void TformModuloConfigBanco::bntRestoreClick() {
    const auto alvo = alvoDosCampos();
    if (!alvo) return;
    // The fields are checked and the overwrite is confirmed before any file is chosen, so a
    // cancelled question leaves everything unchanged.
    if (!mensagens().question(legendaComVersaoDoisEspacos(),
                              textoConfirmacaoRestauracao(alvo->host, alvo->database)))
        return;
    OpenDialog->setNameFilters(
        {ui->ChecaZIP2->isChecked()
             ? QStringLiteral("Backup Zipado do %1 (*.zip *.rar)").arg(globais().titulo)
             : QStringLiteral("Arquivo de Backup do Firebird (*.fbk)"),
         QStringLiteral("Todos os arquivos (*)")});
    const QString ultima =
        configLocal().readString(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"));
    // The last backup folder is used only while it still exists as a directory, and otherwise the
    // program's folder.
    OpenDialog->setDirectory(
        !ultima.isEmpty() && QFileInfo(ultima).isDir() ? ultima : plataforma::programFolder());
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty()) return;
    if (restaurarComProgresso(this, OpenDialog->selectedFiles().constFirst(), *alvo,
                              legendaComVersaoDoisEspacos())) {
        // A successful restore counts as a restart for done, so the window closes without
        // requesting termination.
        m_reiniciando = true;
        accept();
    }
}

// Every way of closing passes through here: OK, Cancelar, restore, Esc and the close box.
void TformModuloConfigBanco::done(int r) {
    QDialog::done(r);
    // Without a database the program cannot go on (a restart already under way ends it anyway).
    if (!m_reiniciando && (!formBanco || !formBanco->Banco().isOpen()))
        plataforma::requestTermination();
}

// The window lives on the stack, so it is freed when exec returns.
void abrirModuloConfigBanco(QWidget* pai) {
    TformModuloConfigBanco w(pai);
    w.exec();
}

// Binds each controller operation to a function that opens its window modally over the given
// parent.
void registrarOperacoesManutencao() {
    controller::registrar(controller::Operacao::Backup,
                          [](QWidget* pai) { abrirModuloBackup(pai); });
    controller::registrar(controller::Operacao::ConfigConexao,
                          [](QWidget* pai) { abrirModuloConfigBanco(pai); });
    // What they save is announced: the main window refreshes what it shows of it.
    controller::registrar(controller::Operacao::Empresa, [](QWidget* pai) { abrirModuloEmpresa(pai); });
    controller::registrar(controller::Operacao::ConfigGerais, [](QWidget* pai) { abrirModuloConfig(pai); });
    controller::registrar(controller::Operacao::Ajuda, [](QWidget* pai) { abrirModuloAjuda(pai); });
    controller::registrar(controller::Operacao::Atualizacoes,
                          [](QWidget* pai) { abrirModuloAtualizacoes(pai); });
    controller::registrar(controller::Operacao::Contato, [](QWidget* pai) { abrirModuloContato(pai); });
    controller::registrar(controller::Operacao::Sobre, [](QWidget* pai) { abrirModuloSobre(pai); });
}

