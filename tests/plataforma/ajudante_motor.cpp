// A small program for the engine's tests, run as a process of its own:
//   ajudante_motor backup BANCO ARQUIVO   backs the database up through the engine's
//                                          services and returns, as the program does after
//                                          the closing-time backup
//   ajudante_motor sinal BANCO            stores a row in a transaction it never commits,
//                                          prints "pronto" and waits in a modal window for a
//                                          termination signal; prints the window's result
#include <QApplication>
#include <QDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>

#include "Engine.h"
#include "Firebird.h"
#include "Plataforma.h"

int main(int argc, char** argv) {
    plataforma::ensureUtf8CharacterType();
    plataforma::ensureFirebirdLockFolder();
    if (argc < 3) return 2;
    const QByteArray modo = argv[1];
    QApplication app(argc, argv);
    const QString banco = QString::fromLocal8Bit(argv[2]);
    int rc = 0;
    if (modo == "backup" && argc >= 4) {
        plataforma::FirebirdTarget origem;
        origem.database = banco;
        const plataforma::GbakResult r =
            plataforma::backupDatabase(origem, QString::fromLocal8Bit(argv[3]));
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(r.error));
            rc = 1;
        }
    } else if (modo == "sinal") {
        plataforma::handleTerminationSignals(plataforma::endOnTerminationSignal);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("Banco"));
        db.setDatabaseName(banco);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open() || !db.transaction()) return 3;
        {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral(
                    "INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('SINAL', 'nao gravar')")))
                return 4;
        }
        QTimer::singleShot(0, &app, [] {
            QDialog janela;
            std::printf("pronto\n");
            std::fflush(stdout);
            const int resultado = janela.exec();
            std::printf("janela:%d\n", resultado);
            std::fflush(stdout);
        });
        rc = app.exec();
        std::printf("sinal:%d\n", plataforma::terminationSignal());
        std::fflush(stdout);
    } else {
        return 2;
    }
    plataforma::shutdownFirebirdEngine();
    return rc;
}
