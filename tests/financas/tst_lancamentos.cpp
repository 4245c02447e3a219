// The money rules under the cash book, without a database: the pro-rated cost and
// commission and what each kind of operation writes in its cash row.
#include <QDirIterator>
#include <QtTest>
#include <numeric>

#include "Lancamento.h"
#include "Rateio.h"
#include "TestePrograma.h"

using namespace financas;

// Lets Lancamento be used as a QTest data column with addColumn and QFETCH.
Q_DECLARE_METATYPE(financas::Lancamento)

namespace {

// Shorthand for amounts written in centavos, for example c(8050) is 80,50.
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }

// One line per column, so a failed comparison names the column that differs.
QString descrever(const Lancamento& l) {
    // An empty optional prints as "vazio", so a missing employee or attendance differs visibly
    // from code 0.
    const auto opt = [](const std::optional<int>& v) {
        return v ? QString::number(*v) : QStringLiteral("vazio");
    };
    return QStringList{
        QStringLiteral("conta=") + l.conta,
        QStringLiteral("documento=") + l.documento,
        QStringLiteral("custo=") + QString::number(l.custo.centavos()),
        QStringLiteral("entrada=") + QString::number(l.entrada.centavos()),
        QStringLiteral("saida=") + QString::number(l.saida.centavos()),
        QStringLiteral("rjuros=") + QString::number(l.jurosRecebidos.centavos()),
        QStringLiteral("pjuros=") + QString::number(l.jurosPagos.centavos()),
        QStringLiteral("forma=") + l.formaPagamento,
        QStringLiteral("funcionario=") + opt(l.funcionario),
        QStringLiteral("comissao=") + QString::number(l.comissao.centavos()),
        QStringLiteral("obs=") + l.observacao,
        QStringLiteral("atendimento=") + opt(l.atendimento),
        QStringLiteral("pix=") + l.pixId,
    }.join(QLatin1Char('\n'));
}

// Fills a Lancamento in column order, with money given in centavos. atendimento defaults to empty.
// pixId is not set, so rows that expect one assign it afterwards.
Lancamento esperado(QString conta, QString documento, qint64 custo, qint64 entrada, qint64 saida,
                    qint64 rjuros, qint64 pjuros, QString forma, std::optional<int> funcionario,
                    qint64 comissao, QString obs, std::optional<int> atendimento = {}) {
    Lancamento l;
    l.conta = conta;
    l.documento = documento;
    l.custo = c(custo);
    l.entrada = c(entrada);
    l.saida = c(saida);
    l.jurosRecebidos = c(rjuros);
    l.jurosPagos = c(pjuros);
    l.formaPagamento = forma;
    l.funcionario = funcionario;
    l.comissao = c(comissao);
    l.observacao = obs;
    l.atendimento = atendimento;
    return l;
}

}  // namespace

class TesteLancamentos : public QObject {
    Q_OBJECT

private slots:
    // parte is the cost or commission share, total the account total, quitado what was already
    // received, and valor the amount of this receipt. The rows fit a cumulative rule:
    // round(parte×(quitado+v)/total) − round(parte×quitado/total), with v capped at total −
    // quitado, halves rounded away from zero, and zero when total ≤ 0. For example, 115×100/200 =
    // 57,5 gives 58, and the negative case gives −58.
    void parteProporcional_data() {
        QTest::addColumn<qint64>("parte");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("quitado");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("esperado");
        // 1,15 × 1,00 / 2,00 = 0,575: a double product gives 0,57499999…
        QTest::newRow("meio centavo sobe") << 115LL << 200LL << 0LL << 100LL << 58LL;
        QTest::newRow("meio centavo negativo desce") << -115LL << 200LL << 0LL << 100LL << -58LL;
        QTest::newRow("abaixo do meio") << 100LL << 300LL << 0LL << 100LL << 33LL;
        QTest::newRow("acima do meio") << 200LL << 300LL << 0LL << 100LL << 67LL;
        QTest::newRow("conta inteira de uma vez") << 4321LL << 9999LL << 0LL << 9999LL << 4321LL;
        QTest::newRow("total zero") << 500LL << 0LL << 0LL << 100LL << 0LL;
        QTest::newRow("total negativo") << 500LL << -100LL << 0LL << 100LL << 0LL;
        QTest::newRow("sem custo") << 0LL << 1000LL << 0LL << 500LL << 0LL;
        // 1,00 of cost over three thirds: 0,33 then 0,34 (0,67 − 0,33), the last takes the rest.
        QTest::newRow("segundo terço") << 100LL << 300LL << 100LL << 100LL << 34LL;
        // Settling after 200 was received: 100 − round(100×200/300) = 100 − 67 = 33. With valor
        // 150 only the 100 left counts, so the result is also 33.
        QTest::newRow("quitação leva o resto") << 100LL << 300LL << 200LL << 100LL << 33LL;
        QTest::newRow("além do total só o resto") << 100LL << 300LL << 200LL << 150LL << 33LL;
        QTest::newRow("conta já quitada") << 100LL << 300LL << 300LL << 50LL << 0LL;
        // Sixteen-digit amounts do not overflow the product.
        QTest::newRow("valores enormes") << 999999999999999LL << 999999999999999LL << 0LL
                                         << 333333333333333LL << 333333333333333LL;
    }
    void parteProporcional() {
        QFETCH(qint64, parte);
        QFETCH(qint64, total);
        QFETCH(qint64, quitado);
        QFETCH(qint64, valor);
        QFETCH(qint64, esperado);
        QCOMPARE(financas::parteProporcional(c(parte), c(total), c(quitado), c(valor)).centavos(),
                 esperado);
    }

