// The cash booking routine against the real engine: the trigger's stored balance, booking
// order under concurrent writers, all-or-nothing operations, and the schema step that brings
// the trigger to an older database.
#include <ibase.h>

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <optional>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>

#include "Consultas.h"
#include "DbError.h"
#include "EtapasEsquema.h"
#include "ConferenciaCaixa.h"
#include "LivroCaixa.h"
#include "OutraConexao.h"
#include "TestePrograma.h"
#include "Transaction.h"
#include "uBanco.h"

using namespace financas;

Q_DECLARE_METATYPE(financas::Lancamento)
using plataforma::DbError;

namespace {
// The money field of a movement by its column.
Dinheiro* campoDeDinheiro(financas::Lancamento& l, const QString& coluna) {
    if (coluna == QLatin1String("CAIXA_VCUSTO")) return &l.custo;
    if (coluna == QLatin1String("CAIXA_ENTRADA")) return &l.entrada;
    if (coluna == QLatin1String("CAIXA_SAIDA")) return &l.saida;
    if (coluna == QLatin1String("CAIXA_RJUROS")) return &l.jurosRecebidos;
    return &l.jurosPagos;
}
}  // namespace
using plataforma::inTransaction;

namespace {

QString conexao() { return TformBanco::CONEXAO_BANCO; }
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }
const QDateTime AGORA(QDate(2026, 3, 14), QTime(15, 9, 26));

Lancamento movimento(const QString& conta, qint64 entrada, qint64 saida, qint64 rjuros = 0,
                     qint64 pjuros = 0) {
    Lancamento l;
    l.conta = conta;
    l.entrada = c(entrada);
    l.saida = c(saida);
    l.jurosRecebidos = c(rjuros);
    l.jurosPagos = c(pjuros);
    return l;
}

struct Linha {
    int codigo;
    QString conta;
    qint64 liquido;
    qint64 saldo;
};

// Every cash row in key order, with its net amount (empty amounts counting 0) and stored
// balance.
std::vector<Linha> linhasDoCaixa() {
    const sql::Linhas l = sql::linhas(
        conexao(), QStringLiteral("SELECT CAIXA_CODIGO, CAIXA_CONTA, COALESCE(CAIXA_ENTRADA, 0) + "
                                  "COALESCE(CAIXA_RJUROS, 0) - COALESCE(CAIXA_SAIDA, 0) - "
                                  "COALESCE(CAIXA_PJUROS, 0) AS LIQUIDO, CAIXA_VATUAL FROM CAIXA "
                                  "ORDER BY CAIXA_CODIGO"));
    std::vector<Linha> out;
    for (int i = 0; i < l.quantidade(); ++i)
        out.push_back({l.valor(i, QStringLiteral("CAIXA_CODIGO")).toInt(),
                       l.valor(i, QStringLiteral("CAIXA_CONTA")).toString(),
                       l.centavos(i, QStringLiteral("LIQUIDO")),
                       l.centavos(i, QStringLiteral("CAIXA_VATUAL"))});
    return out;
}

// Every stored balance after the first row's is the one before plus the row's net (but the
// row whose balance was typed).
void conferirCadeia(const std::vector<Linha>& linhas, int digitada = 0) {
    for (std::size_t i = 1; i < linhas.size(); ++i)
        if (linhas[i].codigo != digitada)
            QCOMPARE(linhas[i].saldo, linhas[i - 1].saldo + linhas[i].liquido);
}

// Keys follow one another and every stored balance is the one before plus the row's net.
void conferirOrdemESaldos(const std::vector<Linha>& linhas, qint64 saldoInicial = 0) {
    qint64 saldo = saldoInicial;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        if (i > 0) QCOMPARE(linhas[i].codigo, linhas[i - 1].codigo + 1);
        saldo += linhas[i].liquido;
        QCOMPARE(linhas[i].saldo, saldo);
    }
}

using teste::OutraConexao;

// A writer as a tool would be: its own attachment through the client library, READ
// COMMITTED, waiting on locks, and no retry of any kind.
class EscritorSemRepeticao {
public:
    explicit EscritorSemRepeticao(const QString& arquivo) {
        const QByteArray caminho = QDir::toNativeSeparators(arquivo).toUtf8();
        const char usuario[] = "SYSDBA";
        QByteArray dpb;
        dpb.append(char(isc_dpb_version1));
        dpb.append(char(isc_dpb_user_name)).append(char(sizeof usuario - 1)).append(usuario);
        if (isc_attach_database(m_status, 0, caminho.constData(), &m_banco, short(dpb.size()),
                                dpb.constData()))
            m_banco = 0;
    }
    ~EscritorSemRepeticao() {
        if (m_banco) isc_detach_database(m_status, &m_banco);
    }
    bool aberto() const { return m_banco != 0; }

    // Books 1,00 of money in with a plain INSERT; returns the engine's error text, empty on
    // success.
    QString inserir() {
        isc_tr_handle tr = 0;
        static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                   isc_tpb_rec_version, isc_tpb_wait};
        if (isc_start_transaction(m_status, &tr, 1, &m_banco, short(sizeof tpb), tpb))
            return erro();
        static const char sqlInsercao[] =
            "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA) VALUES ('FERRAMENTA', 1.00)";
        if (isc_dsql_execute_immediate(m_status, &m_banco, &tr, 0, sqlInsercao, 3, nullptr)) {
            const QString e = erro();
            ISC_STATUS_ARRAY s;
            isc_rollback_transaction(s, &tr);
            return e;
        }
        if (isc_commit_transaction(m_status, &tr)) return erro();
        return {};
    }

private:
    QString erro() {
        char buf[512];
        const ISC_STATUS* p = m_status;
        QString texto;
        while (fb_interpret(buf, sizeof buf, &p)) texto += QString::fromUtf8(buf) + QLatin1Char(' ');
        return texto.isEmpty() ? QStringLiteral("erro") : texto;
    }
    ISC_STATUS_ARRAY m_status{};
    isc_db_handle m_banco = 0;
};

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

