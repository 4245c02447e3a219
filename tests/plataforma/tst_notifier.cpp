// Change notices: sent after the outermost commit, through the event loop, once per entity
// and code, and never for work that was rolled back.
#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include "Assinatura.h"
#include "Consultas.h"
#include "Notifier.h"
#include "TestePrograma.h"
#include "Transaction.h"
#include "uBanco.h"

using plataforma::DbError;
using plataforma::Entidade;
using plataforma::inTransaction;
using plataforma::Notifier;

Q_DECLARE_METATYPE(plataforma::Entidade)

namespace {
using Aviso = std::pair<Entidade, qint64>;

std::vector<Aviso> avisos(const QSignalSpy& spy) {
    std::vector<Aviso> r;
    for (const auto& a : spy) r.emplace_back(a.at(0).value<Entidade>(), a.at(1).toLongLong());
    return r;
}
void gravarGrupo(const QString& nome) {
    sql::executar(TformBanco::CONEXAO_BANCO,
                  QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES (:n)"),
                  {{QStringLiteral("n"), nome}});
    Notifier::announce(TformBanco::CONEXAO_BANCO, Entidade::Grupos, 1);
}
}  // namespace

class TesteNotifier : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<plataforma::Entidade>(); }

    // Nothing reaches a subscriber while the transaction is open, nor during the commit
    // itself: the notice waits for the event loop.
    void depoisDoCommitPeloLacoDeEventos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QSignalSpy spy(&Notifier::instance(), &Notifier::changed);
        int vistosDentro = -1;
        inTransaction(TformBanco::CONEXAO_BANCO, [&] {
            gravarGrupo(QStringLiteral("A"));
            QCoreApplication::processEvents();
            vistosDentro = int(spy.count());
        });
        QCOMPARE(vistosDentro, 0);
        QCOMPARE(spy.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(avisos(spy), (std::vector<Aviso>{{Entidade::Grupos, 1}}));
    }

    // Inner transactions announce nothing of their own: the outermost commit announces
    // once; repeated announcements collapse, and a "reload all" (code 0) takes in the other
    // codes of its entity.
    void aninhadasERepetidasAnunciamUmaVez() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        QSignalSpy spy(&Notifier::instance(), &Notifier::changed);
        inTransaction(c, [&] {
            inTransaction(c, [&] {
                gravarGrupo(QStringLiteral("A"));
                Notifier::announce(c, Entidade::Caixa, 7);
            });
            QCoreApplication::processEvents();
            QCOMPARE(spy.count(), 0);
            gravarGrupo(QStringLiteral("B"));
            Notifier::announce(c, Entidade::Caixa, 8);
            Notifier::announce(c, Entidade::Caixa, 7);
            Notifier::announce(c, Entidade::Receber, 3);
            Notifier::announce(c, Entidade::Receber, 0);
            Notifier::announce(c, Entidade::Receber, 4);
        });
        QTRY_COMPARE(spy.count(), 4);
        QCoreApplication::processEvents();
        QCOMPARE(avisos(spy), (std::vector<Aviso>{{Entidade::Grupos, 1},
                                                  {Entidade::Caixa, 7},
                                                  {Entidade::Caixa, 8},
                                                  {Entidade::Receber, 0}}));
    }

    // A rolled-back transaction announces nothing, not even later with the next one; a step
    // that failed dooms the outer transaction and its notices with it.
    void desfeitaNaoAnuncia() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        QSignalSpy spy(&Notifier::instance(), &Notifier::changed);
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(c, [&] {
            gravarGrupo(QStringLiteral("A"));
            throw DbError(QStringLiteral("falhou"));
        }));
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(c, [&] {
            try {
                inTransaction(c, [&] {
                    gravarGrupo(QStringLiteral("B"));
                    throw DbError(QStringLiteral("falhou na etapa"));
                });
            } catch (const DbError&) {
            }
            Notifier::announce(c, Entidade::Caixa, 2);
        }));
        QTest::qWait(20);
        QCOMPARE(spy.count(), 0);

        inTransaction(c, [&] { Notifier::announce(c, Entidade::Clientes, 5); });
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(avisos(spy), (std::vector<Aviso>{{Entidade::Clientes, 5}}));
    }

    // An operation tried again after an update conflict announces what its last, committed
    // attempt wrote, once.
    void conflitoRepetidoAnunciaUmaVez() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        QSignalSpy spy(&Notifier::instance(), &Notifier::changed);
        int tentativas = 0;
        inTransaction(c, [&] {
            gravarGrupo(QStringLiteral("A"));
            if (++tentativas == 1)
                throw DbError(QStringLiteral("update conflicts with concurrent update"), {}, QStringLiteral("-913"));
        });
        QCOMPARE(tentativas, 2);
        QTRY_COMPARE(spy.count(), 1);
        QTest::qWait(20);
        QCOMPARE(avisos(spy), (std::vector<Aviso>{{Entidade::Grupos, 1}}));
    }

    // A window that read everything again after its own save is not read again for the
    // notices of that save, whether they are still on their way or waited behind a dialog;
    // a later commit's notices still reach it.
    void leituraPropriaCobreOsAvisos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        QWidget janela;
        janela.show();
        int leituras = 0;
        auto* assinatura = new plataforma::Assinatura(&janela, {Entidade::Grupos}, [&](const auto&) { ++leituras; });
        inTransaction(c, [&] { gravarGrupo(QStringLiteral("A")); });
        plataforma::Assinatura::janelaAtualizada(&janela);  // on its way yet
        QTest::qWait(50);
        QCOMPARE(leituras, 0);

        QDialog dialogo(&janela);
        dialogo.open();
        QTRY_COMPARE(QApplication::activeModalWidget(), &dialogo);
        inTransaction(c, [&] { gravarGrupo(QStringLiteral("B")); });
        QTRY_VERIFY(assinatura->temPendentes());
        dialogo.accept();
        plataforma::Assinatura::janelaAtualizada(&janela);  // read again as the dialog closed
        QTest::qWait(400);
        QCOMPARE(leituras, 0);
        QVERIFY(!assinatura->temPendentes());

        inTransaction(c, [&] { gravarGrupo(QStringLiteral("C")); });
        QTRY_COMPARE(leituras, 1);
    }

    // Outside a transaction (a write that committed on its own) the notice still goes
    // through the event loop.
    void foraDeTransacao() {
        QSignalSpy spy(&Notifier::instance(), &Notifier::changed);
        Notifier::announce(QStringLiteral("sem-conexao"), Entidade::Empresa);
        QCOMPARE(spy.count(), 0);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(avisos(spy), (std::vector<Aviso>{{Entidade::Empresa, 0}}));
    }
};

VORN_TEST_MAIN(TesteNotifier)
#include "tst_notifier.moc"
