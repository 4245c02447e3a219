// The account services are written once and configured by a side's description: each case
// here runs on the receivables and on the payables, and checks what differs (the table, the
// direction of the cash row, the employee credited) against the real engine, to the centavo.
#include <QSqlDatabase>
#include <QSqlError>

#include "Consultas.h"
#include "DbError.h"
#include "Receber.h"
#include "TestePrograma.h"
#include "uBanco.h"

using namespace financas;

namespace {

QString conexao() { return TformBanco::CONEXAO_BANCO; }
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }
const QDateTime AGORA(QDate(2026, 3, 14), QTime(15, 9, 26));
const int kParte = 7;
const int kLogado = 5;

const DescricaoContas& lado(bool pagar) { return pagar ? contasAPagar() : contasAReceber(); }

// One open account of the party, issued on `dia` (the one stored first is settled first).
int conta(const DescricaoContas& d, qint64 total, qint64 custo = 0, QDate dia = QDate(2026, 3, 1),
          qint64 comissao = 0) {
    DadosDaConta n;
    n.conta = QStringLiteral("FORNECIMENTO");
    n.parcela = QStringLiteral("1/1");
    n.documento = QStringLiteral("NF-1");
    n.cliente = kParte;
    n.emissao = dia;
    n.horaEmissao = QTime(10, 0);
    n.vencimento = dia.addMonths(1);
    n.custo = c(custo);
    n.total = c(total);
    n.comissao = c(comissao);
    n.funcionario = 3;
    n.observacao = QStringLiteral("COMPRA");
    return incluirConta(d, conexao(), n);
}

