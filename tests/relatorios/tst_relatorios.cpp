/*
 * Tests the reporting layer end to end against a fresh program folder and database, driving each
 * case through `Relatorio::preparar` and then `gravarPdf` or `gravarCsv`, through
 * `mostrarRelatorio`, or through the real windows, with the user's clicks and keys. Each test
 * creates a `teste::PastaPrograma`, connects it, usually copies the shipped templates into it, and
 * inserts its own rows with `executar`. It then reads the produced PDF back as text, or as
 * positioned words, and checks formatting, totals, pagination and layout overlap. Message boxes
 * are captured by `ScopedMessageBoxes` so that their kind, caption and text can be asserted. Tests
 * that open a modal preview queue a zero-delay timer before the blocking call, so the check runs
 * inside the preview's event loop.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include "DialogoArquivo.h"
#include "Modelo.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "Relatorio.h"
#include "Relatorios.h"
#include "Impressos.h"
#include "TestePrograma.h"
#include "Visualizador.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloClientesPesquisa.h"
#include "uPesquisaCadastro.h"
#include "ui_uPesquisaCadastro.h"

using plataforma::ScopedMessageBoxes;
using relatorios::Fonte;
using relatorios::Fontes;
using relatorios::Relatorio;
using teste::executar;

namespace {

// Resolves a template path given relative to the program folder, so every test names templates the
// way the program does, for example "relatorios/modulo/CaixaLista.fr3".
QString modelo(const QString& relativo) { return relatorios::arquivoDoModelo(plataforma::programFolder(), relativo); }

// Builds the two record sets most templates need: the one named `nome`, run from `sql` with
// `valores` as bound parameters, and "Empresa", holding the first company row. The last two
// `Fonte` members stay empty here; the master–detail test fills the fourth with a
// parameter-to-master-column map.
Fontes comEmpresa(const QString& nome, const QString& sql, const QVariantMap& valores = {}) {
    return {{nome, Fonte{sql, valores, {}, {}}},
            {QStringLiteral("Empresa"), Fonte{QStringLiteral("SELECT FIRST 1 * FROM EMPRESA"), {}, {}, {}}}};
}

// Counts pages by form feeds in the extracted text. Later checks compare this count with
// `totalPaginas()` and with an exact 2, so they rely on exactly one form feed per page.
int paginasDoTexto(const QString& texto) { return int(texto.count(QLatin1Char('\f'))); }

// Prepares a report and writes its PDF; the text, or the failure.
QString pdf(const QString& arquivo, const Fontes& fontes, const QString& destino) {
    // Errors come back as text wrapped in angle brackets, so callers can tell a failure from
    // report text with `startsWith('<')`. The prefix names the step that failed, either preparing
    // or writing.
    Relatorio r;
    QString erro;
    if (!r.preparar(arquivo, fontes, erro)) return QStringLiteral("<preparar: %1>").arg(erro);
    if (!r.gravarPdf(destino, erro)) return QStringLiteral("<pdf: %1>").arg(erro);
    // Only reached when both steps succeed; the PDF at `destino` is then read back as plain text
    // for the assertions.
    return teste::textoDoPdf(destino);
}

// Writes a template or other fixture file in one go.
void escrever(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    // A failed `QVERIFY` records the failure and returns from this helper only, so the calling
    // test carries on and fails later at the missing or stale file.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Four cash rows across two days that several tests share. Day 10 has two entries: 1234.50 in
// cash, with a cost of 100, and 80 by card. Day 11 has an outgoing 300.25 for LUZ and an incoming
// 50 with 2.5 in the `CAIXA_RJUROS` column. The tests expect these rows to get codes 1 to 4 in
// insertion order.
void caixaDeExemplo() {
    executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VCUSTO, CAIXA_OBS) "
                            "VALUES ('CORTE', '2025-03-10', 'DINHEIRO', 1234.50, 0, 100, 'Corte e escova')"));
    executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VCUSTO) "
                            "VALUES ('CORTE', '2025-03-10', 'CARTÃO DE CRÉDITO', 80, 0, 0)"));
    executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS) "
                            "VALUES ('LUZ', '2025-03-11', 'DINHEIRO', 0, 300.25, 0)"));
    executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS) "
                            "VALUES ('CORTE', '2025-03-11', 'DINHEIRO', 50, 0, 2.5)"));
}

}  // namespace

// Each private slot is a QtTest test function. Slots ending in `_data` supply rows for the slot of
// the same name, which reads them back with `QFETCH`.
class TesteRelatorios : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs `init` before every test function, so each test starts from an empty permission
    // checker whatever the previous one installed.
    void init() { definirVerificadorDePermissao({}); }

    // The cash book by day: headers, money in the catalogue's format, totals per day and for
    // the whole list, page numbers, and a company not registered yet printed blank.
    void livroCaixaComTotais() {
        // The folder object sets up a separate program folder for this test; `conectar` must come
        // before any `executar`, and the templates must be copied before `modelo` can point at
        // them.
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        caixaDeExemplo();
        // Descending code order puts day 11's rows first; the day headers found below depend on
        // that order.
        const QString t = pdf(modelo(QStringLiteral("relatorios/modulo/CaixaLista.fr3")),
                              comEmpresa(QStringLiteral("Caixa"), QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC")),
                              pasta.caminho(QStringLiteral("caixa.pdf")));
        QVERIFY2(t.contains(QStringLiteral("Livro do Caixa")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Entrada")) && t.contains(QStringLiteral("Forma de Pagamento")));
        // The catalogue's money format uses dot thousands and comma decimals: 1234.50 prints as
        // "R$ 1.234,50".
        QVERIFY(t.contains(QStringLiteral("R$ 1.234,50")));
        // Codes print zero-padded to five digits, so row 1 shows as 00001.
        QVERIFY(t.contains(QStringLiteral("00001")));
        QVERIFY(t.contains(QStringLiteral("Corte e escova")));
        // Newest first: the 11th comes before the 10th, each with its own totals.
        const int dia11 = t.indexOf(QStringLiteral("Total do dia 11/03/2025 (2)"));
        const int dia10 = t.indexOf(QStringLiteral("Total do dia 10/03/2025 (2)"));
        QVERIFY2(dia11 >= 0 && dia10 > dia11, qPrintable(t));
        // Day 10's incoming: 1234.50 + 80 = 1314.50. Searching from `dia10` onward also reaches
        // the grand total, but 1314,50 appears only in day 10's block.
        QVERIFY(t.mid(dia10).contains(QStringLiteral("R$ 1.314,50")));   // in on the 10th
        // Day 11's slice runs from its own total up to day 10's total, so the outgoing 300.25 and
        // the 2.5 must print inside that span.
        QVERIFY(t.mid(dia11, dia10 - dia11).contains(QStringLiteral("R$ 300,25")));
        QVERIFY(t.mid(dia11, dia10 - dia11).contains(QStringLiteral("R$ 2,50")));
        // Grand total over all four rows: 1234.50 + 80 + 0 + 50 = 1364.50 incoming. It must come
        // after both day totals.
        const int geral = t.indexOf(QStringLiteral("Total geral: 4 lançamentos"));
        QVERIFY(geral > dia10);
        QVERIFY(t.mid(geral).contains(QStringLiteral("R$ 1.364,50")));
        // Four rows fit on one page, so the footer reads "Página 1 de 1".
        QVERIFY(t.contains(QStringLiteral("Página 1 de 1")));
    }

    // A long list: every row is printed once, across pages numbered "N de M"; long texts
    // wrap instead of being cut; accents and apostrophes survive; the company heads page 1.
    void listaLongaDeClientes() {
        // 121 clients in all: 120 numbered ones sharing the same accented name with an apostrophe,
        // plus one whose name is too long for its column.
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        // A fully filled company row, so the title band has a name and a tax number to format.
        executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, "
                                "EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES ('SALÃO BELA VISTA LTDA', 'BELA', "
                                "'11222333000181', '8133334444', 'RUA DAS FLORES', '10', 'CENTRO', '50000000', 'RECIFE', 'PE', 'BRASIL')"));
        // `arg(i, 3, 10, '0')` pads to three digits ("001" to "120"). The doubled quote in the SQL
        // literal stores a single apostrophe, which the PDF must print as "D'ÁVILA".
        for (int i = 1; i <= 120; ++i)
            executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN, CLI_TELEFONE) VALUES ('CLIENTE %1 JOANA D''ÁVILA', '52998224725', '81999887766')")
                         .arg(i, 3, 10, QLatin1Char('0')));
        // Four repeats of a 20-character phrase plus the marker make 89 characters, long enough to
        // need wrapping; finding "FIMDONOME" proves the tail was wrapped onto another line rather
        // than cut off.
        const QString longo = QString(QStringLiteral("NOME MUITO COMPRIDO ")).repeated(4) + QStringLiteral("FIMDONOME");
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('%1')").arg(longo));
        // `GRUPO_NOME` is supplied as a typed NULL column, so the template finds that column even
        // though this query joins no group table.
        const QString t = pdf(modelo(QStringLiteral("relatorios/modulo/ClientesLista.fr3")),
                              comEmpresa(QStringLiteral("Clientes"),
                                         QStringLiteral("SELECT C.*, CAST(NULL AS VARCHAR(25)) AS GRUPO_NOME FROM CLIENTES C ORDER BY CLI_CODIGO")),
                              pasta.caminho(QStringLiteral("clientes.pdf")));
        const int paginas = paginasDoTexto(t);
        // Only the first 3000 characters go into the failure message, to keep the log readable.
        QVERIFY2(paginas >= 3, qPrintable(t.left(3000)));
        // The first and last pages must both carry the final count "N de M", so the total is known
        // on every page, not just the last.
        QVERIFY(t.contains(QStringLiteral("Página 1 de %1").arg(paginas)));
        QVERIFY(t.contains(QStringLiteral("Página %1 de %1").arg(paginas)));
        // Each numbered client appears exactly once, so no row is lost or repeated across page
        // breaks.
        QCOMPARE(t.count(QStringLiteral("JOANA D'ÁVILA")), 120);
        QVERIFY(t.contains(QStringLiteral("CLIENTE 120")));
        QVERIFY(t.contains(QStringLiteral("FIMDONOME")));
        QVERIFY(t.contains(QStringLiteral("Total de clientes: 121")));
        // The stored digits print with dots and a dash; the company's 14 digits below print with
        // dots, a slash and a dash.
        QVERIFY(t.contains(QStringLiteral("529.982.247-25")));
        QVERIFY(t.contains(QStringLiteral("(81) 999887766")));
        QVERIFY(t.contains(QStringLiteral("SALÃO BELA VISTA LTDA")));
        QVERIFY(t.contains(QStringLiteral("11.222.333/0001-81")));
        // One occurrence means the company heading is in a band printed on the first page only,
        // unlike the column titles counted next.
        QCOMPARE(t.count(QStringLiteral("SALÃO BELA VISTA LTDA")), 1);  // only in the title band
        // Column titles repeat on every page, so their count must equal the page count.
        QCOMPARE(t.count(QStringLiteral("Nome / Razão Social")), paginas);  // column titles on every page
    }

    // A telephone prints whole on one line, in the lists' columns (squeezed by long texts
    // beside them) and in the salon's contact line at the top (long enough to need two lines).
    void telefoneNuncaPartido_data() {
        // Each row gives a template, an insert run three times, the query for its record set, and
        // the set's name as the template knows it.
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("insercao");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("conjunto");
        // Words too long to wrap make the columns wider than the page: every column is
        // narrowed, the telephones' too.
        const QString w50(50, QLatin1Char('W')), w100(100, QLatin1Char('W'));
        // Names of 100 and 50 W's cannot wrap, so they push the columns' total width past the
        // page; the template then narrows every column, telephones included.
        QTest::newRow("clientes")
            << "relatorios/modulo/ClientesLista.fr3"
            << QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_APELIDO, CLI_TELEFONE, CLI_CELULAR, CLI_DOC_FIN, CLI_CIDADE) "
                              "VALUES ('%1', '%2', '81999887766', '8133224455', '52998224725', '%1')")
                   .arg(w100, w50)
            << "SELECT C.*, CAST(NULL AS VARCHAR(25)) AS GRUPO_NOME FROM CLIENTES C ORDER BY CLI_CODIGO" << "Clientes";
        QTest::newRow("fornecedores")
            << "relatorios/modulo/FornecedoresLista.fr3"
            << QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME, FOR_APELIDO, FOR_TELEFONE, FOR_CELULAR, FOR_DOC_FIN, FOR_CIDADE) "
                              "VALUES ('%1', '%1', '81999887766', '8133224455', '11222333000181', '%1')")
                   .arg(w100)
            << "SELECT * FROM FORNECEDORES ORDER BY FOR_CODIGO" << "Fornecedores";
        // This query leaves out `FUN_CODIGO` 1, so only the three inserted rows print and the
        // count of 3 below holds.
        QTest::newRow("funcionarios")
            << "relatorios/modulo/FuncionariosLista.fr3"
            << QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_FUNCAO, FUN_TELEFONE, FUN_CELULAR, FUN_DOC_FIN) "
                              "VALUES ('%1', '%2', '81999887766', '8133224455', '52998224725')")
                   .arg(w100, w50)
            << "SELECT * FROM FUNCIONARIOS WHERE FUN_CODIGO > 1 ORDER BY FUN_CODIGO" << "Funcionarios";
    }
    // The company row's long e-mail makes the contact line at the top wrap onto a second line, and
    // the telephones there must still stay whole.
    void telefoneNuncaPartido() {
        QFETCH(QString, arquivo);
        QFETCH(QString, insercao);
        QFETCH(QString, consulta);
        QFETCH(QString, conjunto);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_TELEFONE, EMP_CELULAR, EMP_DOC_FIN, EMP_EMAIL) VALUES "
                                "('SALÃO BELA VISTA', '8134445555', '81988776655', '11222333000181', "
                                "'atendimento.salao.bela.vista.recife.pernambuco@provedor-de-email-comprido.com.br')"));
        // The same insert three times, so each telephone format is expected exactly three times.
        for (int i = 0; i < 3; ++i) executar(insercao);
        const QString destino = pasta.caminho(QStringLiteral("lista.pdf"));
        const QString t = pdf(modelo(arquivo), comEmpresa(conjunto, consulta), destino);
        QVERIFY2(!t.startsWith(QLatin1Char('<')), qPrintable(t));
        // Exact counts show each number printed whole. A number broken across lines would not
        // match, and the count would fall below 3. "8133224455" formats as "(81) 33224455".
        QCOMPARE(t.count(QStringLiteral("(81) 999887766")), 3);
        QCOMPARE(t.count(QStringLiteral("(81) 33224455")), 3);
        // The company's two numbers carry their labels and appear once, in the top contact line.
        QCOMPARE(t.count(QStringLiteral("Telefone: (81) 34445555")), 1);
        QCOMPARE(t.count(QStringLiteral("Celular: (81) 988776655")), 1);
        // Squeezed, not run into the next column.
        const QStringList sobre = teste::palavrasSobrepostas(teste::palavrasDoPdf(destino));
        QVERIFY2(sobre.isEmpty(), qPrintable(sobre.join(QStringLiteral("; "))));
    }

    // With no rows in RECEBER, the report must still print a single page with a "Nenhum registro"
    // notice instead of an empty detail band.
    void listaVazia() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        // `CLIENTE_NOME` is supplied as an empty literal, so the template's client column exists
        // without a join.
        const QString t = pdf(modelo(QStringLiteral("relatorios/modulo/ContasReceber.fr3")),
                              comEmpresa(QStringLiteral("Receber"), QStringLiteral("SELECT R.*, '' AS CLIENTE_NOME FROM RECEBER R")),
                              pasta.caminho(QStringLiteral("vazio.pdf")));
        QVERIFY2(t.contains(QStringLiteral("Nenhum registro")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Página 1 de 1")));
    }

    // A template that cannot be used says so, naming its file, and prints nothing.
    void modeloComDefeito_data() {
        // Each row gives the template's bytes, the name of the record set passed in, and a
        // fragment the error message must contain.
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("conjunto");
        QTest::addColumn<QString>("trecho");
        // A minimal valid template: main set "Caixa" with one detail column; the "conjunto
        // ausente" row reuses it with the wrong set name.
        const QByteArray ok = R"({"principal":"Caixa","bandas":{"detalhe":{"colunas":[{"campo":"CAIXA_CONTA"}]}}})";
        // An empty array means no file is written at all, which exercises the missing-file
        // message.
        QTest::newRow("sem arquivo") << QByteArray() << "Caixa" << "não foi encontrado";
        QTest::newRow("texto quebrado") << QByteArray(R"({"principal":"Caixa", "bandas": {)") << "Caixa" << "está com defeito";
        QTest::newRow("sem detalhe") << QByteArray(R"({"principal":"Caixa"})") << "Caixa" << "o detalhe não tem colunas";
        QTest::newRow("conjunto ausente") << ok << "Receber" << "usa o conjunto de dados \"Caixa\"";
        QTest::newRow("coluna ausente")
            << QByteArray(R"({"principal":"Caixa","bandas":{"detalhe":{"colunas":[{"campo":"CAIXA_NADA"}]}}})") << "Caixa"
            << "usa a coluna \"CAIXA_NADA\"";
        // Field references inside item text in brackets are checked against the columns too, not
        // just the detail's column list.
        QTest::newRow("expressão com coluna ausente")
            << QByteArray(R"({"principal":"Caixa","bandas":{"detalhe":{"itens":[{"texto":"[CAIXA_XYZ]","largura":50}]}}})")
            << "Caixa" << "usa a coluna \"CAIXA_XYZ\"";
        // A qualified reference, here `Empresa.EMP_NADA`, is checked against the named set rather
        // than the main one.
        QTest::newRow("coluna ausente noutro conjunto")
            << QByteArray(R"({"principal":"Caixa","bandas":{"titulo":{"itens":[{"texto":"[Empresa.EMP_NADA]","largura":50}]},"detalhe":{"colunas":[{"campo":"CAIXA_CONTA"}]}}})")
            << "Caixa" << "usa a coluna \"EMP_NADA\"";
    }
    // Uses `mostrarRelatorio`, the path the program takes, so the failure must come out as a
    // message box rather than a returned string.
    void modeloComDefeito() {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, conjunto);
        QFETCH(QString, trecho);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Only the folder is created and no templates are copied, so the file under test is the
        // only one there.
        QDir().mkpath(pasta.caminho(QStringLiteral("relatorios/modulo")));
        const QString arquivo = modelo(QStringLiteral("relatorios/modulo/Teste.fr3"));
        // For the "sem arquivo" row nothing is written, and the template path stays missing.
        if (!conteudo.isEmpty()) escrever(arquivo, conteudo);
        ScopedMessageBoxes caixas;
        // "Empresa" is always supplied as well, so only the set named by `conjunto` varies between
        // rows.
        Fontes f = comEmpresa(conjunto, QStringLiteral("SELECT * FROM CAIXA"));
        // Called with a relative path, while the message is checked below for the full path
        // returned by `modelo`.
        QVERIFY(!relatorios::mostrarRelatorio(QStringLiteral("relatorios/modulo/Teste.fr3"), f, nullptr));
        // Exactly one box, of kind `Error`: a broken template must not produce a cascade of
        // messages.
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown.first().kind, plataforma::MessageBoxes::Kind::Error);
        QVERIFY2(caixas.boxes.lastText().contains(arquivo), qPrintable(caixas.boxes.lastText()));
        QVERIFY2(caixas.boxes.lastText().contains(trecho), qPrintable(caixas.boxes.lastText()));
    }

    // The grouped lists sum the window's own rows (a filter with a bound value) per account
    // and per form of payment.
    void caixaAgrupado_data() {
        // `tipo` 0 groups by account and 1 by form of payment, selecting both the grouping column
        // and the template.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("esperado");
        // By account, CORTE collects 1234.50 + 80 + 50 = 1364.50 and LUZ shows 300.25 out. "R$
        // 100,00" is the one row's cost.
        QTest::newRow("por conta") << 0
            << QStringList{"Livro do Caixa por Conta", "CORTE", "R$ 1.364,50", "LUZ", "R$ 300,25", "R$ 100,00"};
        // By form of payment, only incoming amounts are counted: card 80, cash 1234.50 + 50 =
        // 1284.50; LUZ's 300.25 is outgoing.
        QTest::newRow("por forma") << 1
            << QStringList{"Livro do Caixa por Forma de Pagamento", "CARTÃO DE CRÉDITO", "R$ 80,00", "DINHEIRO", "R$ 1.284,50"};
    }
    // Adds a 999 entry dated 2024 that the bound `:inicio` filter must exclude, plus two employee
    // payments whose form-of-payment column holds a code.
    void caixaAgrupado() {
        QFETCH(int, tipo);
        QFETCH(QStringList, esperado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        caixaDeExemplo();
        executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA) VALUES ('CORTE', '2024-01-01', 'DINHEIRO', 999)"));
        // Employee payments keep the payment's code where the form of payment goes.
        for (const char* pagamento : {"215", "216"})
            executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FPAGAMENTO, CAIXA_SAIDA) VALUES "
                                    "('PAGAMENTOS DE FUNCIONARIOS', '2025-03-12', '%1', 200)").arg(QLatin1String(pagamento)));
        // The same parameterised query a window would use, with a named placeholder bound from the
        // `Fonte` values below.
        const QString sql = QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= :inicio ORDER BY CAIXA_CODIGO DESC");
        // `sqlCaixaAgrupado` takes the window's own query and the grouping column, so the grouped
        // report keeps the window's filter and its bound value.
        const QString agrupado = relatorios::sqlCaixaAgrupado(sql, tipo == 0 ? QStringLiteral("CAIXA_CONTA") : QStringLiteral("CAIXA_FPAGAMENTO"));
        // The binding `inicio` = 2025-01-01 must reach the wrapped query. Otherwise the 999 row
        // from 2024 would show up in the totals and in the check below.
        const QString t = pdf(modelo(tipo == 0 ? QStringLiteral("relatorios/modulo/CaixaConta.fr3") : QStringLiteral("relatorios/modulo/CaixaForma.fr3")),
                              comEmpresa(QStringLiteral("Caixa"), agrupado, {{QStringLiteral("inicio"), QDate(2025, 1, 1)}}),
                              pasta.caminho(QStringLiteral("agrupado.pdf")));
        for (const QString& e : esperado) QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral("\n") + t));
        QVERIFY(!t.contains(QStringLiteral("999")));           // the row outside the filter
        // One line for every employee payment, not one per payment's code.
        const int linha = t.indexOf(QStringLiteral("PAGAMENTOS DE FUNCIONARIOS"));
        // Both 200 payments must fall on the single line that starts at the account name: 2 × 200
        // = 400. `section(..., 0, 0)` keeps just that line.
        QVERIFY2(linha >= 0 && t.mid(linha).section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("R$ 400,00")), qPrintable(t));
        // The codes 215 and 216 must not leak into the output as groups of their own.
        QVERIFY(!t.contains(QStringLiteral("215")) && !t.contains(QStringLiteral("216")));
        QVERIFY(!t.contains(QStringLiteral("Saldo")));         // no per-group maximum shown as a total
        QVERIFY(t.contains(QStringLiteral("R$ 1.364,50")) && t.contains(QStringLiteral("Total geral")));
    }

    // Documents: fields at fixed positions, several records a page, the amount in words,
    // and rows of another record set under each record (master–detail).
    void documentoComPosicoesFixas() {
        // Four clients, each with a salary of 2500.75, and two instalments belonging to client 1,
        // ANA.
        teste::PastaPrograma pasta;
        pasta.conectar();
        for (const char* c : {"ANA", "BIA", "CARLA", "DORA"})
            executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_SALARIO) VALUES ('%1', 2500.75)").arg(QLatin1String(c)));
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) "
                                "VALUES ('PARCELA DA ANA', '1/2', 1, '2025-01-01', '10:00:00', 10)"));
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) "
                                "VALUES ('PARCELA DA ANA', '2/2', 1, '2025-01-01', '10:00:00', 10)"));
        // A template written inline, outside the templates folder. "porPagina" 3 puts three
        // records on a page, so four clients take two pages.
        const QString arquivo = pasta.caminho(QStringLiteral("Recibo.vrel"));
        // Detail items sit at given x/y offsets inside a 60-unit band. The second item mixes
        // fields with `EXTENSO(...)`, which writes the amount in words. "subDetalhes" prints the
        // "Parcelas" set under each record, and the page footer uses `[PAGINA]` and `[PAGINAS]`.
        escrever(arquivo, R"({"principal":"Clientes","porPagina":3,"bandas":{
            "detalhe":{"altura":60,"itens":[
              {"texto":"RECIBO Nº [CLI_CODIGO]","x":0,"y":0,"largura":100,"fonte":12,"negrito":true},
              {"texto":"Recebi de [CLI_NOME] a quantia de [CLI_SALARIO] ([EXTENSO(CLI_SALARIO)]).","x":0,"y":10,"largura":185,"borda":true}]},
            "subDetalhes":[{"conjunto":"Parcelas","titulo":"Parcelas","colunas":[{"campo":"REC_PARCELA","titulo":"Parc.","largura":20},{"campo":"REC_VR_TOTAL","titulo":"Valor","largura":30}]}],
            "rodapePagina":{"altura":6,"itens":[{"texto":"Folha [PAGINA]/[PAGINAS]","x":0,"y":0,"largura":50}]}}})");
        // The fourth `Fonte` member maps the detail query's `:cliente` parameter to the master's
        // `CLI_CODIGO`, so the instalment query runs again for each client with that client's
        // code.
        Fontes f{{QStringLiteral("Clientes"), Fonte{QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"), {}, {}, {}}},
                 {QStringLiteral("Parcelas"), Fonte{QStringLiteral("SELECT * FROM RECEBER WHERE REC_CLIENTE = :cliente ORDER BY REC_CODIGO"),
                                                    {}, {}, {{QStringLiteral("cliente"), QStringLiteral("CLI_CODIGO")}}}}};
        const QString t = pdf(arquivo, f, pasta.caminho(QStringLiteral("recibos.pdf")));
        // Four records at three per page make two pages.
        QCOMPARE(paginasDoTexto(t), 2);
        QVERIFY2(t.contains(QStringLiteral("Recebi de ANA a quantia de R$ 2.500,75")), qPrintable(t));
        // 2500.75 in words, in the template's language; the salary itself prints in money format.
        QVERIFY(t.contains(QStringLiteral("dois mil, quinhentos reais e setenta e cinco centavos")));
        QCOMPARE(t.count(QStringLiteral("RECIBO Nº")), 4);
        // Page 1 is the text before the first form feed; it must hold three receipts and "Folha
        // 1/2".
        const QString folha1 = t.section(QLatin1Char('\f'), 0, 0);
        QCOMPARE(folha1.count(QStringLiteral("RECIBO Nº")), 3);
        QVERIFY(folha1.contains(QStringLiteral("Folha 1/2")));
        QVERIFY(t.section(QLatin1Char('\f'), 1, 1).contains(QStringLiteral("DORA")));
        // The instalments print under their client only.
        const QString ana = folha1.section(QStringLiteral("RECIBO Nº 00002"), 0, 0);
        QVERIFY(ana.contains(QStringLiteral("1/2")) && ana.contains(QStringLiteral("2/2")));
        // The sub-detail title appears once, so it is printed only for the client that has
        // instalments.
        QCOMPARE(t.count(QStringLiteral("Parcelas")), 1);
    }

    // Checks the CSV export against spreadsheet conventions: a UTF-8 byte-order mark, CRLF line
    // ends, semicolon separators, quoting, and protection against formulas.
    void csvParaPlanilha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        caixaDeExemplo();
        // A value holding the separator and double quotes, which must be quoted with the inner
        // quotes doubled.
        executar(QStringLiteral("UPDATE CAIXA SET CAIXA_OBS = 'Tinta; \"loiro\" escuro' WHERE CAIXA_CONTA = 'LUZ'"));
        // A description starting with '='. It lands on rows 1, 2 and 4, every CORTE row.
        executar(QStringLiteral("UPDATE CAIXA SET CAIXA_OBS = '=2+2' WHERE CAIXA_CONTA = 'CORTE'"));
        Relatorio r;
        QString erro;
        QVERIFY2(r.preparar(modelo(QStringLiteral("relatorios/modulo/CaixaLista.fr3")),
                            comEmpresa(QStringLiteral("Caixa"), QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO")), erro),
                 qPrintable(erro));
        const QString csv = pasta.caminho(QStringLiteral("caixa.csv"));
        QVERIFY2(r.gravarCsv(csv, erro), qPrintable(erro));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The three bytes of the UTF-8 byte-order mark; they are stripped before splitting the
        // rest into lines.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One header line plus the four cash rows; `SkipEmptyParts` drops the empty piece after
        // the final CRLF.
        QCOMPARE(linhas.size(), 5);
        QVERIFY(linhas.at(0).startsWith(QStringLiteral("Código;Data;Conta;Documento;Forma de Pagamento;Entrada;Saída")));
        // The first six fields of row 1; the empty fourth field is the document column, which
        // `caixaDeExemplo` leaves blank.
        QCOMPARE(linhas.at(1).section(QLatin1Char(';'), 0, 5), QStringLiteral("00001;10/03/2025;CORTE;;DINHEIRO;R$ 1.234,50"));
        QVERIFY(linhas.at(2).contains(QStringLiteral("CARTÃO DE CRÉDITO")));
        // The quoted form expected: the whole field in quotes, with each inner quote doubled.
        QVERIFY(linhas.at(3).endsWith(QStringLiteral(";\"Tinta; \"\"loiro\"\" escuro\"")));
        // A description a spreadsheet would run as a formula is written as text.
        QVERIFY2(linhas.at(1).endsWith(QStringLiteral(";'=2+2")), qPrintable(linhas.at(1)));
    }

    // Checks that a write failure comes back through `erro` with the target path, and that nothing
    // is left at that path.
    void pdfEmPastaSemPermissao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        Relatorio r;
        QString erro;
        // An empty CAIXA is enough; only the write step is under test.
        QVERIFY(r.preparar(modelo(QStringLiteral("relatorios/modulo/CaixaLista.fr3")),
                           comEmpresa(QStringLiteral("Caixa"), QStringLiteral("SELECT * FROM CAIXA")), erro));
        // Not even the administrator may create files in /proc.
        QVERIFY(!r.gravarPdf(QStringLiteral("/proc/relatorio.pdf"), erro));
        // The message quotes the full path it could not write.
        QVERIFY2(erro.contains(QStringLiteral("Não foi possível gravar o arquivo \"/proc/relatorio.pdf\"")), qPrintable(erro));
        QVERIFY(!QFile::exists(QStringLiteral("/proc/relatorio.pdf")));
    }

    // From the client search as a user does it: search, "Lista Simplificada...", the preview
    // shows the pages as they are counted, saves the PDF; the list holds the rows found.
    void listaSimplificadaDaPesquisa() {
        // 90 matching clients and one, JOSEFA, that the search must leave out; the printed list
        // must contain only the rows found.
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        // Registers the reports so that the window's "ListaSimplificada1" action has a report to
        // open.
        relatorios::registrarRelatorios();
        for (int i = 1; i <= 90; ++i)
            executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE, CLI_ESTADO) VALUES ('MARIA %1', 'OLINDA', 'PE')").arg(i, 2, 10, QLatin1Char('0')));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('JOSEFA')"));
        ScopedMessageBoxes caixas;
        // The real search window, driven with keys into the focused widget as a user would.
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.ui->ComboCampo->setCurrentText(QStringLiteral("NOME/RAZÃO SOCIAL"));
        janela.ui->TextoPesquisa->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MARIA"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Waits until the grid has finished counting its rows before checking the 90.
        QVERIFY(janela.grade()->esperarContagem());
        QCOMPARE(janela.ui->ExibeDados->model()->rowCount(), 90);

        const QString destino = pasta.caminho(QStringLiteral("lista.pdf"));
        QString rotuloInicial, rotuloFinal, problema;
        // Queued before the action blocks in the preview's modal loop, so this runs inside that
        // loop. Failures inside it are recorded in `problema` and the labels, and checked after
        // the action returns.
        QTimer::singleShot(0, [&] {
            auto* v = qobject_cast<relatorios::TformVisualizarRelatorio*>(QApplication::activeModalWidget());
            if (!v) {
                problema = QStringLiteral("a visualização não abriu");
                return;
            }
            // Taken before pagination ends, when the total is still unknown and shows as "…".
            rotuloInicial = v->lb_pagina->text();
            // Pagination runs in the background; this waits up to 30 s for it to finish before
            // reading the final label.
            QTRY_VERIFY_WITH_TIMEOUT(v->relatorio().paginacaoCompleta(), 30000);
            rotuloFinal = v->lb_pagina->text();
            teste::capturar(v, QStringLiteral("relatorio_clientes"));
            QTest::keyClick(v, Qt::Key_End);
            // The End key must land on the last index, `totalPaginas() - 1`, because pages are
            // counted from zero.
            if (v->paginaAtual() != v->relatorio().totalPaginas() - 1) problema = QStringLiteral("End não levou à última página");
            v->ComboZoom->setCurrentText(QStringLiteral("75%"));
            teste::capturar(v, QStringLiteral("relatorio_clientes_ultima"));
            {
                // The helper answers the save dialog with `destino` while it is in scope. The
                // click is queued so that the dialog opens inside the wait loops below.
                teste::DialogoArquivo dialogo(destino);
                QTimer::singleShot(0, v->bntPdf, &QToolButton::click);
                QTRY_VERIFY_WITH_TIMEOUT(dialogo.respondido() || !dialogo.problema().isEmpty(), 30000);
                // Waits for both the dialog answer and the file itself before closing the preview.
                QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(destino), 30000);
            }
            v->bntFechar->click();
        });
        // Blocks until the preview is closed by the queued code above.
        janela.findChild<QAction*>(QStringLiteral("ListaSimplificada1"))->trigger();
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        // "…" marks a total not yet known; the final label must have replaced it with a number.
        QCOMPARE(rotuloInicial, QStringLiteral("Página 1 de …"));
        QVERIFY2(rotuloFinal.startsWith(QStringLiteral("Página 1 de ")) && !rotuloFinal.endsWith(QStringLiteral("…")), qPrintable(rotuloFinal));
        // The confirmation of the saved file may come after the preview closes, hence the retrying
        // check.
        QTRY_VERIFY(!caixas.boxes.shown.isEmpty());
        QVERIFY(caixas.boxes.lastText().contains(QStringLiteral("lista.pdf")));
        const QString t = teste::textoDoPdf(destino);
        // 90 rows, each with OLINDA, and no JOSEFA: the list holds the search result, not the
        // whole table.
        QCOMPARE(t.count(QStringLiteral("OLINDA")), 90);
        QVERIFY(!t.contains(QStringLiteral("JOSEFA")));
        QVERIFY(t.contains(QStringLiteral("Total de clientes: 90")));
    }

    // Totals in the millions and long amounts: every value has the room it prints in (no
    // word runs over another), on lists whose columns were sized for smaller figures.
    void totaisEmMilhoes_data() {
        // Each row gives a template, its query, inserts that are each run twice, and texts that
        // must appear in the PDF.
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("insercoes");
        QTest::addColumn<QStringList>("esperado");
        // One row of 1116446.83 run twice gives a total of 2 × 1116446.83 = 2232893.66, printed as
        // "R$ 2.232.893,66".
        QTest::newRow("contas a receber")
            << "relatorios/modulo/ContasReceber.fr3"
            << "SELECT R.*, 'MARIA DAS DORES' AS CLIENTE_NOME FROM RECEBER R ORDER BY REC_CODIGO"
            << QStringList{"INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
                           "REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('RECEBIMENTO DE CONTAS DIVERSAS', '10/12', 'NF 12345', '2025-03-01', "
                           "'10:00:00', '2025-04-01', 1116446.83, 1116446.83)"}
            << QStringList{"R$ 2.232.893,66", "RECEBIMENTO DE CONTAS DIVERSAS"};
        QTest::newRow("contas a pagar")
            << "relatorios/modulo/ContasPagar.fr3"
            << "SELECT P.*, 'DISTRIBUIDORA COSMÉTICA' AS FORNECEDOR_NOME FROM PAGAR P ORDER BY PAG_CODIGO"
            << QStringList{"INSERT INTO PAGAR (PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, "
                           "PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('COMPRA DE PRODUTOS P/ REVENDA', '10/12', 'NF 12345', '2025-03-01', "
                           "'10:00:00', '2025-04-01', 1116446.83, 1116446.83)"}
            << QStringList{"R$ 2.232.893,66", "COMPRA DE PRODUTOS P/ REVENDA"};
        // Two inserts, each run twice, make four rows. Incoming totals 4 × 1116446.83 = 4465787.32
        // overall and 2232893.66 per day; outgoing 8224.10 × 2 = 16448.20 per day and 32896.40
        // overall.
        QTest::newRow("livro do caixa")
            << "relatorios/modulo/CaixaLista.fr3"
            << "SELECT C.*, 'ANA' AS FUNCIONARIO_NOME FROM CAIXA C ORDER BY CAIXA_CODIGO DESC"
            << QStringList{"INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, "
                           "CAIXA_PJUROS, CAIXA_VCUSTO, CAIXA_OBS) VALUES ('RECEBIMENTO DE CONTAS', '2025-03-10', 'CARTÃO DE CRÉDITO', "
                           "1116446.83, 8224.10, 8224.10, 8224.10, 0, 'Recebimento da conta 00012')",
                           "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, "
                           "CAIXA_PJUROS, CAIXA_VCUSTO) VALUES ('VENDA', '2025-03-11', 'DINHEIRO', 1116446.83, 8224.10, 8224.10, 8224.10, 0)"}
            << QStringList{"R$ 2.232.893,66", "R$ 16.448,20", "R$ 4.465.787,32", "R$ 32.896,40", "Total geral: 4 lançamentos",
                           "RECEBIMENTO DE CONTAS"};
    }
    void totaisEmMilhoes() {
        QFETCH(QString, modelo);
        QFETCH(QString, sql);
        QFETCH(QStringList, insercoes);
        QFETCH(QStringList, esperado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        // Every insert runs twice, so the totals are double the single amounts.
        for (const QString& i : insercoes) {
            executar(i);
            executar(i);
        }
        const QString destino = pasta.caminho(QStringLiteral("totais.pdf"));
        // The record set's name comes from the template name: "Receber", "Pagar", or "Caixa" for
        // anything else. The leading `::` reaches the file-scope `modelo` helper, since the
        // fetched `QString` shadows it.
        const QString t = pdf(::modelo(modelo), comEmpresa(modelo.contains(QLatin1String("Receber")) ? QStringLiteral("Receber")
                                                          : modelo.contains(QLatin1String("Pagar"))  ? QStringLiteral("Pagar")
                                                                                                      : QStringLiteral("Caixa"),
                                                          sql),
                              destino);
        for (const QString& e : esperado) QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral("\n") + t));
        const auto palavras = teste::palavrasDoPdf(destino);
        QVERIFY(!palavras.isEmpty());
        const QStringList sobrepostas = teste::palavrasSobrepostas(palavras);
        QVERIFY2(sobrepostas.isEmpty(), qPrintable(sobrepostas.join(QLatin1Char('\n'))));
        // Every word's box must lie between 0 and 842 on the horizontal axis, so no value runs off
        // the side of the page.
        for (const auto& p : palavras) QVERIFY2(p.caixa.left() >= 0 && p.caixa.right() <= 842, qPrintable(p.texto));
    }

    // The cash book holds at least 30 rows a page when the descriptions are up to 80
    // characters, newest first.
    void livroCaixaTrintaLinhasPorPagina() {
        // Checks density and order on a long cash book: at least 30 rows on every full page, and
        // codes strictly falling across all pages.
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        // 100 rows in one server-side block. `:I / 34` is integer division, so rows 1–33 fall on
        // 10 March, 34–67 on the 11th and 68–100 on the 12th. Descriptions are cut to 80
        // characters but keep the five-digit code the regex reads.
        executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100) DO BEGIN "
            "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_DOCUMENTO, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, CAIXA_SAIDA, "
            "CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VCUSTO, CAIXA_OBS) VALUES ('RECEBIMENTO DE CONTAS', DATEADD(:I / 34 DAY TO DATE '2025-03-10'), "
            "'DOC' || :I, 'CARTÃO DE CRÉDITO', 12345.67, 0, 1.5, 0, 0, "
            "SUBSTRING('Recebimento da conta ' || LPAD(:I, 5, '0') || ' - parcela 10/12 - MARIA APARECIDA DOS SANTOS OLIVEIRA FILHA' FROM 1 FOR 80)); "
            "I = I + 1; END END"));
        // `fontesCaixaSimples` builds the record sets from a query and its bound values, in place
        // of `comEmpresa`.
        const QString t = pdf(modelo(QStringLiteral("relatorios/modulo/CaixaLista.fr3")),
                              relatorios::fontesCaixaSimples({QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"), {}}),
                              pasta.caminho(QStringLiteral("caixa.pdf")));
        const QStringList paginas = t.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // 100 rows at 30 or more a page need at most 4 pages, and at least 2 are expected.
        QVERIFY2(paginas.size() >= 2 && paginas.size() <= 4, qPrintable(t));
        // Starts above the highest code, 100, so the first code read passes the strictly-falling
        // check.
        int anterior = 101;
        for (int i = 0; i < paginas.size(); ++i) {
            static const QRegularExpression conta(QStringLiteral("Recebimento da conta (\\d{5})"));
            int linhas = 0;
            for (auto it = conta.globalMatch(paginas.at(i)); it.hasNext(); ++linhas) {
                const int codigo = it.next().captured(1).toInt();
                QVERIFY2(codigo < anterior, qPrintable(paginas.at(i)));
                anterior = codigo;
            }
            // Every page except the last must hold at least 30 rows; the last one takes whatever
            // is left over.
            if (i + 1 < paginas.size()) QVERIFY2(linhas >= 30, qPrintable(QStringLiteral("%1 linhas\n").arg(linhas) + paginas.at(i)));
        }
        // The last code read must be 1, so no row was dropped at the end.
        QCOMPARE(anterior, 1);
    }

    // The receipt's "Valor" box holds a million and more on one line, in both models.
    void reciboDeUmMilhao_data() {
        // Both receipt templates, one copy and two copies, must fit the same large amount.
        QTest::addColumn<QString>("modelo");
        QTest::newRow("uma via") << "relatorios/gerador/Recibo01.vrel";
        QTest::newRow("duas vias") << "relatorios/gerador/Recibo02.vrel";
    }
    void reciboDeUmMilhao() {
        QFETCH(QString, modelo);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        using K = plataforma::FieldInfo::Kind;
        auto texto = [] { return plataforma::FieldInfo{}; };
        auto recibos = std::make_shared<relatorios::Tabela>();
        recibos->colunas = {"RECIBO_NUMERO", "RECIBO_VALOR", "RECIBO_EXTENSO", "CLIENTE_NOME", "CLIENTE_DOC_FRASE",
                            "RECIBO_REFERENTE", "CLIENTE_ENDERECO_LINHA", "RECIBO_DATA_EXTENSO"};
        // Only `RECIBO_VALOR` is typed as money, so 1234567.89 prints in the catalogue's format as
        // "R$ 1.234.567,89".
        plataforma::FieldInfo dinheiro;
        dinheiro.kind = K::Money;
        // `info` runs parallel to `colunas`, one entry per column, in the same order.
        recibos->info = {texto(), dinheiro, texto(), texto(), texto(), texto(), texto(), texto()};
        recibos->linhas = {{QStringLiteral("000123"), 1234567.89, QStringLiteral("um milhão..."), QStringLiteral("ANA"), QString(),
                            QStringLiteral("serviços"), QString(), QStringLiteral("13 de dezembro de 2026")}};
        auto empresa = std::make_shared<relatorios::Tabela>();
        empresa->colunas = {"EMP_NOME", "EMP_DOC_FIN", "EMP_CIDADE_ANTES_DA_DATA"};
        empresa->info = {texto(), texto(), texto()};
        empresa->linhas = {{QStringLiteral("STUDIO BELA"), QStringLiteral("11222333000181"), QStringLiteral("RECIFE, ")}};
        // "Recibos" and "Clientes" share the same table, so client fields resolve from the
        // receipt's single row.
        Fontes fontes{{QStringLiteral("Recibos"), Fonte{{}, {}, {}, {}, recibos}},
                      {QStringLiteral("Clientes"), Fonte{{}, {}, {}, {}, recibos}},
                      {QStringLiteral("Empresa"), Fonte{{}, {}, {}, {}, empresa}}};
        const QString destino = pasta.caminho(QStringLiteral("recibo.pdf"));
        // The template is loaded from the copied program folder by its relative name.
        const QString t = pdf(pasta.caminho(modelo), fontes, destino);
        // On one line: "R$" beside its figure, nothing over the box's caption below.
        QVERIFY2(t.contains(QStringLiteral("R$ 1.234.567,89")), qPrintable(t));
        // An overlap would mean the amount wrapped onto, or ran into, the box's caption.
        const QStringList sobrepostas = teste::palavrasSobrepostas(teste::palavrasDoPdf(destino));
        QVERIFY2(sobrepostas.isEmpty(), qPrintable(sobrepostas.join(QLatin1Char('\n'))));
    }

    // Searchable text: letters written one by one, no "fi" ligature in a PDF reader's way.
    void textoPesquisavel() {
        // Checks that the PDF text is searchable letter by letter, reading it with `pdftotext`
        // directly rather than through `textoDoPdf`.
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString arquivo = pasta.caminho(QStringLiteral("Ficha.vrel"));
        // A bold line and an italic line with several "fi" and "fl" pairs, the letter pairs that
        // would be joined into single glyphs.
        escrever(arquivo, R"({"titulo": "Ficha", "principal": "Empresa", "conjuntos": ["Empresa"],
            "bandas": {"titulo": {"altura": 30, "itens": [
              {"texto": "Ficha Financeira do Profissional", "x": 0, "y": 0, "largura": 190, "altura": 8, "fonte": 14, "negrito": true},
              {"texto": "Ficha financeira, flores e afins", "x": 0, "y": 10, "largura": 190, "altura": 8, "fonte": 10, "italico": true}]},
              "detalhe": {"altura": 5, "itens": [{"texto": "[EMP_NOME]", "x": 0, "y": 0, "largura": 100, "altura": 5}]}}})");
        QProcess texto;
        const QString destino = pasta.caminho(QStringLiteral("ficha.pdf"));
        const QString feito = pdf(arquivo, comEmpresa(QStringLiteral("Empresa"), QStringLiteral("SELECT * FROM EMPRESA")), destino);
        QVERIFY2(!feito.startsWith(QLatin1Char('<')), qPrintable(feito));
        // The "-" argument tells `pdftotext` to write the extracted text to standard output, which
        // is read below.
        texto.start(QStringLiteral("pdftotext"), {destino, QStringLiteral("-")});
        // Allows up to 60 s for the external tool to finish.
        QVERIFY(texto.waitForFinished(60000));
        const QString t = QString::fromUtf8(texto.readAllStandardOutput());
        // Each word must come back whole; a joined glyph would break "Ficha" or "flores" in the
        // extracted text.
        for (const char* palavra : {"Ficha", "Financeira", "Profissional", "financeira", "flores", "afins"})
            QVERIFY2(t.contains(QLatin1String(palavra)), qPrintable(QLatin1String(palavra) + QStringLiteral("\n") + t));
    }

    // Saving a long list as PDF from the preview shows its progress; "Cancelar" stops it and
    // leaves no file; without cancelling the whole file is written.
    void pdfComProgressoECancelar() {
        // Runs twice, first cancelling and then saving the whole list, with a 3000-row cash book
        // large enough to take several progress steps.
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        // `:I / 40` spreads the rows over 75 days, starting on 2025-01-01.
        executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3000) DO BEGIN "
            "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, CAIXA_OBS) VALUES ('VENDA', "
            "DATEADD(:I / 40 DAY TO DATE '2025-01-01'), 'DINHEIRO', 10, 'Venda ' || :I); I = I + 1; END END"));
        ScopedMessageBoxes caixas;
        // A fresh `Relatorio` and preview for each pass. The preview takes ownership through
        // `std::move`, so `r` is empty afterwards.
        for (const bool cancelar : {true, false}) {
            auto r = std::make_unique<Relatorio>();
            QString erro;
            QVERIFY2(r->preparar(modelo(QStringLiteral("relatorios/modulo/CaixaLista.fr3")),
                                 relatorios::fontesCaixaSimples({QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"), {}}), erro),
                     qPrintable(erro));
            relatorios::TformVisualizarRelatorio v(std::move(r));
            v.show();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            const QString destino = pasta.caminho(cancelar ? QStringLiteral("cancelado.pdf") : QStringLiteral("inteiro.pdf"));
            int maiorValor = 0;
            bool viuProgresso = false;
            // Polls every 5 ms for the progress dialog named "ProgressoImpressao". It records the
            // highest value seen, and when cancelling it presses Cancel once the value reaches 3.
            QTimer espiao;
            QObject::connect(&espiao, &QTimer::timeout, [&] {
                auto* prog = v.findChild<QProgressDialog*>(QStringLiteral("ProgressoImpressao"));
                if (!prog) return;
                viuProgresso = true;
                maiorValor = qMax(maiorValor, prog->value());
                if (cancelar && prog->value() >= 3) prog->cancel();
            });
            espiao.start(5);
            // The number of boxes before saving, so the cancelled pass can show that no message
            // was added.
            const int antes = int(caixas.boxes.shown.size());
            {
                teste::DialogoArquivo dialogo(destino);
                v.bntPdf->setFocus();
                // Space on the focused button clicks it; the save runs within this call, so the
                // dialog answer is checked right after.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
            }
            espiao.stop();
            QVERIFY(viuProgresso);
            QVERIFY(maiorValor >= 3);
            // A cancelled save leaves no file and shows no message; a full one must write one page
            // per report page.
            if (cancelar) {
                QVERIFY(!QFile::exists(destino));
                QCOMPARE(int(caixas.boxes.shown.size()), antes);  // cancelling is not an error
            } else {
                QVERIFY(QFile::exists(destino));
                QVERIFY(caixas.boxes.lastText().contains(QStringLiteral("inteiro.pdf")));
                QCOMPARE(paginasDoTexto(teste::textoDoPdf(destino)), v.relatorio().totalPaginas());
            }
            // Focus must return to the PDF button after the save, whether it was cancelled or
            // completed.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(v.bntPdf));
        }
    }

    // The "Relatórios" menu: the notice first, then the whole table; captured for review.
    void lancadoresDoMenu_data() {
        // Each row gives a menu operation, a capture name, and the report title expected in the
        // preview's window title.
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("captura");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("contas a receber") << int(controller::Operacao::RelatorioContasReceber) << "relatorio_receber" << "Contas a Receber";
        QTest::newRow("livro do caixa") << int(controller::Operacao::RelatorioLivroCaixa) << "relatorio_livro_caixa" << "Livro do Caixa";
        QTest::newRow("contas a pagar") << int(controller::Operacao::RelatorioContasPagar) << "relatorio_pagar" << "Contas a Pagar";
        QTest::newRow("funcionários") << int(controller::Operacao::RelatorioFuncionarios) << "relatorio_funcionarios" << "Lista de Funcionários";
        QTest::newRow("fornecedores") << int(controller::Operacao::RelatorioFornecedores) << "relatorio_fornecedores" << "Lista de Fornecedores";
        QTest::newRow("pagamentos") << int(controller::Operacao::RelatorioFuncionariosPagamentos) << "relatorio_pagamentos" << "Pagamentos de Funcionários";
    }
    // Runs each menu operation as the main window would. It expects one notice box, then the
    // preview, whose title and capture are taken by queued code inside its modal loop.
    void lancadoresDoMenu() {
        QFETCH(int, operacao);
        QFETCH(QString, captura);
        QFETCH(QString, esperado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        relatorios::registrarRelatorios();
        // Data for every report in the menu: cash rows, a client, and an open receivable for that
        // client.
        caixaDeExemplo();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA LÚCIA')"));
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) "
                                "VALUES ('ATENDIMENTO 12', '1/1', 1, '2025-03-10', '10:00:00', '2025-03-17', 150, 0)"));
        ScopedMessageBoxes caixas;
        QString titulo;
        // If no preview is the active modal widget when this runs, `titulo` stays empty and the
        // comparison below fails.
        QTimer::singleShot(0, [&] {
            auto* v = qobject_cast<relatorios::TformVisualizarRelatorio*>(QApplication::activeModalWidget());
            if (!v) return;
            titulo = v->windowTitle();
            teste::capturar(v, captura);
            v->bntFechar->click();
        });
        // The null parent is passed straight to the operation.
        controller::executar(controller::Operacao(operacao), nullptr);
        QCOMPARE(titulo, QStringLiteral("Visualizar Impressão - ") + esperado);
        // Exactly one box: the notice with caption "Mensagem", warning that the report covers all
        // data.
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown.first().caption, QStringLiteral("Mensagem"));
        QVERIFY(caixas.boxes.shown.first().text.startsWith(QStringLiteral("Será o relatório com todos os dados")));
    }

    // The cash book by account, as its window calls it, captured for review.
    void caixaPorContaNaVisualizacao() {
        // Opens the cash book by account the way its window calls it, with the query and its empty
        // values, and checks that a preview opened with no message box.
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        caixaDeExemplo();
        ScopedMessageBoxes caixas;
        bool abriu = false;
        QTimer::singleShot(0, [&] {
            auto* v = qobject_cast<relatorios::TformVisualizarRelatorio*>(QApplication::activeModalWidget());
            if (!v) return;
            abriu = true;
            teste::capturar(v, QStringLiteral("relatorio_caixa_por_conta"));
            v->bntFechar->click();
        });
        // Blocks in the preview's modal loop until the queued code above closes it.
        relatorios::imprimirCaixaPorConta({QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"), {}}, nullptr);
        QVERIFY(abriu);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }
};

VORN_TEST_MAIN(TesteRelatorios)
#include "tst_relatorios.moc"
