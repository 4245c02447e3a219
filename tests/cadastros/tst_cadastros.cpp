/*
 * Drives the client, supplier, employee, product and service register windows the way a user does,
 * with keystrokes, clicks and scripted message boxes, then reads back what reached the database
 * through the main connection. Each window test creates a teste::PastaPrograma and calls conectar
 * before anything else, and opens windows with abrirNaTela so that keys reach real, focused
 * widgets. The rules behind the windows are tested first as plain functions: trade name, markup,
 * credit limit and employee checks. Work by another workstation is staged by writing through
 * executar, or through a second named connection, between opening a window and saving it. The last
 * tests call the same rules without a window: records as values, groups, and the list of payers.
 */
#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <cmath>

#include "DialogoArquivo.h"
#include "OutraConexao.h"
#include "GradeDados.h"
#include "Grupos.h"
#include "Notifier.h"
#include "Recusa.h"
#include "Registros.h"
#include "CamposLigados.h"
#include "Cadastros.h"
#include "ConfigLocal.h"
#include "Consultas.h"
#include "Permissoes.h"
#include "RegrasCadastro.h"
#include "Senhas.h"
#include "TestePrograma.h"
#include "funcaoPegaConfig.h"
#include "funcaoResizeBitmap.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uModuloClientesCadastro.h"
#include "uModuloFornecedoresCadastro.h"
#include "uModuloFuncionariosCadastro.h"
#include "uPesquisaCadastro.h"
#include "uProdutosCadastro.h"
#include "uServicosCadastro.h"
#include "uSenhaInicial.h"
#include "ui_uModuloClientesCadastro.h"
#include "ui_uModuloFornecedoresCadastro.h"
#include "ui_uModuloFuncionariosCadastro.h"
#include "ui_uPesquisaCadastro.h"
#include "ui_uProdutosCadastro.h"
#include "ui_uServicosCadastro.h"

using namespace cadastros;
using plataforma::ScopedMessageBoxes;
using Kind = plataforma::MessageBoxes::Kind;
using teste::executar;

namespace {

// Reads one value through TformBanco::CONEXAO_BANCO, the connection the windows write through, so
// every check sees the rows the windows stored.
QVariant valor(const QString& sql) { return sql::valor(TformBanco::CONEXAO_BANCO, sql); }
// The table name is pasted into the SQL text, so callers here pass only fixed table names; the
// count comes back through QVariant::toInt.
int contar(const QString& tabela) { return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt(); }

// Shows a register window as the user gets it: on screen, active, on its first box.
template <typename Janela>
bool abrirNaTela(Janela& janela, const QVariant& chave = {}) {
    // A window that refuses its key returns false here, and every caller wraps the call in
    // QVERIFY, so the test stops before typing into a window that never opened.
    if (!janela.abrir(chave)) return false;
    janela.show();
    // Key events go to QApplication::focusWidget(), and the window's first box holds the focus
    // only once the window is active. Waiting for activation here keeps the first digitar from
    // landing on no widget at all.
    QApplication::setActiveWindow(&janela);
    return QTest::qWaitForWindowActive(&janela);
}

// Sends the text to whichever widget has the focus, so each call depends on the focus the test has
// just set or checked.
void digitar(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }
// Leaving a box is what triggers the checks a window runs on exit. The repeated-name warning, the
// trade-name suggestion and the CPF/CNPJ check below all start with this Tab.
void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

// Moves the focus to a box, so it is "entered".
void entrar(QWidget* caixa) {
    caixa->setFocus(Qt::TabFocusReason);  // as Tab does: a one-line box selects its text
    // Delivers the focus-in now, so anything the window fills on entry is already in the box when
    // the test reads it. That covers the credit limit, the default city, country and group, and
    // the retail and sale prices.
    QCoreApplication::processEvents();
}

// A client stored beforehand (the values of an INSERT's column list); its key.
QVariant clienteGravado(const QString& colunasEValores = QStringLiteral("(CLI_NOME) VALUES ('ANA')")) {
    // The caller supplies the column list and the VALUES clause, for example "(CLI_NOME,
    // CLI_SALARIO) VALUES ('ANA', 1234.5)".
    executar(QStringLiteral("INSERT INTO CLIENTES ") + colunasEValores);
    // The key is read back as the highest CLI_CODIGO. That is the row just inserted only while no
    // client with a larger code exists, which holds in the tests that call this.
    return valor(QStringLiteral("SELECT MAX(CLI_CODIGO) FROM CLIENTES"));
}

// Gives one test its own TformBancoExclusivo and points the global formBancoExclusivo at it,
// linked to formBanco. The product, service and capture tests build one of these before opening
// any window.
struct ModuloExclusivo {
    // The unique_ptr keeps the module alive until the struct goes out of scope. Declaring the
    // struct before any window makes the windows die first, while the global still points at a
    // living module.
    std::unique_ptr<TformBancoExclusivo> modulo = std::make_unique<TformBancoExclusivo>();
    ModuloExclusivo() {
        formBancoExclusivo = modulo.get();
        modulo->ligar(formBanco);
    }
};

}  // namespace

