// An installed copy: where its data and its shipped files are, and how a database of
// another version of the program is met.

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "Consultas.h"
#include "EtapasEsquema.h"
#include "Plataforma.h"
#include "TestePrograma.h"
#include "uBanco.h"

namespace {

// Writes the text as UTF-8, creating missing folders and replacing any earlier content; a failed
// open makes QVERIFY return from this helper only, marking the test failed while the caller goes
// on.
void escrever(const QString& arquivo, const QString& texto) {
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}

// Rows of every table of the salon, by table.
QMap<QString, int> linhasPorTabela() {
    const QString c = TformBanco::CONEXAO_BANCO;
    QMap<QString, int> r;
    // Lists user tables from the system catalogue, leaving out system relations and views.
    const sql::Linhas tabelas = sql::linhas(
        c, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                          "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    for (const auto& t : tabelas.linhas) {
        const QString nome = t[0].toString();
        // The schema step table is left out because the update itself writes to it.
        if (nome == QLatin1String("ESQUEMA_ETAPAS")) continue;
        r[nome] = sql::valor(c, QStringLiteral("SELECT COUNT(*) FROM ") + nome).toInt();
    }
    return r;
}

}  // namespace

class TesteInstalacao : public QObject {
    Q_OBJECT

private slots:
    // The marker beside the executable, --pasta and the computer-wide setting decide where
    // the data is written and where the shipped files are read.
    void pastas_data() {
        // Each row fixes the inputs (marker file, --pasta, computer-wide file) and the expected
        // data folder, whether shipped files are read beside the executable, whether the per-user
        // default was chosen, and any error.
        QTest::addColumn<bool>("marcador");
        QTest::addColumn<QString>("pasta");        // --pasta, relative to the scratch folder
        QTest::addColumn<QString>("sistema");      // the computer-wide setting's text; empty: none
        QTest::addColumn<QString>("dados");        // expected, relative to the scratch folder
        QTest::addColumn<bool>("arquivosNoExecutavel");
        QTest::addColumn<bool>("padraoDoUsuario");
        QTest::addColumn<QString>("erro");         // part of the expected error

        // Without the marker the copy is portable: data lives beside the executable, which is also
        // where shipped files are read.
        QTest::newRow("portátil") << false << "" << "" << "exe" << true << false << "";
        // A portable copy given --pasta keeps its data there and reads its shipped files from that
        // same folder, not the executable's.
        QTest::newRow("portátil com --pasta") << false << "salao" << "" << "salao" << false << false << "";
        // The computer-wide file exists, but no marker names it, so it is never read.
        QTest::newRow("portátil ignora o ajuste do computador")
            << false << "" << "[Dados]\nPasta=%1/comum\n" << "exe" << true << false << "";
        // An installed copy with no computer-wide folder puts its data under the per-user base,
        // flagged userDefault.
        QTest::newRow("instalado") << true << "" << "" << "usuario/vorn-salao-de-beleza" << true << true << "";
        // Both lines start with ';' and are comments, so the file names no folder and the per-user
        // default still applies.
        QTest::newRow("instalado, ajuste sem pasta")
            << true << "" << "; [Dados]\n; Pasta=/srv/salao\n" << "usuario/vorn-salao-de-beleza" << true << true << "";
        // A folder named in the computer-wide file replaces the per-user default; shipped files
        // are still read beside the executable.
        QTest::newRow("instalado com pasta comum")
            << true << "" << "[Dados]\nPasta=%1/comum\n" << "comum" << true << false << "";
        // --pasta takes precedence over the computer-wide folder.
        QTest::newRow("instalado, --pasta vence")
            << true << "salao" << "[Dados]\nPasta=%1/comum\n" << "salao" << true << false << "";
        // A relative folder in the computer-wide file gives an error and no data folder.
        QTest::newRow("instalado, pasta comum relativa")
            << true << "" << "[Dados]\nPasta=comum\n" << "" << true << false << "caminho completo";
    }
    void pastas() {
        QFETCH(bool, marcador);
        QFETCH(QString, pasta);
        QFETCH(QString, sistema);
        QFETCH(QString, dados);
        QFETCH(bool, arquivosNoExecutavel);
        QFETCH(bool, padraoDoUsuario);
        QFETCH(QString, erro);
        QTemporaryDir raiz;
        const QString exe = raiz.filePath(QStringLiteral("exe"));
        QDir().mkpath(exe);
        const QString ajuste = raiz.filePath(QStringLiteral("etc/dados.ini"));
        // The marker beside the executable names the computer-wide file; its presence alone makes
        // the copy count as installed.
        if (marcador)
            escrever(exe + QStringLiteral("/instalacao.ini"),
                     QStringLiteral("[Instalacao]\nConfiguracaoDoSistema=%1\n").arg(ajuste));
        // %1 in the row's text becomes the scratch root, so the folder named is absolute.
        if (!sistema.isEmpty()) escrever(ajuste, QString(sistema).replace(QStringLiteral("%1"), raiz.path()));

        // Passes the executable folder, --pasta as an absolute path (or empty when not given), and
        // the per-user base folder.
        const plataforma::ProgramFolders p = plataforma::chooseFolders(
            {exe, pasta.isEmpty() ? QString() : raiz.filePath(pasta), raiz.filePath(QStringLiteral("usuario"))});
        QCOMPARE(p.installed, marcador);
        QCOMPARE(p.userDefault, padraoDoUsuario);
        // On error only the message and the empty data folder are checked.
        if (!erro.isEmpty()) {
            QVERIFY2(p.error.contains(erro), qPrintable(p.error));
            QVERIFY(p.data.isEmpty());
            return;
        }
        QCOMPARE(p.error, QString());
        QCOMPARE(p.data, raiz.filePath(dados));
        // shipped must be the executable folder when the row expects it, and otherwise the data
        // folder itself.
        QCOMPARE(p.shipped, arquivosNoExecutavel ? exe : p.data);
    }

