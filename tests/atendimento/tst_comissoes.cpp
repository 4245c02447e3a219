// The services' commissions of each professional against the real engine: the rate and the
// moment of finalization recorded by the operations, older rows estimated and marked, the
// period's edges, one line's rounding, and an older database brought up to date.
#include "Atendimentos.h"
#include "Comissoes.h"
#include "Consultas.h"
#include "EtapasEsquema.h"
#include "LeituraAtendimento.h"
#include "PagamentoFuncionarios.h"
#include "TestePrograma.h"
#include "uBanco.h"

using namespace atendimento;

namespace {

QString con() { return TformBanco::CONEXAO_BANCO; }
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }
constexpr int ANA = 2, BIA = 3;
const QDate MARCO(2026, 3, 1), FIM_MARCO(2026, 3, 31);

int inserir(const QString& sql) { return sql::inserirRetornando(con(), sql).toInt(); }

// Two professionals; CORTE at 10 %, ESCOVA at 0, MANICURE at 12,5 %.
struct Salao {
    int corte = 0, escova = 0, manicure = 0;
    Salao() {
        teste::executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ANA PAULA')"));
        teste::executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA SOUZA')"));
        corte = inserir(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_COMISSAO) VALUES ('CORTE', 10.05, 10) RETURNING SER_CODIGO"));
        escova = inserir(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_COMISSAO) VALUES ('ESCOVA', 30, 0) RETURNING SER_CODIGO"));
        manicure = inserir(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_COMISSAO) VALUES ('MANICURE', 20, 12.5) RETURNING SER_CODIGO"));
    }

    struct Item {
        int servico;
        qint64 quantidade;  // thousandths
        qint64 unitario;    // centavos
    };
    // An attendance through the operations, paid in cash and finalized at `quando` (none:
    // left open).
    int atender(std::optional<int> profissional, const std::vector<Item>& itens, std::optional<QDateTime> quando,
                qint64 desconto = 0) const {
        Cabecalho cab;
        cab.nome = QStringLiteral("CLIENTE DE TESTE");
        cab.profissional = profissional;
        const QDateTime inicio = quando.value_or(QDateTime(QDate(2026, 3, 20), QTime(9, 0))).addSecs(-3600);
        const int a = confirmarAtendimento(con(), cab, inicio);
        qint64 total = 0;
        for (const Item& i : itens) {
            adicionarServico(con(), a, {i.servico, QStringLiteral("SERVIÇO"), i.quantidade, c(i.unitario)});
            total += i.quantidade * i.unitario / 1000;
        }
        if (!quando) return a;
        finalizar(a, total, desconto, *quando);
        return a;
    }
    // Pays an open attendance's `total` less the discount in cash and finalizes it at `quando`.
    static void finalizar(int a, qint64 total, qint64 desconto, const QDateTime& quando) {
        NovoPagamento p;
        p.valor = c(total - desconto);
        p.forma = QStringLiteral("DINHEIRO");
        adicionarPagamento(con(), a, p, c(desconto), {});
        Finalizacao f;
        f.atendimento = a;
        f.desconto = c(desconto);
        f.funcionarioLogado = 1;
        f.quando = quando;
        finalizarAtendimento(con(), f);
    }
};

// An attendance as an older program left it: finalized, with no recorded moment, and one
// service line with the given rate (null: none recorded).
int atendimentoAntigo(int profissional, const char* inicio, const char* fimAtendimento, int servico,
                      const char* total, const char* taxa) {
    const int a = inserir(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_PROFISSIONAL, ATE_INICIO, ATE_FIM, "
                                         "ATE_STATUS, ATE_SUBTOTAL, ATE_TOTAL) VALUES ('CLIENTE ANTIGA', %1, '%2', %3, 1, "
                                         "%4, %4) RETURNING ATE_CODIGO")
                              .arg(profissional)
                              .arg(QLatin1String(inicio))
                              .arg(fimAtendimento ? QStringLiteral("'%1'").arg(QLatin1String(fimAtendimento))
                                                  : QStringLiteral("NULL"))
                              .arg(QLatin1String(total)));
    teste::executar(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, "
                                   "ASER_QUANTIDADE, ASER_VR_UNITARIO, ASER_VR_TOTAL, ASER_COMISSAO) VALUES (%1, %2, "
                                   "'SERVIÇO ANTIGO', 1, %3, %3, %4)")
                        .arg(a)
                        .arg(servico)
                        .arg(QLatin1String(total), QLatin1String(taxa ? taxa : "NULL")));
    return a;
}

// The period's figures of one professional (zeros when none).
ComissaoProfissional comissaoDeServicos(int profissional, QDate inicio, QDate fim,
                                        BaseComissao base = BaseComissao::ValorCobrado) {
    const auto r = comissoesDoPeriodo(con(), FiltroComissoes{inicio, fim, profissional, base});
    const auto it = r.find(profissional);
    return it == r.end() ? ComissaoProfissional{} : it->second;
}

