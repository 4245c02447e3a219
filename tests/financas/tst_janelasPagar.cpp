// The payables windows as a user uses them: the list opened on mixed states, a bill typed
// in through the entry window and paid through the payment window, with the payable and
// its cash row checked to the centavo.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "Consultas.h"
#include "GradeJanelada.h"
#include "JanelaContas.h"
#include "Permissoes.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uModuloReceber.h"
#include "Financas.h"
#include "uController.h"
#include "uModuloReceberCliente.h"
#include "uModuloReceberEditar.h"
#include "uModuloReceberParcelas.h"
#include "uModuloReceberReceber.h"

namespace {

QString conexao() { return TformBanco::CONEXAO_BANCO; }

// Inserts one payable with amounts given in centavos and stored as reais, so 12000 becomes 120.0.
// Its emission date is 40 days back, so every due date the tests pick falls after emission. The
// cost is 0.
void conta(const QString& doc, qint64 total, qint64 pago, QDate vencimento, int fornecedor) {
    sql::executar(conexao(),
                  QStringLiteral("INSERT INTO PAGAR (PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_FORNECEDOR, "
                                 "PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, PAG_VR_CUSTO, "
                                 "PAG_VR_TOTAL, PAG_VR_PAGO, PAG_OBS) VALUES ('ALUGUEL', '1/1', :d, :f, :e, "
                                 "'10:00:00', :v, 0, :t, :p, 'MENSAL')"),
                  {{QStringLiteral("d"), doc}, {QStringLiteral("f"), fornecedor},
                   {QStringLiteral("e"), QDate::currentDate().addDays(-40)}, {QStringLiteral("v"), vencimento},
                   {QStringLiteral("t"), double(total) / 100}, {QStringLiteral("p"), double(pago) / 100}});
}

// Runs `passos` on the modal window of type T once it is open and active (the list opens
// it with exec()); a window left open by a failed step is closed, so the test cannot hang.
template <typename T>
void quandoAbrir(QObject* dono, plataforma::RecordingMessageBoxes& caixas, std::function<void(T*)> passos) {
    // The timer is parented to dono, so it is freed with the test object even if no window ever
    // opens. It polls every 20 ms because exec() blocks the caller until the window closes, so the
    // steps can only run from inside that window's event loop.
    auto* t = new QTimer(dono);
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, dono, [t, &caixas, passos] {
        // This waits until a modal of type T is both on top and active. Keyboard steps aimed at
        // QApplication::focusWidget() would go astray before activation.
        auto* janela = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!janela || !janela->isActiveWindow()) return;
        // The timer is stopped before the steps run, because the steps click buttons and answer
        // message boxes. A later tick could otherwise fire the steps a second time. deleteLater is
        // used because the timer is still inside its own timeout slot.
        t->stop();
        t->deleteLater();
        passos(janela);
        // The window is still visible here only if the steps did not close it, for example because
        // a QCOMPARE returned early. The next two answers are pre-set to yes so that any
        // confirmation the reject raises does not block. Rejecting ends exec(), so the test
        // reaches its own checks and fails there.
        if (janela->isVisible()) {
            caixas.answers = {true, true};
            janela->reject();
        }
    });
    t->start();
}

// This reads one value and turns it into integer centavos through Dinheiro. Comparisons are then
// exact, with no floating-point rounding.
qint64 centavos(const QString& sqlTexto) { return Dinheiro::doBanco(sql::valor(conexao(), sqlTexto)).centavos(); }

}  // namespace

// Each slot builds its own program folder and connection, and seeds only the rows it needs. No
// test depends on another's data.
class TesteJanelasPagar : public QObject {
    Q_OBJECT

private slots:
    // This runs after every test. Some tests install a permission checker whose lambda holds a
    // reference to their local list, and that list is gone once the test returns.
    void cleanup() { definirVerificadorDePermissao({}); }

