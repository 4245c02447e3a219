// Reversing a finalized attendance against the real engine: the cash book's chain and summed
// figures net the visit to zero, receivables received and not go away, stock comes back, the
// booking is released, and a failure midway leaves nothing.
#include <QThread>
#include <atomic>

#include "Agenda.h"
#include "Atendimentos.h"
#include "Comissoes.h"
#include "ConferenciaCaixa.h"
#include "Consultas.h"
#include "DbError.h"
#include "Estorno.h"
#include "LivroCaixa.h"
#include "OutraConexao.h"
#include "Quantidade.h"
#include "Receber.h"
#include "TestePrograma.h"
#include "uBanco.h"

using namespace atendimento;
using plataforma::DbError;

namespace {

// Every helper and test below goes through this one connection name, which `pasta.conectar()`
// opens in each test.
QString con() { return TformBanco::CONEXAO_BANCO; }
using teste::contar;
using teste::estoque;
// Amounts are built from centavos, so c(5000) is 50,00 and c(150) is 1,50.
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }
// The visit is finalized on one day and reversed at 09:00 the next day, so the cash summary below
// can cover exactly those two dates.
const QDateTime FINALIZADO(QDate(2026, 3, 14), QTime(15, 9, 26));
const QDateTime ESTORNO(QDate(2026, 3, 15), QTime(9, 0));
// This employee code only ever appears as the one who reverses, so the tests can tell the
// reversing rows apart from the finalization, which uses employee 1.
constexpr int kLogado = 7;

QVariant coluna(const QString& sqlTexto, int chave) {
    // Every query passed here must name its single parameter `:k`.
    return sql::valor(con(), sqlTexto, {{QStringLiteral("k"), chave}});
}

NovoPagamento pagamento(qint64 centavos, bool receber) {
    NovoPagamento p;
    p.valor = c(centavos);
    // A deferred payment is recorded as CARNÊ and becomes a receivable. A cash payment is recorded
    // as DINHEIRO and goes straight to the cash book.
    p.forma = receber ? QStringLiteral("CARNÊ") : QStringLiteral("DINHEIRO");
    p.cliente = 1;
    p.nome = QStringLiteral("MARIA DA SILVA");
    p.receber = receber;
    return p;
}

financas::Lancado lancarAvulso(qint64 entrada, const QDateTime& quando) {
    financas::Lancamento l;
    l.conta = QStringLiteral("AVULSO");
    l.entrada = c(entrada);
    l.formaPagamento = QStringLiteral("DINHEIRO");
    // The row is written through the real cash book, so it joins the stored chain of balances like
    // any other row.
    return financas::LivroCaixa(con()).lancar(l, quando);
}

// A visit from a booking, finalized: a service of 100,00 (10 % commission) and two units of
// a stock-controlled product at 20,00 (stock 5 -> 3); paid 50,00 in cash and 60,00 + 30,00
// deferred. The 60,00 receivable is then received with 1,50 of interest. A cash row of
// another day comes before and one after.
struct Visita {
    int cliente = 0, servico = 0, produto = 0, horario = 0, atendimento = 0;
    // `recebida` is the 60,00 receivable and `aberta` is the 30,00 one, in the order that
    // `finalizarAtendimento` returns them.
    int recebida = 0, aberta = 0;  // the two receivables
    // This is counted after all of the setup, so the 700 and 1000 loose rows, the cash payment and
    // the receipt are all included.
    int linhasAntes = 0;           // cash rows before the reversal

