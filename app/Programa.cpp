/*
 * Holds the process-wide startup steps. main calls prepararAplicacaoDoPrograma right after the
 * application object exists, and it calls registrarJanelasDoPrograma after the data folder is
 * chosen and made current, before the main window is built. Registration also wires callbacks
 * between subsystems that do not include each other. Finance and service windows get printing
 * functions backed by the report engine, the start window gets its close, before-connect and start
 * hooks, and the platform gets the lost-connection handler.
 */
#include "Programa.h"

#include <QApplication>

#include "Application.h"
#include "Cadastros.h"
#include "Catalogo.h"
#include "ConexaoPerdida.h"
#include "Atendimento.h"
#include "Documentos.h"
#include "Financas.h"
#include "ImpressaoAtendimentos.h"
#include "ImpressaoFinanceira.h"
#include "InputHelpers.h"
#include "Relatorios.h"
#include "Sons.h"
#include "uBanco.h"
#include "uInicial.h"
#include "uModuloBackup.h"
#include "uModuloConfig.h"
#include "uModuloConfigBanco.h"
#include "uModuloEmpresa.h"
#include "uModuloGraficos.h"
#include "uModuloPermissoes.h"
#include "uSenhaInicial.h"

void prepararAplicacaoDoPrograma(QApplication& app) {
    app.setApplicationName(QStringLiteral("Vorn_Salao_de_Beleza"));
    // Not Qt's display name: Qt would append it to every window's caption.
    plataforma::setApplicationTitle(QStringLiteral(".:: Vorn Salão de Beleza ::."));
    app.setApplicationVersion(QStringLiteral(VORN_VERSAO));
    // The locale is installed before any window exists, so every widget created later formats
    // numbers and dates the Brazilian way.
    plataforma::installBrazilianLocale(app);
    plataforma::installInputConventions(app);
}

void registrarJanelasDoPrograma() {
    registrarCatalogoDeCampos();
    registrarOperacoesDeAcesso();
    registrarOperacoesDeCadastros();
    registrarOperacoesFinanceiras();
    registrarOperacoesDeAtendimento();
    registrarOperacoesManutencao();
    registrarOperacoesDeDocumentos();
    relatorios::registrarRelatorios();
    registrarOperacoesDeGraficos();
    // The finance windows' lists print through the report engine, which sits beside them.
    financas::definirImpressaoDeLista([](financas::ListaFinanceira lista, const QString& sql,
                                         const QVariantMap& valores, QWidget* pai) {
        // The query text and its bound values are bundled once and handed to whichever print
        // routine the list kind selects.
        const relatorios::Consulta c{sql, valores};
        // The switch has no default, so a list kind not named in a case prints nothing. Each case
        // returns as soon as its report is printed.
        switch (lista) {
            case financas::ListaFinanceira::CaixaSimples: relatorios::imprimirCaixaSimples(c, pai); return;
            case financas::ListaFinanceira::CaixaPorConta: relatorios::imprimirCaixaAgrupadoPorConta(c, pai); return;
            case financas::ListaFinanceira::CaixaPorFormaPagamento:
                relatorios::imprimirCaixaAgrupadoPorFormaPagamento(c, pai);
                return;
            case financas::ListaFinanceira::ContasReceber: relatorios::imprimirContasReceber(c, pai); return;
            case financas::ListaFinanceira::PagamentosFuncionarios: relatorios::imprimirPagamentosFuncionarios(c, pai); return;
            case financas::ListaFinanceira::ReciboFuncionario: relatorios::imprimirReciboFuncionario(c, pai); return;
            case financas::ListaFinanceira::ContasPagar: relatorios::imprimirContasPagar(c, pai); return;
        }
    });
    financas::definirImpressaoDeDocumentos([](financas::DocumentoReceber documento, const QString& sql,
                                              const QVariantMap& valores, QWidget* pai) {
        // Duplicata and Carne each have their own template, and any other document kind falls to
        // the promissory-note template.
        const char* modelo = documento == financas::DocumentoReceber::Duplicata ? "relatorios/modulo/documentos/Duplicata.fr3"
                             : documento == financas::DocumentoReceber::Carne   ? "relatorios/modulo/documentos/Carnes.fr3"
                                                                                : "relatorios/modulo/documentos/Promissoria.fr3";
        // The template path is plain ASCII, so converting it from Latin-1 keeps it unchanged.
        relatorios::imprimirDocumentosReceber(QString::fromLatin1(modelo), relatorios::Consulta{sql, valores}, pai);
    });
    atendimento_janelas::definirImpressaoDeAtendimentos([](const QString& sql, const QVariantMap& valores, QWidget* pai) {
        relatorios::imprimirAtendimentos(relatorios::Consulta{sql, valores}, pai);
    });
    // formInicial is null before main builds the window and after main clears it, so a background
    // change outside that span is ignored.
    aoTrocarImagemDeFundo() = [] {
        if (formInicial) formInicial->carregarImagemDeFundo();
    };
    // formInicial is read when the lambda runs, not when it is registered, so it gets whichever
    // start window exists at that moment.
    definirAberturaConfigConexao([] { abrirModuloConfigBanco(formInicial); });
    definirTocadorDeSom(plataforma::playSound);
    // This hook runs from TformInicial::closeEvent at most once, and only while the database
    // connection is open.
    TformInicial::definirAoFechar(chamarPerguntarBackup);
    // The start timer runs this hook before it tries to connect, so a pending shutdown backup
    // finishes before the database is opened.
    TformInicial::definirAntesDeConectar(esperarBackupDeEncerramento);
    // This runs only after a successful connection and login, and after the notices and button bar
    // are refreshed.
    TformInicial::definirAoIniciar([](QWidget* pai) {
        cadastros::oferecerSenhaInicial(pai);
        avisarBackupDeEncerramento(pai);
        avisarEspacoParaBackups(pai);
    });
    // After an action failed because the connection was lost: say why, offer a way back.
    plataforma::setDatabaseFailureHandler(verificarConexaoPerdida);
}