    // An installed copy reads the empty database and the templates where the package put
    // them, whatever the data folder.
    void copiaInstaladaLeArquivosDaInstalacao() {
        teste::PastaPrograma pasta(false);
        // With the installed flag cleared, the empty database is looked up in the program folder.
        QCOMPARE(caminhoBancoVazio(), pasta.caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk")));
        // Both paths are read and the flag cleared again before any comparison, so a failing
        // QCOMPARE cannot leave the flag set for later tests.
        plataforma::setInstalledCopy(true);
        const QString vazio = caminhoBancoVazio();
        const QString arquivos = plataforma::shippedFolder();
        plataforma::setInstalledCopy(false);
        QCOMPARE(arquivos, QCoreApplication::applicationDirPath());
        QCOMPARE(vazio, QCoreApplication::applicationDirPath() + QStringLiteral("/SALAO_DADOS_VAZIO.fbk"));
        QCOMPARE(plataforma::programFolder(), pasta.caminho());
    }

    // A database of the previous schema (it lacks the newest step) opened by this program:
    // a backup first, then the step, every row kept, and the user told what was done.
    void bancoAnteriorAtualizadoSemPerderLinhas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        teste::executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA')"));
        teste::executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('BEATRIZ')"));
        teste::executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME) VALUES ('ESMALTE')"));
        teste::executar(QStringLiteral("INSERT INTO SERVICOS (SER_NOME) VALUES ('CORTE')"));
        teste::executar(QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME) VALUES ('DISTRIBUIDORA')"));
        const int ultima = esquema::ultimaEtapa();
        // Deleting the record of the newest step makes the database look one step behind while its
        // tables already have the newest shape.
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = %1").arg(ultima));
        // Row counts are taken before the connection closes, to be compared after the update.
        const QMap<QString, int> antes = linhasPorTabela();
        QCOMPARE(antes.value(QStringLiteral("CLIENTES")), 2);
        formBanco->Banco().close();

