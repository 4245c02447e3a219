// Every window of the program, opened as the main window opens it on a screen whose available
// area is 1280×720, fits that area and is centred in it; the attendance window too after it
// grows from its header step.

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "Atalhos.h"
#include "Impressos.h"
#include "PasseioDeJanelas.h"
#include "../manutencao/DadosSalao.h"
#include "ui_uInicial.h"
#include "Atendimentos.h"
#include "Consultas.h"
#include "Permissoes.h"
#include "Programa.h"
#include "TestePrograma.h"
#include "uAtendimentoSalaoNovo.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uController.h"
#include "uInicial.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uAtendimentoSalaoNovo.h"

using controller::Operacao;
using plataforma::ScopedMessageBoxes;

namespace {

constexpr int kFolga = 4;  // pixels of rounding allowed in the centring

// Where the window's frame lies against the screen's available area; empty when it fits
// and is centred.
QString problemaDeLugar(const QWidget* w) {
    const QRect area = w->screen()->availableGeometry();
    const QRect f = w->frameGeometry();
    QStringList p;
    if (!area.contains(f))
        p << QStringLiteral("sai da tela (%1,%2 %3×%4)").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
    if (qAbs(f.center().x() - area.center().x()) > kFolga || qAbs(f.center().y() - area.center().y()) > kFolga)
        p << QStringLiteral("fora do centro (centro em %1,%2)").arg(f.center().x()).arg(f.center().y());
    return p.isEmpty() ? QString() : w->metaObject()->className() + QStringLiteral(": ") + p.join(QStringLiteral(", "));
}

}  // namespace

class TesteJanelasNaTela : public QObject {
    Q_OBJECT

    struct Vistas {
        QStringList janelas, problemas;
    };

    // Runs the operation from the main window; every window it opens is checked when it has
    // the focus, kept as a picture and closed.
    static Vistas abrir(Operacao op, QWidget* principal) {
        Vistas v;
        QTimer conferir;
        conferir.setInterval(20);
        QPointer<QDialog> vista;  // seen on the last tick: checked on this one, laid out
        QObject::connect(&conferir, &QTimer::timeout, [&] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w || qobject_cast<QMessageBox*>(w) || !w->isVisible()) return;
            if (vista != w) {
                vista = w;
                return;
            }
            const QString nome = w->metaObject()->className();
            if (!v.janelas.contains(nome)) {
                v.janelas << nome;
                if (const QString p = problemaDeLugar(w); !p.isEmpty()) v.problemas << p;
                teste::capturar(w, QStringLiteral("tela_") + nome);
            }
            w->reject();
            // A window that asks before closing, or refuses Esc, is closed by the program or by
            // its "Cancelar".
            if (w->isVisible()) w->done(QDialog::Rejected);
            if (w->isVisible())
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    if (b->isVisible() && plataforma::semAtalho(b->text()) == QLatin1String("Cancelar")) {
                        b->click();
                        break;
                    }
        });
        conferir.start();
        try {
            controller::executar(op, principal);
        } catch (...) {  // a refusal ends the handler with a silent abort
            v.problemas << QStringLiteral("a operação terminou com uma recusa");
        }
        return v;
    }

