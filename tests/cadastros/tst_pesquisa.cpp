/*
 * Qt Test cases for the register search windows (clients, suppliers, employees, products,
 * services) and the group windows, each run against a database folder that the case opens with
 * teste::PastaPrograma and conectar before inserting its rows. Some cases check the statement
 * built by montarPesquisa or montarListarTodos and run it through a dataset and a GradeJanelada.
 * Others open a window, drive it with keys, clicks and the clipboard, and compare the grid, focus,
 * captions and captured message boxes. The cases share global state: formBanco,
 * formBancoExclusivo, the CONFIGURACOES settings, the permission checker that init resets, and the
 * register-window factory set by definirJanelaDeCadastro. ScopedMessageBoxes records every box
 * shown and answers yes/no questions from its answers list, in order.
 */
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include "ConfigPesquisa.h"
#include "DialogoArquivo.h"
#include "LerCsv.h"
#include "Permissoes.h"
#include "funcaoPegaConfig.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uGruposCadastro.h"
#include "uModuloClientesPesquisa.h"
#include "AjusteDeColunas.h"
#include "Consultas.h"
#include "GradeDados.h"
#include "GradeJanelada.h"
#include "uPesquisaCadastro.h"
#include "ui_uGruposCadastro.h"
#include "ui_uPesquisaCadastro.h"

using namespace cadastros;
using plataforma::ScopedMessageBoxes;

using teste::executar;

namespace {

// The second data module (products, services), linked to the main one for the test's life.
struct ModuloExclusivo {
    // Owns the second module; the global formBancoExclusivo points into it only while this struct
    // lives, so each case keeps it as a local for its whole body.
    std::unique_ptr<TformBancoExclusivo> modulo = std::make_unique<TformBancoExclusivo>();
    // The global is set before ligar, and ligar uses formBanco, so the struct is built only after
    // pasta.conectar() in each case that needs it.
    ModuloExclusivo() {
        formBancoExclusivo = modulo.get();
        modulo->ligar(formBanco);
    }
};

}  // namespace

// Each private slot is one case; the static helpers read names out of a dataset or a window's
// grid, make a row current and insert fixed sample rows.
class TestePesquisa : public QObject {
    Q_OBJECT

    static QStringList nomes(plataforma::Dataset* d) {
        // Collects the CLI_NOME of every row of an open dataset, in the dataset's order.
        QStringList out;
        // Fetches everything first so the loop up to fetchedCount covers all rows, not only those
        // already read.
        d->fetchAll();
        for (int i = 0; i < d->fetchedCount(); ++i) out << d->value(i, QStringLiteral("CLI_NOME")).toString();
        return out;
    }
    // The names the window's grid shows, in its order.
    static QStringList nomes(const TformPesquisaCadastro& janela) {
        // Reads through the window's grid and its configured name column, so the same helper
        // serves every register, not only clients.
        QStringList out;
        plataforma::GradeJanelada* g = janela.grade();
        for (int i = 0; i < g->rowCount(); ++i)
            out << g->valor(i, janela.config().colunaNome).toString();
        return out;
    }
    // Makes the row holding key codigo current in the window's table; a key missing from the grid
    // fails the check, and the QVERIFY returns from this helper only, while the case is still
    // marked failed.
    static void tornarAtual(TformPesquisaCadastro& janela, int codigo) {
        const int linha = janela.grade()->linhaDaChave(codigo);
        QVERIFY(linha >= 0);
        janela.ui->ExibeDados->setCurrentIndex(janela.grade()->index(linha, 0));
    }
    // Fresh folders give these rows codes in insert order: group VIP is 1; ANA MARIA SOUZA 1,
    // JOANA D'ARC 2, MARIA 50% OFF 3, BEATRIZ 4. Later cases rely on these codes (client 4 is
    // BEATRIZ, client 2 is JOANA).
    static void clientesDeExemplo() {
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VIP')"));
        // One of the two 29 February birthdays, and the only client with a salary and with both a
        // group and the name MARIA.
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO, CLI_NASCIMENTO, CLI_SALARIO) VALUES ('ANA MARIA SOUZA', 1, '2000-02-29', 1500.5)"));
        // The doubled quote is the SQL literal for one apostrophe; the client is born on 1 March,
        // the day after 28 February in non-leap years.
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO, CLI_NASCIMENTO) VALUES ('JOANA D''ARC', 1, '1990-03-01')"));
        // A literal percent sign in the name, and a second 29 February birthday in another year;
        // no group.
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES ('MARIA 50% OFF', '1984-02-29')"));
        // A client with only a name, which later cases find by code 4.
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('BEATRIZ')"));
    }

    // One product on each side of every rule of the low-stock filter.
    static void produtosDeEstoque() {
        // name, active, controlled (1 yes, 2 no), minimum, quantity
        const char* const linhas[] = {"'ABAIXO', 1, 1, 5, 2",          "'SEM CONTROLE', 1, 2, 5, 2",
                                      "'MINIMO ZERO', 1, 1, 0, -1",     "'INATIVO', 0, 1, 5, 0",
                                      "'IGUAL AO MINIMO', 1, 1, 5, 5",  "'SEM QUANTIDADE', 1, 1, 3, NULL",
                                      "'FRACAO ABAIXO', 1, 1, 5, 4.999", "'ACIMA', 1, 1, 5, 6"};
        // Each row's text goes whole into the VALUES list after the name, and every product gets
        // price 10. The filter should keep ABAIXO (2 < 5), FRACAO ABAIXO (4.999 < 5) and SEM
        // QUANTIDADE (NULL quantity), and drop SEM CONTROLE (controlled 2), MINIMO ZERO (minimum
        // 0), INATIVO (status 0), IGUAL AO MINIMO (5 is not below 5) and ACIMA.
        for (const char* l : linhas)
            executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_STATUS, PRO_CON_ESTOQUE, PRO_MIN_ESTOQUE, "
                                    "PRO_QTD_ESTOQUE, PRO_P_VAREJO) VALUES (%1, 10)")
                         .arg(QLatin1String(l)));
    }

