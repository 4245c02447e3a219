// The account windows written once for both sides, opened on each side as a user opens
// them, over a party with open and settled accounts: each lists what it should with no
// error box. And the permission in front of every window that receives or pays.
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "Consultas.h"
#include "Financas.h"
#include "GradeJanelada.h"
#include "JanelaContas.h"
#include "PagamentoFuncionarios.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloFuncionariosPagamentos.h"
#include "uModuloReceber.h"
#include "uModuloReceberCliente.h"
#include "uModuloReceberEditar.h"
#include "uModuloReceberParcelas.h"
#include "uModuloReceberReceber.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::ScopedMessageBoxes;

namespace {

// Every sql call in this file goes through this one connection name, so the inserts and the
// windows work on the same database.
QString conexao() { return TformBanco::CONEXAO_BANCO; }

// Each value selects one case of the switch in janelasDosDoisLados. It is stored in the test data
// as an int, so a row's window is rebuilt with Janela(janela).
enum class Janela { Lista, Edicao, QuitarUma, PorParte, Parcelas };

// A party of the side with three accounts: overdue (100,00, 20,00 settled), due in ten days
// (50,05, nothing settled) and one settled whole. Returns the party's code.
struct Contas {
    // Holds the codes of the party, the overdue account and the account due in ten days. The
    // settled account's code is not kept because no test opens it.
    int parte = 0, atrasada = 0, futura = 0;
};
// Table and column names come from the side's description, so the same statements fill either
// side. Every account is named SERVIÇOS with parcel 1/1, issued 30 days ago at 10:00:00, with cost
// 0.
Contas contas(const financas::DescricaoContas& d) {
    Contas c;
    // RETURNING hands back the generated key of the new party, and that key becomes c.parte.
    c.parte = sql::inserirRetornando(conexao(), QStringLiteral("INSERT INTO %1 (%2) VALUES ('SOL NASCENTE') RETURNING %3")
                                                    .arg(d.tabelaParte, d.nomeParte, d.chaveParte))
                  .toInt();
    // Today is read once, so every due and issue date below is counted from the same day.
    const QDate hoje = QDate::currentDate();
    // The first arg call fills %1 to %10 in the order the columns are listed, and the second fills
    // %11 with the settled column and %12 with the key returned.
    const auto conta = [&](const char* doc, QDate vencimento, double total, double quitado) {
        return sql::inserirRetornando(
                   conexao(),
                   QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11) VALUES ('SERVIÇOS', '1/1', "
                                  ":doc, :p, :e, '10:00:00', :v, 0, :t, :q) RETURNING %12")
                       .arg(d.tabela, d.conta, d.parcela, d.documento, d.parte, d.dtEmissao, d.hrEmissao, d.vencimento,
                            d.custo, d.total)
                       .arg(d.quitado, d.chave),
                   {{QStringLiteral("doc"), QLatin1String(doc)}, {QStringLiteral("p"), c.parte},
                    {QStringLiteral("e"), hoje.addDays(-30)}, {QStringLiteral("v"), vencimento},
                    {QStringLiteral("t"), total}, {QStringLiteral("q"), quitado}})
            .toInt();
    };
    // Due three days ago with 100 total and 20 settled, so 80 is still open.
    c.atrasada = conta("ATRASADA", hoje.addDays(-3), 100, 20);
    // Due in ten days with nothing settled, so all 50,05 is open. 80 plus 50,05 gives the R$
    // 130,05 that the party window expects.
    c.futura = conta("FUTURA", hoje.addDays(10), 50.05, 0);
    // Total equals settled, so this account is closed and only the list window shows it.
    conta("QUITADA", hoje.addDays(-10), 30, 30);
    return c;
}