private slots:
    void initTestCase() {
        registrarJanelasDoPrograma();
        globais().funcionarioCodigo = 1;
        definirPedidoDeSenha([](QWidget*) { return true; });
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 720));
    }
    void init() { definirVerificadorDePermissao([](const QString&) { return true; }); }

    void janelasCabemECentralizadas_data() {
        QTest::addColumn<int>("operacao");
        const std::pair<const char*, Operacao> ops[] = {
            {"clientes", Operacao::Clientes},
            {"fornecedores", Operacao::Fornecedores},
            {"funcionarios", Operacao::Funcionarios},
            {"grupos de clientes", Operacao::ClientesGrupos},
            {"servicos", Operacao::Servicos},
            {"produtos", Operacao::Produtos},
            {"horarios", Operacao::Horarios},
            {"empresa", Operacao::Empresa},
            {"saldo do caixa", Operacao::SaldoCaixa},
            {"livro caixa", Operacao::LivroCaixa},
            {"contas a receber", Operacao::Receber},
            {"receber do cliente", Operacao::ReceberCliente},
            {"contas a pagar", Operacao::Pagar},
            {"pagar ao fornecedor", Operacao::PagarFornecedor},
            {"balanco", Operacao::BalancoReceberPagar},
            {"pagar funcionarios", Operacao::PagarFuncionarios},
            {"pagamentos de funcionarios", Operacao::PagamentosFuncionarios},
            {"backup", Operacao::Backup},
            {"configuracoes gerais", Operacao::ConfigGerais},
            {"configuracao da conexao", Operacao::ConfigConexao},
            {"sobre", Operacao::Sobre},
            {"agenda", Operacao::Agenda},
            {"atendimentos", Operacao::Atendimento},
            {"entrada de estoque", Operacao::EntradaEstoque},
            {"gerador financeiro", Operacao::GeradorFinanceiro},
            {"comissoes", Operacao::RelatorioComissoes},
            {"grafico anual", Operacao::GraficoCaixaAnual},
            {"inadimplencia", Operacao::GraficoInadimplencia},
        };
        for (const auto& [nome, op] : ops) QTest::newRow(nome) << int(op);
    }
    void janelasCabemECentralizadas() {
        QFETCH(int, operacao);
        teste::PastaPrograma pasta;
        pasta.conectar();
        TformBancoExclusivo exclusivo;
        formBancoExclusivo = &exclusivo;
        exclusivo.ligar(formBanco);
        teste::executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA SOUZA')"));
        ScopedMessageBoxes caixas;
        TformInicial principal;
        principal.TimerComeca->stop();
        principal.showMaximized();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        const Vistas v = abrir(Operacao(operacao), &principal);
        formBancoExclusivo = nullptr;
        QVERIFY2(!v.janelas.isEmpty(), qPrintable(QStringLiteral("nenhuma janela abriu; mensagens: ") +
                                                 caixas.boxes.lastText()));
        QVERIFY2(v.problemas.isEmpty(), qPrintable(v.problemas.join(QStringLiteral("; "))));
    }

    // Every window the main menu opens, and the windows their buttons open for a new entry
    // (registers from the searches, cash entries, account entries and plans, the attendance and
    // its item windows, the generator's documents): whole and centred.
    void janelasDeDentroCabemECentralizadas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::inserirDadosDoSalao(formBanco->Banco());
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));  // so the reports' previews open too
        ScopedMessageBoxes caixas;
        caixas.boxes.defaultAnswer = true;
        TformInicial principal;
        principal.TimerComeca->stop();
        principal.showMaximized();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        const QList<QAction*> fora = {principal.ui->acSair, principal.ui->acCalculadora, principal.ui->acPaginaInicial,
                                      principal.ui->acTrocaUsuario, principal.ui->acAtualizacoes, principal.ui->acContato};
        QList<QAction*> itens;
        for (QAction* m : principal.menuBar()->actions())
            for (QAction* a : m->menu()->actions())
                if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !fora.contains(a)) itens << a;
        teste::Passeio passeio([](QWidget* w) {
            const QString p = problemaDeLugar(w);
            return p.isEmpty() ? QStringList() : QStringList{p};
        });
        passeio.percorrer(itens);
        QVERIFY2(passeio.vistas.size() > 30, qPrintable(passeio.vistas.join(QStringLiteral(", "))));
        QStringList problemas = passeio.problemas;
        problemas.removeDuplicates();
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
    }

    // The attendance window grows from its header step to its working step: still whole and
    // centred.
    void atendimentoCresceCentralizado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int cliente = sql::inserirRetornando(TformBanco::CONEXAO_BANCO,
                                                   QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA SOUZA') "
                                                                  "RETURNING CLI_CODIGO"))
                                .toInt();
        ScopedMessageBoxes caixas;
        TformInicial principal;
        principal.TimerComeca->stop();
        principal.showMaximized();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        atendimento_janelas::TformAtendimentoSalaoNovo janela(atendimento::Cabecalho{}, &principal);
        auto* ui = janela.interface();
        janela.setWindowModality(Qt::ApplicationModal);  // as the program shows it
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(problemaDeLugar(&janela), QString());
        const QSize cabecalho = janela.size();
        QTRY_COMPARE(QApplication::focusWidget(), ui->ed_cliente);
        QTest::keyClicks(QApplication::focusWidget(), QString::number(cliente));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::mouseClick(ui->bntConfirmar, Qt::LeftButton);
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        QVERIFY(ui->painel->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(janela.width() > cabecalho.width() && janela.height() > cabecalho.height());
        QCOMPARE(problemaDeLugar(&janela), QString());
        teste::capturar(&janela, QStringLiteral("tela_atendimento_trabalho"));
    }
};

int main(int argc, char** argv) {
    teste::prepararAmbiente();
    // One screen whose available area is 1280×720 (offscreen; a run under a real display keeps
    // the display's own).
    QTemporaryDir pasta;
    if (qEnvironmentVariableIsEmpty("VORN_TESTE_QPA")) {
        const QString arquivo = pasta.filePath(QStringLiteral("tela.json"));
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly)) qFatal("não foi possível escrever %s", qPrintable(arquivo));
        f.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1280, "height": 720,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + arquivo.toLocal8Bit());
    }
    plataforma::Application app(argc, argv);
    teste::prepararAplicacao();
    TesteJanelasNaTela tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_janelasNaTela.moc"
