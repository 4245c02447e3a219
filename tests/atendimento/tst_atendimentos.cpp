// The attendance's operations against the real engine: money to the centavo, finalization
// all or nothing and only once, stock moved with the items, stock entry all or nothing.
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>
#include <atomic>
#include <functional>

#include "Atendimentos.h"
#include "Consultas.h"
#include "DbError.h"
#include "Estoque.h"
#include "EtapasEsquema.h"
#include "FiltroCaixa.h"
#include "Identificadores.h"
#include "LeituraAtendimento.h"
#include "Quantidade.h"
#include "OutraConexao.h"
#include "TestePrograma.h"
#include "Transaction.h"
#include "uBanco.h"

using namespace atendimento;
using plataforma::DbError;

namespace {

// Every operation in this file runs on the program's main connection name, unless a test opens
// attachments of its own.
QString con() { return TformBanco::CONEXAO_BANCO; }
using teste::contar;
using teste::estoque;
// Money from whole centavos, so c(1001) is 10,01 and c(-1) is minus one centavo.
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }
// A fixed moment used as the start, as the finalization time and as the base of due dates, so
// stored dates compare exactly.
const QDateTime AGORA(QDate(2026, 3, 14), QTime(15, 9, 26));
// Employee code given as the one who finalized; the cash and receivable rows are checked for it.
constexpr int kLogado = 7;

// A NULL ATE_STATUS reads as 0 through toInt, so callers that need "no status" check isNull
// instead.
int status(int atendimento) {
    return sql::valor(con(), QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a"),
                      {{QStringLiteral("a"), atendimento}})
        .toInt();
}

// A salon with one client, one service at 10,01 and two products (one with controlled stock
// of 5, one without), and an appointment.
struct Salao {
    // Codes returned by the inserts below, used as keys by every test.
    int cliente = 0, servico = 0, controlado = 0, livre = 0, horario = 0;
    Salao() {
        cliente = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('MARIA DA SILVA') RETURNING CLI_CODIGO")).toInt();
        servico = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO) VALUES ('CORTE', 10.01) RETURNING SER_CODIGO")).toInt();
        // XAMPU has PRO_CON_ESTOQUE 1 and moves with sales. Its stock of 5 reads back as 5000 in
        // thousandths.
        controlado = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO PRODUTOS (PRO_NOME, PRO_BARRAS, PRO_P_VAREJO, PRO_CON_ESTOQUE, PRO_QTD_ESTOQUE) "
            "VALUES ('XAMPU', '789', 20.20, 1, 5) RETURNING PRO_CODIGO")).toInt();
        // CREME has PRO_CON_ESTOQUE 2, and its stock of 9 (9000) is expected never to move with a
        // sale.
        livre = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO PRODUTOS (PRO_NOME, PRO_BARRAS, PRO_P_VAREJO, PRO_CON_ESTOQUE, PRO_QTD_ESTOQUE) "
            "VALUES ('CREME', '790', 5, 2, 9) RETURNING PRO_CODIGO")).toInt();
        // An appointment with no professional. Its HAGE_STATUS starts at 1, reads 3 once an
        // attendance opens with it and 4 after finalization, as the tests check. Queries read it
        // without a WHERE because it is the only one.
        horario = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO HORARIOS_AGENDADOS (HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_DESCRICAO, HAGE_STATUS) "
            "VALUES ('2026-03-14', '15:00', '16:00', 'MARIA', 1) RETURNING HAGE_CODIGO")).toInt();
    }
    // The client's header with the default professional.
    Cabecalho cabecalho(bool comHorario = false) const {
        Cabecalho cab;
        cab.cliente = cliente;
        cab.nome = QStringLiteral("MARIA DA SILVA");
        // Professional 1 is the employee read back as "FUNCIONARIO PADRAO".
        cab.profissional = 1;
        if (comHorario) cab.horario = horario;
        return cab;
    }
    // Opens the attendance at AGORA. It is stored with kAberto, and with the appointment when
    // comHorario is set.
    int abrir(bool comHorario = false) const { return confirmarAtendimento(con(), cabecalho(comHorario), AGORA); }
};

// A deferred payment always gets the form "CONTAS À RECEBER", whatever forma says. Client 1 is the
// code the receivable checks expect.
NovoPagamento pagamento(qint64 centavos, bool receber, const QString& forma = QStringLiteral("DINHEIRO")) {
    NovoPagamento p;
    p.valor = c(centavos);
    p.forma = receber ? QStringLiteral("CONTAS À RECEBER") : forma;
    p.cliente = 1;
    p.nome = QStringLiteral("MARIA DA SILVA");
    p.receber = receber;
    return p;
}

// The discount is given in centavos; the time and the logged employee are fixed.
Finalizacao fim(int atendimento, qint64 desconto = 0) {
    Finalizacao f;
    f.atendimento = atendimento;
    f.desconto = c(desconto);
    f.funcionarioLogado = kLogado;
    f.quando = AGORA;
    return f;
}

// A save as the window makes it: what it read, with `mudar` applied.
int gravar(int atendimento, const std::function<void(ValoresEditaveis&)>& mudar,
           const ExtrasDaGravacao& extras = {}) {
    // Reads the stored editable values as a window would, copies them and applies mudar. Both
    // versions go to gravarAlteracoes, which writes only the columns that differ. The return value
    // is what gravarAlteracoes returns; clienteTrocadoMoveSeusPagamentos checks it as the number
    // of payments moved.
    const ValoresEditaveis antes = ler(con(), atendimento).editaveis();
    ValoresEditaveis depois = antes;
    mudar(depois);
    return gravarAlteracoes(con(), atendimento, antes, depois, extras);
}
// A save with nothing changed.
void nada(ValoresEditaveis&) {}

using teste::OutraConexao;

// Every thread is started before any is waited on, so the tasks really overlap. Each wait has no
// time limit, and each thread is deleted after its own wait.
void emParalelo(const std::vector<std::function<void()>>& tarefas) {
    std::vector<QThread*> threads;
    for (const auto& t : tarefas) threads.push_back(QThread::create(t));
    for (QThread* t : threads) t->start();
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
}

}  // namespace