// Runs `passos` on the modal window of type T once it is active, then closes it answering
// "yes" to any "close anyway?"; a window that never opens leaves `abriu` false.
template <typename T>
void quandoAbrir(QObject* dono, plataforma::RecordingMessageBoxes& caixas, bool& abriu, std::function<void(T*)> passos) {
    // The windows open modally inside the call that follows quandoAbrir, and that call blocks
    // until they close. A timer owned by dono, polling every 20 ms from the modal's event loop, is
    // the only way to reach them.
    auto* t = new QTimer(dono);
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, dono, [t, &caixas, &abriu, passos] {
        // A different modal, such as a message box, fails the cast and is skipped until the wanted
        // window is on top.
        auto* janela = qobject_cast<T*>(QApplication::activeModalWidget());
        // The window must be active, not just created, before the steps read or type into it.
        if (!janela || !janela->isActiveWindow()) return;
        // The timer is stopped and deleted before the steps run, so the steps run once even if
        // they spin the event loop.
        t->stop();
        t->deleteLater();
        abriu = true;
        passos(janela);
        // Two yes answers are queued before closing, for any "close anyway?" question that reject
        // raises.
        caixas.answers = {true, true};
        // reject ends the modal loop, and the blocking open call in the test then returns.
        janela->reject();
    });
    t->start();
    // Nothing opened (refused before the window): the timer goes with its owner's next test.
    QTimer::singleShot(5000, t, [t] { t->stop(); });
}

}  // namespace

class TesteJanelasContas : public QObject {
    Q_OBJECT

private slots:
    // Operations are registered once for the whole class. The logged-in employee is code 1, the
    // employee a new database holds.
    void initTestCase() {
        registrarOperacoesFinanceiras();
        globais().funcionarioCodigo = 1;
    }
    // Runs after every test function and clears each hook, so a stubbed permission, password or
    // picker never carries into the next one.
    void cleanup() {
        definirVerificadorDePermissao({});
        definirPedidoDeSenha({});
        definirEscolhaDeCliente({});
        definirEscolhaDeFornecedor({});
    }