        plataforma::ScopedMessageBoxes caixas;
        // Reconnecting runs the pending step: the newest step is recorded again, nothing is left
        // pending and every table keeps its row count.
        QCOMPARE(conectarBanco(), ResultadoConexao::Conectado);
        QCOMPARE(esquema::ultimaEtapaDoBanco(c), ultima);
        QVERIFY(esquema::etapasPendentes(c).empty());
        QCOMPARE(linhasPorTabela(), antes);
        // The update must leave exactly one backup file in backups/atualizacoes.
        const QStringList copias = QDir(pasta.caminho(QStringLiteral("backups/atualizacoes")))
                                       .entryList({QStringLiteral("*.fbk")}, QDir::Files);
        QCOMPARE(copias.size(), 1);
        // One information box tells the user, naming the backup file and giving the description of
        // the step applied.
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Information);
        const QString texto = caixas.boxes.shown[0].text;
        QVERIFY2(texto.contains(QStringLiteral("foi atualizado")), qPrintable(texto));
        QVERIFY2(texto.contains(copias[0]), qPrintable(texto));
        for (const esquema::Etapa& e : esquema::etapas())
            if (e.numero == ultima) QVERIFY2(texto.contains(QString::fromUtf8(e.descricao)), qPrintable(texto));
    }

    // Receivables an attendance made before they carried the link get it from their document,
    // where the document is the code of an existing attendance and the account is the
    // attendance's; payments stored before keep their one instalment.
    void bancoAnteriorLigaContasAoAtendimento() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        // Runs an insert with RETURNING and gives back the new key as an int.
        const auto inserir = [&](const QString& instrucao) { return sql::inserirRetornando(c, instrucao, {}).toInt(); };
        const int a = inserir(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_STATUS) VALUES ('ANA', 1) "
                                             "RETURNING ATE_CODIGO"));
        inserir(QStringLiteral("INSERT INTO ATENDIMENTOS_PAGAMENTOS (APAG_ATENDIMENTO, APAG_VALOR, APAG_DESTINO) "
                               "VALUES (%1, 10, 2) RETURNING APAG_CODIGO").arg(a));
        // All four receivables share date, time and total; only the account and the document
        // differ.
        const auto receber = [&](const QString& conta, const QString& documento) {
            return inserir(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_DOCUMENTO, REC_DT_EMISSAO, "
                                          "REC_HR_EMISSAO, REC_VR_TOTAL) VALUES ('%1', '%2', '2026-03-01', "
                                          "'10:00', 10) RETURNING REC_CODIGO").arg(conta, documento));
        };
        // The only one to be linked: the account is ATENDIMENTO and the document is the code of an
        // existing attendance.
        const int doAtendimento = receber(QStringLiteral("ATENDIMENTO"), QString::number(a));
        // Right document but another account: it stays unlinked.
        const int outraConta = receber(QStringLiteral("CARNÊ"), QString::number(a));
        // Right account, but a+1000 names no attendance.
        const int semAtendimento = receber(QStringLiteral("ATENDIMENTO"), QString::number(a + 1000));
        // A document that is not a number at all.
        const int textoLivre = receber(QStringLiteral("ATENDIMENTO"), QStringLiteral("NF 12"));
        // The index on the link goes first, as the column it covers is dropped next; with the
        // payment columns also dropped and step 21 unrecorded, reconnecting must run that step
        // again.
        teste::executar(QStringLiteral("DROP INDEX IX_RECEBER_ATENDIMENTO"));
        teste::executar(QStringLiteral("ALTER TABLE RECEBER DROP REC_ATENDIMENTO"));
        for (const char* col : {"APAG_PARCELAS", "APAG_PRIMEIRO_VENCIMENTO", "APAG_CICLO"})
            teste::executar(QStringLiteral("ALTER TABLE ATENDIMENTOS_PAGAMENTOS DROP %1").arg(QLatin1String(col)));
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 21"));
        formBanco->Banco().close();

        plataforma::ScopedMessageBoxes caixas;
        QCOMPARE(conectarBanco(), ResultadoConexao::Conectado);
        QVERIFY(esquema::etapasPendentes(c).empty());
        const auto ligacao = [&](int r) {
            return sql::valor(c, QStringLiteral("SELECT REC_ATENDIMENTO FROM RECEBER WHERE REC_CODIGO = %1").arg(r));
        };
        // Only the receivable that matches on both account and document is linked to the
        // attendance.
        QCOMPARE(ligacao(doAtendimento).toInt(), a);
        QVERIFY(ligacao(outraConta).isNull());
        QVERIFY(ligacao(semAtendimento).isNull());
        QVERIFY(ligacao(textoLivre).isNull());
        const sql::Linhas p = sql::linhas(
            c, QStringLiteral("SELECT APAG_PARCELAS, APAG_CICLO, APAG_PRIMEIRO_VENCIMENTO FROM ATENDIMENTOS_PAGAMENTOS"));
        // The one stored payment is given 1 instalment, the MENSAL cycle and no first due date.
        QCOMPARE(p.quantidade(), 1);
        QCOMPARE(p.linhas[0][0].toInt(), 1);
        QCOMPARE(p.linhas[0][1].toString(), QStringLiteral("MENSAL"));
        QVERIFY(p.linhas[0][2].isNull());
    }

    // A database a newer program brought further is refused, unchanged and without a backup.
    void bancoMaisNovoRecusado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        // A step number one past this program's newest, recorded as a newer program would leave
        // it.
        const int futura = esquema::ultimaEtapa() + 1;
        sql::executar(c, QStringLiteral("INSERT INTO ESQUEMA_ETAPAS (ETAPA_NUMERO, ETAPA_DESCRICAO) "
                                        "VALUES (:n, 'de uma versão mais nova')"),
                      {{QStringLiteral("n"), futura}});
        // A step of this program missing too: still nothing may run.
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 1"));
        formBanco->Banco().close();

        {
            plataforma::ScopedMessageBoxes caixas;
            // The connection ends with Encerrando after one error box that mentions the newer
            // version, and no backup folder is created.
            QCOMPARE(conectarBanco(), ResultadoConexao::Encerrando);
            QCOMPARE(caixas.boxes.shown.size(), 1);
            QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Error);
            QVERIFY2(caixas.boxes.lastText().contains(QStringLiteral("versão mais nova")),
                     qPrintable(caixas.boxes.lastText()));
        }
        QVERIFY(!QDir(pasta.caminho(QStringLiteral("backups/atualizacoes"))).exists());
        // The routine itself refuses it too.
        plataforma::clearTerminationRequest();
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(esquema::ultimaEtapaDoBanco(c), futura);
        // Called directly, atualizarEsquema throws DbError; step 1 is still absent afterwards, so
        // not even the missing earlier step was applied.
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError, esquema::atualizarEsquema(c, {}));
        QCOMPARE(sql::valor(c, QStringLiteral("SELECT COUNT(*) FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 1")).toInt(), 0);
    }
};

VORN_TEST_MAIN(TesteInstalacao)
#include "tst_instalacao.moc"
