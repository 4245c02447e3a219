/*
 * Qt Test cases for the main window TformInicial. They cover the notice labels it fills from
 * customers, receivables, payables and products, and its status bar and title built from the
 * company row. They also cover menu items enabled only for operations the controller has a window
 * for, and its close hook. The tests open a scratch folder through teste::PastaPrograma, connect,
 * seed rows with executar, then build a window and call atualizarAvisos or atualizarBarraStatus,
 * or read its ui widgets. Tests that show the window stop TimerComeca so the start-up chain does
 * not run by itself in the middle of the checks.
 */
#include <functional>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSqlQuery>
#include <QToolButton>

#include "Atalhos.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "Programa.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uController.h"
#include "uInicial.h"
#include "ui_uInicial.h"

using controller::Operacao;

using teste::executar;

class TesteInicial : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function; removing all controller registrations keeps a handler that
    // captured a test's locals by reference from being called after that test has ended.
    void init() { controller::removerRegistros(); }

    // Three days are tried against the same seeded rows: 29 February of a leap year, 28 February
    // of a common year, and 12 December 2026, the month where the seeded accounts fall.
    void avisos_data() {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QStringList>("textos");
        // On 29 February 2028 the customer born on 29 February is the one birthday today, and both
        // February customers count for the month; no account falls in that month, so every sum is
        // zero.
        QTest::newRow("29 de fevereiro") << QDate(2028, 2, 29)
            << QStringList{"Clientes fazendo aniversário Hoje [1]", "Clientes fazendo anivesário no Mês [2]",
                           "Contas a Receber Hoje [R$ 0,00]", "Contas a Receber Neste Mês [R$ 0,00]",
                           "Contas a Pagar Hoje [R$ 0,00]", "Contas a Pagar Neste Mês [R$ 0,00]"};
        // On 28 February 2027, a common year, still only one birthday counts as today, while the
        // month holds both February customers.
        QTest::newRow("28 de fevereiro") << QDate(2027, 2, 28)
            << QStringList{"Clientes fazendo aniversário Hoje [1]", "Clientes fazendo anivesário no Mês [2]",
                           "Contas a Receber Hoje [R$ 0,00]", "Contas a Receber Neste Mês [R$ 0,00]",
                           "Contas a Pagar Hoje [R$ 0,00]", "Contas a Pagar Neste Mês [R$ 0,00]"};
        // On 12 December 2026 the day's receivable is the 100 due that day at its full total,
        // though 60 was received; the month adds the open 1234.5 for 1.334,50, leaving out the
        // fully received 50 and other years' rows; the payable counts as 2000 though 10 was paid.
        QTest::newRow("12 de dezembro") << QDate(2026, 12, 12)
            << QStringList{"Clientes fazendo aniversário Hoje [0]", "Clientes fazendo anivesário no Mês [1]",
                           "Contas a Receber Hoje [R$ 100,00]", "Contas a Receber Neste Mês [R$ 1.334,50]",
                           "Contas a Pagar Hoje [R$ 0,00]", "Contas a Pagar Neste Mês [R$ 2.000,00]"};
    }
    // Seeds three customers, five receivables and one payable, then reads the six labels after
    // atualizarAvisos(hoje), in the fixed order lb_aviso01 to lb_aviso06.
    void avisos() {
        QFETCH(QDate, hoje);
        QFETCH(QStringList, textos);
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES ('BISSEXTA', '2000-02-29')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES ('FEVEREIRO', '1990-02-28')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES ('DEZEMBRO', '1985-12-01')"));
        // Emission is always the same day, so only the due date (%1), the total (%2) and the
        // amount received (%3) vary between rows.
        const QString rec = QStringLiteral(
            "INSERT INTO RECEBER (REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, "
            "REC_VR_RECEBIDO) VALUES ('2026-01-01', '10:00', '%1', %2, %3)");
        executar(rec.arg(QStringLiteral("2026-12-12"), QStringLiteral("100"), QStringLiteral("60")));   // partly received
        executar(rec.arg(QStringLiteral("2026-12-31"), QStringLiteral("1234.5"), QStringLiteral("0")));
        executar(rec.arg(QStringLiteral("2026-12-05"), QStringLiteral("50"), QStringLiteral("50")));    // settled
        executar(rec.arg(QStringLiteral("2025-12-10"), QStringLiteral("70"), QStringLiteral("0")));     // last year
        // Same day and month as the December case but a year later, with NULL received; it enters
        // neither that day's sum nor that month's.
        executar(QStringLiteral("INSERT INTO RECEBER (REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
                                "REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('2026-01-01', '10:00', '2027-12-12', 9, NULL)"));
        // The one payable, due 20 December with 10 of 2000 paid: absent from 12 December's sum,
        // present in full in the month's.
        executar(QStringLiteral("INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, "
                                "PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('ALUGUEL', '2026-01-01', '10:00', '2026-12-20', 2000, 10)"));
        TformInicial janela;
        janela.atualizarAvisos(hoje);
        const QLabel* rotulos[] = {janela.ui->lb_aviso01, janela.ui->lb_aviso02, janela.ui->lb_aviso03,
                                   janela.ui->lb_aviso04, janela.ui->lb_aviso05, janela.ui->lb_aviso06};
        // Rereads the labels at each call, so the second comparison sees the texts as they stand
        // after the failed refresh.
        const auto lidos = [&] {
            QStringList l;
            for (const QLabel* r : rotulos) l << r->text();
            return l;
        };
        QCOMPARE(lidos(), textos);
        // No row sets formPrincipal_AVISOS to 'true' here, so the panel stays hidden although its
        // labels are filled.
        QVERIFY(janela.ui->panelAvisos->isHidden());
        // A database that cannot be read leaves the notices as they were.
        formBanco->Banco().close();
        // A refresh for the next day with the connection closed must keep the previous texts
        // rather than blank or zero them.
        janela.atualizarAvisos(hoje.addDays(1));
        QCOMPARE(lidos(), textos);
    }

    // Active products with controlled stock and a minimum above zero, below it: counted in
    // the notice, whose click opens the product search on them.
    void avisoDeEstoqueBaixo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Turns the notices panel on, so the low-stock label can be visible and clicked.
        executar(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formPrincipal_AVISOS', 'true')"));
        // name, active, controlled (1 yes, 2 no), minimum, quantity
        const char* const linhas[] = {"'ABAIXO', 1, 1, 5, 2",          "'SEM CONTROLE', 1, 2, 5, 2",
                                      "'MINIMO ZERO', 1, 1, 0, -1",     "'INATIVO', 0, 1, 5, 0",
                                      "'IGUAL AO MINIMO', 1, 1, 5, 5",  "'SEM QUANTIDADE', 1, 1, 3, NULL",
                                      "'FRACAO ABAIXO', 1, 1, 5, 4.999", "'ACIMA', 1, 1, 5, 6"};
        // Of these eight products three are counted: 2 under a minimum of 5, 4.999 under 5, and a
        // NULL quantity against a minimum of 3. An equal quantity, a zero minimum, an inactive or
        // uncontrolled product and one above its minimum stay out.
        for (const char* l : linhas)
            executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_STATUS, PRO_CON_ESTOQUE, PRO_MIN_ESTOQUE, "
                                    "PRO_QTD_ESTOQUE, PRO_P_VAREJO) VALUES (%1, 10)")
                         .arg(QLatin1String(l)));
        int abertas = 0;
        // The handler counts its runs and raises ABAIXO to 50 before returning, so the count taken
        // after the click sees one product fewer.
        controller::registrar(Operacao::ProdutosAbaixoDoMinimo, [&](QWidget*) {
            ++abertas;
            executar(QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = 50 WHERE PRO_NOME = 'ABAIXO'"));
        });
        TformInicial janela;
        janela.show();
        // Stopping the start-up timer keeps the start-up chain, login included, from running while
        // the window is shown; the notices are refreshed by hand instead.
        janela.TimerComeca->stop();
        janela.atualizarAvisos();
        QCOMPARE(janela.ui->lb_aviso07->text(), QStringLiteral("Produtos abaixo do estoque mínimo [3]"));
        QVERIFY(janela.ui->lb_aviso07->isVisible());
        // The click runs the registered operation before returning, which is why the run count and
        // the new text are read with no wait.
        QTest::mouseClick(janela.ui->lb_aviso07, Qt::LeftButton);
        QCOMPARE(abertas, 1);
        // Counted again when the search closes: a product restocked there leaves the count.
        QCOMPARE(janela.ui->lb_aviso07->text(), QStringLiteral("Produtos abaixo do estoque mínimo [2]"));
        // The panel widens to its longest notice.
        QTRY_VERIFY(janela.ui->lb_aviso07->width() >= janela.ui->lb_aviso07->sizeHint().width());
        teste::capturar(&janela, QStringLiteral("inicial_avisos"));
        janela.hide();
    }

    // With formPrincipal_AVISOS set to 'true', a refresh shows the panel; avisos covers the hidden
    // case.
    void avisosVisiveisSoComTrue() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formPrincipal_AVISOS', 'true')"));
        TformInicial janela;
        janela.atualizarAvisos();
        QVERIFY(!janela.ui->panelAvisos->isHidden());
    }

    // Before any EMPRESA row the company pane is empty; after one is inserted, a second refresh
    // fills it from the nickname, not the company name.
    void legendaEBarraDeStatusComAEmpresa() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        TformInicial janela;
        janela.atualizarBarraStatus();
        QCOMPARE(janela.painelStatus[1]->text(), QString());
        executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_TELEFONE) "
                                "VALUES ('BELEZA PURA LTDA', 'BELEZA PURA', '81999887766')"));
        janela.atualizarBarraStatus();
        QCOMPARE(janela.painelStatus[0]->text(), QStringLiteral("Vorn Salão de Beleza 1.0.0.1"));
        QCOMPARE(janela.painelStatus[1]->text(), QStringLiteral("BELEZA PURA"));
        QVERIFY(janela.painelStatus[1]->width() < 310);  // widened to its text
        // The title joins the nickname and the phone, with the phone's first two digits set apart
        // in parentheses: 81999887766 becomes (81) 999887766.
        QCOMPARE(janela.windowTitle(),
                 QStringLiteral(".:: Vorn Salão de Beleza :: BELEZA PURA :: (81) 999887766 :: "
                                "https://www.vornsistemas.com.br ::."));
        // Pane 2 holds a written-out date containing ' de '; pane 3 holds a clock that parses as
        // HH:mm:ss.
        QVERIFY(janela.painelStatus[2]->text().contains(QStringLiteral(" de ")));
        QVERIFY(QTime::fromString(janela.painelStatus[3]->text(), QStringLiteral("HH:mm:ss")).isValid());
    }

    // Only Clientes has a registered window, so its action is enabled while the Agenda action and
    // button are disabled.
    void menuChamaOControladorEItemSemJanelaFicaDesligado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QStringList abertas;
        controller::registrar(Operacao::Clientes, [&](QWidget*) { abertas << QStringLiteral("clientes"); });
        TformInicial janela;
        janela.show();
        // Before the status bar is filled in (the start-up has not run), the date fits.
        const QLabel* data = janela.painelStatus[2];
        // Compares the label's inner width with the pixel width of its current text, so no part of
        // the date is clipped.
        QVERIFY(data->contentsRect().width() >= data->fontMetrics().horizontalAdvance(data->text()));
        QVERIFY(janela.ui->acClientes->isEnabled());
        QVERIFY(!janela.ui->acAgenda->isEnabled());
        QVERIFY(!janela.ui->btnAgenda->isEnabled());
        // Triggering a disabled QAction does nothing, so the list checked below holds only the one
        // call made through the Clientes button.
        janela.ui->acAgenda->trigger();
        QTest::mouseClick(janela.ui->bntClientes, Qt::LeftButton);
        QCOMPARE(abertas, QStringList{QStringLiteral("clientes")});
        // The charts' menu shows, its items following the same rule; hidden items stay hidden.
        QVERIFY(janela.ui->mnuGraficos->menuAction()->isVisible());
        // The chart item without a registered window is disabled, and the cash-balance report item
        // stays hidden whatever is registered.
        QVERIFY(!janela.ui->acGrafCaixaAnual->isEnabled());
        QVERIFY(!janela.ui->acRelSaldoCaixa->isVisible());
        // The toolbar buttons use 32 by 32 icons and bold text.
        QCOMPARE(janela.ui->bntCaixa->iconSize(), QSize(32, 32));
        QVERIFY(janela.ui->bntCaixa->font().bold());
        janela.TimerComeca->stop();
        janela.hide();
    }

    // With every window of the program registered, every item of the main menu that shows
    // is enabled (hidden items stay hidden); the documents generator among them.
    void todoItemVisivelDoMenuEstaLigado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Registers the program's windows, so any visible item left disabled lacks a window the
        // menu needs.
        registrarJanelasDoPrograma();
        {
            // The inner block destroys the window before the registrations are removed at the end.
            TformInicial janela;
            QCOMPARE(plataforma::semAtalho(janela.ui->acGerador->text()), QStringLiteral("Gerador Financeiro..."));
            QStringList desligados;
            int vistos = 0;
            // Walks a menu recursively: it skips separators and hidden actions and descends into
            // submenus. Every other action is counted, and if disabled it is recorded as 'Menu >
            // Item' with the shortcut markers removed.
            std::function<void(QMenu*)> percorrer = [&](QMenu* menu) {
                for (QAction* a : menu->actions()) {
                    if (a->isSeparator() || !a->isVisible()) continue;
                    if (a->menu()) {
                        percorrer(a->menu());
                        continue;
                    }
                    ++vistos;
                    if (!a->isEnabled()) desligados << plataforma::semAtalho(menu->title()) + QStringLiteral(" > ") + plataforma::semAtalho(a->text());
                }
            };
            for (QAction* a : janela.menuBar()->actions())
                if (a->isVisible() && a->menu()) percorrer(a->menu());
            // The lower bound keeps the test from passing when the walk finds few or no actions at
            // all.
            QVERIFY(vistos > 40);
            QVERIFY2(desligados.isEmpty(), qPrintable(desligados.join(QStringLiteral("; "))));
            QVERIFY(janela.ui->acGerador->isEnabled());
            QVERIFY(!janela.ui->acRelSaldoCaixa->isVisible());
            janela.TimerComeca->stop();
        }
        controller::removerRegistros();
    }

    // The close hook raises a silent abort, as a refused permission does; close() must still
    // succeed, and the hook runs exactly once.
    void fecharNuncaEBloqueado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        int chamadas = 0;
        TformInicial::definirAoFechar([&](QWidget*) {
            ++chamadas;
            plataforma::silentAbort();  // a refused permission
        });
        TformInicial janela;
        janela.show();
        janela.TimerComeca->stop();
        QVERIFY(janela.close());
        QCOMPARE(chamadas, 1);
        // Clearing the static hook keeps it, and its reference to the local counter, out of later
        // tests.
        TformInicial::definirAoFechar({});
    }
};

VORN_TEST_MAIN(TesteInicial)
#include "tst_inicial.moc"
