// The owner's charts: each chart's figures against a cash book and receivables with known
// sums, and the chart window as a user opens it from the main window's menu, changes its
// period, reads its numbers and prints it (the PDF read back).
#include <QBarSet>
#include <QAbstractBarSeries>
#include <QChart>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "GraficosCaixa.h"
#include "Impressos.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "Programa.h"
#include "TestePrograma.h"
#include "Visualizacao.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloCaixaSaldo.h"
#include "uModuloGraficos.h"
#include "ui_uModuloCaixaSaldo.h"
#include "ui_uModuloGraficos.h"

using financas::PontoCaixa;
using financas::PontoInadimplencia;
using plataforma::ScopedMessageBoxes;
using teste::executar;

namespace {

// Name of the database connection that every insert and every chart query in this test goes
// through.
#define kConexao TformBanco::CONEXAO_BANCO

// One cash row; "NULL" leaves an amount empty, as an older program could.
void caixa(const char* data, const char* forma, const char* entrada, const char* saida, const char* custo = "0",
           const char* rjuros = "0", const char* pjuros = "0", const char* conta = "CORTE") {
    // A form of "NULL" is written unquoted so the column gets SQL NULL, and any other form,
    // including "", is quoted. The amounts are pasted in unquoted, so "NULL" there also stores
    // NULL. The time is always 10:00:00.
    const QString f = QString::fromUtf8(forma);
    executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, "
                            "CAIXA_SAIDA, CAIXA_VCUSTO, CAIXA_RJUROS, CAIXA_PJUROS) "
                            "VALUES ('%1', '%2', '10:00:00', %3, %4, %5, %6, %7, %8)")
                 .arg(QLatin1String(conta), QLatin1String(data),
                      f == QLatin1String("NULL") ? f : QLatin1Char('\'') + f + QLatin1Char('\''),
                      QLatin1String(entrada), QLatin1String(saida), QLatin1String(custo), QLatin1String(rjuros),
                      QLatin1String(pjuros)));
}

// Every receivable is issued on 2025-01-01 under account 'CARNÊ'. A received amount of "NULL"
// stores NULL, which the charts treat as nothing received.
void receber(const char* vencimento, const char* total, const char* recebido) {
    executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
                            "REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('CARNÊ', '2025-01-01', '10:00:00', '%1', %2, %3)")
                 .arg(QLatin1String(vencimento), QLatin1String(total), QLatin1String(recebido)));
}

// Amounts are given in cents, so r(131450) is R$ 1.314,50.
Dinheiro r(qint64 centavos) { return Dinheiro::deCentavos(centavos); }

// A year of cash rows: March has money in, a payment with its cost, interest both ways and a
// row whose amounts are empty; the days just outside the year do not count.
void caixaDoAno() {
    // Summed over 2025, these rows give 6 rows, R$ 1.424,50 in (100 + 1.314,50 + 10) and R$
    // 1.305,75 profit (100 + 1.195,75 + 10). These are the figures on the annual window's Total
    // row.
    caixa("2024-12-31", "DINHEIRO", "5000", "0");
    caixa("2025-01-01", "DINHEIRO", "100", "0");
    caixa("2025-03-10", "DINHEIRO", "1234.50", "0");
    caixa("2025-03-10", "CARTÃO DE CRÉDITO", "80", "0", "0", "2.50");
    caixa("2025-03-31", "DINHEIRO", "0", "300.25", "120", "0", "1.25", "LUZ");
    caixa("2025-03-31", "DINHEIRO", "NULL", "NULL", "NULL", "NULL", "NULL", "AJUSTE");
    caixa("2025-12-31", "PIX", "10", "0");
    caixa("2026-01-01", "DINHEIRO", "7000", "0");
}

// Copies every *.vrel file from the build's chart folder into the program folder's "graficos"
// subfolder. The folder is made first so each copy has a destination. Only the tests that print
// through the chart window call this.
void copiarGraficos(const teste::PastaPrograma& pasta) {
    QDirIterator it(QStringLiteral(VORN_GRAFICOS_DIR), {QStringLiteral("*.vrel")}, QDir::Files);
    QDir().mkpath(pasta.caminho(QStringLiteral("graficos")));
    while (it.hasNext()) {
        const QString arquivo = it.next();
        QFile::copy(arquivo, pasta.caminho(QStringLiteral("graficos/") + it.fileName()));
    }
}