class TesteLivroCaixa : public QObject {
    Q_OBJECT

private slots:
    // The balance the trigger stores is the pure rule's, for every kind of movement, from
    // an empty book on; money a booking leaves out is stored as 0.
    void saldoGravadoIgualAoDaRegra() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const LivroCaixa livro(conexao());
        QCOMPARE(livro.saldoAtual(), c(0));

        PagamentoDoAtendimento pa{12, 3, QStringLiteral("JOANA"), QStringLiteral("DINHEIRO"),
                                  c(4590)};
        ContaReceber r{QStringLiteral("CREDIARIO"), QStringLiteral("R1"), QStringLiteral("OBS"),
                       1, c(20000), c(11500), c(2000), c(0)};
        ContaPagar p{QStringLiteral("ALUGUEL"), QStringLiteral("P1"), {}, c(90000), c(90000),
                     c(0)};
        const std::vector<Lancamento> movimentos = {
            lancamentoDoAtendimento(pa, 1),
            lancamentoDoRecebimento(r, {c(10000), c(329), QStringLiteral("PIX")}),
            lancamentoDoPagamento(p, {c(90000), c(1), QStringLiteral("BOLETO")}, 1),
            lancamentoDoSalario(7, c(29), QStringLiteral("SALARIO"), 1),
            movimento(QStringLiteral("SÓ JUROS"), 0, 0, 17, 3),
            movimento(QStringLiteral("CENTAVOS"), 1, 0),
        };
        Dinheiro saldo;
        for (const Lancamento& l : movimentos) {
            const Lancado feito = livro.lancar(l, AGORA);
            saldo = saldoApos(saldo, l);
            QCOMPARE(feito.saldo, saldo);
            QCOMPARE(livro.saldoAtual(), saldo);
        }
        QVERIFY(saldo.centavos() < 0);  // the book went below zero on the way
        conferirOrdemESaldos(linhasDoCaixa());

