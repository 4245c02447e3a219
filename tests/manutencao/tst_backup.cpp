// Backup and restore of the embedded database while the program holds it open.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ArquivosBanco.h"
#include "Backup.h"
#include "Compactacao.h"
#include "DadosSalao.h"
#include "GradeJanelada.h"
#include "LeituraFirebird.h"
#include "Notifier.h"
#include "OutroPrograma.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uModuloBackup.h"
#include "RecuperacaoBanco.h"
#include "uModuloVariaveisGlobais.h"
#include <QSqlQuery>
#include <QSqlError>

using plataforma::ScopedMessageBoxes;

namespace {

QStringList arquivosDaPasta(const QString& pasta) {
    QStringList r = QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    r.removeAll(QStringLiteral("temp.db"));
    return r;
}

void gravar(const QString& arquivo, const QByteArray& dados) {
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dados), dados.size());
}

QByteArray ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The id of a process that has ended.
qint64 pidTerminado() {
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

ino_t inode(const QString& arquivo) {
    struct stat st {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_ino : 0;
}

// A small disk of its own (tmpfs) mounted on a folder while it lives; only the administrator
// can mount one.
class DiscoPequeno {
public:
    DiscoPequeno(const QString& pasta, const QString& tamanho) : m_pasta(pasta) {
        QDir().mkpath(pasta);
        if (geteuid() != 0) {
            m_motivo = QStringLiteral("montar um disco pequeno (tmpfs) exige o administrador");
            return;
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                          QStringLiteral("-o"), QStringLiteral("size=") + tamanho,
                                          QStringLiteral("tmpfs"), pasta});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            m_motivo = QStringLiteral("mount tmpfs falhou: ") + QString::fromLocal8Bit(p.readAll());
        else
            m_montado = true;
    }
    ~DiscoPequeno() {
        if (m_montado)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_pasta});
    }
    bool montado() const { return m_montado; }
    const QString& motivo() const { return m_motivo; }

private:
    QString m_pasta;
    QString m_motivo;
    bool m_montado = false;
};

// A copy of the model database with some statements applied.
QString bancoAlterado(const QString& modelo, const QString& pasta, const QStringList& sqls) {
    const QString arquivo = pasta + QStringLiteral("/ALTERADO.FDB");
    QFile::remove(arquivo);
    QFile::copy(modelo, arquivo);
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("alterar"));
        db.setDatabaseName(arquivo);
        db.setUserName(QStringLiteral("SYSDBA"));
        if (!db.open()) qFatal("alterar: %s", qPrintable(db.lastError().text()));
        for (const QString& sql : sqls) {
            QSqlQuery q(db);
            if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alterar"));
    return arquivo;
}

}  // namespace

Q_DECLARE_METATYPE(plataforma::Entidade)

class TesteBackup : public QObject {
    Q_OBJECT

    int reinicios = 0;

private slots:
    void initTestCase() { qRegisterMetaType<plataforma::Entidade>(); }

    void init() {
        reinicios = 0;
        plataforma::setRestartHandler([this] { ++reinicios; });
    }

    void nomesDosArquivos() {
        teste::PastaPrograma pasta(false);
        QCOMPARE(manutencao::nomeBaseBackup(), QStringLiteral("vorn_salao_de_beleza_1_0"));
        const QDate dia(2026, 12, 10);
        QCOMPARE(manutencao::nomeBackupProposto(dia),
                 QStringLiteral("vorn_salao_de_beleza_1_0_backup_2026_12_10"));
        QCOMPARE(manutencao::arquivoBackupAutomatico(dia),
                 pasta.caminho(QStringLiteral(
                     "backups/2026/vorn_salao_de_beleza_1_0_backup_2026_12_10.fbk")));
        const QDateTime quando(dia, QTime(18, 30, 5));
        QCOMPARE(manutencao::nomeBancoGuardado(QStringLiteral("/dados/SALAO_DADOS.FDB"), quando),
                 QStringLiteral("/dados/SALAO_DADOS_anterior_2026_12_10_18_30_05.FDB"));
        QCOMPARE(manutencao::nomeBancoRestaurado(QStringLiteral("C:\\Dados\\SALAO.FDB"), quando),
                 QStringLiteral("C:\\Dados\\SALAO_restaurado_2026_12_10_18_30_05.FDB"));
    }

