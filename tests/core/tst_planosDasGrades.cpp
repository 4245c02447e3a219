// Every statement a list's grid runs when it opens (the first window, the last row, the
// smallest and greatest code its row count is estimated from) reads an index, never the whole
// table: at a salon's size a full scan is a tenth of a second per opening, for a list that
// shows 64 rows. The plan is the engine's own, read from each prepared statement.

#include <QDate>
#include <QRegularExpression>
#include <QTest>

#include "ConfigPesquisa.h"
#include "DescricaoContas.h"
#include "FiltroReceber.h"
#include "GradeJanelada.h"
#include "Atendimentos.h"
#include "Consultas.h"
#include "LeituraAtendimento.h"
#include "Receber.h"
#include "LeituraFirebird.h"
#include "ListaAtendimentos.h"
#include "TestePrograma.h"
#include "uBanco.h"

using plataforma::GradeJanelada;
using plataforma::OrdemGrade;

Q_DECLARE_METATYPE(plataforma::OrdemGrade)

class TestePlanosDasGrades : public QObject {
    Q_OBJECT

    // More rows than one window in every listed table, so a grid estimates its count.
    static void preencher() {
        teste::executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 200) DO BEGIN "
            "INSERT INTO CLIENTES (CLI_NOME) VALUES ('CLIENTE ' || :I); "
            "INSERT INTO FORNECEDORES (FOR_NOME) VALUES ('FORNECEDOR ' || :I); "
            "INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('FUNCIONARIO ' || :I); "
            "INSERT INTO PRODUTOS (PRO_NOME) VALUES ('PRODUTO ' || :I); "
            "INSERT INTO SERVICOS (SER_NOME) VALUES ('SERVICO ' || :I); "
            "INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_CLIENTE, ATE_PROFISSIONAL, ATE_INICIO, ATE_STATUS) "
            "VALUES ('CLIENTE ' || :I, MOD(:I, 2) + 1, 1, DATEADD(:I MINUTE TO TIMESTAMP '2026-01-01 08:00'), MOD(:I, 3)); "
            "INSERT INTO RECEBER (REC_CONTA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
            "REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('ATENDIMENTO', :I, :I, "
            "DATEADD(:I DAY TO DATE '2026-01-01'), TIME '10:00', DATEADD(:I + 30 DAY TO DATE '2026-01-01'), "
            "100, IIF(MOD(:I, 2) = 0, 100, 0)); "
            "INSERT INTO PAGAR (PAG_CONTA, PAG_DOCUMENTO, PAG_FORNECEDOR, PAG_DT_EMISSAO, PAG_HR_EMISSAO, "
            "PAG_DT_VENCIMENTO, PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('FORNECEDOR', :I, :I, "
            "DATEADD(:I DAY TO DATE '2026-01-01'), TIME '10:00', DATEADD(:I + 30 DAY TO DATE '2026-01-01'), "
            "100, IIF(MOD(:I, 2) = 0, 100, 0)); "
            "I = I + 1; END END"));
    }

