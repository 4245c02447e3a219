// The checks of the database after a load run: a small Saturday made through the program's
// own operations passes every line, and each fault planted afterwards fails its line and
// only its line.

#include "Agenda.h"
#include "Atendimentos.h"
#include "Consultas.h"
#include "Estoque.h"
#include "Estorno.h"
#include "Invariantes.h"
#include "LivroCaixa.h"
#include "PagamentoFuncionarios.h"
#include "Receber.h"
#include "TestePrograma.h"
#include "uBanco.h"

using namespace atendimento;

namespace {

QString con() { return TformBanco::CONEXAO_BANCO; }
// Builds money from whole cents, so c(10000) is 10000 cents.
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }
// Every booking, visit and entry is dated on this one day, so the checks can use fixed times.
const QDate DIA(2026, 12, 12);
QDateTime as(int hora, int minuto = 0) { return QDateTime(DIA, QTime(hora, minuto)); }
constexpr int kProfissional = 1;  // the default employee
const QString NOME = QStringLiteral("MARIA DA SILVA");

// Runs the INSERT … RETURNING and gives back the new key as an int.
int inserir(const QString& instrucao) { return sql::inserirRetornando(con(), instrucao).toInt(); }

// Books the default employee for the client on DIA. The returned value is the booking code that
// atender later takes as its horario.
int agendar(int cliente, int hora, int minuto, int horaFim, int minutoFim) {
    agenda::Agendamento a;
    a.profissional = kProfissional;
    a.data = DIA;
    a.inicio = QTime(hora, minuto);
    a.fim = QTime(horaFim, minutoFim);
    a.cliente = cliente;
    a.descricao = NOME;
    return agenda::agendar(con(), a, true);
}

// A payment with instalments goes to the booklet and to accounts receivable. Without instalments
// it is cash, and crediario.parcelas is still 1, via max. For example, pagamento(c, 6000, 2) is
// 60.00 in two instalments.
NovoPagamento pagamento(int cliente, qint64 centavos, int parcelas = 0) {
    NovoPagamento p;
    p.valor = c(centavos);
    p.forma = parcelas > 0 ? QStringLiteral("CARNÊ") : QStringLiteral("DINHEIRO");
    p.cliente = cliente;
    p.nome = NOME;
    p.receber = parcelas > 0;
    p.crediario.parcelas = std::max(parcelas, 1);
    return p;
}

int atender(int cliente, std::optional<int> horario, const QDateTime& inicio) {
    Cabecalho cab;
    cab.cliente = cliente;
    cab.nome = NOME;
    cab.profissional = kProfissional;
    cab.horario = horario;
    return confirmarAtendimento(con(), cab, inicio);
}

Finalizado finalizar(int atendimento, const QDateTime& quando) {
    Finalizacao f;
    f.atendimento = atendimento;
    f.funcionarioLogado = kProfissional;
    f.quando = quando;
    return finalizarAtendimento(con(), f);
}

// A hand entry under an account of its own: money in, or out when negative.
void avulso(const QString& conta, qint64 centavos, const QDateTime& quando) {
    financas::Lancamento l;
    l.conta = conta;
    (centavos < 0 ? l.saida : l.entrada) = c(std::abs(centavos));
    l.formaPagamento = QStringLiteral("DINHEIRO");
    financas::LivroCaixa(con()).lancar(financas::lancamentoManual(l), quando);
}

// The salon before the run: a client with an account on the booklet, a service, a product
// whose stock is controlled (10 units), a booking at 9:00 and a visit still open with one
// unit of the product on it.
struct Antes {
    // Codes of the rows created before the snapshot, which the run and the plants refer to.
    int cliente = 0, servico = 0, produto = 0, aberto = 0, linhaAberta = 0, carne = 0;

