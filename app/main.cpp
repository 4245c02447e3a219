// Vorn Salão de Beleza: management program for beauty salons.

#include <QCommandLineParser>
#include <QDir>

#include "Application.h"
#include "Engine.h"
#include "Plataforma.h"
#include "Programa.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uInicial.h"

int main(int argc, char** argv) {
    // Paths with accents reach the engine and gbak intact whatever the session's locale.
    plataforma::ensureUtf8CharacterType();
    plataforma::ensureFirebirdLockFolder();
    plataforma::Application app(argc, argv);
    prepararAplicacaoDoPrograma(app);
    // A logout or a shutdown ends the program in order: windows cancelled, no backup.
    plataforma::handleTerminationSignals(plataforma::endOnTerminationSignal);

    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({QStringLiteral("pasta"),
                    QStringLiteral("Pasta do programa (banco de dados, configurações, backups)."),
                    QStringLiteral("DIR")});
    args.process(app);
    if (args.isSet(QStringLiteral("pasta"))) {
        const QString pasta = args.value(QStringLiteral("pasta"));
        QDir().mkpath(pasta);
        plataforma::setProgramFolder(pasta);
        plataforma::provisionProgramFolder(
            {QStringLiteral("SALAO_DADOS_VAZIO.fbk"), QStringLiteral("logo.jpg"),
             QStringLiteral("conectado.wav"), QStringLiteral("bemvindo.wav"),
             QStringLiteral("relatorios"), QStringLiteral("graficos"), QStringLiteral("backups")});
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
