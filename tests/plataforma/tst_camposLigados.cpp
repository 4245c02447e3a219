/*
 * Tests how CamposLigados ties widgets that carry a "coluna" property to the columns of a Dataset.
 * Each case seeds CLIENTES with SQL, opens formBanco->qClientes over it and builds a throwaway
 * window of boxes. It lets CamposLigados find the boxes, fills them with lerDoRegistro, edits
 * them, copies them back with gravarNoRegistro and posts. The order is the same in every test that
 * writes: open, construct CamposLigados, lerDoRegistro, edit, change boxes, gravarNoRegistro,
 * post. The last test instead scans every .ui file under VORN_SRC_DIR for bound columns the schema
 * does not know.
 */
#include <QDateEdit>
#include <QDirIterator>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include "CamposLigados.h"
#include "Dataset.h"
#include "Esquema.h"
#include "InputHelpers.h"
#include "TestePrograma.h"
#include "uBanco.h"

using plataforma::CamposLigados;
using plataforma::Dataset;
using teste::executar;

// Registers MoneyKeys with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH in regraDeDinheiroPorCaixa.
Q_DECLARE_METATYPE(plataforma::MoneyKeys)

class TesteCamposLigados : public QObject {
    Q_OBJECT

    static QVariant lerDoBanco(const QString& coluna) {
        // Reads one column of the row with CLI_CODIGO = 1 straight from the database, past the
        // dataset, so a test sees what post actually stored. The column name is spliced into the
        // SQL text, so callers pass real column names only. It relies on the row each test inserts
        // having received key 1.
        QSqlQuery q(formBanco->Banco());
        // A failed query or a missing row returns a marker string instead of a null QVariant, so a
        // lost row cannot pass the isNull check used for columns expected to be emptied.
        if (!q.exec(QStringLiteral("SELECT %1 FROM CLIENTES WHERE CLI_CODIGO = 1").arg(coluna)) || !q.next())
            return QStringLiteral("<sem linha>");
        return q.value(0);
    }

private slots:
    // A stored value shows in its box as the user reads it; what the user types goes back to
    // the column as the column keeps it.
    void idaEVolta_data() {
        // Each row gives the column and widget, an optional mask, and the value seeded in the
        // database. It also gives the text the box must show after lerDoRegistro, the keys typed
        // after clearing it, and the value expected in the database after post. An invalid
        // QVariant in guardado or gravado stands for SQL NULL.
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("caixa");      // "linha" or "data"
        QTest::addColumn<QString>("mascara");    // the box's own mask, when it names one
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QVariant>("gravado");
        using V = QVariant;
        // Lower-case typing is expected back in upper case, so the column's rule, not the
        // keystrokes, decides the stored text.
        QTest::newRow("texto em maiúsculas") << "CLI_NOME" << "linha" << "" << V("Ana Souza") << "Ana Souza"
                                             << "joana d'arc" << V("JOANA D'ARC");
        // Clearing a text box is expected to store NULL, not an empty string.
        QTest::newRow("texto esvaziado") << "CLI_APELIDO" << "linha" << "" << V("NINA") << "NINA" << "" << V();
        // A plain QLineEdit holds a date here: the digits 01031990 must be stored as 1 March 1990,
        // so the box supplies the separators itself; 29 February 2000 checks a leap day survives
        // the display.
        QTest::newRow("data em caixa de texto") << "CLI_NASCIMENTO" << "linha" << "" << V(QDate(2000, 2, 29))
                                                << "29/02/2000" << "01031990" << V(QDate(1990, 3, 1));
        // The expected "//" for a NULL date shows the box keeps its separators when empty, with
        // the blanks removed by the comparison in idaEVolta.
        QTest::newRow("data vazia") << "CLI_NASCIMENTO" << "linha" << "" << V() << "//" << "15081985"
                                    << V(QDate(1985, 8, 15));
        // For a QDateEdit the "down" entry is not typed as text: idaEVolta turns it into a single
        // Key_Down press, which takes 31/01/2024 to 30/01/2024.
        QTest::newRow("data em calendário") << "CLI_CADASTRO" << "data" << "" << V(QDate(2024, 1, 31))
                                            << "31/01/2024" << "down" << V(QDate(2024, 1, 30));
        // With no key pressed, an empty calendar is expected to leave the column NULL rather than
        // write a date of its own.
        QTest::newRow("calendário vazio") << "CLI_CADASTRO" << "data" << "" << V() << "" << "" << V();
        // Money shows with a decimal comma and two places (1234.5 → "1234,50"); the typed "99,9"
        // must be stored as 99.9, compared later to the cent.
        QTest::newRow("dinheiro") << "CLI_LIMITE" << "linha" << "" << V(1234.5) << "1234,50" << "99,9" << V(99.9);
        // An emptied money box stores 0.0 rather than NULL, unlike the text case above.
        QTest::newRow("dinheiro vazio é zero") << "CLI_SALARIO" << "linha" << "" << V(10.0) << "10,00" << ""
                                               << V(0.0);
        QTest::newRow("inteiro") << "CLI_GRUPO" << "linha" << "" << V(3) << "3" << "17" << V(17);
        // Phone numbers show the area code in parentheses but go back as bare digits, so the
        // display characters must not reach the column.
        QTest::newRow("celular") << "CLI_CELULAR" << "linha" << "" << V("81999887766") << "(81) 999887766"
                                 << "11988776655" << V("11988776655");
        QTest::newRow("telefone fixo") << "CLI_TELEFONE" << "linha" << "" << V("8132221100") << "(81) 32221100"
                                       << "1133334444" << V("1133334444");
        QTest::newRow("cep") << "CLI_CEP" << "linha" << "" << V("50010000") << "50.010-000" << "01310100"
                             << V("01310100");
        // Here the mask comes from the box's own "mascara" property rather than from the column;
        // the display and the stored digits follow the same pattern as the columns above.
        QTest::newRow("cpf pela máscara da caixa") << "CLI_DOC_FIN" << "linha" << "999.999.999-99;0;_"
                                                   << V("52998224725") << "529.982.247-25" << "11144477735"
                                                   << V("11144477735");
    }
    void idaEVolta() {
        QFETCH(QString, coluna);
        QFETCH(QString, caixa);
        QFETCH(QString, mascara);
        QFETCH(QVariant, guardado);
        QFETCH(QString, mostrado);
        QFETCH(QString, digitado);
        QFETCH(QVariant, gravado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        {
            QSqlQuery q(formBanco->Banco());
            // CLI_PROFISSAO gets the marker 'X' so the last check can prove a column with no box
            // is left alone. The seeded value is bound as a parameter so NULL and QDate rows need
            // no quoting.
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO CLIENTES (CLI_PROFISSAO, %1) VALUES ('X', :v)").arg(coluna)));
            q.bindValue(QStringLiteral(":v"), guardado);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        Dataset* d = formBanco->qClientes;
        // Opened after the insert so the dataset's first record is the seeded row.
        d->openSql(QStringLiteral("SELECT * FROM CLIENTES"));

        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* outra = new QLineEdit(&janela);  // an unbound box: never written
        layout->addWidget(outra);
        // Only rows whose caixa is "data" get a QDateEdit; any other value builds a QLineEdit.
        QWidget* box = caixa == QLatin1String("data") ? static_cast<QWidget*>(new QDateEdit(&janela))
                                                      : static_cast<QWidget*>(new QLineEdit(&janela));
        box->setProperty("coluna", coluna);
        if (!mascara.isEmpty()) box->setProperty("mascara", mascara);
        layout->addWidget(box);
        // Built after the properties are set: the next check expects exactly one bound column, so
        // the unbound QLineEdit must not be counted.
        CamposLigados campos(d, &janela);
        QCOMPARE(campos.colunas(), QStringList{coluna});
        campos.lerDoRegistro();
        // Mask blanks '_' are removed and spaces trimmed before comparing, so the expected texts
        // carry no placeholders.
        if (auto* e = qobject_cast<QLineEdit*>(box))
            QCOMPARE(e->displayText().remove(QLatin1Char('_')).trimmed(), mostrado);
        else
            QCOMPARE(static_cast<QDateEdit*>(box)->text().trimmed(), mostrado);

        // The dataset enters edit mode before any keystroke and before gravarNoRegistro, as in
        // every test here that writes.
        d->edit();
        janela.show();
        // Keystrokes go to the real focus widget, so the window must be exposed and the box
        // focused; the focus check makes a focus failure show here rather than as a wrong stored
        // value.
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), box);
        if (auto* e = qobject_cast<QLineEdit*>(box)) {
            // Select-all plus Delete empties the box through the keyboard; the cursor then goes to
            // position 0 so digits typed into a masked box start at its first slot. With an empty
            // digitado the box simply stays cleared.
            e->selectAll();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            e->setCursorPosition(0);
            QTest::keyClicks(QApplication::focusWidget(), digitado);
        } else if (digitado == QLatin1String("down")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the day before
        }
        // An empty list means every bound box's text was accepted as a value of its column.
        QVERIFY(campos.gravarNoRegistro().isEmpty());
        d->post();
        const QVariant lido = lerDoBanco(coluna);
        // The comparison depends on the expected type: NULL must stay NULL, doubles are compared
        // as rounded cents so 99.9 still matches after floating-point storage, dates as QDate and
        // all else as text.
        if (gravado.isNull()) {
            QVERIFY2(lido.isNull(), qPrintable(lido.toString()));
        } else if (gravado.typeId() == QMetaType::Double) {
            QCOMPARE(qRound64(lido.toDouble() * 100), qRound64(gravado.toDouble() * 100));
        } else if (gravado.typeId() == QMetaType::QDate) {
            QCOMPARE(lido.toDate(), gravado.toDate());
        } else {
            QCOMPARE(lido.toString(), gravado.toString());
        }
        QCOMPARE(lerDoBanco(QStringLiteral("CLI_PROFISSAO")).toString(), QStringLiteral("X"));  // untouched
    }