private slots:
    // Runs before every case and sets an empty checker, so the restriction set in
    // semPermissaoNadaAbre does not reach the cases that follow.
    void init() { definirVerificadorDePermissao({}); }

    // Each row gives the field as the window lists it, the typed text, a category code (0 for
    // none), the order direction, the exact statement expected and the client names it should
    // return in code order.
    void comandoDaPesquisa_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QString>("direcao");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("encontrados");
        const QString base = QStringLiteral("SELECT * FROM CLIENTES WHERE ");
        // MARIA matches inside ANA MARIA SOUZA and at the start of MARIA 50% OFF, but not JOANA
        // D'ARC; the text reaches the database only as the bound :texto.
        QTest::newRow("contém") << "NOME/RAZÃO SOCIAL" << "MARIA" << 0 << "ASC"
            << base + "CLI_NOME LIKE CAST(:texto AS VARCHAR(202)) ESCAPE '\\' ORDER BY CLI_CODIGO ASC"
            << QStringList{"ANA MARIA SOUZA", "MARIA 50% OFF"};
        // Category 1 adds CLI_GRUPO = :grupo, which drops MARIA 50% OFF (no group) and leaves ANA
        // MARIA SOUZA; DESC reaches the ORDER BY.
        QTest::newRow("categoria") << "NOME/RAZÃO SOCIAL" << "MARIA" << 1 << "DESC"
            << base + "CLI_NOME LIKE CAST(:texto AS VARCHAR(202)) ESCAPE '\\' AND CLI_GRUPO = :grupo ORDER BY CLI_CODIGO DESC"
            << QStringList{"ANA MARIA SOUZA"};
        // An empty direction falls back to ASC, and the apostrophe is found through binding with
        // no quoting in the statement.
        QTest::newRow("apóstrofo") << "NOME/RAZÃO SOCIAL" << "D'ARC" << 0 << ""
            << base + "CLI_NOME LIKE CAST(:texto AS VARCHAR(202)) ESCAPE '\\' ORDER BY CLI_CODIGO ASC" << QStringList{"JOANA D'ARC"};
        // Lower-case asc is written as ASC; the percent sign is escaped, so it matches only the
        // name that holds it, not every name.
        QTest::newRow("porcentagem") << "NOME/RAZÃO SOCIAL" << "50%" << 0 << "asc"
            << base + "CLI_NOME LIKE CAST(:texto AS VARCHAR(202)) ESCAPE '\\' ORDER BY CLI_CODIGO ASC" << QStringList{"MARIA 50% OFF"};
        // The underscore is taken literally: as a one-character wildcard A_A would match the ANA
        // in ANA MARIA SOUZA, so an empty result shows the escaping works.
        QTest::newRow("sublinhado literal") << "NOME/RAZÃO SOCIAL" << "A_A" << 0 << "ASC"
            << base + "CLI_NOME LIKE CAST(:texto AS VARCHAR(202)) ESCAPE '\\' ORDER BY CLI_CODIGO ASC" << QStringList{};
        // A code is compared with equality, not LIKE; code 1 is ANA MARIA SOUZA.
        QTest::newRow("código igual") << "CÓDIGO" << "1" << 0 << "ASC"
            << base + "CLI_CODIGO = :texto ORDER BY CLI_CODIGO ASC" << QStringList{"ANA MARIA SOUZA"};
        // Only day and month are compared. 28 February 2027 gives day 28, month 2, and no client
        // has that birthday, so people born on 29 February are not listed on the 28th.
        QTest::newRow("aniversário 29/02") << "DT. NASCIMENTO" << "2027-02-28" << 0 << "ASC"
            << base + "((EXTRACT(DAY FROM CLI_NASCIMENTO) = :dia) AND (EXTRACT(MONTH FROM CLI_NASCIMENTO) = :mes)) ORDER BY CLI_CODIGO ASC"
            << QStringList{};
        // Day 29, month 2 finds both births from 2000 and 1984, since the year is never compared.
        QTest::newRow("aniversário qualquer ano") << "DT. NASCIMENTO" << "2028-02-29" << 0 << "ASC"
            << base + "((EXTRACT(DAY FROM CLI_NASCIMENTO) = :dia) AND (EXTRACT(MONTH FROM CLI_NASCIMENTO) = :mes)) ORDER BY CLI_CODIGO ASC"
            << QStringList{"ANA MARIA SOUZA", "MARIA 50% OFF"};
        // The text 1500.50 is compared as a number, so it equals the stored 1500.5.
        QTest::newRow("valor com ponto") << "SALÁRIO" << "1500.50" << 0 << "ASC"
            << base + "CLI_SALARIO = :texto ORDER BY CLI_CODIGO ASC" << QStringList{"ANA MARIA SOUZA"};
    }
    void comandoDaPesquisa() {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(int, grupo);
        QFETCH(QString, direcao);
        QFETCH(QString, sql);
        QFETCH(QStringList, encontrados);
        // Builds the query before any connection is opened, so building needs only the register's
        // configuration; the order column is CÓDIGO and the direction comes from the row.
        const ConsultaPesquisa c = montarPesquisa(configPesquisa(Cadastro::Clientes), campo, texto, grupo,
                                                  QStringLiteral("CÓDIGO"), direcao);
        QCOMPARE(c.sql, sql);
        QVERIFY(!c.sql.contains(texto));  // the text never enters the statement
        // Only now is the folder connected and filled, for running the built statement.
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        // Reuses the clients dataset of the main module: it takes the built SQL and each named
        // value from c.valores before opening.
        plataforma::Dataset* d = formBanco->qClientes;
        d->setSql(c.sql);
        for (auto it = c.valores.cbegin(); it != c.valores.cend(); ++it) d->bindValue(it.key(), it.value());
        d->open();
        QCOMPARE(nomes(d), encontrados);
        // Bindings are dropped afterwards so they do not stay on the shared dataset for later use.
        d->clearBindings();
        // The grid reads the same rows with the same condition, its values bound in order.
        QVERIFY(!c.filtro.contains(texto));
        // The grid's form of the condition uses positional placeholders, one for each value in
        // valoresFiltro, in that order.
        QCOMPARE(c.filtro.count(QLatin1Char('?')), c.valoresFiltro.size());
        // A separate grid on the same connection, given the order from ordemDaGrade and the
        // filter, must list the same names in the same order as the dataset did.
        plataforma::GradeJanelada g(formBanco->alvo());
        plataforma::OrdemGrade o = ordemDaGrade(configPesquisa(Cadastro::Clientes), QStringLiteral("CÓDIGO"), direcao);
        o.filtro = c.filtro;
        o.valoresFiltro = c.valoresFiltro;
        g.abrir(o);
        QStringList naGrade;
        for (int i = 0; i < g.rowCount(); ++i) naGrade << g.valor(i, QStringLiteral("CLI_NOME")).toString();
        QCOMPARE(naGrade, encontrados);
    }

    // Texts that can never match, or cannot be read, are caught while building and are never run.
    void textoQueNaoPodeCasar() {
        const ConfigPesquisa& c = configPesquisa(Cadastro::Clientes);
        // An eleven-digit code cannot match any key, so the result is flagged semResultado instead
        // of a statement being run.
        QVERIFY(montarPesquisa(c, QStringLiteral("CÓDIGO"), QStringLiteral("99999999999"), 0, {}, {}).semResultado);
        // Month 13, day 45 is not a date, so the build reports an error text.
        QVERIFY(!montarPesquisa(c, QStringLiteral("DT. CADASTRO"), QStringLiteral("2026-13-45"), 0, {}, {}).erro.isEmpty());
        // Listing everything has no WHERE part and orders by the chosen field's column, here
        // CLI_NOME DESC.
        QCOMPARE(montarListarTodos(c, QStringLiteral("NOME/RAZÃO SOCIAL"), QStringLiteral("DESC")),
                 QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME DESC"));
        // The order column comes from the window's own list, never from typed text.
        QCOMPARE(montarListarTodos(c, QStringLiteral("CLI_NOME; DROP TABLE CLIENTES"), QStringLiteral("ASC")),
                 QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO ASC"));
    }

    // The first opening writes the window's three settings (field, order, direction), and a later
    // opening reads them back.
    void padroesCriadosNaPrimeiraAberturaELidosNaSeguinte() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        {
            TformModuloClientesPesquisa janela;
            QVERIFY(janela.FormShow());
            QCOMPARE(janela.ui->ComboCampo->currentText(), QStringLiteral("NOME/RAZÃO SOCIAL"));
            QCOMPARE(janela.ui->ComboOrdenar->currentText(), QStringLiteral("CÓDIGO"));
        }
        // The three settings use the key prefix formClientesPesquisa_ and the
        // DESCRICAO-FACILITA-PESQUISA description; the UPDATEs below change the values directly in
        // the table.
        QSqlQuery q(formBanco->Banco());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES WHERE DESCRICAO = 'DESCRICAO-FACILITA-PESQUISA' AND CHAVE STARTING WITH 'formClientesPesquisa_'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        executar(QStringLiteral("UPDATE CONFIGURACOES SET VALOR = 'DT. NASCIMENTO' WHERE CHAVE = 'formClientesPesquisa_CAMPO'"));
        executar(QStringLiteral("UPDATE CONFIGURACOES SET VALOR = 'CIDADE' WHERE CHAVE = 'formClientesPesquisa_ORDENAR'"));
        executar(QStringLiteral("UPDATE CONFIGURACOES SET VALOR = 'DESC' WHERE CHAVE = 'formClientesPesquisa_FORMA'"));
        // Closing the settings dataset makes the next window read the changed values instead of
        // rows it already holds.
        formBanco->qConfiguracoes->close();
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        QCOMPARE(janela.ui->ComboCampo->currentText(), QStringLiteral("DT. NASCIMENTO"));
        QCOMPARE(janela.ui->ComboOrdenar->currentText(), QStringLiteral("CIDADE"));
        QCOMPARE(janela.ui->ComboFOdernacao->currentText(), QStringLiteral("DESC"));
        // A stored date field opens as if picked: the calendar on today, and the focus in it.
        QVERIFY(!janela.ui->PesquisaData->isHidden());
        // The calendar starts on today, and the search text holds today in year-month-day form.
        QCOMPARE(janela.ui->PesquisaData->date(), QDate::currentDate());
        QCOMPARE(janela.ui->TextoPesquisa->currentText(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        // Settings created by the window hold an empty text, not NULL.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES WHERE VALOR IS NULL")));
        QVERIFY(q.next());
        // None of the settings rows may have a NULL value.
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // Opening on a stored date field and pressing Enter searches by the date the calendar shows:
    // only the client with today's day and month is found.
    void dataGuardadaPesquisaADataVisivel() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QDate hoje = QDate::currentDate();
        // Born in 1990 on today's day and month; 1990 is not a leap year, so on 29 February the
        // date is invalid and the case is skipped.
        const QDate nascimento(1990, hoje.month(), hoje.day());
        if (!nascimento.isValid()) QSKIP("hoje é 29 de fevereiro");
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES ('ANIVERSARIANTE', '%1')")
                     .arg(nascimento.toString(Qt::ISODate)));
        // A second client born one day later, which must not be found.
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES ('OUTRA', '%1')")
                     .arg(nascimento.addDays(1).toString(Qt::ISODate)));
        // Asking for the setting creates its row first, so the UPDATE below has a row to change;
        // an UPDATE of a missing row changes nothing.
        pegaConfigFacilitaPesquisa(QStringLiteral("formClientesPesquisa_CAMPO"));
        executar(QStringLiteral("UPDATE CONFIGURACOES SET VALOR = 'DT. NASCIMENTO' WHERE CHAVE = 'formClientesPesquisa_CAMPO'"));
        formBanco->qConfiguracoes->close();
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // The focus starts in the calendar, so Enter is sent there.
        QCOMPARE(QApplication::focusWidget(), janela.ui->PesquisaData);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // No box is shown, so the date was accepted as a search.
        QVERIFY(caixas.boxes.shown.isEmpty());
        QCOMPARE(nomes(janela), QStringList{QStringLiteral("ANIVERSARIANTE")});
    }

    void pesquisaComoUmUsuario() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        ScopedMessageBoxes caixas;
        // One Yes, for the question asked when a row is clicked.
        caixas.boxes.answers = {true};
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        // All four sample clients are listed on opening.
        QCOMPARE(janela.ui->ExibeDados->model()->rowCount(), 4);
        // The category box lists each group as code - name; item 0 is not checked here.
        QCOMPARE(janela.findChild<QComboBox*>(QStringLiteral("clientes_grupos"))->itemText(1), QStringLiteral("1 - VIP"));
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // The search text has the focus at opening; keys go where the keyboard sends them.
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        QWidget* texto = QApplication::focusWidget();
        QTest::keyClicks(texto, QStringLiteral("maria"));
        QCOMPARE(janela.ui->TextoPesquisa->currentText(), QStringLiteral("MARIA"));  // typed in upper case
        QTest::keyClick(texto, Qt::Key_Return);
        // Enter runs the search: two clients contain MARIA.
        QCOMPARE(janela.ui->ExibeDados->model()->rowCount(), 2);
        QVERIFY(caixas.boxes.shown.isEmpty());
        // Clicking a row asks, and the picker closes on Yes with that row current.
        QTableView* grade = janela.ui->ExibeDados;
        // Row 1 of the name column, after the search, is MARIA 50% OFF; the click asks, the Yes
        // closes the picker as accepted, and that row becomes the chosen record.
        const int colNome = janela.grade()->indiceDaColuna(QStringLiteral("CLI_NOME"));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(1, colNome)).center());
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Deseja selecionar o cliente MARIA 50% OFF?"));
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(janela.registroEscolhido()->value(QStringLiteral("CLI_NOME")).toString(), QStringLiteral("MARIA 50% OFF"));

        // Letters in a digits field are not typed; an empty search only explains.
        janela.ui->ComboCampo->setCurrentText(QStringLiteral("CÓDIGO"));
        // The window object still exists after closing, so it can go on being driven. In the code
        // field, letters are dropped as typed: a1b2 becomes 12.
        QTest::keyClicks(texto, QStringLiteral("a1b2"));
        QCOMPARE(janela.ui->TextoPesquisa->currentText(), QStringLiteral("12"));
        // Enter on an empty text runs no search and only shows the explanation.
        janela.ui->TextoPesquisa->clearEditText();
        QTest::keyClick(texto, Qt::Key_Return);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você tem que digitar algo no campo de pesquisa!"));
        // A date field shows the calendar over the search text.
        janela.ui->ComboCampo->setCurrentText(QStringLiteral("DT. NASCIMENTO"));
        // Choosing a date field shows the calendar.
        QVERIFY(!janela.ui->PesquisaData->isHidden());
        // Setting the calendar writes the same date, in year-month-day form, into the search text.
        janela.ui->PesquisaData->setDate(QDate(2024, 2, 29));
        QCOMPARE(janela.ui->TextoPesquisa->currentText(), QStringLiteral("2024-02-29"));
        // The button searches 29 February and finds both clients born on that day.
        QTest::mouseClick(janela.ui->bntPesquisar, Qt::LeftButton);
        QCOMPARE(janela.ui->ExibeDados->model()->rowCount(), 2);
        QTest::mouseClick(janela.ui->bntTodos, Qt::LeftButton);
        QCOMPARE(janela.ui->ExibeDados->model()->rowCount(), 4);
    }


    // The keyboard rules of the search text hold for keys sent where a keyboard sends them:
    // to the focused widget, which for the editable list is the list itself.
    void teclasNoTextoFocado_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        // Only digits stay: A1B2 becomes 12.
        QTest::newRow("código: só dígitos") << "CÓDIGO" << "A1B2" << "12";
        // Dots and dashes of a CPF are dropped, keeping the eight digits.
        QTest::newRow("cpf: só dígitos") << "CPF/CNPJ" << "529.982-24" << "52998224";
        // A leading letter is dropped from an amount, and the decimal point stays.
        QTest::newRow("salário: valor") << "SALÁRIO" << "X2500.50" << "2500.50";
        // Only the first point is kept: 1.2.3 becomes 1.23.
        QTest::newRow("salário: um ponto") << "SALÁRIO" << "1.2.3" << "1.23";
        // A minus sign is kept only as the first character: -5- becomes -5.
        QTest::newRow("salário: sinal só no começo") << "SALÁRIO" << "-5-" << "-5";
        // Name fields take any character and turn letters to upper case.
        QTest::newRow("nome: qualquer") << "NOME/RAZÃO SOCIAL" << "d'arc 2" << "D'ARC 2";
    }
    void teclasNoTextoFocado() {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // The field is changed first; the focus must still be in the search text afterwards.
        janela.ui->ComboCampo->setCurrentText(campo);
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        QTest::keyClicks(QApplication::focusWidget(), digitado);
        QCOMPARE(janela.ui->TextoPesquisa->currentText(), esperado);
    }

    // Pasting goes through the same rules as typing for the chosen field.
    void colarNoTextoSegueARegraDoCampo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // Puts the text on the system clipboard and sends Ctrl+V to the focused widget, as a user
        // would paste.
        auto colar = [](const QString& texto) {
            QApplication::clipboard()->setText(texto);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        };
        janela.ui->ComboCampo->setCurrentText(QStringLiteral("CPF/CNPJ"));
        // A CPF pasted with dots and a dash keeps its eleven digits only.
        colar(QStringLiteral("123.456.789-01"));
        QCOMPARE(janela.ui->TextoPesquisa->currentText(), QStringLiteral("12345678901"));
        janela.ui->ComboCampo->setCurrentText(QStringLiteral("SALÁRIO"));
        // Text with no number in it leaves an amount field empty.
        colar(QStringLiteral("abc"));
        QCOMPARE(janela.ui->TextoPesquisa->currentText(), QString());
        // A currency text turns into a plain amount: the thousands dot and the currency sign are
        // dropped and the comma becomes the decimal point, giving 1234.50.
        colar(QStringLiteral("R$ 1.234,50"));
        QCOMPARE(janela.ui->TextoPesquisa->currentText(), QStringLiteral("1234.50"));
    }

    // Text longer than its column, and amounts beyond the column, match nothing and are not
    // sent; text up to the column's size is searched without the database refusing the pattern.
    void textoOuValorAlemDaColuna_data() {
        QTest::addColumn<int>("cadastro");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("semResultado");
        QTest::addColumn<int>("linhas");
        const int cli = int(Cadastro::Clientes), ser = int(Cadastro::Servicos);
        // Twenty digits are longer than the CPF column, so the build flags them and nothing runs.
        QTest::newRow("cpf de 20 dígitos") << cli << "CPF/CNPJ" << "12345678901234567890" << true << 0;
        // Nineteen digits, the size the row names give the column, are run and find no one.
        QTest::newRow("cpf do tamanho da coluna") << cli << "CPF/CNPJ" << "1234567890123456789" << false << 0;
        // One hundred A's fill the name column and find the one client inserted with that name.
        QTest::newRow("nome do tamanho da coluna") << cli << "NOME/RAZÃO SOCIAL" << QString(100, QLatin1Char('A')) << false << 1;
        // One hundred percent signs are escaped and taken literally, so they find nothing instead
        // of every name.
        QTest::newRow("nome com curingas") << cli << "NOME/RAZÃO SOCIAL" << QString(100, QLatin1Char('%')) << false << 0;
        // One character more than the column is flagged without running.
        QTest::newRow("nome maior que a coluna") << cli << "NOME/RAZÃO SOCIAL" << QString(101, QLatin1Char('A')) << true << 0;
        QTest::newRow("valor absurdo") << cli << "SALÁRIO" << "99999999999999999999" << true << 0;
        // Services use the second module; an amount far below the column's range is flagged too.
        QTest::newRow("valor absurdo negativo") << ser << "PREÇO DE VENDA" << "-99999999999999999999" << true << 0;
        // The largest amount the column can hold is run and finds no service.
        QTest::newRow("maior valor da coluna") << ser << "PREÇO DE VENDA" << "9999999999999.99" << false << 0;
    }
    void textoOuValorAlemDaColuna() {
        QFETCH(int, cadastro);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(bool, semResultado);
        QFETCH(int, linhas);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The services register reads through the second module, so it is linked for every row of
        // this case.
        ModuloExclusivo exclusivo;
        // Every row inserts the same hundred-A client; only the name row can find it.
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('%1')")
                     .arg(QString(100, QLatin1Char('A'))));
        const ConfigPesquisa& c = configPesquisa(Cadastro(cadastro));
        const ConsultaPesquisa consulta = montarPesquisa(c, campo, texto, 0, QStringLiteral("CÓDIGO"), QStringLiteral("ASC"));
        QCOMPARE(consulta.semResultado, semResultado);
        // Flagged queries have nothing to run.
        if (semResultado) return;
        plataforma::Dataset* d = c.dataset();
        d->setSql(consulta.sql);
        for (auto it = consulta.valores.cbegin(); it != consulta.valores.cend(); ++it) d->bindValue(it.key(), it.value());
        d->open();  // a refused parameter throws here
        d->fetchAll();
        QCOMPARE(d->fetchedCount(), linhas);
        d->clearBindings();
    }

    // In the window, a twenty-digit CPF is accepted as typed; Enter shows the nothing-found
    // message once and leaves the grid open and empty, with no database error.
    void textoLongoNaJanelaDizQueNadaFoiEncontrado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.ui->ComboCampo->setCurrentText(QStringLiteral("CPF/CNPJ"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12345678901234567890"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"));
        QVERIFY(janela.grade()->aberta());
        QCOMPARE(janela.grade()->rowCount(), 0);
    }

    // Windows opened without fitting (products, services) show each column as wide as its
    // catalogue size asks, so names are readable.
    void colunasLegiveisSemAjuste() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ModuloExclusivo exclusivo;
        const QString nome = QStringLiteral("AMPOLA DE TRATAMENTO CAPILAR 500 ML");
        executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_P_VAREJO) VALUES ('%1', 1234.5)").arg(nome));
        TformPesquisaCadastro janela(Cadastro::Produtos);
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QTableView* grade = janela.ui->ExibeDados;
        const QFontMetrics fm(grade->font());
        // The name column is wider than the drawn width of the product's name.
        QVERIFY(grade->columnWidth(janela.grade()->indiceDaColuna(QStringLiteral("PRO_NOME"))) > fm.horizontalAdvance(nome));
        const int preco = janela.grade()->indiceDaColuna(QStringLiteral("PRO_P_VAREJO"));
        QVERIFY(preco >= 0);
        // The price column is wider than the price text the grid displays in row 0.
        QVERIFY(grade->columnWidth(preco) > fm.horizontalAdvance(grade->model()->index(0, preco).data().toString()));
    }

    // Every search opens with each column as wide as the widest value in sight (up to forty
    // characters), also in the windows that do not fit their columns, and measuring them
    // reads no row beyond those the grid reads to show itself. The widest values sit below the
    // first rows, which are all a grid not yet shown has room for.
    void colunasCabemOsValoresEmVista_data() {
        QTest::addColumn<int>("cadastro");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("colunaNome");
        QTest::addColumn<QStringList>("insercoes");
        // Forty-five characters long, over the forty-character cap, so a fitted column stops at
        // the cap.
        const QString longo = QStringLiteral("ALAMEDA DOS CABELEIREIROS DE PERNAMBUCO NORTE");
        QTest::newRow("clientes")
            << int(Cadastro::Clientes) << "CLIENTES" << "CLI_NOME"
            << QStringList{QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_SEXO, CLI_SALARIO, CLI_EMAIL, CLI_PROFISSAO) "
                                          "VALUES ('AAF', 'FEMININO', 529.98, 'ana.maria.cabeleireira@provedor.com.br', '%1')")
                               .arg(longo)};
        QTest::newRow("fornecedores")
            << int(Cadastro::Fornecedores) << "FORNECEDORES" << "FOR_NOME"
            << QStringList{QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME, FOR_APELIDO, FOR_LOGADOURO) VALUES "
                                          "('AAF DISTRIBUIDORA COSMÉTICOS DO NORDESTE', 'COSMÉTICOS NORDESTE', '%1')")
                               .arg(longo)};
        QTest::newRow("funcionarios")
            << int(Cadastro::Funcionarios) << "FUNCIONARIOS" << "FUN_NOME"
            << QStringList{QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SEXO, FUN_LOGADOURO) VALUES "
                                          "('AAF MARIA DAS GRAÇAS CABELEIREIRA', 'FEMININO', '%1')")
                               .arg(longo)};
        QTest::newRow("produtos (sem ajuste ao abrir)")
            << int(Cadastro::Produtos) << "PRODUTOS" << "PRO_NOME"
            << QStringList{QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME) VALUES ('DISTRIBUIDORA COSMÉTICOS DO NORDESTE')"),
                           QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_FORNECEDOR, PRO_P_VAREJO, PRO_P_COMPRA, "
                                          "PRO_QTD_ESTOQUE) SELECT 'AAF %1', MAX(FOR_CODIGO), 529.98, 1234567.89, "
                                          "12345.678 FROM FORNECEDORES")
                               .arg(longo)};
        QTest::newRow("servicos (sem ajuste ao abrir)")
            << int(Cadastro::Servicos) << "SERVICOS" << "SER_NOME"
            << QStringList{QStringLiteral("INSERT INTO SERVICOS_GRUPO (SER_GRUPO_NOME) VALUES ('TRATAMENTOS CAPILARES ESP')"),
                           QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_GRUPO, SER_PRECO, SER_P_CUSTO, SER_COMISSAO) "
                                          "VALUES ('AAF %1', 1, 1529.98, 1234567.89, 33.33)")
                               .arg(longo)};
    }
    void colunasCabemOsValoresEmVista() {
        QFETCH(int, cadastro);
        QFETCH(QString, tabela);
        QFETCH(QString, colunaNome);
        QFETCH(QStringList, insercoes);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ModuloExclusivo exclusivo;
        // Five short rows first in the order, then the fixture's, then enough rows to fill
        // several windows of the grid.
        executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5) DO BEGIN "
                                "INSERT INTO %1 (%2) VALUES ('AA' || :I); I = I + 1; END END")
                     .arg(tabela, colunaNome));
        for (const QString& i : insercoes) executar(i);
        executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300) DO BEGIN "
                                "INSERT INTO %1 (%2) VALUES ('ZZ' || LPAD(:I, 3, '0')); I = I + 1; END END")
                     .arg(tabela, colunaNome));
        // The brace form builds the window from the row's register value.
        TformPesquisaCadastro janela{Cadastro(cadastro)};
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // Pending events run before measuring, so the widths read below are those after the window
        // was shown.
        QCoreApplication::processEvents();
        QTableView* grade = janela.ui->ExibeDados;
        plataforma::GradeJanelada* g = janela.grade();

        // As many statements as a grid on the same order runs to open and show its first rows.
        plataforma::GradeJanelada sozinha(formBanco->alvo());
        sozinha.setAncorasAutomaticas(false);
        sozinha.abrir(g->ordem());
        for (int r = 0; r < 30; ++r) sozinha.index(r, 0).data();
        QCOMPARE(g->leituras(), sozinha.leituras());

        // The rows in sight run from the top of the viewport to its bottom; rowAt gives -1 when
        // the viewport's bottom lies below the last row, and then the last row is used.
        const int primeira = grade->rowAt(0);
        const int ultimaVisivel = grade->rowAt(grade->viewport()->height() - 1);
        const int ultima = ultimaVisivel < 0 ? g->rowCount() - 1 : ultimaVisivel;
        // At least nine rows in sight (rows 0 to 8) means the five short rows and the wide row are
        // all measured.
        QVERIFY2(ultima >= 8, "a grade mostra as linhas do exemplo");
        const QFontMetrics fm(grade->font());
        // The forty-character cap in pixels for this grid's font.
        const int limite = plataforma::larguraDeCaracteres(grade, 40);
        int cortadas = 0;
        for (int c = 0; c < g->columnCount(); ++c) {
            if (grade->isColumnHidden(c)) continue;
            for (int r = primeira; r <= ultima; ++r) {
                const QString texto = g->index(r, c).data().toString();
                // The cell draws its text 3 pixels in from each side.
                const int precisa = qMin(fm.horizontalAdvance(texto) + 6, limite);
                // Cuts are counted and logged instead of failing at once, so one run lists every
                // clipped cell.
                if (grade->columnWidth(c) < precisa) {
                    ++cortadas;
                    qWarning("coluna %s cortou \"%s\" (%d < %d)", qPrintable(g->nomeDaColuna(c)),
                             qPrintable(texto), grade->columnWidth(c), precisa);
                }
            }
            // A longer text is cut at forty characters' width.
            if (janela.config().ajustarAoAbrir) QVERIFY(grade->columnWidth(c) <= limite);
        }
        QCOMPARE(cortadas, 0);
        // Saves a picture of the window, named after the table, to be looked at.
        teste::capturar(&janela, QStringLiteral("colunas_") + tabela.toLower());
    }

    // From the menu (browser) a click on a row only makes it current while no register window
    // exists to open it; as a picker it asks and closes.
    void cliqueNoNavegadorSemJanelaDeCadastro() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        // Browser mode, as when opened from the menu.
        janela.editar = true;
        QVERIFY(janela.FormShow());
        janela.show();
        QTableView* grade = janela.ui->ExibeDados;
        // No register window is set for clients in this case, so the click asks nothing, the
        // window stays open and row 2 only becomes current.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(2, 1)).center());
        QVERIFY(caixas.boxes.shown.isEmpty());
        QVERIFY(janela.isVisible());
        QCOMPARE(janela.ui->ExibeDados->currentIndex().row(), 2);
    }

    // A whole search with the keyboard alone: typing, Enter, Tab to another field and back.
    void pesquisaSoComOTeclado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        auto teclar = [](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), k, m); };
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("maria"));
        teclar(Qt::Key_Return);
        QCOMPARE(nomes(janela), (QStringList{QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("MARIA 50% OFF")}));
        // Back to "Pesquisar por", first item (CÓDIGO), and on to the search text again.
        for (int i = 0; i < 3; ++i) teclar(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), janela.ui->ComboCampo);
        // Home picks the first field, CÓDIGO.
        teclar(Qt::Key_Home);
        QCOMPARE(janela.ui->ComboCampo->currentText(), QStringLiteral("CÓDIGO"));
        for (int i = 0; i < 3; ++i) teclar(Qt::Key_Return);  // Enter moves on in selection boxes
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        // The letter is dropped in the code field, so the search is code 4, which is BEATRIZ.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x4"));
        teclar(Qt::Key_Return);
        QCOMPARE(nomes(janela), QStringList{QStringLiteral("BEATRIZ")});
        // The whole run shows no message.
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // A search typed, then "Relatórios" > "Exportar para planilha (CSV)..." chosen with the
    // keyboard: the file holds every row of the search (not only those the grid read), under
    // the grid's captions.
    void exportaAPesquisaPeloMenu() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        // Adds MARIA 1 to MARIA 300, so the search finds 302 rows, more than the grid reads at
        // first.
        executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300) DO BEGIN "
                                "INSERT INTO CLIENTES (CLI_NOME) VALUES ('MARIA ' || :I); I = I + 1; END END"));
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("maria"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Waits for the grid's total count, since rowCount may not yet hold the full total right
        // after the search.
        QVERIFY(janela.grade()->esperarContagem());
        QCOMPARE(janela.grade()->rowCount(), 302);

        const QString arquivo = pasta.caminho(QStringLiteral("clientes.csv"));
        // Answers the file dialog with the path inside the case's folder.
        teste::DialogoArquivo dialogo(arquivo);
        // The menu runs its own event loop, so this zero-time timer fires while it is open and
        // steers it; Up from the top wraps to the last item, the export.
        QTimer::singleShot(0, [] {
            // The menu pops up where the pointer is; the last item is reached from its top.
            QWidget* menu = QApplication::activePopupWidget();
            QVERIFY(qobject_cast<QMenu*>(menu));
            teste::capturar(menu, QStringLiteral("pesquisa_menu_relatorios"));
            QTest::keyClick(menu, Qt::Key_Up);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(janela.ui->bntRelatorios, Qt::LeftButton);
        // Waits until the export's closing message is shown.
        QTRY_COMPARE(caixas.boxes.shown.size(), 1);
        QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("302 linhas exportadas para \"%1\".")
                                              .arg(QDir::toNativeSeparators(arquivo)));
        const QList<QStringList> l = teste::lerCsv(arquivo);
        // 303 lines: a caption line plus the 302 rows.
        QCOMPARE(l.size(), 303);
        // The file's first caption is the grid's first column header.
        QCOMPARE(l[0][0], janela.grade()->headerData(0, Qt::Horizontal).toString());
        QStringList nomesNoArquivo;
        const int coluna = janela.grade()->indiceDaColuna(QStringLiteral("CLI_NOME"));
        // Names are taken from the file's CLI_NOME column, and must match every row of the grid in
        // the same order.
        for (int i = 1; i < l.size(); ++i) nomesNoArquivo << l[i][coluna];
        QCOMPARE(nomesNoArquivo, nomes(janela));
    }

    // The product search the low-stock notice opens: active products with controlled stock
    // and a minimum above zero, below it; "Exibir Todos" lists every product again.
    void produtosAbaixoDoEstoqueMinimo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ModuloExclusivo exclusivo;
        produtosDeEstoque();
        ScopedMessageBoxes caixas;
        TformPesquisaCadastro janela(Cadastro::Produtos);
        // The initial filter is set before FormShow, so the first load is already filtered and the
        // caption carries the notice's suffix.
        janela.filtroInicial = filtroEstoqueAbaixoDoMinimo();
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        QCOMPARE(nomes(janela), (QStringList{QStringLiteral("ABAIXO"), QStringLiteral("FRACAO ABAIXO"),
                                             QStringLiteral("SEM QUANTIDADE")}));
        QVERIFY(janela.windowTitle().endsWith(QStringLiteral(" - Produtos abaixo do estoque mínimo")));
        teste::capturar(&janela, QStringLiteral("produtos_abaixo_do_minimo"));
        QTest::mouseClick(janela.ui->bntTodos, Qt::LeftButton);
        QCOMPARE(janela.grade()->rowCount(), 8);
        QCOMPARE(janela.windowTitle(), janela.config().legenda);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // Every search window opens with the focus in the search text and its caption exactly as
    // given; a picture of each is kept to be looked at.
    void janelasDePesquisaAoAbrir_data() {
        QTest::addColumn<int>("cadastro");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("clientes") << int(Cadastro::Clientes) << ".:: Clientes Pesquisa ::.";
        QTest::newRow("fornecedores") << int(Cadastro::Fornecedores) << ".:: Fornecedores - Pesquisa ::.";
        QTest::newRow("funcionarios") << int(Cadastro::Funcionarios) << ".:: Funcionários Pesquisa ::.";
        QTest::newRow("produtos") << int(Cadastro::Produtos) << ".:: Tarvenco :: Produtos - Pesquisa ::.";
        QTest::newRow("servicos") << int(Cadastro::Servicos) << ".:: Tarvenco :: Serviços - Pesquisa ::.";
    }
    void janelasDePesquisaAoAbrir() {
        QFETCH(int, cadastro);
        QFETCH(QString, legenda);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ModuloExclusivo exclusivo;
        clientesDeExemplo();
        executar(QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME, FOR_DOC_FIN) VALUES ('DISTRIBUIDORA BELEZA PURA LTDA', '11222333000181')"));
        executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_FORNECEDOR, PRO_P_VAREJO) VALUES ('AMPOLA DE TRATAMENTO CAPILAR 500 ML', 1, 39.9)"));
        executar(QStringLiteral("INSERT INTO SERVICOS_GRUPO (SER_GRUPO_NOME) VALUES ('CABELO')"));
        executar(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_GRUPO, SER_PRECO) VALUES ('CORTE FEMININO COM ESCOVA', 1, 80)"));
        // Every row's sample data are inserted, so each window opens with at least one row of its
        // own.
        TformPesquisaCadastro janela{Cadastro(cadastro)};
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        QCOMPARE(janela.windowTitle(), legenda);
        // The first option box starts where the search text does: a hidden category box
        // leaves no empty space before "Pesquisar por".
        const auto* ui = janela.ui.get();
        // The first box is the category box when it is shown, and the field box otherwise.
        const QWidget* primeira = ui->caixaCategoria->isHidden() ? static_cast<QWidget*>(ui->ComboCampo) : ui->caixaCategoria;
        // That first box lines up with the left edge of the search text.
        QCOMPARE(primeira->x(), ui->TextoPesquisa->x());
        // The field's label lines up with its box.
        QCOMPARE(ui->lb_campo->x(), ui->ComboCampo->x());
        // The picture is named after the window's object name.
        teste::capturar(&janela, janela.objectName());
    }

    void exclusaoRecusadaEnquantoUmaContaUsaOCliente() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        // An account receivable for client 4 blocks deleting that client.
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) VALUES (4, CURRENT_DATE, CURRENT_TIME, 10)"));
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        tornarAtual(janela, 4);  // BEATRIZ
        // The delete is refused with a message before any question, and all four rows stay.
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Não é possível excluir porque existem contas a receber relacionadas!"));
        QCOMPARE(janela.grade()->rowCount(), 4);
        executar(QStringLiteral("DELETE FROM RECEBER"));
        // With the account removed, the first question is answered No and the second Yes.
        caixas.boxes.answers = {false, true};
        janela.bntApagarClick();  // "No" keeps the client
        QCOMPARE(janela.grade()->rowCount(), 4);
        janela.bntApagarClick();
        // Yes deletes the client, and BEATRIZ is gone from the table.
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Cliente excluído com sucesso!"));
        QSqlQuery q(formBanco->Banco());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_NOME = 'BEATRIZ'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // Deleting the only supplier empties the list; a second delete on the empty list only says
    // nothing was found.
    void exclusaoAteAUltimaLinha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME) VALUES ('DISTRIBUIDORA')"));
        ScopedMessageBoxes caixas;
        // One Yes, used by the first delete.
        caixas.boxes.answers = {true};
        TformPesquisaCadastro janela(Cadastro::Fornecedores);
        QVERIFY(janela.FormShow());
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Fornecedor excluído com sucesso!"));
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"));
        // The first employee can never be deleted.
        TformPesquisaCadastro funcionarios(Cadastro::Funcionarios);
        QVERIFY(funcionarios.FormShow());
        funcionarios.bntApagarClick();
        QVERIFY(caixas.boxes.lastText().startsWith(QStringLiteral("Não é possível excluir o funcionario 1.")));
    }

    // escolherNaPesquisa runs a modal search and returns a value only when a row is chosen.
    void seletorDevolveOEscolhidoOuNada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        // An empty register: nothing to choose.
        QTimer::singleShot(0, [] { if (QWidget* w = QApplication::activeModalWidget()) w->close(); });
        QVERIFY(!escolherNaPesquisa(Cadastro::Fornecedores, nullptr).has_value());
        clientesDeExemplo();
        caixas.boxes.answers = {true};
        // With the clients in, the timer clicks a row of the modal picker; the queued Yes confirms
        // it.
        QTimer::singleShot(0, [] {
            auto* janela = qobject_cast<TformPesquisaCadastro*>(QApplication::activeModalWidget());
            QVERIFY(janela);
            QTableView* grade = janela->ui->ExibeDados;
            // In name order row 0 is ANA MARIA SOUZA, so row 2 is JOANA D'ARC, code 2.
            janela->ExibeDadosCellClick(grade->model()->index(2, 0));  // by name: BEATRIZ, JOANA, MARIA
        });
        const auto escolhido = escolherNaPesquisa(Cadastro::Clientes, nullptr);
        QVERIFY(escolhido.has_value());
        QCOMPARE(escolhido->value(QStringLiteral("CLI_NOME")).toString(), QStringLiteral("JOANA D'ARC"));
        QCOMPARE(escolhido->value(QStringLiteral("CLI_CODIGO")).toInt(), 2);
    }

    // The register window opened from the search saves by itself and hands back the key: the
    // list is read again with its filter and shows that record current; one the filter leaves
    // out leaves the list as it was, without a word. Editing opens the current row's key.
    void registroSalvoFicaAtualNaLista() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        QList<QVariant> abertas;
        QString proximoNome;
        definirJanelaDeCadastro(Cadastro::Clientes, [&](QWidget* pai, const QVariant& chave) -> std::optional<QVariant> {
            abertas << chave;
            // Opened from anything but a search window, it saves nothing.
            if (!qobject_cast<TformPesquisaCadastro*>(pai)) return std::nullopt;
            if (proximoNome.isEmpty()) return std::nullopt;  // closed without saving
            // With a key it renames that client and returns the same key; with a null key it
            // inserts and returns the new code.
            if (!chave.isNull()) {
                sql::executar(TformBanco::CONEXAO_BANCO, QStringLiteral("UPDATE CLIENTES SET CLI_NOME = :n WHERE CLI_CODIGO = :c"),
                              {{QStringLiteral("n"), proximoNome}, {QStringLiteral("c"), chave}});
                return chave;
            }
            return sql::inserirRetornando(TformBanco::CONEXAO_BANCO,
                                          QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES (:n) RETURNING CLI_CODIGO"),
                                          {{QStringLiteral("n"), proximoNome}});
        });
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        janela.editar = true;
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // Browser mode enables the register button.
        QVERIFY(janela.ui->bntCadastrar->isEnabled());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("maria"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(nomes(janela), (QStringList{QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("MARIA 50% OFF")}));

        // The new client contains MARIA, so it joins the filtered list after a re-read and becomes
        // current: code 5 after the four samples, row 2 in code order.
        proximoNome = QStringLiteral("NOVA MARIA");
        QTest::mouseClick(janela.ui->bntCadastrar, Qt::LeftButton);
        // The register button opens the window with a null key.
        QVERIFY(abertas.last().isNull());
        QCOMPARE(nomes(janela), (QStringList{QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("MARIA 50% OFF"),
                                             QStringLiteral("NOVA MARIA")}));  // by code
        QCOMPARE(janela.chaveAtual().toInt(), 5);
        QCOMPARE(janela.ui->ExibeDados->currentIndex().row(), 2);

        // A new record outside the filter: the list and its current row stay.
        proximoNome = QStringLiteral("CARLA");
        QTest::mouseClick(janela.ui->bntCadastrar, Qt::LeftButton);
        QCOMPARE(nomes(janela).size(), 3);
        QCOMPARE(janela.chaveAtual().toInt(), 5);
        QCOMPARE(sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 6);

        // Editing hands over the current row's key; the renamed row shows renamed, current.
        tornarAtual(janela, 1);
        proximoNome = QStringLiteral("ANA MARIA SOUZA LIMA");
        QTest::mouseClick(janela.ui->bntEditar, Qt::LeftButton);
        QCOMPARE(abertas.last().toInt(), 1);
        QCOMPARE(janela.chaveAtual().toInt(), 1);
        QCOMPARE(janela.grade()->valor(janela.ui->ExibeDados->currentIndex().row(), QStringLiteral("CLI_NOME")).toString(),
                 QStringLiteral("ANA MARIA SOUZA LIMA"));
        // Closed without saving: nothing moves.
        proximoNome.clear();
        // With no next name the window closes unsaved, and client 3 stays current.
        tornarAtual(janela, 3);
        QTest::mouseClick(janela.ui->bntEditar, Qt::LeftButton);
        QCOMPARE(abertas.last().toInt(), 3);
        QCOMPARE(janela.chaveAtual().toInt(), 3);
        QVERIFY(caixas.boxes.shown.isEmpty());
        definirJanelaDeCadastro(Cadastro::Clientes, {});
    }

    // A register of thousands of clients opens reading windows of rows, not the whole
    // listing; after scrolling to the end the picker hands back the record of the row chosen.
    void listaGrandeLeJanelasEEscolheDepoisDeRolar() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int total = 5000;
        teste::executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE) VALUES ('CLIENTE ' || LPAD(MOD(:I * 7919, %1), 5, '0'), "
            "'CIDADE ' || :I); I = I + 1; END END").arg(total));
        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {true};
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        plataforma::GradeJanelada* g = janela.grade();
        // At most four reads on opening.
        QVERIFY(g->leituras() <= 4);
        // The windows held in memory cover less than a quarter of the 5000 rows.
        QVERIFY(g->janelasEmMemoria() * plataforma::GradeJanelada::linhasPorJanela < total / 4);
        // After the count arrives the grid reports all 5000 rows, with row 0 current.
        QVERIFY(g->esperarContagem());
        QCOMPARE(g->rowCount(), total);
        QCOMPARE(janela.ui->ExibeDados->currentIndex().row(), 0);
        QCOMPARE(g->valor(0, QStringLiteral("CLI_NOME")).toString(), QStringLiteral("CLIENTE 00000"));
        // To the end with the keyboard, in the grid.
        janela.ui->ExibeDados->setFocus();
        QCOMPARE(QApplication::focusWidget(), janela.ui->ExibeDados);
        // Ctrl+End moves to the last row, 4999.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        const int ultima = janela.ui->ExibeDados->currentIndex().row();
        QCOMPARE(ultima, total - 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        // Jumping to the end keeps the memory bound; the windows read on the way are not all kept.
        QVERIFY(g->janelasEmMemoria() * plataforma::GradeJanelada::linhasPorJanela < total / 4);
        const int linha = janela.ui->ExibeDados->currentIndex().row();
        QCOMPARE(g->valor(linha, QStringLiteral("CLI_NOME")).toString(), QStringLiteral("CLIENTE 04998"));
        // The slot is called directly with the current index, which asks about CLIENTE 04998 and,
        // with Yes, accepts.
        janela.ExibeDadosCellClick(janela.ui->ExibeDados->currentIndex());
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Deseja selecionar o cliente CLIENTE 04998?"));
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        const auto escolhido = janela.registroEscolhido();
        QVERIFY(escolhido.has_value());
        // The chosen record's code and city must match the row in the table with that name.
        const QVariant codigo = sql::valor(TformBanco::CONEXAO_BANCO,
                                           QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES WHERE CLI_NOME = 'CLIENTE 04998'"));
        QCOMPARE(escolhido->value(QStringLiteral("CLI_CODIGO")), codigo);
        QCOMPARE(escolhido->value(QStringLiteral("CLI_CIDADE")).toString(),
                 QStringLiteral("CIDADE %1").arg(codigo.toInt()));
    }

    void semPermissaoNadaAbre() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The checker refuses only "PesquisarClientes".
        definirVerificadorDePermissao([](const QString& a) { return a != QLatin1String("PesquisarClientes"); });
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        // Without the permission FormShow returns false after showing the message, and the grid is
        // never opened.
        QVERIFY(!janela.FormShow());
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você não tem permissão para executar esta ação."));
        QVERIFY(!janela.grade()->aberta());
    }

    void gruposDeClientes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VIP')"));
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('ASSINANTES')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO) VALUES ('ANA', 1)"));
        ScopedMessageBoxes caixas;
        // Group windows use a name box and a grid of their own.
        TformGruposCadastro janela(Grupo::Clientes);
        QVERIFY(janela.FormShow());
        janela.show();
        // Missing setting: created empty, the designed default (name) stays.
        QCOMPARE(janela.ui->ComboCampo->currentText(), QStringLiteral("NOME"));
        // The first row in name order is ASSINANTES, ahead of VIP.
        QCOMPARE(janela.ui->nome->text(), QStringLiteral("ASSINANTES"));  // ordered by name
        // Adding and leaving without saving leaves nothing behind.
        QTest::mouseClick(janela.ui->bntAdicionar, Qt::LeftButton);
        QTest::keyClicks(janela.ui->nome, QStringLiteral("novo"));
        QVERIFY(janela.ui->bntSalvar->isEnabled());
        // Closing with an unsaved new group writes nothing: still two groups.
        janela.close();
        QSqlQuery q(formBanco->Banco());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM CLIENTES_GRUPO")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);

        TformGruposCadastro outra(Grupo::Clientes);
        QVERIFY(outra.FormShow());
        outra.show();
        QTest::mouseClick(outra.ui->bntAdicionar, Qt::LeftButton);
        QTest::keyClicks(outra.ui->nome, QStringLiteral("fidelidade"));
        // The saved name is stored in upper case, under code 3.
        QTest::mouseClick(outra.ui->bntSalvar, Qt::LeftButton);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Dados salvos com sucesso!"));
        QVERIFY(q.exec(QStringLiteral("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO WHERE CLI_GRUPO_ID = 3")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("FIDELIDADE"));
        // The group a client uses is not deleted; once the client moves, it is.
        QVERIFY(outra.dados()->locate(QStringLiteral("CLI_GRUPO_ID"), 1));
        outra.bntExcluirClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Não é possível excluir. Pois existem clientes cadastrados com este grupo."));
        // With ANA moved to group 2, the Yes lets group 1 be deleted.
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_GRUPO = 2"));
        caixas.boxes.answers = {true};
        outra.bntExcluirClick();
        QVERIFY(!outra.dados()->locate(QStringLiteral("CLI_GRUPO_ID"), 1));
        // Searching by code accepts digits only, typed or pasted.
        outra.ui->ComboCampo->setCurrentIndex(0);
        // The focus can be checked only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        QCOMPARE(QApplication::focusWidget(), outra.ui->TextoPesquisa);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x3"));
        // The letter is dropped, keeping 3, and Enter finds one group.
        QCOMPARE(outra.ui->TextoPesquisa->text(), QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(outra.dados()->recordCount(), 1);
        outra.ui->TextoPesquisa->clear();
        // Pasting a text with letters and signs keeps only its digit.
        QApplication::clipboard()->setText(QStringLiteral("n.º 3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(outra.ui->TextoPesquisa->text(), QStringLiteral("3"));
    }

    // A group saved from the window becomes the current row wherever its name sorts, its name
    // box shows it, and deleting acts on that group, found by its code.
    void grupoSalvoFicaAtualEExcluidoPelaChave() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // ALFA gets code 1 and GAMA code 2, so a saved BETA gets code 3 and sorts between them.
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('ALFA')"));
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('GAMA')"));
        ScopedMessageBoxes caixas;
        TformGruposCadastro janela(Grupo::Clientes);
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(janela.ui->nome->maxLength(), 50);  // 25 characters, counted as characters
        QTest::mouseClick(janela.ui->bntAdicionar, Qt::LeftButton);
        // Add moves the focus to an empty name box.
        QCOMPARE(QApplication::focusWidget(), janela.ui->nome);
        QVERIFY(janela.ui->nome->text().isEmpty());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("beta"));
        QTest::mouseClick(janela.ui->bntSalvar, Qt::LeftButton);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Dados salvos com sucesso!"));
        QCOMPARE(janela.ui->nome->text(), QStringLiteral("BETA"));
        // The code box shows the new key padded to three digits, and the grid moves to BETA's row,
        // row 1.
        QCOMPARE(janela.ui->codigo->text(), QStringLiteral("003"));
        QCOMPARE(janela.ui->DBGrid1->currentIndex().row(), 1);  // ALFA, BETA, GAMA
        QCOMPARE(janela.grade()->chaveAtual().toInt(), 3);
        caixas.boxes.answers = {true};
        // The Yes deletes the current group by its key, leaving ALFA and GAMA.
        janela.bntExcluirClick();
        QSqlQuery q(formBanco->Banco());
        QVERIFY(q.exec(QStringLiteral("SELECT LIST(N, ',') FROM (SELECT CLI_GRUPO_NOME AS N FROM CLIENTES_GRUPO ORDER BY 1)")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ALFA,GAMA"));
        teste::capturar(&janela, QStringLiteral("gruposAposExcluir"));
    }

    // A name of 25 characters is what the column holds, counted as characters: an emoji is
    // one. A search by a text longer than any name finds nothing without an error.
    void nomeDeGrupoContaCaracteres() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        TformGruposCadastro janela(Grupo::Clientes);
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        QTest::mouseClick(janela.ui->bntAdicionar, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), janela.ui->nome);
        const QString emoji = QString::fromUtf8("\xF0\x9F\x92\x85");  // nail polish
        QTest::keyClicks(QApplication::focusWidget(), QString(24, QLatin1Char('A')));
        // Sends the emoji as one key press that carries its text, with key code 0.
        auto digitarEmoji = [&] {
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
            QApplication::sendEvent(QApplication::focusWidget(), &tecla);
        };
        digitarEmoji();
        digitarEmoji();  // a 26th character is refused
        // The second emoji was refused, so the box holds the 24 letters and one emoji.
        QCOMPARE(janela.ui->nome->text(), QString(24, QLatin1Char('A')) + emoji);
        QTest::mouseClick(janela.ui->bntSalvar, Qt::LeftButton);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Dados salvos com sucesso!"));
        QSqlQuery q(formBanco->Banco());
        QVERIFY(q.exec(QStringLiteral("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO")));
        QVERIFY(q.next());
        // The name is stored whole, emoji included.
        QCOMPARE(q.value(0).toString(), QString(24, QLatin1Char('A')) + emoji);
        // Searching by the whole name, and by a longer text.
        caixas.boxes.clear();
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        QTest::keyClicks(QApplication::focusWidget(), QString(24, QLatin1Char('A')));
        digitarEmoji();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Searching by the whole name finds the one group.
        QCOMPARE(janela.dados()->recordCount(), 1);
        // One more letter makes the text longer than any name: it finds nothing and shows no
        // error.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("B"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(janela.dados()->recordCount(), 0);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // Each label sits right above its box, and the captions are exactly the windows' own.
    void janelasDeGruposAoAbrir_data() {
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("clientes") << int(Grupo::Clientes) << ".:: Grupos de Clientes ::.";
        QTest::newRow("servicos") << int(Grupo::Servicos) << ".:: Tarvenco :: Grupos de Serviços ::.";
    }
    void janelasDeGruposAoAbrir() {
        QFETCH(int, grupo);
        QFETCH(QString, legenda);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ModuloExclusivo exclusivo;
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('CLIENTES VIP')"));
        executar(QStringLiteral("INSERT INTO SERVICOS_GRUPO (SER_GRUPO_NOME) VALUES ('CABELO E ESCOVA')"));
        TformGruposCadastro janela{Grupo(grupo)};
        QVERIFY(janela.FormShow());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(QApplication::focusWidget(), janela.ui->TextoPesquisa);
        QCOMPARE(janela.windowTitle(), legenda);
        // The gap from a label's bottom edge to its box's top, both mapped into the window's
        // coordinates; under 12 pixels counts as right above.
        auto distancia = [&](QWidget* rotulo, QWidget* caixa) {
            return caixa->mapTo(&janela, QPoint()).y() - rotulo->mapTo(&janela, QPoint(0, rotulo->height())).y();
        };
        QVERIFY2(distancia(janela.ui->lb_campo, janela.ui->ComboCampo) < 12, "Campo longe da sua caixa");
        QVERIFY2(distancia(janela.ui->lb_texto, janela.ui->TextoPesquisa) < 12, "texto longe da sua caixa");
        teste::capturar(&janela, janela.objectName());
    }
};

VORN_TEST_MAIN(TestePesquisa)
#include "tst_pesquisa.moc"
