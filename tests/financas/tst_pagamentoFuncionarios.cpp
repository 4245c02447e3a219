// Employee pay and the receivables/payables balance against the real engine: the payment
// and its cash row checked to the centavo, stored together or not at all, the commission of
// a period with rows on both edge days, cancelling that removes exactly the payment's two
// rows, and the balance's open amounts.
#include "Balanco.h"
#include "Consultas.h"
#include "DbError.h"
#include "PagamentoFuncionarios.h"
#include "TestePrograma.h"
#include "uBanco.h"

using namespace financas;

namespace {

// Each helper and engine call takes this connection name, so all of them work on the database that
// the test folder opened with conectar().
QString conexao() { return TformBanco::CONEXAO_BANCO; }
// Expected money values are written as whole centavos so that comparisons are exact integers. For
// example, c(117050) is R$ 1.170,50.
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }
// This is a fixed payment moment. The first test checks that its date and time reach
// FPAG_DATA_PAG, FPAG_HORA_PAG and CAIXA_DATA, and that its date appears as "31/03/2026" in the
// cash observation.
const QDateTime AGORA(QDate(2026, 3, 31), QTime(18, 30, 5));
// This is the code of the user making the payment. The cash row stores it in CAIXA_FUNCIONARIO,
// not the paid employee's code.
constexpr int LOGADO = 9;

int funcionario(const char* nome) {
    // The key comes back from RETURNING, so the tests use the real generated FUN_CODIGO rather
    // than assuming which numbers the table hands out.
    return sql::inserirRetornando(conexao(),
                                  QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SALARIO) VALUES (:n, 1000) "
                                                 "RETURNING FUN_CODIGO"),
                                  {{QStringLiteral("n"), QString::fromUtf8(nome)}})
        .toInt();
}

// A cash row as other operations book it: money in, with a commission for an employee.
int caixa(QDate dia, qint64 entrada, std::optional<qint64> comissao, int func,
          const QString& conta = QStringLiteral("ATENDIMENTO"), const QString& forma = QStringLiteral("DINHEIRO")) {
    Lancamento l;
    l.conta = conta;
    l.entrada = c(entrada);
    l.funcionario = func;
    l.formaPagamento = forma;
    // The commission is set only when one is given. Passing 0 still books an explicit zero
    // commission.
    if (comissao) l.comissao = c(*comissao);
    // Every helper row is booked at 10:00 of the given day, and its CAIXA_CODIGO is returned so
    // tests can find the row again.
    const int codigo = LivroCaixa(conexao()).lancar(l, QDateTime(dia, QTime(10, 0))).codigo;
    // With no commission, the column is written as NULL straight after booking, whatever lancar
    // stored. comissaoDoPeriodo then meets a row with no commission value at all.
    if (!comissao)
        sql::executar(conexao(), QStringLiteral("UPDATE CAIXA SET CAIXA_VCOMISSAO = NULL WHERE CAIXA_CODIGO = :c"),
                      {{QStringLiteral("c"), codigo}});
    return codigo;
}

int contar(const char* tabela) {
    // The table name is pasted into the SQL text, not bound, so only the literal table names
    // written in these tests are passed. Tests use the count to show that nothing was left behind.
    return sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
}

// The period defaults to the whole of March 2026, and the amounts are in centavos. The name is
// always "ANA PAULA", whichever employee code is passed, and that name is what the cash
// observation quotes.
PagamentoFuncionario pagamento(int func, qint64 salario, qint64 comissao, qint64 extras,
                               QDate ini = QDate(2026, 3, 1), QDate fim = QDate(2026, 3, 31)) {
    PagamentoFuncionario p;
    p.funcionario = func;
    p.nome = QStringLiteral("ANA PAULA");
    p.inicial = ini;
    p.final = fim;
    p.salario = c(salario);
    p.comissao = c(comissao);
    p.extras = c(extras);
    return p;
}

}  // namespace

class TestePagamentoFuncionarios : public QObject {
    Q_OBJECT

private slots:
    void pagamentoEOLancamentoNoCaixaAoCentavo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int ana = funcionario("ANA PAULA");
        // The balance starts at 50000, so this payment takes the running balance below zero. That
        // shows a negative balance is accepted.
        caixa(QDate(2026, 3, 2), 50000, 0, ana);  // balance R$ 500,00
        PagamentoFuncionario p = pagamento(ana, 100000, 15050, 2000);
        p.observacao = QStringLiteral("VALE DESCONTADO");
        // The paid value is salary + commission + extras: 100000 + 15050 + 2000 = 117050.
        const PagamentoFeito f = pagarFuncionario(conexao(), p, LOGADO, AGORA);

