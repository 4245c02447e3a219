// The commissions window as a user reaches it: from the main window's "Relatórios" menu,
// guarded by the employee-payments permission; the figures of each professional, the
// refusals of a bad period or an unknown professional, and the printed list read back from PDF.
#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "Atalhos.h"
#include "Atendimentos.h"
#include "Consultas.h"
#include "Impressos.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "Programa.h"
#include "TestePrograma.h"
#include "Visualizacao.h"
#include "uBanco.h"
#include "uComissoesProfissionais.h"
#include "uController.h"
#include "uInicial.h"
#include "ui_uInicial.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::ScopedMessageBoxes;
using namespace atendimento;

namespace {

// Every sql helper in the file reaches the database through this connection name.
QString con() { return TformBanco::CONEXAO_BANCO; }
// Amounts are given in centavos, so c(4550) is 45,50.
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }
// These are taken as the codes that the two employees inserted by salao receive, in that order.
// Nothing reads them back, so the expected rows depend on that numbering.
constexpr int ANA = 2, BIA = 3;
// This is the November period the figures are checked against. The attendance finalized on 1
// December falls outside it.
const QDate INICIO(2026, 11, 1), FIM(2026, 11, 30);

// The key goes to whichever widget has the focus, so each step relies on the window having moved
// the focus as expected.
void tecla(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }
void digitar(const QString& t) { QTest::keyClicks(QApplication::focusWidget(), t); }

// Returns the RETURNING column of the insert as an int, which is the new row's code.
int inserir(const QString& sql) { return sql::inserirRetornando(con(), sql).toInt(); }

// A finalized attendance of one service line through the operations.
void atender(int profissional, const QString& cliente, int servico, qint64 unitario, const QDateTime& quando) {
    // The service name is read from the catalogue so that the stored line carries the same name as
    // the service.
    const QString nome = sql::valor(con(), QStringLiteral("SELECT SER_NOME FROM SERVICOS WHERE SER_CODIGO = :s"),
                                    {{QStringLiteral("s"), servico}})
                             .toString();
    Cabecalho cab;
    cab.nome = cliente;
    cab.profissional = profissional;
    // The attendance starts one hour before its finalization, so its start always precedes its
    // end.
    const int a = confirmarAtendimento(con(), cab, quando.addSecs(-3600));
    adicionarServico(con(), a, {servico, nome, 1000, c(unitario)});
    NovoPagamento p;
    // The payment equals the single line's price, so nothing is left unpaid when it is finalized.
    p.valor = c(unitario);
    p.forma = QStringLiteral("DINHEIRO");
    adicionarPagamento(con(), a, p, {}, {});
    Finalizacao f;
    f.atendimento = a;
    f.funcionarioLogado = 1;
    f.quando = quando;
    // The finalization time decides the period the line counts in. The "FORA DO MÊS" attendance,
    // finalized on 1 December, is left out of November.
    finalizarAtendimento(con(), f);
}

// ANA: a cut of 80,00 at 10 % and a blow-dry at 0 in November; BIA: a manicure of 45,50 at
// 12,5 % and a line sold before rates were recorded (the cut's current 10 % of 120,00).
void salao() {
    // The company name is looked for in the printed list.
    teste::executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO) VALUES ('BELEZA PURA LTDA', 'BELEZA PURA')"));
    teste::executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ANA PAULA')"));
    teste::executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA SOUZA')"));
    // SER_COMISSAO holds a percentage: 10 here, 0 for ESCOVA and 12,5 for MANICURE.
    const int corte = inserir(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_COMISSAO) VALUES ('CORTE FEMININO', 80, 10) RETURNING SER_CODIGO"));
    const int escova = inserir(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_COMISSAO) VALUES ('ESCOVA', 40, 0) RETURNING SER_CODIGO"));
    const int manicure = inserir(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_COMISSAO) VALUES ('MANICURE', 45.5, 12.5) RETURNING SER_CODIGO"));
    atender(ANA, QStringLiteral("JOSEFA LIMA"), corte, 8000, QDateTime(QDate(2026, 11, 5), QTime(11, 0)));
    atender(ANA, QStringLiteral("MARIA JOSÉ"), escova, 4000, QDateTime(QDate(2026, 11, 6), QTime(16, 30)));
    atender(BIA, QStringLiteral("CLARA NUNES"), manicure, 4550, QDateTime(QDate(2026, 11, 28), QTime(18, 0)));
    atender(BIA, QStringLiteral("FORA DO MÊS"), manicure, 4550, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    // This attendance is written directly with status 1, and its line records no rate. The report
    // falls back to CORTE's current 10 % of 120,00, which is 12,00, and marks the date as
    // estimated.
    const int antigo = inserir(QStringLiteral(
        "INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_PROFISSIONAL, ATE_INICIO, ATE_FIM, ATE_STATUS, ATE_SUBTOTAL, ATE_TOTAL) "
        "VALUES ('LUIZA ANTIGA', %1, '2026-11-02 09:00:00', '2026-11-02 10:00:00', 1, 120, 120) RETURNING ATE_CODIGO").arg(BIA));
    teste::executar(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, "
                                   "ASER_VR_UNITARIO, ASER_VR_TOTAL) VALUES (%1, %2, 'CORTE FEMININO', 1, 120, 120)")
                        .arg(antigo)
                        .arg(corte));
    // The shared employees query is reopened so that it also holds ANA PAULA and BIA SOUZA.
    formBanco->qFuncionarios->openSql(QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
}