    // Only the boxes that changed are written: a value another workstation stored in an
    // unchanged column survives the save.
    void soOQueMudouEGravado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_APELIDO) VALUES ('ANA', 'NINA')"));
        Dataset* d = formBanco->qClientes;
        d->openSql(QStringLiteral("SELECT * FROM CLIENTES"));
        QWidget janela;
        auto* nome = new QLineEdit(&janela);
        nome->setProperty("coluna", QStringLiteral("CLI_NOME"));
        auto* apelido = new QLineEdit(&janela);
        // The lower-case property is expected to bind CLI_APELIDO all the same, since the box is
        // filled with NINA below.
        apelido->setProperty("coluna", QStringLiteral("cli_apelido"));
        CamposLigados campos(d, &janela);
        campos.lerDoRegistro();
        QCOMPARE(apelido->text(), QStringLiteral("NINA"));
        QCOMPARE(nome->maxLength(), 200);  // characters are counted by the box's validator
        d->edit();
        nome->setText(QStringLiteral("Ana Maria"));  // put by the program: upper case all the same
        // setText with no key pressed still counts as a change, and the name reaches the record
        // upper-cased.
        QVERIFY(campos.gravarNoRegistro().isEmpty());
        QCOMPARE(d->text(QStringLiteral("CLI_NOME")), QStringLiteral("ANA MARIA"));
        d->setValue(QStringLiteral("CLI_APELIDO"), QStringLiteral("MARIAZINHA"));  // not through the box
        // The apelido box has not changed since lerDoRegistro, so this second write must leave the
        // value set directly on the dataset as it is.
        QVERIFY(campos.gravarNoRegistro().isEmpty());
        QCOMPARE(d->text(QStringLiteral("CLI_APELIDO")), QStringLiteral("MARIAZINHA"));
        d->post();
        // Checked in the database, so post must send the value set on the dataset as well.
        QCOMPARE(lerDoBanco(QStringLiteral("CLI_APELIDO")).toString(), QStringLiteral("MARIAZINHA"));
    }

    // Text that is no value of its column is reported and not written; required columns
    // are those of the window's rule (or the catalogue's, without one).
    void invalidasEVazias() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_LIMITE) VALUES ('ANA', 5)"));
        Dataset* d = formBanco->qClientes;
        d->openSql(QStringLiteral("SELECT * FROM CLIENTES"));
        QWidget janela;
        auto* nome = new QLineEdit(&janela);
        nome->setProperty("coluna", QStringLiteral("CLI_NOME"));
        auto* limite = new QLineEdit(&janela);
        limite->setProperty("coluna", QStringLiteral("CLI_LIMITE"));
        auto* nascimento = new QLineEdit(&janela);
        nascimento->setProperty("coluna", QStringLiteral("CLI_NASCIMENTO"));
        auto* celular = new QLineEdit(&janela);
        celular->setProperty("coluna", QStringLiteral("CLI_CELULAR"));
        CamposLigados campos(d, &janela);
        campos.lerDoRegistro();
        d->edit();
        // "12,3,4" has two decimal commas and "31022001" is 31 February, so neither parses; the
        // expected list follows the order the boxes were created.
        limite->setText(QStringLiteral("12,3,4"));
        nascimento->setText(QStringLiteral("31022001"));
        // Clearing the name is not an error for gravarNoRegistro; it only shows up in vazias.
        nome->clear();
        QCOMPARE(campos.gravarNoRegistro(), (QStringList{QStringLiteral("CLI_LIMITE"), QStringLiteral("CLI_NASCIMENTO")}));
        // CLI_LIMITE still holds the seeded 5, i.e. 500 cents, so rejected text was not written.
        QCOMPARE(d->cents(QStringLiteral("CLI_LIMITE")), 500);
        QCOMPARE(campos.vazias(), QStringList{QStringLiteral("CLI_NOME")});
        // Given a list, only those columns are checked: CLI_CELULAR was never filled, while
        // CLI_LIMITE still has text in its box.
        QCOMPARE(campos.vazias({QStringLiteral("CLI_CELULAR"), QStringLiteral("CLI_LIMITE")}),
                 QStringList{QStringLiteral("CLI_CELULAR")});
        limite->clear();
        // Emptiness follows the box text, not the record, because the record still holds 500 cents
        // after the box is cleared.
        QCOMPARE(campos.vazias({QStringLiteral("CLI_LIMITE")}), QStringList{QStringLiteral("CLI_LIMITE")});
        // Discards the edit so nothing of this test reaches the database.
        d->cancel();
    }

    // The money rule belongs to the box the window names.
    void regraDeDinheiroPorCaixa_data() {
        QTest::addColumn<plataforma::MoneyKeys>("regra");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("texto");
        // With Finance a typed '.' becomes ',' and the letter is dropped; with Amount the '.' is
        // dropped too, so "12.5x" leaves "125".
        QTest::newRow("financeiro: ponto vira vírgula") << plataforma::MoneyKeys::Finance << "12.5x" << "12,5";
        QTest::newRow("valor: ponto recusado") << plataforma::MoneyKeys::Amount << "12.5x" << "125";
    }
    void regraDeDinheiroPorCaixa() {
        QFETCH(plataforma::MoneyKeys, regra);
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        teste::PastaPrograma pasta;
        pasta.conectar();
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA')"));
        Dataset* d = formBanco->qClientes;
        d->openSql(QStringLiteral("SELECT * FROM CLIENTES"));
        QWidget janela;
        auto* limite = new QLineEdit(&janela);
        limite->setProperty("coluna", QStringLiteral("CLI_LIMITE"));
        CamposLigados campos(d, &janela);
        // The rule is set before lerDoRegistro and before typing, for the box bound to CLI_LIMITE.
        campos.regraDeDinheiro(QStringLiteral("CLI_LIMITE"), regra);
        campos.lerDoRegistro();
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        limite->setFocus();
        limite->clear();
        // Typed key by key through the focused widget so the rule acts on each keystroke rather
        // than on setText.
        QTest::keyClicks(QApplication::focusWidget(), digitado);
        QCOMPARE(limite->text(), texto);
    }

    // Every box a window's .ui binds names a column the catalogue knows.
    void colunasDosArquivosUiExistem() {
        // Counts bound properties so the test fails if the scan finds none, for example with a
        // wrong source folder, instead of passing with nothing checked.
        int ligadas = 0;
        QDirIterator it(QStringLiteral(VORN_SRC_DIR), {QStringLiteral("*.ui")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&f);
            QString caixa;
            while (!xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement()) continue;
                // Keeps the name of the latest widget start tag so the failure message names the
                // box whose property follows.
                if (xml.name() == QLatin1String("widget")) caixa = xml.attributes().value(QLatin1String("name")).toString();
                // Only property elements whose name attribute equals CamposLigados::kPropriedade
                // hold a bound column; all others are skipped.
                if (xml.name() != QLatin1String("property") ||
                    xml.attributes().value(QLatin1String("name")) != QLatin1String(CamposLigados::kPropriedade))
                    continue;
                // Steps into the property's value element and reads its text as the column name.
                xml.readNextStartElement();
                const QString coluna = xml.readElementText().trimmed();
                QVERIFY2(esquema::coluna(coluna) != nullptr,
                         qPrintable(QStringLiteral("%1: a caixa %2 liga a coluna %3, que não existe")
                                        .arg(QFileInfo(caminho).fileName(), caixa, coluna)));
                ++ligadas;
            }
            // A malformed .ui file fails the test instead of quietly ending its scan early.
            QVERIFY2(!xml.hasError(), qPrintable(caminho + QStringLiteral(": ") + xml.errorString()));
        }
        QVERIFY(ligadas > 0);
    }
};

VORN_TEST_MAIN(TesteCamposLigados)
#include "tst_camposLigados.moc"