    Antes() {
        cliente = inserir(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('MARIA DA SILVA') RETURNING CLI_CODIGO"));
        servico = inserir(QStringLiteral(
            "INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_COMISSAO, SER_DURACAO) VALUES ('CORTE', 100, 10, 60) "
            "RETURNING SER_CODIGO"));
        produto = inserir(QStringLiteral(
            "INSERT INTO PRODUTOS (PRO_NOME, PRO_P_VAREJO, PRO_CON_ESTOQUE, PRO_QTD_ESTOQUE) "
            "VALUES ('XAMPU', 20, 1, 10) RETURNING PRO_CODIGO"));
        financas::DadosDaConta d;
        d.conta = QStringLiteral("CARNÊ");
        d.documento = QStringLiteral("C-1");
        d.cliente = cliente;
        d.emissao = DIA.addMonths(-1);
        d.horaEmissao = QTime(10, 0);
        d.vencimento = DIA;
        d.total = c(10000);
        carne = financas::incluirContaReceber(con(), d);
        // The 9:00 to 10:00 booking is made here, before the snapshot, so it belongs to the state
        // before the run.
        agendar(cliente, 9, 0, 10, 0);
        aberto = atender(cliente, std::nullopt, as(8, 30));
        // Quantities are in thousandths, so 1000 is one unit. The open visit takes the stock from
        // 10 units to 9.
        linhaAberta = adicionarProduto(con(), aberto, {produto, QStringLiteral("XAMPU"), 1000, c(2000)});
        // A float of 200.00 at 8:00 puts money in the cash book before the first payment.
        avulso(QStringLiteral("SUPRIMENTO DE CAIXA"), 20000, as(8));
    }
};

// What the run did that the plants aim at.
struct Execucao {
    // Codes that the plants use: as :fin, :rec and :hor in SQL, or directly for the employee
    // payment.
    int finalizado = 0, estornado = 0, recebida = 0, pagamentoFuncionario = 0, agendamento = 0;
};

// The run: bookings (one cancelled, its time booked again), a visit finalized with money
// now and two instalments, one of them received with interest, a receipt by client with
// interest, a visit finalized and reversed after its instalment was received, the open
// visit's product line removed, a stock entry, an employee's pay and a hand entry.
Execucao executar(const Antes& a, carga::Retrato& retrato) {
    Execucao e;
    e.agendamento = agendar(a.cliente, 10, 0, 11, 0);
    const int outro = agendar(a.cliente, 11, 0, 12, 0);
    const int cancelado = agendar(a.cliente, 12, 0, 13, 0);
    agenda::marcarFalta(con(), cancelado, agenda::kCancelado, kProfissional, as(9, 40));
    // Booking 12:00 to 13:00 again after its cancellation shows that a cancelled booking frees its
    // time.
    agendar(a.cliente, 12, 0, 13, 0);

    e.finalizado = atender(a.cliente, e.agendamento, as(10));
    adicionarServico(con(), e.finalizado, {a.servico, QStringLiteral("CORTE"), 1000, c(10000)});
    adicionarProduto(con(), e.finalizado, {a.produto, QStringLiteral("XAMPU"), 2000, c(2000)});
    // The payments cover the lines exactly. 10000 for the service plus 2 × 2000 for the product is
    // 14000 cents, paid as 8000 in cash plus 6000 in two instalments.
    adicionarPagamento(con(), e.finalizado, pagamento(a.cliente, 8000), {}, {});
    adicionarPagamento(con(), e.finalizado, pagamento(a.cliente, 6000, 2), {}, {});
    const Finalizado f = finalizar(e.finalizado, as(10, 50));
    e.recebida = f.receber.at(0);
    // The first 30.00 instalment is received in full, with 1.50 interest, by PIX.
    financas::receber(con(), {e.recebida, c(3000), {}}, {c(3000), c(150), QStringLiteral("PIX")}, as(10, 55));
    // Receives 50.00 with 2.00 interest against the 100.00 booklet account C-1, which leaves it
    // partly paid.
    financas::receberDoCliente(con(), a.cliente,
                               {QStringLiteral("CARNÊ"), QStringLiteral("C-1"), QStringLiteral("PARTE DO CARNÊ"),
                                {c(5000), c(200), QStringLiteral("DINHEIRO")}},
                               kProfissional, as(10, 57));

    e.estornado = atender(a.cliente, outro, as(11));
    adicionarServico(con(), e.estornado, {a.servico, QStringLiteral("CORTE"), 1000, c(4000)});
    adicionarProduto(con(), e.estornado, {a.produto, QStringLiteral("XAMPU"), 1000, c(2000)});
    // 4000 + 1 × 2000 = 6000 cents of lines, paid as 4000 in cash plus one 2000 instalment.
    adicionarPagamento(con(), e.estornado, pagamento(a.cliente, 4000), {}, {});
    adicionarPagamento(con(), e.estornado, pagamento(a.cliente, 2000, 1), {}, {});
    const Finalizado g = finalizar(e.estornado, as(11, 50));
    financas::receber(con(), {g.receber.at(0), c(2000), {}}, {c(2000), {}, QStringLiteral("DINHEIRO")}, as(11, 52));
    // The reversal comes after its instalment has been received, which is the case the run is
    // meant to cover.
    estornarAtendimento(con(), {e.estornado, kProfissional, as(11, 58), true});

    // Removing the open visit's line puts its one unit back in stock.
    removerProduto(con(), a.aberto, a.linhaAberta);
    confirmarEntradaEstoque(con(), {{0, a.produto, QStringLiteral("XAMPU"), 5000, c(1000), c(5000)}});
    // Declares the five units to the snapshot so the stock line expects them.
    // entradaNaoDeclaradaQuebraOEstoque shows what happens when an entry is left undeclared.
    carga::declararEntradas(retrato, {{a.produto, 5000}});

    financas::PagamentoFuncionario p;
    p.funcionario = kProfissional;
    p.nome = QStringLiteral("FUNCIONARIO PADRAO");
    p.inicial = DIA.addDays(-6);
    p.final = DIA;
    p.salario = c(150000);
    e.pagamentoFuncionario = financas::pagarFuncionario(con(), p, kProfissional, as(12)).codigo;
    avulso(QStringLiteral("DESPESAS DIVERSAS"), -1250, as(12, 10));
    return e;
}

// Lists only the failed lines, each as "name — detail", for use in failure messages.
QStringList falhas(const QList<carga::LinhaInvariante>& linhas) {
    QStringList out;
    for (const auto& l : linhas)
        if (!l.valida) out << l.nome + QStringLiteral(" — ") + l.detalhe;
    return out;
}

}  // namespace

