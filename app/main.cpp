// Vorn Salão de Beleza: management program for beauty salons.

#include <QCommandLineParser>
#include <QDir>

#include "Application.h"
#include "Catalogo.h"
#include "InputHelpers.h"
#include "Plataforma.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uInicial.h"
#include "Cadastros.h"
#include "uModuloPermissoes.h"
#include "uModuloBackup.h"
#include "uModuloConfigBanco.h"

int main(int argc, char** argv) {
    plataforma::ensureFirebirdLockFolder();
    plataforma::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("Vorn_Salao_de_Beleza"));
    app.setApplicationDisplayName(QStringLiteral(".:: Vorn Salão de Beleza ::."));
    app.setApplicationVersion(QStringLiteral(VORN_VERSAO));
    plataforma::installBrazilianLocale(app);
    plataforma::installInputConventions(app);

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
    registrarCatalogoDeCampos();
    registrarOperacoesDeAcesso();
    registrarOperacoesDeCadastros();
    registrarOperacoesManutencao();
    definirAberturaConfigConexao([] { abrirModuloConfigBanco(formInicial); });
    TformInicial::definirAoFechar(chamarPerguntarBackup);

    TformInicial janela;
    formInicial = &janela;
    TformBancoExclusivo exclusivo;
    formBancoExclusivo = &exclusivo;
    janela.showMaximized();
    const int rc = app.exec();
    delete formBanco;
    return rc;
}
