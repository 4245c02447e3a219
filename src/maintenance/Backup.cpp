/*
 * Backs up and restores the program's Firebird database through the platform's backup and restore
 * calls. A backup writes straight to the destination. A compressed backup first writes into a
 * temporary folder, and that file is then packed into the destination. Restore runs in two steps:
 * `prepararRestauracao` unpacks the archive if needed, restores a copy beside the target and
 * checks that it holds the program's tables; `concluirRestauracao` then puts the copy in place of
 * the target, or leaves it beside the target when in-place replacement is not possible. Kept and
 * restored file names come from the database path plus a timestamp suffix.
 */
#include "Backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include "Compactacao.h"
#include "DbError.h"
#include "Plataforma.h"
#include "funcaoRemoverAcentos.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::FirebirdTarget;

namespace manutencao {

namespace {

// Resolution is one second, so two calls within the same second give the same name;
// `concluirRestauracao` handles that clash.
QString carimbo(const QDateTime& quando) {
    return quando.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
}

// "<folder>/<stem><suffix>.<ext>", for paths of this computer or of a server (either slash).
QString irmao(const QString& banco, const QString& sufixo) {
    // Takes the later of either slash. With no slash, `barra` is -1, so the folder is empty and
    // the whole path is the name.
    const qsizetype barra =
        qMax(banco.lastIndexOf(QLatin1Char('/')), banco.lastIndexOf(QLatin1Char('\\')));
    const QString pasta = banco.left(barra + 1);
    const QString nome = banco.mid(barra + 1);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    // With no dot, or a dot only at the start, the suffix goes at the end: "banco" with "_x" gives
    // "banco_x", while "banco.fdb" gives "banco_x.fdb".
    if (ponto <= 0) return pasta + nome + sufixo;
    return pasta + nome.left(ponto) + sufixo + nome.mid(ponto);
}

QString pastaTemporaria() {
    // `QTemporaryDir` replaces the XXXXXX with random characters, giving each call its own folder.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("vorn-backup-XXXXXX"));
}

// Checks that the folder exists and that a probe file can be created in it, then removes the
// probe. The pid in the probe's name keeps two processes from using the same probe.
bool pastaGravavel(const QString& arquivo, QString* erro) {
    const QFileInfo fi(arquivo);
    if (!QFileInfo(fi.absolutePath()).isDir()) {
        *erro = QStringLiteral("A pasta \"%1\" não existe.")
                    .arg(QDir::toNativeSeparators(fi.absolutePath()));
        return false;
    }
    QFile teste(fi.absolutePath() +
                QStringLiteral("/.vorn-teste-gravacao-%1").arg(QCoreApplication::applicationPid()));
    if (!teste.open(QIODevice::WriteOnly)) {
        *erro = QStringLiteral("Não é possível gravar na pasta \"%1\" (%2).")
                    .arg(QDir::toNativeSeparators(fi.absolutePath()), teste.errorString());
        return false;
    }
    teste.close();
    teste.remove();
    return true;
}

}  // namespace

// The program title and version, joined by an underscore, without accents, in lower case, with
// spaces and dots turned into underscores; "Loja 2.1" would give "loja_2_1".
QString nomeBaseBackup() {
    const VariaveisGlobais& g = globais();
    QString base = funcaoRemoverAcentos(g.titulo + QLatin1Char('_') + g.versao).toLower();
    base.replace(QLatin1Char(' '), QLatin1Char('_'));
    base.replace(QLatin1Char('.'), QLatin1Char('_'));
    return base;
}

QString nomeBackupProposto(const QDate& dia) {
    return nomeBaseBackup() + QStringLiteral("_backup_") +
           dia.toString(QStringLiteral("yyyy_MM_dd"));
}

QString pastaBackupsDoAno(const QDate& dia) {
    // One subfolder per year under "backups" in the program's folder.
    return plataforma::inProgramFolder(QStringLiteral("backups/") +
                                       dia.toString(QStringLiteral("yyyy")));
}

QString arquivoBackupAutomatico(const QDate& dia) {
    return pastaBackupsDoAno(dia) + QLatin1Char('/') + nomeBackupProposto(dia) +
           QStringLiteral(".fbk");
}

QString nomeBancoGuardado(const QString& banco, const QDateTime& quando) {
    return irmao(banco, QStringLiteral("_anterior_") + carimbo(quando));
}

QString nomeBancoRestaurado(const QString& banco, const QDateTime& quando) {
    return irmao(banco, QStringLiteral("_restaurado_") + carimbo(quando));
}

ResultadoBackup realizarBackup(const FirebirdTarget& origem, const QString& destino,
                               bool compactado, const plataforma::LineHandler& linha) {
    ResultadoBackup r;
    // The absolute path is returned even on failure, so callers can name it in messages.
    r.arquivo = QFileInfo(destino).absoluteFilePath();
    if (!pastaGravavel(r.arquivo, &r.erro)) return r;
    plataforma::GbakResult g;
    if (!compactado) {
        g = plataforma::backupDatabase(origem, r.arquivo, linha);
    } else {
        // The temporary folder, and the uncompressed file inside it, are removed when `tmp` leaves
        // this block.
        QTemporaryDir tmp(pastaTemporaria());
        if (!tmp.isValid()) {
            r.erro = QStringLiteral("Não foi possível criar uma pasta temporária (%1).")
                         .arg(tmp.errorString());
            return r;
        }
        const QString fbk = tmp.filePath(QString::fromLatin1(ENTRADA_BACKUP_COMPACTADO));
        g = plataforma::backupDatabase(origem, fbk, linha);
        if (g.ok) {
            if (linha) linha(QStringLiteral("Compactando o backup em %1").arg(r.arquivo));
            QString erro;
            if (!compactarBackup(fbk, r.arquivo, &erro)) {
                g.ok = false;
                g.error = erro;
            }
        }
    }
    // The tool's error text joins the main message only when the tool is missing; otherwise it
    // goes to `detalhes`.
    if (!g.ok) {
        r.erro = QStringLiteral("O backup não foi concluído e nenhum arquivo foi gerado.");
        if (g.toolMissing) r.erro += QLatin1Char(' ') + g.error;
        r.detalhes = g.error;
        return r;
    }
    r.ok = true;
    return r;
}

bool bancoDoPrograma(const FirebirdTarget& banco, QString* motivo) {
    // A connection of this thread's own, removed before returning.
    const QString nome =
        QStringLiteral("VerificaRestauro-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        // Each call registers its connection under a fresh unique name, so concurrent calls never
        // share one.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(banco.database);
        if (!banco.isLocal()) {
            db.setHostName(banco.host);
            if (banco.port > 0) db.setPort(banco.port);
        }
        // An empty user falls back to SYSDBA.
        db.setUserName(banco.user.isEmpty() ? QStringLiteral("SYSDBA") : banco.user);
        db.setPassword(banco.password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            *motivo = plataforma::DbError::describe(db.lastError());
        } else {
            QStringList faltando;
            // Both tables must appear in the database's list of relations. A query that fails
            // counts as a missing table.
            for (const char* tabela : {"CLIENTES", "CAIXA"}) {
                QSqlQuery q(db);
                q.prepare(
                    QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
                q.addBindValue(QLatin1String(tabela));
                if (!q.exec() || !q.next()) faltando << QLatin1String(tabela);
            }
            ok = faltando.isEmpty();
            if (!ok)
                *motivo =
                    QStringLiteral("faltam as tabelas %1").arg(faltando.join(QStringLiteral(", ")));
            db.close();
        }
    }
    // The `QSqlDatabase` handle above went out of scope first, which Qt needs before it removes a
    // connection.
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

RestauracaoPreparada prepararRestauracao(const QString& arquivo, const FirebirdTarget& alvo,
                                         const plataforma::LineHandler& linha) {
    RestauracaoPreparada p;
    p.alvo = alvo;
    const QString nomeArquivo = QDir::toNativeSeparators(arquivo);
    if (!QFileInfo(arquivo).isFile()) {
        p.erro = QStringLiteral("O arquivo \"%1\" não existe.").arg(nomeArquivo);
        return p;
    }
    // Created always, but used only for archives; a plain backup file is restored from where it
    // is.
    QTemporaryDir tmp(pastaTemporaria());
    QString fbk = arquivo;
    const TipoArquivoBackup tipo = tipoArquivoBackup(arquivo);
    if (tipo == TipoArquivoBackup::Zip || tipo == TipoArquivoBackup::Rar) {
        if (!tmp.isValid()) {
            p.erro = QStringLiteral("Não foi possível criar uma pasta temporária (%1).")
                         .arg(tmp.errorString());
            return p;
        }
        fbk = tmp.filePath(QString::fromLatin1(ENTRADA_BACKUP_COMPACTADO));
        if (linha) linha(QStringLiteral("Descompactando %1").arg(nomeArquivo));
        QString erro;
        if (!extrairBackup(arquivo, fbk, &erro)) {
            p.erro = erro;
            return p;
        }
    }
    // A local target passes an empty name and lets `restoreBeside` choose it; a server target gets
    // a timestamped "_restaurado_" name beside its database.
    const QString nomeNovo = alvo.isLocal()
                                 ? QString()
                                 : nomeBancoRestaurado(alvo.database, QDateTime::currentDateTime());
    const plataforma::RestoredCopy c = plataforma::restoreBeside(fbk, alvo, nomeNovo, linha);
    if (!c.result.ok && c.result.toolMissing) {
        p.erro = c.result.error;
        return p;
    }
    if (!c.result.ok) {
        p.erro = QStringLiteral(
                     "O arquivo \"%1\" não pôde ser restaurado: não é uma cópia de "
                     "segurança válida, está incompleto ou danificado, ou o servidor "
                     "recusou o acesso.")
                     .arg(nomeArquivo);
        p.detalhes = c.result.error;
        return p;
    }
    QString motivo;
    if (!bancoDoPrograma(c.fresh, &motivo)) {
        // A restore that is not this program's database is deleted again rather than kept.
        plataforma::discardRestored(c.fresh);
        p.erro = QStringLiteral(
                     "O arquivo \"%1\" é uma cópia de segurança do Firebird, mas não "
                     "de um banco de dados deste programa.")
                     .arg(nomeArquivo);
        p.detalhes = motivo;
        return p;
    }
    p.restaurado = c.fresh;
    p.ok = true;
    return p;
}

void descartarRestauracao(const RestauracaoPreparada& preparada) {
    // Only a prepared restore that succeeded has a copy to delete.
    if (preparada.ok) plataforma::discardRestored(preparada.restaurado);
}

ResultadoRestauracao concluirRestauracao(const RestauracaoPreparada& preparada,
                                         const QDateTime& quando) {
    ResultadoRestauracao r;
    if (!preparada.ok) {
        r.erro = preparada.erro;
        r.detalhes = preparada.detalhes;
        return r;
    }
    // The copy stays beside the target, and its path is reported for the user.
    if (!plataforma::canReplaceInPlace(preparada.alvo)) {
        r.situacao = SituacaoRestauracao::RestauradoAoLado;
        r.restauradoEm = preparada.restaurado.database;
        return r;
    }
    // Two restores within one second keep two files.
    QString guardado = nomeBancoGuardado(preparada.alvo.database, quando);
    // Tries the plain stamp first, then "_2", "_3" and so on, until the name is free.
    for (int n = 2; QFileInfo::exists(guardado); ++n)
        guardado = irmao(preparada.alvo.database,
                         QStringLiteral("_anterior_%1_%2").arg(carimbo(quando)).arg(n));
    const plataforma::ReplaceResult t =
        plataforma::replaceWithRestored(preparada.restaurado, preparada.alvo, guardado);
    if (!t.ok) {
        // The restored copy is deleted, and the message states that the current database was left
        // unchanged.
        descartarRestauracao(preparada);
        r.erro = QStringLiteral(
            "O banco de dados restaurado não pôde ser colocado no lugar do atual, "
            "que não foi alterado.");
        r.detalhes = t.error;
        return r;
    }
    r.situacao = SituacaoRestauracao::Substituido;
    r.guardadoComo = t.keptAs;
    return r;
}

ResultadoRestauracao restaurarBackup(const QString& arquivo, const FirebirdTarget& alvo,
                                     const plataforma::LineHandler& linha) {
    return concluirRestauracao(prepararRestauracao(arquivo, alvo, linha));
}

}  // namespace manutencao