// A finalized attendance of ANA on 5 March stored as given: its service lines (total, rate)
// and product lines (totals), its discount and increase, all in centavos.
int atendimentoComItens(const QList<QPair<qint64, double>>& servicos, const QList<qint64>& produtos, qint64 desconto,
                        qint64 acrescimo, int servico) {
    const auto r = [](qint64 v) { return QString::number(double(v) / 100.0, 'f', 2); };
    const int a = inserir(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_PROFISSIONAL, ATE_INICIO, ATE_FINALIZADO, "
                                         "ATE_STATUS, ATE_DESCONTO, ATE_ACRESCIMO) VALUES ('CLIENTE', %1, "
                                         "'2026-03-05 09:00:00', '2026-03-05 10:00:00', 1, %2, %3) RETURNING ATE_CODIGO")
                              .arg(ANA)
                              .arg(r(desconto), r(acrescimo)));
    for (const auto& [total, taxa] : servicos)
        teste::executar(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, "
                                       "ASER_QUANTIDADE, ASER_VR_UNITARIO, ASER_VR_TOTAL, ASER_COMISSAO) VALUES "
                                       "(%1, %2, 'S', 1, %3, %3, %4)")
                            .arg(a)
                            .arg(servico)
                            .arg(r(total))
                            .arg(taxa, 0, 'g', 12));
    for (qint64 total : produtos)
        teste::executar(QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, "
                                       "APROD_QUANTIDADE, APROD_VR_UNITARIO, APROD_VR_TOTAL) VALUES (%1, 1, 'P', 1, %2, %2)")
                            .arg(a)
                            .arg(r(total)));
    return a;
}

// A payment of ANA's over March (salary 100,00, the given commission) through the operation
// that marks the service lines.
financas::PagamentoFeito pagarAna(qint64 comissao, const std::vector<ComissaoAPagar>& marcar) {
    financas::PagamentoFuncionario p;
    p.funcionario = ANA;
    p.nome = QStringLiteral("ANA PAULA");
    p.inicial = MARCO;
    p.final = FIM_MARCO;
    p.salario = c(10000);
    p.comissao = c(comissao);
    return pagarFuncionarioComComissoes(con(), p, marcar, 1, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
}

sql::Linhas linhasDoRelatorio(const FiltroComissoes& f) {
    const ConsultaComissoes q = consultaComissoes(f);
    return sql::linhas(con(), q.sql, q.valores);
}

}  // namespace

