/*
 * Tests the clients search and the register pickers built on it, first as pure SQL assembly and
 * then through real windows driven as a user would. montarPesquisa and montarListarTodos turn a
 * field label, typed text, group and direction into a parameterised statement and bound values,
 * which comandoDaPesquisa runs on the shared formBanco->qClientes dataset. The window tests each
 * open a fresh database with teste::PastaPrograma and insert sample rows, so the codes 1 to 4
 * follow insertion order. ScopedMessageBoxes captures every message and answers confirmations from
 * its answers list, in order.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include "ConfigPesquisa.h"
#include "Permissoes.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uGruposCadastro.h"
#include "uModuloClientesPesquisa.h"
#include "uPesquisaCadastro.h"
#include "ui_uGruposCadastro.h"
#include "ui_uPesquisaCadastro.h"

using namespace cadastros;
using plataforma::ScopedMessageBoxes;

using teste::executar;

class TestePesquisa : public QObject {
    Q_OBJECT

    static QStringList nomes(plataforma::Dataset* d) {
        // Collects CLI_NOME of each row in dataset order. fetchAll runs first so that fetchedCount
        // covers every row, not only those fetched so far.
        QStringList out;
        d->fetchAll();
        for (int i = 0; i < d->fetchedCount(); ++i) out << d->value(i, QStringLiteral("CLI_NOME")).toString();
        return out;
    }
    // Group 1 is VIP, and the clients get codes 1 to 4 in this order: ANA, JOANA, MARIA, BEATRIZ.
    // Each row covers an edge case: an apostrophe doubled inside the SQL literal, a literal %, two
    // 29 February birthdays in different years, a salary with decimals and a client with no group
    // or date.
    static void clientesDeExemplo() {
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VIP')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO, CLI_NASCIMENTO, CLI_SALARIO) VALUES ('ANA MARIA SOUZA', 1, '2000-02-29', 1500.5)"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO, CLI_NASCIMENTO) VALUES ('JOANA D''ARC', 1, '1990-03-01')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES ('MARIA 50% OFF', '1984-02-29')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('BEATRIZ')"));
    }

private slots:
    // Runs before every test. The empty checker keeps the denying checker set in
    // semPermissaoNadaAbre from reaching later tests.
    void init() { definirVerificadorDePermissao({}); }

    // campo is the field label as the combo shows it. grupo 0 adds no group filter. direcao may be
    // empty or lower case, and the expected SQL still says ASC.
    void comandoDaPesquisa_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QString>("direcao");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("encontrados");
        const QString base = QStringLiteral("SELECT * FROM CLIENTES WHERE ");
        // Both names that contain MARIA anywhere are found, ordered by code because the order
        // label passed is CÓDIGO.
        QTest::newRow("contém") << "NOME/RAZÃO SOCIAL" << "MARIA" << 0 << "ASC"
            << base + "CLI_NOME LIKE :texto ESCAPE '\\' ORDER BY CLI_CODIGO ASC"
            << QStringList{"ANA MARIA SOUZA", "MARIA 50% OFF"};
        // A group other than 0 adds the CLI_GRUPO condition. BEATRIZ has no group and MARIA 50%
        // OFF is outside group 1, so only ANA remains. DESC is kept as given.
        QTest::newRow("categoria") << "NOME/RAZÃO SOCIAL" << "MARIA" << 1 << "DESC"
            << base + "CLI_NOME LIKE :texto ESCAPE '\\' AND CLI_GRUPO = :grupo ORDER BY CLI_CODIGO DESC"
            << QStringList{"ANA MARIA SOUZA"};
        // The apostrophe reaches the database only as a bound value, so it needs no quoting. An
        // empty direction falls back to ASC.
        QTest::newRow("apóstrofo") << "NOME/RAZÃO SOCIAL" << "D'ARC" << 0 << ""
            << base + "CLI_NOME LIKE :texto ESCAPE '\\' ORDER BY CLI_CODIGO ASC" << QStringList{"JOANA D'ARC"};
        // The % is escaped with the backslash that the ESCAPE clause declares. Only the name
        // holding a literal "50%" matches.
        QTest::newRow("porcentagem") << "NOME/RAZÃO SOCIAL" << "50%" << 0 << "asc"
            << base + "CLI_NOME LIKE :texto ESCAPE '\\' ORDER BY CLI_CODIGO ASC" << QStringList{"MARIA 50% OFF"};
        // As a wildcard, A_A would match the "ANA" inside ANA MARIA SOUZA and JOANA. The empty
        // result shows the underscore is escaped as well.
        QTest::newRow("sublinhado literal") << "NOME/RAZÃO SOCIAL" << "A_A" << 0 << "ASC"
            << base + "CLI_NOME LIKE :texto ESCAPE '\\' ORDER BY CLI_CODIGO ASC" << QStringList{};
        // The code field compares with equality instead of LIKE, so "1" finds only client 1.
        QTest::newRow("código igual") << "CÓDIGO" << "1" << 0 << "ASC"
            << base + "CLI_CODIGO = :texto ORDER BY CLI_CODIGO ASC" << QStringList{"ANA MARIA SOUZA"};
        // Only day and month are compared. 2027-02-28 yields day 28 and month 2, and no sample is
        // born on 28/02, so the 29/02 birthdays are not matched by a neighbouring day.
        QTest::newRow("aniversário 29/02") << "DT. NASCIMENTO" << "2027-02-28" << 0 << "ASC"
            << base + "((EXTRACT(DAY FROM CLI_NASCIMENTO) = :dia) AND (EXTRACT(MONTH FROM CLI_NASCIMENTO) = :mes)) ORDER BY CLI_CODIGO ASC"
            << QStringList{};
        // Day 29 and month 2 match both 2000-02-29 and 1984-02-29, whatever year was typed.
        QTest::newRow("aniversário qualquer ano") << "DT. NASCIMENTO" << "2028-02-29" << 0 << "ASC"
            << base + "((EXTRACT(DAY FROM CLI_NASCIMENTO) = :dia) AND (EXTRACT(MONTH FROM CLI_NASCIMENTO) = :mes)) ORDER BY CLI_CODIGO ASC"
            << QStringList{"ANA MARIA SOUZA", "MARIA 50% OFF"};
        // The text "1500.50" is bound and compared with the stored 1500.5, and ANA matches.
        QTest::newRow("valor com ponto") << "SALÁRIO" << "1500.50" << 0 << "ASC"
            << base + "CLI_SALARIO = :texto ORDER BY CLI_CODIGO ASC" << QStringList{"ANA MARIA SOUZA"};
    }
    // First the statement text alone is checked, then it is run against the sample data. Each
    // entry of c.valores is bound by its placeholder name on the shared qClientes dataset.
    void comandoDaPesquisa() {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(int, grupo);
        QFETCH(QString, direcao);
        QFETCH(QString, sql);
        QFETCH(QStringList, encontrados);
        // The order label passed here is CÓDIGO, which is why every expected statement ends in
        // ORDER BY CLI_CODIGO.
        const ConsultaPesquisa c = montarPesquisa(configPesquisa(Cadastro::Clientes), campo, texto, grupo,
                                                  QStringLiteral("CÓDIGO"), direcao);
        QCOMPARE(c.sql, sql);
        QVERIFY(!c.sql.contains(texto));  // the text never enters the statement
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        plataforma::Dataset* d = formBanco->qClientes;
        d->setSql(c.sql);
        for (auto it = c.valores.cbegin(); it != c.valores.cend(); ++it) d->bindValue(it.key(), it.value());
        d->open();
        QCOMPARE(nomes(d), encontrados);
        // The bindings are cleared because qClientes is shared, so values left on it would reach
        // the next data row.
        d->clearBindings();
    }

    // Inputs that cannot match are caught before any SQL runs. An 11-digit code is flagged
    // semResultado, and an impossible date fills erro.
    void textoQueNaoPodeCasar() {
        const ConfigPesquisa& c = configPesquisa(Cadastro::Clientes);
        QVERIFY(montarPesquisa(c, QStringLiteral("CÓDIGO"), QStringLiteral("99999999999"), 0, {}, {}).semResultado);
        QVERIFY(!montarPesquisa(c, QStringLiteral("DT. CADASTRO"), QStringLiteral("2026-13-45"), 0, {}, {}).erro.isEmpty());
        // Listing everything keeps no WHERE clause, and the order label maps to its column.
        QCOMPARE(montarListarTodos(c, QStringLiteral("NOME/RAZÃO SOCIAL"), QStringLiteral("DESC")),
                 QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME DESC"));
        // The order column comes from the window's own list, never from typed text.
        QCOMPARE(montarListarTodos(c, QStringLiteral("CLI_NOME; DROP TABLE CLIENTES"), QStringLiteral("ASC")),
                 QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO ASC"));
    }

    // The first opening stores three CONFIGURACOES rows named with the formClientesPesquisa_
    // prefix, for field, order and direction. The second opening must show the values written into
    // those rows.
    void padroesCriadosNaPrimeiraAberturaELidosNaSeguinte() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        {
            // The inner scope destroys the first window before the settings are counted.
            TformModuloClientesPesquisa janela;
            QVERIFY(janela.FormShow());
            QCOMPARE(janela.ui->ComboCampo->currentText(), QStringLiteral("NOME/RAZÃO SOCIAL"));
            QCOMPARE(janela.ui->ComboOrdenar->currentText(), QStringLiteral("CÓDIGO"));
        }
        QSqlQuery q(formBanco->Banco());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES WHERE DESCRICAO = 'DESCRICAO-FACILITA-PESQUISA' AND CHAVE STARTING WITH 'formClientesPesquisa_'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        executar(QStringLiteral("UPDATE CONFIGURACOES SET VALOR = 'DT. NASCIMENTO' WHERE CHAVE = 'formClientesPesquisa_CAMPO'"));
        executar(QStringLiteral("UPDATE CONFIGURACOES SET VALOR = 'CIDADE' WHERE CHAVE = 'formClientesPesquisa_ORDENAR'"));
        executar(QStringLiteral("UPDATE CONFIGURACOES SET VALOR = 'DESC' WHERE CHAVE = 'formClientesPesquisa_FORMA'"));
        // Closed before the second window opens, so the settings are read after the UPDATEs.
        formBanco->qConfiguracoes->close();
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        QCOMPARE(janela.ui->ComboCampo->currentText(), QStringLiteral("DT. NASCIMENTO"));
        QCOMPARE(janela.ui->ComboOrdenar->currentText(), QStringLiteral("CIDADE"));
        QCOMPARE(janela.ui->ComboFOdernacao->currentText(), QStringLiteral("DESC"));
        QVERIFY(janela.ui->PesquisaData->isHidden());  // until the user changes the field
    }

    // Opens the picker with the sample data and searches by name, code and date. The single true
    // answer is used by the selection confirmation.
    void pesquisaComoUmUsuario() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {true};
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        janela.show();
        // On opening, all four clients are listed.
        QCOMPARE(janela.ui->ExibeDados->model()->rowCount(), 4);
        // Item 1 of the group combo joins the group code and name.
        QCOMPARE(janela.findChild<QComboBox*>(QStringLiteral("clientes_grupos"))->itemText(1), QStringLiteral("1 - VIP"));
        QLineEdit* texto = janela.ui->TextoPesquisa->lineEdit();
        texto->setFocus();
        QTest::keyClicks(texto, QStringLiteral("maria"));
        QCOMPARE(texto->text(), QStringLiteral("MARIA"));  // typed in upper case
        // Return runs the search. MARIA matches ANA (code 1) and MARIA 50% OFF (code 3), and no
        // message is shown.
        QTest::keyClick(texto, Qt::Key_Return);
        QCOMPARE(janela.ui->ExibeDados->model()->rowCount(), 2);
        QVERIFY(caixas.boxes.shown.isEmpty());
        // Clicking a row asks, and the picker closes on Yes with that row current.
        QTableView* grade = janela.ui->ExibeDados;
        // The grid's column is taken from the dataset's field index, so the click lands on the
        // name cell.
        const int colNome = formBanco->qClientes->fieldIndex(QStringLiteral("CLI_NOME"));
        // Row 1 is MARIA 50% OFF, the second of the two matches in code order.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(1, colNome)).center());
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Deseja selecionar o cliente MARIA 50% OFF?"));
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(formBanco->qClientes->text(QStringLiteral("CLI_NOME")), QStringLiteral("MARIA 50% OFF"));

        // Letters in a digits field are not typed; an empty search only explains.
        janela.ui->ComboCampo->setCurrentText(QStringLiteral("CÓDIGO"));
        // With the code field chosen, the letters are filtered out as they are typed.
        QTest::keyClicks(texto, QStringLiteral("a1b2"));
        QCOMPARE(texto->text(), QStringLiteral("12"));
        texto->clear();
        // An empty search only shows the message and runs nothing.
        QTest::keyClick(texto, Qt::Key_Return);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você tem que digitar algo no campo de pesquisa!"));
        // A date field shows the calendar over the search text.
        janela.ui->ComboCampo->setCurrentText(QStringLiteral("DT. NASCIMENTO"));
        QVERIFY(!janela.ui->PesquisaData->isHidden());
        // Choosing a date writes it in ISO form into the search text.
        janela.ui->PesquisaData->setDate(QDate(2024, 2, 29));
        QCOMPARE(janela.ui->TextoPesquisa->currentText(), QStringLiteral("2024-02-29"));
        QTest::mouseClick(janela.ui->bntPesquisar, Qt::LeftButton);
        // 29/02 finds ANA and MARIA 50% OFF, and the button runs the same search as Return.
        QCOMPARE(janela.ui->ExibeDados->model()->rowCount(), 2);
        QTest::mouseClick(janela.ui->bntTodos, Qt::LeftButton);
        QCOMPARE(janela.ui->ExibeDados->model()->rowCount(), 4);
    }

    // Client 4 is BEATRIZ. One receivable row referring to her must block her deletion.
    void exclusaoRecusadaEnquantoUmaContaUsaOCliente() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientesDeExemplo();
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) VALUES (4, CURRENT_DATE, CURRENT_TIME, 10)"));
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        QVERIFY(janela.FormShow());
        // locate makes BEATRIZ the current row, which is the row bntApagarClick acts on.
        QVERIFY(formBanco->qClientes->locate(QStringLiteral("CLI_NOME"), QStringLiteral("BEATRIZ")));
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Não é possível excluir porque existem contas a receber relacionadas!"));
        QCOMPARE(formBanco->qClientes->recordCount(), 4);
        executar(QStringLiteral("DELETE FROM RECEBER"));
        // The answers are used in order: the first delete is declined and the second confirmed.
        caixas.boxes.answers = {false, true};
        janela.bntApagarClick();  // "No" keeps the client
        QCOMPARE(formBanco->qClientes->recordCount(), 4);
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Cliente excluído com sucesso!"));
        QSqlQuery q(formBanco->Banco());
        // The database is checked directly, not the dataset.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_NOME = 'BEATRIZ'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // The generic register window is used for suppliers. The true answer confirms the first
    // delete, after which the register is empty.
    void exclusaoAteAUltimaLinha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME) VALUES ('DISTRIBUIDORA')"));
        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {true};
        TformPesquisaCadastro janela(Cadastro::Fornecedores);
        QVERIFY(janela.FormShow());
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Fornecedor excluído com sucesso!"));
        // Deleting again on the empty register only shows the no-results message.
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"));
        // The first employee can never be deleted.
        TformPesquisaCadastro funcionarios(Cadastro::Funcionarios);
        QVERIFY(funcionarios.FormShow());
        funcionarios.bntApagarClick();
        // Only the start of the message is compared.
        QVERIFY(caixas.boxes.lastText().startsWith(QStringLiteral("Não é possível excluir o funcionario 1.")));
    }

    // escolherNaPesquisa blocks in a modal window. Each singleShot(0) runs once that modal loop is
    // spinning, closing the window or clicking a row.
    void seletorDevolveOEscolhidoOuNada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        // An empty register: nothing to choose.
        QTimer::singleShot(0, [] { if (QWidget* w = QApplication::activeModalWidget()) w->close(); });
        // Closing without a choice yields an empty optional.
        QVERIFY(!escolherNaPesquisa(Cadastro::Fornecedores, nullptr).has_value());
        clientesDeExemplo();
        caixas.boxes.answers = {true};
        QTimer::singleShot(0, [] {
            auto* janela = qobject_cast<TformPesquisaCadastro*>(QApplication::activeModalWidget());
            QVERIFY(janela);
            QTableView* grade = janela->ui->ExibeDados;
            // The grid is ordered by name: ANA at index 0, BEATRIZ at 1, JOANA at 2. The true
            // answer confirms the choice.
            janela->ExibeDadosCellClick(grade->model()->index(2, 0));  // by name: BEATRIZ, JOANA, MARIA
        });
        const auto escolhido = escolherNaPesquisa(Cadastro::Clientes, nullptr);
        QVERIFY(escolhido.has_value());
        QCOMPARE(escolhido->value(QStringLiteral("CLI_NOME")).toString(), QStringLiteral("JOANA D'ARC"));
        // JOANA D'ARC was the second client inserted, so her code is 2.
        QCOMPARE(escolhido->value(QStringLiteral("CLI_CODIGO")).toInt(), 2);
    }

    void semPermissaoNadaAbre() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Only the PesquisarClientes action is denied.
        definirVerificadorDePermissao([](const QString& a) { return a != QLatin1String("PesquisarClientes"); });
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa janela;
        QVERIFY(!janela.FormShow());
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você não tem permissão para executar esta ação."));
        // A refused opening leaves the shared dataset closed.
        QVERIFY(!formBanco->qClientes->isOpen());
    }

    // Groups 1 VIP and 2 ASSINANTES, with ANA in group 1.
    void gruposDeClientes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VIP')"));
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('ASSINANTES')"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO) VALUES ('ANA', 1)"));
        ScopedMessageBoxes caixas;
        TformGruposCadastro janela(Grupo::Clientes);
        QVERIFY(janela.FormShow());
        janela.show();
        // Missing setting: created empty, the designed default (name) stays.
        QCOMPARE(janela.ui->ComboCampo->currentText(), QStringLiteral("NOME"));
        // The first row shown is ASSINANTES, the earlier name alphabetically.
        QCOMPARE(janela.ui->nome->text(), QStringLiteral("ASSINANTES"));  // ordered by name
        // Adding and leaving without saving leaves nothing behind.
        QTest::mouseClick(janela.ui->bntAdicionar, Qt::LeftButton);
        QTest::keyClicks(janela.ui->nome, QStringLiteral("novo"));
        QVERIFY(janela.ui->bntSalvar->isEnabled());
        // Closing with the new row unsaved must not insert it, so the count stays 2.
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
        QTest::mouseClick(outra.ui->bntSalvar, Qt::LeftButton);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Dados salvos com sucesso!"));
        // The saved group gets code 3 and is stored in upper case.
        QVERIFY(q.exec(QStringLiteral("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO WHERE CLI_GRUPO_ID = 3")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("FIDELIDADE"));
        // The group a client uses is not deleted; once the client moves, it is.
        QVERIFY(outra.dados()->locate(QStringLiteral("CLI_GRUPO_ID"), 1));
        outra.bntExcluirClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Não é possível excluir. Pois existem clientes cadastrados com este grupo."));
        // Once ANA moves to group 2, group 1 is free, and the true answer confirms its deletion.
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_GRUPO = 2"));
        caixas.boxes.answers = {true};
        outra.bntExcluirClick();
        QVERIFY(!outra.dados()->locate(QStringLiteral("CLI_GRUPO_ID"), 1));
        // Searching by code accepts digits only.
        outra.ui->ComboCampo->setCurrentIndex(0);
        // Index 0 is the code field, so the x is dropped and only 3 is typed.
        QTest::keyClicks(outra.ui->TextoPesquisa, QStringLiteral("x3"));
        QCOMPARE(outra.ui->TextoPesquisa->text(), QStringLiteral("3"));
        QTest::keyClick(outra.ui->TextoPesquisa, Qt::Key_Return);
        // The search by code 3 finds exactly the group just saved.
        QCOMPARE(outra.dados()->recordCount(), 1);
    }
};

VORN_TEST_MAIN(TestePesquisa)
#include "tst_pesquisa.moc"