private slots:
    void semLeituraDaTabelaInteira_data() {
        QTest::addColumn<OrdemGrade>("ordem");
        namespace at = atendimento;
        using at::VistaAtendimentos;
        for (const auto& [nome, vista] :
             {std::pair{"atendimentos não finalizados", VistaAtendimentos::NaoFinalizados},
              std::pair{"atendimentos finalizados", VistaAtendimentos::Finalizados},
              std::pair{"todos os atendimentos", VistaAtendimentos::Todos},
              std::pair{"atendimentos de um dia", VistaAtendimentos::Dia},
              std::pair{"atendimentos de um cliente", VistaAtendimentos::Cliente},
              std::pair{"atendimentos de um profissional", VistaAtendimentos::Profissional}}) {
            at::FiltroAtendimentos f;
            f.vista = vista;
            f.dia = QDate(2026, 1, 1);
            f.codigo = 1;
            QTest::newRow(nome) << at::ordemDaLista(f);
        }
        const QDate hoje(2026, 3, 1);
        for (const auto& [lado, d, coluna] :
             {std::tuple{"receber", &financas::contasAReceber(), "NOME_CLIENTE"},
              std::tuple{"pagar", &financas::contasAPagar(), "NOME_FORNECEDOR"}}) {
            for (int s = 0; s < 6; ++s) {
                financas::FiltroReceber f;
                f.situacao = financas::Situacao(s);
                QTest::newRow(qPrintable(QStringLiteral("contas a %1, situação %2").arg(QLatin1String(lado)).arg(s)))
                    << financas::gradeContas(*d, f, hoje, QLatin1String(coluna), QStringLiteral("Nome"));
            }
            financas::FiltroReceber f;
            f.tipo = financas::FiltroReceber::Tipo::Vencimento;
            f.inicio = QDate(2026, 2, 1);
            f.fim = QDate(2026, 2, 28);
            QTest::newRow(qPrintable(QStringLiteral("contas a %1 por vencimento").arg(QLatin1String(lado))))
                << financas::gradeContas(*d, f, hoje, QLatin1String(coluna), QStringLiteral("Nome"));
        }
        using cadastros::Cadastro;
        for (const auto& [nome, cadastro] : {std::pair{"clientes", Cadastro::Clientes},
                                             std::pair{"fornecedores", Cadastro::Fornecedores},
                                             std::pair{"funcionários", Cadastro::Funcionarios},
                                             std::pair{"produtos", Cadastro::Produtos},
                                             std::pair{"serviços", Cadastro::Servicos}}) {
            const cadastros::ConfigPesquisa& c = cadastros::configPesquisa(cadastro);
            QTest::newRow(qPrintable(QStringLiteral("pesquisa de %1").arg(QString::fromUtf8(nome))))
                << cadastros::ordemDeAbertura(c);
            for (const cadastros::CampoPesquisa& campo : c.campos)
                if (campo.coluna == c.colunaChave || campo.coluna == c.colunaNome)
                    QTest::newRow(qPrintable(QStringLiteral("pesquisa de %1 por %2, decrescente")
                                                 .arg(QString::fromUtf8(nome), campo.coluna)))
                        << cadastros::ordemDaGrade(c, campo.item, QStringLiteral("DESC"));
        }
    }
    void semLeituraDaTabelaInteira() {
        QFETCH(OrdemGrade, ordem);
        teste::PastaPrograma pasta;
        pasta.conectar();
        preencher();
        QStringList lidas;
        GradeJanelada g(formBanco->alvo());
        g.setAncorasAutomaticas(false);  // the anchors walk the whole order by design
        g.setRegistroDeLeituras([&](const GradeJanelada::Leitura& l) {
            if (l.executada && !lidas.contains(l.sql)) lidas << l.sql;
        });
        g.abrir(ordem);
        // A list ordered by another column than its code estimates its count from the codes.
        if (!ordem.colunaOrdem.isEmpty() && !g.contagemExata())
            QVERIFY(std::any_of(lidas.cbegin(), lidas.cend(),
                                [](const QString& s) { return s.startsWith(QLatin1String("SELECT MAX(")); }));
        // Windows that continue from a row, downwards and upwards from the end.
        g.chaveDaLinha(std::min(g.rowCount() - 1, 70));
        g.chaveDaLinha(std::max(0, g.rowCount() - 70));
        // Walking the order's index, the engine must not first gather the rows past the
        // window's first one from other indexes.
        const QRegularExpression coletaPrevia(QStringLiteral("\\(%1 ORDER \\S+ INDEX \\(").arg(ordem.tabela));
        plataforma::ConexaoLeitura conexao(formBanco->alvo());
        for (const QString& sql : lidas) {
            const QString plano = plataforma::ComandoLeitura(conexao, sql).plano();
            const QString texto = sql + QStringLiteral("\n") + plano;
            QVERIFY2(!plano.contains(QLatin1String("NATURAL")), qPrintable(texto));
            if (sql.contains(QLatin1String(" ROWS ?")) && ordem.filtro.isEmpty())
                QVERIFY2(!plano.contains(coletaPrevia), qPrintable(texto));
        }
    }

    // The lines, cash rows and receivables of one attendance, and the open accounts of one
    // client or supplier, are found by their index and sorted (a handful of rows). Ordered by
    // their code alone, the engine walks the whole primary key's index filtering it by the
    // rows found: milliseconds each at a salon's size, for every attendance opened, finalized,
    // reversed or printed and every receipt by client.
    void linhasDeUmAtendimentoSemPercorrerAChave() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        preencher();
        std::vector<atendimento::Consulta> lidas;
        const atendimento::ConsultasDosDetalhes d = atendimento::consultasDosDetalhes(1);
        for (const atendimento::Consulta* c : {&d.pagamentos, &d.servicos, &d.produtos, &d.caixa, &d.receber})
            lidas.push_back(*c);
        sql::definirObservador([&](const sql::Execucao& e) { lidas.push_back({e.sql, e.valores}); });
        atendimento::servicosDoAtendimento(formBanco->CONEXAO_BANCO, 1);
        atendimento::produtosDoAtendimento(formBanco->CONEXAO_BANCO, 1);
        atendimento::pagamentosDoAtendimento(formBanco->CONEXAO_BANCO, 1);
        financas::abertasDoCliente(formBanco->CONEXAO_BANCO, 1);
        financas::abertasDaParte(financas::contasAPagar(), formBanco->CONEXAO_BANCO, 1);
        sql::definirObservador({});
        QCOMPARE(int(lidas.size()), 10);
        const QRegularExpression chaveInteira(QStringLiteral("ORDER RDB\\$PRIMARY\\d+ INDEX \\("));
        plataforma::ConexaoLeitura conexao(formBanco->alvo());
        for (const atendimento::Consulta& c : lidas) {
            QString sql = c.sql;  // the engine's own marks in place of the named values
            sql.replace(QRegularExpression(QStringLiteral(":\\w+")), QStringLiteral("?"));
            const QString plano = plataforma::ComandoLeitura(conexao, sql).plano();
            const QString texto = sql + QStringLiteral("\n") + plano;
            QVERIFY2(!plano.contains(QLatin1String("NATURAL")), qPrintable(texto));
            QVERIFY2(!plano.contains(chaveInteira), qPrintable(texto));
        }
    }
};

VORN_TEST_MAIN(TestePlanosDasGrades)
#include "tst_planosDasGrades.moc"