    // The backup is made while the program holds the database; after changes the restore
    // brings back exactly the rows the backup saw.
    void backupERestauracao_data() {
        QTest::addColumn<bool>("compactado");
        QTest::newRow("fbk") << false;
        QTest::newRow("zip") << true;
    }
    void backupERestauracao() {
        QFETCH(bool, compactado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::inserirDadosDoSalao(formBanco->Banco());
        const QStringList antes = teste::fotografiaDoSalao(formBanco->Banco());
        QCOMPARE(antes.size(), 7);  // 2 clients, 2 cash rows, 1 receivable, 1 setting, 1 employee

        // A folder with blanks and accents, as users name them.
        const QString destinoPasta = pasta.caminho(QStringLiteral("cópias de segurança/dezembro"));
        QVERIFY(QDir().mkpath(destinoPasta));
        const QString destino = destinoPasta + (compactado ? QStringLiteral("/cópia.zip")
                                                           : QStringLiteral("/cópia.fbk"));
        QStringList linhas;
        QSignalSpy avisos(&plataforma::Notifier::instance(), &plataforma::Notifier::changed);
        const manutencao::ResultadoBackup b = manutencao::realizarBackup(
            formBanco->alvo(), destino, compactado, [&](const QString& l) { linhas << l; });
        QVERIFY2(b.ok, qPrintable(b.erro + QLatin1Char(' ') + b.detalhes));
        QCoreApplication::processEvents();
        QCOMPARE(avisos.size(), 0);  // a backup changes nothing
        QVERIFY(linhas.size() > 10);
        QCOMPARE(arquivosDaPasta(destinoPasta), QStringList{QFileInfo(destino).fileName()});
        QCOMPARE(manutencao::tipoArquivoBackup(destino),
                 compactado ? manutencao::TipoArquivoBackup::Zip
                            : manutencao::TipoArquivoBackup::Firebird);

        // The salon goes on working after the backup.
        QVERIFY(formBanco->Banco().isOpen());
        QSqlQuery(formBanco->Banco()).exec(QStringLiteral("DELETE FROM RECEBER"));
        QSqlQuery(formBanco->Banco())
            .exec(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = 'OUTRO'"));
        QVERIFY(teste::fotografiaDoSalao(formBanco->Banco()) != antes);

        // A list closed a moment ago left its reading attachment for the next list: it is
        // the program's own, and goes before the file changes place.
        {
            plataforma::GradeJanelada lista(formBanco->alvo());
            plataforma::OrdemGrade o;
            o.tabela = QStringLiteral("CLIENTES");
            o.chave = QStringLiteral("CLI_CODIGO");
            lista.abrir(o);
            QCOMPARE(lista.rowCount(), 2);
        }
        QCOMPARE(plataforma::conexoesDeLeituraGuardadas(), 1);
        formBanco->Banco().close();
        QString emUso;
        QVERIFY2(manutencao::bancoLivreParaRestaurar(formBanco->alvo(), &emUso), qPrintable(emUso));
        const manutencao::ResultadoRestauracao r =
            manutencao::restaurarBackup(destino, formBanco->alvo());
        QVERIFY2(r.situacao == manutencao::SituacaoRestauracao::Substituido,
                 qPrintable(r.erro + QLatin1Char(' ') + r.detalhes));
        // Once it landed, every list and notice is told to read everything again.
        QTRY_COMPARE(avisos.size(), int(plataforma::kUltimaEntidade) + 1);
        for (int i = 0; i < avisos.size(); ++i) {
            QCOMPARE(avisos[i][0].value<plataforma::Entidade>(), plataforma::Entidade(i));
            QCOMPARE(avisos[i][1].toLongLong(), 0);
        }
        QCOMPARE(plataforma::conexoesDeLeituraGuardadas(), 0);
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), antes);
        {
            // The next list reads the restored file, not the one kept beside it.
            plataforma::GradeJanelada lista(formBanco->alvo());
            plataforma::OrdemGrade o;
            o.tabela = QStringLiteral("CLIENTES");
            o.chave = QStringLiteral("CLI_CODIGO");
            lista.abrir(o);
            QCOMPARE(lista.rowCount(), 2);
            for (int i = 0; i < 2; ++i)
                QVERIFY(lista.valor(i, QStringLiteral("CLI_NOME")).toString() != QLatin1String("OUTRO"));
        }

        // The former database is kept beside it, and nothing else is left behind.
        QVERIFY(QFileInfo(r.guardadoComo)
                    .fileName()
                    .startsWith(QStringLiteral("SALAO_DADOS_anterior_")));
        QStringList esperado = {QStringLiteral("SALAO_DADOS.FDB"),
                                QFileInfo(r.guardadoComo).fileName(),
                                QStringLiteral("SALAO_DADOS_VAZIO.fbk")};
        esperado.sort();
        QStringList achado = arquivosDaPasta(pasta.caminho());
        achado.removeAll(QStringLiteral("config-local.ini"));
        QCOMPARE(achado, esperado);
    }

