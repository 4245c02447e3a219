// The printed lists of the cash book and of the receivables list, as the program installs
// them: the report menu prints the rows of the window's filter (or of its status), grouped
// where the entry says so; the PDF is read back with pdftotext.
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <QRegularExpression>

#include "Atalhos.h"
#include "Consultas.h"
#include "DialogoArquivo.h"
#include "LerCsv.h"
#include "GradeJanelada.h"
#include "JanelaContas.h"
#include "Programa.h"
#include "Relatorio.h"
#include "Impressos.h"
#include "Visualizacao.h"
#include "TestePrograma.h"
#include "Visualizador.h"
#include "uBanco.h"
#include "uModuloCaixa.h"
#include "uModuloReceber.h"
#include "ui_uModuloCaixa.h"

using plataforma::ScopedMessageBoxes;
using teste::executar;

namespace {

// Triggers a menu entry and writes the preview it opens to a PDF; the PDF's text, or what
// went wrong.
QString imprimir(QAction* entrada, const QString& destino, const QString& captura) {
    // A disabled entry yields a marker text instead of a PDF, so every later `contains` check
    // fails and prints that marker in its message.
    if (!entrada->isEnabled()) return QStringLiteral("<entrada desabilitada>");
    return teste::imprimirPelaVisualizacao([entrada] { entrada->trigger(); }, destino, captura);
}

// Inserts one cash row at 10:00 with cost and both interest columns at 0. The arguments are pasted
// into the SQL as they are, so none may contain a single quote. Only the form of payment is read
// as UTF-8, since "CARTÃO DE CRÉDITO" is the one non-ASCII value passed.
void caixa(const char* conta, const char* data, const char* forma, const char* entrada, const char* saida,
           const char* obs) {
    executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, "
                            "CAIXA_SAIDA, CAIXA_VCUSTO, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_OBS) "
                            "VALUES ('%1', '%2', '10:00:00', '%3', %4, %5, 0, 0, 0, '%6')")
                 .arg(QLatin1String(conta), QLatin1String(data), QString::fromUtf8(forma), QLatin1String(entrada),
                      QLatin1String(saida), QLatin1String(obs)));
}

// Shows the receivables list as the program opens it.
bool mostrar(TformModuloReceber& janela) {
    // `FormShow` runs before `show`, so the window is prepared the way the program prepares it
    // before the grid is waited on.
    janela.FormShow();
    janela.show();
    // Callers wrap this in `QVERIFY`; false means the window never became the active one.
    return QTest::qWaitForWindowActive(&janela);
}

// The documents menu's item with that caption; null when there is none.
QAction* itemDosDocumentos(const TformModuloReceber& janela, const QString& texto) {
    // Captions are compared after `semAtalho` strips them, so a caption can be looked up as it
    // reads on screen.
    for (QAction* a : janela.PopPagamento->actions())
        if (plataforma::semAtalho(a->text()) == texto) return a;
    return nullptr;
}

}  // namespace

// Each slot builds its own `PastaPrograma` and connects it, so no database rows carry over from
// one test to the next.
class TesteListasFinanceiras : public QObject {
    Q_OBJECT

private slots:
    // Registers the program's windows once, before any slot constructs a window.
    void initTestCase() { registrarJanelasDoPrograma(); }