    // However an account is settled, its receipts' shares add up to its cost and commission.
    void partesSomamOCustoEAComissao_data() {
        QTest::addColumn<QList<qint64>>("valores");
        QTest::newRow("sete partes iguais") << QList<qint64>(7, 143);
        QTest::newRow("centavo a centavo") << QList<qint64>(1001, 1);
        QTest::newRow("desiguais") << QList<qint64>{1, 500, 37, 463};
        QTest::newRow("última passa do total") << QList<qint64>{300, 300, 900};
    }
    void partesSomamOCustoEAComissao() {
        QFETCH(QList<qint64>, valores);
        // The fields are total 10,01, cost 5,77, commission 0,89 and nothing received, in the same
        // order used when building ParteDaConta below.
        ContaRateada conta{c(1001), c(577), c(89), {}};
        Dinheiro custo, comissao;
        for (qint64 v : valores) {
            const Parcelas p = ratear(conta, c(v));
            // Each share stays within a centavo of its exact value.
            QVERIFY(qAbs(p.custo.centavos() * 1001 - 577 * qMin<qint64>(v, 1001 - conta.quitado.centavos())) <= 1001);
            custo += p.custo;
            comissao += p.comissao;
            // quitado advances after each share, so the next receipt is shared from the new
            // balance. It can pass the total on the last receipt.
            conta.quitado += c(v);
        }
        QCOMPARE(custo, c(577));
        QCOMPARE(comissao, c(89));
    }

