#include <QAbstractItemModelTester>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>

#include "AjusteDeColunas.h"
#include "Consultas.h"
#include "Dataset.h"
#include "DelegadoSimples.h"
#include "Firebird.h"
#include "GradeJanelada.h"
#include "LeituraFirebird.h"
#include "TestePrograma.h"
#include "uBanco.h"

using plataforma::ComandoLeitura;
using plataforma::ConexaoLeitura;
using plataforma::GradeJanelada;
using plataforma::OrdemGrade;
Q_DECLARE_METATYPE(plataforma::OrdemGrade)

namespace {

QList<int> chaves(const QString& sql) {
    QList<int> r;
    QSqlQuery q(formBanco->Banco());
    if (!q.exec(sql)) qFatal("%s", qPrintable(sql));
    while (q.next()) r << q.value(0).toInt();
    return r;
}

// Cash rows with keys 1..quantas, or with a jump of 10000 keys after the first 60 %: the
// keys at both ends then say nothing about where the rows in between are.
void inserirCaixa(int quantas, bool comSalto) {
    teste::executar(QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO CAIXA (CAIXA_CODIGO, CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, "
                        "CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VATUAL, CAIXA_FUNCIONARIO, "
                        "CAIXA_OBS) VALUES (IIF(%2 = 1 AND :I > %1 * 6 / 10, :I + 10000, :I), "
                        "'CONTA ' || :I, IIF(MOD(:I, 7) = 0, NULL, 'DOC-' || :I), "
                        "DATEADD(:I DAY TO DATE '2026-01-01'), TIME '08:30:00', :I * 1.25, "
                        "IIF(MOD(:I, 3) = 0, -0.05, 0), :I * 10.10, 2, 'observação ' || :I); "
                        "I = I + 1; END END")
                        .arg(quantas)
                        .arg(comSalto ? 1 : 0));
}

QString sqlValor(const char* sql) {
    QSqlQuery q(formBanco->Banco());
    if (!q.exec(QLatin1String(sql)) || !q.next()) return {};
    return q.value(0).toString();
}

// A thousand cash rows with a jump in their keys, and their keys as the cash book lists them.
QList<int> caixaComSalto() {
    inserirCaixa(1000, true);
    return chaves(QStringLiteral("SELECT CAIXA_CODIGO FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
}

OrdemGrade ordemCaixa() {
    OrdemGrade o;
    o.tabela = QStringLiteral("CAIXA");
    o.chave = QStringLiteral("CAIXA_CODIGO");
    o.descendente = true;
    return o;
}

// The clients by name and code, the columns both.
OrdemGrade clientesPorNome(bool descendente) {
    OrdemGrade o;
    o.tabela = QStringLiteral("CLIENTES");
    o.colunas = QStringList{QStringLiteral("CLI_NOME"), QStringLiteral("CLI_CODIGO")};
    o.chave = QStringLiteral("CLI_CODIGO");
    o.colunaOrdem = QStringLiteral("CLI_NOME");
    o.descendente = descendente;
    return o;
}

QList<int> lerTodas(GradeJanelada& g, bool deBaixoParaCima = false) {
    QList<int> r;
    for (int i = 0; i < g.rowCount(); ++i) {
        const int linha = deBaixoParaCima ? g.rowCount() - 1 - i : i;
        r << g.chaveDaLinha(linha).toInt();
    }
    if (deBaixoParaCima) std::reverse(r.begin(), r.end());
    return r;
}

}  // namespace

class TesteGradeJanelada : public QObject {
    Q_OBJECT

private slots:
    // The direct read path gives what the Qt driver gives for the same value.
    void conversoesComoODriverQt_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("literal");
        QTest::newRow("inteiro") << "INTEGER" << "-2147483648";
        QTest::newRow("smallint") << "SMALLINT" << "-32768";
        QTest::newRow("bigint") << "BIGINT" << "9223372036854775807";
        QTest::newRow("dinheiro") << "DECIMAL(15,2)" << "1234567890123.45";
        QTest::newRow("dinheiro negativo") << "DECIMAL(15,2)" << "-0.05";
        QTest::newRow("numeric em inteiro de 32 bits") << "NUMERIC(9,3)" << "-123.456";
        QTest::newRow("numeric em smallint") << "NUMERIC(4,1)" << "12.3";
        QTest::newRow("double") << "DOUBLE PRECISION" << "3.14159265358979";
        QTest::newRow("float") << "FLOAT" << "2.5";
        QTest::newRow("data") << "DATE" << "'2024-02-29'";
        QTest::newRow("data antiga") << "DATE" << "'1858-11-16'";
        QTest::newRow("hora") << "TIME" << "'23:59:59.1234'";
        QTest::newRow("data e hora") << "TIMESTAMP" << "'2026-12-31 23:59:59.999'";
        QTest::newRow("varchar utf-8") << "VARCHAR(30)" << "'Conceição d''Ávila ç ü €'";
        QTest::newRow("varchar vazio") << "VARCHAR(5)" << "''";
        QTest::newRow("char acentuado") << "CHAR(10)" << "'ação'";
        QTest::newRow("char só brancos") << "CHAR(3)" << "''";
        QTest::newRow("texto longo") << "BLOB SUB_TYPE 1" << "'observação\nsegunda linha'";
        QTest::newRow("blob binário") << "BLOB SUB_TYPE 0" << "'abc'";
        QTest::newRow("booleano") << "BOOLEAN" << "FALSE";
        QTest::newRow("nulo dinheiro") << "DECIMAL(15,2)" << "NULL";
        QTest::newRow("nulo texto") << "VARCHAR(10)" << "NULL";
        QTest::newRow("nulo data") << "DATE" << "NULL";
        QTest::newRow("nulo inteiro") << "INTEGER" << "NULL";
    }
    void conversoesComoODriverQt() {
        QFETCH(QString, tipo);
        QFETCH(QString, literal);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString sql =
            QStringLiteral("SELECT CAST(%1 AS %2) AS V FROM RDB$DATABASE").arg(literal, tipo);
        QSqlQuery q(formBanco->Banco());
        QVERIFY2(q.exec(sql) && q.next(), qPrintable(q.lastError().text()));
        const QVariant esperado = q.value(0);

        ConexaoLeitura conexao(formBanco->alvo());
        ComandoLeitura c(conexao, sql);
        QCOMPARE(c.colunas().size(), size_t(1));
        QCOMPARE(c.colunas()[0].nome, QStringLiteral("V"));
        c.executar();
        QVERIFY(c.proxima());
        const QVariant lido = c.valor(0);
        QVERIFY(!c.proxima());
        if (esperado.isNull()) {
            QVERIFY(lido.isNull());
            return;
        }
        if (tipo.startsWith(QLatin1String("CHAR"))) {
            // The driver pads CHAR to its byte length; the characters are what count.
            QString s = esperado.toString();
            while (s.endsWith(QLatin1Char(' '))) s.chop(1);
            QCOMPARE(lido.toString(), s);
            return;
        }
        QCOMPARE(lido.metaType().name(), esperado.metaType().name());
        QCOMPARE(lido, esperado);

        // The same value bound as a parameter comes back unchanged.
        ComandoLeitura p(conexao, QStringLiteral("SELECT CAST(? AS %1) FROM RDB$DATABASE").arg(tipo));
        p.executar({esperado});
        QVERIFY(p.proxima());
        QCOMPARE(p.valor(0), esperado);
    }

    // Browsing holds a read-only read-committed transaction: the engine's garbage collection
    // is never held back by a grid left open.
    void leituraSemInstantaneo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ConexaoLeitura conexao(formBanco->alvo());
        ComandoLeitura c(conexao, QStringLiteral(
                                      "SELECT MON$ISOLATION_MODE, MON$READ_ONLY FROM MON$TRANSACTIONS "
                                      "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
        c.executar();
        QVERIFY(c.proxima());
        QVERIFY(c.valor(0).toInt() >= 2);  // read committed
        QCOMPARE(c.valor(1).toInt(), 1);
        // A commit of another connection is seen at once, in the same transaction.
        ComandoLeitura conta(conexao, QStringLiteral("SELECT COUNT(*) FROM CAIXA"));
        conta.executar();
        QVERIFY(conta.proxima());
        QCOMPARE(conta.valor(0).toInt(), 0);
        inserirCaixa(3, false);
        conta.executar();
        QVERIFY(conta.proxima());
        QCOMPARE(conta.valor(0).toInt(), 3);
        // A refused statement is a Portuguese error, not a crash.
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError,
                                 ComandoLeitura(conexao, QStringLiteral("SELECT NADA FROM CAIXA")));
    }

    // Every row of the large fixture, under the model tester, shown as Dataset shows it.
    void comoODatasetSobOTester() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inserirCaixa(5000, true);
        GradeJanelada g(formBanco->alvo());
        QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::QtTest);
        g.abrir(ordemCaixa());
        QVERIFY(g.esperarContagem());
        QCOMPARE(g.rowCount(), 5000);