// Each private slot is one test case. A slot with a matching _data slot runs once for each newRow,
// and QFETCH reads that row's columns by name.
class TesteCadastros : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and installs an empty permission checker, so a checker set by one
    // test never carries into the next.
    void init() { definirVerificadorDePermissao({}); }

    // --- rules without a window -----------------------------------------------------------
    void fantasia_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("fantasia");
        // sugerirFantasia cuts the company-type ending from the name: "VIVA BELEZA LTDA-ME" gives
        // "VIVA BELEZA".
        QTest::newRow("ltda-me") << "VIVA BELEZA LTDA-ME" << "VIVA BELEZA";
        QTest::newRow("pessoa") << "ROSANA SOUSA" << "ROSANA SOUSA";
        QTest::newRow("s/a") << "DISTRIBUIDORA BELA S/A" << "DISTRIBUIDORA BELA";
        // Lower case and a trailing dot are handled too: "Casa Rosa ltda." gives "Casa Rosa".
        QTest::newRow("letra pequena e ponto") << "Casa Rosa ltda." << "Casa Rosa";
        // The "SA" inside "SAMARA" and "SALAO" stays, because only a whole trailing marker is
        // removed.
        QTest::newRow("parte de palavra fica") << "SAMARA SALAO" << "SAMARA SALAO";
        // A name made only of the marker gives an empty suggestion, not the marker itself.
        QTest::newRow("só a marca") << "LTDA" << "";
    }
    void fantasia() {
        QFETCH(QString, nome);
        QFETCH(QString, fantasia);
        QCOMPARE(regras::sugerirFantasia(nome), fantasia);
    }

    void precos_data() {
        // Prices are in cents: the price is the base plus the configured percent of the base.
        QTest::addColumn<qint64>("base");
        QTest::addColumn<QString>("config");
        QTest::addColumn<qint64>("preco");
        // 1000 cents plus 100% gives 2000.
        QTest::newRow("varejo 100%") << qint64(1000) << "100" << qint64(2000);
        QTest::newRow("serviço 50%") << qint64(4000) << "50" << qint64(6000);
        // With an empty setting the price stays at the base.
        QTest::newRow("sem config") << qint64(4000) << "" << qint64(4000);
        // A setting that is not a number also leaves the base unchanged, with no error raised.
        QTest::newRow("config não é número") << qint64(4000) << "abc" << qint64(4000);
        // The percent is read in the Brazilian locale, so "12,5" means 12.5%: 1000 × 1.125 = 1125.
        QTest::newRow("vírgula decimal") << qint64(1000) << "12,5" << qint64(1125);
        // 1005 plus 10% is 1105.5 cents, and the half cent is rounded up to 1106.
        QTest::newRow("meio centavo para cima") << qint64(1005) << "10" << qint64(1106);
        // A zero cost stays zero whatever the percent is.
        QTest::newRow("sem custo") << qint64(0) << "50" << qint64(0);
    }
    void precos() {
        QFETCH(qint64, base);
        QFETCH(QString, config);
        QFETCH(qint64, preco);
        // The locale is passed in rather than taken from the system, so the comma-decimal rows
        // give the same result on any machine.
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        QCOMPARE(regras::precoComAcrescimo(base, config, br), preco);
    }

    void limiteEFuncionario() {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        // The limit is the salary times the percent, in cents: 150000 × 30% = 45000.
        QCOMPARE(regras::limiteDeCredito(150000, QStringLiteral("30"), br), std::optional<qint64>(45000));
        // 333 × 50% = 166.5, which is rounded up to 167.
        QCOMPARE(regras::limiteDeCredito(333, QStringLiteral("50"), br), std::optional<qint64>(167));
        // With no setting there is no limit at all, an empty optional, rather than a limit of
        // zero.
        QVERIFY(!regras::limiteDeCredito(150000, QString(), br));
        // 999 999 999 999 999 cents, that is R$ 9.999.999.999.999,99, is the largest amount the
        // column holds. This is the same ceiling the salary refusal quotes in
        // valoresQueAColunaNaoGuarda, and one cent more does not fit.
        QVERIFY(regras::cabeNaColuna(999'999'999'999'999));
        QVERIFY(!regras::cabeNaColuna(1'000'000'000'000'000));
        using S = regras::SenhaFuncionario;
        // Turns the result into the column a refusal points at, or into "-" when the employee
        // passes, so each case below is a single compare.
        const auto campo = [](const QString& nome, S senha, const QString& email) {
            const auto r = regras::verificarFuncionario(nome, senha, email);
            return r ? r->campo() : QStringLiteral("-");
        };
        // The default password needs no e-mail, so this passes.
        QCOMPARE(campo("ANA", S::Padrao, ""), QStringLiteral("-"));
        // A personal password without an e-mail points at FUN_EMAIL, and the same password with an
        // e-mail passes.
        QCOMPARE(campo("ANA", S::Pessoal, ""), QStringLiteral("FUN_EMAIL"));
        QCOMPARE(campo("ANA", S::Pessoal, "ana@salao.com"), QStringLiteral("-"));
        // With no password at all the refusal points at FUN_SENHA.
        QCOMPARE(campo("ANA", S::Nenhuma, ""), QStringLiteral("FUN_SENHA"));
        // A name made of a single space counts as empty and points at FUN_NOME.
        QCOMPARE(campo(" ", S::Padrao, ""), QStringLiteral("FUN_NOME"));
    }

    // --- the shared behaviour, through the client register ---------------------------------
    void clienteNovoEditadoECancelado() {
        // The folder object lives for the whole test. conectar must run before any window opens or
        // any query runs, because the helpers above use the connection it sets up.
        teste::PastaPrograma pasta;
        pasta.conectar();
        // While m lives, message boxes are recorded in m.boxes.shown instead of waiting for a
        // click, and each question takes the answer queued in m.boxes.answers.
        ScopedMessageBoxes m;
        QVariant codigo;
        {
            TformModuloClientesCadastro janela;
            QVERIFY(abrirNaTela(janela));
            // A new client window opens with the focus on the name box, so the typing needs no
            // click first.
            QCOMPARE(QApplication::focusWidget(), janela.ui->ed_nome);
            // Typed in lower case; the row read back below holds it in upper case.
            digitar(QStringLiteral("maria da silva"));
            QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
            QCOMPARE(m.boxes.lastText(), QStringLiteral("Cliente salvo com sucesso!"));
            // Plain "Salvar" closes the window once the record is saved. chaveSalva then holds the
            // new row's key, which is copied out before the window is destroyed at the brace.
            QVERIFY(!janela.isVisible());
            QVERIFY(janela.chaveSalva());
            codigo = *janela.chaveSalva();
        }
        const auto l = sql::linhas(TformBanco::CONEXAO_BANCO,
                                   QStringLiteral("SELECT CLI_CODIGO, CLI_NOME, CLI_STATUS, CLI_CADASTRO FROM CLIENTES"));
        QCOMPARE(l.quantidade(), 1);
        QCOMPARE(l.valor(0, "CLI_CODIGO"), codigo);
        QCOMPARE(l.valor(0, "CLI_NOME").toString(), QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(l.valor(0, "CLI_STATUS").toInt(), 1);  // new clients come out active
        QCOMPARE(l.valor(0, "CLI_CADASTRO").toDate(), QDate::currentDate());

        // Edit: the code shows, a change is saved, and what another workstation wrote meanwhile
        // to a column the user did not touch stays.
        {
            TformModuloClientesCadastro janela;
            QVERIFY(abrirNaTela(janela, codigo));
            // The code box shows the key padded with zeros to five digits, so key 1 shows as
            // "00001".
            QCOMPARE(janela.ui->ed_codigo->text(), QStringLiteral("%1").arg(codigo.toInt(), 5, 10, QLatin1Char('0')));
            // Written after the window read the row, this stands for another workstation. The save
            // below must leave CLI_SALARIO at 2500, because the user never touched that box.
            executar(QStringLiteral("UPDATE CLIENTES SET CLI_SALARIO = 2500"));
            // Selecting the text first makes the new name replace the old one instead of being
            // added to it.
            janela.ui->ed_nome->selectAll();
            digitar(QStringLiteral("MARIA SOUZA"));
            QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
            QCOMPARE(m.boxes.lastText(), QStringLiteral("Cliente salvo com sucesso!"));
        }
        QCOMPARE(valor(QStringLiteral("SELECT CLI_NOME FROM CLIENTES")).toString(), QStringLiteral("MARIA SOUZA"));
        QCOMPARE(valor(QStringLiteral("SELECT CLI_SALARIO FROM CLIENTES")).toDouble(), 2500.0);

        // Cancel: "Não" keeps the window and what was typed; "Sim" drops it; Esc asks the same.
        {
            TformModuloClientesCadastro janela;
            QVERIFY(abrirNaTela(janela));
            digitar(QStringLiteral("NAO FICA"));
            // false answers "Não" to the cancel question, so the window and what was typed must
            // stay.
            m.boxes.answers = {false};
            QTest::mouseClick(janela.ui->bntCancelarEdicao, Qt::LeftButton);
            QVERIFY(janela.isVisible());
            QCOMPARE(m.boxes.shown.last().kind, Kind::Question);
            QCOMPARE(m.boxes.lastText(), QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!"));
            QCOMPARE(janela.ui->ed_nome->text(), QStringLiteral("NAO FICA"));
            m.boxes.answers = {true};
            // Esc with true queued asks the same question and closes the window without saving, so
            // chaveSalva stays empty.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!janela.isVisible());
            QVERIFY(!janela.chaveSalva());
        }
        // After the new, edited and cancelled windows, only the one client saved in the first
        // block is stored.
        QCOMPARE(contar(QStringLiteral("CLIENTES")), 1);
    }

    // "Não enviar mensagens": stored with the client, shown again when the register reopens.
    void clienteQueNaoQuerMensagens() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA')"));
        const QVariant codigo = valor(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES"));
        ScopedMessageBoxes m;
        {
            TformModuloClientesCadastro janela;
            QVERIFY(abrirNaTela(janela, codigo));
            QVERIFY(!janela.ui->ed_nao_enviar_mensagens->isChecked());
            // Alt+M is the checkbox's keyboard shortcut: it moves the focus there, and Space then
            // ticks the box.
            QTest::keyClick(&janela, Qt::Key_M, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), janela.ui->ed_nao_enviar_mensagens);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
            QCOMPARE(m.boxes.lastText(), QStringLiteral("Cliente salvo com sucesso!"));
        }
        // The ticked box is stored as 1 in CLI_NAO_ENVIAR_MENSAGENS.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_NAO_ENVIAR_MENSAGENS FROM CLIENTES")).toInt(), 1);
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela, codigo));
        QVERIFY(janela.ui->ed_nao_enviar_mensagens->isChecked());
        // Saves a picture of the reopened window under the given name, with the box shown ticked.
        teste::capturar(&janela, QStringLiteral("cadastro-cliente-mensagens"));
    }

    void nomeRepetidoSeguraAFoco() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA PAULA')"));
        ScopedMessageBoxes m;
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela));
        // Leaving the name box with a name another client already has shows exactly one warning
        // and sends the focus back to the name box.
        digitar(QStringLiteral("ANA PAULA"));
        tab();
        QCOMPARE(m.boxes.shown.size(), 1);
        QCOMPARE(m.boxes.lastText(), QStringLiteral("AVISO: Já existe um outro cadastro com este mesmo nome."));
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_nome);
        // Saving is refused too; reaching "Cancelar" is not.
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        // Saving repeats the same warning and writes nothing, so the count stays at the one row
        // stored beforehand.
        QCOMPARE(m.boxes.lastText(), QStringLiteral("AVISO: Já existe um outro cadastro com este mesmo nome."));
        QCOMPARE(contar(QStringLiteral("CLIENTES")), 1);
        janela.ui->bntCancelarEdicao->setFocus(Qt::TabFocusReason);
        // Moving the focus to Cancelar raises no new warning: shown still holds only the warning
        // from Tab and the one from the refused save.
        QCOMPARE(m.boxes.shown.size(), 2);
        // true confirms the cancel question, which closes the window even though the name is still
        // repeated.
        m.boxes.answers = {true};
        QTest::mouseClick(janela.ui->bntCancelarEdicao, Qt::LeftButton);
        QVERIFY(!janela.isVisible());

        // Editing the existing record with its own name is no repeat.
        const QVariant codigo = valor(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES"));
        TformModuloClientesCadastro edicao;
        QVERIFY(abrirNaTela(edicao, codigo));
        // Clears the recorded boxes so that only what the Tab below shows is counted.
        m.boxes.clear();
        tab();
        QVERIFY(m.boxes.shown.isEmpty());
    }

    void gravacaoQueFalhaGuardaOsValores() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // A database exception and a before-insert trigger make the server refuse any client named
        // FALHA. The save therefore fails on the server after the window's own checks have passed.
        executar(QStringLiteral("CREATE EXCEPTION E_RECUSADO 'cliente recusado pelo banco'"));
        executar(QStringLiteral("CREATE TRIGGER T_RECUSA FOR CLIENTES BEFORE INSERT AS BEGIN "
                                "IF (NEW.CLI_NOME = 'FALHA') THEN EXCEPTION E_RECUSADO; END"));
        ScopedMessageBoxes m;
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela));
        digitar(QStringLiteral("FALHA"));
        // The failed save is shown as an Error box. Its text starts with a fixed prefix, two
        // carriage returns and the technical part, and it carries the server's message.
        QTest::mouseClick(janela.ui->bntSalvarNovo, Qt::LeftButton);
        QCOMPARE(m.boxes.shown.last().kind, Kind::Error);
        QVERIFY(m.boxes.lastText().startsWith(QStringLiteral("Erro ao salvar cadastro\r\rDados técnicos do erro: \" ")));
        QVERIFY(m.boxes.lastText().contains(QStringLiteral("cliente recusado pelo banco")));
        // Nothing saved, no new row started: the window still holds what was typed.
        QVERIFY(janela.isVisible());
        QCOMPARE(janela.ui->ed_nome->text(), QStringLiteral("FALHA"));
        QCOMPARE(contar(QStringLiteral("CLIENTES")), 0);
        // Corrected, it saves; "Salvar e Cadastrar Novo" then starts an empty record.
        janela.ui->ed_nome->setFocus();
        // Selecting first lets CORRIGIDO replace FALHA rather than follow it.
        janela.ui->ed_nome->selectAll();
        digitar(QStringLiteral("CORRIGIDO"));
        // "Salvar e Cadastrar Novo" keeps the window open after saving. It empties the boxes for
        // the next record, puts the focus back on the name box, and still reports the key of the
        // row it just stored.
        QTest::mouseClick(janela.ui->bntSalvarNovo, Qt::LeftButton);
        QCOMPARE(m.boxes.lastText(), QStringLiteral("Cliente salvo com sucesso!"));
        QCOMPARE(contar(QStringLiteral("CLIENTES")), 1);
        QVERIFY(janela.ui->ed_nome->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_nome);
        QCOMPARE(janela.chaveSalva(), std::optional<QVariant>(valor(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES"))));
    }

    void registroExcluidoEmOutraEstacao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QVariant codigo = clienteGravado(QStringLiteral("(CLI_NOME) VALUES ('SUMIU')"));
        ScopedMessageBoxes m;
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela, codigo));
        // The row is deleted after the window has read it, as if by another workstation.
        executar(QStringLiteral("DELETE FROM CLIENTES"));
        digitar(QStringLiteral(" DE VEZ"));
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        // The save ends in a Warning that names the deletion. The window stays open with nothing
        // saved, and no row is created again.
        QCOMPARE(m.boxes.shown.last().kind, Kind::Warning);
        QVERIFY(m.boxes.lastText().contains(QStringLiteral("excluído em outra estação")));
        QVERIFY(janela.isVisible());
        QVERIFY(!janela.chaveSalva());
        QCOMPARE(contar(QStringLiteral("CLIENTES")), 0);
    }

    // Two workstations on one client: this window saves after another workstation saved.
    // A field both changed is refused, naming it with what is stored and what was typed, and
    // "Recarregar" shows what is stored; a field only the other changed merges; money is
    // compared in cents; the last-changed date never counts.
    void doisTerminaisNoMesmoCadastro_data() {
        QTest::addColumn<QString>("outra");       // what the other workstation saved
        QTest::addColumn<QString>("coluna");      // the box typed here
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("resposta");        // -1: no question; 1 Recarregar; 0 Continuar editando
        QTest::addColumn<QString>("campo");       // the conflict line expected
        QTest::addColumn<QString>("nomeFinal");
        QTest::addColumn<double>("salarioFinal");
        QTest::addColumn<QString>("cidadeFinal");
        // A conflict line names the field by its label and quotes both values: the one stored by
        // the other workstation and the one typed here.
        const QString nomeEmConflito = QStringLiteral(
            "Campo \"Nome / Razão Social\": gravado na outra estação \"ANA MARIA\"; digitado aqui \"ANA PAULA\".");
        QTest::newRow("mesmo campo, recarregar")
            << "CLI_NOME = 'ANA MARIA'" << "CLI_NOME" << "ANA PAULA" << 1
            << nomeEmConflito
            << "ANA MARIA" << 1234.5 << "RECIFE";
        QTest::newRow("mesmo campo, continuar editando")
            << "CLI_NOME = 'ANA MARIA'" << "CLI_NOME" << "ANA PAULA" << 0
            << nomeEmConflito
            << "ANA MARIA" << 1234.5 << "RECIFE";
        QTest::newRow("campo diferente junta as duas")
            << "CLI_CIDADE = 'OLINDA'" << "CLI_NOME" << "ANA PAULA" << -1 << ""
            << "ANA PAULA" << 1234.5 << "OLINDA";
        // The other workstation writes 1234.50 over the stored 1234.5. In cents the two are equal,
        // so the salary counts as unchanged there: the typed 2000 is saved and the change to the
        // city merges in.
        QTest::newRow("dinheiro: mesmo valor em centavos")
            << "CLI_SALARIO = 1234.50, CLI_CIDADE = 'OLINDA'" << "CLI_SALARIO" << "2000" << -1 << ""
            << "ANA" << 2000.0 << "OLINDA";
        // 1234.51 is one cent away from 1234.5, so it is a conflict. Both values are quoted in
        // reais with Brazilian separators.
        QTest::newRow("dinheiro: um centavo de diferença")
            << "CLI_SALARIO = 1234.51" << "CLI_SALARIO" << "2000" << 1
            << "Campo \"Salário\": gravado na outra estação \"R$ 1.234,51\"; digitado aqui \"R$ 2.000,00\"."
            << "ANA" << 1234.51 << "RECIFE";
        // Only CLI_ALTERACAO changed elsewhere, so no question is asked and the typed name is
        // saved.
        QTest::newRow("data de alteração não conta")
            << "CLI_ALTERACAO = DATE '2020-01-01'" << "CLI_NOME" << "ANA PAULA" << -1 << ""
            << "ANA PAULA" << 1234.5 << "RECIFE";
    }
    void doisTerminaisNoMesmoCadastro() {
        QFETCH(QString, outra);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(int, resposta);
        QFETCH(QString, campo);
        QFETCH(QString, nomeFinal);
        QFETCH(double, salarioFinal);
        QFETCH(QString, cidadeFinal);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QVariant codigo = clienteGravado(QStringLiteral("(CLI_NOME, CLI_SALARIO, CLI_CIDADE) VALUES ('ANA', 1234.5, 'RECIFE')"));
        ScopedMessageBoxes m;
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela, codigo));
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_nome);
        {
            // A second named connection on the same database file writes the other workstation's
            // change. The block's end closes it before the window saves.
            teste::OutraConexao estacao(QStringLiteral("outraEstacao"), pasta.banco());
            QVERIFY2(estacao.ok(), qPrintable(estacao.erro()));
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("outraEstacao")));
            // outra is a SET clause pasted after "UPDATE CLIENTES SET". There is one client, so it
            // changes that row.
            QVERIFY2(q.exec(QStringLiteral("UPDATE CLIENTES SET ") + outra), qPrintable(q.lastError().text()));
        }
        // campos()->caixa finds the box bound to a column. Every column used in these rows has a
        // QLineEdit box, which the casts below rely on.
        QWidget* caixa = janela.campos()->caixa(coluna);
        entrar(caixa);
        static_cast<QLineEdit*>(caixa)->selectAll();
        digitar(digitado);
        // Only the cases that ask a question queue an answer: true for "Recarregar", false for
        // "Continuar editando".
        if (resposta >= 0) m.boxes.answers = {resposta == 1};
        // The focus moves to Salvar before Return, so leaving the edited box runs its own exit
        // checks first, as it does for a keyboard user.
        janela.ui->bntSalvarCadastro->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (resposta < 0) {
            QCOMPARE(m.boxes.lastText(), QStringLiteral("Cliente salvo com sucesso!"));
            QVERIFY(!janela.isVisible());
        } else {
            QCOMPARE(m.boxes.shown.last().kind, Kind::Warning);
            QCOMPARE(m.boxes.shown.last().buttons,
                     QStringList({QStringLiteral("&Recarregar"), QStringLiteral("&Continuar editando")}));
            QVERIFY2(m.boxes.lastText().contains(campo), qPrintable(m.boxes.lastText()));
            QVERIFY(m.boxes.lastText().startsWith(QStringLiteral("Este registro foi alterado em outra estação")));
            QVERIFY(janela.isVisible());
            // After "Recarregar" the focus goes to the name box; after "Continuar editando" it
            // stays on the box in conflict.
            QCOMPARE(QApplication::focusWidget(), resposta == 1 ? janela.ui->ed_nome : caixa);
            const QString naCaixa = static_cast<QLineEdit*>(caixa)->text();
            // After "Recarregar" the box shows the stored value as the window formats it; for the
            // salary that is "1234,51", with a decimal comma.
            if (resposta == 1)  // what is stored, as the box shows it
                QCOMPARE(naCaixa, coluna == QLatin1String("CLI_SALARIO") ? QStringLiteral("1234,51") : nomeFinal);
            else
                QCOMPARE(naCaixa, digitado);
        }
        const auto l = sql::linhas(TformBanco::CONEXAO_BANCO,
                                   QStringLiteral("SELECT CLI_NOME, CLI_SALARIO, CLI_CIDADE FROM CLIENTES"));
        QCOMPARE(l.valor(0, "CLI_NOME").toString(), nomeFinal);
        // salarioFinal × 100 may not come out as a whole number in double, so it is rounded to the
        // nearest cent; 1234.51 must give 123451, not 123450.
        QCOMPARE(l.centavos(0, "CLI_SALARIO"), qint64(std::llround(salarioFinal * 100)));
        QCOMPARE(l.valor(0, "CLI_CIDADE").toString(), cidadeFinal);
    }

    // After "Recarregar" the record saves again, on the values now stored.
    void recarregadoGravaDeNovo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QVariant codigo = clienteGravado();
        ScopedMessageBoxes m;
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela, codigo));
        // Changes the name after the window read it, so the first save below meets a conflict on
        // CLI_NOME.
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = 'ANA MARIA'"));
        janela.ui->ed_nome->selectAll();
        digitar(QStringLiteral("ANA PAULA"));
        // true answers "Recarregar".
        m.boxes.answers = {true};
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        // The reload puts the stored name in the box.
        QCOMPARE(janela.ui->ed_nome->text(), QStringLiteral("ANA MARIA"));
        janela.ui->ed_nome->selectAll();
        digitar(QStringLiteral("ANA PAULA"));
        // This save succeeds because the record was read again: its base now holds ANA MARIA,
        // which matches what is stored.
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(m.boxes.lastText(), QStringLiteral("Cliente salvo com sucesso!"));
        QCOMPARE(valor(QStringLiteral("SELECT CLI_NOME FROM CLIENTES")).toString(), QStringLiteral("ANA PAULA"));
    }

    // A picture is compared whole: one changed at another workstation is not overwritten.
    void fotoMudadaEmOutraEstacao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QVariant codigo = clienteGravado();
        ScopedMessageBoxes m;
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela, codigo));
        // Bytes written straight into the photo column. They are only compared, never decoded, so
        // they do not have to be an image.
        sql::executar(TformBanco::CONEXAO_BANCO, QStringLiteral("UPDATE CLIENTES SET CLI_FOTO = :f"),
                      {{QStringLiteral("f"), QByteArray("foto de la")}});
        janela.definirFoto(QByteArray("foto daqui"));  // as choosing a file does
        // false answers "Continuar editando", so the photo stored by the other workstation stays.
        m.boxes.answers = {false};
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        QVERIFY2(m.boxes.lastText().contains(QStringLiteral("Campo \"Foto\"")), qPrintable(m.boxes.lastText()));
        QCOMPARE(valor(QStringLiteral("SELECT CLI_FOTO FROM CLIENTES")).toByteArray(), QByteArray("foto de la"));
    }

    void valoresQueAColunaNaoGuarda_data() {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("texto");
        // February has no 31st day, so this date is refused.
        QTest::newRow("31/02") << "CLI_NASCIMENTO" << "31022000";
        // 2023 is not a leap year, so 29/02 does not exist.
        QTest::newRow("29/02 de ano comum") << "CLI_NASCIMENTO" << "29022023";
        // Fourteen integer digits, one more than the 13 that the ceiling R$ 9.999.999.999.999,99
        // allows.
        QTest::newRow("valor grande demais") << "CLI_SALARIO" << "99999999999999";
        // The box changes the thousands dots: the expected text shows a single separator after the
        // first digit and the rest gone. That leaves more than two decimals, and the value is
        // refused.
        QTest::newRow("pontos de milhar viram decimais") << "CLI_SALARIO" << "1.000.000.000.000,00";
    }
    void valoresQueAColunaNaoGuarda() {
        QFETCH(QString, coluna);
        QFETCH(QString, texto);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes m;
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela));
        digitar(QStringLiteral("CLIENTE"));
        QWidget* caixa = janela.campos()->caixa(coluna);
        entrar(caixa);
        static_cast<QLineEdit*>(caixa)->selectAll();
        digitar(texto);
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(m.boxes.shown.last().kind, Kind::Warning);
        // After the refusal the focus goes back to the refused box, and nothing is stored.
        QCOMPARE(QApplication::focusWidget(), caixa);
        QCOMPARE(contar(QStringLiteral("CLIENTES")), 0);
        if (coluna == QLatin1String("CLI_SALARIO")) {
            // Refused with the limit named, the box left as the keys made it.
            QVERIFY2(m.boxes.lastText().contains(
                         QStringLiteral("no máximo duas casas decimais, até R$ 9.999.999.999.999,99")),
                     qPrintable(m.boxes.lastText()));
            QVERIFY(m.boxes.lastText().contains(QStringLiteral("\"Salário\"")));
            // For the dotted input the box ends as "1,00000000000000", a 1 followed by the
            // fourteen zeros typed after it. For the plain digits it keeps the text exactly as
            // typed.
            QCOMPARE(static_cast<QLineEdit*>(caixa)->text(), texto.contains(QLatin1Char(','))
                                                                 ? QStringLiteral("1,00000000000000")
                                                                 : texto);
        }
        // The name box holds no more than its column; a longer paste is refused with a message.
        janela.ui->ed_nome->setFocus();
        // Puts the cursor at the end of "CLIENTE", so a paste would be added after it.
        janela.ui->ed_nome->end(false);
        QApplication::clipboard()->setText(QString(10000, QLatin1Char('x')));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        // The name box takes 100 characters and 7 are already used, which leaves 93. A paste
        // longer than that is refused whole and nothing is inserted.
        QCOMPARE(m.boxes.lastText(), QStringLiteral("O texto colado tem 10000 caracteres; este campo aceita 93."));
        QCOMPARE(janela.ui->ed_nome->text(), QStringLiteral("CLIENTE"));
        digitar(QString(120, QLatin1Char('A')));
        // Typing stops at the limit instead: 7 characters plus 93 of the 120 typed gives 100.
        QCOMPARE(janela.ui->ed_nome->text().size(), 100);
    }

    void cpfCnpjDoCliente() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes m;
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela));
        digitar(QStringLiteral("CLIENTE CPF"));
        entrar(janela.ui->ed_doc_fin);
        digitar(QStringLiteral("123.456.789-09"));  // typed with its dots: 14 characters
        tab();
        // Fourteen characters are taken as the length of a CNPJ, so the punctuated CPF is checked
        // as a CNPJ and fails. The focus stays on the box.
        QCOMPARE(m.boxes.lastText(), QStringLiteral("CNPJ inválido. Favor verificar..."));
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_doc_fin);
        // Advisory only: it can still be saved, as digits.
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(m.boxes.lastText(), QStringLiteral("Cliente salvo com sucesso!"));
        // Stored as the eleven digits alone, without the punctuation.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_DOC_FIN FROM CLIENTES")).toString(), QStringLiteral("12345678909"));
        // Shown formatted as it opens again.
        TformModuloClientesCadastro outra;
        QVERIFY(abrirNaTela(outra, valor(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES"))));
        // On reopening, the digits are shown with their punctuation and the label names the
        // document as CPF.
        QCOMPARE(outra.ui->ed_doc_fin->text(), QStringLiteral("123.456.789-09"));
        QCOMPARE(outra.ui->lb_tipo_doc->text(), QStringLiteral("CPF"));
    }

    void sugestoesDoCliente() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VIP')"));
        // Settings read by a new client window: a 30% credit limit, a default city, and default
        // group key 1, which is the VIP group just inserted.
        GravarConfiguracao(QStringLiteral("30"), QStringLiteral("formClientesCadastro_LIMITE"));
        GravarConfiguracao(QStringLiteral("SÃO PAULO"), QStringLiteral("formClientesCadastro_CIDADE"));
        GravarConfiguracao(QStringLiteral("1"), QStringLiteral("formClientesCadastro_GRUPO"));
        ScopedMessageBoxes m;
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela));
        digitar(QStringLiteral("VIVA BELEZA LTDA-ME"));
        tab();
        // Tab out of the name fills the trade name and moves the focus to it.
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_fantasia);
        QCOMPARE(janela.ui->ed_fantasia->text(), QStringLiteral("VIVA BELEZA"));
        entrar(janela.ui->ed_salario);
        digitar(QStringLiteral("1500"));
        tab();
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_limite);
        // 1500 × 30% = 450, shown as "450,00" on entering the limit box and stored as 45000 cents.
        QCOMPARE(janela.ui->ed_limite->text(), QStringLiteral("450,00"));
        entrar(janela.ui->ed_cidade);
        // The default city appears when the box is entered, and the country does the same with
        // "BRASIL".
        QCOMPARE(janela.ui->ed_cidade->text(), QStringLiteral("SÃO PAULO"));
        entrar(janela.ui->ed_pais);
        QCOMPARE(janela.ui->ed_pais->text(), QStringLiteral("BRASIL"));
        entrar(janela.ui->ed_grupo);
        QCOMPARE(janela.ui->ed_grupo->currentText(), QStringLiteral("VIP"));
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        const auto l = sql::linhas(TformBanco::CONEXAO_BANCO,
                                   QStringLiteral("SELECT CLI_APELIDO, CLI_LIMITE, CLI_CIDADE, CLI_GRUPO FROM CLIENTES"));
        QCOMPARE(l.valor(0, "CLI_APELIDO").toString(), QStringLiteral("VIVA BELEZA"));
        QCOMPARE(l.centavos(0, "CLI_LIMITE"), 45000);
        QCOMPARE(l.valor(0, "CLI_CIDADE").toString(), QStringLiteral("SÃO PAULO"));
        QCOMPARE(l.valor(0, "CLI_GRUPO").toInt(), 1);
        // A limit already typed is never recomputed.
        TformModuloClientesCadastro outra;
        QVERIFY(abrirNaTela(outra, valor(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES"))));
        entrar(outra.ui->ed_salario);
        outra.ui->ed_salario->selectAll();
        digitar(QStringLiteral("3000"));
        entrar(outra.ui->ed_limite);
        // The salary changes to 3000 but the limit, already stored as 450,00, stays: 30% of 3000
        // would have been 900,00.
        QCOMPARE(outra.ui->ed_limite->text(), QStringLiteral("450,00"));
    }

    void fotoDoCliente() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString png = pasta.caminho(QStringLiteral("rosto.png"));
        // An 800 × 600 picture. Stored 200 wide with its shape kept, it comes out 200 × 150.
        QImage(800, 600, QImage::Format_RGB32).save(png);
        const QString falsa = pasta.caminho(QStringLiteral("texto.jpg"));
        {
            // A file named .jpg that holds plain text, used to test that a file which is not an
            // image is refused.
            QFile f(falsa);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("isto não é uma imagem");
        }
        ScopedMessageBoxes m;
        TformModuloClientesCadastro janela;
        QVERIFY(abrirNaTela(janela));
        digitar(QStringLiteral("CLIENTE COM FOTO"));
        {
            // Answers the next file dialog with the given path. When no dialog is answered,
            // QVERIFY2 fails with the reason from problema().
            teste::DialogoArquivo dialogo(png);
            QTest::mouseClick(janela.ui->foto, Qt::LeftButton);
            QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
        }
        QVERIFY(!janela.ui->foto->pixmap().isNull());
        {
            teste::DialogoArquivo dialogo(falsa);
            // Clicking the label opens the same file dialog as clicking the picture.
            QTest::mouseClick(janela.ui->lb_foto, Qt::LeftButton);
            QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
        }
        QCOMPARE(m.boxes.shown.last().kind, Kind::Warning);
        QVERIFY(m.boxes.lastText().contains(QStringLiteral("não é uma imagem")));
        // The refused file left the first picture in place, so that picture is what gets saved.
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        const QByteArray jpeg = valor(QStringLiteral("SELECT CLI_FOTO FROM CLIENTES")).toByteArray();
        // The stored bytes are decoded as JPEG, the format every stored photo is checked in.
        QImage guardada = QImage::fromData(jpeg, "JPG");
        QCOMPARE(guardada.size(), QSize(200, 150));  // the picture first chosen, not the text file

        TformModuloClientesCadastro outra;
        QVERIFY(abrirNaTela(outra, valor(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES"))));
        // Reopening the client shows the stored photo again.
        QVERIFY(!outra.ui->foto->pixmap().isNull());
    }

    void fotoGrandeEGirada() {
        // A photo whose decoded size is far above what Qt decodes whole, and one that EXIF
        // says to turn: both are decoded at the stored size and come out upright, 200 wide.
        QTemporaryDir dir;
        const QString grande = dir.filePath(QStringLiteral("grande.jpg"));
        QImage(12000, 12000, QImage::Format_Grayscale8).save(grande, "JPG");
        // 12000 × 12000 comes out at 200 × 200.
        QCOMPARE(QImage::fromData(jpegDeArquivo(grande), "JPG").size(), QSize(200, 200));
        // 451 × 200 / 300 is 300.67, and the expected height of 300 shows the fraction is dropped.
        QImage retrato(300, 451, QImage::Format_RGB32);
        retrato.fill(Qt::blue);
        const QString normal = dir.filePath(QStringLiteral("retrato.png"));
        retrato.save(normal);
        QCOMPARE(QImage::fromData(jpegDeArquivo(normal), "JPG").size(), QSize(200, 300));

        // A phone photo stored sideways (300 x 200) with EXIF orientation 6: it comes out
        // upright, a portrait 200 wide.
        QImage deitada(300, 200, QImage::Format_RGB32);
        deitada.fill(Qt::green);
        // The green picture is encoded as JPEG in memory, so a segment can be inserted into its
        // bytes.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(deitada.save(&buffer, "JPG"));
        // APP1 "Exif": a little-endian TIFF header and one entry, Orientation (0x0112) = 6.
        const QByteArray tiff = QByteArray("II*\0\x08\0\0\0", 8) +
                                QByteArray("\x01\0" "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0" "\0\0\0\0", 18);
        const QByteArray dados = QByteArray("Exif\0\0", 6) + tiff;
        // A JPEG segment's length counts its own two bytes plus the data that follows, but not the
        // two marker bytes.
        const int tamanho = dados.size() + 2;
        // The APP1 marker, then the length with its high byte first.
        const QByteArray app1 = QByteArray("\xFF\xE1", 2) + char(tamanho >> 8) + char(tamanho & 0xFF) + dados;
        // Offset 2 is right after the two-byte start-of-image marker, so a reader meets the
        // segment before the image data.
        jpeg.insert(2, app1);
        const QString girada = dir.filePath(QStringLiteral("girada.jpg"));
        QFile f(girada);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(jpeg);
        f.close();
        // Confirms that the hand-made segment is read as a 90° turn, so a failure on the next line
        // points at the conversion and not at the test file.
        QCOMPARE(QImageReader(girada).transformation(), QImageIOHandler::TransformationRotate90);
        // 300 × 200 turned upright is 200 × 300, and at a width of 200 it stays 300 high.
        QCOMPARE(QImage::fromData(jpegDeArquivo(girada), "JPG").size(), QSize(200, 300));

        // A PNG cannot be decoded at a smaller size: a large one is decoded whole (above
        // what Qt decodes by default) and still stored 200 wide.
        const QString png = dir.filePath(QStringLiteral("grande.png"));
        QImage(12000, 12000, QImage::Format_Grayscale8).save(png, "PNG", 0);
        // The PNG also comes out 200 × 200.
        QCOMPARE(QImage::fromData(jpegDeArquivo(png), "JPG").size(), QSize(200, 200));
    }

    // --- what each register adds ------------------------------------------------------------
    void fornecedor() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes m;
        TformModuloFornecedoresCadastro janela;
        QVERIFY(abrirNaTela(janela));
        digitar(QStringLiteral("DISTRIBUIDORA BELA S/A"));
        tab();
        // The trade-name suggestion works here as it does for clients: the "S/A" ending is
        // dropped.
        QCOMPARE(janela.ui->ed_fantasia->text(), QStringLiteral("DISTRIBUIDORA BELA"));
        entrar(janela.ui->ed_doc_fin);
        digitar(QStringLiteral("11222333000181"));
        tab();
        // Once the box is left, Label1 names the document type as CNPJ, from its 14 digits.
        QCOMPARE(janela.ui->Label1->text(), QStringLiteral("CNPJ"));
        janela.ui->checaativo->setChecked(true);
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(m.boxes.lastText(), QStringLiteral("Fornecedor salvo com sucesso!"));
        const auto l = sql::linhas(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT FOR_DOC_FIN, FOR_STATUS, FOR_CODIGO FROM FORNECEDORES"));
        QCOMPARE(l.valor(0, "FOR_DOC_FIN").toString(), QStringLiteral("11222333000181"));
        // The checked checaativo is stored as FOR_STATUS 0.
        QCOMPARE(l.valor(0, "FOR_STATUS").toInt(), 0);
        // Opening shows the bare digits until the box is entered and left.
        TformModuloFornecedoresCadastro outra;
        QVERIFY(abrirNaTela(outra, l.valor(0, "FOR_CODIGO")));
        // When opened, the box shows the bare digits until it is entered and left.
        QCOMPARE(outra.ui->ed_doc_fin->text(), QStringLiteral("11222333000181"));
        // A row with 0 opens with the box checked, the same pairing the save used.
        QVERIFY(outra.ui->checaativo->isChecked());
    }

    void funcionario_data() {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mensagem");
        // "147" is the default password, which needs no e-mail.
        QTest::newRow("senha padrão sem e-mail") << "147" << "" << "Funcionario salvo com sucesso!";
        QTest::newRow("senha própria sem e-mail") << "SEGREDO" << ""
            << "ATENÇÃO: Você precisa infomar um email válido para recuperar a senha caso esqueça!";
        QTest::newRow("senha própria com e-mail") << "SEGREDO" << "ana@salao.com.br" << "Funcionario salvo com sucesso!";
        // With no password the save is refused and names the missing password.
        QTest::newRow("sem senha") << "" << "" << "ATENÇÃO: Você precisar informar a senha de acesso do funcionario";
    }
    void funcionario() {
        QFETCH(QString, senha);
        QFETCH(QString, email);
        QFETCH(QString, mensagem);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes m;
        TformModuloFuncionariosCadastro janela;
        QVERIFY(abrirNaTela(janela));
        digitar(QStringLiteral("ANA CABELEIREIRA"));
        entrar(janela.ui->ed_email);
        digitar(email);
        entrar(janela.ui->ed_senha);
        digitar(senha);
        entrar(janela.ui->ed_admissao);
        // Entering the admission box fills it with today's date in dd/MM/yyyy.
        QCOMPARE(janela.ui->ed_admissao->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(m.boxes.lastText(), mensagem);
        const bool salvo = mensagem.contains(QStringLiteral("sucesso"));
        // The default employee, code 1, is always there, so a saved employee makes 2 rows and a
        // refused one leaves 1.
        QCOMPARE(contar(QStringLiteral("FUNCIONARIOS")), salvo ? 2 : 1);
        if (salvo) {
            // FUN_CODIGO <> 1 picks the employee just saved and skips the default one.
            QCOMPARE(valor(QStringLiteral("SELECT FUN_STATUS FROM FUNCIONARIOS WHERE FUN_CODIGO <> 1")).toInt(), 1);
            // Stored as its digest, never as typed.
            const QString guardada = valor(QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO <> 1")).toString();
            QVERIFY(guardada.startsWith(QStringLiteral("pbkdf2-sha256$")));
            // senhas::confere checks the typed password against the stored digest.
            QVERIFY(senhas::confere(senha, guardada));
        }
    }

    // The default employee is created with a "0" for its sex: the box shows it empty, saving
    // other changes keeps the stored value, and only a sex picked by the user replaces it.
    void sexoDoFuncionarioPadrao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The default employee starts with "0" in FUN_SEXO.
        QCOMPARE(valor(QStringLiteral("SELECT FUN_SEXO FROM FUNCIONARIOS WHERE FUN_CODIGO = 1")).toString(), QStringLiteral("0"));
        ScopedMessageBoxes m;
        {
            TformModuloFuncionariosCadastro janela;
            QVERIFY(abrirNaTela(janela, 1));
            // The "0" matches no item in the list, so the box shows empty.
            QCOMPARE(janela.ui->ed_sexo->currentText(), QString());
            entrar(janela.ui->ed_funcao);
            digitar(QStringLiteral("gerente"));
            QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
            QCOMPARE(m.boxes.lastText(), QStringLiteral("Funcionario salvo com sucesso!"));
            QCOMPARE(valor(QStringLiteral("SELECT FUN_FUNCAO FROM FUNCIONARIOS WHERE FUN_CODIGO = 1")).toString(),
                     QStringLiteral("GERENTE"));
            // Saving a change to the function writes "GERENTE" but leaves FUN_SEXO at "0", because
            // the empty box was never picked.
            QCOMPARE(valor(QStringLiteral("SELECT FUN_SEXO FROM FUNCIONARIOS WHERE FUN_CODIGO = 1")).toString(),
                     QStringLiteral("0"));
        }
        TformModuloFuncionariosCadastro janela;
        QVERIFY(abrirNaTela(janela, 1));
        QCOMPARE(janela.ui->ed_sexo->currentText(), QString());
        entrar(janela.ui->ed_sexo);
        digitar(QStringLiteral("F"));  // a closed list picks the item by its first letter
        QCOMPARE(janela.ui->ed_sexo->currentText(), QStringLiteral("FEMININO"));
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(m.boxes.lastText(), QStringLiteral("Funcionario salvo com sucesso!"));
        QCOMPARE(valor(QStringLiteral("SELECT FUN_SEXO FROM FUNCIONARIOS WHERE FUN_CODIGO = 1")).toString(),
                 QStringLiteral("FEMININO"));
    }

    // An employee already stored: the box never shows the stored password; left empty it
    // keeps it (and the e-mail rule follows the password kept), typed it replaces it.
    void funcionarioExistente_data() {
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("confere");  // the password the row matches afterwards
        const QString sucesso = QStringLiteral("Funcionario salvo com sucesso!");
        const QString semEmail = QStringLiteral("ATENÇÃO: Você precisa infomar um email válido para recuperar a senha caso esqueça!");
        QTest::newRow("padrão mantida") << "147" << "" << sucesso << "147";
        // Keeping a personal password without an e-mail is refused, even though nothing was typed
        // in the password box.
        QTest::newRow("própria mantida, sem e-mail") << "SEGREDO" << "" << semEmail << "SEGREDO";
        QTest::newRow("trocada pela padrão") << "SEGREDO" << "147" << sucesso << "147";
        // NOVA typed without an e-mail is refused, so the row still holds the digest of 147.
        QTest::newRow("trocada por outra, sem e-mail") << "147" << "NOVA" << semEmail << "147";
        // No stored password and nothing typed is refused as a missing password.
        QTest::newRow("sem senha guardada") << "" << "" << "ATENÇÃO: Você precisar informar a senha de acesso do funcionario" << "";
    }
    void funcionarioExistente() {
        QFETCH(QString, guardada);
        QFETCH(QString, digitada);
        QFETCH(QString, mensagem);
        QFETCH(QString, confere);
        teste::PastaPrograma pasta;
        pasta.conectar();
        sql::executar(TformBanco::CONEXAO_BANCO,
                      QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES ('ANA', :s, 1)"),
                      {{QStringLiteral("s"), guardada.isEmpty() ? QVariant() : QVariant(senhas::cifrar(guardada))}});
        // Key 2, because the default employee holds key 1.
        const QString antes = valor(QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = 2")).toString();
        ScopedMessageBoxes m;
        TformModuloFuncionariosCadastro janela;
        QVERIFY(abrirNaTela(janela, 2));
        QCOMPARE(janela.ui->ed_senha->text(), QString());
        // The password box takes at most 20 characters.
        QCOMPARE(janela.ui->ed_senha->maxLength(), 20);
        entrar(janela.ui->ed_senha);
        // confere is given the upper-case password, so a match shows the lower-case typing was
        // stored in upper case.
        digitar(digitada.toLower());  // typed in any case, kept in upper case
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(m.boxes.lastText(), mensagem);
        const QString depois = valor(QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = 2")).toString();
        // The stored digest changes only when a password was typed and the save succeeded; in
        // every other case it is exactly the text read before.
        if (digitada.isEmpty() || !mensagem.contains(QStringLiteral("sucesso")))
            QCOMPARE(depois, antes);
        else
            QVERIFY(depois != antes);
        if (!confere.isEmpty()) QVERIFY(senhas::confere(confere, depois));
    }

    // The first run offers to set the default employee's password and e-mail, once.
    void ofertaDeSenhaNaPrimeiraExecucao_data() {
        QTest::addColumn<QStringList>("digitar");  // password, repeated, e-mail
        QTest::addColumn<bool>("depois");
        QTest::addColumn<QString>("aviso");       // the refusal shown first, if any
        QTest::addColumn<QString>("senha");       // the password stored afterwards
        QTest::newRow("salvar") << QStringList{"segredo", "segredo", "DONA@SALAO.COM.BR"} << false << "" << "SEGREDO";
        QTest::newRow("depois") << QStringList{} << true << "" << "147";
        QTest::newRow("repetida diferente")
            << QStringList{"segredo", "segreda", "dona@salao.com.br"} << true
            << "A senha repetida não é igual à nova senha. Digite-a novamente." << "147";
        QTest::newRow("sem e-mail")
            << QStringList{"segredo", "segredo", ""} << true
            << "Informe um e-mail válido: ele serve para recuperar a senha caso a esqueça." << "147";
    }
    void ofertaDeSenhaNaPrimeiraExecucao() {
        QFETCH(QStringList, digitar);
        QFETCH(bool, depois);
        QFETCH(QString, aviso);
        QFETCH(QString, senha);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Turns on the local setting that makes oferecerSenhaInicial show its window.
        pasta.configurar(QLatin1String(SECAO_OFERTA_SENHA), QLatin1String(CHAVE_OFERTA_SENHA), QStringLiteral("sim"));
        ScopedMessageBoxes m;
        m.boxes.answers = {true};  // "Sair sem gravar a senha digitada?"
        bool mostrada = false;
        // The window is modal and oferecerSenhaInicial returns only when it closes, so a
        // zero-delay timer running inside its event loop drives it.
        QTimer::singleShot(0, [&] {
            auto* janela = qobject_cast<TformSenhaInicial*>(QApplication::activeModalWidget());
            // A failing QVERIFY inside the lambda only returns from the lambda, so mostrada is
            // checked after the call to catch a window that never showed.
            QVERIFY(janela);
            QVERIFY(QTest::qWaitForWindowActive(janela));
            mostrada = true;
            QCOMPARE(QApplication::focusWidget(), janela->ed_senha);
            if (digitar.isEmpty()) teste::capturar(janela, janela->objectName());
            // The boxes in the order that Return walks through them: password, repeated password,
            // e-mail.
            QLineEdit* caixas[] = {janela->ed_senha, janela->ed_confirmacao, janela->ed_email};
            for (int i = 0; i < digitar.size(); ++i) {
                QCOMPARE(QApplication::focusWidget(), caixas[i]);
                ::digitar(digitar[i]);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            if (!aviso.isEmpty()) {
                QCOMPARE(m.boxes.lastText(), aviso);
                // After a refusal the focus is back on the repeat box or the e-mail box, whichever
                // was wrong.
                QVERIFY(QApplication::focusWidget() == janela->ed_confirmacao ||
                        QApplication::focusWidget() == janela->ed_email);
            }
            // Alt+D leaves without saving, and the true queued above answers the question about
            // leaving without saving.
            if (depois) QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        });
        oferecerSenhaInicial(nullptr);
        QVERIFY(mostrada);
        const auto l = sql::linhas(TformBanco::CONEXAO_BANCO,
                                   QStringLiteral("SELECT FUN_SENHA, FUN_EMAIL FROM FUNCIONARIOS WHERE FUN_CODIGO = 1"));
        // "segredo" was typed and "SEGREDO" was stored, so confere checks the upper-case form.
        // When the window was left, 147 is still stored.
        QVERIFY(senhas::confere(senha, l.valor(0, "FUN_SENHA").toString()));
        // The e-mail typed in upper case is stored in lower case; leaving the window stores no
        // e-mail.
        QCOMPARE(l.valor(0, "FUN_EMAIL").toString(), depois ? QString() : QStringLiteral("dona@salao.com.br"));
        if (!depois)
            QVERIFY(m.boxes.lastText().startsWith(QStringLiteral("Senha gravada.")));
        // Offered once: the next start shows nothing.
        QCOMPARE(configLocal().readString(QLatin1String(SECAO_OFERTA_SENHA), QLatin1String(CHAVE_OFERTA_SENHA)),
                 QStringLiteral("nao"));
        bool deNovo = false;
        // If a modal window shows up on the second offer, the timer closes it so the test cannot
        // hang, and deNovo records that it showed.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                deNovo = true;
                w->close();
            }
        });
        oferecerSenhaInicial(nullptr);
        // When no window opens, oferecerSenhaInicial returns without running an event loop, and
        // this call lets the timer run before deNovo is checked.
        QCoreApplication::processEvents();
        QVERIFY(!deNovo);
    }

    void funcionarioUmNaoSeBloqueia() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes m;
        TformModuloFuncionariosCadastro janela;
        QVERIFY(abrirNaTela(janela, 1));
        // Employee 1 cannot be blocked: its block box is disabled.
        QVERIFY(!janela.ui->ChecaBloqueado->isEnabled());
        TformModuloFuncionariosCadastro nova;
        QVERIFY(abrirNaTela(nova));
        // Ticking the block box on another employee warns about blocking.
        QTest::mouseClick(nova.ui->ChecaBloqueado, Qt::LeftButton);
        QVERIFY(m.boxes.lastText().startsWith(QStringLiteral("ATENÇÃO: Se bloquear este funcionario")));
        m.boxes.clear();
        // Unticking the box again shows nothing.
        QTest::mouseClick(nova.ui->ChecaBloqueado, Qt::LeftButton);
        QVERIFY(m.boxes.shown.isEmpty());
    }

    void produto_data() {
        QTest::addColumn<QString>("estoqueSemEntrada");
        QTest::newRow("estoque por entrada") << "";
        QTest::newRow("estoque digitado") << "-1";
    }
    void produto() {
        QFETCH(QString, estoqueSemEntrada);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Created before the window, so the module outlives every window in this test.
        ModuloExclusivo exclusivo;
        GravarConfiguracao(estoqueSemEntrada, QStringLiteral("formCadastroProdutoEstoqueSemEntrada"));
        // 100% retail markup on the purchase price.
        GravarConfiguracao(QStringLiteral("100"), QStringLiteral("formProdutosCadastro_PRECO_VAREJO"));
        ScopedMessageBoxes m;
        QVariant codigo;
        {
            TformProdutosCadastro janela;
            QVERIFY(abrirNaTela(janela));
            // A product window opens on the barcode box rather than the name box.
            QCOMPARE(QApplication::focusWidget(), janela.ui->ed_barras);
            QCOMPARE(janela.ui->ed_controlar_estoque->currentText(), QStringLiteral("NÃO"));
            // With the empty setting, stock is only booked through stock entries, so the stock box
            // is read-only.
            QCOMPARE(janela.ui->ed_qtd_estoque->isReadOnly(), estoqueSemEntrada.isEmpty());
            // The click gives the message about stock entries only when the box is read-only.
            QTest::mouseClick(janela.ui->ed_qtd_estoque, Qt::LeftButton);
            QCOMPARE(m.boxes.lastText() == QStringLiteral("O estoque deve ser registrado pelo menu \"Entrada de Estoque\""),
                     estoqueSemEntrada.isEmpty());
            entrar(janela.ui->ed_nome);
            digitar(QStringLiteral("SHAMPOO NUTRITIVO"));
            entrar(janela.ui->ed_preco_compra);
            digitar(QStringLiteral("10,00"));
            entrar(janela.ui->ed_preco_varejo);
            // 10,00 plus 100% gives 20,00, filled when the retail box is entered.
            QCOMPARE(janela.ui->ed_preco_varejo->text(), QStringLiteral("20,00"));
            if (!estoqueSemEntrada.isEmpty()) {
                entrar(janela.ui->ed_qtd_estoque);
                digitar(QStringLiteral("7"));
            }
            QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
            QCOMPARE(m.boxes.lastText(), QStringLiteral("Produto salvo com sucesso!"));
            codigo = *janela.chaveSalva();
        }
        auto l = sql::linhas(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT * FROM PRODUTOS"));
        // The stock control box showed "NÃO", and that choice is stored as 2.
        QCOMPARE(l.valor(0, "PRO_CON_ESTOQUE").toInt(), 2);  // what was shown is what is stored
        QCOMPARE(l.centavos(0, "PRO_P_VAREJO"), 2000);
        QCOMPARE(l.valor(0, "PRO_QTD_ESTOQUE").toInt(), estoqueSemEntrada.isEmpty() ? 0 : 7);
        QCOMPARE(l.valor(0, "PRO_STATUS").toInt(), 1);

        // A window left open while stock entries and purchases are booked never writes back
        // the stock or the purchase price it read.
        TformProdutosCadastro janela;
        QVERIFY(abrirNaTela(janela, codigo));
        // Stock and purchase price changed while the window is open. The save must not write back
        // the 0 or 7 and the 10,00 it read.
        executar(QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = 50, PRO_P_COMPRA = 12.5"));
        entrar(janela.ui->ed_nome);
        janela.ui->ed_nome->selectAll();
        digitar(QStringLiteral("SHAMPOO 300ML"));
        entrar(janela.ui->ed_preco_varejo);  // positive: never recomputed
        QCOMPARE(janela.ui->ed_preco_varejo->text(), QStringLiteral("20,00"));
        // Index 0 of the stock control box is stored as 1, as checked below.
        janela.ui->ed_controlar_estoque->setCurrentIndex(0);
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        l = sql::linhas(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT * FROM PRODUTOS"));
        QCOMPARE(l.valor(0, "PRO_NOME").toString(), QStringLiteral("SHAMPOO 300ML"));
        // The save wrote only the changed name and stock control; stock and purchase price keep
        // the values written elsewhere.
        QCOMPARE(l.valor(0, "PRO_QTD_ESTOQUE").toInt(), 50);
        QCOMPARE(l.centavos(0, "PRO_P_COMPRA"), 1250);
        QCOMPARE(l.valor(0, "PRO_CON_ESTOQUE").toInt(), 1);
    }

    void servico_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("custo");
        QTest::addColumn<QString>("venda");
        // 40,00 plus 50% gives 60,00 when the sale price box is entered.
        QTest::newRow("50%") << "50" << "40,00" << "60,00";
        QTest::newRow("sem config") << "" << "40,00" << "40,00";
        // With no cost the sale price is 0,00, even at 50%.
        QTest::newRow("sem custo") << "50" << "" << "0,00";
    }
    void servico() {
        QFETCH(QString, config);
        QFETCH(QString, custo);
        QFETCH(QString, venda);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ModuloExclusivo exclusivo;
        // The first group inserted gets key 1, which the default-group setting points at.
        executar(QStringLiteral("INSERT INTO SERVICOS_GRUPO (SER_GRUPO_NOME) VALUES ('CABELO')"));
        GravarConfiguracao(config, QStringLiteral("formServicosCadastro_PRECO_VENDA"));
        GravarConfiguracao(QStringLiteral("1"), QStringLiteral("formServicosCadastro_GRUPO"));
        // The ISS rate is set with a decimal comma and stored as 5.5.
        GravarConfiguracao(QStringLiteral("5,5"), QStringLiteral("formServicosCadastro_ISS"));
        ScopedMessageBoxes m;
        TformServicosCadastro janela;
        QVERIFY(abrirNaTela(janela));
        QCOMPARE(janela.ui->ed_grupo->currentText(), QStringLiteral("CABELO"));  // default group
        digitar(QStringLiteral("CORTE FEMININO"));
        entrar(janela.ui->ed_preco_custo);
        digitar(custo);
        entrar(janela.ui->ed_preco_venda);
        QCOMPARE(janela.ui->ed_preco_venda->text(), venda);
        entrar(janela.ui->ed_iss);
        // A new service takes 30 minutes; a length of 0 is refused at the box.
        QCOMPARE(janela.ui->ed_duracao->text(), QStringLiteral("30"));
        entrar(janela.ui->ed_duracao);
        // Entering the box selected "30" whole, so "0" replaces it rather than making "300".
        digitar(QStringLiteral("0"));
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        // The refusal gives the accepted range, from 1 to 720 minutes, and puts the focus back on
        // the box.
        QCOMPARE(m.boxes.lastText(), QStringLiteral("Informe a duração do serviço em minutos, de 1 a 720."));
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_duracao);
        digitar(QStringLiteral("45"));
        QTest::mouseClick(janela.ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(m.boxes.lastText(), QStringLiteral("Serviço salvo com sucesso!"));
        const auto l = sql::linhas(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT * FROM SERVICOS"));
        QCOMPARE(l.valor(0, "SER_DURACAO").toInt(), 45);
        QCOMPARE(l.valor(0, "SER_GRUPO").toInt(), 1);
        QCOMPARE(l.valor(0, "SER_I_ISS").toDouble(), 5.5);
        QCOMPARE(l.valor(0, "SER_STATUS").toInt(), 1);
    }

    // --- as a user: from the search window ----------------------------------------------------
    void daPesquisaAoCadastroEDeVolta() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ZULEICA')"));
        ScopedMessageBoxes m;
        // Registers the operations the search window uses to open the register windows.
        registrarOperacoesDeCadastros();  // as the program does at start
        TformPesquisaCadastro pesquisa(Cadastro::Clientes);
        // editar enables "Cadastrar", which the check just below relies on.
        pesquisa.editar = true;
        QVERIFY(pesquisa.FormShow());
        pesquisa.show();
        QApplication::setActiveWindow(&pesquisa);
        QVERIFY(QTest::qWaitForWindowActive(&pesquisa));
        QVERIFY(pesquisa.ui->bntCadastrar->isEnabled());
        bool dirigido = false;
        // The register window opened by "Cadastrar" is modal, so a timer running inside its event
        // loop types the name and saves.
        QTimer::singleShot(0, [&] {
            auto* janela = qobject_cast<TformModuloClientesCadastro*>(QApplication::activeModalWidget());
            if (!janela) return;
            // The window opens on the name box.
            if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == janela->ui->ed_nome; }, 5000))
                return janela->bntCancelarEdicaoClick();
            digitar(QStringLiteral("BEATRIZ NOVA"));
            QTest::mouseClick(janela->ui->bntSalvarCadastro, Qt::LeftButton);
            dirigido = true;
        });
        // Any question with nothing queued is answered true.
        m.boxes.defaultAnswer = true;
        QTest::mouseClick(pesquisa.ui->bntCadastrar, Qt::LeftButton);
        QVERIFY(dirigido);
        QCOMPARE(m.boxes.lastText(), QStringLiteral("Cliente salvo com sucesso!"));
        // The new client is the current row of the list, found by its key.
        const int linha = pesquisa.ui->ExibeDados->currentIndex().row();
        QCOMPARE(pesquisa.grade()->valor(linha, QStringLiteral("CLI_NOME")).toString(), QStringLiteral("BEATRIZ NOVA"));
        QCOMPARE(pesquisa.chaveAtual(), valor(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES WHERE CLI_NOME = 'BEATRIZ NOVA'")));
    }

    // --- the rules the windows call, as values -------------------------------------------------
    // A record is written as what differs from the record read: a stored record gets only the
    // changed columns and the day of the change, the lists hear of it once it is committed,
    // and a refused save writes nothing and tells nobody.
    void registroGravadoComoValor() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QCoreApplication::processEvents();  // what earlier tests announced
        // Records every changed signal from this point, with the entity in the first argument and
        // the key in the second.
        QSignalSpy avisos(&plataforma::Notifier::instance(), &plataforma::Notifier::changed);
        // Counts the notices for the clients entity with this key, comparing keys as 64-bit
        // integers.
        auto dosClientes = [&](const QVariant& codigo) {
            int n = 0;
            for (const auto& a : avisos)
                n += a.at(0).value<plataforma::Entidade>() == plataforma::Entidade::Clientes &&
                     a.at(1).toLongLong() == codigo.toLongLong();
            return n;
        };
        Registro novo = registroNovo(Cadastro::Clientes);
        novo.definir(QStringLiteral("CLI_NOME"), QStringLiteral("ANA"));
        novo.definir(QStringLiteral("CLI_SALARIO"), 1234.5);
        // gravarRegistro takes the record as it was read and as it is wanted. An empty new record
        // as the read one makes this an insert of every defined column.
        const Registro gravado = gravarRegistro(Cadastro::Clientes, registroNovo(Cadastro::Clientes), novo);
        QVERIFY(!gravado.novo());
        // The insert fills the status (1) and the date of registration (today) on its own.
        QCOMPARE(gravado.valor(QStringLiteral("CLI_STATUS")).toInt(), 1);
        QCOMPARE(gravado.valor(QStringLiteral("CLI_CADASTRO")).toDate(), QDate::currentDate());
        // The notice is waited for, up to two seconds, instead of being read at once.
        QVERIFY(QTest::qWaitFor([&] { return dosClientes(gravado.chave) == 1; }, 2000));

        // Another workstation changes the city and the salary: the name alone is written here.
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_CIDADE = 'OLINDA', CLI_ALTERACAO = DATE '2020-01-01'"));
        Registro depois = gravado;
        depois.definir(QStringLiteral("CLI_NOME"), QStringLiteral("ANA PAULA"));
        // Only CLI_NOME differs between gravado and depois, so the city written elsewhere is not
        // overwritten.
        gravarRegistro(Cadastro::Clientes, gravado, depois);
        QCOMPARE(valor(QStringLiteral("SELECT CLI_NOME || '/' || CLI_CIDADE FROM CLIENTES")).toString(),
                 QStringLiteral("ANA PAULA/OLINDA"));
        // CLI_ALTERACAO goes back to today, even though another workstation had just set it to
        // 2020.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_ALTERACAO FROM CLIENTES")).toDate(), QDate::currentDate());

        // A column changed elsewhere since it was read is refused whole: nothing written, no notice.
        QVERIFY(QTest::qWaitFor([&] { return dosClientes(gravado.chave) == 2; }, 2000));
        // outraVez's base still says ANA while ANA PAULA is stored, so the name conflicts.
        Registro outraVez = gravado;  // still holds "ANA"
        outraVez.definir(QStringLiteral("CLI_NOME"), QStringLiteral("ANA MARIA"));
        outraVez.definir(QStringLiteral("CLI_SALARIO"), 99.0);
        QVERIFY_THROWS_EXCEPTION(plataforma::ConflitoDeGravacao,
                                 gravarRegistro(Cadastro::Clientes, gravado, outraVez));
        // Nothing at all was written, including the salary that had not changed elsewhere: 123450
        // cents is still 1234.50.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_NOME FROM CLIENTES")).toString(), QStringLiteral("ANA PAULA"));
        QCOMPARE(sql::linhas(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT CLI_SALARIO FROM CLIENTES")).centavos(0, QStringLiteral("CLI_SALARIO")),
                 qint64(123450));
        // Waits 50 ms so a late notice would have arrived before checking that the count stays at
        // 2.
        QTest::qWait(50);
        QCOMPARE(dosClientes(gravado.chave), 2);
        // Deleted elsewhere: nothing to write is no success either.
        executar(QStringLiteral("DELETE FROM CLIENTES"));
        QVERIFY(!lerRegistro(Cadastro::Clientes, gravado.chave));
        // With the row gone, even a save with no changes is an error, not a quiet success.
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError, gravarRegistro(Cadastro::Clientes, gravado, gravado));
        // A column's name is written into the statement only when it is a plain name.
        Registro estranho = registroNovo(Cadastro::Clientes);
        // A column name that carries SQL text. It must be refused as a DbError before it reaches
        // the statement, so no client is inserted.
        estranho.definir(QStringLiteral("CLI_NOME) VALUES ('X'); --"), 1);
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError,
                                 gravarRegistro(Cadastro::Clientes, registroNovo(Cadastro::Clientes), estranho));
        QCOMPARE(contar(QStringLiteral("CLIENTES")), 0);
    }

    // A group's name is refused empty or over 25 characters; a group in use is never deleted,
    // checked again as it is deleted; one already gone is no error.
    void gruposComoValores() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // A name made only of spaces is refused.
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, gravarGrupo(Grupo::Clientes, {}, QStringLiteral("   ")));
        // 26 characters is one more than the 25 allowed.
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa, gravarGrupo(Grupo::Clientes, {}, QString(26, QLatin1Char('A'))));
        QCOMPARE(contar(QStringLiteral("CLIENTES_GRUPO")), 0);
        const int vip = gravarGrupo(Grupo::Clientes, {}, QStringLiteral(" VIP "));
        // Renaming returns the same key that was passed in.
        QCOMPARE(gravarGrupo(Grupo::Clientes, vip, QStringLiteral("VIP OURO")), vip);
        QCOMPARE(valor(QStringLiteral("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO")).toString(), QStringLiteral("VIP OURO"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO) VALUES ('ANA', %1)").arg(vip));
        QVERIFY(grupoEmUso(Grupo::Clientes, vip));
        // A group still used by a client is not deleted, and the call returns false.
        QVERIFY(!excluirGrupo(Grupo::Clientes, vip));
        QCOMPARE(contar(QStringLiteral("CLIENTES_GRUPO")), 1);
        executar(QStringLiteral("UPDATE CLIENTES SET CLI_GRUPO = NULL"));
        QVERIFY(excluirGrupo(Grupo::Clientes, vip));
        QCOMPARE(contar(QStringLiteral("CLIENTES_GRUPO")), 0);
        // Deleting a group that is already gone still returns true.
        QVERIFY(excluirGrupo(Grupo::Clientes, vip));
        // Renaming a group that is gone is an error, and no row comes back.
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError, gravarGrupo(Grupo::Clientes, vip, QStringLiteral("VOLTOU")));
        QCOMPARE(contar(QStringLiteral("CLIENTES_GRUPO")), 0);
    }

    // The payers a document offers: the active clients, by name, trimmed.
    void clientesComoPagadores() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN, CLI_CIDADE, CLI_STATUS) VALUES ('ZELIA', '12345678909', ' RECIFE ', 1)"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_STATUS) VALUES ('BLOQUEADA', 0)"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_STATUS) VALUES ('ALICE', 1)"));
        const QList<ClienteComoPagador> p = clientesAtivosComoPagadores();
        // The blocked client, with status 0, is not offered.
        QCOMPARE(p.size(), 2);
        // Sorted by name, so ALICE comes before ZELIA.
        QCOMPARE(p.at(0).nome, QStringLiteral("ALICE"));
        QCOMPARE(p.at(1).docFin, QStringLiteral("12345678909"));
        // The city stored as " RECIFE " is offered trimmed.
        QCOMPARE(p.at(1).cidade, QStringLiteral("RECIFE"));
    }

    void capturas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ModuloExclusivo exclusivo;
        executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VIP')"));
        executar(QStringLiteral("INSERT INTO SERVICOS_GRUPO (SER_GRUPO_NOME) VALUES ('CABELO')"));
        // The only supplier gets key 1, which the product below uses as PRO_FORNECEDOR.
        executar(QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME) VALUES ('DISTRIBUIDORA BELA')"));
        executar(QStringLiteral(
            "INSERT INTO CLIENTES (CLI_NOME, CLI_APELIDO, CLI_SEXO, CLI_CIVIL, CLI_DOC_FIN, CLI_NASCIMENTO, CLI_TELEFONE, "
            "CLI_CELULAR, CLI_EMAIL, CLI_GRUPO, CLI_CASA, CLI_PROFISSAO, CLI_SALARIO, CLI_LIMITE, CLI_LOGADOURO, CLI_NUMERO, "
            "CLI_BAIRRO, CLI_CEP, CLI_CIDADE, CLI_ESTADO, CLI_PAIS, CLI_MAE, CLI_CADASTRO, CLI_ALTERACAO) VALUES "
            "('MARIANA CARVALHO DOS SANTOS', 'MARI', 'FEMININO', 'CASADO(A)', '12345678909', '1988-04-12', '1133224455', "
            "'11987654321', 'mariana@exemplo.com.br', 1, 'PRÓPRIA', 'PSICÓLOGO(A)', 4500, 1350, 'RUA DAS FLORES', '120', "
            "'JARDIM PAULISTA', '01415000', 'SÃO PAULO', 'SP', 'BRASIL', 'HELENA CARVALHO', '2026-01-10', '2026-03-02')"));
        executar(QStringLiteral(
            "INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SEXO, FUN_DOC_FIN, FUN_TELEFONE, FUN_EMAIL, FUN_FUNCAO, FUN_SALARIO, "
            "FUN_ADMISSAO, FUN_SENHA, FUN_STATUS, FUN_CIDADE, FUN_ESTADO) VALUES ('JULIANA PEREIRA', 'FEMININO', '12345678909', "
            "'1133224455', 'juliana@salao.com.br', 'CABELEIREIRA', 2200, '2024-02-01', NULL, 1, 'SÃO PAULO', 'SP')"));
        // Stored as a digest, so the employee form shows a personal password already set.
        sql::executar(TformBanco::CONEXAO_BANCO, QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = :s WHERE FUN_CODIGO = 2"),
                      {{QStringLiteral("s"), senhas::cifrar(QStringLiteral("SEGREDO"))}});
        executar(QStringLiteral(
            "INSERT INTO PRODUTOS (PRO_BARRAS, PRO_NOME, PRO_FORNECEDOR, PRO_QTD_ESTOQUE, PRO_MIN_ESTOQUE, PRO_CON_ESTOQUE, "
            "PRO_P_COMPRA, PRO_P_VAREJO, PRO_STATUS) VALUES ('7891234567895', 'SHAMPOO NUTRITIVO 300ML', 1, 24, 5, 1, 18.9, 37.8, 1)"));
        executar(QStringLiteral(
            "INSERT INTO SERVICOS (SER_NOME, SER_GRUPO, SER_P_CUSTO, SER_PRECO, SER_I_ISS, SER_COMISSAO, SER_STATUS) "
            "VALUES ('CORTE E ESCOVA FEMININO', 1, 25, 80, 5, 40, 1)"));
        executar(QStringLiteral(
            "UPDATE FORNECEDORES SET FOR_APELIDO = 'BELA', FOR_DOC_FIN = '11222333000181', FOR_TELEFONE = '1140028922', "
            "FOR_EMAIL = 'vendas@bela.com.br', FOR_CIDADE = 'CAMPINAS', FOR_ESTADO = 'SP'"));
        ScopedMessageBoxes m;
        // Opens the record with key 1 in its table and saves a picture of the window under the
        // given name.
        auto capturar = [](auto& janela, const char* nome) {
            // Key 1 in each table is the first row: the supplier, product and service inserted
            // above, and the client inserted at the top of this test.
            QVERIFY(abrirNaTela(janela, 1));
            teste::capturar(&janela, QLatin1String(nome));
        };
        { TformModuloClientesCadastro j; capturar(j, "cadastro_clientes"); }
        { TformModuloFornecedoresCadastro j; capturar(j, "cadastro_fornecedores"); }
        { TformModuloFuncionariosCadastro j; QVERIFY(j.abrir(2)); j.show(); teste::capturar(&j, QStringLiteral("cadastro_funcionarios")); }
        { TformProdutosCadastro j; capturar(j, "cadastro_produtos"); }
        { TformServicosCadastro j; capturar(j, "cadastro_servicos"); }
    }
};

VORN_TEST_MAIN(TesteCadastros)
#include "tst_cadastros.moc"
