// Vorn Salão de Beleza: management program for beauty salons.

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "Application.h"
#include "Engine.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "Programa.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "funcaoVersaoExe.h"
#include "uInicial.h"

int main(int argc, char** argv) {
    // Paths with accents reach the engine and gbak intact whatever the session's locale.
    plataforma::ensureUtf8CharacterType();
    plataforma::ensureFirebirdLockFolder();
    plataforma::Application app(argc, argv);
    prepararAplicacaoDoPrograma(app);
    // The desktop's menu entry: windows are grouped under it and can be pinned.
    QGuiApplication::setDesktopFileName(QStringLiteral("vorn-salao-de-beleza"));
    // A logout or a shutdown ends the program in order: windows cancelled, no backup.
    plataforma::handleTerminationSignals(plataforma::endOnTerminationSignal);

    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({QStringLiteral("pasta"),
                    QStringLiteral("Pasta dos dados do salão (banco de dados, configurações, backups)."),
                    QStringLiteral("DIR")});
    args.process(app);
    const plataforma::ProgramFolders pastas = plataforma::chooseFolders(
        {QCoreApplication::applicationDirPath(),
         args.isSet(QStringLiteral("pasta")) ? args.value(QStringLiteral("pasta")) : QString(),
         QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)});
    plataforma::setInstalledCopy(pastas.installed);
    if (!pastas.error.isEmpty()) {
        plataforma::mensagens().error(
            legendaComVersao(),
            QStringLiteral("A configuração da pasta de dados deste computador não pode ser usada: "
                           "%1\r\rPeça a quem administra o computador para corrigir o arquivo %2.")
                .arg(pastas.error, pastas.systemSettings));
        return 1;
    }
    if (pastas.installed || args.isSet(QStringLiteral("pasta"))) {
        // A data folder that has never held a salon: the first run creates its database.
        const bool nova = !QFileInfo::exists(QDir(pastas.data).filePath(QStringLiteral("config-local.ini"))) &&
                          !QFileInfo::exists(QDir(pastas.data).filePath(QStringLiteral("SALAO_DADOS.FDB")));
        if (!QDir().mkpath(QDir(pastas.data).filePath(QStringLiteral("backups")))) {
            plataforma::mensagens().error(
                legendaComVersao(),
                QStringLiteral("Não foi possível criar a pasta de dados \"%1\". Verifique se ela "
                               "pode ser gravada por quem usa o programa.")
                    .arg(QDir::toNativeSeparators(pastas.data)));
            return 1;
        }
        plataforma::setProgramFolder(pastas.data);
        plataforma::provisionProgramFolder(
            {QStringLiteral("SALAO_DADOS_VAZIO.fbk"), QStringLiteral("logo.jpg"),
             QStringLiteral("conectado.wav"), QStringLiteral("bemvindo.wav"),
             QStringLiteral("relatorios"), QStringLiteral("graficos"), QStringLiteral("backups"),
             QStringLiteral("ajuda.html"), QStringLiteral("ajuda")});
        definirCriacaoDoBancoSemPergunta(pastas.installed && pastas.userDefault && nova);
    }
    // Relative names (temp.db, gerador_dados.db3) live in the program folder.
    QDir::setCurrent(plataforma::programFolder());
    registrarJanelasDoPrograma();

    int rc = 0;
    {
        TformInicial janela;
        formInicial = &janela;
        TformBancoExclusivo exclusivo;
        formBancoExclusivo = &exclusivo;
        janela.showMaximized();
        rc = app.exec();
        delete formBanco;
        formBancoExclusivo = nullptr;
        formInicial = nullptr;
    }
    // Every connection closed and removed first; then the engine ends and its threads with it.
    plataforma::shutdownFirebirdEngine();
    return rc;
}
