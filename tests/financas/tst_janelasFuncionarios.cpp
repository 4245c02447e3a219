// Paying employees, their payment history and the receivables/payables balance as a user
// uses them: keys to the focused widget, boxes answered through the test interface, the
// rows checked in the database, prints read back from PDF with pdftotext.
#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "Atendimentos.h"
#include "Consultas.h"
#include "DialogoArquivo.h"
#include "LerCsv.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "Programa.h"
#include "Relatorio.h"
#include "Impressos.h"
#include "Visualizacao.h"
#include "TestePrograma.h"
#include "Visualizador.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloBalancoReceberPagar.h"
#include "uModuloFuncionariosPagamentos.h"
#include "uModuloFuncionariosPagar.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::ScopedMessageBoxes;
using teste::executar;

namespace {

// Every sql call in this file goes through this one connection name.
QString conexao() { return TformBanco::CONEXAO_BANCO; }
constexpr int LOGADO = 1;  // the employee every new database has
// The codes ANA and BIA are expected to get from salao's two inserts, which follow LOGADO. carla's
// BIA + 1 relies on the same order.
constexpr int ANA = 2, BIA = 3;
// Read once at start-up, so every test and expected text uses the same day.
const QDate HOJE = QDate::currentDate();
const QDate INICIO = HOJE.addMonths(-1);  // the payment window's first day

// Once the payment is stored: closes its confirmation, then the history it opens.
void fecharConfirmacaoEHistorico() {
    // Must be queued before the click that opens the confirmation, because it runs inside that
    // modal's loop. The inner single shot is queued before finalizarPagamentoClick, which opens
    // the history modally, so it closes the history from inside that history's own loop.
    QTimer::singleShot(0, [] {
        auto* c = qobject_cast<formModuloFuncionariosPagarConfirmar*>(QApplication::activeModalWidget());
        if (!c) return;
        QTimer::singleShot(0, [] {
            if (auto* h = qobject_cast<formModuloFuncionariosPagamentos*>(QApplication::activeModalWidget())) h->close();
        });
        c->finalizarPagamentoClick();
    });
}

// entrada and comissao go into the SQL as literal text, so decimals use a dot, as in "50.50". The
// date is written in ISO form.
void caixa(QDate dia, const char* entrada, int func, const char* comissao) {
    executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, "
                            "CAIXA_VCUSTO, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO) "
                            "VALUES ('ATENDIMENTO', '%1', '10:00:00', %2, 0, 0, 0, 0, %3, %4)")
                 .arg(dia.toString(Qt::ISODate), QLatin1String(entrada))
                 .arg(func)
                 .arg(QLatin1String(comissao)));
}

// ANA PAULA (salary 1000) earned 150,50 of commission in the window's period, on
// its first and last days; a commission the day before does not count. Cash balance 500.
void salao() {
    // Only ANA has a document and a PIS number. The CPF later shows formatted as 123.456.789-09.
    executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SALARIO, FUN_DOC_FIN, FUN_PIS) "
                            "VALUES ('ANA PAULA', 1000, '12345678909', '120.5555.666-7')"));
    executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SALARIO) VALUES ('BIA', 800)"));
    // Dated the day before the window, so this 999 of commission is left out. 100 plus 50,50 from
    // the next two rows gives 150,50. The entries 0 + 300 + 200 + 0 give the 500 cash balance.
    caixa(INICIO.addDays(-1), "0", ANA, "999");
    caixa(INICIO, "300", ANA, "100");
    caixa(HOJE, "200", ANA, "50.50");
    // BIA's 77 is in the period but belongs to another employee, so ANA's total is unaffected.
    caixa(HOJE, "0", BIA, "77");
    // Reopened so the windows that read formBanco's employee query see ANA and BIA.
    formBanco->qFuncionarios->openSql(QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
    globais().funcionarioCodigo = LOGADO;
}

// An attendance of the professional finalized just now: one line of the service per price
// (centavos), paid in cash.
void atendidoAgora(int profissional, int servico, const QList<qint64>& precos) {
    atendimento::Cabecalho cab;
    cab.nome = QStringLiteral("JOSEFA");
    cab.profissional = profissional;
    // Confirmed a minute before the finalization time given below.
    const int a = atendimento::confirmarAtendimento(conexao(), cab, QDateTime::currentDateTime().addSecs(-60));
    qint64 total = 0;
    // Each price becomes one service line, and the lines' sum is paid in a single cash payment.
    for (qint64 preco : precos) {
        atendimento::adicionarServico(conexao(), a, {servico, QStringLiteral("CORTE"), 1000, Dinheiro::deCentavos(preco)});
        total += preco;
    }
    atendimento::NovoPagamento p;
    p.valor = Dinheiro::deCentavos(total);
    p.forma = QStringLiteral("DINHEIRO");
    atendimento::adicionarPagamento(conexao(), a, p, {}, {});
    atendimento::Finalizacao f;
    f.atendimento = a;
    f.funcionarioLogado = LOGADO;
    f.quando = QDateTime::currentDateTime();
    atendimento::finalizarAtendimento(conexao(), f);
}