class TesteAtendimentos : public QObject {
    Q_OBJECT

private slots:
    // Quantities are in thousandths and values in centavos; -1 stands for a refusal (an empty
    // optional).
    void quantidadesEValores_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("quantidade");  // -1: refused
        QTest::addColumn<qint64>("valor");       // -1: refused
        // "2" parses as 2000 thousandths and as 200 centavos.
        QTest::newRow("inteiro") << "2" << qint64(2000) << qint64(200);
        QTest::newRow("fração") << "2,5" << qint64(2500) << qint64(250);
        // Three decimals fit a quantity (0,125 becomes 125) but not a value, which allows two.
        QTest::newRow("três casas") << "0,125" << qint64(125) << qint64(-1);
        QTest::newRow("quatro casas") << "1,0001" << qint64(-1) << qint64(-1);
        // A dot is taken as the decimal mark for a quantity only.
        QTest::newRow("ponto") << "1.5" << qint64(1500) << qint64(-1);
        QTest::newRow("letras") << "2a" << qint64(-1) << qint64(-1);
        QTest::newRow("vírgula só") << "," << qint64(-1) << qint64(-1);
        QTest::newRow("sinal só") << "-" << qint64(-1) << qint64(-1);
        QTest::newRow("vazio") << "" << qint64(-1) << qint64(-1);
        // Both parsers accept a leading minus sign.
        QTest::newRow("negativo") << "-3,5" << qint64(-3500) << qint64(-350);
    }
    void quantidadesEValores() {
        QFETCH(QString, texto);
        QFETCH(qint64, quantidade);
        QFETCH(qint64, valor);
        const auto q = quantidadeDeTexto(texto);
        QCOMPARE(q ? *q : qint64(-1), quantidade);
        const auto v = valorDeTexto(texto);
        QCOMPARE(v ? v->centavos() : qint64(-1), valor);
        // A quantity printed back to text must parse to the same number.
        if (q) QCOMPARE(quantidadeDeTexto(textoDaQuantidade(*q)), q);
    }

    // The unit price times thousandths, divided by 1000, rounded half away from zero.
    void totalDaLinhaArredondaMeioParaLonge_data() {
        QTest::addColumn<qint64>("quantidade");
        QTest::addColumn<qint64>("unitario");
        QTest::addColumn<qint64>("total");
        // 2500 × 1001 = 2 502 500; divided by 1000 that is 2502,5, rounded to 2503.
        QTest::newRow("2,5 x 10,01") << qint64(2500) << qint64(1001) << qint64(2503);
        QTest::newRow("1 x 10,01") << qint64(1000) << qint64(1001) << qint64(1001);
        // 333 × 10 / 1000 = 3,33, which rounds to 3.
        QTest::newRow("0,333 x 0,10") << qint64(333) << qint64(10) << qint64(3);
        // 500 × 1 / 1000 = 0,5, which rounds up to 1; 499 gives 0,499, which rounds to 0.
        QTest::newRow("meio centavo") << qint64(500) << qint64(1) << qint64(1);
        QTest::newRow("abaixo do meio") << qint64(499) << qint64(1) << qint64(0);
        QTest::newRow("preço zero") << qint64(3000) << qint64(0) << qint64(0);
    }
    void totalDaLinhaArredondaMeioParaLonge() {
        QFETCH(qint64, quantidade);
        QFETCH(qint64, unitario);
        QFETCH(qint64, total);
        QCOMPARE(totalDaLinha(quantidade, c(unitario)).centavos(), total);
    }

    // Each way of paying, finalized: the rows in the cash book and the receivables.
    void finalizacao_data() {
        // Cash payments in centavos; each becomes a CAIXA row.
        QTest::addColumn<QList<qint64>>("agora");
        // Deferred payments in centavos; each becomes a RECEBER row.
        QTest::addColumn<QList<qint64>>("depois");
        QTest::addColumn<qint64>("desconto");
        QTest::addColumn<bool>("comItens");
        // An empty recusa means the finalization must go through; otherwise it is the expected
        // refusal text.
        QTest::addColumn<QString>("recusa");
        // Items: 2,5 x 10,01 = 25,03 plus 2 x 20,20 = 40,40: 65,43.
        QTest::newRow("tudo agora") << QList<qint64>{1010, 2020, 3513} << QList<qint64>{} << qint64(0) << true << QString();
        QTest::newRow("tudo a receber") << QList<qint64>{} << QList<qint64>{6543} << qint64(0) << true << QString();
        QTest::newRow("misto") << QList<qint64>{4000} << QList<qint64>{2543} << qint64(0) << true << QString();
        // No items and no payments: a total of zero still finalizes.
        QTest::newRow("total zero sem pagamentos") << QList<qint64>{} << QList<qint64>{} << qint64(0) << false << QString();
        // A discount equal to the subtotal leaves a total of zero with nothing to pay.
        QTest::newRow("desconto igual ao subtotal") << QList<qint64>{} << QList<qint64>{} << qint64(6543) << true << QString();
        // 60,00 paid out of 65,43 leaves 5,43 unpaid.
        QTest::newRow("falta pagar") << QList<qint64>{6000} << QList<qint64>{} << qint64(0) << true << mensagens::faltaPagamento();
        // 65,43 paid against a total of 65,43 - 1,00 = 64,43 leaves a remaining amount of -1,00.
        QTest::newRow("restante negativo") << QList<qint64>{6543} << QList<qint64>{} << qint64(100) << true << mensagens::valoresNegativos();
        QTest::newRow("desconto maior que o subtotal") << QList<qint64>{} << QList<qint64>{} << qint64(7000) << true << mensagens::valoresNegativos();
    }
    void finalizacao() {
        QFETCH(QList<qint64>, agora);
        QFETCH(QList<qint64>, depois);
        QFETCH(qint64, desconto);
        QFETCH(bool, comItens);
        QFETCH(QString, recusa);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a = s.abrir(true);
        // Opening with the appointment has already moved it to 3.
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS")).toInt(), 3);
        if (comItens) {
            adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 2500, c(1001)});
            adicionarProduto(con(), a, {s.controlado, QStringLiteral("XAMPU"), 2000, c(2020)});
        }
        for (qint64 v : agora) adicionarPagamento(con(), a, pagamento(v, false), {}, {});
        for (qint64 v : depois) adicionarPagamento(con(), a, pagamento(v, true), {}, {});
        Finalizacao f = fim(a, desconto);
        // On a refusal nothing may be written: the status stays open and both books stay empty.
        if (!recusa.isEmpty()) {
            try {
                finalizarAtendimento(con(), f);
                QFAIL("a finalização foi aceita");
            } catch (const Recusa& r) {
                QCOMPARE(r.texto(), recusa);
            }
            QCOMPARE(status(a), kAberto);
            QCOMPARE(contar(QStringLiteral("CAIXA")) + contar(QStringLiteral("RECEBER")), 0);
            return;
        }
        // The returned codes hold one CAIXA row per cash payment and one RECEBER row per deferred
        // one.
        const Finalizado feito = finalizarAtendimento(con(), f);
        QCOMPARE(status(a), kFinalizado);
        QCOMPARE(int(feito.caixa.size()), agora.size());
        QCOMPARE(int(feito.receber.size()), depois.size());
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS")).toInt(), 4);
        const sql::Linhas cx = sql::linhas(con(), QStringLiteral(
            "SELECT CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_ENTRADA, CAIXA_VCOMISSAO, CAIXA_FUNCIONARIO, "
            "CAIXA_VPAGAMENTO, CAIXA_OBS, CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO"));
        // Rows come in payment order, and CAIXA_VATUAL is the running balance. For "tudo agora"
        // that is 1010, 3030 and 6543.
        QCOMPARE(cx.quantidade(), agora.size());
        qint64 saldo = 0;
        for (int i = 0; i < cx.quantidade(); ++i) {
            saldo += agora[i];
            QCOMPARE(cx.valor(i, QStringLiteral("CAIXA_CONTA")).toString(), QStringLiteral("ATENDIMENTO"));
            QCOMPARE(cx.valor(i, QStringLiteral("CAIXA_DOCUMENTO")).toString(), QString::number(a));
            QCOMPARE(cx.centavos(i, QStringLiteral("CAIXA_ENTRADA")), agora[i]);
            QCOMPARE(cx.centavos(i, QStringLiteral("CAIXA_VCOMISSAO")), qint64(0));
            QCOMPARE(cx.valor(i, QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), kLogado);
            QCOMPARE(cx.valor(i, QStringLiteral("CAIXA_VPAGAMENTO")).toInt(), a);
            QCOMPARE(cx.centavos(i, QStringLiteral("CAIXA_VATUAL")), saldo);
            QCOMPARE(cx.valor(i, QStringLiteral("CAIXA_OBS")).toString(),
                     QStringLiteral("Referente ao atendimento N°%1 do cliente MARIA DA SILVA (1)").arg(a));
        }
        // A plain deferred payment gives one receivable: instalment "1/1", due seven days after
        // AGORA, nothing received yet.
        const sql::Linhas rc = sql::linhas(con(), QStringLiteral(
            "SELECT REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO, "
            "REC_DT_VENCIMENTO, REC_DT_RECEBIMENTO, REC_FUNCIONARIO FROM RECEBER ORDER BY REC_CODIGO"));
        QCOMPARE(rc.quantidade(), depois.size());
        for (int i = 0; i < rc.quantidade(); ++i) {
            QCOMPARE(rc.valor(i, QStringLiteral("REC_CONTA")).toString().trimmed(), QStringLiteral("ATENDIMENTO"));
            QCOMPARE(rc.valor(i, QStringLiteral("REC_PARCELA")).toString(), QStringLiteral("1/1"));
            QCOMPARE(rc.valor(i, QStringLiteral("REC_DOCUMENTO")).toString(), QString::number(a));
            QCOMPARE(rc.centavos(i, QStringLiteral("REC_VR_TOTAL")), depois[i]);
            QCOMPARE(rc.centavos(i, QStringLiteral("REC_VR_RECEBIDO")), qint64(0));
            QCOMPARE(rc.valor(i, QStringLiteral("REC_DT_VENCIMENTO")).toDate(), AGORA.date().addDays(7));
            QVERIFY(rc.valor(i, QStringLiteral("REC_DT_RECEBIMENTO")).isNull());
            QCOMPARE(rc.valor(i, QStringLiteral("REC_FUNCIONARIO")).toInt(), kLogado);
        }
        // The subtotal is 6543 with items and 0 without; the total is the subtotal less the
        // discount.
        const sql::Linhas ate = sql::linhas(con(), QStringLiteral("SELECT ATE_SUBTOTAL, ATE_TOTAL FROM ATENDIMENTOS"));
        QCOMPARE(ate.centavos(0, QStringLiteral("ATE_SUBTOTAL")), comItens ? qint64(6543) : qint64(0));
        QCOMPARE(ate.centavos(0, QStringLiteral("ATE_TOTAL")), (comItens ? qint64(6543) : qint64(0)) - desconto);
    }

    // A deferred payment in instalments becomes its plan at the finalization: five-centavo
    // instalments, the last taking the remainder, due dates from the chosen first date (or
    // from the finalization's day) by the cycle, each receivable linked to the attendance.
    // A plan that cannot be made is refused when the payment is added, and again at the
    // finalization, which then writes nothing.
    void crediarioEmParcelas_data() {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<int>("parcelas");
        // An invalid date means no first due date was chosen, so dates count from the
        // finalization's day.
        QTest::addColumn<QDate>("primeiro");  // invalid: none chosen
        QTest::addColumn<QString>("ciclo");
        QTest::addColumn<QList<qint64>>("totais");
        QTest::addColumn<QList<QDate>>("vencimentos");
        const QDate d = AGORA.date();
        // 150,00 in 3 gives 50,00 each, due one, two and three months after AGORA.
        QTest::newRow("150,00 em 3") << qint64(15000) << 3 << QDate() << "MENSAL" << QList<qint64>{5000, 5000, 5000}
                                     << QList<QDate>{d.addMonths(1), d.addMonths(2), d.addMonths(3)};
        // 100,00 / 3 = 33,33…; the instalments come to 33,35, and the last takes the rest: 100,00
        // - 66,70 = 33,30.
        QTest::newRow("100,00 em 3: a última leva o resto")
            << qint64(10000) << 3 << QDate() << "MENSAL" << QList<qint64>{3335, 3335, 3330}
            << QList<QDate>{d.addMonths(1), d.addMonths(2), d.addMonths(3)};
        // A single instalment is due in seven days, like a plain receivable.
        QTest::newRow("uma parcela: 1/1 em 7 dias") << qint64(2543) << 1 << QDate() << "MENSAL" << QList<qint64>{2543}
                                                    << QList<QDate>{d.addDays(7)};
        // Biweekly steps of 14 days from 1 April: 1, 15 and 29 April.
        QTest::newRow("primeiro vencimento escolhido, quinzenal")
            << qint64(9000) << 3 << QDate(2026, 4, 1) << "QUINZENAL" << QList<qint64>{3000, 3000, 3000}
            << QList<QDate>{QDate(2026, 4, 1), QDate(2026, 4, 15), QDate(2026, 4, 29)};
        // 31 March plus a month falls on 30 April, the last day of that month.
        QTest::newRow("fim de mês") << qint64(20000) << 2 << QDate(2026, 3, 31) << "MENSAL" << QList<qint64>{10000, 10000}
                                    << QList<QDate>{QDate(2026, 3, 31), QDate(2026, 4, 30)};
        // 0,10 cannot be split into three five-centavo instalments, so the plan is refused.
        QTest::newRow("0,10 em 3: recusado") << qint64(10) << 3 << QDate() << "MENSAL" << QList<qint64>{}
                                             << QList<QDate>{};
        QTest::newRow("100 parcelas: recusado") << qint64(100000) << 100 << QDate() << "MENSAL" << QList<qint64>{}
                                                << QList<QDate>{};
    }
    void crediarioEmParcelas() {
        QFETCH(qint64, valor);
        QFETCH(int, parcelas);
        QFETCH(QDate, primeiro);
        QFETCH(QString, ciclo);
        QFETCH(QList<qint64>, totais);
        QFETCH(QList<QDate>, vencimentos);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a = s.abrir(true);
        adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 1000, c(valor)});
        NovoPagamento p = pagamento(valor, true);
        p.crediario.parcelas = parcelas;
        if (primeiro.isValid()) p.crediario.primeiroVencimento = primeiro;
        p.crediario.ciclo = ciclo;
        // An empty totais marks a refused plan. planoDoCrediario must return a Recusa, and adding
        // the payment must throw the same text, checked once for the type and once more for the
        // text.
        if (totais.isEmpty()) {
            const auto plano = planoDoCrediario(c(valor), p.crediario, AGORA.date());
            QVERIFY(std::holds_alternative<Recusa>(plano));
            const QString texto = std::get<Recusa>(plano).texto();
            QVERIFY_THROWS_EXCEPTION(Recusa, adicionarPagamento(con(), a, p, {}, {}));
            try {
                adicionarPagamento(con(), a, p, {}, {});
            } catch (const Recusa& r) {
                QCOMPARE(r.texto(), texto);
            }
            // The refused payment left no row.
            QCOMPARE(contar(QStringLiteral("ATENDIMENTOS_PAGAMENTOS")), 0);
            // Stored so by other means (an older version, another tool): the finalization
            // refuses it with the same text and writes nothing.
            p.crediario.parcelas = 1;
            adicionarPagamento(con(), a, p, {}, {});
            teste::executar(QStringLiteral("UPDATE ATENDIMENTOS_PAGAMENTOS SET APAG_PARCELAS = %1").arg(parcelas));
            try {
                finalizarAtendimento(con(), fim(a));
                QFAIL("a finalização foi aceita");
            } catch (const Recusa& r) {
                QCOMPARE(r.texto(), texto);
            }
            QCOMPARE(status(a), kAberto);
            QCOMPARE(contar(QStringLiteral("CAIXA")) + contar(QStringLiteral("RECEBER")), 0);
            // The refused finalization also left the appointment at 3.
            QCOMPARE(sql::valor(con(), QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS")).toInt(), 3);
            return;
        }
        adicionarPagamento(con(), a, p, {}, {});
        // The choices are on the payment row, for a finalization on another day or workstation.
        const PagamentoGravado gravado = pagamentosDoAtendimento(con(), a).at(0);
        QVERIFY(gravado.receber());
        QCOMPARE(gravado.crediario, p.crediario);
        const Finalizado feito = finalizarAtendimento(con(), fim(a));
        QCOMPARE(int(feito.receber.size()), parcelas);
        QVERIFY(feito.caixa.empty());
        const sql::Linhas rc = sql::linhas(con(), QStringLiteral(
            "SELECT REC_CODIGO, REC_PARCELA, REC_DOCUMENTO, REC_ATENDIMENTO, REC_CLIENTE, REC_VR_TOTAL, REC_VR_CUSTO, "
            "REC_COMISSAO, REC_VR_RECEBIDO, REC_DT_EMISSAO, REC_DT_VENCIMENTO FROM RECEBER ORDER BY REC_CODIGO"));
        QCOMPARE(rc.quantidade(), parcelas);
        qint64 soma = 0;
        for (int i = 0; i < rc.quantidade(); ++i) {
            // The returned receivable codes come in REC_CODIGO order, one per instalment.
            QCOMPARE(rc.valor(i, QStringLiteral("REC_CODIGO")).toInt(), feito.receber[size_t(i)]);
            QCOMPARE(rc.valor(i, QStringLiteral("REC_PARCELA")).toString(), QStringLiteral("%1/%2").arg(i + 1).arg(parcelas));
            QCOMPARE(rc.valor(i, QStringLiteral("REC_DOCUMENTO")).toString(), QString::number(a));
            QCOMPARE(rc.valor(i, QStringLiteral("REC_ATENDIMENTO")).toInt(), a);
            QCOMPARE(rc.valor(i, QStringLiteral("REC_CLIENTE")).toInt(), 1);
            QCOMPARE(rc.centavos(i, QStringLiteral("REC_VR_TOTAL")), totais[i]);
            QCOMPARE(rc.centavos(i, QStringLiteral("REC_VR_CUSTO")), qint64(0));
            QCOMPARE(rc.centavos(i, QStringLiteral("REC_COMISSAO")), qint64(0));
            QCOMPARE(rc.centavos(i, QStringLiteral("REC_VR_RECEBIDO")), qint64(0));
            QCOMPARE(rc.valor(i, QStringLiteral("REC_DT_EMISSAO")).toDate(), AGORA.date());
            QCOMPARE(rc.valor(i, QStringLiteral("REC_DT_VENCIMENTO")).toDate(), vencimentos[i]);
            soma += rc.centavos(i, QStringLiteral("REC_VR_TOTAL"));
        }
        // The instalments add up to the payment to the centavo.
        QCOMPARE(soma, valor);
        // The payment documents print exactly these receivables.
        const Consulta doc = consultaDasParcelas(a);
        QCOMPARE(sql::linhas(con(), doc.sql, doc.valores).quantidade(), parcelas);
    }

    // Payments are checked against the stored figures: exact cents add up, more than the
    // remaining amount and anything once it is paid are refused.
    void pagamentosConferidos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a = s.abrir();
        // 3 × 10,10 = 30,30.
        adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 3000, c(1010)});  // 30,30
        // Returns an empty string when refused with the expected text, "aceito" when stored, and
        // otherwise the other refusal text. A failed comparison against empty then shows what
        // happened instead.
        const auto recusado = [&](qint64 v, const QString& texto) {
            try {
                adicionarPagamento(con(), a, pagamento(v, false), {}, {});
                return QStringLiteral("aceito");
            } catch (const Recusa& r) {
                return r.texto() == texto ? QString() : r.texto();
            }
        };
        // Zero and negative amounts ask for a value; 3031 is one centavo over the 30,30 owed.
        QCOMPARE(recusado(0, mensagens::informeValorPago()), QString());
        QCOMPARE(recusado(-100, mensagens::informeValorPago()), QString());
        QCOMPARE(recusado(3031, mensagens::valorMaiorQueRestante()), QString());
        adicionarPagamento(con(), a, pagamento(1010, false), {}, {});
        adicionarPagamento(con(), a, pagamento(2020, false), {}, {});
        // 10,10 + 20,20 pays all 30,30, so even one centavo more is refused.
        QCOMPARE(recusado(1, mensagens::valoresSuficientes()), QString());
        QVERIFY(totaisDoBanco(con(), a, {}, {}).restante.zero());
        // A discount typed after paying makes the remaining amount negative.
        QCOMPARE(totaisDoBanco(con(), a, c(100), {}).restante.centavos(), qint64(-100));
        finalizarAtendimento(con(), fim(a));
        QCOMPARE(contar(QStringLiteral("CAIXA")), 2);
    }

    // A payment whose PIX code was shown books the code's identifier on its cash row, where
    // the cash book's filter finds it; a PIX payment whose code was never shown, and a deferred
    // one, book none. An identifier that names nothing is refused.
    void identificadorPixVaiAoCaixa() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a = s.abrir();
        adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 3000, c(1010)});  // 30,30
        // The identifier derived from this attendance's code is the only one accepted below.
        const QString id = pix::identificadorDoAtendimento(a);
        // Three identifiers that name nothing: the no-identifier value, a short text and 26
        // letters. Each must be refused.
        for (const QString& ruim : {pix::semIdentificador(), QStringLiteral("ATE-1"), QString(26, QLatin1Char('A'))}) {
            NovoPagamento p = pagamento(1000, false, QStringLiteral("PIX"));
            p.pixId = ruim;
            QVERIFY_THROWS_EXCEPTION(Recusa, adicionarPagamento(con(), a, p, {}, {}));
        }
        NovoPagamento mostrado = pagamento(1000, false, QStringLiteral("PIX"));
        mostrado.pixId = id;
        adicionarPagamento(con(), a, mostrado, {}, {});
        // A PIX payment with no pixId set stores an empty identifier.
        adicionarPagamento(con(), a, pagamento(1010, false, QStringLiteral("PIX")), {}, {});
        NovoPagamento aPrazo = pagamento(1020, true);
        aPrazo.pixId = id;
        // The deferred payment carries the identifier, yet it is stored empty.
        adicionarPagamento(con(), a, aPrazo, {}, {});
        const auto gravados = pagamentosDoAtendimento(con(), a);
        QCOMPARE(gravados.size(), size_t(3));
        QCOMPARE(gravados[0].pixId, id);
        QCOMPARE(gravados[1].pixId, QString());
        QCOMPARE(gravados[2].pixId, QString());

        const Finalizado feito = finalizarAtendimento(con(), fim(a));
        // The deferred payment gives no cash row, leaving two: the first with the identifier, the
        // second NULL.
        QCOMPARE(feito.caixa.size(), size_t(2));
        const auto pixDe = [](int caixa) {
            return sql::valor(con(), QStringLiteral("SELECT CAIXA_PIX_ID FROM CAIXA WHERE CAIXA_CODIGO = :c"),
                              {{QStringLiteral("c"), caixa}});
        };
        QCOMPARE(pixDe(feito.caixa[0]).toString(), id);
        QVERIFY(pixDe(feito.caixa[1]).isNull());
        QVariantMap v;
        // The cash filter built from the identifier finds only the first row, the one with 10,00.
        const financas::ConsultaCaixa achadas = financas::consultaCaixa(financas::FiltroCaixa::identificadorPix(id));
        const sql::Linhas l = sql::linhas(con(), achadas.sqlComNomes(&v), v);
        QCOMPARE(l.quantidade(), 1);
        QCOMPARE(l.valor(0, QStringLiteral("CAIXA_CODIGO")).toInt(), feito.caixa[0]);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_ENTRADA")), 1000);
    }

    // Notes longer than their column are refused whole with a message, at every save that
    // writes them (the header, a change, the finalization); 255 characters are kept whole.
    void observacoesLongasRecusadas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        // One character over the column: 256.
        const QString longa(kTamanhoObservacao + 1, QLatin1Char('x'));
        const QString texto = QStringLiteral("As observações têm 256 caracteres; este campo aceita 255.");
        // Returns the refusal text, or "(aceito)" when the operation went through.
        auto recusa = [&](auto&& operacao) -> QString {
            try {
                operacao();
            } catch (const Recusa& r) {
                return r.texto();
            }
            return QStringLiteral("(aceito)");
        };
        Cabecalho cab;
        cab.cliente = s.cliente;
        cab.nome = QStringLiteral("MARIA");
        cab.observacao = longa;
        // The header is refused before anything is inserted, so no attendance row exists.
        QCOMPARE(recusa([&] { gravarCabecalho(con(), cab); }), texto);
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS")), 0);
        const int a = s.abrir();
        QCOMPARE(recusa([&] { gravar(a, [&](ValoresEditaveis& v) { v.observacao = longa; }); }), texto);
        Finalizacao f = fim(a);
        f.observacao = longa;
        QCOMPARE(recusa([&] { finalizarAtendimento(con(), f); }), texto);
        // The refused finalization leaves the attendance open.
        QCOMPARE(status(a), kAberto);
        // Exactly the column's length is stored and read back whole.
        const QString inteira(kTamanhoObservacao, QLatin1Char('y'));
        gravar(a, [&](ValoresEditaveis& v) { v.observacao = inteira; });
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_OBS FROM ATENDIMENTOS")).toString(), inteira);
    }

    // A failure while booking the second payment leaves the attendance open and nothing
    // booked, received or moved.
    void falhaNoSegundoLancamentoDesfazTudo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a = s.abrir(true);
        // 30,30 owed: 10,00 deferred, then 10,10 and 10,20 in cash.
        adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 3000, c(1010)});
        adicionarPagamento(con(), a, pagamento(1000, true), {}, {});
        adicionarPagamento(con(), a, pagamento(1010, false), {}, {});
        adicionarPagamento(con(), a, pagamento(1020, false), {}, {});
        // The test trigger raises on the CAIXA insert of 10,20, the second cash row. Zero rows in
        // every book afterwards shows that the rows written before it were undone with it.
        teste::executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha de teste'"));
        teste::executar(QStringLiteral(
            "CREATE TRIGGER CAIXA_FALHA FOR CAIXA ACTIVE BEFORE INSERT POSITION 100 AS BEGIN "
            "IF (NEW.CAIXA_ENTRADA = 10.20) THEN EXCEPTION E_TESTE; END"));
        // The engine's exception reaches the caller as DbError, not as a Recusa.
        QVERIFY_THROWS_EXCEPTION(DbError, finalizarAtendimento(con(), fim(a)));
        QCOMPARE(status(a), kAberto);
        QCOMPARE(contar(QStringLiteral("CAIXA")), 0);
        QCOMPARE(contar(QStringLiteral("RECEBER")), 0);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS")).toInt(), 3);
        teste::executar(QStringLiteral("DROP TRIGGER CAIXA_FALHA"));
        // With the trigger dropped, the same finalization books two cash rows and one receivable.
        finalizarAtendimento(con(), fim(a));
        QCOMPARE(contar(QStringLiteral("CAIXA")), 2);
        QCOMPARE(contar(QStringLiteral("RECEBER")), 1);
    }

    // Two workstations finalize the same attendance at once: it is booked once, and the
    // other is told it was finalized.
    void finalizacaoDuplaLancaUmaVez() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a = s.abrir();
        adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 1000, c(1001)});
        adicionarPagamento(con(), a, pagamento(1001, false), {}, {});
        // The main connection is closed while the two threads race on attachments of their own.
        formBanco->Banco().close();
        std::atomic<int> feitos{0}, recusados{0}, outros{0};
        // Each call returns a task that finalizes on the connection it names. Any outcome other
        // than success or the "already finalized" refusal lands in outros, including a failed
        // open.
        const auto estacao = [&](const QString& nome) {
            return [&, nome] {
                OutraConexao o(nome, pasta.banco());
                if (!o.ok()) { ++outros; return; }
                try {
                    finalizarAtendimento(nome, fim(a));
                    ++feitos;
                } catch (const Recusa& r) {
                    if (r.texto() == mensagens::jaFinalizado()) ++recusados; else ++outros;
                } catch (const DbError&) {
                    ++outros;
                }
            };
        };
        emParalelo({estacao(QStringLiteral("E1")), estacao(QStringLiteral("E2"))});
        // The main connection is reopened before the counts are read.
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(outros.load(), 0);
        QCOMPARE(feitos.load(), 1);
        QCOMPARE(recusados.load(), 1);
        QCOMPARE(contar(QStringLiteral("CAIXA")), 1);
        // Later, a window opened before: nothing it does reaches the finalized attendance.
        QVERIFY_THROWS_EXCEPTION(Recusa, finalizarAtendimento(con(), fim(a)));
        QVERIFY_THROWS_EXCEPTION(Recusa, anotarFim(con(), a, AGORA));
        QVERIFY_THROWS_EXCEPTION(Recusa, adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 1000, c(1)}));
        QVERIFY_THROWS_EXCEPTION(Recusa, removerPagamento(con(), a, 1));
        QVERIFY_THROWS_EXCEPTION(Recusa, cancelarAtendimento(con(), a));
        QCOMPARE(status(a), kFinalizado);
        QCOMPARE(contar(QStringLiteral("CAIXA")), 1);
        // The refused adicionarServico left the single service line.
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS_SERVICOS")), 1);
    }

    // A header stored by "Fechar Janela" has no status: it is still open, and its changes
    // write only the columns given.
    void cabecalhoSemStatusEAlteracoesParciais() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        Cabecalho cab;
        cab.cliente = s.cliente;
        cab.nome = QStringLiteral("MARIA");
        // gravarCabecalho stores the row with neither a status nor a start.
        const int a = gravarCabecalho(con(), cab);
        QVERIFY(sql::valor(con(), QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS")).isNull());
        QVERIFY(sql::valor(con(), QStringLiteral("SELECT ATE_INICIO FROM ATENDIMENTOS")).isNull());
        gravar(a, [](ValoresEditaveis& v) { v.observacao = QStringLiteral("VOLTA AMANHÃ"); });
        QVERIFY(sql::valor(con(), QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS")).isNull());
        cab.profissional = 1;
        // Confirming the stored header gives it the open status and the start AGORA on the same
        // row.
        confirmarAtendimentoGravado(con(), a, cab, AGORA);
        QCOMPARE(status(a), kAberto);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_INICIO FROM ATENDIMENTOS")).toDateTime(), AGORA);
        // "Cancelar" deletes it only while it is empty.
        const int item = adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 1000, c(1001)});
        // With an item the cancel is refused; once the item is removed, it deletes the row.
        QVERIFY_THROWS_EXCEPTION(Recusa, cancelarAtendimento(con(), a));
        QVERIFY(removerServico(con(), a, item));
        cancelarAtendimento(con(), a);
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS")), 0);
    }

    // An attendance read whole: the header with the professional's name, the lines and the
    // payments in the order they were added, exact to the centavo and the thousandth; a header
    // never confirmed has no status; one that is gone is refused.
    void atendimentoLidoPorInteiro() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a = s.abrir(true);
        // 2,5 × 10,01 = 25,03.
        const int l1 = adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 2500, c(1001)});
        adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE 2"), 1000, c(0)});
        // 0,125 × 20,20 = 2,525, which rounds half away to 2,53.
        adicionarProduto(con(), a, {s.controlado, QStringLiteral("XAMPU"), 125, c(2020)});
        NovoPagamento semCliente = pagamento(1000, false, QStringLiteral("PIX"));
        semCliente.cliente.reset();
        semCliente.nome = QStringLiteral("JOANA");
        // Lines come to 25,03 + 0 + 2,53 = 27,56. Less the 3 centavos passed here, that is 27,53,
        // which 10,00 + 17,53 pays exactly.
        adicionarPagamento(con(), a, semCliente, c(3), c(0));
        adicionarPagamento(con(), a, pagamento(1753, true), c(3), c(0));

        const Atendimento lido = ler(con(), a);
        QCOMPARE(lido.codigo, a);
        QCOMPARE(lido.cliente, std::optional<int>(s.cliente));
        QCOMPARE(lido.nome, QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(lido.profissional, std::optional<int>(1));
        QCOMPARE(lido.profissionalNome, QStringLiteral("FUNCIONARIO PADRAO"));
        QCOMPARE(lido.horario, std::optional<int>(s.horario));
        QCOMPARE(lido.status, std::optional<int>(kAberto));
        QVERIFY(!lido.finalizado());
        QCOMPARE(lido.inicio, AGORA);
        QVERIFY(!lido.fim.isValid());
        QCOMPARE(lido.servicos.size(), size_t(2));
        QCOMPARE(lido.servicos[0].codigo, l1);
        QCOMPARE(lido.servicos[0].item, s.servico);
        QCOMPARE(lido.servicos[0].quantidade, qint64(2500));
        QCOMPARE(lido.servicos[0].total, c(2503));
        QCOMPARE(lido.servicos[1].nome, QStringLiteral("CORTE 2"));
        QCOMPARE(lido.produtos.size(), size_t(1));
        QCOMPARE(lido.produtos[0].quantidade, qint64(125));
        QCOMPARE(lido.produtos[0].unitario, c(2020));
        QCOMPARE(lido.produtos[0].total, c(253));
        QCOMPARE(lido.pagamentos.size(), size_t(2));
        QCOMPARE(lido.pagamentos[0].forma, QStringLiteral("PIX"));
        QCOMPARE(lido.pagamentos[0].cliente, std::optional<int>());
        QCOMPARE(lido.pagamentos[0].nome, QStringLiteral("JOANA"));
        QCOMPARE(lido.pagamentos[1].valor, c(1753));

        // The finalization's discount of 3 centavos gives the total of 27,53 read back below.
        finalizarAtendimento(con(), fim(a, 3));
        const Atendimento finalizado = ler(con(), a);
        QVERIFY(finalizado.finalizado());
        QCOMPARE(finalizado.finalizadoEm, AGORA);
        QCOMPARE(finalizado.desconto, c(3));
        QCOMPARE(finalizado.total, c(2753));

        Cabecalho cab;
        cab.nome = QStringLiteral("SEM CADASTRO");
        // A professional code that names no employee reads back with an empty name.
        cab.profissional = 99;  // no such employee
        const Atendimento cabecalho = ler(con(), gravarCabecalho(con(), cab));
        QCOMPARE(cabecalho.status, std::optional<int>());
        QCOMPARE(cabecalho.cliente, std::optional<int>());
        QCOMPARE(cabecalho.profissionalNome, QString());
        QVERIFY(cabecalho.servicos.empty() && cabecalho.pagamentos.empty());
        // A code past the existing rows is refused.
        QVERIFY_THROWS_EXCEPTION(Recusa, ler(con(), a + 1000));
    }

    // A save writes only what the window changed: a column another workstation wrote
    // meanwhile and this window did not touch keeps the other's value.
    void gravacaoEscreveSoOQueMudou() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a = s.abrir();
        // Snapshot taken before the other workstation writes.
        const ValoresEditaveis antes = ler(con(), a).editaveis();
        // Plays the other workstation: new notes and a discount of 1,00 (100 centavos).
        sql::executar(con(), QStringLiteral("UPDATE ATENDIMENTOS SET ATE_OBS = 'DA OUTRA ESTAÇÃO', ATE_DESCONTO = 1"));
        ValoresEditaveis depois = antes;
        depois.nome = QStringLiteral("MARIA S.");
        depois.acrescimo = c(250);
        depois.subtotal.reset();  // not computed: not written
        // Nothing names the client, so no payment moves and the result is 0.
        QCOMPARE(gravarAlteracoes(con(), a, antes, depois), 0);
        const Atendimento lido = ler(con(), a);
        QCOMPARE(lido.nome, QStringLiteral("MARIA S."));
        QCOMPARE(lido.acrescimo, c(250));
        QCOMPARE(lido.observacao, QStringLiteral("DA OUTRA ESTAÇÃO"));
        // The discount this window never touched keeps the other's 1,00.
        QCOMPARE(lido.desconto, c(100));
    }

    // The services and products offered for sale: found by code or bar code with the price
    // the window asks for; a key that answers twice, or not at all, finds nothing.
    void itensAVenda() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        // A purchase price of 12,34, read below when the purchase price is asked for.
        sql::executar(con(), QStringLiteral("UPDATE PRODUTOS SET PRO_P_COMPRA = 12.34 WHERE PRO_CODIGO = :p"),
                      {{QStringLiteral("p"), s.controlado}});
        const auto servico = servicoAVenda(con(), s.servico);
        QVERIFY(servico);
        QCOMPARE(servico->nome, QStringLiteral("CORTE"));
        QCOMPARE(servico->preco, c(1001));
        // For a service, mostrado is its code as text; for a product found by bar code, it is the
        // bar code.
        QCOMPARE(servico->mostrado, QString::number(s.servico));
        QVERIFY(!servicoAVenda(con(), s.servico + 100));
        const auto varejo = produtoPorBarras(con(), QStringLiteral("789"), PrecoDoProduto::Varejo);
        QVERIFY(varejo);
        QCOMPARE(varejo->codigo, s.controlado);
        QCOMPARE(varejo->preco, c(2020));
        QCOMPARE(varejo->mostrado, QStringLiteral("789"));
        QCOMPARE(produtoPorCodigo(con(), s.controlado, PrecoDoProduto::Compra)->preco, c(1234));
        // Every product now answers to 789, so the bar-code lookup finds nothing while lookup by
        // code still works.
        sql::executar(con(), QStringLiteral("UPDATE PRODUTOS SET PRO_BARRAS = '789'"));
        QVERIFY(!produtoPorBarras(con(), QStringLiteral("789"), PrecoDoProduto::Varejo));
        QVERIFY(produtoPorCodigo(con(), s.livre, PrecoDoProduto::Varejo));
        QCOMPARE(nomeDoCliente(con(), s.cliente), std::optional<QString>(QStringLiteral("MARIA DA SILVA")));
        // An unknown client code gives an empty optional.
        QCOMPARE(nomeDoCliente(con(), s.cliente + 1), std::optional<QString>());
    }

    // A change of client moves, when asked, the payments naming the client stored before,
    // in the save itself; a payment naming any other client never moves. The receivable and
    // the cash rows then name whom the payments name.
    void clienteTrocadoMoveSeusPagamentos_data() {
        QTest::addColumn<bool>("mover");
        QTest::addColumn<bool>("anteriorSemCodigo");
        QTest::newRow("movidos") << true << false;
        QTest::newRow("mantidos") << false << false;
        QTest::newRow("anterior só com nome") << true << true;
    }
    void clienteTrocadoMoveSeusPagamentos() {
        QFETCH(bool, mover);
        QFETCH(bool, anteriorSemCodigo);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int nova = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('BIA LIMA') RETURNING CLI_CODIGO")).toInt();
        const int outra = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('CARLA') RETURNING CLI_CODIGO")).toInt();
        Cabecalho cab = s.cabecalho();
        // Here the previous client has a name but no code.
        if (anteriorSemCodigo) cab.cliente.reset();
        const int a = confirmarAtendimento(con(), cab, AGORA);
        adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 3000, c(1001)});
        // Two payments name the previous client (10,00 cash and 15,00 deferred), and one of 5,03
        // names CARLA: 30,03 in all, which is 3 × 10,01.
        NovoPagamento p = pagamento(1000, false);
        p.cliente = cab.cliente;
        adicionarPagamento(con(), a, p, {}, {});
        p.receber = true;
        p.forma = QStringLiteral("CONTAS À RECEBER");
        p.valor = c(1500);
        adicionarPagamento(con(), a, p, {}, {});
        p = pagamento(503, false);
        p.cliente = outra;
        p.nome = QStringLiteral("CARLA");
        adicionarPagamento(con(), a, p, {}, {});

        ExtrasDaGravacao extras;
        extras.moverPagamentosDoCliente = mover;
        const int movidos = gravar(
            a,
            [&](ValoresEditaveis& v) {
                v.cliente = nova;
                v.nome = QStringLiteral("BIA LIMA");
            },
            extras);
        // When asked, both payments naming the previous client move; CARLA's never does.
        QCOMPARE(movidos, mover ? 2 : 0);
        const std::vector<PagamentoGravado> pags = pagamentosDoAtendimento(con(), a);
        QCOMPARE(pags.size(), size_t(3));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(nomeiaCliente(pags[size_t(i)], nova, QStringLiteral("BIA LIMA")), mover);
            QCOMPARE(nomeiaCliente(pags[size_t(i)], cab.cliente, QStringLiteral("MARIA DA SILVA")), !mover);
        }
        QCOMPARE(pags[2].cliente, std::optional<int>(outra));
        QCOMPARE(pags[2].nome, QStringLiteral("CARLA"));

        finalizarAtendimento(con(), fim(a));
        const QString quem = mover ? QStringLiteral("BIA LIMA") : QStringLiteral("MARIA DA SILVA");
        // One cash row names whoever the moved or kept payment names, and the other names CARLA.
        QCOMPARE(contar(QStringLiteral("CAIXA"), QStringLiteral("CAIXA_OBS CONTAINING '%1'").arg(quem)), 1);
        QCOMPARE(contar(QStringLiteral("CAIXA"), QStringLiteral("CAIXA_OBS CONTAINING 'CARLA'")), 1);
        const QVariant receber = sql::valor(con(), QStringLiteral("SELECT REC_CLIENTE FROM RECEBER"));
        // Kept: the receivable names the previous client's code, and is NULL when that client had
        // none.
        if (mover) QCOMPARE(receber.toInt(), nova);
        else QCOMPARE(receber.isNull(), anteriorSemCodigo);
    }

    // A header stored without status and then given items (older versions did so) is made
    // open by its first save: started then, its appointment "EM ATENDIMENTO". The start is
    // never overwritten, and finalization gives a still-empty start the end time, or else
    // the finalization time.
    void semStatusConfirmadoNaPrimeiraGravacao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        // The header has the appointment but no status; the item is added to it anyway.
        const int a = gravarCabecalho(con(), s.cabecalho(true));
        adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 1000, c(1001)});
        QCOMPARE(lancamentosDoAtendimento(con(), a), 1);
        const auto valor = [&](const char* coluna, const char* tabela = "ATENDIMENTOS") {
            return sql::valor(con(), QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(coluna), QLatin1String(tabela)));
        };
        // A save without confirmarEm leaves the status NULL.
        gravar(a, nada);
        QVERIFY(valor("ATE_STATUS").isNull());
        ExtrasDaGravacao extras;
        extras.confirmarEm = AGORA;
        // The first save with confirmarEm opens the attendance, starts it at AGORA and moves the
        // appointment to 3, along with the note.
        gravar(a, [](ValoresEditaveis& v) { v.observacao = QStringLiteral("RETORNO"); }, extras);
        QCOMPARE(status(a), kAberto);
        QCOMPARE(valor("ATE_INICIO").toDateTime(), AGORA);
        QCOMPARE(valor("HAGE_STATUS", "HORARIOS_AGENDADOS").toInt(), 3);
        QCOMPARE(valor("ATE_OBS").toString(), QStringLiteral("RETORNO"));
        // Once open, another "first save" changes nothing: the booking moves on no more.
        sql::executar(con(), QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = 2"));
        extras.confirmarEm = AGORA.addSecs(3600);
        gravar(a, nada, extras);
        QCOMPARE(valor("ATE_INICIO").toDateTime(), AGORA);
        QCOMPARE(valor("HAGE_STATUS", "HORARIOS_AGENDADOS").toInt(), 2);
    }

    // Start after finalization: an empty start takes the stored end, or AGORA when there is none;
    // a start already set is kept.
    void finalizacaoDaInicioVazio_data() {
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("fimGravado");
        QTest::addColumn<QDateTime>("esperado");
        const QDateTime antes = AGORA.addSecs(-1800), bemAntes = AGORA.addSecs(-7200);
        QTest::newRow("sem início, com fim") << QDateTime() << antes << antes;
        QTest::newRow("sem início nem fim") << QDateTime() << QDateTime() << AGORA;
        QTest::newRow("com início") << bemAntes << antes << bemAntes;
    }
    void finalizacaoDaInicioVazio() {
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, fimGravado);
        QFETCH(QDateTime, esperado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a = s.abrir();
        // A null QVariant typed as QDateTime binds NULL. The status is cleared too, so this runs
        // on an attendance without status.
        sql::executar(con(), QStringLiteral("UPDATE ATENDIMENTOS SET ATE_INICIO = :i, ATE_FIM = :f, ATE_STATUS = NULL"),
                      {{QStringLiteral("i"), inicio.isValid() ? QVariant(inicio) : QVariant(QMetaType(QMetaType::QDateTime))},
                       {QStringLiteral("f"), fimGravado.isValid() ? QVariant(fimGravado) : QVariant(QMetaType(QMetaType::QDateTime))}});
        adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 1000, c(1001)});
        adicionarPagamento(con(), a, pagamento(1001, false), {}, {});
        finalizarAtendimento(con(), fim(a));
        QCOMPARE(status(a), kFinalizado);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_INICIO FROM ATENDIMENTOS")).toDateTime(), esperado);
    }

    // Stock leaves with a sale, comes back with its cancellation once, and never for an
    // uncontrolled product; bad quantities and prices are refused.
    void estoqueAcompanhaAsVendas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a = s.abrir();
        // Selling 2 units takes 5000 to 3000, and a further 0,5 takes it to 2500. The uncontrolled
        // CREME stays at 9000.
        const int vendido = adicionarProduto(con(), a, {s.controlado, QStringLiteral("XAMPU"), 2000, c(2020)});
        QCOMPARE(estoque(s.controlado), qint64(3000));
        adicionarProduto(con(), a, {s.controlado, QStringLiteral("XAMPU"), 500, c(2020)});
        QCOMPARE(estoque(s.controlado), qint64(2500));
        adicionarProduto(con(), a, {s.livre, QStringLiteral("CREME"), 1000, c(500)});
        QCOMPARE(estoque(s.livre), qint64(9000));
        // The first removal returns true and gives the 2 units back (4500); the second finds
        // nothing and returns false.
        QVERIFY(removerProduto(con(), a, vendido));
        QVERIFY(!removerProduto(con(), a, vendido));
        QCOMPARE(estoque(s.controlado), qint64(4500));
        // Zero and negative quantities and a negative price are refused, and the stock does not
        // move.
        for (const qint64 q : {qint64(0), qint64(-1000)})
            try {
                adicionarProduto(con(), a, {s.controlado, QStringLiteral("XAMPU"), q, c(2020)});
                QFAIL("quantidade aceita");
            } catch (const Recusa& r) {
                QCOMPARE(r.texto(), mensagens::informeQuantidade());
            }
        try {
            adicionarServico(con(), a, {s.servico, QStringLiteral("CORTE"), 1000, c(-1)});
            QFAIL("preço negativo aceito");
        } catch (const Recusa& r) {
            QCOMPARE(r.texto(), mensagens::informeValorUnitario());
        }
        QCOMPARE(estoque(s.controlado), qint64(4500));
    }

    // Two workstations selling the same product at once never lose a sale, and removing the
    // same item from both returns it once.
    void vendasSimultaneas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        // One attendance per workstation.
        const int a = s.abrir();
        const int b = s.abrir();
        formBanco->Banco().close();
        constexpr int vendas = 10;
        std::atomic<int> falhas{0};
        const auto estacao = [&](const QString& nome, int atendimento) {
            return [&, nome, atendimento] {
                OutraConexao o(nome, pasta.banco());
                if (!o.ok()) { ++falhas; return; }
                for (int i = 0; i < vendas; ++i) {
                    try {
                        // Each sale runs inside inTransaction on the thread's own connection; any
                        // exception counts as a failure.
                        plataforma::inTransaction(nome, [&] {
                            adicionarProduto(nome, atendimento, {s.controlado, QStringLiteral("XAMPU"), 500, c(100)});
                        }, 100);
                    } catch (const std::exception&) {
                        ++falhas;
                    }
                }
            };
        };
        emParalelo({estacao(QStringLiteral("E1"), a), estacao(QStringLiteral("E2"), b)});
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(falhas.load(), 0);
        // 20 sales of 0,5 take 10 units from 5: 5000 - 10000 = -5000 thousandths, so no sale was
        // lost.
        QCOMPARE(estoque(s.controlado), qint64(5000 - 2 * vendas * 500));
        // The oldest item and its attendance; both workstations try to remove that same item.
        const int item = sql::valor(con(), QStringLiteral("SELECT MIN(APROD_CODIGO) FROM ATENDIMENTOS_PRODUTOS")).toInt();
        const int dono = sql::valor(con(), QStringLiteral("SELECT APROD_ATENDIMENTO FROM ATENDIMENTOS_PRODUTOS WHERE APROD_CODIGO = :i"),
                                    {{QStringLiteral("i"), item}}).toInt();
        formBanco->Banco().close();
        std::atomic<int> removidos{0};
        const auto remover = [&](const QString& nome) {
            return [&, nome] {
                OutraConexao o(nome, pasta.banco());
                if (!o.ok()) { ++falhas; return; }
                try {
                    if (removerProduto(nome, dono, item)) ++removidos;
                } catch (const std::exception&) {
                    ++falhas;
                }
            };
        };
        emParalelo({remover(QStringLiteral("E1")), remover(QStringLiteral("E2"))});
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(falhas.load(), 0);
        QCOMPARE(removidos.load(), 1);
        // The half unit comes back once: -5000 + 500.
        QCOMPARE(estoque(s.controlado), qint64(5000 - 2 * vendas * 500 + 500));
    }

    // The stock entry applies every line or none; fractions and the later price are kept.
    void entradaNoEstoque() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        // The entry list lives on the temporary connection, and is emptied first so earlier lines
        // do not count.
        const ListaEntrada lista(TformBanco::CONEXAO_TEMP);
        lista.esvaziar();
        lista.adicionar(s.controlado, QStringLiteral("XAMPU"), 2500, c(1000));
        lista.adicionar(s.controlado, QStringLiteral("XAMPU"), 1000, c(1200));
        lista.adicionar(s.livre, QStringLiteral("CREME"), 3000, c(300));
        // 2,5 × 10,00 = 25,00. The list's total is 25,00 + 12,00 + 9,00 = 46,00.
        QCOMPARE(lista.linhas()[0].total, c(2500));
        QCOMPARE(lista.total(), c(2500 + 1200 + 900));
        QVERIFY_THROWS_EXCEPTION(Recusa, lista.adicionar(s.livre, QStringLiteral("CREME"), 0, c(300)));
        QVERIFY_THROWS_EXCEPTION(Recusa, lista.adicionar(s.livre, QStringLiteral("CREME"), 1000, c(-1)));

        // A product gone from the register fails the whole entry.
        auto comFalha = lista.linhas();
        // Adds a line for product 99999, which is not registered. The whole entry must fail with
        // DbError and leave every stock as it was.
        comFalha.push_back({0, 99999, QStringLiteral("SUMIU"), 1000, c(100), c(100)});
        QVERIFY_THROWS_EXCEPTION(DbError, confirmarEntradaEstoque(con(), comFalha));
        QCOMPARE(estoque(s.controlado), qint64(5000));
        QCOMPARE(estoque(s.livre), qint64(9000));

        confirmarEntradaEstoque(con(), lista.linhas());
        // 5000 + 2500 + 1000 = 8500 and 9000 + 3000 = 12000. The purchase price becomes that of
        // the later line, 12,00.
        QCOMPARE(estoque(s.controlado), qint64(8500));
        QCOMPARE(estoque(s.livre), qint64(12000));
        QCOMPARE(Dinheiro::doBanco(sql::valor(con(), QStringLiteral("SELECT PRO_P_COMPRA FROM PRODUTOS WHERE PRO_CODIGO = :p"),
                                              {{QStringLiteral("p"), s.controlado}})), c(1200));
        lista.remover(lista.linhas()[0].codigo);
        QCOMPARE(int(lista.linhas().size()), 2);
    }

    // A database whose stock is a whole number is widened to thousandths, its figures kept.
    void estoqueInteiroGanhaDecimais() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Rebuilds PRO_QTD_ESTOQUE as INTEGER holding 7, and forgets step 7 so that reconnecting
        // runs it again.
        teste::executar(QStringLiteral("ALTER TABLE PRODUTOS DROP PRO_QTD_ESTOQUE"));
        teste::executar(QStringLiteral("ALTER TABLE PRODUTOS ADD PRO_QTD_ESTOQUE INTEGER"));
        teste::executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_QTD_ESTOQUE) VALUES ('X', 7)"));
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 7"));
        formBanco->Banco().close();
        pasta.conectar();
        // The reconnect has applied every step.
        QVERIFY(esquema::etapasPendentes(con()).empty());
        // Subtracting 2.5 leaves 4,5 (4500 thousandths), which only a decimal column can hold.
        teste::executar(QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = PRO_QTD_ESTOQUE - 2.5"));
        QCOMPARE(quantidadeDoBanco(sql::valor(con(), QStringLiteral("SELECT PRO_QTD_ESTOQUE FROM PRODUTOS"))), qint64(4500));
    }
};

VORN_TEST_MAIN(TesteAtendimentos)
#include "tst_atendimentos.moc"