    // The cash book's three lists after a date filter: only the rows of the range, as they
    // are or summed per account or per form of payment.
    void listasDoCaixa_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QStringList>("esperado");
        // Expected texts for the simple list: the three March descriptions and the two totals,
        // 1.234,50 in (the DINHEIRO row) and 300,25 out (LUZ).
        QTest::newRow("simplificada") << "ListaSimplificada1"
            << QStringList{"Livro do Caixa", "CORTE E ESCOVA", "MANICURE", "CONTA DE LUZ", "R$ 1.234,50", "R$ 300,25"};
        // CORTE sums its two March entries: 1234,50 + 80 = 1.314,50. LUZ carries only its outflow
        // of 300,25.
        QTest::newRow("por conta") << "ListaporConta1"
            << QStringList{"Livro do Caixa por Conta", "CORTE", "R$ 1.314,50", "LUZ", "R$ 300,25"};
        // Per form of payment: the card row alone gives 80,00. DINHEIRO's money in is 1.234,50,
        // because LUZ's 300,25 is an outflow.
        QTest::newRow("por forma") << "ListaporFormadePagamento1"
            << QStringList{"Livro do Caixa por Forma de Pagamento", "CARTÃO DE CRÉDITO", "R$ 80,00", "DINHEIRO", "R$ 1.234,50"};
    }
    void listasDoCaixa() {
        QFETCH(QString, entrada);
        QFETCH(QStringList, esperado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Each slot that prints copies the files from the build's models directory into the test
        // folder before opening the window.
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        caixa("CORTE", "2025-03-10", "DINHEIRO", "1234.50", "0", "CORTE E ESCOVA");
        caixa("CORTE", "2025-03-11", "CARTÃO DE CRÉDITO", "80", "0", "MANICURE");
        caixa("LUZ", "2025-03-12", "DINHEIRO", "0", "300.25", "CONTA DE LUZ");
        // Same account and form as the others but dated in April, so a correct filter drops it.
        // Its 999 and description must never reach the printout.
        caixa("CORTE", "2025-04-02", "DINHEIRO", "999", "0", "FORA DO PERIODO");
        // Captures the message boxes the window would show, so the run never blocks on one and
        // `shown` can be checked at the end.
        ScopedMessageBoxes caixas;
        TformModuloCaixaLivro janela;
        janela.FormShow();
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.ui->datainicial->setDate(QDate(2025, 3, 1));
        janela.ui->datafinal->setDate(QDate(2025, 3, 31));
        // The button handler applies the 1 to 31 March range. `esperarContagem` then waits for the
        // grid to finish counting before its row count is read.
        janela.bntFiltrarDatasClick();
        QVERIFY(janela.grade()->esperarContagem());
        QCOMPARE(janela.grade()->rowCount(), 3);
        // The data row's `entrada` is the object name of the report action, looked up among the
        // window's children.
        auto* acao = janela.findChild<QAction*>(entrada);
        QVERIFY(acao);
        const QString t = imprimir(acao, pasta.caminho(QStringLiteral("caixa.pdf")), QStringLiteral("caixa_") + entrada);
        for (const QString& e : esperado) QVERIFY2(t.contains(e), qPrintable(e + QLatin1Char('\n') + t));
        QVERIFY2(!t.contains(QStringLiteral("999")) && !t.contains(QStringLiteral("FORA DO PERIODO")), qPrintable(t));
        // Only the per-account list prints a row count per group. The regex requires whitespace on
        // both sides of the 2, so it cannot match inside a larger number.
        if (entrada == QLatin1String("ListaporConta1")) {
            // Two rows of CORTE in the range, one of LUZ.
            QVERIFY2(t.contains(QRegularExpression(QStringLiteral("CORTE\\s+2\\s"))), qPrintable(t));
        }
        // The window still lists the rows of its filter.
        QCOMPARE(janela.grade()->rowCount(), 3);
        // None of the three lists may raise a message box, neither a warning nor an error.
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // The receivables list prints exactly the rows it shows: here the settled ones.
    void listaDeContasAReceber() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA LÚCIA')"));
        const auto conta = [](const char* doc, const char* total, const char* recebido) {
            executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                    "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('CREDIARIO', "
                                    "'1/1', '%1', (SELECT MIN(CLI_CODIGO) FROM CLIENTES), '2025-03-10', '10:00:00', "
                                    "'2025-04-10', %2, %3)")
                         .arg(QLatin1String(doc), QLatin1String(total), QLatin1String(recebido)));
        };
        conta("PAGA-1", "150", "150");
        // Received 1300 against a total of 1234,50 still counts as settled, so PAGA-2 shows up
        // under the received status. ABERTA, with 10 of 80 received, does not.
        conta("PAGA-2", "1234.5", "1300");
        conta("ABERTA", "80", "10");
        ScopedMessageBoxes caixas;
        TformModuloReceber janela(janelaReceber());
        QVERIFY(mostrar(janela));
        // Clears the first status box so that only the received rows remain. The count of 2
        // confirms that ABERTA is filtered out.
        janela.checas[0]->setChecked(false);
        janela.checas[2]->setChecked(true);  // "Recebidas"
        QVERIFY(janela.grade()->esperarContagem());
        QCOMPARE(janela.grade()->rowCount(), 2);
        const QString t = imprimir(janela.ListaSimplificada1, pasta.caminho(QStringLiteral("receber.pdf")),
                                   QStringLiteral("receber_lista_impressa"));
        // R$ 1.384,50 is the printed sum of the two settled totals: 150 + 1234,50.
        for (const char* e : {"Contas a Receber", "PAGA-1", "PAGA-2", "ANA LÚCIA", "R$ 1.234,50", "R$ 1.384,50"})
            QVERIFY2(t.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QLatin1Char('\n') + t));
        QVERIFY2(!t.contains(QStringLiteral("ABERTA")), qPrintable(t));
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // "Relatórios" > "Exportar para planilha (CSV)..." by keyboard: the rows of the status
    // shown, every column of the grid, amounts in Brazilian format and names as typed.
    void exportaContasAReceberPeloMenu() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The doubled quotes are SQL escapes, so the stored name is `ANA D'ÁVILA`.
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA D''ÁVILA')"));
        // A client name that starts with '='. It becomes client 2, the owner of PAGA-2.
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('=CMD|''/C CALC''!A0')"));
        const auto conta = [](const char* doc, const char* cliente, const char* total, const char* recebido) {
            executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                    "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('CREDIÁRIO', "
                                    "'1/1', '%1', %2, '2025-03-10', '10:00:00', '2025-04-10', %3, %4)")
                         .arg(QLatin1String(doc), QLatin1String(cliente), QLatin1String(total), QLatin1String(recebido)));
        };
        conta("PAGA-1", "1", "150", "150");
        conta("PAGA-2", "2", "1234.5", "1300");
        conta("ABERTA", "1", "80", "10");
        ScopedMessageBoxes caixas;
        TformModuloReceber janela(janelaReceber());
        QVERIFY(mostrar(janela));
        janela.checas[0]->setChecked(false);
        janela.checas[2]->setChecked(true);  // "Recebidas"
        QVERIFY(janela.grade()->esperarContagem());
        QCOMPARE(janela.grade()->rowCount(), 2);

        // `DialogoArquivo` answers the program's save dialog with this path. `respondido` and
        // `problema` report whether that happened.
        const QString arquivo = pasta.caminho(QStringLiteral("receber.csv"));
        teste::DialogoArquivo dialogo(arquivo);
        // Queued before the click, this callback runs while the menu opened by the click is up. It
        // then drives that menu by keyboard.
        QTimer::singleShot(0, [] {
            QWidget* menu = QApplication::activePopupWidget();
            QVERIFY(qobject_cast<QMenu*>(menu));
            QTest::keyClick(menu, Qt::Key_Up);  // the last item, from the top
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(janela.Button5, Qt::LeftButton);
        // `QTRY_COMPARE` keeps the event loop running until the export's single message box has
        // been captured.
        QTRY_COMPARE(caixas.boxes.shown.size(), 1);
        QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
        QVERIFY2(caixas.boxes.lastText().startsWith(QStringLiteral("2 linhas exportadas")),
                 qPrintable(caixas.boxes.lastText()));

        const QList<QStringList> l = teste::lerCsv(arquivo);
        // One header line plus the two settled rows.
        QCOMPARE(l.size(), 3);
        plataforma::GradeJanelada* g = janela.grade();
        // The header line must match the grid column for column, captions included.
        QCOMPARE(l[0].size(), g->columnCount());
        for (int c = 0; c < g->columnCount(); ++c) QCOMPARE(l[0][c], g->headerData(c, Qt::Horizontal).toString());
        const auto celula = [&](int linha, const char* coluna) { return l[linha][g->indiceDaColuna(QLatin1String(coluna))]; };
        // The row order in the file is not fixed, so the documents are sorted before they are
        // compared.
        QStringList documentos{celula(1, "REC_DOCUMENTO"), celula(2, "REC_DOCUMENTO")};
        documentos.sort();
        QCOMPARE(documentos, (QStringList{QStringLiteral("PAGA-1"), QStringLiteral("PAGA-2")}));
        const int paga2 = celula(1, "REC_DOCUMENTO") == QLatin1String("PAGA-2") ? 1 : 2;
        // Amounts keep the decimal comma and two places but have no thousands separator: 1234.5 is
        // written as "1234,50".
        QCOMPARE(celula(paga2, "REC_VR_TOTAL"), QStringLiteral("1234,50"));
        QCOMPARE(celula(paga2, "REC_DT_VENCIMENTO"), QStringLiteral("10/04/2025"));
        QCOMPARE(celula(paga2, "REC_CONTA"), QStringLiteral("CREDIÁRIO"));
        // The name that starts with '=' is exported with a leading apostrophe. The rest of it
        // comes out as stored, with single quotes.
        QCOMPARE(celula(paga2, janelaReceber().colunaParteNome.toLatin1().constData()),
                 QStringLiteral("'=CMD|'/C CALC'!A0"));
        QCOMPARE(celula(3 - paga2, janelaReceber().colunaParteNome.toLatin1().constData()), QStringLiteral("ANA D'ÁVILA"));
    }

    // The payment documents of the receivables list: over every row shown (after a warning),
    // or over the current row alone, which the list is narrowed to. Each document carries
    // its own account's amount, in figures and in words, and its client's address.
    void documentosDasContas_data() {
        QTest::addColumn<QString>("entrada");
        // After a "selected" document the list is narrowed to the current row, so 1. After a "for
        // everyone" document it still shows all 4.
        QTest::addColumn<int>("linhas");   // rows the list shows after printing
        // Counted as form feeds in the pdftotext output, one per page.
        QTest::addColumn<int>("paginas");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QStringList>("ausente");
        // The three instalments add up to 100,00: 33,35 + 33,35 + 33,30. The CPF and CEP are
        // stored as bare digits and are expected back punctuated.
        QTest::newRow("carnês de todos") << QStringLiteral("Carnês p/ Todos...") << 4 << 2
            << QStringList{"CARNÊ DE PAGAMENTO", "STUDIO BELA", "ANA D'ÁVILA", "123.456.789-09", "1/3", "3/3", "R$ 33,30", "R$ 33,35",
                           "trinta e três reais e trinta centavos", "Rua das Flores, 10 - Centro - Recife/PE - CEP 50.000-000",
                           "BRUNO", "cinquenta reais"}
            << QStringList{};
        // Only BRUNO's newest row is printed, so ANA's name and her 33,35 amounts must be absent.
        QTest::newRow("duplicata do selecionado") << QStringLiteral("Duplicata p/ Selecionado...") << 1 << 1
            << QStringList{"DUPLICATA", "BRUNO", "R$ 50,00", "cinquenta reais", "20/04/2025"}
            << QStringList{"ANA D'ÁVILA", "33,35"};
        QTest::newRow("promissórias de todos") << QStringLiteral("Promissória p/ Todos...") << 4 << 2
            << QStringList{"NOTA PROMISSÓRIA", "pagarei", "STUDIO BELA", "ANA D'ÁVILA", "trinta e três reais e trinta e cinco centavos"}
            << QStringList{};
    }
    void documentosDasContas() {
        QFETCH(QString, entrada);
        QFETCH(int, linhas);
        QFETCH(int, paginas);
        QFETCH(QStringList, esperado);
        QFETCH(QStringList, ausente);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_DOC_FIN, EMP_CIDADE, EMP_ESTADO) "
                                "VALUES ('STUDIO BELA', '11.222.333/0001-81', 'Recife', 'PE')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN, CLI_LOGADOURO, CLI_NUMERO, CLI_BAIRRO, CLI_CIDADE, "
                                "CLI_ESTADO, CLI_CEP) VALUES ('ANA D''ÁVILA', '12345678909', 'Rua das Flores', '10', 'Centro', "
                                "'Recife', 'PE', '50000000')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('BRUNO')"));
        const auto conta = [](const char* parcela, int cliente, const char* emissao, const char* vencimento, const char* total) {
            executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                    "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('CREDIARIO', "
                                    "'%1', 'CARNE-7', %2, '%3', '10:00:00', '%4', %5, 0)")
                         .arg(QLatin1String(parcela)).arg(cliente).arg(QLatin1String(emissao), QLatin1String(vencimento),
                                                                       QLatin1String(total)));
        };
        conta("1/3", 1, "2025-03-10", "2025-04-10", "33.35");
        conta("2/3", 1, "2025-03-10", "2025-05-10", "33.35");
        conta("3/3", 1, "2025-03-10", "2025-06-10", "33.30");
        // Its emission date of 20 March is later than the other rows', which puts it on the
        // current row when the list opens.
        conta("1/1", 2, "2025-03-20", "2025-04-20", "50");  // the newest: the list's current row
        ScopedMessageBoxes caixas;
        TformModuloReceber janela(janelaReceber());
        QVERIFY(mostrar(janela));
        QVERIFY(janela.grade()->esperarContagem());
        // With no status filter changed, all four open rows are listed.
        QCOMPARE(janela.grade()->rowCount(), 4);
        QAction* acao = itemDosDocumentos(janela, entrada);
        QVERIFY(acao);
        // The capture name comes from the data tag with spaces turned into underscores, e.g.
        // "receber_documentos_carnês_de_todos".
        const QString t = imprimir(acao, pasta.caminho(QStringLiteral("documentos.pdf")), QStringLiteral("receber_documentos_") + QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        // pdftotext ends every page with a form feed, so the count of '\f' equals the page count.
        QCOMPARE(int(t.count(QLatin1Char('\f'))), paginas);
        for (const QString& e : esperado) QVERIFY2(t.contains(e), qPrintable(e + QLatin1Char('\n') + t));
        for (const QString& e : ausente) QVERIFY2(!t.contains(e), qPrintable(e + QLatin1Char('\n') + t));
        // Printing may narrow the list, so the count is awaited again before it is compared.
        QVERIFY(janela.grade()->esperarContagem());
        QCOMPARE(janela.grade()->rowCount(), linhas);
        // Printing for every row warns first; printing the selected one does not.
        QCOMPARE(caixas.boxes.shown.size(), linhas == 1 ? 0 : 1);
    }

    // The booklets for every row come together per client and in instalment order, the k of
    // "k/n" read as a number, whatever order the list shows them in.
    void carnesDeTodosEmOrdemDeParcela() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME) VALUES ('STUDIO BELA')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ZULEICA')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('BRUNO')"));
        const auto conta = [](const char* parcela, int cliente, const char* vencimento) {
            executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                    "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('CREDIARIO', "
                                    "'%1', 'CARNE-9', %2, '2025-03-10', '10:00:00', '%3', 25, 0)")
                         .arg(QLatin1String(parcela)).arg(cliente).arg(QLatin1String(vencimento)));
        };
        // Due dates run against the instalment numbers, and the other client sits between.
        conta("10/12", 1, "2025-04-10");
        conta("1/1", 2, "2025-04-15");
        conta("2/12", 1, "2025-05-10");
        conta("1/12", 1, "2025-06-10");
        ScopedMessageBoxes caixas;
        TformModuloReceber janela(janelaReceber());
        QVERIFY(mostrar(janela));
        QVERIFY(janela.grade()->esperarContagem());
        QCOMPARE(janela.grade()->rowCount(), 4);
        QAction* acao = itemDosDocumentos(janela, QStringLiteral("Carnês p/ Todos..."));
        QVERIFY(acao);
        const QString t = imprimir(acao, pasta.caminho(QStringLiteral("carnes.pdf")), QStringLiteral("receber_carnes_ordem"));
        // `indexOf("1/12")` cannot match inside "10/12", whose text around the slash is "0/12".
        // The first hits therefore belong to distinct instalments.
        const QList<qsizetype> posicoes{t.indexOf(QStringLiteral("BRUNO")), t.indexOf(QStringLiteral("1/12")),
                                        t.indexOf(QStringLiteral("2/12")), t.indexOf(QStringLiteral("10/12"))};
        // Each position must be found (not -1) and must precede the next one, giving the order
        // BRUNO, 1/12, 2/12, 10/12.
        for (qsizetype i = 1; i < posicoes.size(); ++i)
            QVERIFY2(posicoes.at(i - 1) >= 0 && posicoes.at(i - 1) < posicoes.at(i), qPrintable(t));
        // BRUNO (first by name) does not come between ZULEICA's pages.
        QVERIFY2(t.lastIndexOf(QStringLiteral("BRUNO")) < posicoes.at(1), qPrintable(t));
        // All of ZULEICA's pages come after BRUNO's last mention.
        QVERIFY2(t.indexOf(QStringLiteral("ZULEICA")) > t.lastIndexOf(QStringLiteral("BRUNO")), qPrintable(t));
    }

    // Number and complement of the client's address print with a comma between them, and
    // nothing extra when one is empty, on the booklet and on the trade bill.
    void enderecoComComplemento_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("complemento");
        QTest::addColumn<QString>("esperado");
        // An empty number is stored as NULL, so the address line must join street and district
        // with no empty slot in between.
        QTest::newRow("só número") << QStringLiteral("1500") << QString() << QStringLiteral("Rua das Flores, 1500 - Centro");
        QTest::newRow("só complemento") << QString() << QStringLiteral("LOJA 3") << QStringLiteral("Rua das Flores, LOJA 3 - Centro");
        QTest::newRow("ambos") << QStringLiteral("1500") << QStringLiteral("LOJA 3")
                               << QStringLiteral("Rua das Flores, 1500, LOJA 3 - Centro");
    }
    void enderecoComComplemento() {
        QFETCH(QString, numero);
        QFETCH(QString, complemento);
        QFETCH(QString, esperado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME) VALUES ('STUDIO BELA')"));
        // An empty value becomes the SQL literal NULL; anything else is quoted, which means test
        // values must not contain a quote.
        const auto ouNulo = [](const QString& v) { return v.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(v); };
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_LOGADOURO, CLI_NUMERO, CLI_COMPLEMENTO, CLI_BAIRRO) "
                                "VALUES ('ANA', 'Rua das Flores', %1, %2, 'Centro')")
                     .arg(ouNulo(numero), ouNulo(complemento)));
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('CREDIARIO', "
                                "'1/1', 'CARNE-1', 1, '2025-03-10', '10:00:00', '2025-04-10', 50, 0)"));
        ScopedMessageBoxes caixas;
        TformModuloReceber janela(janelaReceber());
        QVERIFY(mostrar(janela));
        QVERIFY(janela.grade()->esperarContagem());
        // Both the booklet and the trade bill are printed for the same single row and must lay out
        // the address the same way.
        for (const QString& entrada : {QStringLiteral("Carnê p/ Selecionado..."), QStringLiteral("Duplicata p/ Selecionado...")}) {
            QAction* acao = itemDosDocumentos(janela, entrada);
            QVERIFY(acao);
            // An empty capture name is passed here, while every other print call in this file
            // names one.
            QString t = imprimir(acao, pasta.caminho(QStringLiteral("documento.pdf")), {});
            // pdftotext pads its layout with runs of blanks. Collapsing them to one space lets the
            // expected text match as written.
            t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
            QVERIFY2(t.contains(esperado), qPrintable(entrada + QLatin1Char('\n') + esperado + QLatin1Char('\n') + t));
            // Guards against the separator left behind by an empty part, either before the
            // district dash or doubled.
            QVERIFY2(!t.contains(QStringLiteral(", -")) && !t.contains(QStringLiteral(", ,")), qPrintable(t));
        }
    }
};

VORN_TEST_MAIN(TesteListasFinanceiras)
#include "tst_listasFinanceiras.moc"
