// The receivables' operations against the real engine: receipts of one account and over a
// client's open accounts checked to the centavo in the account and in its cash row, plans
// stored whole or not at all, and two workstations acting on one account.
#include <QSqlDatabase>
#include <QSqlError>

#include "Consultas.h"
#include "DbError.h"
#include "Receber.h"
#include "TestePrograma.h"
#include "uBanco.h"

using namespace financas;

namespace {

// Every helper below goes through this connection name, so the helpers read and write the same
// database as the operations under test.
QString conexao() { return TformBanco::CONEXAO_BANCO; }
// Test data is given in centavos, so 80 is 0,80 and 33335 is 333,35.
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }
// A fixed instant, so the receipt date can be compared with AGORA.date() and a plan's emission
// date with the same day.
const QDateTime AGORA(QDate(2026, 3, 14), QTime(15, 9, 26));

// Inserts one receivable with account 'CREDIARIO', instalment '1/1', document 'D1' and due date
// 2026-04-01, and returns the new REC_CODIGO taken from RETURNING. Client 7 and employee 3 are the
// defaults, and receberUmaConta expects that employee and those texts in the cash row.
int conta(qint64 total, qint64 recebido = 0, qint64 custo = 0, qint64 comissao = 0,
          int cliente = 7, int funcionario = 3) {
    return sql::inserirRetornando(
               conexao(),
               QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, "
                              "REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
                              "REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, "
                              "REC_COMISSAO, REC_OBS) VALUES ('CREDIARIO', '1/1', 'D1', :cli, "
                              "'2026-03-01', '10:00:00', '2026-04-01', :k, :t, :r, :f, :m, "
                              "'VENDA') RETURNING REC_CODIGO"),
               {{QStringLiteral("cli"), cliente}, {QStringLiteral("k"), c(custo).paraBanco()},
                {QStringLiteral("t"), c(total).paraBanco()},
                {QStringLiteral("r"), c(recebido).paraBanco()},
                {QStringLiteral("f"), funcionario}, {QStringLiteral("m"), c(comissao).paraBanco()}})
        .toInt();
}

// Reads the stored REC_VR_RECEBIDO back from the table in centavos, so the checks see what was
// committed and not an object held in memory.
qint64 recebido(int codigo) {
    return Dinheiro::doBanco(sql::valor(conexao(), QStringLiteral("SELECT REC_VR_RECEBIDO FROM "
                                                                  "RECEBER WHERE REC_CODIGO = :c"),
                                        {{QStringLiteral("c"), codigo}}))
        .centavos();
}

// Counts every row of CAIXA. The tests compare it with 0 or 1, because the accounts made by conta
// add no cash rows.
int linhasDoCaixa() {
    return sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt();
}

// Takes the row with the highest CAIXA_CODIGO, which is the booking the operation just made.
sql::Linhas ultimaLinhaDoCaixa() {
    return sql::linhas(conexao(), QStringLiteral("SELECT FIRST 1 * FROM CAIXA ORDER BY "
                                                 "CAIXA_CODIGO DESC"));
}

// Builds the snapshot of total and amount received that receber and alterarContaReceber take. An
// operation given a snapshot read before another change is refused, as
// duasEstacoesRecebemAMesmaConta and editarNaoDesfazRecebimento show.
ContaComoLida comoLida(int codigo) {
    const auto l = lerContaReceber(conexao(), codigo);
    return {codigo, l->conta.total, l->conta.recebido};
}

}  // namespace

