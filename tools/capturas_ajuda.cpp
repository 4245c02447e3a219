// Pictures of the real windows for the help page:
//   capturas_ajuda <output folder>
// Makes a made-up salon (the smallest size of the data generator) in a scratch program
// folder, opens the windows the help page shows over it, offscreen, and saves each one as
// <name>.png, scaled to at most 900 pixels wide with a reduced palette. Run by hand when a
// window changes; the pictures are kept in ajuda/imagens.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>

#include "Application.h"
#include "Consultas.h"
#include "GeradorDados.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "Programa.h"
#include "funcaoPegaConfig.h"
#include "uAtendimentoSalaoNovo.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uInicial.h"
#include "uModuloBackup.h"
#include "uModuloCaixa.h"
#include "uModuloCaixaSaldo.h"
#include "uModuloConfigBanco.h"
#include "uModuloReceber.h"
#include "uModuloReceberReceber.h"
#include "uModuloVariaveisGlobais.h"

namespace {

QString g_saida;
int g_falhas = 0;

void salvar(QWidget* w, const QString& nome) {
    QCoreApplication::processEvents();
    QImage img = w->grab().toImage();
    if (img.width() > 900) img = img.scaledToWidth(900, Qt::SmoothTransformation);
    // A palette keeps the file small; a picture with more colours than a palette holds well
    // (the main window's background) keeps them all.
    img = img.convertToFormat(QImage::Format_RGB32);
    const QImage paleta = img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    double erro = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb a = img.pixel(x, y), b = paleta.pixel(x, y);
            erro += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    if (erro / (3.0 * img.width() * img.height()) < 2.0) img = paleta;
    const QString arquivo = QDir(g_saida).filePath(nome + QStringLiteral(".png"));
    if (!img.save(arquivo, "PNG", 0)) {
        std::fprintf(stderr, "não gravou %s\n", qPrintable(arquivo));
        ++g_falhas;
        return;
    }
    std::printf("%s %dx%d\n", qPrintable(arquivo), img.width(), img.height());
}

// Runs abrir (which shows a window modally); once that window is up and painted, it is
// saved and hidden, which ends its modal loop without going through its closing questions.
void capturarModal(const QString& nome, const std::function<void()>& abrir,
                   const std::function<void(QWidget*)>& preparar = {}) {
    bool feito = false;
    QTimer::singleShot(1200, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            std::fprintf(stderr, "a janela de %s não abriu\n", qPrintable(nome));
            ++g_falhas;
            return;
        }
        if (preparar) preparar(w);
        QTimer::singleShot(400, [&, w] {
            salvar(w, nome);
            feito = true;
            w->hide();
        });
    });
    abrir();
    if (!feito) ++g_falhas;
}