qint64 quitado(const DescricaoContas& d, int codigo) {
    return Dinheiro::doBanco(sql::valor(conexao(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c")
                                                       .arg(d.quitado, d.tabela, d.chave),
                                        {{QStringLiteral("c"), codigo}}))
        .centavos();
}

int linhasDoCaixa() { return sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(); }

sql::Linhas ultimaLinhaDoCaixa() {
    return sql::linhas(conexao(), QStringLiteral("SELECT FIRST 1 * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
}

ContaComoLida comoLida(const DescricaoContas& d, int codigo, const QString& c = conexao()) {
    const auto l = lerConta(d, c, codigo);
    return {codigo, l->conta.total, l->conta.recebido};
}

// The cash row of a settlement: money in for a receipt, out for a payment.
void conferirCaixa(bool pagar, qint64 valor, qint64 juros, qint64 custo, qint64 saldo, int funcionario) {
    const sql::Linhas l = ultimaLinhaDoCaixa();
    QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_ENTRADA")), pagar ? 0 : valor);
    QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_SAIDA")), pagar ? valor : 0);
    QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_RJUROS")), pagar ? 0 : juros);
    QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_PJUROS")), pagar ? juros : 0);
    QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_VCUSTO")), custo);
    QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_VATUAL")), saldo);
    QCOMPARE(l.valor(0, QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), funcionario);
}

void ladosDosDados() {
    QTest::addColumn<bool>("pagar");
    QTest::newRow("receber") << false;
    QTest::newRow("pagar") << true;
}

}  // namespace

class TesteContasDosDoisLados : public QObject {
    Q_OBJECT

private slots:
    // A new account goes to its side's table, with what the side has: a payable has no
    // employee nor commission, and its document holds 10 characters, refused beyond.
    void incluir_data() { ladosDosDados(); }
    void incluir() {
        QFETCH(bool, pagar);
        const DescricaoContas& d = lado(pagar);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int codigo = conta(d, 12345, 4000);
        const auto lida = lerConta(d, conexao(), codigo);
        QVERIFY(lida);
        QCOMPARE(lida->conta.total, c(12345));
        QCOMPARE(lida->conta.custo, c(4000));
        QCOMPARE(lida->conta.recebido, c(0));
        QCOMPARE(lida->cliente.value_or(0), kParte);
        QCOMPARE(lida->conta.funcionario.has_value(), !pagar);
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM RECEBER")).toInt(), pagar ? 0 : 1);
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM PAGAR")).toInt(), pagar ? 1 : 0);
        QCOMPARE(contasEmUso(d, conexao()), QStringList{QStringLiteral("FORNECIMENTO")});
        DadosDaConta longo;
        longo.conta = QStringLiteral("X");
        longo.documento = QStringLiteral("12345678901");  // 11 characters
        longo.emissao = AGORA.date();
        longo.horaEmissao = AGORA.time();
        longo.total = c(100);
        if (pagar)
            QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, incluirConta(d, conexao(), longo));
        else
            QVERIFY(incluirConta(d, conexao(), longo) > 0);
    }

    // Settling one account: principal and interest settle it; the cash row goes in or out,
    // its cost pro-rated, and the balance moves by both. A payment is credited to the
    // logged-in employee, a receipt to the account's own.
    void quitarUma_data() { ladosDosDados(); }
    void quitarUma() {
        QFETCH(bool, pagar);
        const DescricaoContas& d = lado(pagar);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int codigo = conta(d, 20000, 11500);
        quitar(d, conexao(), comoLida(d, codigo), {c(10000), c(200), QStringLiteral("PIX")}, kLogado, AGORA);
        QCOMPARE(quitado(d, codigo), qint64(10200));
        conferirCaixa(pagar, 10000, 200, 5750, pagar ? -10200 : 10200, pagar ? kLogado : 3);
        const auto lida = lerConta(d, conexao(), codigo);
        QCOMPARE(lida->dataRecebimento, AGORA.date());
        // More than is open now (9.800) is refused, and nothing moves.
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, quitar(d, conexao(), comoLida(d, codigo),
                                                     {c(9801), {}, QStringLiteral("PIX")}, kLogado, AGORA));
        quitar(d, conexao(), comoLida(d, codigo), {c(9800), {}, QStringLiteral("PIX")}, kLogado, AGORA);
        QCOMPARE(quitado(d, codigo), qint64(20000));
        QCOMPARE(linhasDoCaixa(), 2);
        // Settled: refused with the side's text.
        try {
            quitar(d, conexao(), comoLida(d, codigo), {c(1), {}, QStringLiteral("PIX")}, kLogado, AGORA);
            QFAIL("uma conta quitada foi quitada de novo");
        } catch (const plataforma::Recusa& r) {
            QCOMPARE(r.texto(), d.jaQuitada);
        }
    }

    // Over a party's open accounts: oldest first, the interest in the cash row only, one
    // cash row for the whole amount; more than is open, or a party with nothing open, is
    // refused.
    void quitarDaParte_data() { ladosDosDados(); }
    void quitarDaParte() {
        QFETCH(bool, pagar);
        const DescricaoContas& d = lado(pagar);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int velha = conta(d, 3000, 3000, QDate(2026, 1, 10));
        const int nova = conta(d, 5000, 0, QDate(2026, 3, 10));
        const QuitacaoDigitada x{QStringLiteral("FORNECIMENTO"), QStringLiteral("NF-9"), QStringLiteral("ACERTO"),
                                 {c(4000), c(300), QStringLiteral("DINHEIRO")}};
        const RecebidoDoCliente r = financas::quitarDaParte(d, conexao(), kParte, x, kLogado, AGORA);
        QCOMPARE(r.contasAlteradas, 2);
        QCOMPARE(quitado(d, velha), qint64(3000));
        QCOMPARE(quitado(d, nova), qint64(1000));
        // Each account's own cost share: the older one settled whole (3.000), the newer
        // without cost.
        conferirCaixa(pagar, 4000, 300, 3000, pagar ? -4300 : 4300, kLogado);
        QCOMPARE(abertasDaParte(d, conexao(), kParte).aberto, c(4000));
        QuitacaoDigitada demais = x;
        demais.quitacao.valor = c(4001);
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, financas::quitarDaParte(d, conexao(), kParte, demais, kLogado, AGORA));
        try {
            financas::quitarDaParte(d, conexao(), 99, x, kLogado, AGORA);
            QFAIL("uma parte sem contas em aberto foi quitada");
        } catch (const plataforma::Recusa& e) {
            QCOMPARE(e.texto(), d.parteSemDebito);
        }
        QCOMPARE(linhasDoCaixa(), 1);
    }

    // Accounts of 50,00 (cost 10,00, no commission) and 80,00 (cost 20,00, commission 8,00
    // on receivables) settled by 100,00 then 30,00: each cash row carries each account's own
    // share, and the two add up to the accounts' cost and commission.
    void quitarDaParteRateiaPorConta_data() { ladosDosDados(); }
    void quitarDaParteRateiaPorConta() {
        QFETCH(bool, pagar);
        const DescricaoContas& d = lado(pagar);
        teste::PastaPrograma pasta;
        pasta.conectar();
        conta(d, 5000, 1000, QDate(2026, 1, 10));
        conta(d, 8000, 2000, QDate(2026, 1, 10), 800);
        const QStringList previstos{QStringLiteral("2250 500"), QStringLiteral("750 300")};
        QStringList vistos;
        for (qint64 valor : {10000, 3000}) {
            const QuitacaoDigitada x{QStringLiteral("FORNECIMENTO"), QStringLiteral("NF-9"), QStringLiteral("ACERTO"),
                                     {c(valor), {}, QStringLiteral("DINHEIRO")}};
            financas::quitarDaParte(d, conexao(), kParte, x, kLogado, AGORA);
            const sql::Linhas l = ultimaLinhaDoCaixa();
            vistos << QStringLiteral("%1 %2")
                          .arg(l.centavos(0, QStringLiteral("CAIXA_VCUSTO")))
                          .arg(l.centavos(0, QStringLiteral("CAIXA_VCOMISSAO")));
        }
        const QStringList semComissao{QStringLiteral("2250 0"), QStringLiteral("750 0")};
        QCOMPARE(vistos, pagar ? semComissao : previstos);
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT SUM(CAIXA_VCUSTO) FROM CAIXA")).toDouble(), 30.0);
        QCOMPARE(abertasDaParte(d, conexao(), kParte).quantidade, 0);
    }

    // Two workstations settle the same account at once: the second, which read it before
    // the first settled, is refused; one settlement, one cash row.
    void duasEstacoesQuitamAMesmaConta_data() { ladosDosDados(); }
    void duasEstacoesQuitamAMesmaConta() {
        QFETCH(bool, pagar);
        const DescricaoContas& d = lado(pagar);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int codigo = conta(d, 5000);
        {
            QSqlDatabase outra = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("outra"));
            outra.setDatabaseName(pasta.banco());
            outra.setUserName(QStringLiteral("SYSDBA"));
            outra.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            QVERIFY2(outra.open(), qPrintable(outra.lastError().text()));
        }
        const ContaComoLida aqui = comoLida(d, codigo);
        const ContaComoLida ali = comoLida(d, codigo, QStringLiteral("outra"));
        quitar(d, QStringLiteral("outra"), ali, {c(5000), {}, QStringLiteral("PIX")}, kLogado, AGORA);
        try {
            quitar(d, conexao(), aqui, {c(5000), {}, QStringLiteral("DINHEIRO")}, kLogado, AGORA);
            QFAIL("a segunda estação quitou a mesma conta");
        } catch (const plataforma::Recusa& r) {
            QVERIFY(r.texto().contains(QStringLiteral("outra estação")));
            QVERIFY(r.texto().contains(d.palavraQuitada));
        }
        QCOMPARE(quitado(d, codigo), qint64(5000));
        QCOMPARE(linhasDoCaixa(), 1);
        QSqlDatabase::database(QStringLiteral("outra"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("outra"));
    }

    // An account edited at one workstation while another settled it: saving the edit is
    // refused, so the settlement is not undone; read again, the edit keeps it.
    void editarNaoDesfazQuitacao_data() { ladosDosDados(); }
    void editarNaoDesfazQuitacao() {
        QFETCH(bool, pagar);
        const DescricaoContas& d = lado(pagar);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int codigo = conta(d, 10000);
        const ContaComoLida naEdicao = comoLida(d, codigo);
        quitar(d, conexao(), comoLida(d, codigo), {c(4000), {}, QStringLiteral("DINHEIRO")}, kLogado, AGORA);
        DadosDaConta e;
        e.conta = QStringLiteral("FORNECIMENTO");
        e.parcela = QStringLiteral("1/1");
        e.documento = QStringLiteral("NF-1B");
        e.cliente = kParte;
        e.emissao = QDate(2026, 3, 1);
        e.horaEmissao = QTime(10, 0);
        e.vencimento = QDate(2026, 5, 1);
        e.total = c(12000);
        e.funcionario = 3;
        e.observacao = QStringLiteral("COMPRA");
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, alterarConta(d, conexao(), naEdicao, e));
        QCOMPARE(quitado(d, codigo), qint64(4000));
        alterarConta(d, conexao(), comoLida(d, codigo), e);
        const auto depois = lerConta(d, conexao(), codigo);
        QCOMPARE(depois->conta.documento, QStringLiteral("NF-1B"));
        QCOMPARE(depois->conta.total, c(12000));
        QCOMPARE(depois->conta.recebido, c(4000));
        QVERIFY(apagarConta(d, conexao(), codigo));
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, alterarConta(d, conexao(), naEdicao, e));
    }

    // A payables plan is stored in centavos that add up to the bill: 100,00 in 3.
    void planoDePagarSomaAConta() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const DescricaoContas& d = contasAPagar();
        DadosDoPlano dp{c(10000), c(10000), {}, 3, QDate(2026, 1, 31), Ciclo::Mensal, d.parcelasAoCentavo};
        const auto plano = std::get<std::vector<ParcelaDoPlano>>(gerarPlano(dp));
        PlanoAGravar p{QStringLiteral("FORNECIMENTO"), QStringLiteral("NF-3"), QStringLiteral("COMPRA"), kParte, 0, plano};
        QCOMPARE(int(gravarPlano(d, conexao(), p, AGORA).size()), 3);
        const sql::Linhas l = sql::linhas(conexao(), QStringLiteral("SELECT PAG_PARCELA, PAG_VR_TOTAL, PAG_VR_CUSTO, PAG_VR_PAGO, "
                                                                    "PAG_DT_VENCIMENTO FROM PAGAR ORDER BY PAG_CODIGO"));
        const qint64 esperado[] = {3333, 3333, 3334};
        const QDate vencimentos[] = {QDate(2026, 1, 31), QDate(2026, 2, 28), QDate(2026, 3, 31)};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(l.valor(i, QStringLiteral("PAG_PARCELA")).toString().trimmed(), QStringLiteral("%1/3").arg(i + 1));
            QCOMPARE(l.centavos(i, QStringLiteral("PAG_VR_TOTAL")), esperado[i]);
            QCOMPARE(l.centavos(i, QStringLiteral("PAG_VR_CUSTO")), esperado[i]);
            QCOMPARE(l.centavos(i, QStringLiteral("PAG_VR_PAGO")), qint64(0));
            QCOMPARE(l.valor(i, QStringLiteral("PAG_DT_VENCIMENTO")).toDate(), vencimentos[i]);
        }
    }
};

VORN_TEST_MAIN(TesteContasDosDoisLados)
#include "tst_contasDosDoisLados.moc"