// Each row's cells are joined with '|', for example "BIA SOUZA|2|R$ 165,50|R$ 165,50|R$ 17,69|1",
// so a whole row can be compared as one string.
QStringList linhasDaGrade(const QTableWidget* g) {
    QStringList out;
    for (int l = 0; l < g->rowCount(); ++l) {
        QStringList cels;
        for (int col = 0; col < g->columnCount(); ++col) cels << g->item(l, col)->text();
        out << cels.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

class TesteJanelaComissoes : public QObject {
    Q_OBJECT

private slots:
    // The password prompt always answers yes, so only permissions decide whether a window opens.
    void initTestCase() {
        registrarJanelasDoPrograma();
        globais().funcionarioCodigo = 1;
        definirPedidoDeSenha([](QWidget*) { return true; });
    }
    // Before each test, every permission is allowed again, because semPermissao replaces the
    // checker.
    void init() { definirVerificadorDePermissao([](const QString&) { return true; }); }

    // From the menu: the period and professional typed, the figures of each professional,
    // then the printed list of everyone.
    void pelaJanelaPrincipal() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The report templates are copied in so that printing has a model to use.
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        salao();
        ScopedMessageBoxes caixas;
        TformInicial principal;
        principal.show();
        // The main window's start timer is stopped so that it does not fire while the test runs.
        principal.TimerComeca->stop();
        QVERIFY(principal.ui->mnuRelatorios->actions().contains(principal.ui->acRelComissoes));
        QCOMPARE(plataforma::semAtalho(principal.ui->acRelComissoes->text()), QStringLiteral("Comissões por Profissional..."));
        QVERIFY(principal.ui->acRelComissoes->isEnabled());

        QString foco, problema, pdf;
        QStringList todos, soBia;
        // The dialog opens modally and trigger blocks until it closes. This zero timer runs inside
        // that modal loop, and failures are recorded as strings for the test body to check.
        QTimer::singleShot(0, [&] {
            auto* j = qobject_cast<atendimento_janelas::TformComissoesProfissionais*>(QApplication::activeModalWidget());
            if (!j) {
                problema = QStringLiteral("a janela não abriu");
                return;
            }
            if (!QTest::qWaitForWindowActive(j)) problema = QStringLiteral("a janela não ficou ativa");
            foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            j->datainicial->setDate(INICIO);
            // Return moves the focus from the start date to the end date, and the next Return
            // moves it to the professional code.
            tecla(Qt::Key_Return);
            j->datafinal->setDate(FIM);
            tecla(Qt::Key_Return);
            if (QApplication::focusWidget() != j->ed_codigo_profissional) problema = QStringLiteral("foco fora do código");
            // With the code box empty, Return calculates for every professional.
            tecla(Qt::Key_Return);  // every professional
            todos = linhasDaGrade(j->grade);
            teste::capturar(j, QStringLiteral("comissoes_profissionais"));
            digitar(QString::number(BIA));
            tecla(Qt::Key_Return);
            soBia = linhasDaGrade(j->grade);
            j->ed_codigo_profissional->clear();
            pdf = teste::imprimirPelaVisualizacao([&] { j->bntImprimir->click(); }, pasta.caminho(QStringLiteral("comissoes.pdf")),
                                                  QStringLiteral("comissoes_visualizacao"));
            // Closing the window ends the modal loop, so trigger returns.
            j->bntFechar->click();
        });
        principal.ui->acRelComissoes->trigger();
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(foco, QStringLiteral("datainicial"));
        // For ANA, 80,00 + 40,00 = 120,00 and the commission is 8,00 + 0. For BIA, 45,50 + 120,00
        // = 165,50 and the commission is 5,69 + 12,00 = 17,69. BIA's last column holds 1, matching
        // the single line sold without a recorded rate.
        QCOMPARE(todos, (QStringList{QStringLiteral("ANA PAULA|2|R$ 120,00|R$ 120,00|R$ 8,00|"),
                                     QStringLiteral("BIA SOUZA|2|R$ 165,50|R$ 165,50|R$ 17,69|1"),
                                     QStringLiteral("TOTAL|4|R$ 285,50|R$ 285,50|R$ 25,69|1")}));
        QCOMPARE(soBia, QStringList{QStringLiteral("BIA SOUZA|2|R$ 165,50|R$ 165,50|R$ 17,69|1")});
        // The successful path shows no message box at all.
        QVERIFY(caixas.boxes.shown.isEmpty());

        // pdftotext writes "fi" as one ligature.
        pdf.replace(QChar(0xFB01), QStringLiteral("fi"));
        QVERIFY2(pdf.contains(QStringLiteral("Comissões por Profissional")), qPrintable(pdf));
        QVERIFY(pdf.contains(QStringLiteral("MANICURE")));
        QVERIFY(pdf.contains(QStringLiteral("BELEZA PURA")));
        QVERIFY(pdf.contains(QStringLiteral("01/11/2026 a 30/11/2026 - Profissional: todos")));
        QVERIFY2(pdf.contains(QStringLiteral("Comissão sobre o valor cobrado")), qPrintable(pdf));
        QVERIFY(pdf.contains(QStringLiteral("Profissional: ANA PAULA")));
        QVERIFY(pdf.contains(QStringLiteral("Profissional: BIA SOUZA")));
        QVERIFY(pdf.contains(QStringLiteral("Total de ANA PAULA (2 serviços)")));
        QVERIFY(pdf.contains(QStringLiteral("Total geral (4 serviços)")));
        // This is the marker of the line whose rate and date were estimated.
        QVERIFY2(pdf.contains(QStringLiteral("% atual, data estimada")), qPrintable(pdf));
        QVERIFY(pdf.contains(QStringLiteral("LUIZA ANTIGA")));
        QVERIFY(!pdf.contains(QStringLiteral("FORA DO MÊS")));
        // 45,50 x 12,5 % = 5,6875: 5,69; the older line 120,00 x 10 %.
        for (const char* v : {"5,69", "12,00", "17,69", "8,00", "25,69", "285,50"})
            QVERIFY2(pdf.contains(QLatin1String(v)), v);
    }

    // A period that ends before it starts, an unknown professional, and a period without
    // finalized services: each says why and leaves the focus where the mend is.
    void entradasRecusadas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // No templates are copied here because nothing is printed.
        salao();
        ScopedMessageBoxes caixas;
        atendimento_janelas::TformComissoesProfissionais j;
        // FormShow sets the defaults, including a start on the first day of the current month,
        // before the window appears.
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.datainicial));
        QCOMPARE(j.datainicial->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));

        // The period is reversed, ending before it starts.
        j.datainicial->setDate(FIM);
        j.datafinal->setDate(INICIO);
        j.bntCalcular->click();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("A data final não pode ser anterior à data inicial."));
        // The focus is left on the end date, which is the field to correct.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.datafinal));

        j.datainicial->setDate(INICIO);
        j.datafinal->setDate(FIM);
        j.ed_codigo_profissional->setFocus();
        // An unknown code fills in no name while it is being typed; the refusal comes only on
        // Return.
        digitar(QStringLiteral("99"));
        QCOMPARE(j.ed_profissional->text(), QString());
        tecla(Qt::Key_Return);
        QVERIFY(caixas.boxes.lastText().startsWith(QStringLiteral("Não foi localizado nenhum profissional")));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.ed_codigo_profissional));
        // The grid has no rows when the professional is refused.
        QCOMPARE(j.grade->rowCount(), 0);

        j.ed_codigo_profissional->clear();
        // October has no finalized attendances, so the search finds nothing.
        j.datainicial->setDate(QDate(2026, 10, 1));
        j.datafinal->setDate(QDate(2026, 10, 31));
        j.bntCalcular->click();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"));
        QCOMPARE(j.grade->rowCount(), 0);
        // Three boxes were shown, one for each refusal.
        QCOMPARE(caixas.boxes.shown.size(), 3);
    }

    // Without the employee-payments permission the window never opens.
    void semPermissao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The commissions report requires exactly the employee-payments action.
        QCOMPARE(controller::definicao(controller::Operacao::RelatorioComissoes).acoes,
                 QStringList{QStringLiteral("ConsultarPagamentosDeFuncionarios")});
        // Only that action is denied, so the refusal cannot come from any other check.
        definirVerificadorDePermissao([](const QString& a) { return a != QLatin1String("ConsultarPagamentosDeFuncionarios"); });
        ScopedMessageBoxes caixas;
        bool abriu = false;
        // If any modal window did open, this timer records it and closes it so the test cannot
        // hang.
        QTimer::singleShot(0, [&] {
            if (auto* w = QApplication::activeModalWidget()) {
                abriu = true;
                w->close();
            }
        });
        // The denied operation ends with SilentAbort instead of returning.
        QVERIFY_THROWS_EXCEPTION(plataforma::SilentAbort,
                                 controller::executar(controller::Operacao::RelatorioComissoes, nullptr));
        // Pending events are processed so that the zero timer gets its chance to run before abriu
        // is checked.
        QApplication::processEvents();
        QVERIFY(!abriu);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        // The refusal is reported in a single box carrying the standard no-permission text.
        QCOMPARE(caixas.boxes.lastText(), QString::fromUtf8(TEXTO_SEM_PERMISSAO));
    }
};

VORN_TEST_MAIN(TesteJanelaComissoes)
#include "tst_janelaComissoes.moc"