int inteiro(const QString& sql) {
    return sql::valor(TformBanco::CONEXAO_BANCO, sql).toInt();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    plataforma::ensureFirebirdLockFolder();
    plataforma::Application app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "uso: capturas_ajuda <pasta de saída>\n");
        return 2;
    }
    g_saida = QDir(app.arguments().at(1)).absolutePath();
    QDir().mkpath(g_saida);
    prepararAplicacaoDoPrograma(app);

    QTemporaryDir pasta;
    const QDir programa(QStringLiteral(VORN_PROGRAMA_DIR));
    for (const char* f : {"logo.jpg", "SALAO_DADOS_VAZIO.fbk"})
        QFile::copy(programa.filePath(QLatin1String(f)), QDir(pasta.path()).filePath(QLatin1String(f)));
    gerador::Opcoes o;
    o.pasta = pasta.path();
    o.bancoVazio = programa.filePath(QStringLiteral("SALAO_DADOS_VAZIO.fbk"));
    o.escala = gerador::Escala::Minima;
    o.dataFinal = QDate::currentDate();
    const gerador::Resultado r = gerador::gerar(o);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.erro));
        return 1;
    }
    plataforma::setProgramFolder(pasta.path());
    QDir::setCurrent(pasta.path());
    registrarJanelasDoPrograma();
    definirTextosDoPrograma();
    plataforma::ScopedMessageBoxes caixas;  // a box would wait for a click nobody gives
    if (conectarBanco() != ResultadoConexao::Conectado) {
        std::fprintf(stderr, "não conectou ao banco de demonstração\n");
        return 1;
    }
    TformBancoExclusivo exclusivo;
    formBancoExclusivo = &exclusivo;
    exclusivo.ligar(formBanco);
    // As after the login of the default employee, who holds every permission.
    globais().funcionarioCodigo = 1;
    globais().funcionarioNome = QStringLiteral("FUNCIONARIO PADRAO");
    formBanco->qConfiguracoes->open();

    // The button bar and the notices, as most salons keep them.
    GravarConfiguracao(QStringLiteral("true"), QStringLiteral("formPrincipal_MENU_BOTOES"));
    GravarConfiguracao(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS"));
    TformInicial::definirAoFechar({});  // no backup question at the end
    TformInicial principal;
    formInicial = &principal;
    principal.resize(1100, 700);
    principal.show();
    principal.TimerComeca->stop();
    principal.atualizarBarraStatus();
    principal.aplicarMenuBotoes();
    principal.atualizarAvisos();
    {
        QEventLoop espera;  // quitting the application would close the windows
        QTimer::singleShot(500, &espera, &QEventLoop::quit);
        espera.exec();
    }
    salvar(&principal, QStringLiteral("principal"));

    // An attendance under way: services and products given, nothing received yet.
    int atendimento = inteiro(QStringLiteral(
        "SELECT FIRST 1 A.ATE_CODIGO FROM ATENDIMENTOS A WHERE COALESCE(A.ATE_STATUS, 0) <> 1 AND "
        "EXISTS (SELECT 1 FROM ATENDIMENTOS_SERVICOS S WHERE S.ASER_ATENDIMENTO = A.ATE_CODIGO) "
        "ORDER BY A.ATE_CODIGO DESC"));
    if (atendimento == 0) {
        atendimento = inteiro(QStringLiteral(
            "SELECT FIRST 1 A.ATE_CODIGO FROM ATENDIMENTOS A WHERE EXISTS (SELECT 1 FROM "
            "ATENDIMENTOS_SERVICOS S WHERE S.ASER_ATENDIMENTO = A.ATE_CODIGO) AND EXISTS (SELECT 1 "
            "FROM ATENDIMENTOS_PRODUTOS P WHERE P.APROD_ATENDIMENTO = A.ATE_CODIGO) "
            "ORDER BY A.ATE_CODIGO DESC"));
        sql::executar(TformBanco::CONEXAO_BANCO,
                      QStringLiteral("DELETE FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO = :a"),
                      {{QStringLiteral("a"), atendimento}});
        sql::executar(TformBanco::CONEXAO_BANCO,
                      QStringLiteral("UPDATE ATENDIMENTOS SET ATE_STATUS = NULL WHERE ATE_CODIGO = :a"),
                      {{QStringLiteral("a"), atendimento}});
    }
    capturarModal(QStringLiteral("atendimento"), [&] {
        atendimento_janelas::TformAtendimentoSalaoNovo w(atendimento, &principal);
        w.exec();
    });
    capturarModal(QStringLiteral("contas_receber"), [&] { abrirModuloReceber(&principal); });
    const int conta = inteiro(QStringLiteral(
        "SELECT FIRST 1 REC_CODIGO FROM RECEBER WHERE COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL "
        "AND REC_DT_VENCIMENTO < CURRENT_DATE ORDER BY REC_DT_VENCIMENTO DESC"));
    capturarModal(QStringLiteral("receber"), [&] { abrirReceberConta(&principal, conta); });
    capturarModal(QStringLiteral("livro_caixa"), [&] { abrirModuloCaixaLivro(&principal); });
    capturarModal(QStringLiteral("saldo_caixa"), [&] { abrirModuloCaixaSaldo(&principal); });
    capturarModal(QStringLiteral("backup"), [&] { abrirModuloBackup(&principal); });
    // Shown as a workstation of a salon with a server fills it in (nothing is saved).
    capturarModal(
        QStringLiteral("config_conexao"),
        [&] {
            TformModuloConfigBanco w(&principal);
            w.exec();
        },
        [](QWidget* w) {
            const struct {
                const char* caixa;
                const char* texto;
            } valores[] = {{"ed_Database", "/var/lib/firebird/3.0/data/SALAO_DADOS.FDB"},
                           {"ed_HostName", "servidor-salao"},
                           {"ed_Password", "senha-do-sysdba"},
                           {"ed_Port", "3050"}};
            for (const auto& v : valores)
                if (auto* ed = w->findChild<QLineEdit*>(QLatin1String(v.caixa))) {
                    ed->setText(QString::fromUtf8(v.texto));
                    ed->deselect();
                }
            if (auto* ed = w->findChild<QLineEdit*>(QStringLiteral("ed_HostName"))) ed->setFocus();
        });

    for (const auto& c : caixas.boxes.shown) std::fprintf(stderr, "caixa: %s\n", qPrintable(c.text));
    principal.hide();
    formInicial = nullptr;
    delete formBanco;
    formBanco = nullptr;
    return g_falhas == 0 ? 0 : 1;
}