    // A bad file is refused before anything is touched: the program keeps its connection,
    // the rows and the folder are as they were, and the user is told why.
    void restauracaoRecusada_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("backup truncado") << "truncado"
                                         << "não pôde ser restaurado";
        QTest::newRow("não é um backup") << "texto"
                                         << "não pôde ser restaurado";
        QTest::newRow("zip sem o arquivo do programa") << "zip-outro-nome"
                                                       << "não contém o arquivo";
        QTest::newRow("zip truncado") << "zip-truncado"
                                      << "danificado";
        QTest::newRow("backup de outro programa") << "outro-banco"
                                                  << "não de um banco de dados deste programa";
        QTest::newRow("backup só com CLIENTES e CAIXA") << "clientes-e-caixa"
                                                        << "faltam as tabelas";
        QTest::newRow("gbak que não executa") << "sem-gbak"
                                              << "Não foi possível executar o gbak";
    }
    void restauracaoRecusada() {
        QFETCH(QString, tipo);
        QFETCH(QString, motivo);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::inserirDadosDoSalao(formBanco->Banco());
        QTemporaryDir fora;
        const QString arquivo = fora.filePath(QStringLiteral("arquivo"));
        if (tipo == QLatin1String("sem-gbak")) {
            QVERIFY(manutencao::realizarBackup(formBanco->alvo(), arquivo, false).ok);
            // A broken tool beside the program is the one the program uses.
            gravar(pasta.caminho(QStringLiteral("gbak")), QByteArray());
            QFile::setPermissions(
                pasta.caminho(QStringLiteral("gbak")),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        } else if (tipo == QLatin1String("truncado") || tipo.startsWith(QLatin1String("zip"))) {
            const bool zip = tipo.startsWith(QLatin1String("zip"));
            const QString completo = fora.filePath(zip ? QStringLiteral("completo.zip")
                                                       : QStringLiteral("completo.fbk"));
            QVERIFY(manutencao::realizarBackup(formBanco->alvo(), completo, zip).ok);
            QByteArray dados = ler(completo);
            if (tipo == QLatin1String("zip-outro-nome"))
                dados.replace(QByteArray(manutencao::ENTRADA_BACKUP_COMPACTADO),
                              QByteArray("xxxx_controle_financeiro_backup.fbk"));
            else
                dados.truncate(dados.size() / 2);
            gravar(arquivo, dados);
        } else if (tipo == QLatin1String("texto")) {
            gravar(arquivo, QByteArray("isto não é um backup\n").repeated(500));
        } else {
            // A sound Firebird backup of some other database.
            const QString outro = fora.filePath(QStringLiteral("OUTRO.FDB"));
            QProcess isql;
            isql.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")),
                       {QStringLiteral("-q")});
            QVERIFY(isql.waitForStarted());
            isql.write(
                QStringLiteral("CREATE DATABASE '%1'; %2 COMMIT;\n")
                    .arg(outro, tipo == QLatin1String("clientes-e-caixa")
                                    ? QStringLiteral("CREATE TABLE CLIENTES (CLI_CODIGO INTEGER, "
                                                     "CLI_NOME VARCHAR(100)); CREATE TABLE CAIXA "
                                                     "(CAIXA_CODIGO INTEGER);")
                                    : QStringLiteral("CREATE TABLE ESTOQUE (ID INTEGER);"))
                    .toUtf8());
            isql.closeWriteChannel();
            QVERIFY(isql.waitForFinished());
            QVERIFY2(QFile::exists(outro), isql.readAllStandardError().constData());
            plataforma::FirebirdTarget t;
            t.database = outro;
            QVERIFY(plataforma::backupDatabase(t, arquivo).ok);
        }
        const QStringList antes = teste::fotografiaDoSalao(formBanco->Banco());
        const QStringList arquivosAntes = arquivosDaPasta(pasta.caminho());

        ScopedMessageBoxes caixas;
        QVERIFY(
            !restaurarComProgresso(nullptr, arquivo, formBanco->alvo(), QStringLiteral("Legenda")));
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Error);
        QVERIFY(caixas.boxes.shown[0].text.startsWith(QStringLiteral(
            "A cópia de segurança não foi restaurada. O banco de dados atual não foi alterado.")));
        QVERIFY2(caixas.boxes.shown[0].text.contains(motivo),
                 qPrintable(caixas.boxes.shown[0].text));
        QCOMPARE(reinicios, 0);
        QVERIFY(formBanco->Banco().isOpen());
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), antes);
        QCOMPARE(arquivosDaPasta(pasta.caminho()), arquivosAntes);
    }

    // A backup that cannot be written says why and leaves nothing that looks like a backup.
    void backupQueNaoPodeSerGravado_data() {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("pasta que não existe") << "nao existe/copia.fbk"
                                              << "não existe";
        QTest::newRow("pasta que é um arquivo") << "SALAO_DADOS_VAZIO.fbk/copia.fbk"
                                                << "não existe";
        if (geteuid() != 0)  // the administrator writes anywhere
            QTest::newRow("pasta somente leitura") << "somente leitura/copia.zip"
                                                   << "Não é possível gravar";
    }
    void backupQueNaoPodeSerGravado() {
        QFETCH(QString, destino);
        QFETCH(QString, motivo);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString leitura = pasta.caminho(QStringLiteral("somente leitura"));
        QVERIFY(QDir().mkpath(leitura));
        QFile::setPermissions(leitura, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString alvo = pasta.caminho(destino);
        const manutencao::ResultadoBackup r = manutencao::realizarBackup(
            formBanco->alvo(), alvo, destino.endsWith(QLatin1String(".zip")));
        QFile::setPermissions(
            leitura, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!r.ok);
        QVERIFY2(r.erro.contains(motivo), qPrintable(r.erro));
        QVERIFY(!QFile::exists(alvo));
        QCOMPARE(arquivosDaPasta(leitura), QStringList());
    }

    // Another program holds the database (a second copy of this one was refused at start-up
    // and reached the restore through the connection settings): the restore is refused, found
    // before the backup is read or at the swap itself, and the database in use keeps its file.
    void restauracaoComOutroProgramaAberto_data() {
        QTest::addColumn<bool>("naTroca");
        QTest::newRow("antes de ler a cópia") << false;
        QTest::newRow("no momento da troca") << true;
    }
    void restauracaoComOutroProgramaAberto() {
        QFETCH(bool, naTroca);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::inserirDadosDoSalao(formBanco->Banco());
        const QString copia = pasta.caminho(QStringLiteral("copia.fbk"));
        QVERIFY(manutencao::realizarBackup(formBanco->alvo(), copia, false).ok);
        QSqlQuery(formBanco->Banco()).exec(QStringLiteral("DELETE FROM CLIENTES"));
        const QStringList antes = teste::fotografiaDoSalao(formBanco->Banco());
        formBanco->Banco().close();
        const ino_t inodeAntes = inode(pasta.banco());
        const QStringList arquivosAntes = arquivosDaPasta(pasta.caminho());

        ScopedMessageBoxes caixas;
        if (!naTroca) {
            teste::OutroPrograma outro(pasta.banco());
            QVERIFY(outro.aberto());
            QVERIFY(!restaurarComProgresso(nullptr, copia, formBanco->alvo(),
                                           QStringLiteral("Legenda")));
            QCOMPARE(caixas.boxes.shown.size(), 1);
            QVERIFY2(caixas.boxes.shown[0].text.contains(
                         QStringLiteral("aberto por outro programa neste computador")),
                     qPrintable(caixas.boxes.shown[0].text));
        } else {
            const manutencao::RestauracaoPreparada p =
                manutencao::prepararRestauracao(copia, formBanco->alvo());
            QVERIFY2(p.ok, qPrintable(p.erro));
            teste::OutroPrograma outro(pasta.banco());
            QVERIFY(outro.aberto());
            const manutencao::ResultadoRestauracao r = manutencao::concluirRestauracao(p);
            QCOMPARE(r.situacao, manutencao::SituacaoRestauracao::Falhou);
            QVERIFY2(r.erro.contains(QStringLiteral("aberto por outro programa")),
                     qPrintable(r.erro));
        }
        QCOMPARE(reinicios, 0);
        QCOMPARE(inode(pasta.banco()), inodeAntes);
        QCOMPARE(arquivosDaPasta(pasta.caminho()), arquivosAntes);
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), antes);
    }

    // What a kill during a restore leaves, and the next start. Killed between keeping the
    // former database and moving the restored one in, the database is still in its place and
    // the next backup removes the dead restore's copy. A database that is missing while copies
    // are there (left by an earlier version, or removed by hand) is never replaced by a new,
    // empty one: the newest usable copy is offered, and nothing is deleted.
    void restauracaoInterrompida_data() {
        QTest::addColumn<bool>("bancoNoLugar");
        QTest::addColumn<bool>("comAnterior");
        QTest::addColumn<bool>("comRestaurado");
        QTest::addColumn<bool>("restauradoUtilizavel");
        QTest::addColumn<QString>("oferecido");  // "restaurado", "anterior" or "nenhum"
        QTest::newRow("morto entre guardar e trocar") << true << true << true << true << "";
        QTest::newRow("banco fora do lugar") << false << true << true << true << "restaurado";
        QTest::newRow("só a cópia anterior") << false << true << false << false << "anterior";
        QTest::newRow("restaurado incompleto e anterior")
            << false << true << true << false << "anterior";
        QTest::newRow("só um restaurado incompleto") << false << false << true << false << "nenhum";
    }
    void restauracaoInterrompida() {
        QFETCH(bool, bancoNoLugar);
        QFETCH(bool, comAnterior);
        QFETCH(bool, comRestaurado);
        QFETCH(bool, restauradoUtilizavel);
        QFETCH(QString, oferecido);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Three states of the salon: the former database, the restored one, the one in place.
        teste::inserirDadosDoSalao(formBanco->Banco());
        const QStringList dadosAnteriores = teste::fotografiaDoSalao(formBanco->Banco());
        const QString fbkAnterior = pasta.caminho(QStringLiteral("anterior.fbk"));
        QVERIFY(manutencao::realizarBackup(formBanco->alvo(), fbkAnterior, false).ok);
        QVERIFY(QSqlQuery(formBanco->Banco()).exec(QStringLiteral("DELETE FROM CAIXA")));
        const QStringList dadosRestaurados = teste::fotografiaDoSalao(formBanco->Banco());
        const QString fbkRestaurado = pasta.caminho(QStringLiteral("restaurado.fbk"));
        QVERIFY(manutencao::realizarBackup(formBanco->alvo(), fbkRestaurado, false).ok);
        QVERIFY(QSqlQuery(formBanco->Banco()).exec(QStringLiteral("DELETE FROM CLIENTES")));
        const QStringList dadosNoLugar = teste::fotografiaDoSalao(formBanco->Banco());
        delete formBanco;
        formBanco = nullptr;

        const QString banco = pasta.banco();
        const QString anterior =
            pasta.caminho(QStringLiteral("SALAO_DADOS_anterior_2026_12_10_18_30_00.FDB"));
        const QString restaurado = banco + QStringLiteral(".restaurando-%1").arg(pidTerminado());
        const auto restaurar = [](const QString& fbk, const QString& destino) {
            plataforma::FirebirdTarget t;
            t.database = destino;
            const plataforma::GbakResult g = plataforma::restoreDatabase(fbk, t);
            QVERIFY2(g.ok, qPrintable(g.error));
        };
        const QDateTime agora = QDateTime::currentDateTime();
        if (comAnterior) {
            restaurar(fbkAnterior, anterior);
            QFile f(anterior);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(agora.addSecs(-3600), QFileDevice::FileModificationTime));
        }
        if (comRestaurado) {
            if (restauradoUtilizavel)
                restaurar(fbkRestaurado, restaurado);
            else  // a restore killed before it wrote a database
                gravar(restaurado, QByteArray("não é um banco de dados\n").repeated(4000));
        }
        if (bancoNoLugar && comAnterior) {
            // What a kill between the two steps leaves: the former database under both names.
            QFile::remove(anterior);
            QVERIFY(::link(QFile::encodeName(banco).constData(),
                           QFile::encodeName(anterior).constData()) == 0);
        }
        if (!bancoNoLugar) QVERIFY(QFile::remove(banco));

        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {true};
        const ResultadoConexao r = conectarBanco();
        for (const auto& c : caixas.boxes.shown)
            QVERIFY2(!c.text.contains(QStringLiteral("É a primeira vez")), qPrintable(c.text));

        if (bancoNoLugar) {
            QCOMPARE(r, ResultadoConexao::Conectado);
            QCOMPARE(caixas.boxes.shown.size(), 0);
            QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), dadosNoLugar);
            // The next backup removes the dead restore's copy and keeps the former database.
            QVERIFY(manutencao::realizarBackup(formBanco->alvo(), pasta.caminho(QStringLiteral("x.fbk")),
                                               false).ok);
            QVERIFY(!QFile::exists(restaurado));
            QVERIFY(QFile::exists(anterior));
            return;
        }
        if (oferecido == QLatin1String("nenhum")) {
            QCOMPARE(r, ResultadoConexao::Encerrando);
            QVERIFY(caixas.boxes.shown.size() >= 1);
            QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Error);
            QVERIFY2(caixas.boxes.shown[0].text.contains(QStringLiteral("nenhum deles pôde ser aberto")),
                     qPrintable(caixas.boxes.shown[0].text));
            QVERIFY(!QFile::exists(banco));
            QVERIFY(QFile::exists(restaurado));
            QCOMPARE(reinicios, 0);
            return;
        }
        QCOMPARE(r, ResultadoConexao::Reiniciando);
        QCOMPARE(reinicios, 1);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Question);
        const QString escolhido = oferecido == QLatin1String("restaurado") ? restaurado : anterior;
        QVERIFY2(caixas.boxes.shown[0].text.contains(escolhido), qPrintable(caixas.boxes.shown[0].text));
        // The former database stays; a restored copy takes the database's name.
        QVERIFY(QFile::exists(anterior));
        QCOMPARE(QFile::exists(restaurado), comRestaurado && escolhido != restaurado);
        delete formBanco;
        formBanco = nullptr;
        pasta.conectar();
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()),
                 escolhido == restaurado ? dadosRestaurados : dadosAnteriores);
        formBanco->Banco().close();
        if (escolhido == anterior) {
            // A copy, not a second name: the kept database does not change with the new one.
            QVERIFY(inode(anterior) != inode(banco));
        }
    }

    // A backup is never written over the database in use or the empty database, however the
    // name was written; the database still opens with its rows.
    void backupSobreOBancoRecusado_data() {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<bool>("compactado");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("o próprio banco") << "SALAO_DADOS.FDB" << false << "próprio banco de dados em uso";
        QTest::newRow("o próprio banco, compactado") << "SALAO_DADOS.FDB" << true << "próprio banco de dados em uso";
        QTest::newRow("por outro caminho") << "backups/../SALAO_DADOS.FDB" << false << "próprio banco de dados em uso";
        QTest::newRow("por um atalho") << "atalho.FDB" << false << "próprio banco de dados em uso";
        QTest::newRow("por um segundo nome") << "segundo-nome.FDB" << false << "próprio banco de dados em uso";
        QTest::newRow("o banco vazio") << "SALAO_DADOS_VAZIO.fbk" << false << "banco de dados vazio do programa";
    }
    void backupSobreOBancoRecusado() {
        QFETCH(QString, destino);
        QFETCH(bool, compactado);
        QFETCH(QString, motivo);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::inserirDadosDoSalao(formBanco->Banco());
        const QStringList antes = teste::fotografiaDoSalao(formBanco->Banco());
        QDir().mkpath(pasta.caminho(QStringLiteral("backups")));
        QFile::link(pasta.banco(), pasta.caminho(QStringLiteral("atalho.FDB")));
        QVERIFY(::link(QFile::encodeName(pasta.banco()).constData(),
                       QFile::encodeName(pasta.caminho(QStringLiteral("segundo-nome.FDB"))).constData()) == 0);
        const QByteArray vazio = ler(pasta.caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk")));
        const qint64 tamanho = QFileInfo(pasta.banco()).size();

        const manutencao::ResultadoBackup r =
            manutencao::realizarBackup(formBanco->alvo(), pasta.caminho(destino), compactado);
        QVERIFY(!r.ok);
        QVERIFY2(r.erro.contains(motivo), qPrintable(r.erro));
        QCOMPARE(QFileInfo(pasta.banco()).size(), tamanho);
        QCOMPARE(ler(pasta.caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk"))), vazio);
        formBanco->Banco().close();
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), antes);
    }

    // Only a database with every table and column the program reads is one of this program's;
    // what this program adds itself (the extra product prices, the service sales and quotes,
    // the employee table created at login) may be missing from an older salon's database.
    void bancoDoPrograma_data() {
        QTest::addColumn<QStringList>("alteracoes");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("o banco do programa") << QStringList{} << true << "";
        QTest::newRow("sem os acréscimos do programa")
            << QStringList{"DROP TABLE VENDAS_SERVICOS", "DROP TABLE ORCAMENTOS_SERVICOS",
                           "ALTER TABLE PRODUTOS DROP PRO_P_ATACADO, DROP PRO_P_PROMOCAO",
                           "DROP TABLE FUNCIONARIOS"}
            << true << "";
        QTest::newRow("sem uma coluna lida pelo programa")
            << QStringList{"ALTER TABLE RECEBER DROP REC_OBS"} << false << "RECEBER.REC_OBS";
        QTest::newRow("sem uma tabela lida pelo programa")
            << QStringList{"DROP TABLE HORARIOS_AGENDADOS"} << false << "HORARIOS_AGENDADOS";
        QTest::newRow("uma coluna a mais é aceita")
            << QStringList{"ALTER TABLE CLIENTES ADD CLI_EXTRA INTEGER"} << true << "";
    }
    void bancoDoPrograma() {
        QFETCH(QStringList, alteracoes);
        QFETCH(bool, aceito);
        QFETCH(QString, motivo);
        teste::PastaPrograma pasta;
        plataforma::FirebirdTarget t;
        t.database = bancoAlterado(pasta.banco(), pasta.caminho(), alteracoes);
        QString porque;
        QCOMPARE(manutencao::bancoDoPrograma(t, &porque), aceito);
        QVERIFY2(porque.contains(motivo), qPrintable(porque));
    }

    // Leftovers of killed backups and restores go the next time a backup runs, those of
    // running processes stay; temporary folders live in the program's own folder.
    void sobrasDeOperacoesInterrompidas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const qint64 morto = pidTerminado();
        const qint64 vivo = QCoreApplication::applicationPid();
        const QString destino = pasta.caminho(QStringLiteral("copias"));
        const QString temporaria = pasta.caminho(QStringLiteral(".temporario"));
        QVERIFY(QDir().mkpath(destino));
        const QStringList somem = {
            destino + QStringLiteral("/.copia.zip.parcial-%1").arg(morto),
            pasta.banco() + QStringLiteral(".restaurando-%1").arg(morto),
            temporaria + QStringLiteral("/backup-%1-AbCdEf/vorn_controle_financeiro_backup.fbk").arg(morto)};
        const QStringList ficam = {
            destino + QStringLiteral("/.outra.zip.parcial-%1").arg(vivo),
            destino + QStringLiteral("/copia-anterior.fbk"),
            pasta.banco() + QStringLiteral(".restaurando-%1").arg(vivo),
            pasta.caminho(QStringLiteral("SALAO_DADOS_anterior_2026_01_02_03_04_05.FDB")),
            temporaria + QStringLiteral("/backup-%1-XyZxYz/vorn_controle_financeiro_backup.fbk").arg(vivo)};
        for (const QString& f : somem + ficam) {
            QVERIFY(QDir().mkpath(QFileInfo(f).absolutePath()));
            gravar(f, QByteArray("sobra"));
        }
        const manutencao::ResultadoBackup b = manutencao::realizarBackup(
            formBanco->alvo(), destino + QStringLiteral("/copia.zip"), true);
        QVERIFY2(b.ok, qPrintable(b.erro + b.detalhes));
        for (const QString& f : somem) QVERIFY2(!QFile::exists(f), qPrintable(f));
        QVERIFY(!QFileInfo::exists(QFileInfo(somem[2]).absolutePath()));
        for (const QString& f : ficam) QVERIFY2(QFile::exists(f), qPrintable(f));
        // The archive was packed in the program's own temporary folder, which it left empty
        // but for the live process's folder.
        QCOMPARE(QDir(temporaria).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(QFileInfo(ficam[4]).absolutePath()).fileName()});
        QCOMPARE(QFileInfo(temporaria).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions{});
    }

    // A full disk is told as such, with the folder: the restore's target, the temporary folder
    // where an archive is unpacked, the backup's destination. Nothing is left behind.
    void discoCheio_data() {
        QTest::addColumn<QString>("caso");
        QTest::newRow("restauração") << "restauração";
        QTest::newRow("arquivo compactado na pasta temporária") << "zip";
        QTest::newRow("backup") << "backup";
    }
    void discoCheio() {
        QFETCH(QString, caso);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::inserirDadosDoSalao(formBanco->Banco());
        const QString zip = pasta.caminho(QStringLiteral("copia.zip"));
        const QString fbk = pasta.caminho(QStringLiteral("copia.fbk"));
        QVERIFY(manutencao::realizarBackup(formBanco->alvo(), zip, true).ok);
        QVERIFY(manutencao::realizarBackup(formBanco->alvo(), fbk, false).ok);
        const QString pequeno = caso == QLatin1String("zip") ? pasta.caminho(QStringLiteral(".temporario"))
                                                             : pasta.caminho(QStringLiteral("disco pequeno"));
        DiscoPequeno disco(pequeno, caso == QStringLiteral("restauração") ? QStringLiteral("256k")
                                                                         : QStringLiteral("32k"));
        if (!disco.montado()) QSKIP(qPrintable(disco.motivo()));
        QString erro;
        if (caso == QLatin1String("backup")) {
            const manutencao::ResultadoBackup r = manutencao::realizarBackup(
                formBanco->alvo(), pequeno + QStringLiteral("/copia.fbk"), false);
            QVERIFY(!r.ok);
            erro = r.erro;
        } else {
            plataforma::FirebirdTarget alvo = formBanco->alvo();
            if (caso == QStringLiteral("restauração"))
                alvo.database = pequeno + QStringLiteral("/SALAO_DADOS.FDB");
            const manutencao::RestauracaoPreparada p = manutencao::prepararRestauracao(
                caso == QLatin1String("zip") ? zip : fbk, alvo);
            QVERIFY2(!p.ok, qPrintable(p.restaurado.database + QLatin1Char(' ') +
                                       QString::number(QFileInfo(p.restaurado.database).size())));
            erro = p.erro;
            QVERIFY2(!erro.contains(QStringLiteral("não é uma cópia de segurança válida")),
                     qPrintable(erro));
        }
        QVERIFY2(erro.contains(QStringLiteral("O disco da pasta \"%1\" está cheio").arg(pequeno)),
                 qPrintable(erro));
        QCOMPARE(QDir(pequeno).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // A damaged database is what a restore is for: it is replaced like a sound one.
    void restauracaoSobreBancoDanificado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::inserirDadosDoSalao(formBanco->Banco());
        const QStringList antes = teste::fotografiaDoSalao(formBanco->Banco());
        const QString copia = pasta.caminho(QStringLiteral("copia.fbk"));
        QVERIFY(manutencao::realizarBackup(formBanco->alvo(), copia, false).ok);
        formBanco->Banco().close();
        gravar(pasta.banco(), QByteArray("danificado").repeated(100000));
        QVERIFY(!formBanco->Banco().open());
        const manutencao::ResultadoRestauracao r = manutencao::restaurarBackup(copia, formBanco->alvo());
        QVERIFY2(r.situacao == manutencao::SituacaoRestauracao::Substituido, qPrintable(r.erro + r.detalhes));
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), antes);
    }

    // At start-up the user is warned when the backups' disk has room for fewer than three
    // more backups like the newest.
    void avisoDeEspacoParaBackups_data() {
        QTest::addColumn<qint64>("livre");
        QTest::addColumn<qint64>("ultimo");
        QTest::addColumn<bool>("avisa");
        const qint64 mb = 1024 * 1024;
        QTest::newRow("espaço para muitos backups") << 10000 * mb << 125 * mb << false;
        QTest::newRow("espaço para três backups") << 375 * mb << 125 * mb << false;
        QTest::newRow("espaço para dois backups") << 250 * mb << 125 * mb << true;
        QTest::newRow("sem backup ainda, disco quase cheio") << 100 * mb << qint64(0) << true;
        QTest::newRow("espaço desconhecido") << qint64(-1) << 125 * mb << false;
    }
    void avisoDeEspacoParaBackups() {
        QFETCH(qint64, livre);
        QFETCH(qint64, ultimo);
        QFETCH(bool, avisa);
        const QString aviso = manutencao::textoAvisoEspacoBackups(QStringLiteral("/salao/backups"), livre, ultimo);
        QCOMPARE(!aviso.isEmpty(), avisa);
        if (avisa) {
            QVERIFY2(aviso.contains(QStringLiteral("\"/salao/backups\": restam %1")
                                        .arg(manutencao::tamanhoLegivel(livre))),
                     qPrintable(aviso));
        }
    }
    void avisoDeEspacoNoDiscoDosBackups() {
        teste::PastaPrograma pasta(false);
        DiscoPequeno disco(pasta.caminho(QStringLiteral("backups")), QStringLiteral("2m"));
        if (!disco.montado()) QSKIP(qPrintable(disco.motivo()));
        ScopedMessageBoxes caixas;
        avisarEspacoParaBackups(nullptr);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Warning);
        QVERIFY2(caixas.boxes.shown[0].text.startsWith(
                     QStringLiteral("Pouco espaço livre no disco da pasta de backups \"%1\"")
                         .arg(pasta.caminho(QStringLiteral("backups")))),
                 qPrintable(caixas.boxes.shown[0].text));
    }

    // A restore killed at any moment (reading the backup, checking it, putting it in place)
    // leaves the database in its place, whole: the former one or the restored one. The next
    // start connects without offering a new database, and the next backup removes the dead
    // restores' copies.
    void restauracaoMortaAQualquerMomento() {
        teste::PastaPrograma pasta;
        // Everything before the last check runs in other processes: this one's engine keeps
        // a database file it opened until it ends.
        const auto isql = [&](const QByteArray& comandos) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")),
                    {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                     pasta.banco()});
            p.waitForStarted();
            p.write(comandos);
            p.closeWriteChannel();
            p.waitForFinished(120000);
            return QString::fromLocal8Bit(p.readAll());
        };
        // Enough rows for the restore to take a while.
        isql("SET TERM ^; EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 10000) DO "
             "BEGIN INSERT INTO CLIENTES (CLI_NOME, CLI_OBS) VALUES ('CLIENTE ' || :I, "
             "LPAD('', 200, 'X')); I = I + 1; END END^ SET TERM ;^ COMMIT;\n");
        const QString copia = pasta.caminho(QStringLiteral("copia.fbk"));
        plataforma::FirebirdTarget alvo;
        alvo.database = pasta.banco();
        const plataforma::GbakResult g =
            plataforma::runGbak({QStringLiteral("-b"), pasta.banco(), copia}, alvo);
        QVERIFY2(g.ok, qPrintable(g.error));
        // The database in place has fewer rows than the backup, so that each outcome shows.
        const auto clientes = [&] {
            const QString saida = isql("SELECT 'N=' || COUNT(*) FROM CLIENTES;\n"
                                       "DELETE FROM CLIENTES WHERE CLI_CODIGO > 5000; COMMIT;\n");
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("N=(\\d+)")).match(saida);
            if (!m.hasMatch()) qWarning("isql: %s", qPrintable(saida));
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        const QString ajudante =
            QCoreApplication::applicationDirPath() + QStringLiteral("/ajudante_restauracao");
        QVERIFY(QFileInfo(ajudante).isExecutable());
        QCOMPARE(clientes(), 10000);
        const auto restaurar = [&](int espera) {
            QProcess p;
            p.start(ajudante, {pasta.caminho(), copia, pasta.banco()});
            if (!p.waitForStarted()) return false;
            const bool terminou = p.waitForFinished(espera);
            if (!terminou) {
                ::kill(pid_t(p.processId()), SIGKILL);
                p.waitForFinished();
            }
            if (terminou && p.exitCode() != 0) qWarning("%s", p.readAllStandardError().constData());
            return terminou && p.exitCode() == 0;
        };
        // A whole restore first, to learn how long one takes here.
        QElapsedTimer relogio;
        relogio.start();
        QVERIFY(restaurar(120000));
        const qint64 inteira = relogio.elapsed();
        QCOMPARE(clientes(), 10000);

        QSet<int> vistos;
        for (double fracao : {0.1, 0.3, 0.5, 0.7, 0.8, 0.9, 0.95, 1.0, 1.05, 1.1, 1.2}) {
            restaurar(int(inteira * fracao));
            QVERIFY(QFileInfo(pasta.banco()).isFile());
            const int n = clientes();
            QVERIFY2(n == 5000 || n == 10000, qPrintable(QString::number(n)));
            vistos << n;
        }
        qInfo("restauração inteira em %lld ms; antigo visto: %d, restaurado visto: %d", inteira,
              int(vistos.contains(5000)), int(vistos.contains(10000)));
        // A restore after the killed ones still succeeds, however slow the machine is now.
        QVERIFY(restaurar(120000));
        QCOMPARE(clientes(), 10000);
        ScopedMessageBoxes caixas;
        QVERIFY(conectarBanco() == ResultadoConexao::Conectado);
        QVERIFY(manutencao::realizarBackup(formBanco->alvo(), pasta.caminho(QStringLiteral("x.fbk")),
                                           false).ok);
        QCOMPARE(QDir(pasta.caminho()).entryList({QStringLiteral("*.restaurando-*")}, QDir::Files),
                 QStringList());
    }

    // The closing backup finished by a process of its own: it waits for the program to end,
    // shrugs off the end of the session, completes and verifies after the program has gone;
    // a new start meanwhile finds it running and waits for it; killed midway, it leaves the
    // last good backup in place; a failure is told at the next start, once.
    void backupDeEncerramentoEmProcessoProprio() {
        teste::PastaPrograma pasta;
        manutencao::ajudanteDeBackup() = QStringLiteral(VORN_AJUDANTE_BACKUP);
        // Everything runs in other processes: this one's engine would keep the file it opened.
        QProcess isql;
        isql.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")),
                   {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), pasta.banco()});
        isql.write("SET TERM ^; EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20000) DO "
                   "BEGIN INSERT INTO CLIENTES (CLI_NOME, CLI_OBS) VALUES ('CLIENTE ' || :I, "
                   "LPAD('', 300, 'X')); I = I + 1; END END^ SET TERM ;^ COMMIT;\n");
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(120000));
        plataforma::FirebirdTarget alvo;
        alvo.database = pasta.banco();
        alvo.user = QStringLiteral("SYSDBA");
        const QString destino = manutencao::arquivoBackupAutomatico(QDate::currentDate());
        QVERIFY(QDir().mkpath(QFileInfo(destino).absolutePath()));
        const auto pidDoAjudante = [] {
            qint64 pid = 0;
            QString host, app;
            QLockFile(manutencao::travaDoBackupDeEncerramento()).getLockInfo(&pid, &host, &app);
            return pid;
        };

        // The program, still closing, holds the database through its embedded engine: the
        // helper must keep none of its files once the program has let the database go.
        QProcess programa;
        programa.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(programa.waitForStarted());
        ScopedMessageBoxes caixas;
        QVERIFY(conectarBanco() == ResultadoConexao::Conectado);
        QString erro;
        QVERIFY2(manutencao::iniciarBackupDeEncerramento(alvo, destino, &erro, programa.processId()), qPrintable(erro));
        QTRY_VERIFY_WITH_TIMEOUT(manutencao::backupDeEncerramentoEmAndamento(), 10000);
        const qint64 ajudante = pidDoAjudante();
        QVERIFY(ajudante > 0);
        // The session ends: the helper stays.
        ::kill(pid_t(ajudante), SIGHUP);
        ::kill(pid_t(ajudante), SIGINT);
        QTest::qWait(300);
        QVERIFY(manutencao::backupDeEncerramentoEmAndamento());
        QVERIFY(!QFile::exists(destino));
        // A new start of the program meanwhile waits: the database is not free yet.
        QVERIFY(!manutencao::esperarBackupDeEncerramento(200));
        for (const QString& nome : QSqlDatabase::connectionNames()) QSqlDatabase::database(nome, false).close();
        plataforma::releaseFirebirdFiles();
        programa.terminate();  // the program ends (a logout's SIGTERM)
        programa.waitForFinished();
        QVERIFY(manutencao::esperarBackupDeEncerramento(120000));
        QVERIFY(QFile::exists(destino));
        QCOMPARE(manutencao::falhaDoUltimoBackupDeEncerramento(), QString());
        QVERIFY(!QFile::exists(manutencao::resultadoDoBackupDeEncerramento()));
        QCOMPARE(arquivosDaPasta(QFileInfo(destino).absolutePath()), QStringList{QFileInfo(destino).fileName()});
        // It restores (by gbak, in a process of its own: this one's engine has let go).
        const plataforma::GbakResult restaurado = plataforma::runGbak(
            {QStringLiteral("-c"), destino, pasta.caminho(QStringLiteral("VERIFICADO.FDB"))}, alvo);
        QVERIFY2(restaurado.ok, qPrintable(restaurado.error + restaurado.output));

        // Killed midway, once its partial file is being written: the last good backup stays.
        QFile bom(destino);
        QVERIFY(bom.open(QIODevice::ReadOnly));
        const QByteArray conteudo = bom.readAll();
        bom.close();
        QVERIFY(manutencao::iniciarBackupDeEncerramento(alvo, destino, &erro, 0));
        QElapsedTimer t;
        t.start();
        bool morto = false;
        while (!morto && !t.hasExpired(30000)) {
            const QStringList parciais =
                QDir(QFileInfo(destino).absolutePath()).entryList({QStringLiteral(".*.parcial-*")}, QDir::Files | QDir::Hidden);
            if (!parciais.isEmpty() && QFileInfo(QFileInfo(destino).absolutePath() + QLatin1Char('/') + parciais.first()).size() > 0) {
                morto = ::kill(pid_t(pidDoAjudante()), SIGKILL) == 0;
                break;
            }
            QThread::usleep(500);
        }
        QVERIFY2(morto, "o backup terminou antes de ser interrompido");
        QTRY_VERIFY_WITH_TIMEOUT(!manutencao::backupDeEncerramentoEmAndamento(), 10000);
        QVERIFY(bom.open(QIODevice::ReadOnly));
        QVERIFY(bom.readAll() == conteudo);
        bom.close();
        // The next closing backup clears what the killed one left and completes.
        QVERIFY(manutencao::iniciarBackupDeEncerramento(alvo, destino, &erro, 0));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(manutencao::resultadoDoBackupDeEncerramento()), 120000);
        QVERIFY(manutencao::esperarBackupDeEncerramento(120000));
        QCOMPARE(manutencao::falhaDoUltimoBackupDeEncerramento(), QString());
        QCOMPARE(arquivosDaPasta(QFileInfo(destino).absolutePath()), QStringList{QFileInfo(destino).fileName()});

        // A failure is kept for the next start, and told once.
        plataforma::FirebirdTarget sumido = alvo;
        sumido.database = pasta.caminho(QStringLiteral("NAO_EXISTE.FDB"));
        QVERIFY(manutencao::iniciarBackupDeEncerramento(sumido, destino, &erro, 0));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(manutencao::resultadoDoBackupDeEncerramento()), 60000);
        QVERIFY(manutencao::esperarBackupDeEncerramento(60000));
        const QString falha = manutencao::falhaDoUltimoBackupDeEncerramento();
        QVERIFY2(falha.startsWith(QStringLiteral("O backup não foi concluído e nenhum arquivo foi gerado.")), qPrintable(falha));
        QCOMPARE(manutencao::falhaDoUltimoBackupDeEncerramento(), QString());
        QVERIFY(bom.open(QIODevice::ReadOnly));
        QVERIFY(bom.size() > 0);
    }
};

VORN_TEST_MAIN(TesteBackup)
#include "tst_backup.moc"
