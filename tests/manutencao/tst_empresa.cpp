// The company data window used as a user uses it: typing into the focused box, leaving the
// taxpayer box, saving and reading the row back from the database.

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QSqlQuery>

#include "Consultas.h"
#include "Esquema.h"
#include "Log.h"
#include "OutraConexao.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "Teclado.h"
#include "uController.h"
#include "uModuloConfigBanco.h"
#include "uModuloEmpresa.h"
#include "uModuloPedirSenha.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::MessageBoxes;
using teste::teclar;
using plataforma::ScopedMessageBoxes;

namespace {

// Gives the box the focus as a click would, then types into whatever has the focus.
void digitarEm(QWidget* caixa, const QString& texto) {
    // The focus is given with a mouse reason, then read back from the application and compared.
    // Typing below goes to whatever holds the focus, so if the window moved the focus elsewhere on
    // focus-in, the text would land in the wrong box.
    caixa->setFocus(Qt::MouseFocusReason);
    QWidget* foco = QApplication::focusWidget();
    // QCOMPARE in a void helper returns from the helper only. The failure is still recorded for
    // the running test, and the text is not typed.
    QCOMPARE(foco, caixa);
    // For a line edit, selectAll followed by home(false) leaves no selection and the cursor at the
    // first position. In a masked box the typed characters then fill the mask from its start. An
    // unmasked box has already been emptied by preencher.
    if (auto* ed = qobject_cast<QLineEdit*>(foco)) {
        ed->selectAll();
        ed->home(false);
    }
    // The text goes to the widget just confirmed to be the box.
    teclar(foco, texto);
}

// Every required box filled; the taxpayer box gets doc.
void preencher(TformModuloEmpresa& w, const QString& doc = QStringLiteral("11222333000181")) {
    // Each pair is a column name, used to find the box through campo, and the text to type. The
    // texts are in mixed case and with accents, so the checks after saving see how the window
    // stores them. The list order is the typing order: when the focus moves from EMP_DOC_FIN to
    // EMP_TELEFONE, the taxpayer box is left and checked.
    const QList<QPair<const char*, QString>> valores = {
        {"EMP_NOME", QStringLiteral("Salão Bela Flor Ltda")},
        {"EMP_EMAIL", QStringLiteral("contato@belaflor.com.br")},
        {"EMP_APELIDO", QStringLiteral("Bela Flor")},
        {"EMP_DOC_FIN", doc},
        {"EMP_TELEFONE", QStringLiteral("11987654321")},
        {"EMP_LOGADOURO", QStringLiteral("Rua das Acácias")},
        {"EMP_NUMERO", QStringLiteral("120")},
        {"EMP_BAIRRO", QStringLiteral("Centro")},
        {"EMP_CEP", QStringLiteral("01310100")},
        {"EMP_CIDADE", QStringLiteral("São Paulo")},
        {"EMP_PAIS", QStringLiteral("Brasil")},
    };
    // Each box gets the focus in turn, so the box typed before it loses the focus.
    for (const auto& [coluna, texto] : valores) {
        // A null box fails the test through QVERIFY and returns from preencher, leaving the later
        // boxes untyped.
        QLineEdit* ed = w.campo(QLatin1String(coluna));
        QVERIFY(ed);
        // Only boxes without an input mask are emptied first. A masked box keeps its text, and
        // digitarEm overwrites it from the first mask position.
        if (ed->inputMask().isEmpty()) ed->clear();
        digitarEm(ed, texto);
    }
    // If "SP" were missing, findText would give -1 and the combo would have no state selected.
    w.ed_estado->setCurrentIndex(w.ed_estado->findText(QStringLiteral("SP")));
}

// Counts the company rows on the program's main connection. Every test starts from an empty table,
// so 0 means nothing was written and 1 means a single row.
int linhasEmpresa() {
    return sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt();
}

// Reduces the recorded boxes to their kinds, in the order shown. A test can then check, in one
// comparison, both how many boxes appeared and of which kind.
QList<MessageBoxes::Kind> tipos(const plataforma::RecordingMessageBoxes& caixas) {
    QList<MessageBoxes::Kind> t;
    for (const auto& c : caixas.shown) t << c.kind;
    return t;
}

}  // namespace

