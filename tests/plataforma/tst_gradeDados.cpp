#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <QTableView>

#include "Dataset.h"
#include "GradeDados.h"
#include "TestePrograma.h"
#include "uBanco.h"

using plataforma::Dataset;
using plataforma::GradeDados;
using teste::executar;

class TesteGradeDados : public QObject {
    Q_OBJECT

    static void clientes(const QStringList& nomes) {
        for (const QString& n : nomes)
            executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('%1')").arg(n));
    }
    static QString nomeAtual() { return formBanco->qClientes->text(QStringLiteral("CLI_NOME")); }

private slots:
    // The grid's columns are the names asked, in their order, with the catalogue's captions
    // and formats; the model stays sound through paging, edits, deletions and reopenings.
    void modeloSobOTestador() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientes({QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAU"), QStringLiteral("DORA"),
                  QStringLiteral("EVA")});
        Dataset* d = formBanco->qClientes;
        d->setPageSize(2);
        GradeDados grade(d, {QStringLiteral("CLI_NOME"), QStringLiteral("NAO_EXISTE"), QStringLiteral("CLI_CODIGO")});
        QAbstractItemModelTester testador(&grade, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(grade.columnCount(), 0);  // nothing open yet
        QVERIFY(grade.semLinhas());
        d->openSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
        QCOMPARE(grade.colunas(), (QStringList{QStringLiteral("CLI_NOME"), QStringLiteral("CLI_CODIGO")}));
        QCOMPARE(grade.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome / Razão Social"));
        QCOMPARE(grade.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Código"));
        QCOMPARE(grade.index(0, 1).data().toString(), QStringLiteral("00001"));
        QCOMPARE(grade.rowCount(), 2);
        QVERIFY(grade.canFetchMore());
        while (grade.canFetchMore()) grade.fetchMore();
        QCOMPARE(grade.rowCount(), 5);
        QVERIFY(!grade.semLinhas());
        d->append();
        d->setValue(QStringLiteral("CLI_NOME"), QStringLiteral("FABI"));
        d->post();
        QCOMPARE(grade.rowCount(), 6);
        d->edit();
        d->setValue(QStringLiteral("CLI_NOME"), QStringLiteral("FABIANA"));
        d->post();
        d->remove();
        QCOMPARE(grade.rowCount(), 5);
        d->refresh();
        d->openSql(QStringLiteral("SELECT * FROM CLIENTES WHERE 1 = 0"));
        QCOMPARE(grade.rowCount(), 0);
        QVERIFY(grade.semLinhas());
        d->close();
        QCOMPARE(grade.rowCount(), 0);
        QVERIFY(grade.semLinhas());
        grade.definirColunas({});
        d->open();
        QCOMPARE(grade.columnCount(), d->columnCount());
    }

    // The view's current row and the dataset's follow each other, from the keyboard and from
    // the program.
    void cursorESelecaoEmAmbosOsSentidos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientes({QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAU")});
        Dataset* d = formBanco->qClientes;
        d->openSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
        GradeDados grade(d, {QStringLiteral("CLI_CODIGO"), QStringLiteral("CLI_NOME")});
        QTableView view;
        grade.ligar(&view);
        view.show();
        view.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QCOMPARE(QApplication::focusWidget(), &view);
        QCOMPARE(view.currentIndex().row(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(d->currentRow(), 1);
        QCOMPARE(grade.chaveAtual().toInt(), 2);
        d->last();
        QCOMPARE(view.currentIndex().row(), 2);
        QCOMPARE(grade.chaveAtual().toInt(), 3);
        teste::capturar(&view, QStringLiteral("gradeDados"));
    }

    // Another workstation adds rows that sort first: after the listing is reopened the same
    // client is current, and acting "on the current row" finds it by its key even when the
    // cursor was moved by position meanwhile.
    void linhaAtualPelaChave() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientes({QStringLiteral("BIA"), QStringLiteral("CAU"), QStringLiteral("DORA")});
        Dataset* d = formBanco->qClientes;
        const QString sql = QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME");
        d->openSql(sql);
        GradeDados grade(d, {QStringLiteral("CLI_NOME")});
        d->setCurrentRow(1);
        QCOMPARE(nomeAtual(), QStringLiteral("CAU"));
        clientes({QStringLiteral("ANA"), QStringLiteral("ABEL")});
        d->openSql(sql);
        QCOMPARE(d->currentRow(), 3);
        QCOMPARE(nomeAtual(), QStringLiteral("CAU"));
        d->refresh();
        QCOMPARE(nomeAtual(), QStringLiteral("CAU"));
        // The current row is deleted by another workstation: the reopened listing starts on
        // its first row, and that is the row acted on.
        executar(QStringLiteral("DELETE FROM CLIENTES WHERE CLI_NOME = 'CAU'"));
        d->openSql(sql);
        QCOMPARE(nomeAtual(), QStringLiteral("ABEL"));
        QCOMPARE(grade.registroAtual().value(QStringLiteral("CLI_NOME")).toString(), QStringLiteral("ABEL"));
        // A listing read page by page is not read to its end to look for the key.
        d->setCurrentRow(3);
        QCOMPARE(nomeAtual(), QStringLiteral("DORA"));
        d->setPageSize(2);
        d->openSql(sql);
        QCOMPARE(d->fetchedCount(), 2);
        QCOMPARE(nomeAtual(), QStringLiteral("ABEL"));
        QCOMPARE(grade.registroAtual().value(QStringLiteral("CLI_NOME")).toString(), QStringLiteral("ABEL"));
        // A window opening anew starts on the first row, not where another window left it.
        d->setCurrentRow(1);
        grade.esquecerLinha();
        QVERIFY(!grade.irParaChaveAtual());
        QVERIFY(grade.registroAtual().isEmpty());
        d->setPageSize(256);
    }

    // The colour rule is asked once per row and again after the row's data changes.
    void corDaLinhaEmCache() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        clientes({QStringLiteral("ANA"), QStringLiteral("BIA")});
        Dataset* d = formBanco->qClientes;
        d->openSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
        GradeDados grade(d, {QStringLiteral("CLI_NOME"), QStringLiteral("CLI_LIMITE")});
        int perguntas = 0;
        grade.definirCorDaLinha([&](const Dataset& dados, int linha) -> QVariant {
            ++perguntas;
            return dados.value(linha, QStringLiteral("CLI_LIMITE")).toDouble() > 0 ? QColor(Qt::red) : QVariant();
        });
        QVERIFY(!grade.index(0, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!grade.index(0, 1).data(Qt::BackgroundRole).isValid());
        QVERIFY(!grade.index(1, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(perguntas, 2);
        d->edit();
        d->setCents(QStringLiteral("CLI_LIMITE"), 5000);
        d->post();
        QCOMPARE(grade.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!grade.index(1, 1).data(Qt::BackgroundRole).isValid());
        QCOMPARE(perguntas, 4);
    }
};

VORN_TEST_MAIN(TesteGradeDados)
#include "tst_gradeDados.moc"