    // Crosses both sides with the five windows to make ten rows, named like "receber: lista".
    void janelasDosDoisLados_data() {
        QTest::addColumn<bool>("pagar");
        QTest::addColumn<int>("janela");
        const std::pair<const char*, Janela> janelas[] = {{"lista", Janela::Lista},
                                                          {"edição", Janela::Edicao},
                                                          {"quitar uma conta", Janela::QuitarUma},
                                                          {"contas da parte", Janela::PorParte},
                                                          {"parcelas", Janela::Parcelas}};
        for (const bool pagar : {false, true})
            for (const auto& [nome, j] : janelas)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(pagar ? QStringLiteral("pagar") : QStringLiteral("receber"),
                                                                       QString::fromUtf8(nome))))
                    << pagar << int(j);
    }
    // Each row gets a fresh program folder and database, so the three accounts are the only ones
    // on that side.
    void janelasDosDoisLados() {
        QFETCH(bool, pagar);
        QFETCH(int, janela);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The side's descriptor. Its dados gives the table names used by contas, and the window
        // openers below take it as well.
        const JanelaContas& j = pagar ? janelaPagar() : janelaReceber();
        const Contas c = contas(*j.dados);
        // Every permission is granted, so a row fails only if its window misbehaves.
        definirVerificadorDePermissao([](const QString&) { return true; });
        // One picker serves both clients and suppliers and always returns the party just created,
        // so either side's search finds its accounts.
        const auto escolha = [&](QWidget*) { return std::optional(std::pair{c.parte, QStringLiteral("SOL NASCENTE")}); };
        definirEscolhaDeCliente(escolha);
        definirEscolhaDeFornecedor(escolha);
        // Boxes are recorded instead of shown. Answers are taken from caixas.boxes.answers in
        // order.
        ScopedMessageBoxes caixas;
        bool abriu = false;
        // Texts read inside the window are kept here and compared only after the blocking open
        // call returns.
        QStringList visto;
        switch (Janela(janela)) {
            case Janela::Lista:
                quandoAbrir<TformModuloReceber>(this, caixas.boxes, abriu, [&](TformModuloReceber* w) {
                    // The grid counts its rows asynchronously, so the count is awaited before
                    // rowCount is read.
                    w->grade()->esperarContagem();
                    visto << QString::number(w->grade()->rowCount());
                    w->PesquisarClienteClick();  // the party's accounts
                    w->grade()->esperarContagem();
                    // All three accounts belong to the chosen party, so the count stays at 3 after
                    // filtering by it.
                    visto << QString::number(w->grade()->rowCount());
                });
                // Blocks until quandoAbrir closes the list.
                abrirModuloContas(j, nullptr);
                QCOMPARE(visto, (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
                break;
            case Janela::Edicao:
                quandoAbrir<TformModuloReceberEditar>(this, caixas.boxes, abriu, [&](TformModuloReceberEditar* w) {
                    visto << w->ed_documento->text() << w->ed_nome_cliente->text() << w->ed_valor_total->text()
                          << w->valor_recebido->text();
                });
                // Opens the editor on the overdue account: document ATRASADA, total 100,00,
                // received 20,00.
                abrirContaEditar(j, nullptr, c.atrasada);
                QCOMPARE(visto.size(), 4);
                QCOMPARE(visto[0], QStringLiteral("ATRASADA"));
                // Only the start of the name field is required to match.
                QVERIFY2(visto[1].startsWith(QStringLiteral("SOL NASCENTE")), qPrintable(visto[1]));
                QVERIFY2(visto[2].contains(QStringLiteral("100,00")), qPrintable(visto[2]));
                QVERIFY2(visto[3].contains(QStringLiteral("20,00")), qPrintable(visto[3]));
                break;
            case Janela::QuitarUma:
                quandoAbrir<TformModuloReceberReceber>(this, caixas.boxes, abriu, [&](TformModuloReceberReceber* w) {
                    visto << w->ed_valor_recebido->text();
                });
                // The settle window for the account due in ten days. The expected received amount
                // is its whole open value, 50,05 minus 0.
                abrirQuitarConta(j, nullptr, c.futura);
                QCOMPARE(visto, QStringList{QStringLiteral("50,05")});
                break;
            case Janela::PorParte:
                quandoAbrir<TformModuloReceberCliente>(this, caixas.boxes, abriu, [&](TformModuloReceberCliente* w) {
                    // Reads four things: the row count, the amount owed, column 2 of the first
                    // row, and whether "receive now" is enabled, as 0 or 1.
                    visto << QString::number(w->ExibeDados->model()->rowCount()) << w->edValorDevido->text()
                          << w->ExibeDados->model()->index(0, 2).data().toString()
                          << QString::number(w->edReceberAgora->isEnabled());
                    // The screenshot is named by side, so the pay and receive captures do not
                    // overwrite each other.
                    teste::capturar(w, pagar ? QStringLiteral("contas_por_fornecedor") : QStringLiteral("contas_por_cliente"));
                });
                abrirModuloContasDaParte(j, nullptr);
                // Newest issue first; both open accounts, what is owed on them, ready to settle.
                QCOMPARE(visto, (QStringList{QStringLiteral("2"), QStringLiteral("R$ 130,05"), QStringLiteral("FUTURA"),
                                             QStringLiteral("1")}));
                break;
            case Janela::Parcelas:
                quandoAbrir<TformModuloReceberParcelas>(this, caixas.boxes, abriu, [&](TformModuloReceberParcelas* w) {
                    // Fills a new installment plan the way a user would. The party's code is
                    // typed, and the name field is read back to confirm the lookup filled it.
                    w->ed_conta->setEditText(QStringLiteral("SERVIÇOS"));
                    w->ed_documento->setText(QStringLiteral("D-1"));
                    w->ed_codigo_cliente->setText(QString::number(c.parte));
                    visto << w->ed_nome_cliente->text();
                    w->ed_valor_custo->setText(QStringLiteral("10,00"));
                    w->ed_valor_total->setText(QStringLiteral("100,01"));
                    w->ed_obs->setPlainText(QStringLiteral("PLANO"));
                    if (!pagar) {  // a receivable names the employee and the commission
                        w->ed_vr_comissao->setText(QStringLiteral("0,00"));
                        w->ed_funcionario_codigo->setText(QStringLiteral("1"));
                    }
                    w->parcelas->setText(QStringLiteral("2"));
                    // Adds the installments. With parcelas at 2, the grid is expected to hold two
                    // rows.
                    w->bntAddPagmentoClick();
                    visto << QString::number(w->DBGrid1->model()->rowCount());
                });
                abrirContaParcelas(j, nullptr);
                QCOMPARE(visto.size(), 2);
                QVERIFY2(visto[0].startsWith(QStringLiteral("SOL NASCENTE")), qPrintable(visto[0]));
                QCOMPARE(visto[1], QStringLiteral("2"));
                break;
        }
        // Fails the row when the window never became active, for example when it was refused
        // before it opened.
        QVERIFY(abriu);
        // Only the "close anyway?" questions of the closing, never a warning or an error.
        for (const auto& b : caixas.boxes.shown)
            QVERIFY2(b.kind == plataforma::MessageBoxes::Kind::Question, qPrintable(b.text));
    }

    // Receiving and paying need their permission before the picker opens; reversing an
    // employee's payment needs the pay-employees permission before the password is asked.
    // Another side's permission refused opens all the same.
    void recebimentosEPagamentosSemPermissao_data() {
        QTest::addColumn<int>("operacao");  // -1: the reversal in the payment history
        // The one permission name the verifier refuses for this row.
        QTest::addColumn<QString>("recusada");
        // Whether the picker, the window or the password request is expected to be reached despite
        // that refusal.
        QTest::addColumn<bool>("abre");
        using controller::Operacao;
        QTest::newRow("contas a receber por cliente") << int(Operacao::ReceberCliente) << "RealizarRecebimentoEmContasReceber" << false;
        QTest::newRow("por cliente, sem pagar") << int(Operacao::ReceberCliente) << "RealizarPagamentoDasContasPagar" << true;
        QTest::newRow("contas a pagar por fornecedor") << int(Operacao::PagarFornecedor) << "RealizarPagamentoDasContasPagar" << false;
        QTest::newRow("por fornecedor, sem receber") << int(Operacao::PagarFornecedor) << "RealizarRecebimentoEmContasReceber" << true;
        QTest::newRow("contas a receber") << int(Operacao::Receber) << "ConsultarContasReceber" << false;
        QTest::newRow("contas a pagar") << int(Operacao::Pagar) << "ConsultarContasPagar" << false;
        QTest::newRow("pagar funcionários") << int(Operacao::PagarFuncionarios) << "RealizarPagamentoParaFuncionarios" << false;
        // The reversal is refused by the pay-employees permission, so no password is asked.
        QTest::newRow("estorno sem pagar funcionários") << -1 << "RealizarPagamentoParaFuncionarios" << false;
        // The history is built directly, not through the controller. With the consult permission
        // refused, the reversal still reaches the password request.
        QTest::newRow("estorno sem consultar") << -1 << "ConsultarPagamentosDeFuncionarios" << true;
    }
    void recebimentosEPagamentosSemPermissao() {
        QFETCH(int, operacao);
        QFETCH(QString, recusada);
        QFETCH(bool, abre);
        teste::PastaPrograma pasta;
        pasta.conectar();
        QStringList pedidas;
        // Records every permission asked, in order, and refuses only the row's one.
        definirVerificadorDePermissao([&](const QString& a) {
            pedidas << a;
            return a != recusada;
        });
        bool abriu = false;
        // Reaching the picker counts as opening. It returns no choice, so nothing further happens.
        const auto escolha = [&](QWidget*) {
            abriu = true;
            return std::optional<std::pair<int, QString>>();
        };
        definirEscolhaDeCliente(escolha);
        definirEscolhaDeFornecedor(escolha);
        ScopedMessageBoxes caixas;
        if (operacao < 0) {
            // A 100,00 salary payment to employee 1 gives the history a row to reverse.
            financas::PagamentoFuncionario p;
            p.funcionario = 1;
            p.nome = QStringLiteral("ADMINISTRADOR");
            p.inicial = p.final = QDate::currentDate();
            p.salario = Dinheiro::deCentavos(10000);
            financas::pagarFuncionario(conexao(), p, 1, QDateTime::currentDateTime());
            definirPedidoDeSenha([&](QWidget*) {
                abriu = true;
                return false;  // stops here, nothing reversed
            });
            formModuloFuncionariosPagamentos h;
            h.FormShow();
            // Boxes raised while the history is built are cleared, so only the reversal's boxes
            // are counted.
            caixas.boxes.clear();
            h.bntEntornoCancelamento->click();
            // The payment is still there, because nothing was reversed.
            QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS")).toInt(), 1);
        } else {
            // The window opened after the check is dismissed at once.
            QTimer::singleShot(0, [&] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    abriu = true;
                    caixas.boxes.answers = {true};
                    w->close();
                }
            });
            // The controller may end an operation with SilentAbort. It is swallowed here so the
            // checks below still run.
            try {
                controller::executar(controller::Operacao(operacao));
            } catch (const plataforma::SilentAbort&) {
            }
        }
        QCOMPARE(abriu, abre);
        // When the operation was meant to open, there is no refusal message to check.
        if (abre) return;
        // The refused permission was actually asked, and exactly one box followed: the
        // no-permission warning.
        QVERIFY(pedidas.contains(recusada));
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você não tem permissão para executar esta ação."));
        QCOMPARE(caixas.boxes.shown.first().kind, plataforma::MessageBoxes::Kind::Warning);
    }
};

VORN_TEST_MAIN(TesteJanelasContas)
#include "tst_janelasContas.moc"
