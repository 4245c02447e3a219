// The services' commissions of each professional against the real engine: the rate and the
// moment of finalization recorded by the operations, older rows estimated and marked, the
// period's edges, one line's rounding, and an older database brought up to date.
#include "Atendimentos.h"
#include "Comissoes.h"
#include "Consultas.h"
#include "EtapasEsquema.h"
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
        NovoPagamento p;
        p.valor = c(total - desconto);
        p.forma = QStringLiteral("DINHEIRO");
        adicionarPagamento(con(), a, p, c(desconto), {});
        Finalizacao f;
        f.atendimento = a;
        f.desconto = c(desconto);
        f.funcionarioLogado = 1;
        f.quando = *quando;
        finalizarAtendimento(con(), f);
        return a;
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

    // A database of the program before the rate and the moment were recorded gains both
    // columns and the index at the next connection; its rows stay, with both empty, and the
    // report estimates them.
    void bancoAnteriorGanhaAsColunas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int antigo = s.atender(ANA, {{s.corte, 1000, 1005}}, QDateTime(QDate(2026, 3, 3), QTime(10, 0)));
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
