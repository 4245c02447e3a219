/*
 * When the database file is missing, looks among copies left beside it by an unfinished restore
 * for one that opens as this program's database, asks the user, and puts it back under the
 * database's name. verificarBancoDoPrograma opens a throwaway Firebird connection and compares the
 * catalogue's principal tables and columns, except those the program adds itself, against the
 * database's own tables. recuperar hard-links a restored copy into place. For a kept former
 * database it copies it under a temporary name and links that, so the kept copy stays unchanged.
 * The caller receives SemCopias, NaoRecuperado or Recuperado.
 */
#include "RecuperacaoBanco.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cerrno>
#include <cstring>

#include "Textos.h"
#include "ArquivosBanco.h"
#include "DbError.h"
#include "Esquema.h"
#include "Log.h"
#include "MessageBoxes.h"
#include "funcaoVersaoExe.h"

using plataforma::FirebirdTarget;
using plataforma::mensagens;

// The UUID-based connection name keeps concurrent checks from colliding in Qt's named connection
// registry.
bool verificarBancoDoPrograma(const FirebirdTarget& banco, QString* motivo) {
    // A connection of this thread's own, removed before returning.
    const QString nome =
        QStringLiteral("VerificaRestauro-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(banco.database);
        if (!banco.isLocal()) {
            db.setHostName(banco.host);
            if (banco.port > 0) db.setPort(banco.port);
        }
        // Falls back to Firebird's default administrator account when the target names no user.
        db.setUserName(banco.user.isEmpty() ? QStringLiteral("SYSDBA") : banco.user);
        db.setPassword(banco.password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            *motivo = plataforma::DbError::describe(db.lastError());
        } else {
            // Every table and column of the catalogue the program reads, except what this
            // program adds itself when missing.
            QHash<QString, QSet<QString>> existentes;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // RDB$SYSTEM_FLAG filters out Firebird's own tables. TRIM drops the padding Firebird
            // keeps in its CHAR name columns, so the names compare equal to the catalogue's.
            if (!q.exec(QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) "
                                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R "
                                       "ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                       "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"))) {
                *motivo = plataforma::DbError::describe(q.lastError());
            } else {
                while (q.next()) existentes[q.value(0).toString()].insert(q.value(1).toString());
                QStringList tabelasFaltando, colunasFaltando;
                for (const esquema::Tabela& t : esquema::tabelas()) {
                    // Only tables of the principal database are compared. A table that is absent
                    // is reported only when the catalogue does not mark it as added by the
                    // program, and its columns are then not listed one by one.
                    if (t.base != esquema::Base::Principal) continue;
                    const QString nomeTabela = QString::fromLatin1(t.nome);
                    const auto achada = existentes.constFind(nomeTabela);
                    if (achada == existentes.constEnd()) {
                        if (!t.acrescimo) tabelasFaltando << nomeTabela;
                        continue;
                    }
                    for (const esquema::Coluna& c : t.colunas)
                        if (!c.acrescimo && !achada->contains(QString::fromLatin1(c.nome)))
                            colunasFaltando
                                << nomeTabela + QLatin1Char('.') + QString::fromLatin1(c.nome);
                }
                // ok is true only when nothing is missing. A failed open or query leaves it false
                // with motivo already set.
                ok = tabelasFaltando.isEmpty() && colunasFaltando.isEmpty();
                QStringList partes;
                // Example: 15 missing columns give the first 12 joined by commas, followed by " e
                // mais 3".
                const auto resumo = [](const QStringList& l) {
                    return l.size() <= 12 ? l.join(QStringLiteral(", "))
                                          : l.mid(0, 12).join(QStringLiteral(", ")) +
                                                QStringLiteral(" e mais %1").arg(l.size() - 12);
                };
                if (!tabelasFaltando.isEmpty())
                    partes << QStringLiteral("faltam as tabelas %1").arg(resumo(tabelasFaltando));
                if (!colunasFaltando.isEmpty())
                    partes << QStringLiteral("faltam as colunas %1").arg(resumo(colunasFaltando));
                if (!ok) *motivo = partes.join(QStringLiteral("; "));
            }
            q.finish();
            db.close();
        }
    }
    // Runs after the block has closed, so no QSqlDatabase or query still holds the connection when
    // it is removed.
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

namespace {

// Puts the copy back under the database's name. A restored copy not yet in place simply takes
// the name; a kept former database is copied, so that it stays as it was.
bool recuperar(const plataforma::LeftoverCopy& c, const QString& banco, QString* erro) {
    const QByteArray destino = QFile::encodeName(banco);
    // link fails when the name already exists, so a database file that appeared in the meantime is
    // never overwritten. On success the copy's own name is dropped. rename is the fallback and is
    // guarded by an existence check.
    if (c.kind == plataforma::LeftoverCopy::Kind::Restoring) {
        if (::link(QFile::encodeName(c.path).constData(), destino.constData()) == 0) {
            QFile::remove(c.path);
            return true;
        }
        if (!QFileInfo::exists(banco) && QFile::rename(c.path, banco)) return true;
        *erro = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // The kept database is first copied under a PID-suffixed partial name, so an interrupted copy
    // never appears under the database's name. link then publishes it only if that name is still
    // free. The partial name is removed either way, and the link keeps the data.
    const QString parcial =
        banco + QStringLiteral(".recuperando-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(parcial);
    QFile origem(c.path);
    if (!origem.copy(parcial)) {
        *erro = origem.errorString();
        QFile::remove(parcial);
        return false;
    }
    const bool ok = ::link(QFile::encodeName(parcial).constData(), destino.constData()) == 0;
    if (!ok) *erro = QString::fromLocal8Bit(strerror(errno));
    QFile::remove(parcial);
    return ok;
}

}  // namespace

Recuperacao oferecerRecuperacaoDoBanco(const QString& banco) {
    // Acts only when the database file is missing. An empty path or an existing file means there
    // is nothing to recover.
    if (banco.isEmpty() || QFileInfo::exists(banco)) return Recuperacao::SemCopias;
    const QList<plataforma::LeftoverCopy> copias = plataforma::leftoverCopies(banco);
    if (copias.isEmpty()) return Recuperacao::SemCopias;

    // The newest copy that opens as a database of this program; a restored copy whose
    // restore is still running is nobody's to take.
    const plataforma::LeftoverCopy* escolhida = nullptr;
    QStringList nomes;
    // Every copy is named for the failure message, but checking stops at the first usable one. A
    // restored copy whose restoring process still runs is skipped, and each copy that fails the
    // check is logged with its reason.
    for (const plataforma::LeftoverCopy& c : copias) {
        nomes << QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(c.path));
        if (escolhida) continue;
        if (c.kind == plataforma::LeftoverCopy::Kind::Restoring &&
            plataforma::processRunning(c.pid))
            continue;
        FirebirdTarget t;
        t.database = c.path;
        QString motivo;
        if (verificarBancoDoPrograma(t, &motivo))
            escolhida = &c;
        else
            registrarLog(QStringLiteral("Cópia deixada por uma restauração não utilizável: ") +
                         c.path + QStringLiteral(" (") + motivo + QLatin1Char(')'));
    }
    const QString nomeBanco = QDir::toNativeSeparators(banco);
    // Copies exist but none is usable, so the user is told that nothing was deleted and
    // NaoRecuperado is returned rather than SemCopias.
    if (!escolhida) {
        mensagens().error(
            legendaComVersao(),
            QStringLiteral("Não foi localizado o Banco de Dados \"%1\". Na mesma pasta há "
                           "arquivos deixados por uma restauração que não terminou (%2), mas "
                           "nenhum deles pôde ser aberto como banco de dados deste programa.\r\r"
                           "Nenhum arquivo foi apagado. Procure o suporte antes de criar um "
                           "banco de dados novo.")
                .arg(nomeBanco, nomes.join(QStringLiteral(", "))));
        return Recuperacao::NaoRecuperado;
    }
    const QString quando = escolhida->modified.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm"));
    // Tells the user which kind of copy is offered, since the two kinds are put back differently
    // by recuperar.
    const QString origem =
        escolhida->kind == plataforma::LeftoverCopy::Kind::Restoring
            ? QStringLiteral("uma cópia restaurada que ainda não tinha tomado o lugar dele")
            : QStringLiteral("a cópia anterior dele, guardada por uma restauração");
    // If the user declines, every file stays as it was.
    if (!mensagens().question(
            legendaComVersao(),
            QStringLiteral("Não foi localizado o Banco de Dados \"%1\", mas na mesma pasta há "
                           "%2:\r\"%3\" (gravada em %4).\r\r"
                           "Deseja recuperar essa cópia como o banco de dados do programa? "
                           "Nenhum arquivo será apagado.")
                .arg(nomeBanco, origem, QDir::toNativeSeparators(escolhida->path), quando)))
        return Recuperacao::NaoRecuperado;
    QString erro;
    // On failure the system or copy error text from recuperar is shown as technical details, and
    // the database name stays absent.
    if (!recuperar(*escolhida, banco, &erro)) {
        mensagens().error(
            legendaComVersao(),
            QStringLiteral("Não foi possível recuperar a cópia \"%1\" como \"%2\".\r\r")
                    .arg(QDir::toNativeSeparators(escolhida->path), nomeBanco) +
                textos::dadosTecnicos(erro));
        return Recuperacao::NaoRecuperado;
    }
    registrarLog(QStringLiteral("Banco de dados recuperado de ") + escolhida->path);
    return Recuperacao::Recuperado;
}