    void adicionarEPagarPelaLista() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        sql::executar(conexao(), QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME, FOR_APELIDO) VALUES "
                                                "('DISTRIBUIDORA BELEZA PURA LTDA', 'BELEZA PURA')"));
        const int fornecedor = sql::valor(conexao(), QStringLiteral("SELECT MAX(FOR_CODIGO) FROM FORNECEDORES")).toInt();
        const QDate hoje = QDate::currentDate();
        // The three bills cover three states. The first is fully paid (300,00 of 300,00). The
        // second is overdue with 100,00 still open (120,00 minus 20,00 paid). The third is due in
        // 20 days with 450,50 open.
        conta(QStringLiteral("PAGA"), 30000, 30000, hoje.addDays(-5), fornecedor);
        conta(QStringLiteral("ATRASADA"), 12000, 2000, hoje.addDays(-2), fornecedor);
        conta(QStringLiteral("FUTURA"), 45050, 0, hoje.addDays(20), fornecedor);
        QStringList acoes;
        // Every permission the windows ask for is recorded and granted. The checks at the end use
        // this list to see which actions the payables windows asked about.
        definirVerificadorDePermissao([&](const QString& a) {
            acoes << a;
            return true;
        });
        plataforma::ScopedMessageBoxes caixas;
        // janelaPagar() puts the shared window class into its payables role. The title, the button
        // renamed to bntPagar and the supplier column checked below all follow from that role.
        TformModuloReceber j(janelaPagar());
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.datainicial));
        QCOMPARE(j.windowTitle(), QStringLiteral(".:: Contas À Pagar - Pesquisa ::."));
        QCOMPARE(j.exibindo->text(), QStringLiteral("Exibindo todas as contas existentes."));
        // No initial-selection setting is stored, so the list opens on all three bills, the paid
        // one included.
        QCOMPARE(j.grade()->rowCount(), 3);
        QCOMPARE(j.bntReceber->objectName(), QStringLiteral("bntPagar"));
        QVERIFY(!j.bntDocumentos->isVisible());
        const int nome = j.grade()->indiceDaColuna(QStringLiteral("NOME_FORNECEDOR"));
        QCOMPARE(j.ExibeDados->model()->index(0, nome).data().toString(), QStringLiteral("DISTRIBUIDORA BELEZA PURA LTDA"));
        // The employee column is absent from the payables grid, so its index lookup returns -1.
        QCOMPARE(j.grade()->indiceDaColuna(QStringLiteral("NOME_FUNCIONARIO")), -1);
        teste::capturar(&j, QStringLiteral("pagar_lista"));
        // Enter in the supplier box opens the supplier search; the list keeps to the supplier.
        definirEscolhaDeFornecedor([&](QWidget*) { return std::optional(std::pair{fornecedor, QStringLiteral("DISTRIBUIDORA BELEZA PURA LTDA")}); });
        j.ed_cliente_nome->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        definirEscolhaDeFornecedor({});
        QCOMPARE(j.exibindo->text(), QStringLiteral("Exibindo todas as contas existentes para o fornecedor: DISTRIBUIDORA BELEZA PURA LTDA."));
        QCOMPARE(j.grade()->rowCount(), 3);
        // The supplier filter is cleared here. The row counts that follow are then for the whole
        // table.
        j.bntTodosClick();

        // A single bill, typed in the entry window the "Adicionar" menu opens.
        bool digitou = false;
        // The steps are armed before the click that opens the window, because that click does not
        // return until the window has closed.
        quandoAbrir<TformModuloReceberEditar>(this, caixas.boxes, [&](TformModuloReceberEditar* e) {
            QCOMPARE(e->windowTitle(), QStringLiteral(".:: Contas À Pagar - Edição ::."));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e->ed_conta));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("FORNECEDORES"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e->ed_parcela));
            QCOMPARE(e->ed_parcela->text(), QStringLiteral("1/1"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The document holds 10 characters: the box takes no more.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NF-00012345"));
            QCOMPARE(e->ed_documento->text(), QStringLiteral("NF-0001234"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ed_for_codigo"));
            QTest::keyClicks(QApplication::focusWidget(), QString::number(fornecedor));
            QCOMPARE(e->ed_nome_cliente->text(), QStringLiteral("DISTRIBUIDORA BELEZA PURA LTDA"));
            e->ed_valor_custo->setFocus();
            e->ed_valor_custo->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("60,00"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e->ed_valor_total));
            e->ed_valor_total->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150,00"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // No employee nor commission on a payable: the description comes next.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e->ed_obs));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ESMALTES E ACETONA"));
            teste::capturar(e, QStringLiteral("pagar_edicao"));
            // A single yes is pre-set for a confirmation the save may ask for.
            caixas.boxes.answers = {true};
            QTest::mouseClick(e->bntConfirmar, Qt::LeftButton);
            digitou = true;
        });
        QTest::mouseClick(j.bntAdicionar, Qt::LeftButton);
        // The menu must be the active popup before the arrow and Return keys are sent to it.
        // Otherwise the keys would reach the list instead.
        QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(j.PopAdicionar));
        QTest::keyClick(j.PopAdicionar, Qt::Key_Down);
        QTest::keyClick(j.PopAdicionar, Qt::Key_Return);
        // This fails if the entry window never opened or the steps did not finish. Both cases
        // leave digitou false.
        QVERIFY(digitou);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Dados salvos com sucesso!"));
        // There are four rows: the three seeded bills plus the one just saved. The current row is
        // then taken as the new bill's code.
        QCOMPARE(j.grade()->rowCount(), 4);
        const int codigo = j.codigoAtual();
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT PAG_DOCUMENTO FROM PAGAR WHERE PAG_CODIGO = %1").arg(codigo)).toString().trimmed(),
                 QStringLiteral("NF-0001234"));

        // Paid through the payment window: 100,00 and 2,00 of interest, no interest proposed.
        bool pagou = false;
        quandoAbrir<TformModuloReceberReceber>(this, caixas.boxes, [&](TformModuloReceberReceber* p) {
            QCOMPARE(p->windowTitle(), QStringLiteral(".:: Contas À Pagar - Realizar Pagamento ::."));
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ed_valor_pago"));
            // Nothing is paid yet, so the proposed amount is the whole 150,00 and no interest is
            // offered.
            QCOMPARE(p->ed_valor_recebido->text(), QStringLiteral("150,00"));
            QCOMPARE(p->ed_juros_recebidos->text(), QStringLiteral("0,00"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100,00"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ed_juros_pagos"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2,00"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->fpagamento));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DINHEIRO"));
            teste::capturar(p, QStringLiteral("pagar_pagamento"));
            caixas.boxes.answers = {true};
            QTest::mouseClick(p->Confirmar, Qt::LeftButton);
            pagou = true;
        });
        // The grid is given focus before Pay is clicked, so the payment acts on the current row,
        // which is the bill just added.
        j.ExibeDados->setFocus();
        QTest::mouseClick(j.bntReceber, Qt::LeftButton);
        QVERIFY(pagou);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Operação concluída com sucesso!"));
        const QString w = QStringLiteral(" FROM PAGAR WHERE PAG_CODIGO = %1").arg(codigo);
        QCOMPARE(centavos(QStringLiteral("SELECT PAG_VR_TOTAL") + w), qint64(15000));
        QCOMPARE(centavos(QStringLiteral("SELECT PAG_VR_CUSTO") + w), qint64(6000));
        // The paid amount includes the interest: 100,00 + 2,00 = 102,00, which is 10200 centavos.
        // The total stays 150,00 and the cost stays 60,00.
        QCOMPARE(centavos(QStringLiteral("SELECT PAG_VR_PAGO") + w), qint64(10200));
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT PAG_FORNECEDOR") + w).toInt(), fornecedor);
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT PAG_DT_PAGAMENTO") + w).toDate(), QDate::currentDate());
        const sql::Linhas caixa = sql::linhas(conexao(), QStringLiteral("SELECT * FROM CAIXA"));
        QCOMPARE(caixa.quantidade(), 1);
        // The payment is the only cash row. It splits into 100,00 out plus 2,00 of interest, with
        // nothing in.
        QCOMPARE(caixa.centavos(0, QStringLiteral("CAIXA_SAIDA")), qint64(10000));
        QCOMPARE(caixa.centavos(0, QStringLiteral("CAIXA_PJUROS")), qint64(200));
        QCOMPARE(caixa.centavos(0, QStringLiteral("CAIXA_ENTRADA")), qint64(0));
        // 40,00 is the share of cost matching the part paid: 60,00 × 100,00 / 150,00 = 40,00.
        QCOMPARE(caixa.centavos(0, QStringLiteral("CAIXA_VCUSTO")), qint64(4000));
        // Starting from an empty cash table, the running balance after this row is 0 − 100,00 −
        // 2,00 = −102,00.
        QCOMPARE(caixa.centavos(0, QStringLiteral("CAIXA_VATUAL")), qint64(-10200));
        QCOMPARE(caixa.valor(0, QStringLiteral("CAIXA_CONTA")).toString().trimmed(), QStringLiteral("FORNECEDORES"));
        QCOMPARE(caixa.valor(0, QStringLiteral("CAIXA_FPAGAMENTO")).toString().trimmed(), QStringLiteral("DINHEIRO"));
        QVERIFY(acoes.contains(QStringLiteral("AdicionarEditarValoresDoContasPagar")));
        QVERIFY(acoes.contains(QStringLiteral("RealizarPagamentoDasContasPagar")));
        // None of the permission names asked for contains "Receber". This shows the receivables
        // actions are never consulted from the payables windows.
        QVERIFY(!acoes.join(QLatin1Char(' ')).contains(QStringLiteral("Receber")));
    }

    // A bill of 100,00 in 3 through the plan window: the scratch rows show cost and total,
    // and the stored instalments add up to the bill to the centavo.
    void planoPelaJanela() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        sql::executar(conexao(), QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME, FOR_APELIDO) VALUES ('COSMÉTICOS SUL', 'CS')"));
        const int fornecedor = sql::valor(conexao(), QStringLiteral("SELECT MAX(FOR_CODIGO) FROM FORNECEDORES")).toInt();
        plataforma::ScopedMessageBoxes caixas;
        // The instalment-plan window is used directly here, in its payables role, without going
        // through the list.
        TformModuloReceberParcelas j(janelaPagar());
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(j.windowTitle(), QStringLiteral(".:: Contas À Pagar- Adicionar Parcelas ::."));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.ed_conta));
        j.ed_conta->setEditText(QStringLiteral("COMPRA DE PRODUTOS"));
        j.ed_documento->setText(QStringLiteral("NF-3"));
        j.ed_codigo_cliente->setText(QString::number(fornecedor));
        // The supplier's name appears with its alias in parentheses once its code is typed.
        QCOMPARE(j.ed_nome_cliente->text(), QStringLiteral("COSMÉTICOS SUL (CS)"));
        QVERIFY(!j.ed_vr_comissao->isVisible());
        j.ed_valor_custo->setText(QStringLiteral("100,00"));
        j.ed_valor_total->setText(QStringLiteral("100,00"));
        j.ed_obs->setPlainText(QStringLiteral("ESTOQUE"));
        j.parcelas->setText(QStringLiteral("3"));
        // The plan is generated by calling the button's handler. If no plan results, the last
        // message shown is printed, since it usually says which field was refused.
        j.bntAddPagmentoClick();
        QVERIFY2(j.planoGerado(), qPrintable(caixas.boxes.lastText()));
        QAbstractItemModel* plano = j.DBGrid1->model();
        QCOMPARE(plano->rowCount(), 3);
        QCOMPARE(plano->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Valor de Custo"));
        // 100,00 split in 3 gives 33,33 + 33,33 + 33,34. The last instalment carries the leftover
        // centavo, so the parts add back to 100,00.
        QCOMPARE(plano->index(2, 5).data().toString(), QStringLiteral("R$ 33,34"));
        teste::capturar(&j, QStringLiteral("pagar_parcelas"));
        j.bntConfirmarClick();
        // The stored sums must equal the bill exactly: 10000 centavos for both total and cost,
        // spread over three rows.
        QCOMPARE(centavos(QStringLiteral("SELECT SUM(PAG_VR_TOTAL) FROM PAGAR")), qint64(10000));
        QCOMPARE(centavos(QStringLiteral("SELECT SUM(PAG_VR_CUSTO) FROM PAGAR")), qint64(10000));
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM PAGAR WHERE PAG_FORNECEDOR = :f AND "
                                                      "PAG_DOCUMENTO = 'NF-3'"), {{QStringLiteral("f"), fornecedor}}).toInt(), 3);
    }

    // "Contas a Pagar..." opens the payables list, after its permission; "Contas a Pagar por
    // Fornecedor..." opens, after the supplier picker, the supplier's window, which says a
    // supplier with nothing open owes nothing and leaves its inputs disabled.
    void abertosPeloControlador() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        sql::executar(conexao(), QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME) VALUES ('SALÃO SUPRIMENTOS')"));
        const int fornecedor = sql::valor(conexao(), QStringLiteral("SELECT MAX(FOR_CODIGO) FROM FORNECEDORES")).toInt();
        conta(QStringLiteral("PAGA"), 30000, 30000, QDate::currentDate(), fornecedor);
        definirEscolhaDeFornecedor([&](QWidget*) { return std::optional(std::pair{fornecedor, QStringLiteral("SALÃO SUPRIMENTOS")}); });
        QStringList acoes;
        definirVerificadorDePermissao([&](const QString& a) {
            acoes << a;
            return true;
        });
        // The financial operations are registered with the controller. Only then does it report
        // them as available and able to run them.
        registrarOperacoesFinanceiras();
        plataforma::ScopedMessageBoxes caixas;
        QStringList abertas;
        bool inativa = false;
        for (const auto op : {controller::Operacao::Pagar, controller::Operacao::PagarFornecedor}) {
            QVERIFY(controller::disponivel(op));
            // The shot is queued before executar(), which blocks in the window's exec(). The shot
            // therefore runs inside that loop once the window is modal. If no modal is up when it
            // fires, it does nothing and the title list comes out short.
            QTimer::singleShot(0, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w) return;
                abertas << w->windowTitle();
                // For the supplier window, this records whether both the pay-now field and the Pay
                // button are disabled. A supplier whose only bill is paid should leave them that
                // way.
                if (auto* f = qobject_cast<TformModuloReceberCliente*>(w)) inativa = !f->edReceberAgora->isEnabled() && !f->bntReceber->isEnabled();
                // A yes is pre-set in case closing the window asks for confirmation.
                caixas.boxes.answers = {true};
                w->close();
            });
            controller::executar(op);
        }
        definirEscolhaDeFornecedor({});
        // The titles must arrive in the order of the two operations.
        QCOMPARE(abertas, (QStringList{QStringLiteral(".:: Contas À Pagar - Pesquisa ::."),
                                       QStringLiteral(".:: Contas a Pagar por Fornecedor ::.")}));
        QVERIFY(acoes.contains(QStringLiteral("ConsultarContasPagar")));
        QVERIFY(inativa);
        QVERIFY(caixas.boxes.shown.size() >= 1);
        // The first message shown must be the no-debts notice. It comes from the supplier window,
        // because the only bill for this supplier is already paid.
        QCOMPARE(caixas.boxes.shown.first().text, QStringLiteral("Não existe dívidas para o fornecedor \"SALÃO SUPRIMENTOS\"."));
    }

    // The first view comes from the payables' own setting; an odd value opens every row.
    void selecaoInicialDePagar_data() {
        // The seeded bills are one paid, one overdue and one in the future. "À PAGAR" keeps the
        // two open bills, and "ATRASADAS" keeps only the overdue one. A receivables value or an
        // empty value falls back to all three.
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("linhas");
        QTest::newRow("À PAGAR") << QStringLiteral("À PAGAR") << 2;
        QTest::newRow("ATRASADAS") << QStringLiteral("ATRASADAS") << 1;
        QTest::newRow("o valor dos recebíveis") << QStringLiteral("À RECEBER") << 3;
        QTest::newRow("vazio") << QString() << 3;
    }
    void selecaoInicialDePagar() {
        QFETCH(QString, valor);
        QFETCH(int, linhas);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QDate hoje = QDate::currentDate();
        conta(QStringLiteral("PAGA"), 30000, 30000, hoje.addDays(-5), 1);
        conta(QStringLiteral("ATRASADA"), 12000, 2000, hoje.addDays(-2), 1);
        conta(QStringLiteral("FUTURA"), 45050, 0, hoje.addDays(20), 1);
        // The setting is stored under the payables' own key before the window opens, so the window
        // reads it while loading.
        sql::executar(conexao(), QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formPagar_SELECT_INICIAL', :v)"),
                      {{QStringLiteral("v"), valor}});
        plataforma::ScopedMessageBoxes caixas;
        TformModuloReceber j(janelaPagar());
        j.FormShow();
        // The window is never shown here, so the test waits for the grid to finish counting before
        // reading its rows.
        j.grade()->esperarContagem();
        QCOMPARE(j.grade()->rowCount(), linhas);
        // An unknown or empty setting falls back quietly, with no message box.
        QVERIFY(caixas.boxes.shown.isEmpty());
    }
};

VORN_TEST_MAIN(TesteJanelasPagar)
#include "tst_janelasPagar.moc"
