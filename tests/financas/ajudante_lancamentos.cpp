// One workstation of the cash book's concurrency test: books N movements through the booking
// routine on a Firebird server, each in its own operation retried on update conflict, as
// fast as it can. Arguments: connection string, password, station number, N, and optionally
// how many milliseconds to stay attached afterwards (another workstation left open). Prints
// every failure; the exit code is the number of bookings that did not land (capped at 100).
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>
#include <cstdio>

#include "DbError.h"
#include "LivroCaixa.h"
#include "Transaction.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) return 100;
    const QString nome = QStringLiteral("ESTACAO");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
    db.setDatabaseName(a[1]);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(a[2]);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        std::fprintf(stderr, "conexão: %s\n", qPrintable(db.lastError().text()));
        return 100;
    }
    const int estacao = a[3].toInt();
    const int n = a[4].toInt();
    const financas::LivroCaixa livro(nome);
    int falhas = 0;
    for (int i = 0; i < n; ++i) {
        financas::Lancamento l;
        l.conta = QStringLiteral("ESTACAO %1").arg(estacao);
        l.documento = QString::number(i);
        l.entrada = Dinheiro::deCentavos((i % 7 + 1) * 100 + estacao);
        if (i % 5 == 0) l.saida = Dinheiro::deCentavos(250 + estacao);
        if (i % 11 == 0) l.jurosRecebidos = Dinheiro::deCentavos(13);
        if (i % 13 == 0) l.jurosPagos = Dinheiro::deCentavos(7);
        l.funcionario = estacao;
        try {
            plataforma::inTransaction(nome, [&] { livro.lancar(l, QDateTime::currentDateTime()); },
                                      financas::kTentativasDeLancamento);
        } catch (const plataforma::DbError& e) {
            ++falhas;
            std::fprintf(stderr, "lançamento %d: %s\n", i, qPrintable(e.message()));
        }
    }
    if (a.size() > 5) QThread::msleep(a[5].toULong());
    db.close();
    return qMin(falhas, 100);
}