// Lets a plant, stored as a std::function, travel as a column of QTest data.
Q_DECLARE_METATYPE(std::function<void(const Execucao&)>)

class TesteInvariantesCarga : public QObject {
    Q_OBJECT

private slots:
    // Each row plants one fault after a clean run; the line it names (its position in the
    // list) is the only one to fail, and says where.
    void cadaFalhaQuebraSoASuaLinha_data() {
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("onde");
        QTest::addColumn<std::function<void(const Execucao&)>>("plantar");
        // Builds a plant that runs one SQL statement. Only the values whose :name occurs in the
        // statement are bound, taken from the run's codes.
        const auto sqlDe = [](const QString& instrucao, const QString& chave = {}) {
            return [instrucao, chave](const Execucao& e) {
                const QVariantMap v{{QStringLiteral("fin"), e.finalizado},
                                    {QStringLiteral("rec"), e.recebida},
                                    {QStringLiteral("hor"), e.agendamento}};
                QVariantMap usados;
                for (auto it = v.cbegin(); it != v.cend(); ++it)
                    if (instrucao.contains(QLatin1Char(':') + it.key())) usados.insert(it.key(), it.value());
                sql::executar(con(), instrucao, usados);
            };
        };
        QTest::newRow("saldo do último lançamento alterado")
            << 0 << QStringLiteral("lançamento")
            << std::function<void(const Execucao&)>(sqlDe(QStringLiteral(
                   "UPDATE CAIXA SET CAIXA_VATUAL = CAIXA_VATUAL + 0.01 "
                   "WHERE CAIXA_CODIGO = (SELECT MAX(CAIXA_CODIGO) FROM CAIXA)")));
        QTest::newRow("lançamento a mais sob o código do atendimento")
            << 1 << QStringLiteral("atendimento")
            << std::function<void(const Execucao&)>(sqlDe(QStringLiteral(
                   "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VPAGAMENTO) VALUES ('AJUSTE', 5, :fin)")));
        QTest::newRow("recebimento que não chegou à conta")
            << 2 << QStringLiteral("recebido mudou")
            << std::function<void(const Execucao&)>(
                   sqlDe(QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = 0 WHERE REC_CODIGO = :rec")));
        QTest::newRow("estoque sem uma unidade")
            << 3 << QStringLiteral("produto")
            << std::function<void(const Execucao&)>(
                   sqlDe(QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = PRO_QTD_ESTOQUE - 1")));
        QTest::newRow("agendamento sobre outros dois")
            << 4 << QStringLiteral("10:30-11:30") << std::function<void(const Execucao&)>([](const Execucao&) {
                   // The booking trigger would refuse the overlap, so it is switched off first.
                   // The inserted 10:30 to 11:30 booking then lies over both the 10:00 and the
                   // 11:00 bookings.
                   teste::executar(QStringLiteral("ALTER TRIGGER HORARIOS_AGENDADOS_BIU_OCUPADO INACTIVE"));
                   sql::executar(con(), QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, "
                                                       "HAGE_INICIO, HAGE_FIM, HAGE_DESCRICAO, HAGE_STATUS) VALUES "
                                                       "(1, '2026-12-12', '10:30', '11:30', 'OUTRA', 1)"));
               });
        QTest::newRow("segundo atendimento do mesmo agendamento")
            << 5 << QStringLiteral("agendamento")
            << std::function<void(const Execucao&)>(sqlDe(QStringLiteral(
                   "INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_HORARIO, ATE_HORARIO_REPETIDO, ATE_STATUS) "
                   "VALUES ('MARIA DA SILVA', :hor, 999, 0)")));
        QTest::newRow("crediário gerado duas vezes")
            << 6 << QStringLiteral("conta(s) a receber")
            << std::function<void(const Execucao&)>(sqlDe(QStringLiteral(
                   "INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL, "
                   "REC_ATENDIMENTO) VALUES ('ATENDIMENTO', '1/2', '2026-12-12', '10:50', 30, :fin)")));
        QTest::newRow("pagamento de funcionário sem lançamento") << 7 << QStringLiteral("pagamento")
            << std::function<void(const Execucao&)>([](const Execucao& e) {
                   // Deletes the one cash line of the employee payment. A QCOMPARE that fails here
                   // returns only from the lambda, which is why the test checks currentTestFailed
                   // right after plant is called.
                   const auto linhas = financas::linhasDoCaixaDoPagamento(con(), e.pagamentoFuncionario);
                   QCOMPARE(linhas.size(), size_t(1));
                   QCOMPARE(financas::LivroCaixa(con()).apagar(linhas.front()), 1);
               });
    }
    void cadaFalhaQuebraSoASuaLinha() {
        QFETCH(int, linha);
        QFETCH(QString, onde);
        QFETCH(std::function<void(const Execucao&)>, plantar);
        // Each row gets a fresh program folder, so plants never pile up across rows.
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Antes antes;
        // The snapshot comes after Antes and before the run, and the invariants measure the run
        // against it.
        const auto retrato = carga::tirarRetrato(con());
        const Execucao e = executar(antes, *retrato);
        QCOMPARE(teste::estoque(antes.produto), qint64(13000));  // 9 + 5 entered - 3 sold + 1 back + 1 removed

        const QList<carga::LinhaInvariante> limpas = carga::verificarInvariantes(con(), *retrato);
        // There are eight lines, numbered 0 to 7 as the rows' linha values use them. Even a valid
        // line must carry a name and a detail.
        QCOMPARE(limpas.size(), 8);
        QVERIFY2(falhas(limpas).isEmpty(), qPrintable(falhas(limpas).join(QLatin1Char('\n'))));
        for (const auto& l : limpas) QVERIFY2(!l.nome.isEmpty() && !l.detalhe.isEmpty(), qPrintable(l.nome));

        plantar(e);
        if (QTest::currentTestFailed()) return;
        const QList<carga::LinhaInvariante> depois = carga::verificarInvariantes(con(), *retrato);
        // The order of the lines must not change, and only the line the row names may fail.
        for (int i = 0; i < depois.size(); ++i) {
            QCOMPARE(depois[i].nome, limpas[i].nome);
            QVERIFY2(depois[i].valida == (i != linha), qPrintable(falhas(depois).join(QLatin1Char('\n'))));
        }
        QVERIFY2(depois[linha].detalhe.contains(onde), qPrintable(depois[linha].detalhe));
    }

    // A stock entry nobody declared leaves the stock above what the run explains.
    void entradaNaoDeclaradaQuebraOEstoque() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Antes antes;
        const auto retrato = carga::tirarRetrato(con());
        // With no run, stock is expected to stay at 9. An undeclared 2.5 units raises it to 11.5,
        // and only the stock line fails.
        confirmarEntradaEstoque(con(), {{0, antes.produto, QStringLiteral("XAMPU"), 2500, c(1000), c(2500)}});
        const QStringList f = falhas(carga::verificarInvariantes(con(), *retrato));
        QCOMPARE(f.size(), 1);
        QVERIFY2(f[0].contains(QStringLiteral("estoque 11,5, esperado 9")), qPrintable(f[0]));
    }
};

VORN_TEST_MAIN(TesteInvariantesCarga)
#include "tst_invariantesCarga.moc"
