// Backup and restore of the embedded database while the program holds it open.

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Backup.h"
#include "Compactacao.h"
#include "DadosSalao.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uModuloBackup.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::ScopedMessageBoxes;

namespace {

// Lists the files of a folder, hidden ones included, sorted by name. temp.db is left out of the
// list.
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

// Returns an empty array when the file cannot be opened.
QByteArray ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// reinicios counts restart requests. init resets it before each test and installs a handler that
// only counts, so restauracaoRecusada can check that no restart was asked for.
class TesteBackup : public QObject {
    Q_OBJECT

    int reinicios = 0;

private slots:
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
        // The kept database gets _anterior_ plus the date and time, with seconds padded as 05,
        // before its extension. The folder stays the same, Windows-style paths included.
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
        // The snapshot lists one entry per row, and the restore must give back these same seven.
        QCOMPARE(antes.size(), 7);  // 2 clients, 2 cash rows, 1 receivable, 1 setting, 1 employee

        // A folder with blanks and accents, as users name them.
        const QString destinoPasta = pasta.caminho(QStringLiteral("cópias de segurança/dezembro"));
        QVERIFY(QDir().mkpath(destinoPasta));
        const QString destino = destinoPasta + (compactado ? QStringLiteral("/cópia.zip")
                                                           : QStringLiteral("/cópia.fbk"));
        QStringList linhas;
        // The callback collects each progress line the backup reports, and more than ten are
        // expected.
        const manutencao::ResultadoBackup b = manutencao::realizarBackup(
            formBanco->alvo(), destino, compactado, [&](const QString& l) { linhas << l; });
        QVERIFY2(b.ok, qPrintable(b.erro + QLatin1Char(' ') + b.detalhes));
        QVERIFY(linhas.size() > 10);
        // Only the backup file is left in the destination folder, with no temporary files beside
        // it.
        QCOMPARE(arquivosDaPasta(destinoPasta), QStringList{QFileInfo(destino).fileName()});
        QCOMPARE(manutencao::tipoArquivoBackup(destino),
                 compactado ? manutencao::TipoArquivoBackup::Zip
                            : manutencao::TipoArquivoBackup::Firebird);

        // The salon goes on working after the backup.
        QVERIFY(formBanco->Banco().isOpen());
        // These changes go through the same connection the backup ran against, which shows it
        // still works, and they make the snapshot differ so the restore can be seen.
        QSqlQuery(formBanco->Banco()).exec(QStringLiteral("DELETE FROM RECEBER"));
        QSqlQuery(formBanco->Banco())
            .exec(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = 'OUTRO'"));
        QVERIFY(teste::fotografiaDoSalao(formBanco->Banco()) != antes);

        // The program's connection is closed before restoring and opened again afterwards.
        formBanco->Banco().close();
        const manutencao::ResultadoRestauracao r =
            manutencao::restaurarBackup(destino, formBanco->alvo());
        QVERIFY2(r.situacao == manutencao::SituacaoRestauracao::Substituido,
                 qPrintable(r.erro + QLatin1Char(' ') + r.detalhes));
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(teste::fotografiaDoSalao(formBanco->Banco()), antes);

        // The former database is kept beside it, and nothing else is left behind.
        QVERIFY(QFileInfo(r.guardadoComo)
                    .fileName()
                    .startsWith(QStringLiteral("SALAO_DADOS_anterior_")));
        // The folder holds the restored database, the former one kept beside it and the empty
        // backup. config-local.ini is left out of the comparison.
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
        // A valid backup is made first, so the only thing wrong is the gbak tool: an empty file
        // marked executable.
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
            // The entry name the program looks for is renamed inside the archive bytes. The other
            // cases cut the file in half.
            if (tipo == QLatin1String("zip-outro-nome"))
                dados.replace(QByteArray(manutencao::ENTRADA_BACKUP_COMPACTADO),
                              QByteArray("xxxx_controle_financeiro_backup.fbk"));
            else
                dados.truncate(dados.size() / 2);
            gravar(arquivo, dados);
        } else if (tipo == QLatin1String("texto")) {
            // Readable text repeated 500 times, with nothing of a backup in it.
            gravar(arquivo, QByteArray("isto não é um backup\n").repeated(500));
        } else {
            // A sound Firebird backup of some other database.
            const QString outro = fora.filePath(QStringLiteral("OUTRO.FDB"));
            // isql creates a separate database with a single table, and its backup is a valid
            // Firebird backup that belongs to no database of this program.
            QProcess isql;
            isql.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")),
                       {QStringLiteral("-q")});
            QVERIFY(isql.waitForStarted());
            isql.write(
                QStringLiteral("CREATE DATABASE '%1'; CREATE TABLE ESTOQUE (ID INTEGER); COMMIT;\n")
                    .arg(outro)
                    .toUtf8());
            isql.closeWriteChannel();
            QVERIFY(isql.waitForFinished());
            QVERIFY2(QFile::exists(outro), isql.readAllStandardError().constData());
            plataforma::FirebirdTarget t;
            t.database = outro;
            QVERIFY(plataforma::backupDatabase(t, arquivo).ok);
        }
        // The state is taken after the bad file is made, so only the restore attempt can change
        // it.
        const QStringList antes = teste::fotografiaDoSalao(formBanco->Banco());
        const QStringList arquivosAntes = arquivosDaPasta(pasta.caminho());

        // Message boxes are recorded instead of shown, so the test can read them.
        ScopedMessageBoxes caixas;
        QVERIFY(
            !restaurarComProgresso(nullptr, arquivo, formBanco->alvo(), QStringLiteral("Legenda")));
        // Exactly one message is shown: an error that starts with the fixed sentence and contains
        // the reason for this row.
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
        // The destination folder does not exist. In the next row the folder part of the path is an
        // existing file.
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
        // The read-only folder is made for every row, though only the last row writes into it.
        const QString leitura = pasta.caminho(QStringLiteral("somente leitura"));
        QVERIFY(QDir().mkpath(leitura));
        QFile::setPermissions(leitura, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString alvo = pasta.caminho(destino);
        const manutencao::ResultadoBackup r = manutencao::realizarBackup(
            formBanco->alvo(), alvo, destino.endsWith(QLatin1String(".zip")));
        // Write permission is given back before the checks, so a failed check does not leave the
        // folder read-only.
        QFile::setPermissions(
            leitura, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!r.ok);
        QVERIFY2(r.erro.contains(motivo), qPrintable(r.erro));
        // A failed backup leaves no file at the destination, and nothing in the read-only folder.
        QVERIFY(!QFile::exists(alvo));
        QCOMPARE(arquivosDaPasta(leitura), QStringList());
    }
};

VORN_TEST_MAIN(TesteBackup)
#include "tst_backup.moc"