    Visita() {
        cliente = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('MARIA DA SILVA') RETURNING CLI_CODIGO")).toInt();
        servico = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_COMISSAO) VALUES ('CORTE', 100, 10) RETURNING SER_CODIGO")).toInt();
        produto = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO PRODUTOS (PRO_NOME, PRO_BARRAS, PRO_P_VAREJO, PRO_CON_ESTOQUE, PRO_QTD_ESTOQUE) "
            "VALUES ('XAMPU', '789', 20, 1, 5) RETURNING PRO_CODIGO")).toInt();
        horario = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO HORARIOS_AGENDADOS (HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_DESCRICAO, HAGE_STATUS) "
            "VALUES ('2026-03-14', '15:00', '16:00', 'MARIA', 1) RETURNING HAGE_CODIGO")).toInt();
        // This row lands on the day before the visit, outside the two-day summary checked in the
        // first test.
        lancarAvulso(700, FINALIZADO.addDays(-1));
        Cabecalho cab;
        cab.cliente = cliente;
        cab.nome = QStringLiteral("MARIA DA SILVA");
        cab.profissional = 1;
        cab.horario = horario;
        atendimento = confirmarAtendimento(con(), cab, FINALIZADO.addSecs(-3600));
        // Quantities are in thousandths, so 1000 is one service and 2000 below is two units of the
        // product.
        adicionarServico(con(), atendimento, {servico, QStringLiteral("CORTE"), 1000, c(10000)});
        adicionarProduto(con(), atendimento, {produto, QStringLiteral("XAMPU"), 2000, c(2000)});
        adicionarPagamento(con(), atendimento, pagamento(5000, false), {}, {});
        adicionarPagamento(con(), atendimento, pagamento(6000, true), {}, {});
        adicionarPagamento(con(), atendimento, pagamento(3000, true), {}, {});
        Finalizacao f;
        f.atendimento = atendimento;
        f.funcionarioLogado = 1;
        f.quando = FINALIZADO;
        const Finalizado feito = finalizarAtendimento(con(), f);
        recebida = feito.receber.at(0);
        aberta = feito.receber.at(1);
        // The 60,00 principal is paid by PIX with 1,50 of interest, one minute after finalizing.
        // This adds a cash row with both figures, which the reversal must undo.
        financas::receber(con(), {recebida, c(6000), {}}, {c(6000), c(150), QStringLiteral("PIX")},
                          FINALIZADO.addSecs(60));
        // ESTORNO plus one day minus a minute is the next day at 08:59. That puts this row after
        // the reversal date, so it stays outside the summary.
        lancarAvulso(1000, ESTORNO.addDays(1).addSecs(-60));
        linhasAntes = contar(QStringLiteral("CAIXA"));
    }

    PedidoDeEstorno pedido(bool voltaAMarcado = true) const {
        // By default the booking goes back to "marcado". Passing false leaves it finalized, which
        // `agendamentoLiberadoIniciaOutroAtendimento` depends on.
        return {atendimento, kLogado, ESTORNO, voltaAMarcado};
    }
    int status() const {
        return coluna(QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :k"), atendimento).toInt();
    }
    int statusDoAgendamento() const {
        return coluna(QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :k"), horario).toInt();
    }
};

// The chain of stored balances, checked row by row from the first.
void conferirCorrente() {
    financas::ConferenciaSaldos conf(con());
    // Batches are drained until none are left, so every row of the chain is checked before the
    // broken ones are counted.
    while (conf.proximoLote()) {}
    QCOMPARE(conf.quebrados().size(), size_t(0));
}

QString recusa(const std::function<void()>& f) {
    try {
        f();
    } catch (const Recusa& r) {
        return r.texto();
    }
    // If no Recusa is thrown, the result is an empty string, so comparing it with an expected
    // message fails.
    return {};
}

}  // namespace

class TesteEstorno : public QObject {
    Q_OBJECT

private slots:
    // The visit paid in cash and in two receivables, one of them received with interest, is
    // reversed the next day.
    void estornoDevolveCaixaContasEstoqueEAgendamento() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Visita v;
        QCOMPARE(estoque(v.produto), qint64(3000));
        // The balance is read after the whole setup, so the only change the reversal may make is
        // to subtract what it paid back.
        const Dinheiro saldoAntes = financas::LivroCaixa(con()).saldoAtual();

        const Estornado e = estornarAtendimento(con(), v.pedido());

        // Two reversing rows: the cash payment and the receipt (principal and interest).
        QCOMPARE(e.caixa.size(), size_t(2));
        // 50,00 in cash, 60,00 received and 1,50 of interest make 111,50. The 30,00 receivable was
        // never paid, so it puts no money back.
        QCOMPARE(e.devolvido, c(5000 + 6000 + 150));
        // Both receivables are deleted, the received one as well as the open one.
        QCOMPARE(e.contasApagadas, 2);
        QVERIFY(e.comissoesPagas.empty());
        QCOMPARE(contar(QStringLiteral("CAIXA")), v.linhasAntes + 2);
        // The reversing rows carry negative entries, so the current balance drops by exactly
        // 111,50.
        QCOMPARE(financas::LivroCaixa(con()).saldoAtual(), saldoAntes - e.devolvido);
        // This checks that the two appended rows carry stored balances that follow correctly from
        // the last row before them.
        conferirCorrente();

