// Checks a salon's database with the load's invariant lines, and says how long each step
// took: the picture before a run, the lines after it, and the lines over the last keys of
// each table as they stand (an audit of the history, and the cost of the checks at the size
// of a run).
//   auditar_invariantes <banco.fdb> [últimas chaves de cada tabela, 5000 por padrão]
// Open it on a copy: the lines only read, but a database of an older schema is brought up to
// date first, as the program does when it opens one.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>

#include "DbError.h"
#include "EtapasEsquema.h"
#include "Invariantes.h"

namespace {

void imprimir(const QList<carga::LinhaInvariante>& linhas) {
    for (const auto& l : linhas)
        std::printf("  [%s] %s: %s\n", l.valida ? "ok" : "FALHA", qPrintable(l.nome), qPrintable(l.detalhe));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: auditar_invariantes <banco.fdb> [últimas chaves]\n");
        return 2;
    }
    const qint64 ultimas = args.size() > 2 ? args[2].toLongLong() : 5000;
    const QString conexao = QStringLiteral("auditoria");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), conexao);
    db.setDatabaseName(args[1]);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        std::fprintf(stderr, "Não foi possível abrir %s: %s\n", qPrintable(args[1]), qPrintable(db.lastError().text()));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    try {
        const QList<int> etapas = esquema::atualizarEsquema(conexao, {});
        if (!etapas.isEmpty()) std::printf("esquema atualizado (%d etapas): %lld ms\n", int(etapas.size()), t.restart());
    } catch (const plataforma::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    t.restart();
    const auto retrato = carga::tirarRetrato(conexao);
    std::printf("retrato antes da execução: %lld ms\n", t.restart());
    const auto depois = carga::verificarInvariantes(conexao, *retrato);
    std::printf("linhas logo depois (execução vazia): %lld ms\n", t.restart());
    imprimir(depois);
    const auto historico = carga::retratoDoHistorico(conexao, ultimas);
    std::printf("retrato das últimas %lld chaves: %lld ms\n", ultimas, t.restart());
    const auto linhas = carga::verificarInvariantes(conexao, *historico);
    std::printf("linhas sobre as últimas %lld chaves: %lld ms\n", ultimas, t.restart());
    imprimir(linhas);
    bool ok = true;
    for (const auto& l : depois + linhas) ok = ok && l.valida;
    return ok ? 0 : 1;
}
