#pragma once
// A Firebird server of the caller's own: the engine installed on the machine, started with a
// private configuration (its own folder, security database, SYSDBA password and lock
// folder) on a free port of the loopback address only, and stopped at the end. Used by the
// tests that need a server and by the load simulator; it needs no test framework.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "Firebird.h"

namespace teste {

class ServidorFirebird {
public:
    // The server's folder is a new temporary folder inside `pastaBase` (the system's
    // temporary folder when empty); it goes with the object.
    explicit ServidorFirebird(const QString& pastaBase = {});
    ~ServidorFirebird();
    ServidorFirebird(const ServidorFirebird&) = delete;
    ServidorFirebird& operator=(const ServidorFirebird&) = delete;

    // Empty when the server is listening; otherwise why it is not.
    QString iniciar();
    // Ends the server at once, as a crash or a power cut would: its clients are not told.
    void matar();
    // Starts the server again (after matar or parar) on the same port, with the same
    // configuration and databases. Empty when it is listening again.
    QString reiniciar();
    void parar();

    int porta() const { return m_porta; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString senha() const { return QStringLiteral("Segredo-do-teste-1"); }
    // The server's process id while it runs; 0 otherwise.
    qint64 pid() const;
    // Where the server keeps its databases.
    QString pastaDados() const { return m_dir->filePath(QStringLiteral("dados")); }
    // A database of the server's, by its file name, as SYSDBA.
    plataforma::FirebirdTarget alvo(const QString& arquivo) const;
    // The environment the server runs in (its own engine root and lock folder): the engine's
    // command-line tools started with it reach the same configuration.
    const QProcessEnvironment& ambiente() const { return m_ambiente; }

private:
    QString subir();
    static QString procurarRaiz();
    static QString procurarServidor(const QString& raiz);
    static int portaLivre();
    bool aceita() const;
    static void escrever(const QString& arquivo, const QString& texto);
    QString isql(const QStringList& argumentos, const QString& entrada);

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_processo;
    QProcessEnvironment m_ambiente;
    QString m_binario;
    int m_porta = 0;
};

}  // namespace teste
