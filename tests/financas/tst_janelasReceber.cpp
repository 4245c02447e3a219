// The receivables windows as a user uses them: the list's status filters over mixed
// states, generating and saving an instalment plan, and receiving one account.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "Atalhos.h"
#include "Consultas.h"
#include "GradeJanelada.h"
#include "Identificadores.h"
#include "JanelaContas.h"
#include "JanelaPix.h"
#include "LerPix.h"
#include "VerificarAtalhos.h"
#include "TestePrograma.h"
#include "funcaoPegaConfig.h"
#include "uBanco.h"
#include "uModuloReceber.h"
#include "uModuloReceberCliente.h"
#include "uModuloReceberEditar.h"
#include "uModuloReceberParcelas.h"
#include "uModuloReceberReceber.h"

namespace {

QString conexao() { return TformBanco::CONEXAO_BANCO; }

// Inserts one unpaid-or-partly-paid CREDIARIO account, instalment '1/1', for the smallest
// CLI_CODIGO in CLIENTES, issued forty days ago at 10:00. Amounts arrive in centavos and are
// stored as doubles, so 10000 becomes 100.0 and 2000 becomes 20.0.
void conta(const QString& doc, qint64 total, qint64 recebido, QDate vencimento) {
    sql::executar(conexao(),
                  QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, "
                                 "REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_CUSTO, "
                                 "REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, REC_COMISSAO, REC_OBS) "
                                 "VALUES ('CREDIARIO', '1/1', :d, (SELECT MIN(CLI_CODIGO) FROM CLIENTES), :e, "
                                 "'10:00:00', :v, 0, :t, :r, 1, 0, 'VENDA')"),
                  {{QStringLiteral("d"), doc}, {QStringLiteral("e"), QDate::currentDate().addDays(-40)},
                   {QStringLiteral("v"), vencimento}, {QStringLiteral("t"), double(total) / 100},
                   {QStringLiteral("r"), double(recebido) / 100}});
}

// Documents listed by the grid, in its order.
QStringList documentos(TformModuloReceber& j) {
    // The list is sorted before it is returned, so comparisons ignore the grid's row order. For
    // that reason the expected lists in the filter table are written in alphabetical order.
    QStringList out;
    plataforma::GradeJanelada* g = j.grade();
    for (int i = 0; i < g->rowCount(); ++i) out << g->valor(i, QStringLiteral("REC_DOCUMENTO")).toString();
    out.sort();
    return out;
}