// Keys go to whichever widget has focus, so the tests follow focus as a user at the keyboard
// would.
void tecla(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }
void digitar(const QString& t) { QTest::keyClicks(QApplication::focusWidget(), t); }

// Texts of the recorded boxes in the order they were shown.
QStringList textos(const ScopedMessageBoxes& c) {
    QStringList out;
    for (const auto& s : c.boxes.shown) out << s.text;
    return out;
}

// The table name is pasted into the statement, so only the constant names written in these tests
// are passed.
int contar(const char* tabela) {
    return sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
}

// Pays ANA 1000 + 150,50 + 20 through the service, as the window does.
financas::PagamentoFeito pagar(int funcionario, const QString& nome, qint64 salario, qint64 comissao = 0,
                               qint64 extras = 0) {
    // Amounts are given in centavos. The period is always INICIO to HOJE, and the payment is made
    // by LOGADO at the current time.
    financas::PagamentoFuncionario p;
    p.funcionario = funcionario;
    p.nome = nome;
    p.inicial = INICIO;
    p.final = HOJE;
    p.salario = Dinheiro::deCentavos(salario);
    p.comissao = Dinheiro::deCentavos(comissao);
    p.extras = Dinheiro::deCentavos(extras);
    return financas::pagarFuncionario(conexao(), p, LOGADO, QDateTime::currentDateTime());
}

// 100000 + 15050 + 2000 = 117050 centavos, the R$ 1.170,50 that the receipt and the cash row show.
// Only the payment's code is returned.
int pagamentoDaAna() { return pagar(ANA, QStringLiteral("ANA PAULA"), 100000, 15050, 2000).codigo; }
// BIA is paid salary only. The whole result is returned because its cash row's code is used later.
financas::PagamentoFeito pagamentoDaBia() { return pagar(BIA, QStringLiteral("BIA"), 80000); }

}  // namespace

