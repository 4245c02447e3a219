// Vorn Salão de Beleza: management program for beauty salons.

#include <QCommandLineParser>
#include <QDir>

#include "Application.h"
#include "Plataforma.h"
#include "Programa.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uInicial.h"

int main(int argc, char** argv) {
    plataforma::ensureFirebirdLockFolder();
    plataforma::Application app(argc, argv);
    prepararAplicacaoDoPrograma(app);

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

    TformInicial janela;
    formInicial = &janela;
    TformBancoExclusivo exclusivo;
    formBancoExclusivo = &exclusivo;
    janela.showMaximized();
    const int rc = app.exec();
    delete formBanco;
    return rc;
}