// Builds one client and five accounts of 100,00, one for each status case. ATRASADA was due
// yesterday and is unpaid. HOJE is due today with 20,00 received. FUTURA is due in ten days. PAGA
// was settled five days ago. PAGA-A-MAIS received 120,00 and is due in five days. The filter table
// expects the overpaid one under Recebidas despite its future date. It expects HOJE under both A
// Receber and Em dias, but not under Atrasadas.
void misturado() {
    sql::executar(conexao(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA CAROLINA DE SOUZA')"));
    const QDate hoje = QDate::currentDate();
    conta(QStringLiteral("ATRASADA"), 10000, 0, hoje.addDays(-1));
    conta(QStringLiteral("HOJE"), 10000, 2000, hoje);
    conta(QStringLiteral("FUTURA"), 10000, 0, hoje.addDays(10));
    conta(QStringLiteral("PAGA"), 10000, 10000, hoje.addDays(-5));
    conta(QStringLiteral("PAGA-A-MAIS"), 10000, 12000, hoje.addDays(5));
}

}  // namespace

class TesteJanelasReceber : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. It installs a client chooser that ignores its parent widget
    // and always answers code 1, "ANA", so no test stops on a choice dialog.
    void init() { definirEscolhaDeCliente([](QWidget*) { return std::optional(std::pair{1, QStringLiteral("ANA")}); }); }

    // caixa is an index into the window's checas. docs holds the documents the status must list,
    // sorted to match documentos. exibindo is the exact text expected in the window's exibindo
    // label.
    void filtrosDeSituacao_data() {
        QTest::addColumn<int>("caixa");
        QTest::addColumn<QStringList>("docs");
        QTest::addColumn<QString>("exibindo");
        QTest::newRow("A Receber") << 1 << QStringList{"ATRASADA", "FUTURA", "HOJE"} << "Exibindo todas as contas A Receber.";
        QTest::newRow("Recebidas") << 2 << QStringList{"PAGA", "PAGA-A-MAIS"} << "Exibindo todas as contas Recebidas.";
        QTest::newRow("Atrasadas") << 3 << QStringList{"ATRASADA"} << "Exibindo todas as contas Atrasadas.";
        QTest::newRow("Vence Hoje") << 4 << QStringList{"HOJE"} << "Exibindo todas as contas Vencendo Hoje.";
        QTest::newRow("Em dias") << 5 << QStringList{"FUTURA", "HOJE"} << "Exibindo todas as contas Em Dias.";
    }
    void filtrosDeSituacao() {
        QFETCH(int, caixa);
        QFETCH(QStringList, docs);
        QFETCH(QString, exibindo);
        // The data is inserted after conectar, so misturado and the window both use the connection
        // this folder opened.
        teste::PastaPrograma pasta;
        pasta.conectar();
        misturado();
        // From here on, message boxes are recorded in caixas.boxes.shown instead of blocking. The
        // last check of this test requires that none was shown.
        plataforma::ScopedMessageBoxes caixas;
        TformModuloReceber j(janelaReceber());
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.datainicial));
        // Missing setting: every row, and the setting is created empty.
        QCOMPARE(documentos(j).size(), 5);
        // The first-view key must exist exactly once after FormShow, with no other write needed.
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES WHERE CHAVE = 'formReceber_SELECT_INICIAL'")).toInt(), 1);
        // Box 0 is cleared first, and the chosen box must be enabled at that point, before it is
        // checked.
        j.checas[0]->setChecked(false);
        QVERIFY(j.checas[caixa]->isEnabled());
        j.checas[caixa]->setChecked(true);
        QCOMPARE(documentos(j), docs);
        QCOMPARE(j.exibindo->text(), exibindo);
        // Only the Recebidas row checks the layout and takes the screenshot, so these checks run
        // once rather than five times.
        if (caixa == 2) {
            // The client's name beside each row; every title whole; the total's own title.
            plataforma::GradeJanelada* g = j.grade();
            const int nome = g->indiceDaColuna(QStringLiteral("NOME_CLIENTE"));
            QCOMPARE(j.ExibeDados->model()->index(0, nome).data().toString(), QStringLiteral("ANA CAROLINA DE SOUZA"));
            const int total = g->indiceDaColuna(QStringLiteral("REC_VR_TOTAL"));
            // The total's header keeps three spaces on each side of "Vr. Total". The width loop
            // that follows measures titles with that padding included.
            QCOMPARE(g->headerData(total, Qt::Horizontal).toString(), QStringLiteral("   Vr. Total   "));
            const QFontMetrics fm(j.ExibeDados->horizontalHeader()->font());
            for (int c = 0; c < g->columnCount(); ++c) {
                const QString titulo = g->headerData(c, Qt::Horizontal).toString();
                // Each column must be at least as wide as its title drawn in the header's font, so
                // no title is elided. The title is passed as the failure message so it names the
                // column.
                QVERIFY2(j.ExibeDados->columnWidth(c) >= fm.horizontalAdvance(titulo), qPrintable(titulo));
            }
            teste::capturar(&j, QStringLiteral("receber_lista"));
        }
        // A search by document keeps the status.
        j.ed_documento->setText(docs.first());
        j.bntPesquisaNumeroClick();
        QCOMPARE(documentos(j), QStringList{docs.first()});
        QVERIFY(j.exibindo->text().endsWith(QStringLiteral(" com o Documento: %1.").arg(docs.first())));
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // An unknown first-view setting opens every row instead of failing.
    void selecaoInicialDesconhecida() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        misturado();
        // A value the window does not recognise is stored under the same key the window reads.
        sql::executar(conexao(), QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formReceber_SELECT_INICIAL', 'QUALQUER')"));
        plataforma::ScopedMessageBoxes caixas;
        TformModuloReceber j(janelaReceber());
        j.FormShow();
        QCOMPARE(documentos(j).size(), 5);
        // GravarConfiguracao takes the value first and the key second. The second window, k, lists
        // only ATRASADA, which shows the setting is read again at each FormShow.
        QVERIFY(GravarConfiguracao(QStringLiteral("ATRASADAS"), QStringLiteral("formReceber_SELECT_INICIAL")));
        TformModuloReceber k(janelaReceber());
        k.FormShow();
        QCOMPARE(documentos(k), QStringList{"ATRASADA"});
    }

    // A plan typed in, generated for review and saved: the rows add up to the debt.
    void gerarEGravarPlano() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        sql::executar(conexao(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_APELIDO) VALUES ('ANA', 'ANINHA')"));
        const int cliente = sql::valor(conexao(), QStringLiteral("SELECT MAX(CLI_CODIGO) FROM CLIENTES")).toInt();
        const int fun = sql::valor(conexao(), QStringLiteral("SELECT MIN(FUN_CODIGO) FROM FUNCIONARIOS")).toInt();
        plataforma::ScopedMessageBoxes caixas;
        TformModuloReceberParcelas j;
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        // Typing goes to whichever widget has focus. Return moves the focus from ed_conta to the
        // document field, where "nf-10" lands. The saved REC_CONTA is later compared with
        // "CREDIARIO", so the lowercase text typed is upper-cased along the way.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.ed_conta));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("crediario"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("nf-10"));
        j.ed_codigo_cliente->setText(QString::number(cliente));
        // Setting the client code fills the name field as "NAME (NICKNAME)" from CLI_NOME and
        // CLI_APELIDO.
        QCOMPARE(j.ed_nome_cliente->text(), QStringLiteral("ANA (ANINHA)"));
        j.ed_valor_total->setText(QStringLiteral("100,00"));
        j.ed_vr_comissao->setText(QStringLiteral("2,00"));
        j.ed_obs->setPlainText(QStringLiteral("VENDA A PRAZO"));
        j.ed_funcionario_codigo->setText(QString::number(fun));
        // Zero instalments are refused. The refusal shows exactly one message box and generates no
        // plan.
        j.parcelas->setText(QStringLiteral("0"));
        j.bntAddPagmentoClick();
        QVERIFY(!j.planoGerado());
        QCOMPARE(caixas.boxes.shown.size(), 1);
        j.parcelas->setText(QStringLiteral("3"));
        // The first instalment is due on 31/01/2026. The second shows 28/02/2026, the last day of
        // February, because February has no 31st.
        j.vencimento->setDate(QDate(2026, 1, 31));
        j.bntAddPagmentoClick();
        QVERIFY(j.planoGerado());
        // After generation the total field is locked, so the plan cannot disagree with the amount
        // typed.
        QVERIFY(!j.ed_valor_total->isEnabled());
        // The generated rows live in RECEBER_TEMP on the temporary connection until they are
        // confirmed.
        QCOMPARE(sql::valor(TformBanco::CONEXAO_TEMP, QStringLiteral("SELECT COUNT(*) FROM RECEBER_TEMP")).toInt(), 3);
        // Dates and money as everywhere else in the program.
        QAbstractItemModel* plano = j.DBGrid1->model();
        // Model columns: 1 is the issue date (today), 3 the due date, 4 the value with "R$ ", and
        // 5 the commission without a prefix.
        QCOMPARE(plano->index(1, 3).data().toString(), QStringLiteral("28/02/2026"));
        QCOMPARE(plano->index(0, 1).data().toString(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // 100,00 in three instalments gives 33,35, 33,35 and 33,30, so the rows sum to exactly
        // 10000 centavos. The 2,00 commission likewise splits into 0,66, 0,66 and 0,68.
        QCOMPARE(plano->index(0, 4).data().toString(), QStringLiteral("R$ 33,35"));
        QCOMPARE(plano->index(2, 4).data().toString(), QStringLiteral("R$ 33,30"));
        QCOMPARE(plano->index(2, 5).data().toString(), QStringLiteral("0,68"));
        teste::capturar(&j, QStringLiteral("receber_parcelas"));
        // Confirming writes the three rows to RECEBER and empties RECEBER_TEMP, which is checked
        // at the end of the test.
        j.bntConfirmarClick();
        const sql::Linhas l = sql::linhas(conexao(), QStringLiteral(
            "SELECT REC_PARCELA, REC_VR_TOTAL, REC_COMISSAO, REC_DT_VENCIMENTO, REC_CONTA FROM RECEBER ORDER BY REC_CODIGO"));
        QCOMPARE(l.quantidade(), 3);
        QCOMPARE(l.centavos(0, QStringLiteral("REC_VR_TOTAL")) + l.centavos(1, QStringLiteral("REC_VR_TOTAL")) +
                     l.centavos(2, QStringLiteral("REC_VR_TOTAL")), qint64(10000));
        QCOMPARE(l.centavos(2, QStringLiteral("REC_VR_TOTAL")), qint64(3330));
        QCOMPARE(l.centavos(2, QStringLiteral("REC_COMISSAO")), qint64(68));
        QCOMPARE(l.valor(1, QStringLiteral("REC_DT_VENCIMENTO")).toDate(), QDate(2026, 2, 28));
        QCOMPARE(l.valor(0, QStringLiteral("REC_CONTA")).toString().trimmed(), QStringLiteral("CREDIARIO"));
        QCOMPARE(sql::valor(TformBanco::CONEXAO_TEMP, QStringLiteral("SELECT COUNT(*) FROM RECEBER_TEMP")).toInt(), 0);
    }

    // A single charge: entering the total while it is zero brings the cost; a total typed is
    // kept; the received amount is never typed here.
    void totalVemDoCusto() {
        // The single box this test expects is answered yes in advance.
        teste::PastaPrograma pasta;
        pasta.conectar();
        plataforma::ScopedMessageBoxes caixas;
        caixas.boxes.answers = {true};
        TformModuloReceberEditar j(0);
        QVERIFY(j.FormShow());
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.ed_valor_custo->setFocus();
        j.ed_valor_custo->selectAll();
        // With the cost field's text selected, typing "1234,5" replaces it. Tab moves on to the
        // total, which was zero, so the total takes the cost with two decimals: 1234,50.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234,5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.ed_valor_total));
        QCOMPARE(j.ed_valor_total->text(), QStringLiteral("1234,50"));
        j.ed_valor_total->setText(QStringLiteral("1500,00"));
        // Leaving the total and entering it again must not overwrite 1500,00 with the cost,
        // because the cost is copied only while the total is zero.
        j.ed_valor_custo->setFocus();
        j.ed_valor_total->setFocus();
        QCOMPARE(j.ed_valor_total->text(), QStringLiteral("1500,00"));
        // A click on the received-amount field shows one warning and passes the focus on to the
        // commission field, so that field is never edited here.
        QTest::mouseClick(j.valor_recebido, Qt::LeftButton);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QVERIFY(caixas.boxes.lastText().startsWith(QStringLiteral("ATENÇÃO: Para alterar o valor recebido")));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.ed_vr_comissao));
    }

    // Receiving over a client: the amount boxes drop dots, show "R$ " when left and the bare
    // figure when entered, come back to 0,00 when emptied, and the amount shown is what is
    // booked.
    void receberDoClientePelasCaixas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        sql::executar(conexao(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('BEATRIZ')"));
        // The two accounts of 500,00 and 800,00 give the owed amount R$ 1.300,00, with a thousands
        // dot.
        conta(QStringLiteral("C1"), 50000, 0, QDate::currentDate());
        conta(QStringLiteral("C2"), 80000, 0, QDate::currentDate().addDays(30));
        const int cliente = sql::valor(conexao(), QStringLiteral("SELECT MIN(CLI_CODIGO) FROM CLIENTES")).toInt();
        plataforma::ScopedMessageBoxes caixas;
        TformModuloReceberCliente j(cliente, QStringLiteral("BEATRIZ"));
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.edReceberAgora));
        QCOMPARE(j.edValorDevido->text(), QStringLiteral("R$ 1.300,00"));
        // The open accounts, newest first, as the list shows them.
        QAbstractItemModel* contas = j.ExibeDados->model();
        QCOMPARE(contas->rowCount(), 2);
        // Columns: 2 is the document, 3 the issue date, 4 the due date and 6 the value. C2, due in
        // thirty days, comes first, and C1, due today, comes second.
        QCOMPARE(contas->index(0, 2).data().toString(), QStringLiteral("C2"));
        QCOMPARE(contas->index(0, 6).data().toString(), QStringLiteral("R$ 800,00"));
        QCOMPARE(contas->index(1, 4).data().toString(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(contas->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Dt. Emissão"));
        j.edReceberAgora->selectAll();
        // A dot typed in "1.234,5" is dropped, leaving "1234,5". The button label follows the text
        // while it is typed, already with two decimals. semAtalho removes the accelerator marker
        // before the comparison.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1.234,5"));
        QCOMPARE(j.edReceberAgora->text(), QStringLiteral("1234,5"));
        QCOMPARE(plataforma::semAtalho(j.bntReceber->text()), QStringLiteral("Receber (R$ 1234,50)"));
        // Leaving the field formats it as "R$ 1234,50" and moves the focus to the interest field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(j.edReceberAgora->text(), QStringLiteral("R$ 1234,50"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.edJurosReceber));
        // Emptied: 0,00 at once; a third decimal is not an amount and is said so on leaving.
        j.edJurosReceber->selectAll();
        // Deleting the whole text puts "0,00" back immediately, without waiting for the field to
        // be left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(j.edJurosReceber->text(), QStringLiteral("0,00"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5,005"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("ATENÇÃO: Valor parece inválido."));
        // After the warning, "5,005" stays as typed, and the focus is placed back on the field
        // explicitly before retyping.
        QCOMPARE(j.edJurosReceber->text(), QStringLiteral("5,005"));
        j.edJurosReceber->setFocus();
        j.edJurosReceber->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(j.edJurosReceber->text(), QStringLiteral("R$ 5,00"));
        // The button adds principal and interest: 1234,50 + 5,00 = 1239,50.
        QCOMPARE(plataforma::semAtalho(j.bntReceber->text()), QStringLiteral("Receber (R$ 1239,50)"));
        // Entering again shows the bare figure.
        j.edReceberAgora->setFocus();
        QCOMPARE(j.edReceberAgora->text(), QStringLiteral("1234,50"));
        j.ed_pagamento->setEditText(QStringLiteral("DINHEIRO"));
        j.edContaLacamento->setEditText(QStringLiteral("CREDIARIO"));
        j.ed_documento->setText(QStringLiteral("REC-1"));
        teste::capturar(&j, QStringLiteral("receber_por_cliente"));
        // The confirmation box is answered yes.
        caixas.boxes.answers = {true};
        j.bntReceberClick();
        // These SELECTs have no WHERE, so each reads the first CAIXA row. The interest of 500 is
        // booked in CAIXA_RJUROS apart from the 123450 entry. The accounts' received total is also
        // 123450, so interest does not reach RECEBER.
        QCOMPARE(Dinheiro::doBanco(sql::valor(conexao(), QStringLiteral("SELECT CAIXA_ENTRADA FROM CAIXA"))).centavos(), qint64(123450));
        QCOMPARE(Dinheiro::doBanco(sql::valor(conexao(), QStringLiteral("SELECT CAIXA_RJUROS FROM CAIXA"))).centavos(), qint64(500));
        QCOMPARE(Dinheiro::doBanco(sql::valor(conexao(), QStringLiteral("SELECT SUM(REC_VR_RECEBIDO) FROM RECEBER"))).centavos(), qint64(123450));
    }

    // Receiving from the window: three decimals refused, then the proposed balance booked.
    void receberPelaJanela() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        conta(QStringLiteral("D1"), 8000, 0, QDate::currentDate());
        const int codigo = sql::valor(conexao(), QStringLiteral("SELECT MAX(REC_CODIGO) FROM RECEBER")).toInt();
        plataforma::ScopedMessageBoxes caixas;
        caixas.boxes.answers = {true};
        // The account is read back from the database and dereferenced, so the read must find the
        // code just inserted.
        const auto lida = financas::lerContaReceber(conexao(), codigo);
        TformModuloReceberReceber j(*lida);
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.ed_valor_recebido));
        // The proposal is the open balance of 80,00. Interest is 0,00 because the account is due
        // today.
        QCOMPARE(j.ed_valor_recebido->text(), QStringLiteral("80,00"));
        QCOMPARE(j.ed_juros_recebidos->text(), QStringLiteral("0,00"));  // due today: no interest
        j.fpagamento->setEditText(QStringLiteral("DINHEIRO"));
        // An amount with three decimals is refused, and the window stays open without booking.
        j.ed_valor_recebido->setText(QStringLiteral("70,005"));
        j.ConfirmarClick();
        QVERIFY(!j.concluido());
        j.ed_valor_recebido->setText(QStringLiteral("70,00"));
        j.ConfirmarClick();
        QVERIFY(j.concluido());
        // The 70,00 typed is what is booked on the account and in the cash book, not the 80,00
        // proposed.
        QCOMPARE(Dinheiro::doBanco(sql::valor(conexao(), QStringLiteral("SELECT REC_VR_RECEBIDO FROM RECEBER"))).centavos(), qint64(7000));
        QCOMPARE(Dinheiro::doBanco(sql::valor(conexao(), QStringLiteral("SELECT CAIXA_ENTRADA FROM CAIXA"))).centavos(), qint64(7000));
    }

    // With the salon's PIX key, choosing PIX shows the QR of the amount being received
    // (principal and interest), naming the receivable and its instalment, and the receipt's
    // cash row keeps that identifier; without a key there is no QR and the row none.
    void pixAoReceber_data() {
        QTest::addColumn<bool>("comChave");
        QTest::newRow("com chave PIX") << true;
        QTest::newRow("sem chave PIX") << false;
    }
    void pixAoReceber() {
        QFETCH(bool, comChave);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Only the "com chave" row has a company row carrying a PIX key.
        if (comChave)
            sql::executar(conexao(), QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_PIX_CHAVE, EMP_PIX_TIPO, "
                                                    "EMP_PIX_NOME, EMP_PIX_CIDADE) VALUES ('Salao Flor Ltda', 'Flor', "
                                                    "'+5581988887777', 'CELULAR', 'SALAO FLOR', 'RECIFE')"));
        conta(QStringLiteral("D1"), 8000, 0, QDate::currentDate());
        // The instalment is set to '2/3', so the identifier is built with instalment 2.
        sql::executar(conexao(), QStringLiteral("UPDATE RECEBER SET REC_PARCELA = '2/3'"));
        const int codigo = sql::valor(conexao(), QStringLiteral("SELECT MAX(REC_CODIGO) FROM RECEBER")).toInt();
        plataforma::ScopedMessageBoxes caixas;
        caixas.boxes.answers = {true};
        TformModuloReceberReceber j(*financas::lerContaReceber(conexao(), codigo));
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        // grupoPix exists only when there is a key. Without a key the pointer is null.
        QCOMPARE(bool(j.grupoPix), comChave);
        QVERIFY(!comChave || !j.grupoPix->isVisible());  // not before PIX is chosen
        j.ed_juros_recebidos->setFocus();
        j.ed_juros_recebidos->selectAll();
        // Interest of 1,50 is typed into the selected field. Return moves the focus to the
        // payment-form box, where typing "PIX" selects that form.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1,50"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.fpagamento));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PIX"));
        QCOMPARE(j.fpagamento->currentText(), QStringLiteral("PIX"));
        const QString identificador = pix::identificadorDaConta(codigo, 2);
        if (comChave) {
            QVERIFY(j.grupoPix->isVisible());
            // The title shows principal plus interest: 80,00 + 1,50 = 81,50.
            QCOMPARE(j.grupoPix->title(), QStringLiteral("PIX: R$ 81,50"));
            // The short wait lets the layout give the QR its real size before the module size is
            // measured.
            QTest::qWait(50);  // laid out at its size
            QrPix* qr = j.painelPix->qr;
            QVERIFY2(qr->pixelsPorModulo() >= QrPix::kPixelsMinimos, qPrintable(QString::number(qr->pixelsPorModulo())));
            // The QR is decoded from a screen grab, so the check covers what is actually drawn,
            // not just the stored payload.
            const QString lido = teste::lerQr(qr->grab().toImage());
            QCOMPARE(lido, j.painelPix->payload());
            // Fields are keyed by BR Code EMV tags. 54 is the amount, with a dot decimal. 62.05 is
            // the reference label inside field 62. 26.01 is the key inside the account field 26.
            const QMap<QString, QString> campos = teste::camposPix(lido);
            QCOMPARE(campos.value(QStringLiteral("54")), QStringLiteral("81.50"));
            QCOMPARE(campos.value(QStringLiteral("62.05")), identificador);
            QCOMPARE(campos.value(QStringLiteral("26.01")), QStringLiteral("+5581988887777"));
            teste::capturar(&j, QStringLiteral("receber_pix"));
            // Any accelerator problem found in the window is joined into the failure message.
            const QStringList atalhos = teste::problemasDeAtalhos(&j);
            QVERIFY2(atalhos.isEmpty(), qPrintable(atalhos.join(QLatin1Char('\n'))));
        } else {
            QVERIFY(j.findChildren<QrPix*>().isEmpty());
        }
        j.ConfirmarClick();
        QVERIFY(j.concluido());
        // The cash row's CAIXA_PIX_ID is null without a key, and holds the shown identifier with
        // one.
        const QVariant gravado = sql::valor(conexao(), QStringLiteral("SELECT CAIXA_PIX_ID FROM CAIXA"));
        QCOMPARE(gravado.isNull(), !comChave);
        if (comChave) QCOMPARE(gravado.toString(), identificador);
    }
};

VORN_TEST_MAIN(TesteJanelasReceber)
#include "tst_janelasReceber.moc"
