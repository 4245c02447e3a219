#pragma once
// What every test shares: a pinned environment (platform, locale, time zone) and a fresh
// program folder with a fresh embedded database restored from the empty backup.

#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "Application.h"
#include "Firebird.h"
#include "MessageBoxes.h"

class TformBanco;

namespace teste {

// Called before the application object exists.
void prepararAmbiente();
// Called once the application object exists.
void prepararAplicacao();

// A program folder in a temporary directory, made the program's folder while it lives.
class PastaPrograma {
public:
    // comBanco: SALAO_DADOS.FDB is there, restored from the empty backup.
    explicit PastaPrograma(bool comBanco = true);
    ~PastaPrograma();
    QString caminho(const QString& relativo = {}) const;
    QString banco() const { return caminho(QStringLiteral("SALAO_DADOS.FDB")); }
    // Creates formBanco and connects it (failing the test when it cannot).
    TformBanco* conectar();
    // Writes a key of config-local.ini.
    void configurar(const QString& secao, const QString& chave, const QString& valor);
    // Points the program at a database on a server (host, port, password, file) and connects.
    TformBanco* conectarNoServidor(const plataforma::FirebirdTarget& alvo);

private:
    QTemporaryDir m_dir;
};

// Runs a statement on the main connection, failing the test when the database refuses it.
void executar(const QString& sql);

// How many rows of the table (that meet `onde`, a condition in SQL) the main connection sees.
int contar(const QString& tabela, const QString& onde = {});
// A product's stock as stored, in thousandths.
qint64 estoque(int produto);

// The empty backup the build made.
QString backupVazio();

// Keeps an offscreen picture of a window as <build folder>/capturas/<nome>.png, to be looked
// at after every change to the window.
void capturar(QWidget* janela, const QString& nome);

}  // namespace teste

#define VORN_TEST_MAIN(TestClass)                          \
    int main(int argc, char** argv) {                       \
        teste::prepararAmbiente();                          \
        plataforma::Application app(argc, argv);            \
        teste::prepararAplicacao();                         \
        TestClass tc;                                       \
        QTEST_SET_MAIN_SOURCE_PATH                          \
        return QTest::qExec(&tc, argc, argv);               \
    }