// Every test slot opens its own teste::PastaPrograma, connects it, and installs
// ScopedMessageBoxes, so boxes are recorded in caixas.boxes and tests share no database row.
class TesteEmpresa : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. It replaces any permission checker left by
    // an earlier test. Some of those are lambdas that capture that test's locals by reference, and
    // those locals no longer exist.
    void init() { definirVerificadorDePermissao({}); }

    // Opening puts the focus on the legal name; Enter moves on; the whole row is written,
    // telephones and postal code as digits, the taxpayer number as digits, and a second save
    // changes the one row instead of adding another.
    void salvarELerDeVolta() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        {
            // The window lives only inside this block. It is destroyed before the row is read and
            // before the second window is opened below.
            TformModuloEmpresa w;
            w.show();
            // Focus and key events reach the window only once it is active, so every check of
            // focusWidget waits for this.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(QApplication::focusWidget(), w.campo(QStringLiteral("EMP_NOME")));
            QVERIFY(w.windowTitle().endsWith(QStringLiteral(" - Dados da Empresa ::.")));
            // "Salão" is typed into the focused legal-name box only to show that Enter moves on.
            // preencher empties that box and types the full name later.
            teclar(QApplication::focusWidget(), QStringLiteral("Salão"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), w.campo(QStringLiteral("EMP_APELIDO")));
            preencher(w);
            digitarEm(w.campo(QStringLiteral("EMP_SLOGAN")), QStringLiteral("Beleza é o nosso negócio"));
            // The label and the formatting come from the taxpayer box having been left: preencher
            // moved the focus on to the telephone box.
            QCOMPARE(w.lb_doc_fin->text(), QStringLiteral("CNPJ"));
            QCOMPARE(w.campo(QStringLiteral("EMP_DOC_FIN"))->text(), QStringLiteral("11.222.333/0001-81"));
            teste::capturar(&w, QStringLiteral("empresa"));
            // A successful save closes the window, so it is no longer visible.
            QTest::mouseClick(w.bntSalvarCadastro, Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        // A single Information box and no other: no warning was shown at any point of the save.
        QCOMPARE(tipos(caixas.boxes), QList<MessageBoxes::Kind>{MessageBoxes::Kind::Information});
        QCOMPARE(caixas.boxes.shown.last().text,
                 QStringLiteral("Parabéns! Seus dados foram atualizado com sucesso!"));
        const sql::Linhas l = sql::linhas(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT * FROM EMPRESA"));
        // Exactly one row after the first save into an empty table.
        QCOMPARE(l.quantidade(), 1);
        // What is typed is kept in upper case, as in every register, the e-mail in lower case.
        QCOMPARE(l.valor(0, QStringLiteral("EMP_NOME")).toString(), QStringLiteral("SALÃO BELA FLOR LTDA"));
        QCOMPARE(l.valor(0, QStringLiteral("EMP_EMAIL")).toString(), QStringLiteral("contato@belaflor.com.br"));
        // The box showed "11.222.333/0001-81", but the column holds only the 14 digits.
        QCOMPARE(l.valor(0, QStringLiteral("EMP_DOC_FIN")).toString(), QStringLiteral("11222333000181"));
        QCOMPARE(l.valor(0, QStringLiteral("EMP_TELEFONE")).toString(), QStringLiteral("11987654321"));
        QCOMPARE(l.valor(0, QStringLiteral("EMP_CEP")).toString(), QStringLiteral("01310100"));
        QCOMPARE(l.valor(0, QStringLiteral("EMP_ESTADO")).toString(), QStringLiteral("SP"));
        QCOMPARE(l.valor(0, QStringLiteral("EMP_SLOGAN")).toString(), QStringLiteral("BELEZA É O NOSSO NEGÓCIO"));
        // EMP_FAX was never typed, and it reads back as NULL, not as an empty string.
        QVERIFY(l.valor(0, QStringLiteral("EMP_FAX")).isNull());

        // Opened again: the stored row is shown, and a change is written to that same row.
        caixas.boxes.clear();
        // This second window loads the stored row. EMP_APELIDO therefore shows the upper-case
        // "BELA FLOR" that was written, not the "Bela Flor" that was typed.
        TformModuloEmpresa w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.campo(QStringLiteral("EMP_APELIDO"))->text(), QStringLiteral("BELA FLOR"));
        QCOMPARE(w.ed_estado->currentText(), QStringLiteral("SP"));
        QLineEdit* apelido = w.campo(QStringLiteral("EMP_APELIDO"));
        apelido->clear();
        digitarEm(apelido, QStringLiteral("Flor de Lis"));
        // bntSalvarCadastroClick is the save handler called directly. It returns true when the row
        // was written.
        QVERIFY(w.bntSalvarCadastroClick());
        // Still one row: the second save updated the existing row rather than inserting another.
        QCOMPARE(linhasEmpresa(), 1);
        QCOMPARE(sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT EMP_APELIDO FROM EMPRESA")).toString(),
                 QStringLiteral("FLOR DE LIS"));
        // The document was loaded, shown formatted, and saved again, and the column still holds
        // bare digits.
        QCOMPARE(sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT EMP_DOC_FIN FROM EMPRESA")).toString(),
                 QStringLiteral("11222333000181"));
    }

    // Two workstations saving the company data: a field both changed is refused, naming it
    // with the stored and the typed value ("Recarregar" shows the stored one); a field only
    // the other changed merges.
    void doisTerminais_data() {
        // outra is appended to "UPDATE EMPRESA SET " and run by the other workstation after this
        // window has read the row.
        QTest::addColumn<QString>("outra");
        QTest::addColumn<int>("resposta");  // -1 saved; 1 Recarregar; 0 Continuar editando
        QTest::addColumn<QString>("apelidoFinal");
        QTest::addColumn<QString>("cidadeFinal");
        // The other station sets EMP_APELIDO to ROSA and this one types Flor de Lis. The answer
        // Recarregar shows ROSA. The test then saves a new city, and cidadeFinal is replaced by
        // NATAL there.
        QTest::newRow("mesmo campo, recarregar") << "EMP_APELIDO = 'ROSA'" << 1 << "ROSA" << "RECIFE";
        // Continuar editando saves nothing, so the row keeps the other station's ROSA and the
        // seeded RECIFE.
        QTest::newRow("mesmo campo, continuar") << "EMP_APELIDO = 'ROSA'" << 0 << "ROSA" << "RECIFE";
        // The two stations changed different fields, so no question is asked. The saved row
        // combines this one's FLOR DE LIS with the other's OLINDA.
        QTest::newRow("campo diferente") << "EMP_CIDADE = 'OLINDA'" << -1 << "FLOR DE LIS" << "OLINDA";
    }
    void doisTerminais() {
        QFETCH(QString, outra);
        QFETCH(int, resposta);
        QFETCH(QString, apelidoFinal);
        QFETCH(QString, cidadeFinal);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The row is seeded before the window opens, so the window reads BELA FLOR and RECIFE as
        // its starting values.
        teste::executar(QStringLiteral(
            "INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, "
            "EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES ('BELA FLOR LTDA', 'BELA FLOR', "
            "'11222333000181', '11987654321', 'RUA A', '1', 'CENTRO', '01310100', 'RECIFE', 'PE', 'BRASIL')"));
        ScopedMessageBoxes caixas;
        TformModuloEmpresa w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        {
            // The second connection exists only inside this block. Its update is made after the
            // window has loaded the row, and before anything is typed.
            teste::OutraConexao estacao(QStringLiteral("outraEstacao"), pasta.banco());
            QVERIFY2(estacao.ok(), qPrintable(estacao.erro()));
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("outraEstacao")));
            QVERIFY2(q.exec(QStringLiteral("UPDATE EMPRESA SET ") + outra), qPrintable(q.lastError().text()));
        }
        QLineEdit* apelido = w.campo(QStringLiteral("EMP_APELIDO"));
        apelido->clear();
        digitarEm(apelido, QStringLiteral("Flor de Lis"));
        // answers holds one bool for the question: true picks the first button, Recarregar; false
        // picks Continuar editando. The merge row sets none, because no question is expected
        // there.
        if (resposta >= 0) caixas.boxes.answers = {resposta == 1};
        // The save button is reached as by Tab and pressed with Return, as a keyboard user would
        // do it.
        w.bntSalvarCadastro->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (resposta < 0) {
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Parabéns! Seus dados foram atualizado com sucesso!"));
            QVERIFY(!w.isVisible());
        } else {
            // The conflict question offers exactly these two buttons, in this order.
            QCOMPARE(caixas.boxes.shown.last().buttons,
                     QStringList({QStringLiteral("&Recarregar"), QStringLiteral("&Continuar editando")}));
            // The field is named by its label. The typed value appears in upper case, as it would
            // be stored.
            QVERIFY2(caixas.boxes.lastText().contains(QStringLiteral(
                         "Campo \"Nome Fantasia / Apelido\": gravado na outra estação \"ROSA\"; digitado aqui \"FLOR DE LIS\".")),
                     qPrintable(caixas.boxes.lastText()));
            QVERIFY(w.isVisible());
            // Recarregar replaces the typed value with the stored one and puts the focus on the
            // first box. Continuar editando keeps the typed text and returns the focus to the box
            // in conflict.
            QCOMPARE(apelido->text(), resposta == 1 ? QStringLiteral("ROSA") : QStringLiteral("FLOR DE LIS"));
            QCOMPARE(QApplication::focusWidget(), resposta == 1 ? w.campo(QStringLiteral("EMP_NOME")) : apelido);
            if (resposta == 1) {  // reloaded, it saves on what is stored now
                w.campo(QStringLiteral("EMP_CIDADE"))->clear();
                digitarEm(w.campo(QStringLiteral("EMP_CIDADE")), QStringLiteral("Natal"));
                // After reloading, the window's base matches the stored row, so this save goes
                // through without a question and returns true.
                QVERIFY(w.bntSalvarCadastroClick());
                cidadeFinal = QStringLiteral("NATAL");
            }
        }
        const sql::Linhas l = sql::linhas(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT * FROM EMPRESA"));
        QCOMPARE(l.quantidade(), 1);
        QCOMPARE(l.valor(0, QStringLiteral("EMP_APELIDO")).toString(), apelidoFinal);
        QCOMPARE(l.valor(0, QStringLiteral("EMP_CIDADE")).toString(), cidadeFinal);
        // Neither station touched EMP_NOME, and every row keeps the seeded value.
        QCOMPARE(l.valor(0, QStringLiteral("EMP_NOME")).toString(), QStringLiteral("BELA FLOR LTDA"));
    }

    // Leaving the taxpayer box, then entering and leaving it again: a number typed bare or
    // with its punctuation is accepted both times and shown formatted; a bad one is refused.
    void documentoAoSairDuasVezes_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("mensagem");
        // By the standard CNPJ check rule, the digits 112223330001 weighted
        // 5,4,3,2,9,8,7,6,5,4,3,2 sum to 102. 102 mod 11 is 3, and 11−3 gives 8. With the 8 added,
        // the weights 6 to 2 give a sum of 120, remainder 10, so the second check digit is 1.
        QTest::newRow("CNPJ em dígitos") << "11222333000181" << "11.222.333/0001-81" << "CNPJ" << "";
        QTest::newRow("CNPJ pontuado") << "11.222.333/0001-81" << "11.222.333/0001-81" << "CNPJ" << "";
        // By the standard CPF rule, 529982247 weighted 10 down to 2 sums to 295, remainder 9, and
        // 11−9 gives 2. With the 2 added, the weights 11 down to 2 sum to 347, remainder 6, so the
        // second check digit is 5.
        QTest::newRow("CPF em dígitos") << "52998224725" << "529.982.247-25" << "CPF" << "";
        QTest::newRow("CPF pontuado") << "529.982.247-25" << "529.982.247-25" << "CPF" << "";
        QTest::newRow("vazio") << "" << "" << "CNPJ/CPF" << "";
        // The CPF check digit is changed from 5 to 6, so the number fails the check. The label
        // falls back to CNPJ/CPF.
        QTest::newRow("CPF inválido") << "52998224726" << "52998224726" << "CNPJ/CPF"
                                      << "CPF inválido. Favor verificar...";
        // A refused number is still shown without its punctuation, as the 14 bare digits.
        QTest::newRow("CNPJ inválido") << "11.222.333/0001-82" << "11222333000182" << "CNPJ/CPF"
                                       << "CNPJ inválido. Favor verificar...";
        QTest::newRow("tamanho") << "12345" << "12345" << "CNPJ/CPF"
                                 << "Se for CPF tem que ter 11 digitos e se for CNPJ tem que ter 14 digitos.";
    }
    void documentoAoSairDuasVezes() {
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, rotulo);
        QFETCH(QString, mensagem);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        TformModuloEmpresa w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit* doc = w.campo(QStringLiteral("EMP_DOC_FIN"));
        QLineEdit* idEstadual = w.campo(QStringLiteral("EMP_DOC_ID"));
        // The first pass types the value. The second pass types nothing and leaves again, so
        // whatever the first exit left in the box, formatted or not, is checked once more.
        for (int vez = 0; vez < 2; ++vez) {
            digitarEm(doc, vez == 0 ? digitado : QString());
            // Tab from the focused taxpayer box leaves it, and leaving is what triggers the check.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(doc->text(), mostrado);
            QCOMPARE(w.lb_doc_fin->text(), rotulo);
            if (mensagem.isEmpty()) {
                // value(0) gives an empty entry when the list is empty, so the failure text can be
                // built whether or not a box was shown.
                QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.shown.value(0).text));
                // An accepted or empty value lets Tab go on to the state registration box.
                QCOMPARE(QApplication::focusWidget(), idEstadual);
            } else {
                // Each exit from a refused number shows one warning, so after the second pass
                // there are two.
                QCOMPARE(caixas.boxes.shown.size(), vez + 1);
                QVERIFY(caixas.boxes.shown.last().text.startsWith(mensagem));
                QCOMPARE(caixas.boxes.shown.last().kind, MessageBoxes::Kind::Warning);
                // A refused number keeps the focus in the taxpayer box.
                QCOMPARE(QApplication::focusWidget(), doc);
            }
        }
    }

    // A required box left empty is named in a Portuguese message, gets the focus, and
    // nothing is written; the window stays open.
    void obrigatorios_data() {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("razão social") << "EMP_NOME" << "Razão Social / Nome";
        QTest::newRow("CNPJ/CPF") << "EMP_DOC_FIN" << "CNPJ/CPF";
        QTest::newRow("telefone") << "EMP_TELEFONE" << "Telefone";
        QTest::newRow("CEP") << "EMP_CEP" << "CEP";
        QTest::newRow("estado") << "EMP_ESTADO" << "Estado";
        // A country made only of spaces must count as empty, not as filled.
        QTest::newRow("país só com espaços") << "EMP_PAIS" << "País";
    }
    void obrigatorios() {
        QFETCH(QString, coluna);
        QFETCH(QString, rotulo);
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        TformModuloEmpresa w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        preencher(w);
        caixas.boxes.clear();
        // The state is a combo box, so the widget expected to receive the focus back is ed_estado,
        // not a box found through campo.
        QWidget* caixa = coluna == QLatin1String("EMP_ESTADO") ? static_cast<QWidget*>(w.ed_estado) : w.campo(coluna);
        // Index 0 of the state combo must count as no state chosen, since the save is expected to
        // refuse it.
        if (coluna == QLatin1String("EMP_ESTADO"))
            w.ed_estado->setCurrentIndex(0);
        else if (coluna == QLatin1String("EMP_PAIS"))
            w.campo(coluna)->setText(QStringLiteral("   "));
        else
            w.campo(coluna)->clear();
        // Moving the focus to the button leaves the last box typed. The clear that follows drops
        // anything recorded by that exit, so only the save's own warning is counted.
        w.bntSalvarCadastro->setFocus(Qt::MouseFocusReason);
        caixas.boxes.clear();
        QTest::mouseClick(w.bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(tipos(caixas.boxes), QList<MessageBoxes::Kind>{MessageBoxes::Kind::Warning});
        QVERIFY2(caixas.boxes.shown[0].text.contains(QLatin1Char('"') + rotulo + QLatin1Char('"')),
                 qPrintable(caixas.boxes.shown[0].text));
        QVERIFY(caixas.boxes.shown[0].text.contains(QStringLiteral("obrigatório")));
        // The refusal moves the focus to the empty box that was named.
        QCOMPARE(QApplication::focusWidget(), caixa);
        QVERIFY(w.isVisible());
        // The table started empty, so 0 rows means the refused save wrote nothing.
        QCOMPARE(linhasEmpresa(), 0);
    }

    // The logo: a large picture is stored 200 wide, kept in proportion, as JPEG; a file that
    // is not a picture is refused with a message and the logo already chosen stays.
    void logo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QTemporaryDir dir;
        const QString grande = dir.filePath(QStringLiteral("logo.png"));
        // A 4000 by 3000 picture scaled to 200 wide keeps its 4:3 proportion: 3000 × 200 / 4000 =
        // 150 high, as checked below.
        QImage img(4000, 3000, QImage::Format_RGB32);
        img.fill(Qt::darkMagenta);
        QVERIFY(img.save(grande));
        // The file has a .jpg name but holds plain text, so it must be refused by its content, not
        // its name.
        const QString texto = dir.filePath(QStringLiteral("logo.jpg"));
        {
            QFile f(texto);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("isto não é uma imagem");
        }
        ScopedMessageBoxes caixas;
        TformModuloEmpresa w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        preencher(w);
        caixas.boxes.clear();
        // carregarLogo returns true when the picture was taken, and the preview label then holds a
        // pixmap.
        QVERIFY(w.carregarLogo(grande));
        QVERIFY(!w.foto->pixmap().isNull());
        teste::capturar(&w, QStringLiteral("empresa_logo"));
        // These bytes are kept to show that the refused file below leaves the chosen logo as it
        // was.
        const QByteArray escolhido = w.imagem();
        QVERIFY(!w.carregarLogo(texto));
        QCOMPARE(tipos(caixas.boxes), QList<MessageBoxes::Kind>{MessageBoxes::Kind::Warning});
        QCOMPARE(w.imagem(), escolhido);
        QVERIFY(w.bntSalvarCadastroClick());
        const QByteArray gravado =
            sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT EMP_IMAGEM FROM EMPRESA")).toByteArray();
        // A JPEG stream begins with the bytes FF D8, whatever format the source file had.
        QVERIFY(gravado.startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(gravado).size(), QSize(200, 150));
        // A picture read with the rest of its row keeps its bytes (text blobs become text).
        const sql::Linhas linha = sql::linhas(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT * FROM EMPRESA"));
        QCOMPARE(linha.valor(0, QStringLiteral("EMP_IMAGEM")).toByteArray(), gravado);

        // show() is never called here, so the stored logo is already loaded when the window is
        // constructed.
        TformModuloEmpresa denovo;  // shown again when the window opens
        QCOMPARE(denovo.imagem(), gravado);
        QVERIFY(!denovo.foto->pixmap().isNull());
    }

    // Closing other than by the buttons is refused; "Cancelar" closes without writing.
    void fecharECancelar() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        TformModuloEmpresa w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        preencher(w);
        // Escape is sent to the focused box. The window stays open, and close() also returns false
        // because closing is refused.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        // After the refused close, the focus is back on the legal-name box, not on the country box
        // typed last by preencher.
        QCOMPARE(QApplication::focusWidget(), w.campo(QStringLiteral("EMP_NOME")));
        QTest::mouseClick(w.bntCancelarEdicao, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Cancelar writes no row and shows no box, even with every field filled.
        QCOMPARE(linhasEmpresa(), 0);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // The PIX page by keyboard: a telephone typed without +55 is refused with the check's
    // text and the focus back on the key; a good key is stored, as the codes carry it, only
    // after the password of an employee with full access, and the change goes to the log.
    void chavePix() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The employee code and name set here reappear in the log line checked at the end.
        globais().funcionarioCodigo = 1;
        globais().funcionarioNome = QStringLiteral("ADMINISTRADOR");
        QStringList pedidas;
        // Every permission asked for is recorded. The end of the test then checks that exactly one
        // was asked, and which one.
        definirVerificadorDePermissao([&](const QString& acao) {
            pedidas << acao;
            return true;
        });
        // The real password prompt is used here. A timer below answers it by keyboard.
        definirPedidoDeSenha(pedirSenha);
        // The log is emptied so the single PIX change is the only line afterwards.
        Log::instancia().limpar();
        ScopedMessageBoxes caixas;
        TformModuloEmpresa w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        preencher(w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.ed_pix_chave);
        // A telephone without +55 is reported as incomplete or invalid while it is still being
        // typed.
        teclar(QApplication::focusWidget(), QStringLiteral("11987654321"));
        QCOMPARE(w.lb_pix_tipo->text(), QStringLiteral("Tipo: chave incompleta ou inválida"));
        // A button's mnemonic clicks it a moment later, as a pressed button shows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(tipos(caixas.boxes), QList<MessageBoxes::Kind>{MessageBoxes::Kind::Warning});
        QVERIFY2(caixas.boxes.shown.last().text.contains(QStringLiteral("para telefone use +55")),
                 qPrintable(caixas.boxes.shown.last().text));
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), w.ed_pix_chave);
        QCOMPARE(linhasEmpresa(), 0);
        // The bad key is refused before any permission is asked.
        QVERIFY(pedidas.isEmpty());

        // Corrected; the receiver's name typed with accents, the city left to the company's.
        w.ed_pix_chave->selectAll();
        // selectAll makes the typed key replace the old one.
        teclar(QApplication::focusWidget(), QStringLiteral("+55 (11) 98765-4321"));
        QCOMPARE(w.lb_pix_tipo->text(), QStringLiteral("Tipo: Celular"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return normalises the key: spaces, parentheses and the hyphen are dropped, so "+55 (11)
        // 98765-4321" becomes "+5511987654321".
        QCOMPARE(w.ed_pix_chave->text(), QStringLiteral("+5511987654321"));
        QCOMPARE(QApplication::focusWidget(), w.ed_pix_nome);
        teclar(QApplication::focusWidget(), QStringLiteral("Espaço Glória & Filhas Cabeleireiras"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The name loses its accents, is put in upper case and is cut to 25 characters. "ESPACO
        // GLORIA & FILHAS CA" is exactly 25.
        QCOMPARE(w.ed_pix_nome->text(), QStringLiteral("ESPACO GLORIA & FILHAS CA"));
        QCOMPARE(QApplication::focusWidget(), w.ed_pix_cidade);
        // With the city box left empty, its placeholder shows the company city "São Paulo" without
        // accents. That same "SAO PAULO" is what gets stored.
        QCOMPARE(w.ed_pix_cidade->placeholderText(), QStringLiteral("SAO PAULO"));
        // A QR image is drawn once the key and name are valid.
        QVERIFY(!w.qr_pix->pixmap().isNull());
        teste::capturar(&w, QStringLiteral("empresa_pix"));

        // The password prompt answered by keyboard with the employee's password.
        caixas.boxes.shown.clear();
        bool pediuSenha = false;
        int tentativas = 0;
        // The prompt is modal, so it runs its own event loop. A timer firing every 10 ms still
        // runs there and can find and answer it.
        QTimer espera;
        connect(&espera, &QTimer::timeout, [&] {
            auto* senha = qobject_cast<TformModuloPedirSenha*>(QApplication::activeModalWidget());
            // pediuSenha makes the timer answer only once. Later ticks, while the window closes,
            // do nothing.
            if (!senha || pediuSenha) return;
            // The prompt opens with the focus on the password; a prompt that never gets there
            // is closed, and the test fails below.
            if (QApplication::focusWidget() != senha->findChild<QLineEdit*>(QStringLiteral("ed_senha"))) {
                // 300 ticks of 10 ms give the prompt about 3 seconds to focus its password box.
                // Otherwise it is rejected, so the test cannot hang.
                if (++tentativas > 300) senha->reject();
                return;
            }
            pediuSenha = true;
            // The employee's password here is the schema's default one.
            teclar(QApplication::focusWidget(), QString::fromLatin1(esquema::SENHA_PADRAO));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        espera.start(10);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        // The save is clicked a moment after the mnemonic and then waits on the modal prompt, so
        // closing has to be waited for.
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(pediuSenha);
        // Exactly one permission is asked for, and that is full access.
        QCOMPARE(pedidas, QStringList{QStringLiteral("AcessoTotalAoSistema")});
        const sql::Linhas l = sql::linhas(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT * FROM EMPRESA"));
        QCOMPARE(l.valor(0, QStringLiteral("EMP_PIX_CHAVE")).toString(), QStringLiteral("+5511987654321"));
        QCOMPARE(l.valor(0, QStringLiteral("EMP_PIX_TIPO")).toString(), QStringLiteral("CELULAR"));
        QCOMPARE(l.valor(0, QStringLiteral("EMP_PIX_NOME")).toString(), QStringLiteral("ESPACO GLORIA & FILHAS CA"));
        QCOMPARE(l.valor(0, QStringLiteral("EMP_PIX_CIDADE")).toString(), QStringLiteral("SAO PAULO"));
        const QStringList log = Log::instancia().linhas();
        QCOMPARE(log.size(), 1);
        // The key is masked in the log to its first four and last four characters:
        // "+5511987654321" becomes "+551***4321". The employee is named by code and name.
        QCOMPARE(log.first(), QStringLiteral("Chave PIX da empresa alterada pelo funcionário 1 (ADMINISTRADOR): de "
                                             "(nenhuma) para +551***4321"));
    }

    // Removing the key asks too, and a refused password or an employee without full access
    // changes nothing; other changes of the company data ask nothing.
    void chavePixSemAutorizacao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        {
            TformModuloEmpresa w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            preencher(w);
            // This block stores an e-mail key, with permission and password both granted. The next
            // window then starts from a saved key.
            w.ed_pix_chave->setText(QStringLiteral("contato@belaflor.com.br"));
            definirVerificadorDePermissao([](const QString&) { return true; });
            definirPedidoDeSenha([](QWidget*) { return true; });
            QVERIFY(w.bntSalvarCadastroClick());
        }
        Log::instancia().limpar();
        bool acessoTotal = false, senhaCerta = false;
        int senhasPedidas = 0;
        // Both lambdas read flags by reference. Flipping acessoTotal and senhaCerta changes the
        // outcome for the same open window.
        definirVerificadorDePermissao([&](const QString&) { return acessoTotal; });
        definirPedidoDeSenha([&](QWidget*) {
            ++senhasPedidas;
            return senhaCerta;
        });
        auto chaveGuardada = [] {
            return sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT EMP_PIX_CHAVE FROM EMPRESA")).toString();
        };
        TformModuloEmpresa w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.ed_pix_chave->text(), QStringLiteral("contato@belaflor.com.br"));
        // A stored e-mail key is recognised again when the window loads it.
        QCOMPARE(w.lb_pix_tipo->text(), QStringLiteral("Tipo: E-mail"));
        w.ed_pix_chave->clear();
        caixas.boxes.shown.clear();
        // Without full access the removal is refused before any password is asked, and the focus
        // goes back to the key box.
        QVERIFY(!w.bntSalvarCadastroClick());
        QCOMPARE(caixas.boxes.shown.last().text, QStringLiteral("Você não tem permissão para executar esta ação."));
        QCOMPARE(senhasPedidas, 0);
        QCOMPARE(QApplication::focusWidget(), w.ed_pix_chave);
        acessoTotal = true;
        // With access but a wrong password, one prompt is shown and nothing changes: the key stays
        // and the log stays empty.
        QVERIFY(!w.bntSalvarCadastroClick());
        QCOMPARE(senhasPedidas, 1);
        QCOMPARE(chaveGuardada(), QStringLiteral("contato@belaflor.com.br"));
        QVERIFY(Log::instancia().linhas().isEmpty());
        senhaCerta = true;
        QVERIFY(w.bntSalvarCadastroClick());
        // A removed key is stored as NULL.
        QVERIFY(sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT EMP_PIX_CHAVE FROM EMPRESA")).isNull());
        QCOMPARE(Log::instancia().linhas().size(), 1);
        QVERIFY(Log::instancia().linhas().first().endsWith(QStringLiteral("de cont***m.br para (nenhuma)")));

        // The same key typed in another form is no change.
        senhasPedidas = 0;
        // The window is never shown, and saving still works. Going from no key to a CPF key asks
        // for the password once.
        TformModuloEmpresa w2;
        w2.ed_pix_chave->setText(QStringLiteral("52998224725"));
        QVERIFY(w2.bntSalvarCadastroClick());
        QCOMPARE(senhasPedidas, 1);
        // w3 loads the row holding 52998224725. The punctuated form of that same CPF is no change
        // of key, so only the slogan change is saved and no password is asked.
        TformModuloEmpresa w3;
        w3.ed_pix_chave->setText(QStringLiteral("529.982.247-25"));
        w3.campo(QStringLiteral("EMP_SLOGAN"))->setText(QStringLiteral("Outro slogan"));
        QVERIFY(w3.bntSalvarCadastroClick());
        QCOMPARE(senhasPedidas, 1);
        QCOMPARE(chaveGuardada(), QStringLiteral("52998224725"));
    }

    // From the menu: the permission is checked and the window opens. (What it saves is
    // announced to the main window as any change is.)
    void peloMenu() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Registers the maintenance operations so controller::executar can open the company
        // window. removerRegistros at the end undoes this for later tests.
        registrarOperacoesManutencao();
        ScopedMessageBoxes caixas;
        bool abriu = false;
        // The timer fires inside the window's own event loop, so cancelling from it lets executar
        // return. abriu records whether a modal company window was found.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TformModuloEmpresa*>(QApplication::activeModalWidget());
            abriu = w != nullptr;
            if (w) QTest::mouseClick(w->bntCancelarEdicao, Qt::LeftButton);
        });
        controller::executar(controller::Operacao::Empresa);
        QVERIFY(abriu);

        // Every permission is granted except ModificarDadosDaEmpresa.
        definirVerificadorDePermissao([](const QString& acao) {
            return acao != QLatin1String("ModificarDadosDaEmpresa");
        });
        // Refusing through the menu may end the operation with SilentAbort. The test accepts that
        // outcome or a normal return, and checks only the box.
        try {
            controller::executar(controller::Operacao::Empresa);
        } catch (const plataforma::SilentAbort&) {
        }
        QVERIFY(!caixas.boxes.shown.isEmpty());
        QCOMPARE(caixas.boxes.shown.last().text, QStringLiteral("Você não tem permissão para executar esta ação."));
        controller::removerRegistros();
    }
};

VORN_TEST_MAIN(TesteEmpresa)
#include "tst_empresa.moc"