class TesteJanelasFuncionarios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        registrarJanelasDoPrograma();
        globais().funcionarioCodigo = LOGADO;
        // Every permission is granted and every password accepted. Tests that refuse one set it
        // back afterwards.
        definirVerificadorDePermissao([](const QString&) { return true; });
        definirPedidoDeSenha([](QWidget*) { return true; });
        // Any employee pick reopens the query and positions it on ANA. A click on the history's
        // name box therefore filters to ANA.
        controller::definirEscolhaDeFuncionario([](QWidget*) {
            formBanco->qFuncionarios->openSql(QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
            formBanco->qFuncionarios->locate(QStringLiteral("FUN_CODIGO"), ANA);
        });
    }

    // The whole payment with keys: code, Enter, the commission button, the amounts; the
    // confirmation reports, "FINALIZAR PAGAMENTO" opens the history.
    void pagarComOTeclado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        ScopedMessageBoxes caixas;
        formModuloFuncionariosPagar j;
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.ed_codigo_funcionario));
        digitar(QString::number(ANA));
        // Return loads the typed employee and moves focus to the filter button.
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.bntFiltrarDatas));
        QCOMPARE(j.ed_funcionario->text(), QStringLiteral("ANA PAULA"));
        QCOMPARE(j.DBEdit3->text(), QStringLiteral("123.456.789-09"));
        QCOMPARE(j.ed_salario->text(), QStringLiteral("1000,00"));
        // Space clicks the focused filter button, which works out the commission from salao's rows
        // as 150,50.
        tecla(Qt::Key_Space);
        QCOMPARE(j.ed_comissao->text(), QStringLiteral("150,50"));
        tecla(Qt::Key_Tab);  // salary
        tecla(Qt::Key_Tab);  // commission
        tecla(Qt::Key_Tab);  // extras: empty, so 0 selected
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.ed_extras));
        // Lets events queued by the focus change run before typing. The check after it shows the
        // box then holds exactly "20".
        QApplication::processEvents();
        digitar(QStringLiteral("20"));
        QCOMPARE(j.ed_extras->text(), QStringLiteral("20"));
        teste::capturar(&j, QStringLiteral("funcionarios_pagar"));
        QVERIFY(caixas.boxes.shown.isEmpty());

        QString confirmacao, historico;
        int linhasNoHistorico = -1;
        // Queued before bntConfirmar is clicked, so it runs inside the confirmation's modal loop.
        QTimer::singleShot(0, [&] {
            auto* c = qobject_cast<formModuloFuncionariosPagarConfirmar*>(QApplication::activeModalWidget());
            if (!c) return;
            // Nothing waits on this window: both rows are stored already.
            confirmacao = c->texto->text() + QStringLiteral("|%1|%2").arg(contar("FUNCIONARIOS_PAGAMENTOS")).arg(contar("CAIXA"));
            teste::capturar(c, QStringLiteral("funcionarios_pagar_confirmar"));
            c->close();  // no way out but the button
            // Queued before the Space key that finishes the payment and opens the history modally.
            QTimer::singleShot(0, [&] {
                auto* h = qobject_cast<formModuloFuncionariosPagamentos*>(QApplication::activeModalWidget());
                if (!h) return;
                historico = h->windowTitle();
                linhasNoHistorico = h->modelo->rowCount();
                teste::capturar(h, QStringLiteral("funcionarios_historico"));
                h->close();
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // Button1 has the focus
        });
        // Blocks until the confirmation and the history have both closed.
        j.bntConfirmar->click();
        // 1000,00 + 150,50 + 20,00 = 1.170,50.
        QVERIFY2(confirmacao.contains(QStringLiteral("R$ 1.170,50")), qPrintable(confirmacao));
        QVERIFY(confirmacao.contains(QStringLiteral("ANA PAULA")));
        QVERIFY(confirmacao.endsWith(QStringLiteral("|1|5")));
        QCOMPARE(historico, QStringLiteral(".:: Funcionários - Pagamentos ::."));
        QCOMPARE(linhasNoHistorico, 1);
        QVERIFY(!j.isVisible());
        // Only the save question was raised, never a warning.
        QCOMPARE(textos(caixas), QStringList{QStringLiteral("Confirmar salvamento de dados desta conta?")});

        const sql::Linhas pg = sql::linhas(conexao(), QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS"));
        QCOMPARE(pg.centavos(0, QStringLiteral("FPAG_SALARIO")), 100000);
        QCOMPARE(pg.centavos(0, QStringLiteral("FPAG_COMISSAO")), 15050);
        QCOMPARE(pg.centavos(0, QStringLiteral("FPAG_CUSTO")), 2000);
        QCOMPARE(pg.valor(0, QStringLiteral("FPAG_DT_INICIAL")).toDate(), INICIO);
        QCOMPARE(pg.valor(0, QStringLiteral("FPAG_DT_FINAL")).toDate(), HOJE);
        const sql::Linhas cx = sql::linhas(conexao(), QStringLiteral("SELECT FIRST 1 * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_SAIDA")), 117050);
        // The running balance after the payment: 500,00 − 1.170,50 = −670,50.
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_VATUAL")), 50000 - 117050);
        // The cash row points back to the payment by its code, stored as text.
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_FPAGAMENTO")).toString(), pg.valor(0, QStringLiteral("FPAG_CODIGO")).toString());
        // The cash row records who paid, LOGADO, not ANA.
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), LOGADO);
    }

    // The services' commission is offered beside the cash book's, never put into the box by
    // itself: "Usar" copies it, and the payment stores what the box holds. Another employee
    // or another period takes the offer away until it is worked out again.
    void comissaoDosServicosSugerida() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        // ANA cut and coloured today: 100,00 at 10 % and 35,55 at 10 % (3,555: 3,56).
        const int corte = sql::inserirRetornando(conexao(), QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_COMISSAO) "
                                                                         "VALUES ('CORTE', 10) RETURNING SER_CODIGO")).toInt();
        // Both service lines are in one attendance, paid in cash and finalized now.
        atendidoAgora(ANA, corte, {10000, 3555});

        ScopedMessageBoxes caixas;
        formModuloFuncionariosPagar j;
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        // No offer exists before the period is worked out, so "Usar" starts disabled.
        QVERIFY(!j.bntUsarComissaoServicos->isEnabled());
        digitar(QString::number(ANA));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Space);  // "Calcular Comissão Entre as Datas"
        QCOMPARE(j.ed_comissao->text(), QStringLiteral("150,50"));  // the cash book's, as before
        QVERIFY2(j.lb_comissao_servicos->text().contains(QStringLiteral("R$ 13,56")), qPrintable(j.lb_comissao_servicos->text()));
        QVERIFY(!j.lb_comissao_servicos->text().contains(QStringLiteral("estimad")));
        teste::capturar(&j, QStringLiteral("funcionarios_pagar_sugestao"));
        tecla(Qt::Key_Tab);  // salary
        tecla(Qt::Key_Tab);  // commission
        // With an offer present, the third Tab stops on "Usar" instead of the extras box.
        tecla(Qt::Key_Tab);  // "Usar"
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.bntUsarComissaoServicos));
        tecla(Qt::Key_Space);
        // "Usar" copies the offer into the box and returns focus to that box.
        QCOMPARE(j.ed_comissao->text(), QStringLiteral("13,56"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.ed_comissao));

        // Another period: no offer until it is worked out again.
        j.datainicial->setDate(INICIO.addDays(1));
        QVERIFY(j.lb_comissao_servicos->text().isEmpty());
        QVERIFY(!j.bntUsarComissaoServicos->isEnabled());
        QCOMPARE(j.ed_comissao->text(), QStringLiteral("13,56"));
        j.bntFiltrarDatasClick();
        QVERIFY(j.lb_comissao_servicos->text().contains(QStringLiteral("R$ 13,56")));
        // BIA performed no service: the offer is zero and cannot be used.
        j.ed_codigo_funcionario->setText(QString::number(BIA));
        QVERIFY(j.lb_comissao_servicos->text().isEmpty());
        j.bntFiltrarDatasClick();
        QVERIFY(j.lb_comissao_servicos->text().contains(QStringLiteral("R$ 0,00")));
        QVERIFY(!j.bntUsarComissaoServicos->isEnabled());
        QVERIFY(caixas.boxes.shown.isEmpty());

        // Back to ANA with the offer recomputed and copied, so the stored commission matches the
        // offer exactly.
        j.ed_codigo_funcionario->setText(QString::number(ANA));
        j.bntFiltrarDatasClick();
        j.bntUsarComissaoServicosClick();
        // Yes to the save question.
        caixas.boxes.answers = {true};
        fecharConfirmacaoEHistorico();
        j.bntConfirmar->click();
        QVERIFY(!j.isVisible());
        // Paying exactly the offer asks nothing more and marks its lines as paid.
        QCOMPARE(textos(caixas), QStringList{QStringLiteral("Confirmar salvamento de dados desta conta?")});
        const sql::Linhas pg = sql::linhas(conexao(), QStringLiteral("SELECT FPAG_CODIGO, FPAG_COMISSAO FROM FUNCIONARIOS_PAGAMENTOS"));
        // The stored commission is 1356 centavos: 10,00 + 3,56.
        QCOMPARE(pg.centavos(0, QStringLiteral("FPAG_COMISSAO")), 1356);
        const int pagamento = pg.valor(0, QStringLiteral("FPAG_CODIGO")).toInt();
        // Both service lines now carry this payment's code, and their paid commission adds up to
        // 13,56.
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT SUM(ASER_COMISSAO_PAGA) FROM ATENDIMENTOS_SERVICOS "
                                                      "WHERE ASER_COMISSAO_FPAG = %1").arg(pagamento)).toDouble(),
                 13.56);

        // The next payment offers nothing of it, and says which payment paid it.
        caixas.boxes.clear();
        // A second window over the same period. The attendance's commission is already paid.
        formModuloFuncionariosPagar outra;
        outra.FormShow();
        outra.show();
        outra.ed_codigo_funcionario->setText(QString::number(ANA));
        outra.bntFiltrarDatasClick();
        const QString oferta = outra.lb_comissao_servicos->text();
        QVERIFY2(oferta.contains(QStringLiteral("não paga: <b>R$ 0,00</b> (sobre o valor cobrado)")), qPrintable(oferta));
        // The payment number is zero-padded to five digits, so payment 1 shows as 00001, followed
        // by today's date.
        QVERIFY2(oferta.contains(QStringLiteral("Já paga neste período: R$ 13,56 (pagamento nº %1 de %2)")
                                     .arg(pagamento, 5, 10, QLatin1Char('0'))
                                     .arg(HOJE.toString(QStringLiteral("dd/MM/yyyy")))),
                 qPrintable(oferta));
        QVERIFY(!outra.bntUsarComissaoServicos->isEnabled());
        teste::capturar(&outra, QStringLiteral("funcionarios_pagar_ja_pago"));
        // Yes to the question raised on closing.
        caixas.boxes.answers = {true};
        outra.close();
    }

    // With no commission in the cash book the services' unpaid commission is named; paying
    // another amount asks whether the services count as paid, and "Não" leaves them unpaid.
    void comissaoDosServicosSemCaixa() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        // A fourth employee, so her code is expected to be BIA + 1.
        executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SALARIO) VALUES ('CARLA', 500)"));
        const int carla = BIA + 1;
        const int corte = sql::inserirRetornando(conexao(), QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_COMISSAO) "
                                                                         "VALUES ('CORTE', 10) RETURNING SER_CODIGO")).toInt();
        // Two attendances of 50,00 at 10 % leave 5,00 each unpaid, 10,00 in all. CARLA has no
        // commission in the cash book.
        for (int i = 0; i < 2; ++i) atendidoAgora(carla, corte, {5000});
        ScopedMessageBoxes caixas;
        formModuloFuncionariosPagar j;
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        digitar(QString::number(carla));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Space);
        QCOMPARE(textos(caixas), QStringList{QStringLiteral("Não há comissão lançada no caixa neste período. Comissão dos "
                                                            "serviços não paga: R$ 10,00 (clique em Usar).")});
        // After the notice, focus goes back to the start date, and the offer stays usable.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.datainicial));
        QVERIFY(j.bntUsarComissaoServicos->isEnabled());
        // Pays 4,00 instead of the offered 10,00, which is what triggers the question below.
        j.ed_comissao->setText(QStringLiteral("4,00"));
        caixas.boxes.clear();
        // No to "consider paid", then yes to saving.
        caixas.boxes.answers = {false, true};
        fecharConfirmacaoEHistorico();
        j.bntConfirmar->click();
        QCOMPARE(textos(caixas), (QStringList{QStringLiteral("Considerar pagas as comissões de serviços destes 2 atendimentos?"),
                                             QStringLiteral("Confirmar salvamento de dados desta conta?")}));
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 1);
        // The payment is stored, but none of the service lines is marked as paid by it.
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTOS_SERVICOS WHERE "
                                                      "ASER_COMISSAO_FPAG IS NOT NULL")).toInt(), 0);
    }

    void entradaRecusada_data() {
        QTest::addColumn<QString>("salario");
        QTest::addColumn<QString>("comissao");
        QTest::addColumn<QString>("extras");
        // The end date is INICIO plus this many days: 0 ends on the first day, and −40 falls
        // before it.
        QTest::addColumn<int>("diasAteOFim");
        QTest::addColumn<QString>("texto");
        // The objectName of the widget expected to hold focus after the refusal.
        QTest::addColumn<QString>("foco");
        QTest::newRow("salário e comissão zero") << "0" << "0" << "100" << 0
                                                 << "A soma do salário+comissão não pode ser igual ou menor que zero."
                                                 << "ed_salario";
        QTest::newRow("extras negativos") << "1000" << "0" << "-20" << 0
                                          << "O salário, a comissão e os custos extras não podem ser negativos." << "ed_extras";
        QTest::newRow("três casas decimais") << "1000" << "150,505" << "0" << 0
                                             << "O valor informado (\"150,505\") não foi aceito: informe no máximo duas casas decimais, até R$ 9.999.999.999.999,99." << "ed_comissao";
        QTest::newRow("fim antes do início") << "1000" << "0" << "0" << -40
                                             << "A data final não pode ser anterior à data inicial." << "datafinal";
    }
    void entradaRecusada() {
        QFETCH(QString, salario);
        QFETCH(QString, comissao);
        QFETCH(QString, extras);
        QFETCH(int, diasAteOFim);
        QFETCH(QString, texto);
        QFETCH(QString, foco);
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        ScopedMessageBoxes caixas;
        formModuloFuncionariosPagar j;
        j.FormShow();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        // A commission typed for BIA is cleared when the code changes to ANA, so no amount carries
        // over to another employee.
        j.ed_codigo_funcionario->setText(QString::number(BIA));
        j.ed_comissao->setText(QStringLiteral("77,00"));
        j.ed_codigo_funcionario->setText(QString::number(ANA));  // BIA's commission goes
        QCOMPARE(j.ed_comissao->text(), QString());
        j.datafinal->setDate(INICIO.addDays(diasAteOFim));
        j.ed_salario->setText(salario);
        j.ed_comissao->setText(comissao);
        j.ed_extras->setText(extras);
        j.bntConfirmar->click();
        // Exactly one box, the row's message, and focus on the field it names.
        QCOMPARE(textos(caixas), QStringList{texto});
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        // Nothing was written: no payment, and the cash book still holds only salao's four rows.
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 0);
        QCOMPARE(contar("CAIXA"), 4);
        QVERIFY(j.isVisible());
        caixas.boxes.answers = {false};  // "Tem certeza que deseja cancelar?" No: stays open
        j.bntCancelarEdicao->click();
        QVERIFY(j.isVisible());
        // With no answer queued, this second click closes the window.
        j.bntCancelarEdicao->click();
        QVERIFY(!j.isVisible());
    }

    // A period already paid is warned about (the user may stop there); a cash book that
    // refuses the row leaves neither row, with the cash error message.
    void periodoJaPagoEFalhaNoCaixa() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        // ANA already has a payment over the whole window's period.
        pagamentoDaAna();
        ScopedMessageBoxes caixas;
        formModuloFuncionariosPagar j;
        j.FormShow();
        j.show();
        j.ed_codigo_funcionario->setText(QString::number(ANA));
        j.ed_comissao->setText(QStringLiteral("10"));
        // No to the overlap warning stops before saving.
        caixas.boxes.answers = {false};
        j.bntConfirmar->click();
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QVERIFY2(caixas.boxes.lastText().startsWith(QStringLiteral("Este funcionário já recebeu um pagamento que cobre parte deste período")),
                 qPrintable(caixas.boxes.lastText()));
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 1);

        caixas.boxes.clear();
        // The constraint refuses any cash outflow of 1000 or more, and this payment's outflow
        // reaches that.
        executar(QStringLiteral("ALTER TABLE CAIXA ADD CONSTRAINT CK_TESTE CHECK (CAIXA_SAIDA < 1000)"));
        j.bntConfirmar->click();  // yes to the warning, yes to saving
        // Three boxes: the overlap warning, the save question, then the cash error.
        QCOMPARE(caixas.boxes.shown.size(), 3);
        QCOMPARE(caixas.boxes.shown.last().kind, plataforma::MessageBoxes::Kind::Error);
        QVERIFY2(caixas.boxes.lastText().startsWith(QStringLiteral("Erro ao contabilizar este valor no caixa\r\rDados técnicos do erro: \" ")),
                 qPrintable(caixas.boxes.lastText()));
        // Neither new row was kept: still one payment, and five cash rows (salao's four plus ANA's
        // first payment).
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 1);
        QCOMPARE(contar("CAIXA"), 5);
        // The window stays open and fechar stays false after the failure.
        QVERIFY(j.isVisible() && !j.fechar);
        caixas.boxes.answers = {true};
        j.close();
    }

    void historicoFiltrosImpressoesEEstorno() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Copies the print templates into the program folder, so the receipt and the list can be
        // printed.
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        salao();
        const int ana = pagamentoDaAna();
        const auto bia = pagamentoDaBia();
        // A hand entry of another account that holds ANA's payment code as its form.
        executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, "
                                "CAIXA_FPAGAMENTO) VALUES ('VALE', CURRENT_DATE, '11:00:00', 5, 0, '%1')").arg(ana));

        ScopedMessageBoxes caixas;
        formModuloFuncionariosPagamentos h;
        h.FormShow();
        h.show();
        QVERIFY(QTest::qWaitForWindowActive(&h));
        // The history opens with focus on the start date and both payments listed. BIA's was made
        // later, so it is the current row.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.datainicial));
        QCOMPARE(h.modelo->rowCount(), 2);
        QCOMPARE(h.codigoAtual(), bia.codigo);  // newest first

        // A period with no payment.
        h.datainicial->setDate(HOJE.addYears(-2));
        h.datafinal->setDate(HOJE.addYears(-1));
        h.datafinal->setFocus();
        // Return on the end date runs the filter. No payment falls in that period.
        tecla(Qt::Key_Return);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"));
        QCOMPARE(h.modelo->rowCount(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.datainicial));
        // One employee: a click on the name box.
        QTest::mouseClick(h.ed_funcionario_nome, Qt::LeftButton);
        QCOMPARE(h.ed_funcionario_nome->text(), QStringLiteral("ANA PAULA"));
        QCOMPARE(h.modelo->rowCount(), 1);
        QCOMPARE(h.codigoAtual(), ana);
        teste::capturar(&h, QStringLiteral("funcionarios_historico_filtro"));

        // The note.
        h.ed_obs->setPlainText(QStringLiteral("PAGO EM DINHEIRO"));
        // Saves the note into the current payment's row.
        h.bntSalvar->click();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Dados salvos com sucesso!"));
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT FPAG_OBS FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_CODIGO = %1").arg(ana)).toString(),
                 QStringLiteral("PAGO EM DINHEIRO"));

        // The receipt; the list then shows only that payment until "Exibir Todos".
        h.bntTodos->click();
        h.ExibeDados->setCurrentIndex(h.modelo->index(1, 0));
        QCOMPARE(h.codigoAtual(), ana);
        // Prints through the preview to a PDF and returns its text.
        const QString recibo = teste::imprimirPelaVisualizacao([&] { h.bntImprimirComprovante->click(); }, pasta.caminho(QStringLiteral("recibo.pdf")),
                                       QStringLiteral("funcionarios_recibo"));
        QVERIFY2(recibo.contains(QStringLiteral("ANA PAULA")) && recibo.contains(QStringLiteral("1.170,50")) &&
                     recibo.contains(QStringLiteral("CPF: 123.456.789-09")) && recibo.contains(QStringLiteral("PAGO EM DINHEIRO")) &&
                     recibo.contains(QStringLiteral("mil, cento e setenta reais e cinquenta centavos")),
                 qPrintable(recibo));
        QVERIFY(!recibo.contains(QStringLiteral("BIA")));
        QCOMPARE(h.modelo->rowCount(), 1);
        h.bntTodos->click();
        QCOMPARE(h.modelo->rowCount(), 2);
        const QString lista = teste::imprimirPelaVisualizacao([&] { h.ListaSimplificada1->trigger(); }, pasta.caminho(QStringLiteral("lista.pdf")),
                                      QStringLiteral("funcionarios_lista"));
        QVERIFY2(lista.contains(QStringLiteral("ANA PAULA")) && lista.contains(QStringLiteral("BIA")) &&
                     lista.contains(QStringLiteral("Pagamentos listados: 2")),
                 qPrintable(lista));
        // The same rows to a spreadsheet, under the list's captions, with each payment's note.
        const QString csv = pasta.caminho(QStringLiteral("pagamentos.csv"));
        caixas.boxes.clear();
        {
            teste::DialogoArquivo dialogo(csv);
            // The file dialog is answered with the csv path. The block ends the stub before the
            // file is read.
            h.ExportarPlanilha1->trigger();
            QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
        }
        QVERIFY2(caixas.boxes.lastText().startsWith(QStringLiteral("2 linhas exportadas")), qPrintable(caixas.boxes.lastText()));
        const QList<QStringList> planilha = teste::lerCsv(csv);
        // Three rows: the header and one row per listed payment.
        QCOMPARE(planilha.size(), 3);
        QStringList titulos;
        for (int c = 0; c < h.modelo->columnCount(); ++c) titulos << h.modelo->headerData(c, Qt::Horizontal).toString();
        // The header is the list's captions plus a note column.
        QCOMPARE(planilha[0], titulos << QStringLiteral("Observações"));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < h.modelo->columnCount(); ++c)
                if (c != 0 && c != 6 && c != 7)  // codes and amounts are written as plain numbers
                    QCOMPARE(planilha[r + 1][c], h.modelo->item(r, c)->text());
        QCOMPARE(planilha[2][1], QStringLiteral("ANA PAULA"));
        QCOMPARE(planilha[2][8], QStringLiteral("PAGO EM DINHEIRO"));
        // Amounts are written without "R$ " and without thousands dots, so R$ 1.170,50 becomes
        // 1170,50.
        QCOMPARE(planilha[2][6], h.modelo->item(1, 6)->text().remove(QStringLiteral("R$ ")).remove(QLatin1Char('.')));

        // Cancelling ANA's payment removes it and its cash row only; the later balances move
        // back up by what it paid.
        const qint64 saldo = Dinheiro::doBanco(sql::valor(conexao(), QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO DESC"))).centavos();
        const qint64 pagoAna = Dinheiro::doBanco(sql::valor(conexao(), QStringLiteral("SELECT CAIXA_SAIDA FROM CAIXA WHERE CAIXA_FPAGAMENTO = '%1'").arg(ana))).centavos();
        caixas.boxes.clear();
        h.ExibeDados->setCurrentIndex(h.modelo->index(1, 0));
        // With no answers queued, the question is taken as yes and the reversal goes ahead.
        h.bntEntornoCancelamento->click();
        QCOMPARE(textos(caixas),
                 (QStringList{QStringLiteral("Tem certeza que deseja estornar este pagamento?\r\rAo clicar em sim todos os "
                                             "lançamentos no caixa que tiverem relação com este pagamento também serão excluídos!"),
                              QStringLiteral("Este pagamento foi estornado! Foram removidos todos os laçamentos no \"Caixa\" "
                                             "que estavam a ele relacionado!")}));
        QCOMPARE(h.modelo->rowCount(), 1);
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 1);
        // Only the payment's own cash row was removed. The VALE row with ANA's code remains.
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_FPAGAMENTO = '%1'").arg(ana)).toInt(), 1);
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_FPAGAMENTO = '%1'").arg(bia.codigo)).toInt(), 1);
        // The newest running balance rises by exactly what ANA's payment had taken out.
        QCOMPARE(Dinheiro::doBanco(sql::valor(conexao(), QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO DESC"))).centavos(), saldo + pagoAna);

        // BIA's cash row was deleted by hand: said so, and cancelled alone only on Yes.
        executar(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = %1").arg(bia.caixa.codigo));
        caixas.boxes.clear();
        // Yes to the first question, no to reversing only the payment, so nothing is reversed.
        caixas.boxes.answers = {true, false};
        h.bntEntornoCancelamento->click();
        QCOMPARE(caixas.boxes.shown.size(), 2);
        QVERIFY(caixas.boxes.lastText().contains(QStringLiteral("Deseja estornar somente o pagamento?")));
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 1);
        caixas.boxes.clear();
        // The answers are cleared, so this time the payment is reversed on its own.
        h.bntEntornoCancelamento->click();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Este pagamento foi estornado! Nenhum lançamento do \"Caixa\" foi removido."));
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 0);
        QCOMPARE(h.modelo->rowCount(), 0);
        // A refused password stops before anything is asked.
        definirPedidoDeSenha([](QWidget*) { return false; });
        caixas.boxes.clear();
        h.bntEntornoCancelamento->click();
        QVERIFY(caixas.boxes.shown.isEmpty());
        definirPedidoDeSenha([](QWidget*) { return true; });
    }

    // A payment made elsewhere in the program shows in the open history at once, on the same
    // payment; a note being typed holds the refresh back until it is left as it was stored.
    void historicoAcompanhaOsPagamentos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        const int ana = pagamentoDaAna();
        // Pending notices are handled first, so the window does not receive a refresh for a
        // payment it already shows.
        QCoreApplication::processEvents();  // the notice of the payment made before the window opened
        ScopedMessageBoxes caixas;
        formModuloFuncionariosPagamentos h;
        h.FormShow();
        h.show();
        QVERIFY(QTest::qWaitForWindowActive(&h));
        QCOMPARE(h.modelo->rowCount(), 1);
        QCOMPARE(h.codigoAtual(), ana);

        // The note now differs from the stored one, so a refresh is held back.
        h.ed_obs->setPlainText(QStringLiteral("RASCUNHO"));
        pagamentoDaBia();
        // A payment is made elsewhere and 400 ms pass. The list and the draft are left untouched.
        QTest::qWait(400);
        QCOMPARE(h.modelo->rowCount(), 1);
        QCOMPARE(h.ed_obs->toPlainText(), QStringLiteral("RASCUNHO"));

        // An empty note matches what is stored, so the held refresh runs. QTRY waits for the
        // second row to appear.
        h.ed_obs->clear();
        QTRY_COMPARE(h.modelo->rowCount(), 2);
        QCOMPARE(h.codigoAtual(), ana);  // BIA's, the newest, is listed first
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // One row grants everything, and each of the other two refuses one side's consult permission.
    // Either refusal keeps the balance closed.
    void balancoComAsDuasPermissoes_data() {
        QTest::addColumn<QString>("recusada");
        QTest::newRow("ambas concedidas") << QString();
        QTest::newRow("sem contas a receber") << "ConsultarContasReceber";
        QTest::newRow("sem contas a pagar") << "ConsultarContasPagar";
    }
    void balancoComAsDuasPermissoes() {
        QFETCH(QString, recusada);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Open receivable 1234,50 due in five days, and payable 2500 − 31 = 2469,00 due in ten.
        // Both fall in the default month, so the profit is 1234,50 − 2469,00 = −1234,50.
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
                                "REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('X', CURRENT_DATE, '10:00:00', CURRENT_DATE + 5, 1234.50, 0)"));
        executar(QStringLiteral("INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, "
                                "PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('Y', CURRENT_DATE, '10:00:00', CURRENT_DATE + 10, 2500, 31)"));
        // An empty name refuses nothing, because every permission asked has a name.
        definirVerificadorDePermissao([recusada](const QString& a) { return a != recusada; });
        ScopedMessageBoxes caixas;
        QStringList figuras;
        bool abriu = false;
        // Queued before the operation, so it runs inside the balance's modal loop.
        QTimer::singleShot(0, [&] {
            auto* b = qobject_cast<TformModuloBalancoReceberPagar*>(QApplication::activeModalWidget());
            if (!b) return;
            abriu = true;
            // A window that never becomes active is closed without reading it.
            if (!QTest::qWaitForWindowActive(b)) return b->close(), void();
            figuras << b->status->text();
            // A marker is added to the figures, so a focus elsewhere shows up in the comparison
            // below.
            if (QApplication::focusWidget() != b->datainicial) figuras << QStringLiteral("<foco fora da data inicial>");
            tecla(Qt::Key_Return);  // on to the final date
            tecla(Qt::Key_Return);  // which runs the filter
            figuras << b->ed_receber->text() << b->ed_pagar->text() << b->ed_lucro->text() << b->status->text();
            teste::capturar(b, QStringLiteral("balanco_receber_pagar"));
            b->close();
        });
        try {
            controller::executar(controller::Operacao::BalancoReceberPagar);
        } catch (const plataforma::SilentAbort&) {
        }
        // All permissions are granted again before any check, since a failing check returns at
        // once.
        definirVerificadorDePermissao([](const QString&) { return true; });
        if (!recusada.isEmpty()) {
            QVERIFY(!abriu);
            QCOMPARE(textos(caixas), QStringList{QStringLiteral("Você não tem permissão para executar esta ação.")});
            return;
        }
        QVERIFY(abriu);
        const QString f = QStringLiteral("dd/MM/yyyy");
        // The status first asks for a period. After filtering, it names today to one month ahead,
        // the default period.
        QCOMPARE(figuras,
                 (QStringList{QStringLiteral("Por favor selecione o período que deseja ver o Balanço e clique em \"Filtrar por Data\""),
                              QStringLiteral("R$ 1.234,50"), QStringLiteral("R$ 2.469,00"), QStringLiteral("R$ -1.234,50"),
                              QStringLiteral("Exibindo valores com base nos laçamentos entre as datas: %1 e %2.")
                                  .arg(HOJE.toString(f), HOJE.addMonths(1).toString(f))}));
        QVERIFY(caixas.boxes.shown.isEmpty());
    }
};

QTEST_MAIN(TesteJanelasFuncionarios)
#include "tst_janelasFuncionarios.moc"