    // Receipts spread over several accounts, oldest first: each receipt's cost and commission
    // are the sum of each account's own share, so over the accounts' life they add up to the
    // accounts' figures, however awkward the accounts and the receipts.
    void rateioEntreContas_data() {
        QTest::addColumn<QList<qint64>>("totais");
        QTest::addColumn<QList<qint64>>("custos");
        QTest::addColumn<QList<qint64>>("comissoes");
        QTest::addColumn<QList<qint64>>("recebimentos");
        QTest::addColumn<QList<qint64>>("custosEsperados");
        QTest::addColumn<QList<qint64>>("comissoesEsperadas");
        // 50,00 (cost 10,00, no commission) and 80,00 (cost 20,00, commission 8,00): 100,00
        // settles the first and half the second; 30,00 the rest.
        QTest::newRow("50 e 80, recebe 100 e 30")
            << QList<qint64>{5000, 8000} << QList<qint64>{1000, 2000} << QList<qint64>{0, 800}
            << QList<qint64>{10000, 3000} << QList<qint64>{2250, 750} << QList<qint64>{500, 300};
        QTest::newRow("terços e centavos")
            << QList<qint64>{1001, 333, 7} << QList<qint64>{577, 100, 3} << QList<qint64>{89, 1, 7}
            << QList<qint64>{1, 999, 2, 333, 6} << QList<qint64>{} << QList<qint64>{};
        QTest::newRow("uma conta em muitas vezes")
            << QList<qint64>{9999} << QList<qint64>{4321} << QList<qint64>{1234}
            << QList<qint64>(9, 1111) << QList<qint64>{} << QList<qint64>{};
    }
    void rateioEntreContas() {
        QFETCH(QList<qint64>, totais);
        QFETCH(QList<qint64>, custos);
        QFETCH(QList<qint64>, comissoes);
        QFETCH(QList<qint64>, recebimentos);
        QFETCH(QList<qint64>, custosEsperados);
        QFETCH(QList<qint64>, comissoesEsperadas);
        // Tracks what each account has received across receipts, starting at zero.
        QList<qint64> quitados(totais.size(), 0);
        qint64 custo = 0, comissao = 0;
        for (int r = 0; r < recebimentos.size(); ++r) {
            std::vector<ParteDaConta> partes;
            qint64 resta = recebimentos[r];
            // Each receipt fills the accounts in list order: account i takes up to its remaining
            // balance before the next one gets anything, and settled accounts are skipped.
            for (int i = 0; i < totais.size() && resta > 0; ++i) {
                const qint64 v = qMin(resta, totais[i] - quitados[i]);
                if (v <= 0) continue;
                // Each part carries the account's figures as they were before this receipt, plus
                // the amount applied now.
                partes.push_back({{c(totais[i]), c(custos[i]), c(comissoes[i]), c(quitados[i])}, c(v)});
                quitados[i] += v;
                resta -= v;
            }
            const Parcelas p = ratear(partes);
            // For "50 e 80": 100,00 settles the first account (cost 10,00) and puts 50,00 on the
            // second, whose cost share is 20,00×50/80 = 12,50 and commission share 8,00×50/80 =
            // 5,00. That gives 2250 and 500. The 30,00 then takes the rest, 750 and 300. Rows with
            // empty lists only check the totals.
            if (!custosEsperados.isEmpty()) {
                QCOMPARE(p.custo.centavos(), custosEsperados[r]);
                QCOMPARE(p.comissao.centavos(), comissoesEsperadas[r]);
            }
            custo += p.custo.centavos();
            comissao += p.comissao.centavos();
        }
        // In each row the receipts add up exactly to the accounts' totals, for example
        // 1+999+2+333+6 = 1341 and 9×1111 = 9999. So the running sums must reach the full cost and
        // commission.
        QCOMPARE(custo, std::accumulate(custos.begin(), custos.end(), qint64(0)));
        QCOMPARE(comissao, std::accumulate(comissoes.begin(), comissoes.end(), qint64(0)));
    }

    // One list of forms of payment, PIX between CHEQUE and OUTROS, each once.
    void formasDePagamento() {
        // The comparison is against the whole list in this exact order, so any reorder or
        // duplicate fails.
        const QStringList f = financas::formasDePagamento();
        QCOMPARE(f, (QStringList{QStringLiteral("DINHEIRO"), QStringLiteral("CARTÃO DE CRÉDITO"),
                                 QStringLiteral("CARTÃO DE DÉBITO"), QStringLiteral("DEPÓSITO BANCÁRIO"),
                                 QStringLiteral("BOLETO"), QStringLiteral("CARNÊ"), QStringLiteral("CHEQUE"),
                                 QStringLiteral("PIX"), QStringLiteral("OUTROS")}));
    }

