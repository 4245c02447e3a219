/*
 * Shared setup for tests. prepararAmbiente pins environment variables before the application
 * exists, and prepararAplicacao configures the application afterwards. PastaPrograma makes a
 * temporary folder the program's folder and copies the empty backup into it. When asked, it also
 * copies the model database, which is restored once per process into cache(). conectar fills the
 * global formBanco, which executar, contar and estoque query and the destructor deletes.
 */
#include "TestePrograma.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QLocale>
#include <QTimeZone>
#include <QWidget>

#include "Application.h"
#include "Catalogo.h"
#include "ConfigLocal.h"
#include "Firebird.h"
#include "InputHelpers.h"
#include "Log.h"
#include "Plataforma.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"

namespace teste {

namespace {

QTemporaryDir& cache() {
    // Created on first use and kept until the process exits, so the model database serves every
    // test.
    static QTemporaryDir d;
    return d;
}

// The empty database restored once per test program; each test copies it.
QString bancoModelo() {
    static QString modelo;
    // Cached after the first restore; a failed restore ends the whole test program, since no test
    // could run without it.
    if (!modelo.isEmpty()) return modelo;
    const QString alvo = cache().filePath(QStringLiteral("modelo.FDB"));
    plataforma::FirebirdTarget t;
    t.database = alvo;
    const plataforma::GbakResult r = plataforma::restoreDatabase(backupVazio(), t);
    if (!r.ok) qFatal("não foi possível restaurar o banco vazio: %s", qPrintable(r.error));
    modelo = alvo;
    return modelo;
}

}  // namespace

void prepararAmbiente() {
    // Offscreen unless a run under a real display and window manager asks for another
    // platform (VORN_TESTE_QPA=xcb with DISPLAY set).
    const QByteArray plataforma = qgetenv("VORN_TESTE_QPA");
    // With VORN_TESTE_QPA unset the platform is offscreen.
    qputenv("QT_QPA_PLATFORM", plataforma.isEmpty() ? QByteArray("offscreen") : plataforma);
    // A fixed time zone and locale make dates and formatting the same on every machine.
    qputenv("TZ", "America/Sao_Paulo");
    qputenv("LC_ALL", "C.UTF-8");
    plataforma::ensureFirebirdLockFolder();
}

void prepararAplicacao() {
    plataforma::installBrazilianLocale(*QCoreApplication::instance());
    plataforma::installInputConventions(*qApp);
    QCoreApplication::setApplicationName(QStringLiteral("Vorn_Salao_de_Beleza"));
    plataforma::setApplicationTitle(QStringLiteral(".:: Vorn Salão de Beleza ::."));
    registrarCatalogoDeCampos();
    // A test never starts a second copy of itself.
    plataforma::setRestartHandler([] {});
}

void executar(const QString& sql) {
    QSqlQuery q(formBanco->Banco());
    // On failure QVERIFY2 returns from this function, reporting the database's message with the
    // statement.
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + QStringLiteral(" em: ") + sql));
}

int contar(const QString& tabela, const QString& onde) {
    QSqlQuery q(formBanco->Banco());
    // onde is appended as written: contar("PRODUTOS", "PRO_CODIGO = 1") runs SELECT COUNT(*) FROM
    // PRODUTOS WHERE PRO_CODIGO = 1.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + tabela +
                        (onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde);
    if (!q.exec(sql) || !q.next()) {
        QTest::qFail(qPrintable(q.lastError().text() + QStringLiteral(" em: ") + sql), __FILE__, __LINE__);
        // -1 comes back only after the failure is recorded.
        return -1;
    }
    return q.value(0).toInt();
}

qint64 estoque(int produto) {
    QSqlQuery q(formBanco->Banco());
    // Scaling and rounding in SQL give an exact integer: a stock of 2.5 reads as 2500.
    q.prepare(QStringLiteral("SELECT CAST(ROUND(PRO_QTD_ESTOQUE * 1000) AS BIGINT) FROM PRODUTOS WHERE PRO_CODIGO = :p"));
    q.bindValue(QStringLiteral(":p"), produto);
    if (!q.exec() || !q.next()) {
        QTest::qFail(qPrintable(QStringLiteral("Produto %1 não lido: ").arg(produto) + q.lastError().text()),
                     __FILE__, __LINE__);
        return 0;
    }
    return q.value(0).toLongLong();
}

void capturar(QWidget* janela, const QString& nome) {
    const QDir pasta(QStringLiteral(VORN_CAPTURAS_DIR));
    QVERIFY(pasta.mkpath(QStringLiteral(".")));
    // Pending events are processed first so the window has painted before grab.
    QCoreApplication::processEvents();
    QVERIFY(janela->grab().save(pasta.filePath(nome + QStringLiteral(".png"))));
}

QString backupVazio() {
    return QStringLiteral(VORN_PROGRAMA_DIR) + QStringLiteral("/SALAO_DADOS_VAZIO.fbk");
}

PastaPrograma::PastaPrograma(bool comBanco) {
    QVERIFY2(m_dir.isValid(), "pasta temporária");
    plataforma::setProgramFolder(m_dir.path());
    QDir::setCurrent(m_dir.path());
    QFile::copy(backupVazio(), caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk")));
    if (comBanco) {
        QFile::copy(bancoModelo(), banco());
        // The copy is made owner read-write so the program can open it for writing whatever the
        // model's permissions.
        QFile::setPermissions(banco(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Globals and the log are reset so nothing carries over from an earlier test.
    globais() = VariaveisGlobais{};
    definirTextosDoPrograma();
    plataforma::clearTerminationRequest();
    Log::instancia().limpar();
}

PastaPrograma::~PastaPrograma() {
    // The body runs before m_dir is destroyed, so the connection is deleted before its database
    // file goes away.
    delete formBanco;
    formBanco = nullptr;
    // The working directory leaves the folder before the folder is removed.
    QDir::setCurrent(QDir::tempPath());
    plataforma::setProgramFolder({});
}

QString PastaPrograma::caminho(const QString& relativo) const {
    return relativo.isEmpty() ? m_dir.path() : m_dir.filePath(relativo);
}

TformBanco* PastaPrograma::conectar() {
    // The boxes shown while connecting are captured, and their texts become the fatal message.
    plataforma::ScopedMessageBoxes caixas;
    const ResultadoConexao r = conectarBanco();
    if (r != ResultadoConexao::Conectado) {
        QString textos;
        for (const auto& s : caixas.boxes.shown) textos += s.text + QLatin1Char('\n');
        qFatal("não conectou: %s", qPrintable(textos));
    }
    return formBanco;
}

void PastaPrograma::configurar(const QString& secao, const QString& chave, const QString& valor) {
    configLocal().writeString(secao, chave, valor);
}

TformBanco* PastaPrograma::conectarNoServidor(const plataforma::FirebirdTarget& alvo) {
    // Writes the four keys under Banco_Dados before conectar, which reads them.
    const QString s = QStringLiteral("Banco_Dados");
    configurar(s, QStringLiteral("HostName"), alvo.host);
    configurar(s, QStringLiteral("Port"), QString::number(alvo.port));
    configurar(s, QStringLiteral("Password"), alvo.password);
    configurar(s, QStringLiteral("Database"), alvo.database);
    return conectar();
}

}  // namespace teste