        auto dataset = std::make_unique<plataforma::Dataset>(formBanco->qCaixa->connectionName());
        plataforma::Dataset* d = dataset.get();
        d->setSql(QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
        d->open();
        d->fetchAll();
        QCOMPARE(d->rowCount(), 5000);
        // The blob the grid does not show is left out of its statement.
        QCOMPARE(g.indiceDaColuna(QStringLiteral("CAIXA_OBS")), -1);
        QCOMPARE(g.columnCount(), d->columnCount() - 1);
        for (int c = 0; c < g.columnCount(); ++c) {
            const int dc = d->fieldIndex(g.nomeDaColuna(c));
            QVERIFY(dc >= 0);
            QCOMPARE(g.headerData(c, Qt::Horizontal), d->headerData(dc, Qt::Horizontal));
            for (int r = 0; r < 5000; ++r) {
                for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::TextAlignmentRole)})
                    if (g.index(r, c).data(role) != d->index(r, dc).data(role))
                        QFAIL(qPrintable(QStringLiteral("linha %1, %2: %3 em vez de %4")
                                             .arg(r)
                                             .arg(g.nomeDaColuna(c),
                                                  g.index(r, c).data(role).toString(),
                                                  d->index(r, dc).data(role).toString())));
            }
        }
        // Memory stays bounded however many rows were read.
        QVERIFY(g.janelasEmMemoria() <= GradeJanelada::janelasGuardadas);
        d->close();
    }

    // Columns are fitted to the caption and the rows in sight: nothing else is read.
    void ajusteDeColunasLeUmaTela() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inserirCaixa(1000, false);
        GradeJanelada g(formBanco->alvo());
        g.setAncorasAutomaticas(false);
        g.abrir(ordemCaixa());
        QTableView v;
        v.setModel(&g);
        v.resize(900, 300);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.scrollTo(g.index(500, 0), QAbstractItemView::PositionAtTop);
        const int antes = g.leituras();
        plataforma::ajustarColunasATela(&v);
        QVERIFY(g.leituras() - antes <= 2);  // the window(s) in sight, nothing more
        const int conta = g.indiceDaColuna(QStringLiteral("CAIXA_CONTA"));
        const QFontMetrics fm(v.font());
        QVERIFY(v.columnWidth(conta) >= fm.horizontalAdvance(g.index(500, conta).data().toString()));
        const int saida = g.indiceDaColuna(QStringLiteral("CAIXA_SAIDA"));
        QVERIFY(v.columnWidth(saida) >=
                QFontMetrics(v.horizontalHeader()->font()).horizontalAdvance(QStringLiteral("Saída")));
    }

    // Before the anchors: Ctrl+End lands on the true last row, a drag of the scroll bar shows
    // real consecutive rows; when the anchors differ the rows are placed again quietly and
    // the current row stays on its key.
    void fimVerdadeiroEPosicoesRefeitas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QList<int> esperadas = caixaComSalto();
        GradeJanelada g(formBanco->alvo());
        QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::QtTest);
        g.setAncorasAutomaticas(false);
        g.abrir(ordemCaixa());
        QVERIFY(!g.contagemExata());
        QVERIFY(g.rowCount() > 1000);  // estimated from the keys at both ends

        QTableView v;
        v.setModel(&g);
        v.resize(600, 400);
        v.show();
        v.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(QApplication::focusWidget(), &v);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(v.currentIndex().row(), g.rowCount() - 1);
        QCOMPARE(g.chaveDaLinha(v.currentIndex().row()).toInt(), 1);
        for (int i = 0; i < 70; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(g.chaveDaLinha(v.currentIndex().row()).toInt(), 71);

        // Dragged to the middle: the rows shown are real rows in their order.
        v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum() / 2);
        const int topo = v.rowAt(0);
        const int primeira = esperadas.indexOf(g.chaveDaLinha(topo).toInt());
        QVERIFY(primeira >= 0);
        for (int i = 1; i < 10; ++i)
            QCOMPARE(g.chaveDaLinha(topo + i).toInt(), esperadas.value(primeira + i));

        QSignalSpy concluida(&g, &GradeJanelada::contagemConcluida);
        g.calcularAncoras();
        QVERIFY(g.esperarContagem());
        QCOMPARE(concluida.size(), 1);
        QCOMPARE(g.rowCount(), 1000);
        QCOMPARE(v.currentIndex().row(), 1000 - 71);
        QCOMPARE(g.chaveDaLinha(v.currentIndex().row()).toInt(), 71);
        QCOMPARE(lerTodas(g), esperadas);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(g.chaveDaLinha(v.currentIndex().row()).toInt(), 1);
    }

    // A whole table in its key's order is counted only once a row away from both ends is
    // read: opening the cash book and looking at its newest or oldest rows walks no million
    // rows on the server. A filtered list, or one in another order, is counted at once.
    void contagemQuandoPreciso_data() {
        QTest::addColumn<OrdemGrade>("ordem");
        QTest::addColumn<bool>("esperaOMeio");
        QTest::newRow("caixa inteiro") << ordemCaixa() << true;
        OrdemGrade filtrada = ordemCaixa();
        filtrada.filtro = QStringLiteral("CAIXA_DATA >= ?");
        filtrada.valoresFiltro = {QDate(2026, 1, 1)};
        QTest::newRow("caixa filtrado") << filtrada << false;
        OrdemGrade porData = ordemCaixa();
        porData.colunaOrdem = QStringLiteral("CAIXA_DATA");
        QTest::newRow("caixa por data") << porData << false;
    }
    void contagemQuandoPreciso() {
        QFETCH(OrdemGrade, ordem);
        QFETCH(bool, esperaOMeio);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QList<int> esperadas = caixaComSalto();
        GradeJanelada g(formBanco->alvo());
        g.abrir(ordem);
        QVERIFY(!g.contagemExata());
        QCOMPARE(g.contando(), !esperaOMeio);
        if (esperaOMeio) {
            // The first and the last screenfuls, as the cash book opens and Ctrl+End shows.
            for (int r = 0; r < 40; ++r) QVERIFY(g.chaveDaLinha(r).isValid());
            for (int r = g.rowCount() - 40; r < g.rowCount(); ++r) QVERIFY(g.chaveDaLinha(r).isValid());
            QCOMPARE(g.chaveDaLinha(g.rowCount() - 1).toInt(), 1);
            QVERIFY(!g.contando());
            // A row in the middle: placed by the keys, and now counted.
            QVERIFY(g.chaveDaLinha(g.rowCount() / 2).isValid());
            QVERIFY(g.contando());
        }
        QVERIFY(g.esperarContagem());
        QCOMPARE(g.rowCount(), 1000);
        QCOMPARE(lerTodas(g), esperadas);
        // A refresh counts again only when it is needed again.
        g.atualizar();
        QCOMPARE(g.contando() || g.contagemExata(), !esperaOMeio);
        QVERIFY(g.esperarContagem());
        QCOMPARE(g.rowCount(), 1000);
    }

    // A count nobody waits for any more is ended on the server: closing the grid (or opening
    // it again) does not wait for it, nor leaves the engine working on it.
    void contagemParadaNoServidor() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inserirCaixa(5000, false);
        // In an order no index gives, the count sorts every row before handing the first
        // anchor: read here by a condition that checks each row against every row of its day
        // (25 million rows read), it would run for seconds after nobody waits for it.
        OrdemGrade o = ordemCaixa();
        o.colunaOrdem = QStringLiteral("CAIXA_VATUAL");
        o.filtro = QStringLiteral("CAIXA_CODIGO > ?");
        o.valoresFiltro = {0};
        o.tabelaTodas = o.tabela;
        o.filtroTodas = QStringLiteral("CAIXA_CODIGO > ? AND (SELECT COUNT(*) FROM CAIXA X WHERE "
                                       "X.CAIXA_DATA + 0 = CAIXA.CAIXA_DATA) > 0");
        o.valoresTodas = {0};
        GradeJanelada g(formBanco->alvo());
        g.abrir(o);
        QVERIFY(g.contando());
        QTest::qWait(300);  // the count well under way
        QVERIFY(!g.contagemExata());
        QElapsedTimer t;
        t.start();
        g.fechar();  // waits for its worker
        QVERIFY2(t.elapsed() < 3000, qPrintable(QStringLiteral("%1 ms").arg(t.elapsed())));
    }

    // The plain painter shows the selection and the text of every cell.
    void delegadoSimplesPinta() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inserirCaixa(200, false);
        GradeJanelada g(formBanco->alvo());
        g.abrir(ordemCaixa());
        QTableView v;
        v.setItemDelegate(new plataforma::DelegadoSimples(&v));
        v.setSelectionBehavior(QAbstractItemView::SelectRows);
        v.setModel(&g);
        v.resize(900, 300);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.selectRow(1);
        const int saida = g.indiceDaColuna(QStringLiteral("CAIXA_SAIDA"));
        const QImage img = v.viewport()->grab().toImage();
        const QRect selecionada = v.visualRect(g.index(1, saida));
        const QRect outra = v.visualRect(g.index(2, saida));
        const QColor destaque = v.palette().color(QPalette::Active, QPalette::Highlight);
        // Money is right-aligned: the left edge of the cell is background.
        QCOMPARE(img.pixelColor(selecionada.left() + 2, selecionada.center().y()), destaque);
        QVERIFY(img.pixelColor(outra.left() + 2, outra.center().y()) != destaque);
        // The text is drawn: the cell of the account holds pixels darker than its background.
        const QRect conta = v.visualRect(g.index(2, g.indiceDaColuna(QStringLiteral("CAIXA_CONTA"))));
        int escuros = 0;
        for (int x = conta.left() + 3; x < conta.right() - 3; ++x)
            for (int y = conta.top() + 2; y < conta.bottom() - 2; ++y)
                if (img.pixelColor(x, y).lightness() < 100) ++escuros;
        QVERIFY(escuros > 10);
    }

    // A grid that goes leaves its attachment to the next grid of the same database; one that
    // stopped answering is replaced by a new attachment, and releasing detaches them all.
    void conexaoGuardadaEntreGrades() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inserirCaixa(10, false);
        plataforma::liberarConexoesDeLeitura();
        auto anexos = [] {
            return sqlValor("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                            "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION").toInt();
        };
        QCOMPARE(anexos(), 0);
        {
            GradeJanelada g(formBanco->alvo());
            g.abrir(ordemCaixa());
            QCOMPARE(anexos(), 1);
        }
        QCOMPARE(plataforma::conexoesDeLeituraGuardadas(), 1);
        QCOMPARE(anexos(), 1);
        {
            GradeJanelada g(formBanco->alvo());
            g.abrir(ordemCaixa());
            QCOMPARE(plataforma::conexoesDeLeituraGuardadas(), 0);
            QCOMPARE(anexos(), 1);
            QCOMPARE(lerTodas(g), (QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        }
        // The kept attachment is killed from outside (a server that restarted).
        teste::executar(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                       "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        QCOMPARE(anexos(), 0);
        {
            GradeJanelada g(formBanco->alvo());
            g.abrir(ordemCaixa());
            QCOMPARE(g.rowCount(), 10);
            QCOMPARE(g.chaveDaLinha(0).toInt(), 10);
        }
        // Only the grids of the same database share it.
        plataforma::FirebirdTarget outro = formBanco->alvo();
        outro.database = pasta.caminho(QStringLiteral("OUTRO.FDB"));
        QVERIFY(QFile::copy(teste::backupVazio(), pasta.caminho(QStringLiteral("OUTRO.FBK"))));
        QVERIFY(plataforma::restoreDatabase(pasta.caminho(QStringLiteral("OUTRO.FBK")), outro).ok);
        {
            GradeJanelada g(outro);
            g.abrir(ordemCaixa());
            QVERIFY(g.vazia());
            QCOMPARE(plataforma::conexoesDeLeituraGuardadas(), 1);  // the first one still waits
        }
        QCOMPARE(plataforma::conexoesDeLeituraGuardadas(), 2);
        plataforma::liberarConexoesDeLeitura();
        QCOMPARE(plataforma::conexoesDeLeituraGuardadas(), 0);
        QCOMPARE(anexos(), 0);
    }

    // A key far from the others (a generator that jumped) does not make a grid of billions
    // of rows while the count is on its way.
    void chaveQueSaltouNaoInflaAGrade() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inserirCaixa(99, false);
        teste::executar(QStringLiteral(
            "INSERT INTO CAIXA (CAIXA_CODIGO, CAIXA_CONTA) VALUES (2000000000, 'SALTO')"));
        GradeJanelada g(formBanco->alvo());
        g.setAncorasAutomaticas(false);
        g.abrir(ordemCaixa());
        QVERIFY(g.rowCount() <= 2'000'000);
        QCOMPARE(g.chaveDaLinha(0).toInt(), 2000000000);
        QCOMPARE(g.chaveDaLinha(g.rowCount() - 1).toInt(), 1);
        g.calcularAncoras();
        QVERIFY(g.esperarContagem());
        QCOMPARE(g.rowCount(), 100);
        QCOMPARE(lerTodas(g).mid(0, 3), QList<int>({2000000000, 99, 98}));
    }

    // Orders by a non-unique column (names with duplicates and NULLs) and the key, both
    // directions, read from either end before the anchors and by anchors after.
    void ordemComposta_data() {
        QTest::addColumn<bool>("descendente");
        QTest::addColumn<bool>("filtrada");
        QTest::newRow("crescente") << false << false;
        QTest::newRow("decrescente") << true << false;
        QTest::newRow("crescente com filtro") << false << true;
        QTest::newRow("decrescente com filtro") << true << true;
    }
    void ordemComposta() {
        QFETCH(bool, descendente);
        QFETCH(bool, filtrada);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300) DO BEGIN "
            "INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_GRUPO) VALUES (:I, "
            "DECODE(MOD(:I * 7, 6), 0, 'ANA', 1, 'BRUNO', 2, 'ÁLVARO', 3, 'carla', 4, NULL, "
            "'ANA MARIA'), MOD(:I, 4)); I = I + 1; END END"));
        const QString sentido = descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
        const QString filtro = filtrada ? QStringLiteral(" WHERE CLI_GRUPO <> 2") : QString();
        const QList<int> esperadas =
            chaves(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES%1 ORDER BY CLI_NOME%2, CLI_CODIGO%2")
                       .arg(filtro, sentido));
        OrdemGrade o = clientesPorNome(descendente);
        if (filtrada) {
            o.filtro = QStringLiteral("CLI_GRUPO <> ?");
            o.valoresFiltro = {2};
        }
        GradeJanelada g(formBanco->alvo());
        g.setAncorasAutomaticas(false);
        g.abrir(o);
        QCOMPARE(g.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome / Razão Social"));
        // Window after window from the top, and from the bottom up.
        QList<int> lidas = lerTodas(g);
        lidas.resize(std::min(lidas.size(), esperadas.size()));
        QCOMPARE(lidas, esperadas.mid(0, lidas.size()));
        g.abrir(o);
        lidas = lerTodas(g, true);
        QCOMPARE(lidas.mid(lidas.size() - 150), esperadas.mid(esperadas.size() - 150));
        // A key the grid shows is found where it shows (the estimated count may still be
        // wrong).
        g.abrir(o);
        for (int k : {esperadas.value(150), esperadas.value(7)})
            QCOMPARE(g.linhaDaChave(k), int(esperadas.indexOf(k)));
        QCOMPARE(g.chaveDaLinha(g.linhaDaChave(esperadas.last())).toInt(), esperadas.last());

        g.calcularAncoras();
        QVERIFY(g.esperarContagem());
        QCOMPARE(g.rowCount(), esperadas.size());
        QCOMPARE(lerTodas(g), esperadas);
        g.setAncorasAutomaticas(true);
        g.abrir(o);
        QVERIFY(g.esperarContagem());
        for (int k : {esperadas.value(200), esperadas.value(64), esperadas.first()})
            QCOMPARE(g.linhaDaChave(k), int(esperadas.indexOf(k)));
        QCOMPARE(g.linhaDaChave(filtrada ? 2 : 100000), -1);  // filtered out / not there

        // Rows expected few (a search that found few): all of them in one statement, the
        // empty names where the windows put them, the count known at once. One more row than
        // expected, and the grid reads as any other.
        for (const int ate : {int(esperadas.size()), int(esperadas.size()) - 1}) {
            OrdemGrade poucas = o;
            poucas.lerTodasAte = ate;
            g.abrir(poucas);
            const bool cabem = ate >= esperadas.size();
            QCOMPARE(g.contagemExata(), cabem);
            if (cabem) {
                QCOMPARE(g.leituras(), 1);
                QVERIFY(!g.contando());
                QCOMPARE(g.linhaDaChave(esperadas.value(200)), 200);
            }
            QVERIFY(g.esperarContagem());
            QCOMPARE(g.rowCount(), esperadas.size());
            QCOMPARE(lerTodas(g), esperadas);
        }
    }

    // Another workstation wrote: a refresh shows it, and the current row stays on its key.
    void atualizarMantemALinhaAtual() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        GradeJanelada g(formBanco->alvo());
        QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::QtTest);
        g.abrir(ordemCaixa());
        QVERIFY(g.vazia());
        QCOMPARE(g.rowCount(), 0);
        QCOMPARE(g.linhaDaChave(1), -1);
        inserirCaixa(300, false);
        g.atualizar();
        QVERIFY(g.esperarContagem());
        QVERIFY(!g.vazia());
        QCOMPARE(g.rowCount(), 300);

        QTableView v;
        v.setModel(&g);
        v.setCurrentIndex(g.index(g.linhaDaChave(200), 1));
        QCOMPARE(v.currentIndex().row(), 100);
        teste::executar(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO IN (250, 10)"));
        teste::executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5) DO BEGIN "
            "INSERT INTO CAIXA (CAIXA_CODIGO, CAIXA_CONTA) VALUES (300 + :I, 'NOVA'); "
            "I = I + 1; END END"));
        g.atualizar();
        QCOMPARE(g.chaveDaLinha(v.currentIndex().row()).toInt(), 200);
        QVERIFY(g.esperarContagem());
        QCOMPARE(g.rowCount(), 303);
        QCOMPARE(v.currentIndex().row(), 104);
        QCOMPARE(v.currentIndex().column(), 1);
        QCOMPARE(g.chaveDaLinha(v.currentIndex().row()).toInt(), 200);
        QCOMPARE(g.chaveDaLinha(0).toInt(), 305);
        QCOMPARE(g.linhaDaChave(250), -1);
        QCOMPARE(lerTodas(g), chaves(QStringLiteral(
                                  "SELECT CAIXA_CODIGO FROM CAIXA ORDER BY CAIXA_CODIGO DESC")));
    }

    // A record saved into a long list ordered by name is made current at once, without
    // counting the rows before it (that reads every one of them): a name among the first or
    // the last rows lands on its row; one in the middle where the rows were before the
    // refresh (exact when nothing else moved) or, the count never known, where its name
    // falls between the first and the last. The anchors then place it exactly, the view's
    // current row staying on it.
    void registroSalvoSemContar_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("descendente");
        QTest::addColumn<bool>("contada");  // the count was exact before the save
        QTest::newRow("primeiro") << QStringLiteral("A PRIMEIRA") << false << true;
        QTest::newRow("meio") << QStringLiteral("CLIENTE 01000 B") << false << true;
        QTest::newRow("último") << QStringLiteral("ZULEIDE") << false << true;
        QTest::newRow("meio, decrescente") << QStringLiteral("CLIENTE 01000 B") << true << true;
        QTest::newRow("último, decrescente") << QStringLiteral("ZULEIDE") << true << true;
        QTest::newRow("meio, sem contagem") << QStringLiteral("CLIENTE 01000 B") << false << false;
        QTest::newRow("último, sem contagem") << QStringLiteral("ZULEIDE") << false << false;
        // The list filtered on "CLIENTE...": the record is not in it, the current row stays.
        QTest::newRow("fora do filtro") << QStringLiteral("ZULEIDE") << false << true;
    }
    void registroSalvoSemContar() {
        QFETCH(QString, nome);
        QFETCH(bool, descendente);
        QFETCH(bool, contada);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int total = 2000;
        teste::executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO CLIENTES (CLI_NOME) VALUES ('CLIENTE ' || LPAD(MOD(:I * 7919, %1), 5, '0')); "
            "I = I + 1; END END").arg(total));
        OrdemGrade o = clientesPorNome(descendente);
        const bool filtrada = QByteArray(QTest::currentDataTag()) == "fora do filtro";
        if (filtrada) {
            o.filtro = QStringLiteral("CLI_NOME STARTING WITH ?");
            o.valoresFiltro = {QStringLiteral("CLIENTE")};
        }
        GradeJanelada g(formBanco->alvo());
        QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::QtTest);
        g.setAncorasAutomaticas(contada);
        g.abrir(o);
        if (contada) QVERIFY(g.esperarContagem());
        QTableView v;
        v.setModel(&g);
        v.setCurrentIndex(g.index(5, 0));

        const int novo = sql::inserirRetornando(TformBanco::CONEXAO_BANCO,
                                                QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES (:n) RETURNING CLI_CODIGO"),
                                                {{QStringLiteral("n"), nome}})
                             .toInt();
        QStringList lidas;
        g.setRegistroDeLeituras([&](const GradeJanelada::Leitura& l) { lidas << l.sql; });
        const int chaveAtual = g.chaveDaLinha(5).toInt();
        g.atualizar();
        const int linha = g.linhaDaChave(novo);
        if (filtrada) {
            QCOMPARE(linha, -1);
            QCOMPARE(g.chaveDaLinha(v.currentIndex().row()).toInt(), chaveAtual);
            return;
        }
        QVERIFY(linha >= 0);
        QCOMPARE(g.chaveDaLinha(linha).toInt(), novo);
        v.setCurrentIndex(g.index(linha, 0));
        for (const QString& sql : lidas) QVERIFY2(!sql.contains(QStringLiteral("COUNT(")), qPrintable(sql));
        const QList<int> esperadas = chaves(
            QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES ORDER BY CLI_NOME%1, CLI_CODIGO%1")
                .arg(descendente ? QStringLiteral(" DESC") : QString()));
        const int exata = int(esperadas.indexOf(novo));
        if (exata == 0 || contada) QCOMPARE(linha, exata);
        if (exata == total) QCOMPARE(linha, g.rowCount() - 1);  // the end, as the estimate has it

        if (!contada) g.calcularAncoras();
        QVERIFY(g.esperarContagem());
        QCOMPARE(g.rowCount(), total + 1);
        QCOMPARE(v.currentIndex().row(), exata);
        QCOMPARE(g.chaveDaLinha(v.currentIndex().row()).toInt(), novo);
        QCOMPARE(lerTodas(g), esperadas);
    }

    // A column read from another table by a key of the row (a product's supplier): its caption
    // is the grid's, its value the other table's as it is now, NULL where no row matches; a
    // filter with bound values still applies, and the order is (name, code).
    void colunaBuscadaEmOutraTabela() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::executar(QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME) VALUES ('DISTRIBUIDORA SUL')"));
        teste::executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_FORNECEDOR) VALUES ('ESMALTE', 1)"));
        teste::executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_FORNECEDOR) VALUES ('BASE', 99)"));
        teste::executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_FORNECEDOR) VALUES ('ESMALTE', 1)"));
        GradeJanelada g(formBanco->alvo());
        OrdemGrade o;
        o.tabela = QStringLiteral("PRODUTOS");
        o.colunas = QStringList{QStringLiteral("PRO_CODIGO"), QStringLiteral("FORNECEDOR_NOME"),
                                QStringLiteral("PRO_NOME")};
        o.calculadas = {{QStringLiteral("FORNECEDOR_NOME"),
                         QStringLiteral("SELECT FIRST 1 FOR_NOME FROM FORNECEDORES "
                                        "WHERE FOR_CODIGO = PRODUTOS.PRO_FORNECEDOR"),
                         QStringLiteral("Fornecedor")}};
        o.chave = QStringLiteral("PRO_CODIGO");
        o.colunaOrdem = QStringLiteral("PRO_NOME");
        o.descendente = true;
        g.abrir(o);
        QCOMPARE(g.columnCount(), 3);
        QCOMPARE(g.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Fornecedor"));
        QCOMPARE(g.rowCount(), 3);
        QCOMPARE(lerTodas(g), (QList<int>{3, 1, 2}));
        QCOMPARE(g.valor(0, QStringLiteral("FORNECEDOR_NOME")).toString(), QStringLiteral("DISTRIBUIDORA SUL"));
        QVERIFY(g.valor(2, QStringLiteral("FORNECEDOR_NOME")).isNull());
        // A supplier renamed shows renamed at the next read.
        teste::executar(QStringLiteral("UPDATE FORNECEDORES SET FOR_NOME = 'DISTRIBUIDORA NORTE'"));
        o.filtro = QStringLiteral("PRO_NOME = ?");
        o.valoresFiltro = {QStringLiteral("ESMALTE")};
        g.abrir(o);
        QCOMPARE(lerTodas(g), (QList<int>{3, 1}));
        QCOMPARE(g.index(1, 1).data().toString(), QStringLiteral("DISTRIBUIDORA NORTE"));
        QCOMPARE(g.linhaDaChave(1), 1);
        QCOMPARE(g.linhaDaChave(2), -1);
    }

    // A calculated column shows a name looked up by key (empty when there is none) with its
    // own caption, beside a filter; the row colour comes from the row's own values.
    void colunaCalculadaECorDaLinha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        inserirCaixa(150, false);
        teste::executar(QStringLiteral("UPDATE CAIXA SET CAIXA_FUNCIONARIO = IIF(CAIXA_CODIGO = 140, 999, 1)"));
        GradeJanelada g(formBanco->alvo());
        QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::QtTest);
        OrdemGrade o = ordemCaixa();
        o.colunas = QStringList{QStringLiteral("CAIXA_CODIGO"), QStringLiteral("NOME"),
                                QStringLiteral("CAIXA_ENTRADA")};
        o.calculadas = {{QStringLiteral("NOME"),
                         QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = CAIXA_FUNCIONARIO"),
                         QStringLiteral("Nome do Funcionario")}};
        o.filtro = QStringLiteral("CAIXA_CODIGO <= ?");
        o.valoresFiltro = {140};
        g.setCorDaLinha([&g](int linha) -> QVariant {
            return g.valor(linha, QStringLiteral("CAIXA_CODIGO")).toInt() % 2 ? QVariant(QColor(Qt::red))
                                                                                : QVariant();
        });
        g.abrir(o);
        QVERIFY(g.esperarContagem());
        QCOMPARE(g.rowCount(), 140);
        QCOMPARE(g.columnCount(), 3);
        QCOMPARE(g.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome do Funcionario"));
        const QString padrao = sqlValor("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = 1");
        QVERIFY(!padrao.isEmpty());
        QCOMPARE(g.index(0, 1).data().toString(), QString());  // 140: no such employee
        QCOMPARE(g.index(1, 1).data().toString(), padrao);
        QCOMPARE(g.index(139, 0).data(Qt::EditRole).toInt(), 1);
        QCOMPARE(g.index(139, 1).data().toString(), padrao);
        QCOMPARE(g.index(139, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!g.index(138, 0).data(Qt::BackgroundRole).isValid());

        // With every column of the table too.
        o.colunas.clear();
        g.abrir(o);
        QCOMPARE(g.nomeDaColuna(g.columnCount() - 1), QStringLiteral("NOME"));
        QCOMPARE(g.valor(1, QStringLiteral("NOME")).toString(), padrao);
        QVERIFY(g.indiceDaColuna(QStringLiteral("CAIXA_OBS")) < 0);  // blobs stay out
    }
};

VORN_TEST_MAIN(TesteGradeJanelada)
#include "tst_gradeJanelada.moc"