    // Every box, filter and report offers that list: none keeps a copy that would miss a form
    // added to it (the sources are read for the names only the list has together).
    void nenhumaCopiaDaLista() {
        QStringList copias;
        // VORN_FONTES_DIRS is a '|'-separated list of folders, each searched recursively.
        for (const QString& pasta : QStringLiteral(VORN_FONTES_DIRS).split(QLatin1Char('|'))) {
            QDirIterator it(pasta, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui"),
                                    QStringLiteral("*.vrel")},
                            QDir::Files, QDirIterator::Subdirectories);
            // Every folder must yield at least one file, so a wrong path cannot pass with nothing
            // scanned.
            QVERIFY2(it.hasNext(), qPrintable(pasta));
            while (it.hasNext()) {
                const QString arquivo = it.next();
                // Lancamento.cpp is the only file allowed to hold the names.
                if (arquivo.endsWith(QLatin1String("/financas/Lancamento.cpp"))) continue;
                QFile f(arquivo);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QString texto = QString::fromUtf8(f.readAll());
                // The two names used together only in the list are searched for, and any file
                // containing either one is reported.
                if (texto.contains(QStringLiteral("CARTÃO DE DÉBITO")) || texto.contains(QStringLiteral("DEPÓSITO BANCÁRIO")))
                    copias << arquivo;
            }
        }
        QVERIFY2(copias.isEmpty(), qPrintable(copias.join(QLatin1Char('\n'))));
    }

    void construtores_data() {
        QTest::addColumn<Lancamento>("obtido");
        QTest::addColumn<Lancamento>("previsto");

        // The observation is built from the first two fields and the name, as "atendimento N°123
        // do cliente MARIA DA SILVA (45)". The document is the attendance number as text, and the
        // 7 passed alongside becomes the employee. The sixth field of pixMostrado is carried into
        // pixId.
        PagamentoDoAtendimento pa{123, 45, QStringLiteral("MARIA DA SILVA"),
                                  QStringLiteral("CARTÃO DE CRÉDITO"), c(8050)};
        PagamentoDoAtendimento pixMostrado{123, 45, QStringLiteral("MARIA DA SILVA"), QStringLiteral("PIX"),
                                           c(8050), QStringLiteral("ATE000123")};
        Lancamento comPix = esperado(QStringLiteral("ATENDIMENTO"), QStringLiteral("123"), 0, 8050, 0, 0, 0,
                                     QStringLiteral("PIX"), 7, 0,
                                     QStringLiteral("Referente ao atendimento N°123 do cliente MARIA DA SILVA (45)"),
                                     123);
        comPix.pixId = QStringLiteral("ATE000123");
        QTest::newRow("pagamento do atendimento com o PIX mostrado")
            << lancamentoDoAtendimento(pixMostrado, 7) << comPix;
        QTest::newRow("pagamento do atendimento")
            << lancamentoDoAtendimento(pa, 7)
            << esperado(QStringLiteral("ATENDIMENTO"), QStringLiteral("123"), 0, 8050, 0, 0, 0,
                        QStringLiteral("CARTÃO DE CRÉDITO"), 7, 0,
                        QStringLiteral("Referente ao atendimento N°123 do cliente MARIA DA "
                                       "SILVA (45)"),
                        123);

        // The account's total is 200,00, with cost 115,00, commission 20,00, nothing received and
        // employee 3. Receiving 100,00 gives cost 11500×10000/20000 = 5750 and commission 1000.
        // The 2,50 of interest goes to rjuros, not to the entry.
        ContaReceber r{QStringLiteral("MENSALIDADE"), QStringLiteral("REC-9"),
                       QStringLiteral("PARCELA 1/2"), 3, c(20000), c(11500), c(2000), c(0)};
        QTest::newRow("recebimento de uma conta")
            << lancamentoDoRecebimento(r, {c(10000), c(250), QStringLiteral("DINHEIRO")})
            << esperado(QStringLiteral("MENSALIDADE"), QStringLiteral("REC-9"), 5750, 10000, 0,
                        250, 0, QStringLiteral("DINHEIRO"), 3, 1000,
                        QStringLiteral("PARCELA 1/2"));
        ContaReceber semTotal = r;
        // With a zero total no share can be computed, so cost and commission are 0. With the
        // employee reset, the expected employee is "vazio".
        semTotal.total = c(0);
        semTotal.funcionario.reset();
        QTest::newRow("recebimento de conta sem total")
            << lancamentoDoRecebimento(semTotal, {c(10000), c(0), QStringLiteral("PIX")})
            << esperado(QStringLiteral("MENSALIDADE"), QStringLiteral("REC-9"), 0, 10000, 0, 0,
                        0, QStringLiteral("PIX"), std::nullopt, 0,
                        QStringLiteral("PARCELA 1/2"));
        Lancamento recebidoComPix = esperado(QStringLiteral("MENSALIDADE"), QStringLiteral("REC-9"), 5750, 10000,
                                             0, 0, 0, QStringLiteral("PIX"), 3, 1000, QStringLiteral("PARCELA 1/2"));
        // The fourth field of the receipt ends up in pixId, unchanged.
        recebidoComPix.pixId = QStringLiteral("CR000009P01");
        QTest::newRow("recebimento com o PIX mostrado")
            << lancamentoDoRecebimento(r, {c(10000), c(0), QStringLiteral("PIX"), QStringLiteral("CR000009P01")})
            << recebidoComPix;

        // 50,00 (cost 10,00) settled and 50,00 of 80,00 (cost 20,00, commission 8,00).
        const std::vector<ParteDaConta> doCliente{{{c(5000), c(1000), c(0), c(0)}, c(5000)},
                                                  {{c(8000), c(2000), c(800), c(0)}, c(5000)}};
        // These are the same accounts as the "50 e 80" sharing row, so the figures are 2250 and
        // 500 again. The last argument, 2, becomes the employee.
        QTest::newRow("recebimento das contas do cliente")
            << lancamentoDoRecebimentoDoCliente(
                   doCliente,
                   {QStringLiteral("ACERTO"), QStringLiteral("D1"), QStringLiteral("ACERTO DO MES"),
                    {c(10000), c(100), QStringLiteral("DINHEIRO")}},
                   2)
            << esperado(QStringLiteral("ACERTO"), QStringLiteral("D1"), 2250, 10000, 0, 100, 0,
                        QStringLiteral("DINHEIRO"), 2, 500, QStringLiteral("ACERTO DO MES"));

        const ContaPagar p{QStringLiteral("FORNECEDOR"), QStringLiteral("NF 77"),
                           QStringLiteral("ESMALTES"), c(30000), c(30000), c(10000)};
        // Cost equals the total, so the cost share equals the 200,00 paid: 30000×30000/30000 −
        // 30000×10000/30000 = 20000. The 1,50 of interest goes to pjuros, and the employee is 4.
        QTest::newRow("pagamento de uma conta")
            << lancamentoDoPagamento(p, {c(20000), c(150), QStringLiteral("BOLETO")}, 4)
            << esperado(QStringLiteral("FORNECEDOR"), QStringLiteral("NF 77"), 20000, 0, 20000,
                        0, 150, QStringLiteral("BOLETO"), 4, 0, QStringLiteral("ESMALTES"));

        QTest::newRow("pagamento das contas do fornecedor")
            << lancamentoDoPagamentoAoFornecedor(
                   {{{c(1000), c(333), c(0), c(0)}, c(500)}},
                   {QStringLiteral("ACERTO FORN"), QStringLiteral("X"), QStringLiteral("OBS"),
                    {c(500), c(0), QStringLiteral("PIX")}},
                   4)
            << esperado(QStringLiteral("ACERTO FORN"), QStringLiteral("X"), 167, 0, 500, 0, 0,
                        QStringLiteral("PIX"), 4, 0, QStringLiteral("OBS"));

        // The salary row goes to a fixed account with document "*". Cost and saída are both
        // 1500,00. The employee code "31" lands in the payment-form column, while the last
        // argument, 1, becomes the employee.
        QTest::newRow("pagamento de funcionário")
            << lancamentoDoSalario(31, c(150000), QStringLiteral("PAGAMENTO PARA O FUNCIONARIO"), 1)
            << esperado(QStringLiteral("PAGAMENTOS DE FUNCIONARIOS"), QStringLiteral("*"), 150000,
                        0, 150000, 0, 0, QStringLiteral("31"), 1, 0,
                        QStringLiteral("PAGAMENTO PARA O FUNCIONARIO"));

        Lancamento digitado = esperado(QStringLiteral("SANGRIA"), {}, 0, 0, 5000, 0, 0,
                                       QStringLiteral("DINHEIRO"), 9, 0, QStringLiteral("COFRE"));
        Lancamento comAtendimento = digitado;
        comAtendimento.atendimento = 5;
        // An atendimento typed into a manual entry is dropped. The expected row has none.
        QTest::newRow("entrada manual") << lancamentoManual(comAtendimento) << digitado;
    }
    void construtores() {
        QFETCH(Lancamento, obtido);
        QFETCH(Lancamento, previsto);
        QCOMPARE(descrever(obtido), descrever(previsto));
    }

    void saldoAposMovimento_data() {
        QTest::addColumn<qint64>("anterior");
        QTest::addColumn<Lancamento>("l");
        QTest::addColumn<qint64>("saldo");
        // The rows fit saldo = anterior + entrada − saida + rjuros − pjuros, with cost and
        // commission ignored. For example, 100 − 250 − 5 = −155, and the 999 cost and 77
        // commission of the first row do not count.
        QTest::newRow("livro vazio") << 0LL << esperado("A", {}, 999, 1000, 0, 0, 0, {}, {}, 77, {}) << 1000LL;
        QTest::newRow("só juros") << 500LL << esperado("A", {}, 0, 0, 0, 30, 10, {}, {}, 0, {}) << 520LL;
        QTest::newRow("fica negativo") << 100LL << esperado("A", {}, 0, 0, 250, 0, 5, {}, {}, 0, {}) << -155LL;
    }
    void saldoAposMovimento() {
        QFETCH(qint64, anterior);
        QFETCH(Lancamento, l);
        QFETCH(qint64, saldo);
        QCOMPARE(saldoApos(c(anterior), l).centavos(), saldo);
    }
};

VORN_TEST_MAIN(TesteLancamentos)
#include "tst_lancamentos.moc"
