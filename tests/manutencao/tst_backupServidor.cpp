// Backup and restore through a Firebird server of the test's own, as with several workstations.

#include <QElapsedTimer>
#include <QSqlQuery>

#include "Backup.h"
#include "DadosSalao.h"
#include "Plataforma.h"
#include "ServidorFirebird.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uModuloConfigBanco.h"

class TesteBackupServidor : public QObject {
    Q_OBJECT

    teste::ServidorFirebird servidor;

    // The salon's database on the server, under its own name; the program connected to it.
    plataforma::FirebirdTarget criarBancoNoServidor(teste::PastaPrograma& pasta,
                                                    const QString& nome) {
        const plataforma::FirebirdTarget alvo = servidor.alvo(nome);
        const plataforma::GbakResult r = plataforma::restoreDatabase(teste::backupVazio(), alvo);
        if (!r.ok) qFatal("banco no servidor: %s", qPrintable(r.error));
        pasta.conectarNoServidor(alvo);
        return alvo;
    }

private slots:
    void initTestCase() {
        plataforma::setRestartHandler([] {});
        QElapsedTimer t;
        t.start();
        const QString erro = servidor.iniciar();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        qInfo("servidor de teste na porta %d em %lld ms", servidor.porta(), t.elapsed());
    }
    void cleanupTestCase() { servidor.parar(); }

    // Backup over the network while the program is connected. While another workstation is
    // connected the restore is refused, naming it, and the database stays as it was; once it
    // has left, the restore takes the database's place on the server and keeps the former
    // database usable.
    void backupERestauracaoPeloServidor_data() {
        QTest::addColumn<bool>("compactado");
        QTest::newRow("fbk") << false;
        QTest::newRow("zip") << true;
    }
    void backupERestauracaoPeloServidor() {
        QFETCH(bool, compactado);
        teste::PastaPrograma pasta(false);
        const QString nomeBanco = compactado ? QStringLiteral("ZIP.FDB") : QStringLiteral("FBK.FDB");
        const plataforma::FirebirdTarget alvo = criarBancoNoServidor(pasta, nomeBanco);
        QCOMPARE(formBanco->alvo().connectionString(), alvo.connectionString());
        teste::inserirDadosDoSalao(formBanco->Banco());
        const QStringList antes = teste::fotografiaDoSalao(formBanco->Banco());

        const QString destino = pasta.caminho(compactado ? QStringLiteral("servidor.zip")
                                                         : QStringLiteral("servidor.fbk"));
        const manutencao::ResultadoBackup b =
            manutencao::realizarBackup(formBanco->alvo(), destino, compactado);
        QVERIFY2(b.ok, qPrintable(b.erro + QLatin1Char(' ') + b.detalhes));

        QSqlQuery(formBanco->Banco()).exec(QStringLiteral("DELETE FROM CAIXA"));
        const QStringList depois = teste::fotografiaDoSalao(formBanco->Banco());
        QVERIFY(depois != antes);
        const QString nomeOutra = QStringLiteral("outraEstacao") + nomeBanco;
        {
            // Another workstation is working on the same database.
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(formBanco->Banco(), nomeOutra);
            QVERIFY(outra.open());
            formBanco->Banco().close();
            const manutencao::ResultadoRestauracao recusada =
                manutencao::restaurarBackup(destino, formBanco->alvo());
            QCOMPARE(recusada.situacao, manutencao::SituacaoRestauracao::Falhou);
            QVERIFY2(recusada.erro.contains(QStringLiteral("outras estações: ")) &&
                         recusada.erro.contains(QLatin1String("127.0.0.1")),
                     qPrintable(recusada.erro));
            QString porque;
            QVERIFY(!manutencao::bancoLivreParaRestaurar(alvo, &porque));
            QVERIFY(porque.contains(QLatin1String("127.0.0.1")));
            // The other workstation goes on with its data, and nothing was left on the server.
            QCOMPARE(teste::fotografiaDoSalao(outra), depois);
            QCOMPARE(QDir(servidor.pastaDados()).entryList({nomeBanco.section('.', 0, 0) + '*'},
                                                            QDir::Files),
                     QStringList{nomeBanco});
            outra.close();
        }
        QSqlDatabase::removeDatabase(nomeOutra);

        QString motivo;
        QVERIFY2(manutencao::bancoLivreParaRestaurar(alvo, &motivo), qPrintable(motivo));
        const manutencao::ResultadoRestauracao r =
            manutencao::restaurarBackup(destino, formBanco->alvo());
        QVERIFY2(r.situacao == manutencao::SituacaoRestauracao::Substituido,
                 qPrintable(r.erro + QLatin1Char(' ') + r.detalhes));
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), antes);
        plataforma::FirebirdTarget guardado = alvo;
        guardado.database = r.guardadoComo;
        QString erro;
        QVERIFY2(testarConexaoBanco(guardado, &erro), qPrintable(erro));
    }

    // A wrong password is told plainly by the connection test, the backup and the restore,
    // and leaves no file and the database as it was.
    void senhaErradaNoServidor() {
        teste::PastaPrograma pasta(false);
        const plataforma::FirebirdTarget alvo =
            criarBancoNoServidor(pasta, QStringLiteral("SENHA.FDB"));
        teste::inserirDadosDoSalao(formBanco->Banco());
        const QString backup = pasta.caminho(QStringLiteral("bom.fbk"));
        QVERIFY(manutencao::realizarBackup(alvo, backup, false).ok);
        const QStringList antes = teste::fotografiaDoSalao(formBanco->Banco());

        QString erro;
        QVERIFY(testarConexaoBanco(alvo, &erro));
        plataforma::FirebirdTarget errado = alvo;
        errado.password = QStringLiteral("errada");
        QVERIFY(!testarConexaoBanco(errado, &erro));
        QVERIFY2(erro.contains(QLatin1String("password")), qPrintable(erro));

        const QString destino = pasta.caminho(QStringLiteral("nao.fbk"));
        const manutencao::ResultadoBackup b = manutencao::realizarBackup(errado, destino, false);
        QVERIFY(!b.ok);
        QVERIFY2(b.detalhes.contains(QLatin1String("password")), qPrintable(b.detalhes));
        QVERIFY(!QFile::exists(destino));
        QCOMPARE(QDir(pasta.caminho())
                     .entryList({QStringLiteral("*nao.fbk*")}, QDir::Files | QDir::Hidden),
                 QStringList());

        const manutencao::RestauracaoPreparada p = manutencao::prepararRestauracao(backup, errado);
        QVERIFY(!p.ok);
        QCOMPARE(QDir(servidor.pastaDados()).entryList({QStringLiteral("SENHA*")}, QDir::Files),
                 QStringList{QStringLiteral("SENHA.FDB")});
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), antes);
    }
};

VORN_TEST_MAIN(TesteBackupServidor)
#include "tst_backupServidor.moc"