        // The row holds what the movement said, day and time included, and no empty money.
        const sql::Linhas l = sql::linhas(
            conexao(), QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CODIGO = 2"));
        QCOMPARE(l.valor(0, QStringLiteral("CAIXA_CONTA")).toString(), QStringLiteral("CREDIARIO"));
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_VCUSTO")), 5750);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_VCOMISSAO")), 1000);
        QCOMPARE(l.valor(0, QStringLiteral("CAIXA_DATA")).toDate(), AGORA.date());
        QCOMPARE(l.valor(0, QStringLiteral("CAIXA_HORA")).toTime(), AGORA.time());
        QVERIFY(l.valor(0, QStringLiteral("CAIXA_VPAGAMENTO")).isNull());
        QCOMPARE(sql::valor(conexao(), QStringLiteral(
                     "SELECT COUNT(*) FROM CAIXA WHERE CAIXA_VCUSTO IS NULL OR CAIXA_ENTRADA IS "
                     "NULL OR CAIXA_SAIDA IS NULL OR CAIXA_RJUROS IS NULL OR CAIXA_PJUROS IS NULL "
                     "OR CAIXA_VCOMISSAO IS NULL OR CAIXA_VATUAL IS NULL")).toInt(), 0);

        // A tool that writes empty amounts explicitly gets zeros and the right balance too.
        teste::executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, "
                                       "CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VATUAL) "
                                       "VALUES ('NULOS', NULL, NULL, NULL, NULL, 123456)"));
        QCOMPARE(livro.saldoAtual(), saldo);
        QCOMPARE(livro.lancar(movimento(QStringLiteral("DEPOIS"), 500, 0), AGORA).saldo,
                 saldo + c(500));
    }

    // A correction keeps every stored balance true: deleting a row or editing its amounts
    // (or typing its balance) moves the balance of every later row by the difference, and
    // rows before it stay as they were. Empty amounts count 0.
    void correcaoMoveOsSaldosPosteriores_data() {
        QTest::addColumn<int>("alvo");              // index of the row corrected (0-3)
        QTest::addColumn<QVariantMap>("colunas");   // empty: the row is deleted
        QTest::addColumn<qint64>("saldoDoAlvo");    // its stored balance afterwards (edits)
        QTest::addColumn<int>("moveram");
        const auto m = [](qint64 centavos) { return Dinheiro::deCentavos(centavos).paraBanco(); };
        QTest::newRow("apagar a primeira") << 0 << QVariantMap() << qint64(0) << 3;
        QTest::newRow("apagar uma do meio") << 1 << QVariantMap() << qint64(0) << 2;
        QTest::newRow("apagar a última") << 3 << QVariantMap() << qint64(0) << 0;
        QTest::newRow("apagar a de valores vazios") << 2 << QVariantMap() << qint64(0) << 1;
        QTest::newRow("editar a saída") << 1 << QVariantMap{{QStringLiteral("CAIXA_SAIDA"), m(3000)}}
                                        << qint64(7000) << 2;
        QTest::newRow("editar juros") << 0 << QVariantMap{{QStringLiteral("CAIXA_RJUROS"), m(250)},
                                                          {QStringLiteral("CAIXA_PJUROS"), m(50)}}
                                      << qint64(10200) << 3;
        QTest::newRow("editar só o custo") << 1 << QVariantMap{{QStringLiteral("CAIXA_VCUSTO"), m(900)}}
                                           << qint64(9000) << 0;
        QTest::newRow("preencher um valor vazio") << 2 << QVariantMap{{QStringLiteral("CAIXA_ENTRADA"), m(1234)}}
                                                  << qint64(9000 + 1234 + 500) << 1;
        QTest::newRow("saldo digitado") << 1 << QVariantMap{{QStringLiteral("CAIXA_VATUAL"), m(50000)}}
                                        << qint64(50000) << 2;
        QTest::newRow("saldo digitado e valor") << 1 << QVariantMap{{QStringLiteral("CAIXA_VATUAL"), m(-100)},
                                                                    {QStringLiteral("CAIXA_ENTRADA"), m(700)}}
                                                << qint64(-100) << 2;
    }
    void correcaoMoveOsSaldosPosteriores() {
        QFETCH(int, alvo);
        QFETCH(QVariantMap, colunas);
        QFETCH(qint64, saldoDoAlvo);
        QFETCH(int, moveram);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const LivroCaixa livro(conexao());
        std::vector<int> codigos = {
            livro.lancar(movimento(QStringLiteral("A"), 10000, 0), AGORA).codigo,   // 100,00
            livro.lancar(movimento(QStringLiteral("B"), 0, 1000), AGORA).codigo,    //  90,00
            livro.lancar(movimento(QStringLiteral("C"), 0, 0, 500), AGORA).codigo,  //  95,00
            livro.lancar(movimento(QStringLiteral("D"), 0, 700, 0, 20), AGORA).codigo};  // 87,80
        // A row of an older version: amounts left empty (C's money in and out).
        teste::executar(QStringLiteral("UPDATE CAIXA SET CAIXA_ENTRADA = NULL, CAIXA_SAIDA = NULL, "
                                       "CAIXA_PJUROS = NULL WHERE CAIXA_CONTA = 'C'"));
        const std::vector<Linha> antes = linhasDoCaixa();
        int movidas = -1;
        const int alvoCodigo = codigos[std::size_t(alvo)];
        if (colunas.isEmpty()) {
            QCOMPARE(livro.posteriores(alvoCodigo), moveram);
            QCOMPARE(livro.apagar(alvoCodigo, &movidas), 1);
        } else {
            const LinhaDoCaixa lida = *livro.ler(alvoCodigo);
            Lancamento depois = lida.lancamento;
            std::optional<SaldoCorrigido> saldo;
            for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
                const Dinheiro v = Dinheiro::doBanco(it.value());
                if (it.key() == QLatin1String("CAIXA_VATUAL")) saldo = SaldoCorrigido{lida.saldo, v};
                else *campoDeDinheiro(depois, it.key()) = v;
            }
            QCOMPARE(livro.corrigir(alvoCodigo, lida.lancamento, depois, saldo, &movidas), 1);
        }
        QCOMPARE(movidas, moveram);
        const std::vector<Linha> depois = linhasDoCaixa();
        conferirCadeia(depois, colunas.contains(QStringLiteral("CAIXA_VATUAL")) ? alvoCodigo : 0);
        for (const Linha& l : depois) {
            if (l.codigo < alvoCodigo) {  // rows before it were never written
                const auto a = std::find_if(antes.begin(), antes.end(),
                                            [&](const Linha& x) { return x.codigo == l.codigo; });
                QCOMPARE(l.saldo, a->saldo);
            }
            if (l.codigo == alvoCodigo) QCOMPARE(l.saldo, saldoDoAlvo);
        }
        // The next booking is carried from the corrected balance.
        const qint64 ultimo = depois.empty() ? 0 : depois.back().saldo;
        QCOMPARE(livro.lancar(movimento(QStringLiteral("E"), 100, 0), AGORA).saldo, c(ultimo + 100));
    }

    // A correction is written only while each column it changes still holds what was read
    // (money in cents, texts and blobs, empty values included): a change another workstation
    // saved meanwhile is never overwritten, and a change to another column still goes in.
    void correcaoExigeOValorLido() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const LivroCaixa livro(conexao());
        const int a = livro.lancar(movimento(QStringLiteral("A"), 1000, 0), AGORA).codigo;
        livro.lancar(movimento(QStringLiteral("B"), 0, 300), AGORA);
        const auto m = [](qint64 centavos) { return c(centavos).paraBanco(); };
        Q_UNUSED(m);
        const Lancamento lido = livro.ler(a)->lancamento;
        const auto com = [&](auto campo, auto valor) {
            Lancamento l = lido;
            l.*campo = valor;
            return l;
        };
        // Another workstation made the money in 20,00 after this one read 10,00.
        QCOMPARE(livro.corrigir(a, lido, com(&Lancamento::entrada, c(2000))), 1);
        int movidas = -1;
        QCOMPARE(livro.corrigir(a, lido, com(&Lancamento::entrada, c(3000)), std::nullopt, &movidas), 0);
        QCOMPARE(movidas, 0);
        std::vector<Linha> l = linhasDoCaixa();
        QCOMPARE(l[0].liquido, 2000);
        QCOMPARE(l[0].saldo, 2000);
        QCOMPARE(l[1].saldo, 1700);
        // The description was empty (NULL) when read: it merges; a stale one does not.
        const QString nada;
        QCOMPARE(livro.corrigir(a, com(&Lancamento::observacao, nada), com(&Lancamento::observacao, QStringLiteral("X"))), 1);
        QCOMPARE(livro.corrigir(a, com(&Lancamento::observacao, QStringLiteral("Z")), com(&Lancamento::observacao, QStringLiteral("Y"))), 0);
        QCOMPARE(livro.corrigir(a, com(&Lancamento::observacao, QStringLiteral("X")), com(&Lancamento::observacao, QStringLiteral("Y"))), 1);
        // An empty stored amount reads as 0 and is corrected from 0; 0,30 in cents.
        teste::executar(QStringLiteral("UPDATE CAIXA SET CAIXA_SAIDA = NULL WHERE CAIXA_CONTA = 'A'"));
        QCOMPARE(livro.corrigir(a, com(&Lancamento::saida, c(0)), com(&Lancamento::saida, c(30))), 1);
        QCOMPARE(livro.corrigir(a, com(&Lancamento::saida, Dinheiro::doBanco(QVariant(0.1 + 0.2))),
                                com(&Lancamento::saida, c(100))), 1);
        l = linhasDoCaixa();
        QCOMPARE(l[0].saldo, 1900);
        QCOMPARE(l[1].saldo, 1600);
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT CAIXA_OBS FROM CAIXA WHERE CAIXA_CODIGO = :a"),
                            {{QStringLiteral("a"), a}}).toByteArray(),
                 QByteArray("Y"));
    }

    // The check reads the book in batches and reports exactly the rows where the chain breaks
    // (a deletion and an edit that left later balances alone, a row without a balance); the
    // repair carries the balance from the chosen row, never writing the rows before it, and a
    // cancelled repair writes nothing.
    void conferenciaEReparoDaCadeia() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const LivroCaixa livro(conexao());
        std::vector<int> k;
        for (int i = 0; i < 12; ++i)
            k.push_back(livro.lancar(movimento(QStringLiteral("L%1").arg(i), 1000 + i, i % 3 == 0 ? 250 : 0), AGORA).codigo);
        // What older versions did: delete and edit without touching later balances.
        teste::executar(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = %1").arg(k[2]));
        teste::executar(QStringLiteral("UPDATE CAIXA SET CAIXA_ENTRADA = 5 WHERE CAIXA_CODIGO = %1").arg(k[6]));
        teste::executar(QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = NULL WHERE CAIXA_CODIGO = %1").arg(k[9]));
        const auto conferir = [] {
            ConferenciaSaldos c(conexao());
            double antes = -1;
            while (c.proximoLote(4)) {
                [&] { QVERIFY(c.progresso() > antes && c.progresso() < 1.0); }();
                antes = c.progresso();
            }
            [&] { QCOMPARE(c.progresso(), 1.0); }();
            std::vector<int> codigos;
            for (const SaldoQuebrado& q : c.quebrados()) codigos.push_back(q.codigo);
            return std::make_pair(codigos, c.quebrados());
        };
        auto [quebrados, detalhes] = conferir();
        // The row after the deleted one, the edited one, the one without a balance and the one
        // carried from it (0 instead of the balance it was carried from).
        QCOMPARE(quebrados, (std::vector<int>{k[3], k[6], k[9], k[10]}));
        QCOMPARE(detalhes[1].esperado, c(linhasDoCaixa()[4].saldo + 500 - 250));
        QVERIFY(!detalhes[2].gravado.has_value());

        // Cancelled: nothing written.
        const std::vector<Linha> antes = linhasDoCaixa();
        QVERIFY(!repararSaldos(conexao(), k[6], [](double) { return false; }).has_value());
        QCOMPARE(linhasDoCaixa().back().saldo, antes.back().saldo);

        // From the edited row on: the rows before it stay as they were (k[3] still broken).
        std::vector<double> passos;
        const auto r = repararSaldos(conexao(), k[6], [&](double p) { passos.push_back(p); return true; });
        QVERIFY(r.has_value());
        QCOMPARE(r->lidas, qint64(6));
        QCOMPARE(r->corrigidas, qint64(6));
        QVERIFY(!passos.empty());
        QCOMPARE(passos.back(), 1.0);
        const std::vector<Linha> depois = linhasDoCaixa();
        for (std::size_t i = 0; i < depois.size(); ++i)
            if (depois[i].codigo < k[6]) QCOMPARE(depois[i].saldo, antes[i].saldo);
        QCOMPARE(conferir().first, (std::vector<int>{k[3]}));
        // From the first reported row the whole book is true again; a repeat writes nothing.
        QCOMPARE(repararSaldos(conexao(), k[3])->corrigidas, qint64(9));
        QVERIFY(conferir().first.empty());
        conferirCadeia(linhasDoCaixa());
        QCOMPARE(repararSaldos(conexao(), k[0])->corrigidas, qint64(0));
        QVERIFY_THROWS_EXCEPTION(DbError, repararSaldos(conexao(), k[2]));  // a row that is gone
    }

    void lancamentoIncompletoRecusado_data() {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("pix");
        QTest::newRow("sem conta") << QStringLiteral("  ") << QString()
                                   << QStringLiteral("Informe a conta") << QString();
        QTest::newRow("conta longa") << QString(31, QLatin1Char('X')) << QString()
                                     << QStringLiteral("\"Conta\"") << QString();
        QTest::newRow("documento longo") << QStringLiteral("A") << QString(26, QLatin1Char('9'))
                                         << QStringLiteral("\"Documento\"") << QString();
        // A PIX identifier is 1 to 25 letters and digits; "***" names nothing.
        const QString pixRecusado = QStringLiteral("identificador PIX");
        QTest::newRow("PIX longo") << QStringLiteral("A") << QString() << pixRecusado << QString(26, QLatin1Char('A'));
        QTest::newRow("PIX com hífen") << QStringLiteral("A") << QString() << pixRecusado << QStringLiteral("ATE-1");
        QTest::newRow("PIX sem identificador") << QStringLiteral("A") << QString() << pixRecusado << QStringLiteral("***");
    }
    void lancamentoIncompletoRecusado() {
        QFETCH(QString, conta);
        QFETCH(QString, documento);
        QFETCH(QString, mensagem);
        QFETCH(QString, pix);
        teste::PastaPrograma pasta;
        pasta.conectar();
        Lancamento l = movimento(conta, 100, 0);
        l.documento = documento;
        l.pixId = pix;
        try {
            LivroCaixa(conexao()).lancar(l, AGORA);
            QFAIL("o lançamento foi aceito");
        } catch (const plataforma::Recusa& e) {
            QVERIFY2(e.texto().contains(mensagem), qPrintable(e.texto()));
        }
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
    }

    // A failure in the step after the booking undoes the booking and everything before it.
    void falhaNaSegundaEtapaDesfazTudo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const LivroCaixa livro(conexao());
        livro.lancar(movimento(QStringLiteral("ANTES"), 700, 0), AGORA);
        const auto contar = [](const char* tabela) {
            return sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM %1")
                                             .arg(QLatin1String(tabela))).toInt();
        };
        const qint64 controleAntes =
            sql::valor(conexao(), QStringLiteral("SELECT CTRL_LANCAMENTOS FROM CAIXA_CONTROLE"))
                .toLongLong();
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(conexao(), [&] {
            sql::executar(conexao(), QStringLiteral(
                              "INSERT INTO RECEBER (REC_CONTA, REC_VR_TOTAL) VALUES ('X', 10)"));
            livro.lancar(movimento(QStringLiteral("RECEBIMENTO"), 1000, 0), AGORA);
            sql::executar(conexao(), QStringLiteral("UPDATE RECEBER SET REC_NAO_EXISTE = 1"));
        }));
        QCOMPARE(contar("CAIXA"), 1);
        QCOMPARE(contar("RECEBER"), 0);
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT CTRL_LANCAMENTOS FROM CAIXA_CONTROLE"))
                     .toLongLong(),
                 controleAntes);
        // The lock went with the rollback: the next booking goes through at once.
        QCOMPARE(livro.lancar(movimento(QStringLiteral("DEPOIS"), 1, 0), AGORA).saldo, c(701));
    }

    // A workstation that stalls in the middle of a booking holds the control row; the
    // others give up after the wait limit with a clear message instead of freezing, book
    // nothing, and book normally once the lock is gone.
    void lancamentoDesisteDeEsperarOutroTerminal() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const auto limiteAntes = LivroCaixa::limiteDeEspera();
        LivroCaixa::definirLimiteDeEspera(std::chrono::milliseconds(400));
        const auto restaurar = qScopeGuard([&] { LivroCaixa::definirLimiteDeEspera(limiteAntes); });
        {
            OutraConexao outra(QStringLiteral("PARADA"), pasta.banco());
            QVERIFY2(outra.ok(), qPrintable(outra.erro()));
            std::optional<plataforma::Transaction> parada;
            parada.emplace(QStringLiteral("PARADA"));
            LivroCaixa(QStringLiteral("PARADA")).lancar(movimento(QStringLiteral("PARADA"), 500, 0), AGORA);

            QElapsedTimer relogio;
            relogio.start();
            try {
                LivroCaixa(conexao()).lancar(movimento(QStringLiteral("ESPERA"), 100, 0), AGORA);
                QFAIL("the booking went through while another workstation held the lock");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QStringLiteral("outro terminal")), qPrintable(e.message()));
            }
            QVERIFY(relogio.elapsed() < 10000);
            // The cancel left nothing behind on this connection: other statements run.
            QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);

            parada->commit();
            parada.reset();
        }
        const Lancado l = LivroCaixa(conexao()).lancar(movimento(QStringLiteral("DEPOIS"), 100, 0), AGORA);
        QCOMPARE(l.saldo, c(600));
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 2);
    }

    // Two workstations booking at once: every balance exact, keys in booking order.
    void duasConexoesAoMesmoTempo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString arquivo = pasta.banco();
        constexpr int porConexao = 40;
        std::atomic<int> falhas{0};
        QStringList erros;
        QMutex mutexErros;
        const auto estacao = [&](const QString& nome, qint64 valor) {
            return [&, nome, valor] {
                OutraConexao con(nome, arquivo);
                if (!con.ok()) {
                    QMutexLocker t(&mutexErros);
                    erros << con.erro();
                    ++falhas;
                    return;
                }
                const LivroCaixa livro(nome);
                for (int i = 0; i < porConexao; ++i) {
                    try {
                        // The operation around the booking retries it whole on a conflict.
                        inTransaction(nome, [&] {
                            livro.lancar(movimento(nome, valor, i % 3 == 0 ? 3 : 0), AGORA);
                        }, 200);
                    } catch (const DbError& e) {
                        QMutexLocker t(&mutexErros);
                        erros << e.message();
                        ++falhas;
                    }
                    QThread::usleep(QRandomGenerator::global()->bounded(2000));
                }
            };
        };
        emParalelo({estacao(QStringLiteral("ESTACAO1"), 101), estacao(QStringLiteral("ESTACAO2"), 7)});
        QVERIFY2(falhas == 0, qPrintable(erros.join(QLatin1Char('\n'))));
        const std::vector<Linha> linhas = linhasDoCaixa();
        QCOMPARE(int(linhas.size()), 2 * porConexao);
        conferirOrdemESaldos(linhas);
        QCOMPARE(LivroCaixa(conexao()).saldoAtual(),
                 c(porConexao * (101 + 7) - 2 * 3 * ((porConexao + 2) / 3)));
    }

    // A read-committed writer that never retries (a tool) waits for the booking in progress
    // and books after it, with the later key and the balance that includes it.
    void escritorSemRepeticaoEsperaEVemDepois() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const LivroCaixa livro(conexao());
        livro.lancar(movimento(QStringLiteral("INICIO"), 1000, 0), AGORA);

        std::atomic<bool> terminou{false};
        QString erro;
        QThread* ferramenta = nullptr;
        inTransaction(conexao(), [&] {
            livro.lancar(movimento(QStringLiteral("PROGRAMA"), 500, 0), AGORA);
            ferramenta = QThread::create([&] {
                EscritorSemRepeticao e(pasta.banco());
                erro = e.aberto() ? e.inserir() : QStringLiteral("sem conexão");
                terminou = true;
            });
            ferramenta->start();
            QThread::msleep(500);
            QVERIFY2(!terminou, qPrintable(erro));  // it waits for the control row
        });
        QVERIFY(ferramenta->wait(30000));
        delete ferramenta;
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        const std::vector<Linha> linhas = linhasDoCaixa();
        QCOMPARE(int(linhas.size()), 3);
        QCOMPARE(linhas[1].conta, QStringLiteral("PROGRAMA"));
        QCOMPARE(linhas[2].conta, QStringLiteral("FERRAMENTA"));
        conferirOrdemESaldos(linhas);
        QCOMPARE(linhas[2].saldo, 1600);

        // Side by side with a booking workstation, over and over: still in order, exact.
        constexpr int vezes = 30;
        std::atomic<int> falhas{0};
        QStringList erros;
        QMutex m;
        emParalelo({
            [&] {
                EscritorSemRepeticao e(pasta.banco());
                for (int i = 0; i < vezes; ++i) {
                    const QString r = e.aberto() ? e.inserir() : QStringLiteral("sem conexão");
                    if (!r.isEmpty()) {
                        QMutexLocker t(&m);
                        erros << r;
                        ++falhas;
                    }
                }
            },
            [&] {
                OutraConexao con(QStringLiteral("ESTACAO"), pasta.banco());
                const LivroCaixa outro(QStringLiteral("ESTACAO"));
                for (int i = 0; i < vezes; ++i) {
                    try {
                        inTransaction(QStringLiteral("ESTACAO"), [&] {
                            outro.lancar(movimento(QStringLiteral("ESTACAO"), 0, 3), AGORA);
                        }, 200);
                    } catch (const DbError& e) {
                        QMutexLocker t(&m);
                        erros << e.message();
                        ++falhas;
                    }
                }
            },
        });
        QVERIFY2(falhas == 0, qPrintable(erros.join(QLatin1Char('\n'))));
        const std::vector<Linha> todas = linhasDoCaixa();
        QCOMPARE(int(todas.size()), 3 + 2 * vezes);
        conferirOrdemESaldos(todas);
        QCOMPARE(todas.back().saldo, 1600 + vezes * 100 - vezes * 3);
    }

    // An older database (plain key trigger, no control row, amounts left empty by the old
    // program) gets the booking trigger at its next connection and keeps its rows.
    void etapaTrazOGatilhoAoBancoAntigo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::executar(QStringLiteral("DROP TRIGGER CAIXA_BI"));
        teste::executar(QStringLiteral("DROP TABLE CAIXA_CONTROLE"));
        teste::executar(QStringLiteral(
            "CREATE TRIGGER CAIXA_BI FOR CAIXA ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
            "IF (NEW.CAIXA_CODIGO IS NULL) THEN NEW.CAIXA_CODIGO = GEN_ID(GEN_CAIXA_ID, 1); END"));
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 2"));
        teste::executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_SAIDA, "
                                       "CAIXA_VATUAL) VALUES ('VELHA', 50, NULL, 50)"));
        teste::executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_SAIDA, "
                                       "CAIXA_VATUAL) VALUES ('VELHA', NULL, 20, 30)"));
        formBanco->Banco().close();

        pasta.conectar();
        QVERIFY(esquema::etapasPendentes(conexao()).empty());
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 2);
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE"))
                     .toInt(), 1);
        const Lancado feito =
            LivroCaixa(conexao()).lancar(movimento(QStringLiteral("NOVA"), 0, 0, 5, 0), AGORA);
        QCOMPARE(feito.codigo, 3);
        QCOMPARE(feito.saldo, c(3005));

        // The step may run again without harm.
        const auto& etapas = esquema::etapas();
        const auto etapa2 = std::find_if(etapas.begin(), etapas.end(),
                                         [](const esquema::Etapa& e) { return e.numero == 2; });
        QVERIFY(etapa2 != etapas.end());
        etapa2->aplicar(conexao());
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE"))
                     .toInt(), 1);
        QCOMPARE(LivroCaixa(conexao()).lancar(movimento(QStringLiteral("MAIS"), 100, 0), AGORA).saldo,
                 c(3105));
    }
    // Each kind of booking stores its row as the bookings table says, every column checked:
    // money it leaves out is 0, only the attendance's code may stay empty.
    void linhaGravadaPorTipo_data() {
        QTest::addColumn<Lancamento>("l");
        QTest::addColumn<QStringList>("esperado");
        const auto linha = [](QString conta, QString doc, QString custo, QString entrada,
                              QString saida, QString rj, QString pj, QString saldo, QString forma,
                              QString fun, QString comissao, QString obs, QString vpag) {
            return QStringList{conta, doc, custo, entrada, saida, rj, pj, saldo, forma, fun,
                               comissao, obs, vpag};
        };
        QTest::newRow("pagamento do atendimento")
            << lancamentoDoAtendimento({12, 3, QStringLiteral("JOANA"), QStringLiteral("PIX"), c(4590)}, 7)
            << linha("ATENDIMENTO", "12", "0", "4590", "0", "0", "0", "4590", "PIX", "7", "0",
                     "Referente ao atendimento N°12 do cliente JOANA (3)", "12");
        QTest::newRow("recebimento de uma conta")
            << lancamentoDoRecebimento({QStringLiteral("CREDIARIO"), QStringLiteral("R1"),
                                        QStringLiteral("PARCELA"), 4, c(20000), c(11500), c(2000), c(0)},
                                       {c(10000), c(329), QStringLiteral("DINHEIRO")})
            << linha("CREDIARIO", "R1", "5750", "10000", "0", "329", "0", "10329", "DINHEIRO", "4",
                     "1000", "PARCELA", "");
        QTest::newRow("recebimento das contas do cliente")
            << lancamentoDoRecebimentoDoCliente({{{c(30000), c(9000), c(3000), c(10000)}, c(5000)}},
                                                {QStringLiteral("ACERTO"), QStringLiteral("D1"),
                                                 QStringLiteral("ACERTO DO MES"),
                                                 {c(5000), c(100), QStringLiteral("CHEQUE")}},
                                                2)
            << linha("ACERTO", "D1", "1500", "5000", "0", "100", "0", "5100", "CHEQUE", "2", "500",
                     "ACERTO DO MES", "");
        QTest::newRow("pagamento de uma conta")
            << lancamentoDoPagamento({QStringLiteral("ALUGUEL"), QStringLiteral("P1"),
                                      QStringLiteral("MARÇO"), c(90000), c(30000), c(0)},
                                     {c(45000), c(150), QStringLiteral("BOLETO")}, 5)
            << linha("ALUGUEL", "P1", "15000", "0", "45000", "0", "150", "-45150", "BOLETO", "5",
                     "0", "MARÇO", "");
        QTest::newRow("pagamento das contas do fornecedor")
            << lancamentoDoPagamentoAoFornecedor({{{c(1000), c(333), c(0), c(0)}, c(500)}},
                                                 {QStringLiteral("FORN"), QStringLiteral("X"),
                                                  QStringLiteral("OBS"), {c(500), c(7), QStringLiteral("OUTROS")}},
                                                 6)
            << linha("FORN", "X", "167", "0", "500", "0", "7", "-507", "OUTROS", "6", "0", "OBS", "");
        QTest::newRow("pagamento de funcionário")
            << lancamentoDoSalario(31, c(117050), QStringLiteral("PAGAMENTO PARA O FUNCIONARIO"), 1)
            << linha("PAGAMENTOS DE FUNCIONARIOS", "*", "117050", "0", "117050", "0", "0",
                     "-117050", "31", "1", "0", "PAGAMENTO PARA O FUNCIONARIO", "");
        Lancamento manual = movimento(QStringLiteral("SANGRIA"), 0, 5000, 10, 20);
        manual.documento = QStringLiteral("S-1");
        manual.custo = c(5000);
        manual.comissao = c(33);
        manual.formaPagamento = QStringLiteral("DINHEIRO");
        manual.funcionario = 9;
        manual.observacao = QStringLiteral("COFRE");
        manual.atendimento = 77;  // never kept by a hand entry
        QTest::newRow("entrada manual")
            << lancamentoManual(manual)
            << linha("SANGRIA", "S-1", "5000", "0", "5000", "10", "20", "-5010", "DINHEIRO", "9",
                     "33", "COFRE", "");
    }
    void linhaGravadaPorTipo() {
        QFETCH(Lancamento, l);
        QFETCH(QStringList, esperado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Lancado feito = LivroCaixa(conexao()).lancar(l, AGORA);
        const sql::Linhas r = sql::linhas(
            conexao(), QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CODIGO = :c"),
            {{QStringLiteral("c"), feito.codigo}});
        QCOMPARE(r.quantidade(), 1);
        const auto texto = [&](const char* col) {
            const QVariant v = r.valor(0, QLatin1String(col));
            if (v.isNull()) return QString();
            return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                       : v.toString();
        };
        const auto dinheiro = [&](const char* col) {
            const QVariant v = r.valor(0, QLatin1String(col));
            return v.isNull() ? QStringLiteral("NULO") : QString::number(r.centavos(0, QLatin1String(col)));
        };
        const QStringList gravado{texto("CAIXA_CONTA"),      texto("CAIXA_DOCUMENTO"),
                                  dinheiro("CAIXA_VCUSTO"),  dinheiro("CAIXA_ENTRADA"),
                                  dinheiro("CAIXA_SAIDA"),   dinheiro("CAIXA_RJUROS"),
                                  dinheiro("CAIXA_PJUROS"),  dinheiro("CAIXA_VATUAL"),
                                  texto("CAIXA_FPAGAMENTO"), texto("CAIXA_FUNCIONARIO"),
                                  dinheiro("CAIXA_VCOMISSAO"), texto("CAIXA_OBS"),
                                  texto("CAIXA_VPAGAMENTO")};
        QCOMPARE(gravado, esperado);
        QCOMPARE(r.valor(0, QStringLiteral("CAIXA_DATA")).toDate(), AGORA.date());
        QCOMPARE(r.valor(0, QStringLiteral("CAIXA_HORA")).toTime(), AGORA.time());
        QCOMPARE(feito.saldo.centavos(), esperado[7].toLongLong());
    }

    // An operation that books three rows and fails in the middle leaves none, and the next
    // booking goes through with the balance of before.
    void tresLancamentosFalhaNoMeio() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const LivroCaixa livro(conexao());
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(conexao(), [&] {
            livro.lancar(movimento(QStringLiteral("PRIMEIRO"), 1000, 0), AGORA);
            livro.lancar(movimento(QStringLiteral("SEGUNDO"), 2000, 0), AGORA);
            sql::executar(conexao(), QStringLiteral("UPDATE CAIXA SET CAIXA_NAO_EXISTE = 1"));
            livro.lancar(movimento(QStringLiteral("TERCEIRO"), 3000, 0), AGORA);
        }));
        QCOMPARE(sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
        QCOMPARE(livro.lancar(movimento(QStringLiteral("DEPOIS"), 5, 0), AGORA).saldo, c(5));
    }

    // A correction writes only what it is given, its balance follows its amounts and the
    // later ones move with it; a row another workstation deleted changes nothing and says so
    // by its count.
    void correcaoEExclusaoDeUmaLinha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const LivroCaixa livro(conexao());
        const int a = livro.lancar(movimento(QStringLiteral("A"), 1000, 0), AGORA).codigo;
        const int b = livro.lancar(movimento(QStringLiteral("B"), 0, 300), AGORA).codigo;
        Lancamento antes = livro.ler(a)->lancamento, depois = antes;
        depois.entrada = c(99900);
        depois.observacao = QStringLiteral("D'ÁGUA 100%");
        QCOMPARE(livro.corrigir(a, antes, depois), 1);
        const sql::Linhas l = sql::linhas(conexao(), QStringLiteral(
            "SELECT CAIXA_ENTRADA, CAIXA_VATUAL, CAIXA_OBS, CAIXA_CONTA FROM CAIXA ORDER BY CAIXA_CODIGO"));
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_ENTRADA")), 99900);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_VATUAL")), 99900);
        QCOMPARE(QString::fromUtf8(l.valor(0, QStringLiteral("CAIXA_OBS")).toByteArray()),
                 QStringLiteral("D'ÁGUA 100%"));
        QCOMPARE(l.valor(0, QStringLiteral("CAIXA_CONTA")).toString(), QStringLiteral("A"));
        QCOMPARE(l.centavos(1, QStringLiteral("CAIXA_VATUAL")), 99600);

        // Refused, naming the box to correct; nothing written.
        antes = depois;
        const struct {
            QString conta, documento;
            std::optional<int> atendimento;
            const char* campo;
        } errados[] = {{QString(31, QLatin1Char('X')), {}, {}, "CAIXA_CONTA"},
                       {QStringLiteral("  "), {}, {}, "CAIXA_CONTA"},
                       {QStringLiteral("A"), QString(26, QLatin1Char('9')), {}, "CAIXA_DOCUMENTO"},
                       {QStringLiteral("A"), {}, 7, ""}};
        for (const auto& e : errados) {
            Lancamento x = antes;
            x.conta = e.conta;
            x.documento = e.documento;
            x.atendimento = e.atendimento;
            try {
                livro.corrigir(a, antes, x);
                QFAIL("a correção foi aceita");
            } catch (const plataforma::Recusa& r) {
                QCOMPARE(r.campo(), QLatin1String(e.campo));
            }
        }
        QCOMPARE(livro.ler(a)->lancamento, antes);

        const Lancamento lidaB = livro.ler(b)->lancamento;
        QCOMPARE(livro.apagar(b), 1);
        QCOMPARE(livro.apagar(b), 0);
        QVERIFY(!livro.ler(b));
        Lancamento outraB = lidaB;
        outraB.entrada = c(100);
        QCOMPARE(livro.corrigir(b, lidaB, outraB), 0);
        QCOMPARE(livro.saldoAtual(), c(99900));  // the newest remaining row's
    }

    // The accounts in use, each once, in order; the summary figures of a range, empty when
    // no row falls in it.
    void contasEResumo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const LivroCaixa livro(conexao());
        QCOMPARE(livro.contasEmUso(), QStringList());
        QVERIFY(!livro.resumo(QDate(2026, 1, 1), QDate(2026, 12, 31)).entrada);
        const QDate d1(2026, 3, 1), d2(2026, 3, 31);
        Lancamento pagamento = movimento(QStringLiteral("FORNECEDOR"), 0, 10000, 0, 50);
        pagamento.custo = c(3000);
        livro.lancar(pagamento, QDateTime(d1, QTime(8, 0)));
        livro.lancar(movimento(QStringLiteral("ATENDIMENTO"), 2000, 0, 100), QDateTime(d2, QTime(23, 59)));
        livro.lancar(movimento(QStringLiteral("ATENDIMENTO"), 700, 0), QDateTime(d2.addDays(1), QTime(0, 0)));
        livro.lancar(movimento(QStringLiteral("BANCO"), 1, 0), QDateTime(d1.addDays(-1), QTime(0, 0)));
        QCOMPARE(livro.contasEmUso(),
                 (QStringList{QStringLiteral("ATENDIMENTO"), QStringLiteral("BANCO"), QStringLiteral("FORNECEDOR")}));
        // Accounts that differ from another one only after it (by blanks, by characters just
        // above or below the blank), by accents, by case or at the 30th character: each once, as
        // grouping gives. The first three keep their order.
        for (const char* conta :
             {"BANCO X", "BANCO  X", "BANCO!", "BANCO ", "BANCOA", "BANCO\x01", "ÁGUA", "AGUA",
              "banco", "CONTA DE TRINTA CARACTERES 01", "CONTA DE TRINTA CARACTERES 012",
              "CONTA DE TRINTA CARACTERES 013"})
            sql::executar(conexao(),
                          QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA) "
                                         "VALUES (:conta, DATE '2026-04-01', TIME '10:00:00')"),
                          {{QStringLiteral("conta"), QString::fromUtf8(conta)}});
        // "BANCO " is "BANCO": either spelling may stand for the group. The order of a text
        // below the blank ("BANCO\x01") is the index's, which grouping need not share.
        const auto semBrancoAoFim = [](QStringList l) {
            for (QString& t : l)
                while (t.endsWith(QLatin1Char(' '))) t.chop(1);
            l.sort();
            return l;
        };
        QStringList agrupadas;
        for (const auto& linha : sql::linhas(conexao(), QStringLiteral(
                 "SELECT MIN(CAIXA_CONTA) FROM CAIXA GROUP BY CAIXA_CONTA ORDER BY 1")).linhas)
            agrupadas << linha[0].toString();
        QCOMPARE(agrupadas.size(), 14);
        const QStringList contas = livro.contasEmUso();
        QCOMPARE(semBrancoAoFim(contas), semBrancoAoFim(agrupadas));
        QCOMPARE(contas.mid(0, 3), (QStringList{QStringLiteral("AGUA"), QStringLiteral("ATENDIMENTO"),
                                                QStringLiteral("BANCO")}));

        const ResumoCaixa r = livro.resumo(d1, d2);
        QCOMPARE(r.linhas, 2);
        QCOMPARE(*r.custo, c(3000));
        QCOMPARE(*r.entrada, c(2000));
        QCOMPARE(*r.saida, c(10000));
        QCOMPARE(*r.jurosRecebidos, c(100));
        QCOMPARE(*r.jurosPagos, c(50));
        QCOMPARE(*r.lucro, c(2000 + 100 - 3000 - 50));  // the principal paid out is neutral
        const ResumoCaixa vazio = livro.resumo(QDate(2027, 1, 1), QDate(2027, 1, 31));
        QCOMPARE(vazio.linhas, 0);
        QVERIFY(!vazio.custo && !vazio.entrada && !vazio.saida && !vazio.lucro);
        QCOMPARE(livro.resumo(d2, d1).linhas, 0);  // end before start: nothing
    }
};

VORN_TEST_MAIN(TesteLivroCaixa)
#include "tst_livroCaixa.moc"
