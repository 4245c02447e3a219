// The clients' name search by words: the words the database keeps for each name, the search
// read from them or checked against them, and the client search window walked by keyboard.

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "Consultas.h"
#include "EtapasEsquema.h"
#include "GradeJanelada.h"
#include "PesquisaNomes.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uModuloClientesPesquisa.h"
#include "uPesquisaCadastro.h"
#include "ui_uPesquisaCadastro.h"

using namespace cadastros;
using plataforma::ScopedMessageBoxes;

using teste::executar;

namespace {

const QString& conexao() { return TformBanco::CONEXAO_BANCO; }

int incluirCliente(const QString& nome, int grupo = 0) {
    return sql::inserirRetornando(conexao(),
                                  QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO) VALUES "
                                                 "(:n, :g) RETURNING CLI_CODIGO"),
                                  {{QStringLiteral("n"), nome},
                                   {QStringLiteral("g"), grupo > 0 ? QVariant(grupo) : QVariant()}})
        .toInt();
}

// The pieces the database keeps for a client, in order.
QStringList pecas(int cliente) {
    const sql::Linhas l = sql::linhas(conexao(),
                                      QStringLiteral("SELECT CLIP_PALAVRA FROM CLIENTES_PALAVRAS WHERE "
                                                     "CLIP_CLIENTE = :c ORDER BY CLIP_PALAVRA"),
                                      {{QStringLiteral("c"), cliente}});
    QStringList out;
    for (const auto& linha : l.linhas) out << linha[0].toString();
    return out;
}

QStringList ordenadas(QStringList l) {
    l.sort();
    return l;
}

// A few clients around the rare "FONSECA XAVIER".
void clientesDeExemplo() {
    executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VIP')"));
    for (const char* nome : {"MICHELE FONSECA XAVIER", "BEATRIZ FONSECA", "CARLA XAVIER FONSECA",
                             "JOÃO DA SILVA", "ANA-CLARA D'ÁVILA", "MARIA MARIANA", "MARIANA SOUZA"})
        incluirCliente(QString::fromUtf8(nome), qstrcmp(nome, "BEATRIZ FONSECA") == 0 ? 1 : 0);
}

QStringList nomesDaGrade(plataforma::GradeJanelada& g) {
    QStringList out;
    for (int i = 0; i < g.rowCount(); ++i) out << g.valor(i, QStringLiteral("CLI_NOME")).toString();
    return out;
}

}  // namespace