        const financas::LivroCaixa livro(con());
        const auto doCaixa = livro.ler(e.caixa[0]);
        QVERIFY(doCaixa);
        QCOMPARE(doCaixa->lancamento.conta, contaDoEstorno());
        QCOMPARE(doCaixa->lancamento.documento, QString::number(v.atendimento));
        QCOMPARE(doCaixa->lancamento.entrada, c(-5000));
        QCOMPARE(doCaixa->lancamento.formaPagamento, QStringLiteral("DINHEIRO"));
        QCOMPARE(doCaixa->lancamento.funcionario, std::optional<int>(kLogado));
        QCOMPARE(doCaixa->lancamento.atendimento, std::optional<int>(v.atendimento));
        QCOMPARE(doCaixa->data, ESTORNO.date());
        const auto doRecebimento = livro.ler(e.caixa[1]);
        QVERIFY(doRecebimento);
        QCOMPARE(doRecebimento->lancamento.entrada, c(-6000));
        // The interest is reversed in its own column, not folded into the entry.
        QCOMPARE(doRecebimento->lancamento.jurosRecebidos, c(-150));
        QCOMPARE(doRecebimento->lancamento.formaPagamento, QStringLiteral("CARNÊ"));
        QCOMPARE(doRecebimento->lancamento.documento, QString::number(v.atendimento));

        // Every figure of the two days nets to zero; the other days' rows are untouched.
        const financas::ResumoCaixa r = livro.resumo(FINALIZADO.date(), ESTORNO.date());
        // The rows in the two days are the cash payment, the receipt and the two reversing rows.
        // The loose rows on the day before and the day after fall outside.
        QCOMPARE(r.linhas, 4);
        for (const auto& figura : {r.custo, r.entrada, r.saida, r.jurosRecebidos, r.jurosPagos, r.lucro})
            QCOMPARE(figura, std::optional<Dinheiro>(Dinheiro{}));
        // This nets every row tied to the attendance, whatever its date, and checks that the
        // payments and their reversals cancel to zero.
        QCOMPARE(Dinheiro::doBanco(sql::valor(con(), QStringLiteral(
                     "SELECT SUM(CAIXA_ENTRADA + CAIXA_RJUROS - CAIXA_SAIDA - CAIXA_PJUROS) FROM CAIXA "
                     "WHERE CAIXA_VPAGAMENTO = :a"), {{QStringLiteral("a"), v.atendimento}})),
                 Dinheiro{});