class TesteComissoes : public QObject {
    Q_OBJECT

private slots:
    // Each line keeps the rate in force when it was sold and each attendance the moment it
    // was finalized; the attendance's discount reduces each line's base by its share (on
    // the price of the service it does not); older rows use the service's current rate and
    // the attendance's end (or start), and are marked.
    void comissoesPorProfissional() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        // ANA: twice 10,05 at 10 % and 30,00 at 0; a discount of 5,00 on the attendance: of
        // the 45,10 charged each 10,05 takes 9,05 (904,7 centavos), the last line the rest
        // (27,00); 10 % of 9,05 is 0,905: 0,91 each.
        const int a1 = s.atender(ANA, {{s.corte, 1000, 1005}, {s.corte, 1000, 1005}, {s.escova, 1000, 3000}},
                                 QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)), 500);
        // BIA: 2 x 20,00 at 12,5 % on the period's last second; the rate changes afterwards.
        const int a2 = s.atender(BIA, {{s.manicure, 2000, 2000}}, QDateTime(FIM_MARCO, QTime(23, 59, 59)));
        teste::executar(QStringLiteral("UPDATE SERVICOS SET SER_COMISSAO = 50 WHERE SER_CODIGO = %1").arg(s.manicure));
        // Older rows: BIA's line has no rate (CORTE's current 10 % applies), ANA's has one; neither
        // attendance has a finalization moment (the end, or else the start, stands in).
        const int a3 = atendimentoAntigo(BIA, "2026-03-10 10:00:00", "2026-03-10 11:00:00", s.corte, "100", nullptr);
        const int a4 = atendimentoAntigo(ANA, "2026-03-01 09:00:00", nullptr, s.escova, "33.33", "7.5");
        // Outside: finalized at the first moment after the period; still open; without a
        // professional; an older one that ended after the period although it started in it.
        s.atender(ANA, {{s.corte, 1000, 1005}}, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
        s.atender(ANA, {{s.corte, 1000, 1005}}, std::nullopt);
        s.atender(std::nullopt, {{s.corte, 1000, 1005}}, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        atendimentoAntigo(ANA, "2026-03-20 09:00:00", "2026-04-02 10:00:00", s.corte, "50", nullptr);

        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_FINALIZADO FROM ATENDIMENTOS WHERE ATE_CODIGO = %1").arg(a1))
                     .toDateTime(),
                 QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)));
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT MAX(ASER_COMISSAO) FROM ATENDIMENTOS_SERVICOS WHERE "
                                                  "ASER_ATENDIMENTO = %1").arg(a2)).toDouble(),
                 12.5);

        const auto r = comissoesDoPeriodo(con(), {MARCO, FIM_MARCO, std::nullopt});
        QCOMPARE(r.size(), std::size_t(2));
        const ComissaoProfissional& ana = r.at(ANA);
        QCOMPARE(ana.nome, QStringLiteral("ANA PAULA"));
        QCOMPARE(ana.linhas, 4);
        QCOMPARE(ana.servicos, c(1005 + 1005 + 3000 + 3333));
        QCOMPARE(ana.base, c(905 + 905 + 2700 + 3333));
        QCOMPARE(ana.comissao, c(91 + 91 + 0 + 250));  // 33,33 x 7,5 % = 249,975 centavos
        // On the price of the service: 10 % of 10,05 is 1,005: 1,01 each.
        const ComissaoProfissional peloPreco = comissaoDeServicos(ANA, MARCO, FIM_MARCO, BaseComissao::PrecoDoServico);
        QCOMPARE(peloPreco.base, c(1005 + 1005 + 3000 + 3333));
        QCOMPARE(peloPreco.comissao, c(101 + 101 + 0 + 250));
        QCOMPARE(ana.percentuaisEstimados, 0);
        QCOMPARE(ana.datasEstimadas, 1);
        const ComissaoProfissional& bia = r.at(BIA);
        QCOMPARE(bia.linhas, 2);
        QCOMPARE(bia.servicos, c(4000 + 10000));
        QCOMPARE(bia.comissao, c(500 + 1000));
        QCOMPARE(bia.percentuaisEstimados, 1);
        QCOMPARE(bia.datasEstimadas, 1);

        // The printed rows: by name, then by moment; the older rows marked.
        const sql::Linhas l = linhasDoRelatorio({MARCO, FIM_MARCO, std::nullopt});
        QStringList vistos;
        for (int i = 0; i < l.quantidade(); ++i)
            vistos << QStringLiteral("%1:%2:%3:%4:%5")
                          .arg(l.valor(i, QStringLiteral("PROFISSIONAL")).toInt())
                          .arg(l.valor(i, QStringLiteral("ATE_CODIGO")).toInt())
                          .arg(l.centavos(i, QStringLiteral("COMISSAO")))
                          .arg(l.valor(i, QStringLiteral("PERCENTUAL")).toDouble())
                          .arg(l.valor(i, QStringLiteral("OBSERVACAO")).toString());
        QCOMPARE(vistos, (QStringList{
                             QStringLiteral("2:%1:250:7.5:data estimada").arg(a4),
                             QStringLiteral("2:%1:91:10:").arg(a1),
                             QStringLiteral("2:%1:91:10:").arg(a1),
                             QStringLiteral("2:%1:0:0:").arg(a1),
                             QStringLiteral("3:%1:1000:10:% atual, data estimada").arg(a3),
                             QStringLiteral("3:%1:500:12.5:").arg(a2),
                         }));
        QCOMPARE(l.valor(0, QStringLiteral("FINALIZADO_DIA")).toDate(), MARCO);

        // One professional; one day (the last second of the day counts).
        QCOMPARE(linhasDoRelatorio({MARCO, FIM_MARCO, BIA}).quantidade(), 2);
        QCOMPARE(comissaoDeServicos(BIA, FIM_MARCO, FIM_MARCO).comissao, c(500));
        QCOMPARE(comissaoDeServicos(ANA, QDate(2026, 4, 1), QDate(2026, 4, 1)).comissao, c(101));
        QCOMPARE(comissaoDeServicos(ANA, QDate(2026, 4, 2), QDate(2026, 4, 30)).comissao, c(500));
        QCOMPARE(comissaoDeServicos(BIA, QDate(2026, 2, 1), QDate(2026, 2, 28)).linhas, 0);
    }

    // Each line is rounded on its own, half away from zero, from the exact decimals (a
    // binary product would give 14 for 1,16 x 12,5 %), and agrees with the program's rule.
    void arredondamentoPorLinha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const struct {
            const char* total;
            qint64 centavos;
            double taxa;
            qint64 comissao;
        } casos[] = {
            {"10.05", 1005, 10, 101},   {"1.16", 116, 12.5, 15},     {"10", 1000, 12.35, 124},
            {"33.33", 3333, 7.5, 250},  {"0.01", 1, 50, 1},          {"19.99", 1999, 0, 0},
            {"1234567.89", 123456789, 33.333, 41151851},             {"0.03", 3, 16.6666, 0},
        };
        const int a = atendimentoAntigo(ANA, "2026-03-05 10:00:00", "2026-03-05 11:00:00", s.corte, "0", "0");
        teste::executar(QStringLiteral("DELETE FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = %1").arg(a));
        for (const auto& k : casos)
            teste::executar(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, "
                                           "ASER_QUANTIDADE, ASER_VR_UNITARIO, ASER_VR_TOTAL, ASER_COMISSAO) VALUES "
                                           "(%1, %2, 'X', 1, %3, %3, %4)")
                                .arg(a)
                                .arg(s.corte)
                                .arg(QLatin1String(k.total))
                                .arg(k.taxa, 0, 'g', 10));
        const sql::Linhas l = linhasDoRelatorio({MARCO, FIM_MARCO, std::nullopt});
        QCOMPARE(l.quantidade(), int(std::size(casos)));
        qint64 soma = 0;
        for (int i = 0; i < l.quantidade(); ++i) {
            const auto& k = casos[i];
            QCOMPARE(l.valor(i, QStringLiteral("VALOR_CENTAVOS")).toLongLong(), k.centavos);
            QCOMPARE(l.valor(i, QStringLiteral("COMISSAO_CENTAVOS")).toLongLong(), k.comissao);
            QCOMPARE(l.centavos(i, QStringLiteral("COMISSAO")), k.comissao);
            QCOMPARE(c(k.centavos).porcentagem(k.taxa, Arredondamento::MeioParaCima), c(k.comissao));
            soma += k.comissao;
        }
        QCOMPARE(comissaoDeServicos(ANA, MARCO, FIM_MARCO).comissao, c(soma));
    }

    // The rule: each line's share of what was charged, half away from zero, the last line
    // (products come after services) taking the remainder.
    void partesCobradas_data() {
        QTest::addColumn<QList<qint64>>("totais");
        QTest::addColumn<qint64>("desconto");
        QTest::addColumn<qint64>("acrescimo");
        QTest::addColumn<QList<qint64>>("partes");
        QTest::newRow("sem desconto") << QList<qint64>{1005, 3000} << 0LL << 0LL << QList<qint64>{1005, 3000};
        QTest::newRow("terços") << QList<qint64>{100, 100, 100} << 100LL << 0LL << QList<qint64>{67, 67, 66};
        // 1,00 x 2,00 / 4,00 = 0,50: a half goes up.
        QTest::newRow("meio centavo sobe") << QList<qint64>{100, 300} << 200LL << 0LL << QList<qint64>{50, 150};
        QTest::newRow("acréscimo") << QList<qint64>{333, 667} << 0LL << 1LL << QList<qint64>{333, 668};
        // 1001 x 501 / 1002 = 500,5: up to 501, and the last line gets nothing left.
        QTest::newRow("desconto e acréscimo") << QList<qint64>{1001, 1} << 503LL << 2LL << QList<qint64>{501, 0};
        QTest::newRow("desconto de tudo") << QList<qint64>{700, 300} << 1000LL << 0LL << QList<qint64>{0, 0};
        QTest::newRow("desconto maior que o subtotal") << QList<qint64>{700, 300} << 1500LL << 0LL << QList<qint64>{0, 0};
        QTest::newRow("subtotal zero") << QList<qint64>{0, 0} << 0LL << 500LL << QList<qint64>{0, 0};
        QTest::newRow("uma linha leva tudo") << QList<qint64>{1234} << 35LL << 0LL << QList<qint64>{1199};
    }
    void partesCobradas() {
        QFETCH(QList<qint64>, totais);
        QFETCH(qint64, desconto);
        QFETCH(qint64, acrescimo);
        QFETCH(QList<qint64>, partes);
        const std::vector<qint64> r = atendimento::partesCobradas({totais.begin(), totais.end()}, desconto, acrescimo);
        QCOMPARE(QList<qint64>(r.begin(), r.end()), partes);
    }

    // The report's statement gives every line the base and commission of the rule, to the
    // centavo, over awkward discounts, increases, products after the services and rates.
    void relatorioConfereComARegra_data() {
        QTest::addColumn<QList<qint64>>("servicos");
        QTest::addColumn<QList<double>>("taxas");
        QTest::addColumn<QList<qint64>>("produtos");
        QTest::addColumn<qint64>("desconto");
        QTest::addColumn<qint64>("acrescimo");
        QTest::newRow("terços com produto") << QList<qint64>{1001, 333} << QList<double>{33.333333, 12.5}
                                            << QList<qint64>{7} << 97LL << 0LL;
        QTest::newRow("último é serviço") << QList<qint64>{1, 1, 1, 9997} << QList<double>{50, 50, 50, 7.5}
                                          << QList<qint64>{} << 3333LL << 1LL;
        QTest::newRow("produto leva o resto") << QList<qint64>{2999, 3001} << QList<double>{10, 16.6666}
                                              << QList<qint64>{4999, 1} << 1LL << 0LL;
        QTest::newRow("acréscimo") << QList<qint64>{1005, 1005, 3000} << QList<double>{10, 10, 0}
                                   << QList<qint64>{} << 0LL << 777LL;
        QTest::newRow("tudo descontado") << QList<qint64>{5000} << QList<double>{10} << QList<qint64>{2000}
                                         << 7000LL << 0LL;
        QTest::newRow("valores grandes") << QList<qint64>{123456789, 98765} << QList<double>{33.333, 99.99}
                                         << QList<qint64>{4321} << 1234567LL << 89LL;
    }
    void relatorioConfereComARegra() {
        QFETCH(QList<qint64>, servicos);
        QFETCH(QList<double>, taxas);
        QFETCH(QList<qint64>, produtos);
        QFETCH(qint64, desconto);
        QFETCH(qint64, acrescimo);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        QList<QPair<qint64, double>> linhas;
        for (int i = 0; i < servicos.size(); ++i) linhas << qMakePair(servicos[i], taxas[i]);
        // Another attendance in the period, so the shares are worked out per attendance.
        atendimentoComItens({{1000, 10}}, {500}, 300, 0, s.corte);
        const int a = atendimentoComItens(linhas, produtos, desconto, acrescimo, s.corte);
        std::vector<qint64> totais(servicos.begin(), servicos.end());
        totais.insert(totais.end(), produtos.begin(), produtos.end());
        const std::vector<qint64> bases = atendimento::partesCobradas(totais, desconto, acrescimo);
        for (const BaseComissao base : {BaseComissao::ValorCobrado, BaseComissao::PrecoDoServico}) {
            const sql::Linhas l = linhasDoRelatorio({MARCO, FIM_MARCO, ANA, base});
            QStringList obtido, previsto;
            qint64 soma = 0;
            for (int i = 0; i < l.quantidade(); ++i) {
                if (l.valor(i, QStringLiteral("ATE_CODIGO")).toInt() != a) continue;
                obtido << QStringLiteral("%1/%2").arg(l.valor(i, QStringLiteral("BASE_CENTAVOS")).toLongLong())
                                                 .arg(l.valor(i, QStringLiteral("COMISSAO_CENTAVOS")).toLongLong());
                QCOMPARE(l.centavos(i, QStringLiteral("BASE")), l.valor(i, QStringLiteral("BASE_CENTAVOS")).toLongLong());
            }
            for (int i = 0; i < servicos.size(); ++i) {
                const qint64 b = base == BaseComissao::ValorCobrado ? bases[std::size_t(i)] : servicos[i];
                previsto << QStringLiteral("%1/%2").arg(b).arg(comissaoEmCentavos(b, taxas[i]));
                soma += comissaoEmCentavos(b, taxas[i]);
            }
            QCOMPARE(obtido, previsto);
            // The sums of the table are the sums of the lines.
            const ComissaoProfissional outro = comissaoDeServicos(ANA, MARCO, FIM_MARCO, base);
            // The other attendance charges 12,00 of 15,00: its service's base is 8,00.
            const qint64 doOutro = comissaoEmCentavos(base == BaseComissao::ValorCobrado ? 800 : 1000, 10);
            QCOMPARE(outro.comissao, c(soma + doOutro));
        }
    }

    // "Comissão sobre": missing, either value (in any case, with or without accents), or
    // anything else.
    void baseDasConfiguracoes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QCOMPARE(baseDaComissao(con()), BaseComissao::ValorCobrado);
        const struct {
            const char* valor;
            BaseComissao base;
        } casos[] = {{"preço do serviço", BaseComissao::PrecoDoServico},
                     {" PRECO DO SERVICO ", BaseComissao::PrecoDoServico},
                     {"valor cobrado", BaseComissao::ValorCobrado},
                     {"", BaseComissao::ValorCobrado},
                     {"preço", BaseComissao::ValorCobrado}};
        teste::executar(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('comissao_sobre', '')"));
        for (const auto& k : casos) {
            sql::executar(con(), QStringLiteral("UPDATE CONFIGURACOES SET VALOR = :v WHERE CHAVE = 'comissao_sobre'"),
                          {{QStringLiteral("v"), QString::fromUtf8(k.valor)}});
            QCOMPARE(baseDaComissao(con()), k.base);
        }
    }

    // The offer names only unpaid lines; a payment marks them in its transaction, so the next
    // offer shows them as paid by it; cancelling the payment offers them again. A line paid
    // meanwhile by another workstation refuses the payment whole.
    void ofertaMarcacaoEEstorno() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int a1 = atendimentoComItens({{1005, 10}, {3000, 0}}, {}, 0, 0, s.corte);
        const int a2 = atendimentoComItens({{2000, 12.5}, {999, 10}}, {1}, 100, 0, s.corte);
        OfertaComissoes o = ofertaDeComissoes(con(), ANA, MARCO, FIM_MARCO, BaseComissao::ValorCobrado);
        // 1,005 (1,01); a2 charges 29,00 of 30,00: 19,33 and 9,66 (the product takes 0,01).
        QCOMPARE(int(o.aPagar.size()), 3);  // the line at 0 % has nothing to pay
        QCOMPARE(o.aPagar[0].atendimento, a1);
        QCOMPARE(o.aPagar[1].atendimento, a2);
        QCOMPARE(o.naoPaga, c(101 + 242 + 97));
        QCOMPARE(o.atendimentos, 2);
        QVERIFY(o.pagas.empty());

        // Another workstation pays a2's first line meanwhile: this payment stores nothing.
        const std::vector<ComissaoAPagar> oferecidas = o.aPagar;
        const financas::PagamentoFeito outro = pagarAna(242, {oferecidas[1]});
        try {
            pagarAna(o.naoPaga.centavos(), oferecidas);
            QFAIL("pagou de novo uma comissão já paga");
        } catch (const plataforma::Recusa& r) {
            QCOMPARE(r.texto(), QStringLiteral("Outro terminal pagou parte destas comissões; calcule novamente."));
        }
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS")).toInt(), 1);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 1);

        o = ofertaDeComissoes(con(), ANA, MARCO, FIM_MARCO, BaseComissao::ValorCobrado);
        QCOMPARE(o.naoPaga, c(101 + 97));
        QCOMPARE(int(o.pagas.size()), 1);
        QCOMPARE(o.pagas[0].pagamento, outro.codigo);
        QCOMPARE(o.pagas[0].pagoEm, QDate(2026, 4, 1));
        QCOMPARE(o.jaPaga, c(242));
        const financas::PagamentoFeito feito = pagarAna(o.naoPaga.centavos(), o.aPagar);
        o = ofertaDeComissoes(con(), ANA, MARCO, FIM_MARCO, BaseComissao::ValorCobrado);
        QVERIFY(o.aPagar.empty());
        QCOMPARE(o.jaPaga, c(101 + 242 + 97));
        QCOMPARE(int(o.pagas.size()), 2);
        // What each line was paid stays as it was paid, whatever the base now.
        QCOMPARE(ofertaDeComissoes(con(), ANA, MARCO, FIM_MARCO, BaseComissao::PrecoDoServico).jaPaga,
                 c(101 + 242 + 97));

        QCOMPARE(financas::estornarPagamento(con(), feito.codigo, false).situacao, financas::Estorno::Feito);
        o = ofertaDeComissoes(con(), ANA, MARCO, FIM_MARCO, BaseComissao::ValorCobrado);
        QCOMPARE(o.naoPaga, c(101 + 97));
        QCOMPARE(int(o.pagas.size()), 1);
    }

    // A service line is the commission of who performed it: BIA's line in an attendance of
    // ANA's (then CARLA's) is BIA's in the list, the totals and her offer, its base still
    // its share of what the whole attendance charged; a line naming nobody follows the
    // header, also after the header changed; naming the header's own professional stores
    // nothing. A reversed visit is neither listed nor offered.
    void linhaDeQuemExecutou() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int carla = inserir(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('CARLA DIAS') RETURNING FUN_CODIGO"));
        const auto atenderCom = [&](std::optional<int> profissional, const QDateTime& quando) {
            Cabecalho cab;
            cab.nome = QStringLiteral("CLIENTE DE TESTE");
            cab.profissional = profissional;
            return confirmarAtendimento(con(), cab, quando.addSecs(-3600));
        };
        const auto quem = [&](int linha) {
            return sql::valor(con(), QStringLiteral("SELECT ASER_PROFISSIONAL FROM ATENDIMENTOS_SERVICOS WHERE ASER_CODIGO = %1")
                                         .arg(linha));
        };

        const QDateTime dia14(QDate(2026, 3, 14), QTime(10, 0));
        const int a = atenderCom(ANA, dia14);
        const int doCabecalho = adicionarServico(con(), a, {s.corte, QStringLiteral("CORTE"), 1000, c(1005)});
        const int daBia = adicionarServico(con(), a, {s.manicure, QStringLiteral("MANICURE"), 1000, c(2000), BIA});
        const int daAna = adicionarServico(con(), a, {s.corte, QStringLiteral("CORTE"), 1000, c(1005), ANA});
        QVERIFY(quem(doCabecalho).isNull());
        QCOMPARE(quem(daBia).toInt(), BIA);
        QVERIFY(quem(daAna).isNull());  // the header's own professional: the line follows the header
        // Changed by the line window's operation; an unknown employee and a line gone are told.
        QVERIFY_THROWS_EXCEPTION(Recusa, mudarProfissionalDoServico(con(), a, daBia, 9999));
        QVERIFY(mudarProfissionalDoServico(con(), a, daAna, carla));
        QCOMPARE(quem(daAna).toInt(), carla);
        QVERIFY(mudarProfissionalDoServico(con(), a, daAna, ANA));
        QVERIFY(quem(daAna).isNull());
        QVERIFY(!mudarProfissionalDoServico(con(), a, daBia + 1000, BIA));
        QCOMPARE(quem(daBia).toInt(), BIA);
        // The header moves to CARLA before the attendance is finalized.
        const ValoresEditaveis antes = ler(con(), a).editaveis();
        ValoresEditaveis depois = antes;
        depois.profissional = carla;
        gravarAlteracoes(con(), a, antes, depois);
        // 40,10 less 4,10 charges 36,00: 9,02 and 17,96 (902,24 and 1.795,51), the last line 9,02.
        Salao::finalizar(a, 4010, 410, dia14);
        QVERIFY_THROWS_EXCEPTION(Recusa, mudarProfissionalDoServico(con(), a, daBia, carla));
        // BIA's line in an attendance that names no professional.
        const QDateTime dia15(QDate(2026, 3, 15), QTime(10, 0));
        const int semCabecalho = atenderCom(std::nullopt, dia15);
        const int soDaBia = adicionarServico(con(), semCabecalho, {s.manicure, QStringLiteral("MANICURE"), 1000, c(2000), BIA});
        Salao::finalizar(semCabecalho, 2000, 0, dia15);
        // A reversed visit with a line of BIA's.
        const int estornado = atenderCom(ANA, dia15);
        adicionarServico(con(), estornado, {s.manicure, QStringLiteral("MANICURE"), 1000, c(2000), BIA});
        Salao::finalizar(estornado, 2000, 0, dia15);
        teste::executar(QStringLiteral("UPDATE ATENDIMENTOS SET ATE_STATUS = 2 WHERE ATE_CODIGO = %1").arg(estornado));

        const auto r = comissoesDoPeriodo(con(), {MARCO, FIM_MARCO, std::nullopt});
        QCOMPARE(r.size(), std::size_t(2));
        QVERIFY(!r.count(ANA));
        QCOMPARE(r.at(carla).linhas, 2);
        QCOMPARE(r.at(carla).comissao, c(90 + 90));  // 10 % of 9,02 each
        QCOMPARE(r.at(BIA).nome, QStringLiteral("BIA SOUZA"));
        QCOMPARE(r.at(BIA).linhas, 2);
        QCOMPARE(r.at(BIA).base, c(1796 + 2000));
        QCOMPARE(r.at(BIA).comissao, c(225 + 250));  // 12,5 % of 17,96 is 2,245
        // One professional's list: her lines alone, with the same bases.
        const sql::Linhas l = linhasDoRelatorio({MARCO, FIM_MARCO, BIA});
        QCOMPARE(l.quantidade(), 2);
        QCOMPARE(l.valor(0, QStringLiteral("ASER_CODIGO")).toInt(), daBia);
        QCOMPARE(l.valor(0, QStringLiteral("BASE_CENTAVOS")).toLongLong(), 1796);
        QCOMPARE(l.valor(0, QStringLiteral("PROFISSIONAL_NOME")).toString(), QStringLiteral("BIA SOUZA"));
        QCOMPARE(l.valor(1, QStringLiteral("ASER_CODIGO")).toInt(), soDaBia);
        QCOMPARE(linhasDoRelatorio({MARCO, FIM_MARCO, ANA}).quantidade(), 0);

        // The payment window's offer follows the same lines.
        const OfertaComissoes bia = ofertaDeComissoes(con(), BIA, MARCO, FIM_MARCO, BaseComissao::ValorCobrado);
        QCOMPARE(int(bia.aPagar.size()), 2);
        QCOMPARE(bia.aPagar[0].linha, daBia);
        QCOMPARE(bia.aPagar[1].linha, soDaBia);
        QCOMPARE(bia.naoPaga, c(225 + 250));
        QCOMPARE(bia.atendimentos, 2);
        const OfertaComissoes deCarla = ofertaDeComissoes(con(), carla, MARCO, FIM_MARCO, BaseComissao::ValorCobrado);
        QCOMPARE(int(deCarla.aPagar.size()), 2);
        QCOMPARE(deCarla.naoPaga, c(180));
        QVERIFY(ofertaDeComissoes(con(), ANA, MARCO, FIM_MARCO, BaseComissao::ValorCobrado).aPagar.empty());
        // On the price of the service: BIA's line on its own total.
        QCOMPARE(ofertaDeComissoes(con(), BIA, MARCO, FIM_MARCO, BaseComissao::PrecoDoServico).naoPaga, c(250 + 250));
    }

    // An older database gains the columns, and the lines of attendances finalized inside an
    // earlier payment's period to their professional that paid a commission are taken as
    // paid by it (the first one, when periods overlap); no other line is.
    // The older schema is made on an attachment of its own: the embedded engine stops with an
    // internal consistency check now and then when a table's columns are dropped on the
    // attachment that has just written to it.
    static void novaConexao(teste::PastaPrograma& pasta) {
        formBanco->Banco().close();
        pasta.conectar();
    }

    void bancoAnteriorMarcaComissoesPagas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int marco = s.atender(ANA, {{s.corte, 1000, 1005}}, QDateTime(QDate(2026, 3, 31), QTime(23, 59)));
        const int abril = s.atender(ANA, {{s.corte, 1000, 1005}}, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
        const int daBia = s.atender(BIA, {{s.corte, 1000, 1005}}, QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        const int maio = s.atender(ANA, {{s.corte, 1000, 1005}}, QDateTime(QDate(2026, 5, 10), QTime(10, 0)));
        const auto pagamento = [](int f, const char* ini, const char* fim, const char* comissao) {
            return inserir(QStringLiteral("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, "
                                          "FPAG_HORA_PAG, FPAG_DT_INICIAL, FPAG_DT_FINAL, FPAG_SALARIO, FPAG_COMISSAO, "
                                          "FPAG_CUSTO) VALUES (%1, '2026-06-01', '10:00', '%2', '%3', 100, %4, 0) "
                                          "RETURNING FPAG_CODIGO")
                               .arg(f)
                               .arg(QLatin1String(ini), QLatin1String(fim), QLatin1String(comissao)));
        };
        const int pMarco = pagamento(ANA, "2026-03-01", "2026-03-31", "50");
        const int pAbril = pagamento(ANA, "2026-03-15", "2026-04-30", "10");  // overlaps: April only is its own
        pagamento(ANA, "2026-05-01", "2026-05-31", "0");   // paid no commission
        novaConexao(pasta);
        teste::executar(QStringLiteral("DROP INDEX IX_ASER_COMISSAO_FPAG"));
        teste::executar(QStringLiteral("ALTER TABLE ATENDIMENTOS_SERVICOS DROP ASER_COMISSAO_FPAG"));
        teste::executar(QStringLiteral("ALTER TABLE ATENDIMENTOS_SERVICOS DROP ASER_COMISSAO_PAGA"));
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 18"));
        formBanco->Banco().close();

        pasta.conectar();
        QVERIFY(esquema::etapasPendentes(con()).empty());
        const auto pagoPor = [](int atendimento) {
            return sql::valor(con(), QStringLiteral("SELECT ASER_COMISSAO_FPAG FROM ATENDIMENTOS_SERVICOS WHERE "
                                                    "ASER_ATENDIMENTO = %1").arg(atendimento));
        };
        QCOMPARE(pagoPor(marco).toInt(), pMarco);
        QCOMPARE(pagoPor(abril).toInt(), pAbril);
        QVERIFY(pagoPor(daBia).isNull());
        QVERIFY(pagoPor(maio).isNull());
        // Their amount was never recorded: the offer counts their commission as worked out now.
        const OfertaComissoes o = ofertaDeComissoes(con(), ANA, MARCO, QDate(2026, 5, 31), BaseComissao::ValorCobrado);
        QCOMPARE(o.jaPaga, c(202));
        QCOMPARE(o.naoPaga, c(101));
        QCOMPARE(o.aPagar.front().atendimento, maio);
    }

    // A database of the program before the rate and the moment were recorded gains both
    // columns and the index at the next connection; its rows stay, with both empty, and the
    // report estimates them.
    void bancoAnteriorGanhaAsColunas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int antigo = s.atender(ANA, {{s.corte, 1000, 1005}}, QDateTime(QDate(2026, 3, 3), QTime(10, 0)));
        novaConexao(pasta);
        teste::executar(QStringLiteral("DROP INDEX IX_ATENDIMENTOS_FINALIZACAO"));
        teste::executar(QStringLiteral("ALTER TABLE ATENDIMENTOS DROP ATE_FINALIZADO"));
        teste::executar(QStringLiteral("ALTER TABLE ATENDIMENTOS_SERVICOS DROP ASER_COMISSAO"));
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 17"));
        formBanco->Banco().close();

        pasta.conectar();
        QVERIFY(esquema::etapasPendentes(con()).empty());
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                                                  "'IX_ATENDIMENTOS_FINALIZACAO'")).toInt(), 1);
        const sql::Linhas l = sql::linhas(
            con(), QStringLiteral("SELECT ATE_STATUS, ATE_FINALIZADO, ASER_COMISSAO, ASER_VR_TOTAL FROM ATENDIMENTOS "
                                  "JOIN ATENDIMENTOS_SERVICOS ON ASER_ATENDIMENTO = ATE_CODIGO WHERE ATE_CODIGO = %1")
                       .arg(antigo));
        QCOMPARE(l.quantidade(), 1);
        QCOMPARE(l.valor(0, QStringLiteral("ATE_STATUS")).toInt(), 1);
        QVERIFY(l.valor(0, QStringLiteral("ATE_FINALIZADO")).isNull());
        QVERIFY(l.valor(0, QStringLiteral("ASER_COMISSAO")).isNull());
        QCOMPARE(l.centavos(0, QStringLiteral("ASER_VR_TOTAL")), 1005);
        const ComissaoProfissional ana = comissaoDeServicos(ANA, MARCO, FIM_MARCO);
        QCOMPARE(ana.comissao, c(101));
        QCOMPARE(ana.percentuaisEstimados, 1);
        QCOMPARE(ana.datasEstimadas, 1);
        // New sales record both again.
        s.atender(ANA, {{s.corte, 1000, 1005}}, QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        QCOMPARE(comissaoDeServicos(ANA, MARCO, FIM_MARCO).percentuaisEstimados, 1);
    }
};

VORN_TEST_MAIN(TesteComissoes)
#include "tst_comissoes.moc"