// Turns each grid row into one string with its cells joined by '|', and a cell with no item gives
// an empty text. Rows can then be compared whole, as in "Março|4|R$ 1.314,50|...".
QStringList textosDaGrade(const QTableWidget* t) {
    QStringList out;
    for (int i = 0; i < t->rowCount(); ++i) {
        QStringList linha;
        for (int c = 0; c < t->columnCount(); ++c) linha << (t->item(i, c) ? t->item(i, c)->text() : QString());
        out << linha.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

class TesteGraficos : public QObject {
    Q_OBJECT

private slots:
    // Every permission is granted for the whole run. The permission test narrows this and restores
    // it itself.
    void initTestCase() {
        registrarJanelasDoPrograma();
        definirVerificadorDePermissao([](const QString&) { return true; });
    }

    void caixaPorMes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        caixaDoAno();
        // The year always comes back as 12 points, one per month, including the months with no
        // rows.
        const std::vector<PontoCaixa> p = financas::caixaPorMes(kConexao, 2025);
        QCOMPARE(p.size(), size_t(12));
        // January holds only the 2025-01-01 row, 10000 cents. The 2024-12-31 row of 5000,00 is
        // left out.
        QCOMPARE(p[0], (PontoCaixa{1, {}, 1, r(10000), r(0), r(10000)}));
        // 1234,50 + 80 + 2,50 interest received - 120 cost - 1,25 interest paid; the row with
        // empty amounts counts, with nothing.
        QCOMPARE(p[2], (PontoCaixa{3, {}, 4, r(131450), r(30025), r(119575)}));
        QCOMPARE(p[11], (PontoCaixa{12, {}, 1, r(1000), r(0), r(1000)}));
        // Each empty month has zero rows and default (empty) amounts, not a missing point.
        for (int m : {2, 4, 5, 6, 7, 8, 9, 10, 11}) QCOMPARE(p[size_t(m - 1)], (PontoCaixa{m, {}, 0, {}, {}, {}}));
        // The profit is the one of the balance window's summary.
        QCOMPARE(financas::LivroCaixa(kConexao).resumo(QDate(2025, 3, 1), QDate(2025, 3, 31)).lucro, r(119575));
    }

    void caixaPorDia() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        caixaDoAno();
        // One point per day of the month: 31 for March here, and 29 for February 2024 below
        // because that year is a leap year.
        const std::vector<PontoCaixa> marco = financas::caixaPorDia(kConexao, 2025, 3);
        QCOMPARE(marco.size(), size_t(31));
        // Day 10 holds two rows: 1234,50 + 80 = 131450 in, and profit 131450 + 250 interest
        // received = 131700.
        QCOMPARE(marco[9], (PontoCaixa{10, {}, 2, r(131450), r(0), r(131700)}));
        // Day 31 holds the LUZ row and the empty row. The outflow is 30025, but the profit is only
        // -12000 cost - 125 interest paid = -12125.
        QCOMPARE(marco[30], (PontoCaixa{31, {}, 2, r(0), r(30025), r(-12125)}));
        QCOMPARE(marco[0].lancamentos, 0);
        QCOMPARE(financas::caixaPorDia(kConexao, 2024, 2).size(), size_t(29));
        const auto dezembro = financas::caixaPorDia(kConexao, 2024, 12);
        // The 2024-12-31 row that the 2025 charts leave out appears in its own month.
        QCOMPARE(dezembro[30], (PontoCaixa{31, {}, 1, r(500000), r(0), r(500000)}));
    }

    // Employee pay rows keep their payment's code where the form goes: all of them are one
    // category, whatever the code; a row without a form has its own.
    void caixaPorForma() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        caixa("2025-03-10", "DINHEIRO", "100", "0");
        caixa("2025-03-10", "DINHEIRO", "50.25", "10", "5");
        caixa("2025-03-10", "CARTÃO DE CRÉDITO", "80", "0");
        caixa("2025-03-10", "12", "0", "700", "700", "0", "0", "PAGAMENTOS DE FUNCIONARIOS");
        caixa("2025-03-10", "1305", "0", "300", "300", "0", "0", "PAGAMENTOS DE FUNCIONARIOS");
        caixa("2025-03-10", "NULL", "20", "0");
        caixa("2025-03-10", "", "5", "0");
        caixa("2025-03-11", "DINHEIRO", "999", "0");
        // One day's rows are grouped by form, and the points come in label order. DINHEIRO: 100 +
        // 50,25 = 15025 in, 10 out, profit 15025 - 500 cost = 14525. The NULL form and the empty
        // form both fall under NÃO INFORMADA, 20 + 5 = 2500. The 2025-03-11 row is left out.
        const std::vector<PontoCaixa> p = financas::caixaPorForma(kConexao, QDate(2025, 3, 10));
        const std::vector<PontoCaixa> esperado = {
            {0, QStringLiteral("CARTÃO DE CRÉDITO"), 1, r(8000), r(0), r(8000)},
            {0, QStringLiteral("DINHEIRO"), 2, r(15025), r(1000), r(14525)},
            {0, QStringLiteral("NÃO INFORMADA"), 2, r(2500), r(0), r(2500)},
            {0, QStringLiteral("PAGAMENTOS DE FUNCIONARIOS"), 2, r(0), r(100000), r(-100000)},
        };
        QCOMPARE(p.size(), esperado.size());
        for (size_t i = 0; i < p.size(); ++i) QCOMPARE(p[i], esperado[i]);
        // A day without rows gives an empty list, not zero points.
        QVERIFY(financas::caixaPorForma(kConexao, QDate(2025, 3, 12)).empty());
    }

    // What is still open, by month of due date, split on today: due today is not overdue;
    // settled accounts and an empty received amount are handled as the lists do.
    void inadimplenciaPorMes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        receber("2025-01-05", "100", "0");
        receber("2025-01-20", "250.50", "NULL");
        receber("2025-01-25", "80", "80");         // settled
        receber("2025-02-10", "300", "100.25");    // overdue, part received
        receber("2025-02-15", "40", "0");          // due today
        receber("2025-02-28", "60", "0");
        receber("2025-04-01", "1000", "1200");     // received beyond the total
        // With today as 2025-02-15, April is missing because 1200 received covers its 1000 total,
        // and the settled 80 is skipped. So only January and February remain.
        const std::vector<PontoInadimplencia> p = financas::inadimplenciaPorMes(kConexao, QDate(2025, 2, 15));
        QCOMPARE(p.size(), size_t(2));
        // January: 100 + 250,50 (NULL received counts as 0) are both overdue, giving 35050 in 2
        // accounts, with nothing still to fall due.
        QCOMPARE(p[0], (PontoInadimplencia{2025, 1, r(0), r(35050), 0, 2}));
        // February: due today (40) and the 28th (60) make 10000 not yet overdue in 2 accounts. The
        // 10th makes 300 - 100,25 = 19975 overdue in 1 account.
        QCOMPARE(p[1], (PontoInadimplencia{2025, 2, r(10000), r(19975), 2, 1}));
    }

    // From the main window's menu to the printed page: the focus on the period, a year typed
    // and Enter, the chart's series and the numbers under it, the preview's PDF.
    void janelaAnualPeloMenu() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        copiarGraficos(pasta);
        caixaDoAno();
        ScopedMessageBoxes caixas;
        QStringList grade, pdf;
        QString foco;
        int conjuntos = 0, valores = 0;
        // The zero timer fires inside the modal loop that controller::executar starts below, so
        // this lambda drives the open window. If it returns early, the captured values keep their
        // initial values and the checks after executar fail.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TformModuloGraficos*>(QApplication::activeModalWidget());
            if (!w || !QTest::qWaitForWindowActive(w)) return;
            foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // With nothing focused, the window is closed so executar returns. The comma form
            // returns void from the lambda.
            if (foco.isEmpty()) return w->close(), void();
            // Typing the year into the focused period box, then Enter, reloads the chart and grid
            // for 2025 before they are read.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2025"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            grade = textosDaGrade(w->ui->grade);
            const auto series = w->grafico()->series();
            // The chart's first series has to be a bar series. It should carry three bar sets (in,
            // out, profit), each with one value per month.
            if (!series.isEmpty())
                if (auto* b = qobject_cast<QAbstractBarSeries*>(series.first())) {
                    conjuntos = int(b->barSets().size());
                    valores = b->barSets().isEmpty() ? 0 : int(b->barSets().first()->count());
                }
            teste::capturar(w, QStringLiteral("grafico_caixa_anual"));
            // The click opens the print preview. The texts returned are gathered here and searched
            // after the window has closed.
            pdf << teste::imprimirPelaVisualizacao([w] { w->ui->bntImprimir->click(); },
                                                   pasta.caminho(QStringLiteral("anual.pdf")),
                                                   QStringLiteral("grafico_caixa_anual_impresso"));
            // Closing with the window's own button ends the modal run, so executar returns.
            w->ui->bntFechar->click();
        });
        // This call blocks while the chart window is open. Every check below sees what the timer's
        // lambda collected.
        controller::executar(controller::Operacao::GraficoCaixaAnual, nullptr);
        QCOMPARE(foco, QStringLiteral("ed_periodo"));
        QCOMPARE(conjuntos, 3);
        QCOMPARE(valores, 12);
        // 13 rows: twelve months, then the Total row.
        QCOMPARE(grade.size(), 13);
        QCOMPARE(grade.at(2), QStringLiteral("Março|4|R$ 1.314,50|R$ 300,25|R$ 1.195,75"));
        QCOMPARE(grade.at(1), QStringLiteral("Fevereiro|0|R$ 0,00|R$ 0,00|R$ 0,00"));
        QCOMPARE(grade.last(), QStringLiteral("Total|6|R$ 1.424,50|R$ 300,25|R$ 1.305,75"));
        const QString texto = pdf.join(QString());
        for (const char* s : {"Caixa Anual", "Entradas, saídas e lucro por mês de 2025", "Março", "Dezembro",
                              "R$ 1.314,50", "R$ 1.305,75", "Lucro"})
            QVERIFY2(texto.contains(QString::fromUtf8(s)), s);
        // Nothing on the whole path, from the menu to the printed PDF, may show a message box.
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // The other charts open on today's period and show their own numbers; the cash balance
    // window's button opens the days of its month, or the months of a longer range's year.
    void balancoAbreOGraficoDoPeriodo_data() {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("linha");
        // A single month opens the month's days: on 10/03, two rows give 1314,50 in and 1317,00
        // profit with the interest received.
        QTest::newRow("um mês") << QDate(2025, 3, 1) << QDate(2025, 3, 31) << int(TipoGrafico::CaixaMensal)
                                << QStringLiteral("10/03/2025|2|R$ 1.314,50|R$ 0,00|R$ 1.317,00");
        // A range longer than a month opens the year's months, with the same March row as the
        // annual window.
        QTest::newRow("mais de um mês") << QDate(2025, 1, 1) << QDate(2025, 3, 31) << int(TipoGrafico::CaixaAnual)
                                        << QStringLiteral("Março|4|R$ 1.314,50|R$ 300,25|R$ 1.195,75");
    }
    void balancoAbreOGraficoDoPeriodo() {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(int, tipo);
        QFETCH(QString, linha);
        teste::PastaPrograma pasta;
        pasta.conectar();
        caixaDoAno();
        ScopedMessageBoxes caixas;
        // The balance window is built directly, so its chart button is the only way in under test.
        // The click blocks while the chart is modal.
        TformModuloCaixaSaldo saldo;
        saldo.FormShow();
        // With every permission granted, the chart button has to be shown.
        QVERIFY(!saldo.ui->bntGraficos->isHidden());
        saldo.ui->datainicial->setDate(inicio);
        saldo.ui->datafinal->setDate(fim);
        int aberto = -1;
        QStringList grade;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TformModuloGraficos*>(QApplication::activeModalWidget());
            if (!w) return;
            aberto = int(w->tipo());
            grade = textosDaGrade(w->ui->grade);
            if (w->tipo() == TipoGrafico::CaixaMensal) teste::capturar(w, QStringLiteral("grafico_caixa_mensal"));
            w->close();
        });
        saldo.ui->bntGraficos->click();
        QCOMPARE(aberto, tipo);
        // On failure, the message lists every grid row.
        QVERIFY2(grade.contains(linha), qPrintable(grade.join(QLatin1Char('\n'))));
    }

    void diarioEInadimplencia() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        copiarGraficos(pasta);
        // Dates come from today so the daily chart, which opens on today's period, finds these
        // rows on any run.
        const QDate hoje = QDate::currentDate();
        const QString dia = hoje.toString(Qt::ISODate);
        caixa(qPrintable(dia), "DINHEIRO", "150", "0");
        // The pay row's form holds code 42. It is grouped with every other pay row, so the outflow
        // is 700 and the profit is -700 from the cost.
        caixa(qPrintable(dia), "42", "0", "700", "700", "0", "0", "PAGAMENTOS DE FUNCIONARIOS");
        // Due two months ago, 120 total, 20 received: 100 overdue. The one due tomorrow, 45, is
        // not yet due. These fall in two different months, so the grid has two month rows plus
        // Total.
        receber(qPrintable(hoje.addMonths(-2).toString(Qt::ISODate)), "120", "20");
        receber(qPrintable(hoje.addDays(1).toString(Qt::ISODate)), "45", "0");
        ScopedMessageBoxes caixas;
        QStringList diario, inadimplencia, pdf;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TformModuloGraficos*>(QApplication::activeModalWidget());
            if (!w) return;
            diario = textosDaGrade(w->ui->grade);
            teste::capturar(w, QStringLiteral("grafico_caixa_diario"));
            w->close();
        });
        // Each timer is armed just before its own executar, so it fires inside that call's modal
        // loop and meets the matching window.
        controller::executar(controller::Operacao::GraficoCaixaDiario, nullptr);
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TformModuloGraficos*>(QApplication::activeModalWidget());
            if (!w) return;
            inadimplencia = textosDaGrade(w->ui->grade);
            teste::capturar(w, QStringLiteral("grafico_inadimplencia"));
            pdf << teste::imprimirPelaVisualizacao([w] { w->ui->bntImprimir->click(); },
                                                   pasta.caminho(QStringLiteral("inadimplencia.pdf")),
                                                   QStringLiteral("grafico_inadimplencia_impresso"));
            w->close();
        });
        controller::executar(controller::Operacao::GraficoInadimplencia, nullptr);
        // The day's Total is 150 in, 700 out, 150 - 700 = -550 profit.
        QCOMPARE(diario, (QStringList{QStringLiteral("DINHEIRO|1|R$ 150,00|R$ 0,00|R$ 150,00"),
                                      QStringLiteral("PAGAMENTOS DE FUNCIONARIOS|1|R$ 0,00|R$ 700,00|R$ -700,00"),
                                      QStringLiteral("Total|2|R$ 150,00|R$ 700,00|R$ -550,00")}));
        QCOMPARE(inadimplencia.size(), 3);
        // Total: 1 overdue account for 100, 1 not yet due for 45, and 145 owed in all.
        QVERIFY2(inadimplencia.last() == QStringLiteral("Total|1|R$ 100,00|1|R$ 45,00|R$ 145,00"),
                 qPrintable(inadimplencia.join(QLatin1Char('\n'))));
        QVERIFY(pdf.join(QString()).contains(QStringLiteral("Inadimplência")));
        QVERIFY(pdf.join(QString()).contains(QStringLiteral("R$ 145,00")));
    }

    // The defaults show what clients owe: without the permission to see receivables the
    // window does not open.
    void inadimplenciaPedePermissao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Only the receivables permission is refused, so any refusal seen comes from the chart's
        // own check.
        definirVerificadorDePermissao([](const QString& a) { return a != QLatin1String("ConsultarContasReceber"); });
        ScopedMessageBoxes caixas;
        bool abriu = false;
        QTimer::singleShot(0, [&] {
            if (auto* w = QApplication::activeModalWidget()) {
                abriu = true;
                w->close();
            }
        });
        // A refused open may end in a SilentAbort; it is caught so the checks below still run.
        try {
            controller::executar(controller::Operacao::GraficoInadimplencia, nullptr);
        } catch (const plataforma::SilentAbort&) {
        }
        // The permissions are restored before the checks, since a failing QVERIFY returns at once
        // and would otherwise leave them narrowed for later tests.
        definirVerificadorDePermissao([](const QString&) { return true; });
        QVERIFY(!abriu);
        // The refusal shows exactly one message box, and the window never becomes modal.
        QCOMPARE(caixas.boxes.shown.size(), 1);
    }
};

VORN_TEST_MAIN(TesteGraficos)
#include "tst_graficos.moc"