        QCOMPARE(contar(QStringLiteral("RECEBER")), 0);
        QCOMPARE(estoque(v.produto), qint64(5000));
        QCOMPARE(v.status(), kEstornado);
        const sql::Linhas a = sql::linhas(con(), QStringLiteral(
            "SELECT ATE_HORARIO, ATE_HORARIO_ESTORNADO, ATE_ESTORNADO, ATE_ESTORNADO_POR FROM ATENDIMENTOS"));
        // The booking link is cleared, and the former booking code is kept in
        // ATE_HORARIO_ESTORNADO.
        QVERIFY(a.linhas[0][0].isNull());
        QCOMPARE(a.linhas[0][1].toInt(), v.horario);
        QCOMPARE(a.linhas[0][2].toDateTime(), ESTORNO);
        QCOMPARE(a.linhas[0][3].toInt(), kLogado);
        // The default request asks for the booking to go back to "marcado".
        QCOMPARE(v.statusDoAgendamento(), agenda::kMarcado);
        // The visit's own rows stay.
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS_PAGAMENTOS")), 3);
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS_PRODUTOS")), 1);
    }

    // Reversed once only; an open or a deleted attendance has nothing to reverse.
    void estornoRecusado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Visita v;
        estornarAtendimento(con(), v.pedido());
        const int linhas = contar(QStringLiteral("CAIXA"));
        // The first reversal has just succeeded above, so the second call on the same visit must
        // refuse it as already reversed.
        QCOMPARE(recusa([&] { estornarAtendimento(con(), v.pedido()); }), mensagens::jaEstornado());
        Cabecalho cab;
        cab.nome = QStringLiteral("AVULSO");
        const int aberto = confirmarAtendimento(con(), cab, FINALIZADO);
        // The attendance was confirmed but never finalized, so it is refused as not finalized.
        QCOMPARE(recusa([&] { estornarAtendimento(con(), {aberto, kLogado, ESTORNO, false}); }),
                 mensagens::naoFinalizado());
        // The code 100 past the last attendance matches no row.
        QCOMPARE(recusa([&] { estornarAtendimento(con(), {aberto + 100, kLogado, ESTORNO, false}); }),
                 mensagens::naoEncontrado());
        // None of the three refusals adds a cash row or returns stock. The stock still shows the 5
        // units that the first reversal restored.
        QCOMPARE(contar(QStringLiteral("CAIXA")), linhas);
        QCOMPARE(estoque(v.produto), qint64(5000));
        // The attendance opened in this test is the only row with status 0, so the refusals
        // changed no status.
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS"), QStringLiteral("ATE_STATUS = 0")), 1);
    }

    // The database refuses the second reversing row: the receivables were already deleted,
    // the stock moved and the status written in that transaction, and nothing of it stays.
    void falhaNoMeioNaoDeixaNada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Visita v;
        teste::executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha de teste'"));
        teste::executar(QStringLiteral(
            "CREATE TRIGGER CAIXA_FALHA FOR CAIXA ACTIVE BEFORE INSERT POSITION 100 AS BEGIN "
            "IF (NEW.CAIXA_CONTA = 'ESTORNO ATENDIMENTO' AND NEW.CAIXA_ENTRADA = -60) THEN EXCEPTION E_TESTE; END"));
        // The failure comes from the database as DbError, not as a Recusa.
        QVERIFY_THROWS_EXCEPTION(DbError, estornarAtendimento(con(), v.pedido()));
        QCOMPARE(v.status(), kFinalizado);
        QCOMPARE(contar(QStringLiteral("CAIXA")), v.linhasAntes);
        QCOMPARE(contar(QStringLiteral("CAIXA"), QStringLiteral("CAIXA_CONTA = 'ESTORNO ATENDIMENTO'")), 0);
        QCOMPARE(contar(QStringLiteral("RECEBER")), 2);
        // The receivable still shows the 60,00 principal plus 1,50 interest as received.
        QCOMPARE(Dinheiro::doBanco(coluna(QStringLiteral("SELECT REC_VR_RECEBIDO FROM RECEBER WHERE REC_CODIGO = :k"),
                                          v.recebida)),
                 c(6150));
        QCOMPARE(estoque(v.produto), qint64(3000));
        QCOMPARE(v.statusDoAgendamento(), agenda::kFinalizado);
        // The booking still points to this attendance, so releasing the booking was undone too.
        QCOMPARE(agenda::atendimentoDoHorario(con(), v.horario)->codigo, v.atendimento);
        conferirCorrente();

        teste::executar(QStringLiteral("DROP TRIGGER CAIXA_FALHA"));
        // With the trigger dropped, the same request now succeeds. This shows the failed attempt
        // left nothing that would block it.
        estornarAtendimento(con(), v.pedido());
        QCOMPARE(v.status(), kEstornado);
        conferirCorrente();
    }

    // Left "FINALIZADO", the booking no longer finds the reversed attendance and starts a new
    // one, which the one-attendance-per-booking rule lets in.
    void agendamentoLiberadoIniciaOutroAtendimento() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Visita v;
        // Passing false keeps the booking's status, so only the attendance's link to it is
        // released.
        estornarAtendimento(con(), v.pedido(false));
        QCOMPARE(v.statusDoAgendamento(), agenda::kFinalizado);
        QVERIFY(!agenda::atendimentoDoHorario(con(), v.horario));
        Cabecalho cab;
        cab.cliente = v.cliente;
        cab.nome = QStringLiteral("MARIA DA SILVA");
        cab.horario = v.horario;
        // A new attendance on the same booking is accepted, because the reversed one no longer
        // holds it.
        const int novo = confirmarAtendimento(con(), cab, ESTORNO);
        QVERIFY(novo != v.atendimento);
        const auto achado = agenda::atendimentoDoHorario(con(), v.horario);
        QVERIFY(achado);
        QCOMPARE(achado->codigo, novo);
        QVERIFY(!achado->finalizado);
        // Opening the new attendance does not touch the reversed one.
        QCOMPARE(v.status(), kEstornado);
    }

    // A commission already paid is reported (the payment stays as it was); a reversed visit's
    // lines are no longer offered.
    void comissaoPagaAvisadaEForaDaOferta() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Visita v;
        const auto oferta = [&] {
            return ofertaDeComissoes(con(), 1, FINALIZADO.date(), FINALIZADO.date(), BaseComissao::ValorCobrado);
        };
        // Before the reversal, the single service line, with its 10 % commission, is offered for
        // payment.
        QCOMPARE(oferta().aPagar.size(), size_t(1));
        // The line is marked as paid in commission payment 12, with 10 paid.
        teste::executar(QStringLiteral("UPDATE ATENDIMENTOS_SERVICOS SET ASER_COMISSAO_FPAG = 12, ASER_COMISSAO_PAGA = 10"));
        const Estornado e = estornarAtendimento(con(), v.pedido());
        QCOMPARE(e.comissoesPagas.size(), size_t(1));
        QCOMPARE(e.comissoesPagas[0].pagamento, 12);
        QCOMPARE(e.comissoesPagas[0].linhas, 1);
        // 10 % of the 100,00 service is 10,00. The paid commission is reported, not reversed.
        QCOMPARE(e.comissoesPagas[0].valor, c(1000));
        QVERIFY(!e.comissoesPagas[0].profissional.isEmpty());
        QVERIFY(avisoDeComissoesPagas(e.comissoesPagas).contains(QStringLiteral("pagamento 12")));
        // The reversal leaves the payment mark on the line as it was.
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS_SERVICOS"), QStringLiteral("ASER_COMISSAO_FPAG = 12")), 1);
        // The payment mark is cleared here, so an empty offer below can only be because the visit
        // was reversed, not because the commission was paid.
        teste::executar(QStringLiteral("UPDATE ATENDIMENTOS_SERVICOS SET ASER_COMISSAO_FPAG = NULL, ASER_COMISSAO_PAGA = NULL"));
        const OfertaComissoes depois = oferta();
        QVERIFY(depois.aPagar.empty());
        QVERIFY(depois.pagas.empty());
    }

    // Two workstations reverse the same visit at once: it is reversed once, the other told so.
    void estornoSimultaneoUmaVez() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Visita v;
        // The main connection is closed while the two workstations use their own connections, and
        // it is reopened before the checks.
        formBanco->Banco().close();
        // These counters are atomic because both threads increment them.
        std::atomic<int> feitos{0}, recusados{0}, outros{0};
        const auto estacao = [&](const QString& nome) {
            // `nome` is copied because the `estacao` parameter ends when the lambda returns. The
            // rest is captured by reference and stays valid because both threads are waited for
            // before the test goes on.
            return QThread::create([&, nome] {
                teste::OutraConexao o(nome, pasta.banco());
                // A connection that fails to open counts as "outros", so the assertions below
                // would fail.
                if (!o.ok()) { ++outros; return; }
                try {
                    estornarAtendimento(nome, v.pedido());
                    ++feitos;
                } catch (const Recusa& r) {
                    // Only a refusal saying the visit is already reversed counts as the expected
                    // loser. Any other refusal, or any other exception, counts as "outros".
                    r.texto() == mensagens::jaEstornado() ? ++recusados : ++outros;
                } catch (...) {
                    ++outros;
                }
            });
        };
        QThread* a = estacao(QStringLiteral("estacao_a"));
        QThread* b = estacao(QStringLiteral("estacao_b"));
        a->start();
        b->start();
        a->wait();
        b->wait();
        // QThread::create leaves ownership with the caller, so each thread is deleted after wait()
        // returns.
        delete a;
        delete b;
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(feitos.load(), 1);
        QCOMPARE(recusados.load(), 1);
        QCOMPARE(outros.load(), 0);
        // Only one of the two reversals wrote its two rows, and only one put back the two units.
        QCOMPARE(contar(QStringLiteral("CAIXA")), v.linhasAntes + 2);
        QCOMPARE(estoque(v.produto), qint64(5000));
        conferirCorrente();
    }
};

VORN_TEST_MAIN(TesteEstorno)
#include "tst_estorno.moc"
