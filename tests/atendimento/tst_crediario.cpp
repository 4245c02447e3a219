// The counter's "crediário" and stock warning, driven as the reception does: keys to the
// focused widget, boxes answered through the test interface, rows checked in the database,
// the booklet read back from its PDF through the program's own printing.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "Atendimentos.h"
#include "Consultas.h"
#include "Impressos.h"
#include "Programa.h"
#include "Quantidade.h"
#include "TestePrograma.h"
#include "Visualizador.h"
#include "uAtendimentoSalaoNovo.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"
#include "uVendasItens.h"
#include "ui_uAtendimentoSalaoNovo.h"
#include "ui_uVendasItens.h"

using namespace atendimento_janelas;
using plataforma::ScopedMessageBoxes;

namespace {

// Connection name that every database helper in this file passes, so the test rows and the windows
// under test use the same database.
QString con() { return TformBanco::CONEXAO_BANCO; }
using teste::estoque;

// QVERIFY inside a void helper only returns from the helper, so a missing focus widget marks the
// test failed while the caller goes on to its next step.
void digitar(const QString& texto) {
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f);
    QTest::keyClicks(f, texto);
}

// Keys go to whichever widget holds the focus at that moment, so each call depends on the focus
// left by the previous step.
void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), k, m); }

int novoCliente() {
    // Each test gets a new client row, and its generated code is taken from the RETURNING clause.
    return sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA SOUZA') RETURNING CLI_CODIGO"))
        .toInt();
}

// An open attendance of ANA SOUZA with one service line of `centavos`.
int atendimentoDe(int cliente, qint64 centavos) {
    atendimento::Cabecalho cab;
    cab.cliente = cliente;
    cab.nome = QStringLiteral("ANA SOUZA");
    cab.profissional = 1;
    // The attendance is confirmed first, because the service line below needs its number.
    const int a = atendimento::confirmarAtendimento(con(), cab, QDateTime::currentDateTime());
    const int servico = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO) "
                                                                     "VALUES ('MECHAS', 200) RETURNING SER_CODIGO"))
                            .toInt();
    // The line is charged `centavos`, not the catalogue price, so the total shown in the window
    // follows the argument; for example, 20000 gives "R$ 200,00".
    atendimento::adicionarServico(con(), a, {servico, QStringLiteral("MECHAS"), 1000, Dinheiro::deCentavos(centavos)});
    return a;
}

// Writes the next print preview to `destino` and closes it, waiting for it to open.
void gravarVisualizacaoQuandoAbrir(const QString& destino, QString& problema, int tentativas = 300) {
    // The preview is modal and opens only after the triggering key press has started its own event
    // loop, so this polls every 10 ms. With the default of 300 tries, it gives up after about 3
    // seconds. `problema` is captured by reference, so the caller's variable must still exist when
    // the timer fires.
    QTimer::singleShot(10, [=, &problema] {
        // Null while a message box or no modal window is on top, which counts as "not open yet".
        auto* v = qobject_cast<relatorios::TformVisualizarRelatorio*>(QApplication::activeModalWidget());
        if (!v) {
            if (tentativas > 0) gravarVisualizacaoQuandoAbrir(destino, problema, tentativas - 1);
            else problema = QStringLiteral("<a visualização não abriu>");
            return;
        }
        // The screenshot is named after the PDF; for example, "carne.pdf" becomes
        // "atendimento_carne".
        teste::capturar(v, QStringLiteral("atendimento_") + QFileInfo(destino).baseName());
        QString erro;
        // An empty `problema` after the key press means the PDF was written.
        if (!v->relatorio().gravarPdf(destino, erro)) problema = QStringLiteral("<pdf: %1>").arg(erro);
        // Closing ends the modal loop, so the key press or click that opened the preview can
        // return to the test.
        v->bntFechar->click();
    });
}

// Shows a window and waits until it has the keyboard.
bool mostrar(QWidget& janela) {
    janela.show();
    janela.activateWindow();
    // Keys sent before activation would land in no widget, so the result is checked by every
    // caller.
    return QTest::qWaitForWindowActive(&janela);
}

}  // namespace

