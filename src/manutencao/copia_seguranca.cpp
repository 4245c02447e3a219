// vorn_copia_seguranca: finishes the closing backup after the program's windows are gone, in
// a process of its own (see iniciarBackupDeEncerramento).
//
//   vorn_copia_seguranca --pasta DIR --destino ARQUIVO.fbk --banco CAMINHO --esperar PID
//                        [--servidor HOST] [--porta N]
// The user and password come in VORN_BACKUP_USUARIO and VORN_BACKUP_SENHA.

#include <QCoreApplication>
#include <QStringList>
#include <csignal>

#include "Backup.h"
#include "Engine.h"
#include "Plataforma.h"

int main(int argc, char** argv) {
    // The end of the user's session does not cut the backup short.
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    plataforma::ensureUtf8CharacterType();
    plataforma::ensureFirebirdLockFolder();
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    const auto valor = [&](const char* opcao) {
        const qsizetype i = a.indexOf(QLatin1String(opcao));
        return i >= 0 && i + 1 < a.size() ? a.at(i + 1) : QString();
    };
    plataforma::FirebirdTarget origem;
    origem.database = valor("--banco");
    origem.host = valor("--servidor");
    origem.port = valor("--porta").toInt();
    origem.user = qEnvironmentVariable("VORN_BACKUP_USUARIO");
    origem.password = qEnvironmentVariable("VORN_BACKUP_SENHA");
    qunsetenv("VORN_BACKUP_SENHA");
    const QString pasta = valor("--pasta"), destino = valor("--destino");
    if (pasta.isEmpty() || destino.isEmpty() || origem.database.isEmpty()) return 2;
    plataforma::setProgramFolder(pasta);
    return manutencao::executarBackupDeEncerramento(origem, destino, valor("--esperar").toLongLong());
}