        // The returned code must be the newest key in FUNCIONARIOS_PAGAMENTOS, the row this call
        // inserted.
        QCOMPARE(f.codigo, sql::valor(conexao(), QStringLiteral("SELECT MAX(FPAG_CODIGO) FROM FUNCIONARIOS_PAGAMENTOS")).toInt());
        QCOMPARE(f.valor, c(117050));
        const sql::Linhas pg = sql::linhas(conexao(), QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS"));
        QCOMPARE(pg.quantidade(), 1);
        QCOMPARE(pg.valor(0, QStringLiteral("FPAG_FUNCIONARIO")).toInt(), ana);
        QCOMPARE(pg.valor(0, QStringLiteral("FPAG_DATA_PAG")).toDate(), AGORA.date());
        QCOMPARE(pg.valor(0, QStringLiteral("FPAG_HORA_PAG")).toTime(), AGORA.time());
        QCOMPARE(pg.valor(0, QStringLiteral("FPAG_DT_INICIAL")).toDate(), QDate(2026, 3, 1));
        QCOMPARE(pg.valor(0, QStringLiteral("FPAG_DT_FINAL")).toDate(), QDate(2026, 3, 31));
        QCOMPARE(pg.centavos(0, QStringLiteral("FPAG_SALARIO")), 100000);
        QCOMPARE(pg.centavos(0, QStringLiteral("FPAG_COMISSAO")), 15050);
        // The extras are stored in FPAG_CUSTO.
        QCOMPARE(pg.centavos(0, QStringLiteral("FPAG_CUSTO")), 2000);
        QCOMPARE(pg.valor(0, QStringLiteral("FPAG_OBS")).toString(), QStringLiteral("VALE DESCONTADO"));

        const sql::Linhas cx = sql::linhas(conexao(), QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CODIGO = :c"),
                                           {{QStringLiteral("c"), f.caixa.codigo}});
        QCOMPARE(cx.quantidade(), 1);
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_CONTA")).toString(), QStringLiteral("PAGAMENTOS DE FUNCIONARIOS"));
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_DOCUMENTO")).toString(), QStringLiteral("*"));
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_SAIDA")), 117050);
        // The cost recorded on the cash row is the whole outflow, extras included, not only the
        // extras.
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_VCUSTO")), 117050);
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_ENTRADA")), 0);
        // The running balance is the earlier 50000 minus the payment, giving -67050. The returned
        // saldo at the next line must agree with the stored row.
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_VATUAL")), 50000 - 117050);
        QCOMPARE(f.caixa.saldo, c(50000 - 117050));
        // The payment code is stored as text in CAIXA_FPAGAMENTO. Together with the account, this
        // is what later links the cash row back to the payment when it is cancelled.
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_FPAGAMENTO")).toString(), QString::number(f.codigo));
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), LOGADO);
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_DATA")).toDate(), AGORA.date());
        // The name and the date in dd/MM/yyyy form are quoted inside the fixed text.
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_OBS")).toString(),
                 QStringLiteral("PAGAMENTO PARA O FUNCIONARIO: \"ANA PAULA\" NO DIA \"31/03/2026\" DOCUMENTO: \""));
    }

    void comissaoDoPeriodoContaOsDoisDiasDaBorda() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int ana = funcionario("ANA"), bia = funcionario("BIA");
        caixa(QDate(2026, 2, 28), 1000, 999, ana);   // the day before
        caixa(QDate(2026, 3, 1), 1000, 1000, ana);   // first day
        caixa(QDate(2026, 3, 15), 1000, 2550, ana);
        caixa(QDate(2026, 3, 15), 1000, std::nullopt, ana);  // no commission at all
        caixa(QDate(2026, 3, 20), 1000, 7000, bia);  // someone else's
        caixa(QDate(2026, 3, 31), 1000, 1, ana);     // last day
        caixa(QDate(2026, 4, 1), 1000, 888, ana);    // the day after
        // Only ANA's rows from 01/03 to 31/03, both days included, are summed: 1000 + 2550 + 1 =
        // 3551. The 28/02 and 01/04 rows, BIA's 7000 and the NULL row are left out.
        QCOMPARE(comissaoDoPeriodo(conexao(), ana, QDate(2026, 3, 1), QDate(2026, 3, 31)), c(3551));
        // A one-day range where start equals end still counts that day's row.
        QCOMPARE(comissaoDoPeriodo(conexao(), ana, QDate(2026, 3, 31), QDate(2026, 3, 31)), c(1));
        // A period with no rows gives zero rather than a failure.
        QCOMPARE(comissaoDoPeriodo(conexao(), ana, QDate(2026, 5, 1), QDate(2026, 5, 31)), c(0));
        QCOMPARE(comissaoDoPeriodo(conexao(), bia, QDate(2026, 1, 1), QDate(2026, 12, 31)), c(7000));
    }

    void pagamentoRecusado_data() {
        // A value of 0 makes the payment carry employee code 0. Any other value uses the real
        // employee created in the test.
        QTest::addColumn<int>("quem");  // 0: no employee
        QTest::addColumn<qint64>("salario");
        QTest::addColumn<qint64>("comissao");
        QTest::addColumn<qint64>("extras");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QString>("texto");
        const QDate fim(2026, 3, 31);
        QTest::newRow("sem funcionário") << 0 << qint64(100000) << qint64(0) << qint64(0) << fim
                                         << "Você presia selecionar um funcionario.";
        // Extras do not count toward the positive salary + commission rule: 0 + 0 is refused even
        // with R$ 100,00 of extras.
        QTest::newRow("salário e comissão zero, extras 100")
            << 1 << qint64(0) << qint64(0) << qint64(10000) << fim
            << "A soma do salário+comissão não pode ser igual ou menor que zero.";
        QTest::newRow("salário negativo") << 1 << qint64(-100) << qint64(5000) << qint64(0) << fim
                                          << "O salário, a comissão e os custos extras não podem ser negativos.";
        QTest::newRow("comissão negativa") << 1 << qint64(100000) << qint64(-1) << qint64(0) << fim
                                           << "O salário, a comissão e os custos extras não podem ser negativos.";
        QTest::newRow("extras negativos") << 1 << qint64(100000) << qint64(0) << qint64(-2000) << fim
                                          << "O salário, a comissão e os custos extras não podem ser negativos.";
        QTest::newRow("fim antes do início") << 1 << qint64(100000) << qint64(0) << qint64(0) << QDate(2026, 2, 28)
                                             << "A data final não pode ser anterior à data inicial.";
        QTest::newRow("maior que o caixa aceita") << 1 << qint64(1'000'000'000'000LL) << qint64(1) << qint64(0) << fim
                                                  << "O valor não pode passar de R$ 10.000.000.000,00.";
    }
    void pagamentoRecusado() {
        QFETCH(int, quem);
        QFETCH(qint64, salario);
        QFETCH(qint64, comissao);
        QFETCH(qint64, extras);
        QFETCH(QDate, fim);
        QFETCH(QString, texto);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int ana = funcionario("ANA");
        const PagamentoFuncionario p = pagamento(quem ? ana : 0, salario, comissao, extras, QDate(2026, 3, 1), fim);
        // recusaDoPagamento gives the refusal text without touching the database. pagarFuncionario
        // must throw a Recusa carrying the same text, so the screen check and the engine check
        // agree.
        QCOMPARE(recusaDoPagamento(p), texto);
        try {
            pagarFuncionario(conexao(), p, LOGADO, AGORA);
            QFAIL("o pagamento foi aceito");
        } catch (const plataforma::Recusa& r) {
            QCOMPARE(r.texto(), texto);
        }
        // Nothing was booked before the payment in this test, so both tables must still be empty
        // after the refusal.
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 0);
        QCOMPARE(contar("CAIXA"), 0);
    }

    // The cash book refuses the row after the payment row was inserted: neither stays.
    void pagamentoELancamentoJuntosOuNenhum() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int ana = funcionario("ANA");
        caixa(QDate(2026, 3, 2), 50000, 0, ana);
        // This constraint makes the payment's cash insert fail after the FUNCIONARIOS_PAGAMENTOS
        // row has already gone in.
        teste::executar(QStringLiteral("ALTER TABLE CAIXA ADD CONSTRAINT CK_TESTE_SEM_SALARIO "
                                       "CHECK (CAIXA_CONTA <> 'PAGAMENTOS DE FUNCIONARIOS')"));
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError, pagarFuncionario(conexao(), pagamento(ana, 100000, 0, 0), LOGADO, AGORA));
        // The payment row inserted before the failure has been rolled back.
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 0);
        QCOMPARE(contar("CAIXA"), 1);
        // The constraint is removed so that the second attempt fails only on the missing employee.
        teste::executar(QStringLiteral("ALTER TABLE CAIXA DROP CONSTRAINT CK_TESTE_SEM_SALARIO"));
        // An employee deleted meanwhile by another workstation.
        teste::executar(QStringLiteral("DELETE FROM FUNCIONARIOS"));
        // A missing employee is a Recusa, not a database error, and it also leaves both tables as
        // they were.
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, pagarFuncionario(conexao(), pagamento(ana, 100000, 0, 0), LOGADO, AGORA));
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 0);
        QCOMPARE(contar("CAIXA"), 1);
    }

    void periodoJaPago() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int ana = funcionario("ANA"), bia = funcionario("BIA");
        // ANA's payment covers 01/03–31/03. BIA's payment at the next line covers April, so it can
        // show that the search is per employee.
        const int marco = pagarFuncionario(conexao(), pagamento(ana, 100000, 0, 0), LOGADO, AGORA).codigo;
        pagarFuncionario(conexao(), pagamento(bia, 100000, 0, 0, QDate(2026, 4, 1), QDate(2026, 4, 30)), LOGADO, AGORA);
        // This collects the codes of ANA's payments whose periods overlap the range from i to f.
        auto codigos = [&](QDate i, QDate f) {
            QList<int> out;
            for (const auto& a : pagamentosSobrepostos(conexao(), ana, i, f)) out << a.codigo;
            return out;
        };
        QCOMPARE(codigos(QDate(2026, 3, 15), QDate(2026, 4, 15)), QList<int>{marco});
        // Overlap is inclusive at both ends, so sharing a single edge day is enough to report the
        // earlier payment.
        QCOMPARE(codigos(QDate(2026, 3, 31), QDate(2026, 4, 30)), QList<int>{marco});  // shares the last day
        QCOMPARE(codigos(QDate(2026, 2, 1), QDate(2026, 3, 1)), QList<int>{marco});    // and the first
        QCOMPARE(codigos(QDate(2026, 4, 1), QDate(2026, 4, 30)), QList<int>{});         // BIA's April is hers
        const QString aviso = avisoDeSobreposicao(pagamentosSobrepostos(conexao(), ana, QDate(2026, 3, 10), QDate(2026, 3, 20)));
        // The warning quotes the already paid period in dd/MM/yyyy form.
        QVERIFY2(aviso.contains(QStringLiteral("período de 01/03/2026 a 31/03/2026")), qPrintable(aviso));
    }

    void estornoRemoveSoAsDuasLinhasDoPagamento() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int ana = funcionario("ANA"), bia = funcionario("BIA");
        // The first row gives a large enough balance, and it stays as the first row of CAIXA in
        // this test.
        caixa(QDate(2026, 3, 2), 500000, 0, ana);
        const PagamentoFeito pa = pagarFuncionario(conexao(), pagamento(ana, 100000, 0, 0), LOGADO, AGORA);
        const PagamentoFeito pb = pagarFuncionario(conexao(), pagamento(bia, 80000, 0, 0), LOGADO, AGORA);
        // A hand entry of another account whose form of payment happens to hold ANA's code.
        const int mao = caixa(QDate(2026, 3, 31), 1000, 0, bia, QStringLiteral("VALE"), QString::number(pa.codigo));
        // This is the balance after every row, taken before the cancellation so the rise can be
        // measured.
        const qint64 saldoFinal = LivroCaixa(conexao()).saldoAtual().centavos();

        QCOMPARE(linhasDoCaixaDoPagamento(conexao(), pa.codigo), std::vector<int>{pa.caixa.codigo});
        // false is enough here because the payment's single cash row exists.
        const ResultadoEstorno r = estornarPagamento(conexao(), pa.codigo, false);
        QCOMPARE(r.situacao, Estorno::Feito);
        QCOMPARE(r.linhasNoCaixa, 1);
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 1);
        // The remaining rows in key order are the first booking, BIA's payment row and the hand
        // entry. Only pa's cash row is gone.
        const sql::Linhas resto = sql::linhas(conexao(), QStringLiteral("SELECT CAIXA_CODIGO FROM CAIXA ORDER BY CAIXA_CODIGO"));
        QCOMPARE(resto.quantidade(), 3);
        QCOMPARE(resto.linhas[1][0].toInt(), pb.caixa.codigo);
        QCOMPARE(resto.linhas[2][0].toInt(), mao);
        // The later balances move back up by the amount that was paid.
        QCOMPARE(LivroCaixa(conexao()).saldoAtual().centavos(), saldoFinal + 100000);
        // A second cancel of the same payment reports NaoExiste instead of throwing.
        QCOMPARE(estornarPagamento(conexao(), pa.codigo, false).situacao, Estorno::NaoExiste);

        // BIA's cash row was deleted by hand: nothing happens until the user accepts.
        LivroCaixa(conexao()).apagar(pb.caixa.codigo);
        // Without acceptance (false), a payment whose cash row is missing is reported as
        // SemLinhaNoCaixa and kept.
        QCOMPARE(estornarPagamento(conexao(), pb.codigo, false).situacao, Estorno::SemLinhaNoCaixa);
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 1);
        // With acceptance (true), the payment row is removed even though there is no cash row to
        // remove with it.
        QCOMPARE(estornarPagamento(conexao(), pb.codigo, true).situacao, Estorno::Feito);
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 0);
        // Left in CAIXA are the first booking and the hand entry.
        QCOMPARE(contar("CAIXA"), 2);
    }

    void estornoComDuasLinhasNoCaixaNaoApagaNada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int ana = funcionario("ANA");
        const PagamentoFeito p = pagarFuncionario(conexao(), pagamento(ana, 100000, 0, 0), LOGADO, AGORA);
        // A second row in the payment account carries the payment's code, so two cash rows now
        // claim the payment.
        caixa(QDate(2026, 3, 31), 0, 0, ana, contaPagamentoFuncionarios(), QString::number(p.codigo));
        // Even with acceptance (true), two matching rows stop the cancellation. linhasNoCaixa
        // reports how many matched.
        const ResultadoEstorno r = estornarPagamento(conexao(), p.codigo, true);
        QCOMPARE(r.situacao, Estorno::VariasLinhas);
        QCOMPARE(r.linhasNoCaixa, 2);
        QCOMPARE(contar("FUNCIONARIOS_PAGAMENTOS"), 1);
        QCOMPARE(contar("CAIXA"), 2);
    }

    void balancoSomaSoOQueEstaEmAberto() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QDate ini(2026, 3, 1), fim(2026, 3, 31);
        // With no receivable or payable rows, the balance is zero, not an error.
        QCOMPARE(calcularBalanco(conexao(), ini, fim).sobra(), c(0));
        // Amounts go into the SQL as decimal literals in reais. "NULL" is pasted as a SQL NULL
        // received value.
        auto receber = [](const char* venc, const char* total, const char* recebido) {
            teste::executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                                           "REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('X', "
                                           "'2026-01-01', '10:00:00', '%1', %2, %3)")
                                .arg(QLatin1String(venc), QLatin1String(total), QLatin1String(recebido)));
        };
        auto pagar = [](const char* venc, const char* total, const char* pago) {
            teste::executar(QStringLiteral("INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, "
                                           "PAG_DT_VENCIMENTO, PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('X', "
                                           "'2026-01-01', '10:00:00', '%1', %2, %3)")
                                .arg(QLatin1String(venc), QLatin1String(total), QLatin1String(pago)));
        };
        receber("2026-02-28", "9999", "0");       // overdue before the range: not counted
        receber("2026-03-01", "100.10", "0");     // first day
        receber("2026-03-15", "300", "120.25");   // partly received: 179,75 open
        receber("2026-03-20", "50", "NULL");      // nothing received yet
        receber("2026-03-31", "80", "80");        // settled
        receber("2026-04-01", "7777", "0");       // after the range
        pagar("2026-03-31", "200", "0.40");       // last day: 199,60 open
        pagar("2026-02-01", "5000", "0");
        Balanco b = calcularBalanco(conexao(), ini, fim);
        // The open amount is total minus received, with NULL received counted as zero: 100,10 +
        // 179,75 + 50,00 = 32985 centavos. The settled row adds nothing, and rows outside
        // 01/03–31/03 are left out.
        QCOMPARE(b.receber, c(10010 + 17975 + 5000));
        QCOMPARE(b.pagar, c(19960));
        // sobra is receivable minus payable: 32985 − 19960 = 13025.
        QCOMPARE(b.sobra(), c(10010 + 17975 + 5000 - 19960));
        pagar("2026-03-10", "1000", "NULL");
        b = calcularBalanco(conexao(), ini, fim);
        // The new payable has nothing paid, so its 1000,00 is wholly open: 13025 − 100000 =
        // −86975.
        QCOMPARE(b.sobra(), c(10010 + 17975 + 5000 - 19960 - 100000));
        // A negative result is shown with the minus sign after "R$" and a comma before the
        // centavos.
        QCOMPARE(b.sobra().exibicao(), QStringLiteral("R$ -869,75"));
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestePagamentoFuncionarios)
#include "tst_pagamentoFuncionarios.moc"