class TestePesquisaNomes : public QObject {
    Q_OBJECT

private slots:
    // Insert, rename and delete keep the words; the program folds typed text the way the
    // database folds names (the longest piece is the whole name folded).
    void palavrasMantidasPeloGatilho_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("acentos e cedilha") << QStringLiteral("Conceição Ñoño Ülla")
            << QStringList{"CONCEICAO NONO ULLA", "NONO ULLA", "ULLA"};
        QTest::newRow("hífen e apóstrofo") << QStringLiteral("ANA-CLARA D'ÁVILA")
            << QStringList{"ANA CLARA D AVILA", "CLARA D AVILA", "D AVILA", "AVILA",
                           "ANA CLARA DAVILA", "CLARA DAVILA", "DAVILA"};
        QTest::newRow("vários espaços") << QStringLiteral("  joão   da  SILVA  ")
            << QStringList{"JOAO DA SILVA", "DA SILVA", "SILVA"};
        QTest::newRow("apóstrofo tipográfico") << QStringLiteral("SANT\u2019ANA")
            << QStringList{"SANT ANA", "ANA", "SANTANA"};
        QTest::newRow("palavra repetida") << QStringLiteral("MARIA MARIA")
            << QStringList{"MARIA MARIA", "MARIA"};
        QTest::newRow("pontuação e curingas") << QStringLiteral("J. (JR), 50% OFF/B_C")
            << QStringList{"J JR 50% OFF B C", "JR 50% OFF B C", "50% OFF B C", "OFF B C", "B C", "C"};
        QTest::newRow("só pontuação") << QStringLiteral(" - . ") << QStringList{};
    }
    void palavrasMantidasPeloGatilho() {
        QFETCH(QString, nome);
        QFETCH(QStringList, esperadas);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int cliente = incluirCliente(nome);
        const int outro = incluirCliente(QStringLiteral("OUTRA PESSOA"));
        QCOMPARE(pecas(cliente), ordenadas(esperadas));
        QCOMPARE(normalizarNome(nome), esperadas.value(0));
        // Renamed: only the new name's words; another column changed: the words stay.
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = 'BEATRIZ LIMA' WHERE CLI_CODIGO = %1").arg(cliente));
        QCOMPARE(pecas(cliente), (QStringList{"BEATRIZ LIMA", "LIMA"}));
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_CIDADE = 'SANTOS' WHERE CLI_CODIGO = %1").arg(cliente));
        QCOMPARE(pecas(cliente), (QStringList{"BEATRIZ LIMA", "LIMA"}));
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = NULL WHERE CLI_CODIGO = %1").arg(cliente));
        QCOMPARE(pecas(cliente), QStringList{});
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = 'BIA' WHERE CLI_CODIGO = %1").arg(cliente));
        executar(QStringLiteral("DELETE FROM CLIENTES WHERE CLI_CODIGO = %1").arg(cliente));
        QCOMPARE(pecas(cliente), QStringList{});
        QCOMPARE(pecas(outro), (QStringList{"OUTRA PESSOA", "PESSOA"}));
    }

    // What a search by words finds, read from the words or checked against them: the same
    // clients, once each, in the list's order.
    void pesquisaPorPalavras_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QStringList>("encontrados");
        QTest::newRow("palavras seguidas") << "FONSECA XAVIER" << 0 << QStringList{"MICHELE FONSECA XAVIER"};
        QTest::newRow("começo da última") << "FONSECA XAV" << 0 << QStringList{"MICHELE FONSECA XAVIER"};
        QTest::newRow("uma palavra") << "FONSECA" << 0
            << QStringList{"BEATRIZ FONSECA", "CARLA XAVIER FONSECA", "MICHELE FONSECA XAVIER"};
        QTest::newRow("começo de palavra") << "XAV" << 0 << QStringList{"CARLA XAVIER FONSECA", "MICHELE FONSECA XAVIER"};
        QTest::newRow("categoria") << "FONSECA" << 1 << QStringList{"BEATRIZ FONSECA"};
        QTest::newRow("palavra pulada não") << "joao silva" << 0 << QStringList{};
        QTest::newRow("sem acento") << "joao da" << 0 << QStringList{"JOÃO DA SILVA"};
        QTest::newRow("com acento") << "JOÃO" << 0 << QStringList{"JOÃO DA SILVA"};
        QTest::newRow("apóstrofo como foi escrito") << "D'ÁVILA" << 0 << QStringList{"ANA-CLARA D'ÁVILA"};
        QTest::newRow("apóstrofo omitido") << "DAVILA" << 0 << QStringList{"ANA-CLARA D'ÁVILA"};
        QTest::newRow("hífen como espaço") << "ANA CLARA" << 0 << QStringList{"ANA-CLARA D'ÁVILA"};
        QTest::newRow("duas peças do mesmo cliente") << "MARI" << 0 << QStringList{"MARIA MARIANA", "MARIANA SOUZA"};
        QTest::newRow("meio de palavra não") << "ONSECA" << 0 << QStringList{};
        QTest::newRow("começos fora de sequência não") << "FONS XAV" << 0 << QStringList{};
        QTest::newRow("só pontuação") << "--" << 0 << QStringList{};
        QTest::newRow("maior que um nome") << QString(101, QLatin1Char('A')) << 0 << QStringList{};
    }
    void pesquisaPorPalavras() {
        QFETCH(QString, texto);
        QFETCH(int, grupo);
        QFETCH(QStringList, encontrados);
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        const ConfigPesquisa& config = configPesquisa(Cadastro::Clientes);
        for (const bool lerDasPalavras : {true, false}) {
            const ConsultaPesquisa c = montarPesquisaPorPalavras(config, texto, grupo, QStringLiteral("NOME/RAZÃO SOCIAL"),
                                                                 QStringLiteral("ASC"), lerDasPalavras);
            QVERIFY(!c.filtro.contains(texto) || texto.isEmpty());  // always bound
            plataforma::GradeJanelada g(formBanco->alvo());
            g.abrir(ordemDaPesquisa(config, c, QStringLiteral("NOME/RAZÃO SOCIAL"), QStringLiteral("ASC")));
            // Read from the words, every match comes in one statement, counted at once.
            if (lerDasPalavras && !c.semResultado) QVERIFY(g.contagemExata() && g.leituras() == 1);
            QCOMPARE(nomesDaGrade(g), encontrados);
            // The statement a printed list runs finds the same rows.
            plataforma::Dataset d(conexao());
            d.setSql(c.sql);
            for (auto it = c.valores.cbegin(); it != c.valores.cend(); ++it) d.bindValue(it.key(), it.value());
            d.open();
            d.fetchAll();
            if (!c.semResultado) QCOMPARE(d.fetchedCount(), encontrados.size());
        }
        // The window's choice reads the words while they are few.
        QCOMPARE(pesquisarPorPalavras(config, texto, grupo, QStringLiteral("CÓDIGO"), QStringLiteral("ASC")).tabela,
                 QStringLiteral("CLIENTES_POR_PALAVRA"));
    }

    // Past the limit the search walks the list in its order and checks each client's words.
    void muitasPalavrasLeALista() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                "INSERT INTO CLIENTES (CLI_NOME) VALUES ('MARIA ' || :I); I = I + 1; END END")
                     .arg(LIMITE_LER_DAS_PALAVRAS + 1));
        // Two pieces of one name begin with the text: the client is counted once.
        incluirCliente(QStringLiteral("MARIA MARTA"));
        incluirCliente(QStringLiteral("ANA"));
        const ConfigPesquisa& config = configPesquisa(Cadastro::Clientes);
        // The background count reads every match through the pieces, in the list's order.
        for (const QString& ordenar : {QStringLiteral("CÓDIGO"), QStringLiteral("NOME/RAZÃO SOCIAL")}) {
            const ConsultaPesquisa muitas = pesquisarPorPalavras(config, QStringLiteral("MAR"), 0, ordenar, QStringLiteral("ASC"));
            QCOMPARE(muitas.tabela, QStringLiteral("CLIENTES"));
            QCOMPARE(muitas.tabelaTodas, QStringLiteral("CLIENTES_POR_PALAVRA"));
            plataforma::GradeJanelada g(formBanco->alvo());
            g.abrir(ordemDaPesquisa(config, muitas, ordenar, QStringLiteral("ASC")));
            QVERIFY(g.esperarContagem());
            QCOMPARE(g.rowCount(), LIMITE_LER_DAS_PALAVRAS + 2);
            QVERIFY(g.valor(g.rowCount() - 1, QStringLiteral("CLI_NOME")).toString().startsWith(QStringLiteral("MARIA ")));
        }
        const ConsultaPesquisa poucas = pesquisarPorPalavras(config, QStringLiteral("MARIA 100"), 0, QStringLiteral("CÓDIGO"), QStringLiteral("ASC"));
        QCOMPARE(poucas.tabela, QStringLiteral("CLIENTES_POR_PALAVRA"));
    }

    // A database of a program before the words: the next connection writes the words of every
    // client already stored, and keeps them from then on.
    void bancoAnteriorGanhaAsPalavras() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("DROP VIEW CLIENTES_POR_PALAVRA"));
        executar(QStringLiteral("DROP TRIGGER CLIENTES_AIUD_PALAVRAS"));
        executar(QStringLiteral("DROP TABLE CLIENTES_PALAVRAS"));
        executar(QStringLiteral("DROP PROCEDURE PALAVRAS_DO_NOME"));
        executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 25"));
        const int velha = incluirCliente(QStringLiteral("MICHELE FONSECA XAVIER"));
        incluirCliente(QStringLiteral("SEM NOME"));
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = NULL WHERE CLI_NOME = 'SEM NOME'"));
        formBanco->Banco().close();
        pasta.conectar();
        QVERIFY(esquema::etapasPendentes(conexao()).empty());
        QCOMPARE(pecas(velha), (QStringList{"FONSECA XAVIER", "MICHELE FONSECA XAVIER", "XAVIER"}));
        QCOMPARE(teste::contar(QStringLiteral("CLIENTES_PALAVRAS")), 3);
        const int nova = incluirCliente(QStringLiteral("NOVA"));
        QCOMPARE(pecas(nova), QStringList{"NOVA"});
    }

    // The client search as a user walks it: the words typed find the names whose words begin
    // with them; "*" or a text no word begins with searches anywhere in the name.
    void janelaPesquisaPorPalavras() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        QVERIFY(janela.ui->TextoPesquisa->toolTip().contains(QStringLiteral("qualquer parte")));
        auto pesquisar = [&](const QString& texto) {
            QWidget* foco = QApplication::focusWidget();
            QCOMPARE(foco, janela.ui->TextoPesquisa);
            janela.ui->TextoPesquisa->clearEditText();
            QTest::keyClicks(foco, texto);
            QTest::keyClick(foco, Qt::Key_Return);
        };
        auto nomes = [&] { return nomesDaGrade(*janela.grade()); };
        pesquisar(QStringLiteral("fonseca xav"));
        QCOMPARE(nomes(), QStringList{"MICHELE FONSECA XAVIER"});
        QCOMPARE(janela.grade()->ordem().tabela, QStringLiteral("CLIENTES_POR_PALAVRA"));
        pesquisar(QStringLiteral("joao"));
        QCOMPARE(nomes(), QStringList{"JOÃO DA SILVA"});
        // No word begins with it: found anywhere in the name, as the register's search does.
        pesquisar(QStringLiteral("onseca"));
        QCOMPARE(nomes(), (QStringList{"MICHELE FONSECA XAVIER", "BEATRIZ FONSECA", "CARLA XAVIER FONSECA"}));
        QCOMPARE(janela.grade()->ordem().tabela, QStringLiteral("CLIENTES"));
        // "*" asks for anywhere even when words begin with the text.
        pesquisar(QStringLiteral("*ana"));
        QCOMPARE(nomes(), (QStringList{"ANA-CLARA D'ÁVILA", "MARIA MARIANA", "MARIANA SOUZA"}));
        QVERIFY(caixas.boxes.shown.isEmpty());
        teste::capturar(&janela, QStringLiteral("pesquisaNomes"));
        pesquisar(QStringLiteral("fons xav"));
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"));
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        pesquisar(QStringLiteral("*"));
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você tem que digitar algo no campo de pesquisa!"));
        // Other fields search as before.
        janela.ui->ComboCampo->setCurrentText(QStringLiteral("APELIDO/FANTASIA"));
        QVERIFY(janela.ui->TextoPesquisa->toolTip().isEmpty());
    }
};

VORN_TEST_MAIN(TestePesquisaNomes)
#include "tst_pesquisaNomes.moc"