class TesteReceber : public QObject {
    Q_OBJECT

private slots:
    // One receipt: the account's amount received and its cash row, to the centavo.
    void receberUmaConta_data() {
        // The last two columns are the cost and commission shares expected in the cash row for
        // this receipt alone.
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("jaRecebido");
        QTest::addColumn<qint64>("custo");
        QTest::addColumn<qint64>("comissao");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("juros");
        QTest::addColumn<qint64>("recebidoDepois");
        QTest::addColumn<qint64>("vcusto");
        QTest::addColumn<qint64>("vcomissao");
        // 0,80 received as 0,70 and then 0,10 settles it, with the shares adding up.
        QTest::newRow("0,70 de 0,80") << qint64(80) << qint64(0) << qint64(33) << qint64(9) << qint64(70) << qint64(0) << qint64(70) << qint64(29) << qint64(8);
        // The second part of the same account: 33·10/80 rounds to 4 and 9·10/80 rounds to 1, so 29
        // + 4 = 33 and 8 + 1 = 9 give back the account's whole cost and commission.
        QTest::newRow("0,10 que quita 0,80") << qint64(80) << qint64(70) << qint64(33) << qint64(9) << qint64(10) << qint64(0) << qint64(80) << qint64(4) << qint64(1);
        // 11500·10000/20000 = 5750 of cost and 2000·10000/20000 = 1000 of commission.
        QTest::newRow("metade de uma conta nova: metade do custo") << qint64(20000) << qint64(0) << qint64(11500) << qint64(2000) << qint64(10000) << qint64(0) << qint64(10000) << qint64(5750) << qint64(1000);
        // Interest counts toward settling: 80 of principal and 20 of interest settle 100.
        QTest::newRow("juros quitam (T 100, A 80, J 20)") << qint64(10000) << qint64(0) << qint64(0) << qint64(1000) << qint64(8000) << qint64(2000) << qint64(10000) << qint64(0) << qint64(800);
        // The open balance is 33335 − 3335 = 30000, and receiving exactly that settles the
        // account. The cost share 100·30000/33335 ≈ 89,996 rounds to 90.
        QTest::newRow("saldo exato") << qint64(33335) << qint64(3335) << qint64(100) << qint64(0) << qint64(30000) << qint64(0) << qint64(33335) << qint64(90) << qint64(0);
    }
    void receberUmaConta() {
        QFETCH(qint64, total);
        QFETCH(qint64, jaRecebido);
        QFETCH(qint64, custo);
        QFETCH(qint64, comissao);
        QFETCH(qint64, valor);
        QFETCH(qint64, juros);
        QFETCH(qint64, recebidoDepois);
        QFETCH(qint64, vcusto);
        QFETCH(qint64, vcomissao);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The account is made with the defaults, client 7 and employee 3.
        const int codigo = conta(total, jaRecebido, custo, comissao);
        // The returned Lancado carries the key of the cash row this receipt made, which is checked
        // against the last row below.
        const Lancado l = receber(conexao(), comoLida(codigo),
                                  {c(valor), c(juros), QStringLiteral("DINHEIRO")}, AGORA);
        QCOMPARE(recebido(codigo), recebidoDepois);
        const auto conta = lerContaReceber(conexao(), codigo);
        // Receiving stamps the date of AGORA on the account as its receipt date.
        QCOMPARE(conta->dataRecebimento, AGORA.date());
        const sql::Linhas cx = ultimaLinhaDoCaixa();
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_CODIGO")).toInt(), l.codigo);
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_ENTRADA")), valor);
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_RJUROS")), juros);
        // A receipt books only money coming in, so the outgoing column stays zero.
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_SAIDA")), qint64(0));
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_VCUSTO")), vcusto);
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_VCOMISSAO")), vcomissao);
        // The stored balance is this row's net amount, since the cash book had no earlier row.
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_VATUAL")), valor + juros);
        // The employee here is the account's own REC_FUNCIONARIO. receberDoCliente instead books
        // the employee it is given.
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), 3);
        // Compared after trimming, so trailing blanks in the stored value do not matter.
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_CONTA")).toString().trimmed(), QStringLiteral("CREDIARIO"));
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_DOCUMENTO")).toString(), QStringLiteral("D1"));
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_FPAGAMENTO")).toString(), QStringLiteral("DINHEIRO"));
    }

    // Refused receipts change neither the account nor the cash book.
    void recusas_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("jaRecebido");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("juros");
        QTest::addColumn<QString>("forma");
        // The account is open for 10000 − 2000 = 8000, so 8001 is one centavo above what is owed.
        QTest::newRow("acima do devido") << qint64(10000) << qint64(2000) << qint64(8001) << qint64(0) << "DINHEIRO";
        // A zero principal is refused even when it comes with interest.
        QTest::newRow("zero") << qint64(10000) << qint64(0) << qint64(0) << qint64(100) << "DINHEIRO";
        QTest::newRow("negativo") << qint64(10000) << qint64(0) << qint64(-100) << qint64(0) << "DINHEIRO";
        QTest::newRow("juros negativos") << qint64(10000) << qint64(0) << qint64(100) << qint64(-1) << "DINHEIRO";
        QTest::newRow("sem forma de pagamento") << qint64(10000) << qint64(0) << qint64(100) << qint64(0) << "";
        // A settled account has nothing open, so even one centavo is above what is owed.
        QTest::newRow("já recebida") << qint64(10000) << qint64(10000) << qint64(1) << qint64(0) << "DINHEIRO";
    }
    void recusas() {
        QFETCH(qint64, total);
        QFETCH(qint64, jaRecebido);
        QFETCH(qint64, valor);
        QFETCH(qint64, juros);
        QFETCH(QString, forma);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int codigo = conta(total, jaRecebido);
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, receber(conexao(), comoLida(codigo), {c(valor), c(juros), forma}, AGORA));
        // Every refusal leaves the amount received as the account was made and the cash book
        // empty.
        QCOMPARE(recebido(codigo), jaRecebido);
        QCOMPARE(linhasDoCaixa(), 0);
    }

    // Two workstations received the same account: the second one, which read it before the
    // first received, is refused; one cash row, one receipt.
    void duasEstacoesRecebemAMesmaConta() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int codigo = conta(5000);
        {
            // A second connection to the same database file stands for another workstation. It is
            // made inside a block so that this local handle is gone before removeDatabase runs at
            // the end.
            QSqlDatabase outra = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("outra"));
            outra.setDatabaseName(pasta.banco());
            outra.setUserName(QStringLiteral("SYSDBA"));
            outra.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            QVERIFY2(outra.open(), qPrintable(outra.lastError().text()));
        }
        // Both workstations read the account before either one receives, so both snapshots show
        // nothing received.
        const ContaComoLida aqui = comoLida(codigo);
        const auto la = lerContaReceber(QStringLiteral("outra"), codigo);
        const ContaComoLida ali{codigo, la->conta.total, la->conta.recebido};
        // The first workstation settles the whole 50,00 by PIX with no interest.
        receber(QStringLiteral("outra"), ali, {c(5000), {}, QStringLiteral("PIX")}, AGORA);
        try {
            // This snapshot still shows 0 received, so the receipt must be refused rather than
            // booked a second time.
            receber(conexao(), aqui, {c(5000), {}, QStringLiteral("DINHEIRO")}, AGORA);
            QFAIL("a segunda estação recebeu a mesma conta");
        } catch (const plataforma::Recusa& r) {
            // The refusal text names another workstation as the cause.
            QVERIFY(r.texto().contains(QStringLiteral("outra estação")));
        }
        QCOMPARE(recebido(codigo), qint64(5000));
        QCOMPARE(linhasDoCaixa(), 1);
        // The connection is closed before it is removed, and removeDatabase is called after every
        // handle to it has gone out of scope.
        QSqlDatabase::database(QStringLiteral("outra"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("outra"));
    }

    // An account edited at one workstation while another received it: saving the edit is
    // refused, so the receipt is not undone.
    void editarNaoDesfazRecebimento() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int codigo = conta(10000);
        // The snapshot for the edit is taken before the receipt, as an editing screen opened
        // earlier would hold it.
        const ContaComoLida naEdicao = comoLida(codigo);
        receber(conexao(), comoLida(codigo), {c(10000), {}, QStringLiteral("DINHEIRO")}, AGORA);
        DadosDaConta d;
        d.conta = QStringLiteral("CREDIARIO");
        d.parcela = QStringLiteral("1/1");
        d.documento = QStringLiteral("D1-CORRIGIDO");
        d.cliente = 7;
        d.emissao = QDate(2026, 3, 1);
        d.horaEmissao = QTime(10, 0);
        d.vencimento = QDate(2026, 5, 1);
        d.total = c(10000);
        d.funcionario = 3;
        d.observacao = QStringLiteral("VENDA");
        // Saving with the old snapshot would write back a state that does not include the receipt,
        // so it is refused.
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, alterarContaReceber(conexao(), naEdicao, d));
        QCOMPARE(recebido(codigo), qint64(10000));
        // Read again, the edit goes through and keeps the amount received.
        alterarContaReceber(conexao(), comoLida(codigo), d);
        const auto depois = lerContaReceber(conexao(), codigo);
        QCOMPARE(depois->conta.documento, QStringLiteral("D1-CORRIGIDO"));
        QCOMPARE(depois->vencimento, QDate(2026, 5, 1));
        QCOMPARE(depois->conta.recebido, c(10000));
        // Deleted meanwhile: refused too.
        QVERIFY(apagarContaReceber(conexao(), codigo));
        QVERIFY(!apagarContaReceber(conexao(), codigo));
        // The old snapshot now points at a deleted account, and the edit is refused again.
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, alterarContaReceber(conexao(), naEdicao, d));
    }

    // Over a client's open accounts: oldest first, the interest only in the cash row, the
    // commission to the logged-in employee.
    void receberDoCliente_data() {
        QTest::addColumn<QList<qint64>>("totais");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("juros");
        QTest::addColumn<QList<qint64>>("recebidos");
        // The accounts share their dates, so the order here follows the order of insertion: 50,00
        // settles the first account and the other 50,00 goes to the second.
        QTest::newRow("50 e 80, recebe 100") << QList<qint64>{5000, 8000} << qint64(10000) << qint64(0) << QList<qint64>{5000, 5000};
        // 5000 + 8000 + 1 = 13001, the exact total open, settles all three, the one-centavo
        // account included.
        QTest::newRow("saldo exato quita todas") << QList<qint64>{5000, 8000, 1} << qint64(13001) << qint64(0) << QList<qint64>{5000, 8000, 1};
        // Unlike a single receipt, where interest counts toward settling, only the 30,00 of
        // principal reaches the accounts here. The 5,00 of interest appears in the cash row only.
        QTest::newRow("juros só no caixa") << QList<qint64>{5000, 8000} << qint64(3000) << qint64(500) << QList<qint64>{3000, 0};
    }
    void receberDoCliente() {
        QFETCH(QList<qint64>, totais);
        QFETCH(qint64, valor);
        QFETCH(qint64, juros);
        QFETCH(QList<qint64>, recebidos);
        teste::PastaPrograma pasta;
        pasta.conectar();
        QList<int> codigos;
        // Each account gets half its total as cost and a tenth as commission, both by integer
        // division. The one-centavo account gets 0 of each.
        for (qint64 t : totais) codigos << conta(t, 0, t / 2, t / 10, 7, 3);
        // An open account of client 8, which must stay untouched.
        const int deOutro = conta(9900, 0, 0, 0, 8);
        conta(1000, 1000, 0, 0, 7);  // already settled: untouched
        // Account name, document and observation of the single cash row, then the amount, interest
        // and payment method received.
        const QuitacaoDigitada d{QStringLiteral("RECEBIMENTOS"), QStringLiteral("R-9"),
                                 QStringLiteral("Recebimento de Valores do Cliente ANA"),
                                 {c(valor), c(juros), QStringLiteral("DINHEIRO")}};
        const RecebidoDoCliente r = financas::receberDoCliente(conexao(), 7, d, 42, AGORA);
        for (int i = 0; i < codigos.size(); ++i) QCOMPARE(recebido(codigos[i]), recebidos[i]);
        QCOMPARE(recebido(deOutro), qint64(0));
        // One receipt over several accounts makes a single cash row.
        QCOMPARE(linhasDoCaixa(), 1);
        const sql::Linhas cx = ultimaLinhaDoCaixa();
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_CODIGO")).toInt(), r.lancado.codigo);
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_ENTRADA")), valor);
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_RJUROS")), juros);
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_VATUAL")), valor + juros);
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), 42);
        QCOMPARE(cx.valor(0, QStringLiteral("CAIXA_DOCUMENTO")).toString(), QStringLiteral("R-9"));
        // Cost is half and commission a tenth of every account: each account's own share of
        // what it received, summed.
        qint64 somaCusto = 0, somaComissao = 0;
        for (int i = 0; i < totais.size(); ++i) {
            // Rounded for each account and then summed, as the cash row must be. For 50 and 80
            // receiving 100: cost 2500·5000/5000 + 4000·5000/8000 = 5000, and commission 500 +
            // 800·5000/8000 = 1000.
            somaCusto += std::llround(double(totais[i] / 2) * double(recebidos[i]) / double(totais[i]));
            somaComissao += std::llround(double(totais[i] / 10) * double(recebidos[i]) / double(totais[i]));
        }
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_VCUSTO")), somaCusto);
        QCOMPARE(cx.centavos(0, QStringLiteral("CAIXA_VCOMISSAO")), somaComissao);
    }

    void receberDoClienteRecusas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Both accounts belong to the default client 7, who has 130,00 open in all.
        const int a = conta(5000);
        const int b = conta(8000);
        const QuitacaoDigitada d{QStringLiteral("RECEBIMENTOS"), QStringLiteral("R-9"),
                                 QStringLiteral("OBS"), {c(13001), {}, QStringLiteral("DINHEIRO")}};
        // More than is open now (another workstation received part meanwhile).
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, financas::receberDoCliente(conexao(), 7, d, 1, AGORA));
        QuitacaoDigitada semJuros = d;
        // Negative interest is refused even with a valid amount.
        semJuros.quitacao = {c(100), c(-1), QStringLiteral("DINHEIRO")};
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, financas::receberDoCliente(conexao(), 7, semJuros, 1, AGORA));
        // A client with no open accounts.
        QuitacaoDigitada pouco = d;
        pouco.quitacao.valor = c(100);
        // Client 99 has no accounts, so even 1,00 is refused.
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, financas::receberDoCliente(conexao(), 99, pouco, 1, AGORA));
        QCOMPARE(recebido(a), qint64(0));
        QCOMPARE(recebido(b), qint64(0));
        QCOMPARE(linhasDoCaixa(), 0);
        // After the three refusals the client still has 130,00 open in 2 accounts.
        const AbertasDoCliente ab = abertasDoCliente(conexao(), 7);
        QCOMPARE(ab.aberto, c(13000));
        QCOMPARE(ab.quantidade, 2);
    }

    // A plan is stored whole; a failure on any instalment stores none.
    void gravarPlanoTudoOuNada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // 100,00 split in 3 monthly instalments, with 30,00 of cost and 10,00 of commission, the
        // first due on 31 January.
        const auto r = gerarPlano({c(10000), c(3000), c(1000), 3, QDate(2026, 1, 31), Ciclo::Mensal});
        PlanoAGravar p{QStringLiteral("CREDIARIO"), QStringLiteral("NF-1"), QStringLiteral("VENDA"), 7, 3,
                       std::get<std::vector<ParcelaDoPlano>>(r)};
        PlanoAGravar falho = p;
        falho.parcelas.back().rotulo = QStringLiteral("3/3-XX");  // longer than the column
        // Any exception is accepted, since the failure comes from the database column and not from
        // a refusal rule.
        QVERIFY_THROWS_EXCEPTION(std::exception, gravarPlano(conexao(), falho, AGORA));
        // Not even the first two instalments, which were valid, are stored.
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM RECEBER")).toInt(), 0);

        const std::vector<int> codigos = gravarPlano(conexao(), p, AGORA);
        QCOMPARE(int(codigos.size()), 3);
        const sql::Linhas l = sql::linhas(conexao(), QStringLiteral(
            "SELECT REC_PARCELA, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_CUSTO, REC_COMISSAO, "
            "REC_VR_RECEBIDO, REC_DT_EMISSAO FROM RECEBER ORDER BY REC_CODIGO"));
        const QStringList rotulos{"1/3", "2/3", "3/3"};
        // 31 January, 28 February, then 31 March: had each date been counted from the one before,
        // the third would be 28 March.
        const QList<QDate> datas{{2026, 1, 31}, {2026, 2, 28}, {2026, 3, 31}};
        // The totals add to 3335 + 3335 + 3330 = 10000 and the commissions to 333 + 333 + 334 =
        // 1000, so no centavo is lost in the split.
        const QList<qint64> totais{3335, 3335, 3330}, custos{1000, 1000, 1000}, comissoes{333, 333, 334};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(l.valor(i, QStringLiteral("REC_PARCELA")).toString(), rotulos[i]);
            QCOMPARE(l.valor(i, QStringLiteral("REC_DT_VENCIMENTO")).toDate(), datas[i]);
            QCOMPARE(l.centavos(i, QStringLiteral("REC_VR_TOTAL")), totais[i]);
            QCOMPARE(l.centavos(i, QStringLiteral("REC_VR_CUSTO")), custos[i]);
            QCOMPARE(l.centavos(i, QStringLiteral("REC_COMISSAO")), comissoes[i]);
            QCOMPARE(l.centavos(i, QStringLiteral("REC_VR_RECEBIDO")), qint64(0));
            // Each instalment's emission date is the day it was stored, not the first due date.
            QCOMPARE(l.valor(i, QStringLiteral("REC_DT_EMISSAO")).toDate(), AGORA.date());
        }
    }

    void jurosPropostos_data() {
        QTest::addColumn<qint64>("aberto");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<int>("dias");
        QTest::addColumn<qint64>("juros");
        // These expected values are what financas::jurosPropostos must return for this open
        // amount, rate text and number of days.
        QTest::newRow("300,00 a 2% por 10 dias") << qint64(30000) << "2" << 10 << qint64(197);
        QTest::newRow("vence hoje: nada") << qint64(30000) << "2" << 0 << qint64(0);
        // The rate text accepts a comma as the decimal separator.
        QTest::newRow("taxa com vírgula") << qint64(10000) << "2,5" << 1 << qint64(8);
        // A rate that is blank, not a number or negative proposes no interest.
        QTest::newRow("taxa vazia") << qint64(10000) << "" << 30 << qint64(0);
        QTest::newRow("taxa com letras") << qint64(10000) << "abc" << 30 << qint64(0);
        QTest::newRow("taxa negativa") << qint64(10000) << "-2" << 30 << qint64(0);
    }
    void jurosPropostos() {
        QFETCH(qint64, aberto);
        QFETCH(QString, taxa);
        QFETCH(int, dias);
        QFETCH(qint64, juros);
        QCOMPARE(financas::jurosPropostos(c(aberto), taxaDeJurosDoTexto(taxa), dias), c(juros));
        // diasDeAtraso takes the due date first and the reference day second.
        QCOMPARE(diasDeAtraso(QDate(2026, 3, 14), QDate(2026, 3, 14)), 0);
        QCOMPARE(diasDeAtraso(QDate(2026, 3, 13), QDate(2026, 3, 14)), 1);
        // A due date after the reference day counts as 0 days late, not −1.
        QCOMPARE(diasDeAtraso(QDate(2026, 3, 15), QDate(2026, 3, 14)), 0);
    }
};

VORN_TEST_MAIN(TesteReceber)
#include "tst_receber.moc"