// Drives the attendance window and the item window with real keys and mouse clicks. Message boxes
// are recorded and answered by ScopedMessageBoxes, and the results are read back from the database
// tables and the printed PDF.
class TesteCrediario : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registrarJanelasDoPrograma(); }

    // A visit of 200,00 paid 50,00 now and 150,00 in 3x, from the keyboard alone: the cash
    // book has the 50,00, three receivables of 50,00 are linked to the visit, a month apart,
    // and the booklet printed right after holds the three instalments.
    void cinquentaAgoraECentoECinquentaEmTresVezes() {
        // A fresh program folder and connection per test, so the row counts below start from empty
        // tables.
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The print templates are copied in because finalizing prints the booklet from them.
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        // Global state outlives a single test function, so each test sets the employee code again
        // before opening its window.
        globais().funcionarioCodigo = 1;
        const int cliente = novoCliente();
        const int a = atendimentoDe(cliente, 20000);
        ScopedMessageBoxes caixas;
        TformAtendimentoSalaoNovo janela(a);
        auto* ui = janela.interface();
        QVERIFY(mostrar(janela));
        QCOMPARE(QApplication::focusWidget(), ui->ed_valor_sendo_pago);
        // 20000 centavos from atendimentoDe shown as the amount due.
        QCOMPARE(ui->DBEdit8->text(), QStringLiteral("R$ 200,00"));
        // Not deferred: the instalment boxes are out of the way.
        for (QWidget* w : {static_cast<QWidget*>(ui->ed_parcelas), static_cast<QWidget*>(ui->ed_primeiro_vencimento),
                           static_cast<QWidget*>(ui->ed_ciclo)})
            QVERIFY(!w->isEnabled());

        // 50,00 in cash: amount, Enter, Enter (the form comes as DINHEIRO), Enter past the
        // check box straight to "Adicionar", Enter.
        digitar(QStringLiteral("50,00"));
        // Each Enter moves the focus one field on, which the comparisons after each key confirm.
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->edFormadePagamentoSendoFeita);
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->checaContasReceber);
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->adicionarPagamento);
        tecla(Qt::Key_Return);
        // No box may appear for a valid cash payment; if one does, its text becomes the failure
        // message.
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        // 200,00 − 50,00 leaves 150,00, and the focus returns to the amount for the next payment.
        QCOMPARE(ui->ed_valor_restante->text(), QStringLiteral("R$ 150,00"));
        QCOMPARE(QApplication::focusWidget(), ui->ed_valor_sendo_pago);

        // 150,00 deferred in 3: Space ticks the check box and the instalments take the focus.
        digitar(QStringLiteral("150,00"));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->checaContasReceber);
        // Ticking the box enables the instalment fields and moves the focus into the count.
        tecla(Qt::Key_Space);
        QVERIFY(ui->checaContasReceber->isChecked());
        QCOMPARE(QApplication::focusWidget(), ui->ed_parcelas);
        const QDate hoje = QDate::currentDate();
        QCOMPARE(ui->ed_parcelas->value(), 1);
        // A single instalment defaults to a week from today.
        QCOMPARE(ui->ed_primeiro_vencimento->date(), hoje.addDays(7));
        digitar(QStringLiteral("3"));
        QCOMPARE(ui->ed_parcelas->value(), 3);
        // More than one instalment: the first falls due a month from now.
        QCOMPARE(ui->ed_primeiro_vencimento->date(), hoje.addMonths(1));
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->ed_primeiro_vencimento);
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->ed_ciclo);
        QCOMPARE(ui->ed_ciclo->currentText(), QStringLiteral("MENSAL"));
        teste::capturar(&janela, QStringLiteral("atendimento_crediario"));
        // Enter on the cycle leaves the cycle as MENSAL and moves on to "Adicionar".
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->adicionarPagamento);
        tecla(Qt::Key_Return);
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        QCOMPARE(ui->ed_valor_restante->text(), QStringLiteral("R$ 0,00"));
        // Column 2 describes the plan: empty for the cash row, "3x MENSAL" for the deferred one.
        QCOMPARE(ui->TabelaPagamentos->rowCount(), 2);
        QCOMPARE(ui->TabelaPagamentos->item(0, 2)->text(), QString());
        QCOMPARE(ui->TabelaPagamentos->item(1, 2)->text(), QStringLiteral("3x MENSAL"));
        // The boxes are back to their defaults for the next payment.
        QVERIFY(!ui->checaContasReceber->isChecked());
        QVERIFY(!ui->ed_parcelas->isEnabled());
        QCOMPARE(ui->ed_parcelas->value(), 1);
        QCOMPARE(ui->ed_primeiro_vencimento->date(), hoje.addDays(7));
        teste::capturar(&janela, QStringLiteral("atendimento_crediario_pagamentos"));
        // With nothing left to pay, the focus lands on the save button, so a plain Enter
        // finalizes.
        QCOMPARE(QApplication::focusWidget(), ui->bntSalvarCadastro);

        // Enter finalizes; "Sim" to printing, "Carnê" as the document.
        caixas.boxes.answers = {true, true};
        const QString pdf = pasta.caminho(QStringLiteral("carne.pdf"));
        QString problema;
        // Armed before the key press, since that press blocks until the preview is closed.
        gravarVisualizacaoQuandoAbrir(pdf, problema);
        tecla(Qt::Key_Return);
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(caixas.boxes.shown.size(), 2);
        QCOMPARE(caixas.boxes.shown[0].text, QStringLiteral("O atendimento foi finalizado com 3 parcelas no contas à "
                                                             "receber.\r\n\r\nImprimir o carnê ou as promissórias agora?"));
        QCOMPARE(caixas.boxes.shown[1].buttons, (QStringList{QStringLiteral("&Carnê"), QStringLiteral("&Promissórias")}));

        const sql::Linhas cx = sql::linhas(con(), QStringLiteral("SELECT CAIXA_ENTRADA, CAIXA_DOCUMENTO FROM CAIXA"));
        QCOMPARE(cx.quantidade(), 1);
        // Only the cash part reaches the cash book: 5000 centavos, with the attendance number as
        // the document.
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_ENTRADA")), qint64(5000));
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_DOCUMENTO")).toString(), QString::number(a));
        const sql::Linhas rc = sql::linhas(con(), QStringLiteral(
            "SELECT REC_PARCELA, REC_VR_TOTAL, REC_ATENDIMENTO, REC_DOCUMENTO, REC_DT_VENCIMENTO FROM RECEBER ORDER BY REC_CODIGO"));
        QCOMPARE(rc.quantidade(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rc.valor(i, QStringLiteral("REC_PARCELA")).toString(), QStringLiteral("%1/3").arg(i + 1));
            QCOMPARE(rc.centavos(i, QStringLiteral("REC_VR_TOTAL")), qint64(5000));
            QCOMPARE(rc.valor(i, QStringLiteral("REC_ATENDIMENTO")).toInt(), a);
            QCOMPARE(rc.valor(i, QStringLiteral("REC_DOCUMENTO")).toString(), QString::number(a));
            // Instalment i (0-based) falls due i + 1 months from today, so the last one is today +
            // 3 months, which the booklet check below also looks for.
            QCOMPARE(rc.valor(i, QStringLiteral("REC_DT_VENCIMENTO")).toDate(), hoje.addMonths(i + 1));
        }
        const QString texto = teste::textoDoPdf(pdf);
        for (int i = 1; i <= 3; ++i) QVERIFY2(texto.contains(QStringLiteral("%1/3").arg(i)), qPrintable(texto));
        QVERIFY2(texto.contains(hoje.addMonths(3).toString(QStringLiteral("dd/MM/yyyy"))), qPrintable(texto));
        // At least three, one per instalment; the amount may also appear elsewhere on the page.
        QVERIFY2(texto.count(QStringLiteral("50,00")) >= 3, qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("ANA SOUZA")), qPrintable(texto));
    }

    // A date typed in the first due date box is kept (a later count does not move it) and
    // stored; a plan that cannot be made is refused at "Adicionar" with the plan's text, the
    // focus in the count; the promissory notes print one per instalment.
    void vencimentoDigitadoEPlanoRecusado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        globais().funcionarioCodigo = 1;
        // A total of 10 centavos, small enough that the test expects the three-instalment plan to
        // be refused.
        const int a = atendimentoDe(novoCliente(), 10);
        ScopedMessageBoxes caixas;
        TformAtendimentoSalaoNovo janela(a);
        auto* ui = janela.interface();
        QVERIFY(mostrar(janela));
        digitar(QStringLiteral("0,10"));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->checaContasReceber);
        tecla(Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), ui->ed_parcelas);
        digitar(QStringLiteral("3"));
        tecla(Qt::Key_Return);
        const QDate escolhida = QDate::currentDate().addDays(40);
        // Digits without separators are typed straight into the date edit; the comparison confirms
        // the result.
        digitar(escolhida.toString(QStringLiteral("ddMMyyyy")));
        QCOMPARE(ui->ed_primeiro_vencimento->date(), escolhida);
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->ed_ciclo);
        // One step down from MENSAL in the cycle list.
        tecla(Qt::Key_Down);  // QUINZENAL
        QCOMPARE(ui->ed_ciclo->currentText(), QStringLiteral("QUINZENAL"));
        tecla(Qt::Key_Return);
        // The second Enter hits "Adicionar", which shows the refusal.
        tecla(Qt::Key_Return);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("O valor total de R$ 0,10 não pode ser dividido em 3 parcelas: "
                                                         "cada parcela precisa ser maior que zero. Diminua a quantidade "
                                                         "de parcelas."));
        QCOMPARE(QApplication::focusWidget(), ui->ed_parcelas);
        // The refused plan wrote no payment row.
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTOS_PAGAMENTOS")).toInt(), 0);
        // The focus is still in the count, so "2" replaces the 3. Ten centavos split in two gives
        // 5 + 5, which the receivables check confirms.
        digitar(QStringLiteral("2"));
        QCOMPARE(ui->ed_primeiro_vencimento->date(), escolhida);  // typed: the count leaves it
        // The focus is put on the button directly instead of stepping through the fields with
        // Enter.
        ui->adicionarPagamento->setFocus();
        tecla(Qt::Key_Return);
        // A typed first due date is shown in the description, unlike the default one in the first
        // test.
        QCOMPARE(ui->TabelaPagamentos->item(0, 2)->text(),
                 QStringLiteral("2x QUINZENAL, 1º venc. %1").arg(escolhida.toString(QStringLiteral("dd/MM/yyyy"))));
        const sql::Linhas pg = sql::linhas(con(), QStringLiteral(
            "SELECT APAG_DESTINO, APAG_PARCELAS, APAG_PRIMEIRO_VENCIMENTO, APAG_CICLO FROM ATENDIMENTOS_PAGAMENTOS"));
        QCOMPARE(pg.valor(0, QStringLiteral("APAG_DESTINO")).toInt(), atendimento::kDestinoReceber);
        QCOMPARE(pg.valor(0, QStringLiteral("APAG_PARCELAS")).toInt(), 2);
        QCOMPARE(pg.valor(0, QStringLiteral("APAG_PRIMEIRO_VENCIMENTO")).toDate(), escolhida);
        // The stored cycle is trimmed before comparing, because the column may return padding.
        QCOMPARE(pg.valor(0, QStringLiteral("APAG_CICLO")).toString().trimmed(), QStringLiteral("QUINZENAL"));
        // "Sim", then "Promissórias": one note per instalment.
        caixas.boxes.clear();
        caixas.boxes.answers = {true, false};
        const QString pdf = pasta.caminho(QStringLiteral("promissorias.pdf"));
        QString problema;
        gravarVisualizacaoQuandoAbrir(pdf, problema);
        // Clicking save finalizes just as Enter did in the first test.
        QTest::mouseClick(ui->bntSalvarCadastro, Qt::LeftButton);
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(caixas.boxes.shown.size(), 2);
        QCOMPARE(caixas.boxes.shown[0].text, QStringLiteral("O atendimento foi finalizado com 2 parcelas no contas à "
                                                             "receber.\r\n\r\nImprimir o carnê ou as promissórias agora?"));
        const QString texto = teste::textoDoPdf(pdf);
        QVERIFY2(texto.contains(QStringLiteral("1/2")) && texto.contains(QStringLiteral("2/2")), qPrintable(texto));
        // QUINZENAL puts the second note 14 days after the typed date.
        QVERIFY2(texto.contains(escolhida.addDays(14).toString(QStringLiteral("dd/MM/yyyy"))), qPrintable(texto));
        const sql::Linhas rc = sql::linhas(con(), QStringLiteral(
            "SELECT REC_VR_TOTAL, REC_DT_VENCIMENTO FROM RECEBER ORDER BY REC_CODIGO"));
        QCOMPARE(rc.quantidade(), 2);
        QCOMPARE(rc.centavos(0, QStringLiteral("REC_VR_TOTAL")), qint64(5));
        QCOMPARE(rc.centavos(1, QStringLiteral("REC_VR_TOTAL")), qint64(5));
        QCOMPARE(rc.valor(1, QStringLiteral("REC_DT_VENCIMENTO")).toDate(), escolhida.addDays(14));
    }

    // Selling beyond a controlled stock asks first: "Sim" sells (the stock goes below zero),
    // "Não" adds nothing; enough stock, or a product whose stock is not controlled, never asks.
    void vendaAlemDoEstoque_data() {
        QTest::addColumn<int>("controle");
        QTest::addColumn<QString>("estoque");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<QString>("pergunta");
        // The stock after the sale, in thousandths of a unit; for example, 2 − 3 = −1 is stored as
        // −1000, and 0.5 − 0.625 = −0.125 as −125.
        QTest::addColumn<qint64>("depois");  // thousandths
        QTest::newRow("Sim: fica negativo") << 1 << "2" << "3" << true
                                            << QStringLiteral("Estoque de ESMALTE: 2; esta venda deixa −1. Continuar?")
                                            << qint64(-1000);
        QTest::newRow("Não: nada vendido") << 1 << "2" << "3" << false
                                           << QStringLiteral("Estoque de ESMALTE: 2; esta venda deixa −1. Continuar?")
                                           << qint64(2000);
        // The SQL literal uses a point, while the quantity is typed with a comma, as the window's
        // field takes it.
        QTest::newRow("frações") << 1 << "0.5" << "0,625" << true
                                 << QStringLiteral("Estoque de ESMALTE: 0,5; esta venda deixa −0,125. Continuar?")
                                 << qint64(-125);
        QTest::newRow("já negativo") << 1 << "-1" << "1" << true
                                     << QStringLiteral("Estoque de ESMALTE: −1; esta venda deixa −2. Continuar?")
                                     << qint64(-2000);
        // Selling exactly the stock leaves 0 and asks nothing; only going below zero asks.
        QTest::newRow("exatamente o estoque") << 1 << "2" << "2" << true << QString() << qint64(0);
        // With a control value of 2, no question is asked and the stock stays at 2000, since it is
        // not decreased at all.
        QTest::newRow("estoque não controlado") << 2 << "2" << "3" << true << QString() << qint64(2000);
    }
    void vendaAlemDoEstoque() {
        QFETCH(int, controle);
        QFETCH(QString, estoque);
        QFETCH(QString, quantidade);
        QFETCH(bool, resposta);
        QFETCH(QString, pergunta);
        QFETCH(qint64, depois);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int a = atendimentoDe(novoCliente(), 1000);
        const int produto = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO PRODUTOS (PRO_NOME, PRO_BARRAS, PRO_P_VAREJO, PRO_CON_ESTOQUE, PRO_QTD_ESTOQUE) "
            "VALUES ('ESMALTE', '4455', 7.50, %1, %2) RETURNING PRO_CODIGO").arg(controle).arg(estoque)).toInt();
        // A line is sold when no question is expected, or when the question is answered "Sim".
        const bool vende = pergunta.isEmpty() || resposta;
        ScopedMessageBoxes caixas;
        // Set even for rows without a question; if no box appears, the answer is simply never
        // used.
        caixas.boxes.answers = {resposta};
        TformVendasItens janela(ModoItens::Produtos, a);
        auto* u = janela.interface();
        QVERIFY(mostrar(janela));
        QCOMPARE(QApplication::focusWidget(), u->ed_codigo_barras);
        // The bar code typed here picks the product inserted above.
        digitar(QStringLiteral("4455"));
        tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), u->ed_quantidade);
        QCOMPARE(u->ed_quantidade->text(), QStringLiteral("1"));
        // The default quantity of 1 is selected so the typed quantity replaces it instead of being
        // appended.
        u->ed_quantidade->selectAll();
        digitar(quantidade);
        QTest::mouseClick(u->bntAdicionar, Qt::LeftButton);
        if (pergunta.isEmpty()) {
            QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        } else {
            QCOMPARE(caixas.boxes.shown.size(), 1);
            // The stock warning must be a question, since only a question has the yes/no answer
            // used here.
            QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Question);
            QCOMPARE(caixas.boxes.shown[0].text, pergunta);
        }
        QCOMPARE(u->DBGrid1->rowCount(), vende ? 1 : 0);
        // "Não" leaves the line as typed, the focus in its quantity.
        if (!vende) {
            // After "Não", the line stays filled in with the focus on its quantity, so it can be
            // corrected.
            QCOMPARE(QApplication::focusWidget(), u->ed_quantidade);
            QCOMPARE(u->ed_produto_nome->text(), QStringLiteral("ESMALTE"));
        }
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTOS_PRODUTOS")).toInt(), vende ? 1 : 0);
        // The stock in thousandths, compared with the expected value from the data row.
        QCOMPARE(::estoque(produto), depois);
    }
};

VORN_TEST_MAIN(TesteCrediario)
#include "tst_crediario.moc"
