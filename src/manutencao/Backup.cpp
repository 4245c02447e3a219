/*
 * Backs up and restores the program's Firebird database, and runs a backup on closing. Before work
 * starts, backup and restore sweep the leftovers of killed runs: temporary folders named after a
 * pid, partial files and restoring copies. A backup is refused over the live database or the
 * program's empty database, and a full disk is reported with its free space. Restore is prepared,
 * then concluded: unpack, restore beside the target, verify, replace in place, then announce every
 * entity as changed. The closing backup runs in a detached helper process. It waits for this
 * program to end, holds a lock file while it works and leaves a result file that a later run reads
 * once.
 */
#include "Backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QStandardPaths>
#include <sys/stat.h>

#include "ArquivosBanco.h"
#include "Compactacao.h"
#include "Engine.h"
#include "Esquema.h"
#include "Notifier.h"
#include "DbError.h"
#include "Plataforma.h"
#include "funcaoRemoverAcentos.h"
#include "RecuperacaoBanco.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::FirebirdTarget;

namespace manutencao {

namespace {

// Resolution is one second; `concluirRestauracao` numbers names that clash.
QString carimbo(const QDateTime& quando) {
    return quando.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
}

// "<folder>/<stem><suffix>.<ext>", for paths of this computer or of a server (either slash).
QString irmao(const QString& banco, const QString& sufixo) {
    // With no slash, `barra` is -1 and the whole path is the name. "banco.fdb" with "_x" gives
    // "banco_x.fdb"; "banco" gives "banco_x".
    const qsizetype barra =
        qMax(banco.lastIndexOf(QLatin1Char('/')), banco.lastIndexOf(QLatin1Char('\\')));
    const QString pasta = banco.left(barra + 1);
    const QString nome = banco.mid(barra + 1);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto <= 0) return pasta + nome + sufixo;
    return pasta + nome.left(ponto) + sufixo + nome.mid(ponto);
}

}  // namespace

// Uses binary units and Brazilian separators: 1536 bytes gives "2 KB" (1.5 rounded), 5.5 MiB gives
// "5,5 MB", and anything under 512 bytes gives "0 KB".
QString tamanhoLegivel(qint64 bytes) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (bytes >= 1024LL * 1024 * 1024)
        return br.toString(double(bytes) / (1024.0 * 1024 * 1024), 'f', 1) + QStringLiteral(" GB");
    if (bytes >= 1024LL * 1024)
        return br.toString(double(bytes) / (1024.0 * 1024), 'f', 1) + QStringLiteral(" MB");
    return br.toString(double(bytes) / 1024.0, 'f', 0) + QStringLiteral(" KB");
}

namespace {

const QString PREFIXO_TEMPORARIA = QStringLiteral("backup-");

// Where the archives are packed and unpacked: a folder of the program's own (beside the
// database by default), else one of the user's; never a shared name in the system's folder.
QString raizTemporaria() {
    QString raiz = plataforma::inProgramFolder(QStringLiteral(".temporario"));
    // Falls back to the user's cache folder when the program's folder cannot be created or
    // written.
    if (!QDir().mkpath(raiz) || !QFileInfo(raiz).isWritable()) {
        raiz = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
               QStringLiteral("/temporario");
        QDir().mkpath(raiz);
    }
    // Permissions are limited to the owner (read, write, search).
    QFile::setPermissions(raiz,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return raiz;
}

// A new temporary folder's template, named after this process so that a later run can tell
// the folders of killed processes.
QString pastaTemporaria() {
    // For example, pid 4321 gives "backup-4321-XXXXXX" under the root.
    return raizTemporaria() + QLatin1Char('/') + PREFIXO_TEMPORARIA +
           QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX");
}

void registrarSobras(const QStringList& removidos, const plataforma::LineHandler& linha) {
    // Every removed path is reported, but only when a line handler was given.
    for (const QString& r : removidos)
        if (linha)
            linha(QStringLiteral("Removida a sobra de uma operação interrompida: %1")
                      .arg(QDir::toNativeSeparators(r)));
}

// The leftovers of killed backups and restores of the database and the destination folder.
void limparSobras(const QString& banco, const QString& pastaDestino,
                  const plataforma::LineHandler& linha) {
    // Temporary folders are always swept. The destination folder is swept only when one is given,
    // and the database's restoring copies and its folder's partial files only for an absolute
    // path.
    registrarSobras(plataforma::removeDeadTempFolders(raizTemporaria(), PREFIXO_TEMPORARIA), linha);
    if (!pastaDestino.isEmpty())
        registrarSobras(plataforma::removeDeadPartials(pastaDestino), linha);
    if (!banco.isEmpty() && QFileInfo(banco).isAbsolute()) {
        registrarSobras(plataforma::removeDeadRestoringCopies(banco), linha);
        registrarSobras(plataforma::removeDeadPartials(QFileInfo(banco).absolutePath()), linha);
    }
}

QString textoDiscoCheio(const QString& pasta) {
    // A negative `freeBytes` means unknown; the "restam" clause is then left out.
    const qint64 livre = plataforma::freeBytes(pasta);
    return QStringLiteral("O disco da pasta \"%1\" está cheio%2. Libere espaço nesse disco (ou "
                          "escolha outro) e tente novamente.")
        .arg(QDir::toNativeSeparators(pasta),
             livre >= 0 ? QStringLiteral(" (restam %1 livres)").arg(tamanhoLegivel(livre))
                        : QString());
}

// The same file under two names, or two names of one file (a hard link).
bool mesmoArquivo(const QString& a, const QString& b) {
    // Checks run from cheapest to costliest. An empty path never matches. Equal absolute paths
    // always match. Otherwise both files must exist, and then either canonical paths (symbolic
    // links resolved) or device and inode numbers (hard links) must agree.
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a), fb(b);
    if (fa.absoluteFilePath() == fb.absoluteFilePath()) return true;
    if (!fa.exists() || !fb.exists()) return false;
    if (fa.canonicalFilePath() == fb.canonicalFilePath()) return true;
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(fa.absoluteFilePath()).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(fb.absoluteFilePath()).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Checks that the folder exists and that a probe file, with the pid in its name, can be created
// there and then removed.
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

QString nomeBaseBackup() {
    const VariaveisGlobais& g = globais();
    // "Loja 2.1" would give "loja_2_1": accents removed, lower case, spaces and dots turned into
    // underscores.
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
    r.arquivo = QFileInfo(destino).absoluteFilePath();
    // Written over the database in use or over the empty database the first run restores,
    // the backup would leave a file that no longer opens.
    const bool bancoDaqui = origem.serverIsThisComputer();
    // The path is compared with the database only when the server is this computer, since a remote
    // server's path names no file here.
    if (bancoDaqui && mesmoArquivo(r.arquivo, origem.database)) {
        r.erro = QStringLiteral(
                     "O arquivo \"%1\" é o próprio banco de dados em uso: o backup não pode ser "
                     "gravado sobre ele. Escolha outro nome ou outra pasta.")
                     .arg(QDir::toNativeSeparators(r.arquivo));
        return r;
    }
    // The empty database is checked whatever the server, since it is a file of this program.
    if (mesmoArquivo(r.arquivo, caminhoBancoVazio())) {
        r.erro = QStringLiteral(
                     "O arquivo \"%1\" é o banco de dados vazio do programa, usado para criar o "
                     "banco na primeira execução: o backup não pode ser gravado sobre ele. "
                     "Escolha outro nome ou outra pasta.")
                     .arg(QDir::toNativeSeparators(r.arquivo));
        return r;
    }
    if (!pastaGravavel(r.arquivo, &r.erro)) return r;
    // The database's own leftovers are swept only for a local database on this computer; the
    // destination folder is always swept.
    limparSobras(bancoDaqui && origem.isLocal() ? origem.database : QString(),
                 QFileInfo(r.arquivo).absolutePath(), linha);
    plataforma::GbakResult g;
    // The folder named in a disk-full message: the destination by default, or the temporary root
    // when the backup into the temporary folder failed.
    QString pastaDoErro = QFileInfo(r.arquivo).absolutePath();
    if (!compactado) {
        g = plataforma::backupDatabase(origem, r.arquivo, linha);
    } else {
        QTemporaryDir tmp(pastaTemporaria());
        if (!tmp.isValid()) {
            r.erro = QStringLiteral("Não foi possível criar uma pasta temporária (%1).")
                         .arg(tmp.errorString());
            return r;
        }
        const QString fbk = tmp.filePath(QString::fromLatin1(ENTRADA_BACKUP_COMPACTADO));
        g = plataforma::backupDatabase(origem, fbk, linha);
        if (!g.ok) pastaDoErro = QFileInfo(tmp.path()).absolutePath();
        if (g.ok) {
            if (linha) linha(QStringLiteral("Compactando o backup em %1").arg(r.arquivo));
            QString erro;
            if (!compactarBackup(fbk, r.arquivo, &erro)) {
                g.ok = false;
                g.error = erro;
                // A failed compression decides whether the disk was full from the error text and
                // the destination folder.
                g.diskFull = plataforma::diskFull(QFileInfo(r.arquivo).absolutePath(), erro);
            }
        }
    }
    if (!g.ok) {
        r.erro = QStringLiteral("O backup não foi concluído e nenhum arquivo foi gerado.");
        // A full disk takes precedence over a missing tool in the message; the raw error always
        // goes to `detalhes`.
        if (g.diskFull)
            r.erro += QLatin1Char(' ') + textoDiscoCheio(pastaDoErro);
        else if (g.toolMissing)
            r.erro += QLatin1Char(' ') + g.error;
        r.detalhes = g.error;
        return r;
    }
    r.ok = true;
    return r;
}

// Returns a reference to a function-local static, built on first call, so callers can reassign the
// helper's path.
QString& ajudanteDeBackup() {
    static QString caminho = QCoreApplication::applicationDirPath() + QStringLiteral("/vorn_copia_seguranca");
    return caminho;
}

QString travaDoBackupDeEncerramento() {
    return plataforma::inProgramFolder(QStringLiteral(".copia-de-encerramento.trava"));
}

QString resultadoDoBackupDeEncerramento() {
    return plataforma::inProgramFolder(QStringLiteral("backups/.copia-de-encerramento.txt"));
}

bool iniciarBackupDeEncerramento(const FirebirdTarget& origem, const QString& destino, QString* erro,
                                 qint64 esperarPid) {
    if (!QFileInfo(ajudanteDeBackup()).isExecutable()) {
        *erro = QStringLiteral("O programa auxiliar de backup \"%1\" não foi encontrado.")
                    .arg(QDir::toNativeSeparators(ajudanteDeBackup()));
        return false;
    }
    QProcess p;
    p.setProgram(ajudanteDeBackup());
    QStringList args{QStringLiteral("--pasta"), plataforma::inProgramFolder(QString()), QStringLiteral("--destino"),
                     QFileInfo(destino).absoluteFilePath(), QStringLiteral("--banco"), origem.database,
                     QStringLiteral("--esperar"),
                     QString::number(esperarPid < 0 ? QCoreApplication::applicationPid() : esperarPid)};
    // The host is passed only for a server database; the port whenever it is positive.
    if (!origem.isLocal()) args << QStringLiteral("--servidor") << origem.host;
    if (origem.port > 0) args << QStringLiteral("--porta") << QString::number(origem.port);
    p.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The user and password reach the helper through environment variables, not through its
    // arguments.
    env.insert(QStringLiteral("VORN_BACKUP_USUARIO"), origem.user);
    env.insert(QStringLiteral("VORN_BACKUP_SENHA"), origem.password);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(plataforma::inProgramFolder(QString()));
    // All three standard streams are the null device, so the helper keeps none of this program's
    // terminal or pipes.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // A session of its own (Qt's detached start): the end of the user's session is not its end.
    // None of this program's files goes with it: an inherited descriptor of the database
    // would keep the embedded engine's lock on it after the program has ended.
    if (!plataforma::startDetachedAlone(p)) {
        *erro = QStringLiteral("O programa auxiliar de backup não pôde ser iniciado (%1).").arg(p.errorString());
        return false;
    }
    return true;
}

namespace {

void gravarResultado(const QString& texto) {
    // `QSaveFile` commits the whole text at once, so a reader never sees a half-written file; if
    // the file cannot be opened, nothing is written.
    QDir().mkpath(QFileInfo(resultadoDoBackupDeEncerramento()).absolutePath());
    QSaveFile f(resultadoDoBackupDeEncerramento());
    if (f.open(QIODevice::WriteOnly)) {
        f.write(texto.toUtf8());
        f.commit();
    }
}

}  // namespace

int executarBackupDeEncerramento(const FirebirdTarget& origem, const QString& destino, qint64 esperarPid) {
    QLockFile trava(travaDoBackupDeEncerramento());
    trava.setStaleLockTime(0);  // a lock of a process that is gone is nobody's
    // Another closing backup (of a program closed moments before) finishes first.
    if (!trava.tryLock(-1)) return 1;
    QElapsedTimer espera;
    espera.start();
    while (plataforma::processRunning(esperarPid) && !espera.hasExpired(120000)) QThread::msleep(20);
    // Uncompressed, and with no line handler, since the helper's output goes to the null device.
    const ResultadoBackup r = realizarBackup(origem, destino, false);
    // The first line is "ok" or "falhou", followed by the path, or by the error with any details
    // after a blank line; the lock is released when `trava` is destroyed.
    gravarResultado(r.ok ? QStringLiteral("ok\n") + r.arquivo
                         : QStringLiteral("falhou\n") + r.erro + (r.detalhes.isEmpty() ? QString() : QStringLiteral("\n\n") + r.detalhes));
    return r.ok ? 0 : 1;
}

bool backupDeEncerramentoEmAndamento() {
    QLockFile trava(travaDoBackupDeEncerramento());
    trava.setStaleLockTime(0);
    // True only when a live process holds the lock. Any other lock error counts as no backup
    // running.
    if (!trava.tryLock(0)) return trava.error() == QLockFile::LockFailedError;
    trava.unlock();
    return false;
}

bool esperarBackupDeEncerramento(int ms) {
    QLockFile trava(travaDoBackupDeEncerramento());
    trava.setStaleLockTime(0);
    // Returns false only when the lock is still held after `ms`; a free lock, or any other lock
    // error, returns true.
    if (!trava.tryLock(ms)) return trava.error() != QLockFile::LockFailedError;
    trava.unlock();
    return true;
}

QString falhaDoUltimoBackupDeEncerramento() {
    QFile f(resultadoDoBackupDeEncerramento());
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString texto = QString::fromUtf8(f.readAll());
    f.close();
    // The file is deleted once it has been read, so a failure is reported only once. An "ok"
    // result yields an empty string, and `mid(7)` drops the seven characters of "falhou\n".
    f.remove();
    return texto.startsWith(QLatin1String("falhou\n")) ? texto.mid(7) : QString();
}

bool bancoDoPrograma(const FirebirdTarget& banco, QString* motivo) {
    return verificarBancoDoPrograma(banco, motivo);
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
    // A server target's database is not a local path, so only the temporary folders are swept.
    if (alvo.isLocal()) limparSobras(alvo.database, QString(), linha);
    else limparSobras(QString(), QString(), linha);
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
            // Whether the disk is full is judged for the temporary folder, and the message names
            // its parent, the temporary root.
            if (plataforma::diskFull(tmp.path(), erro)) {
                p.erro = QStringLiteral("Não há espaço para descompactar a cópia de segurança. ") +
                         textoDiscoCheio(QFileInfo(tmp.path()).absolutePath());
                p.detalhes = erro;
            } else {
                p.erro = erro;
            }
            return p;
        }
    }
    const QString nomeNovo = alvo.isLocal()
                                 ? QString()
                                 : nomeBancoRestaurado(alvo.database, QDateTime::currentDateTime());
    // Failures are told apart in order: a missing tool, then a full disk, then any other failure,
    // reported as an unusable backup file.
    const plataforma::RestoredCopy c = plataforma::restoreBeside(fbk, alvo, nomeNovo, linha);
    if (!c.result.ok && c.result.toolMissing) {
        p.erro = c.result.error;
        return p;
    }
    if (!c.result.ok && c.result.diskFull) {
        // The folder with no space: the local database's folder, or the folder part of `nomeNovo`
        // on the server.
        const QString pasta = alvo.isLocal() ? QFileInfo(alvo.database).absolutePath()
                                             : QFileInfo(nomeNovo).path();
        p.erro = QStringLiteral("Não há espaço para restaurar o banco de dados. ") +
                 textoDiscoCheio(pasta);
        p.detalhes = c.result.error;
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
        // A restore that is not this program's database is deleted again.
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

namespace {

// Every row may differ now: every list and notice of this program reads everything again
// (after the restore, outside any transaction, so the notices go out at once).
void anunciarTudoMudado() {
    // Goes from 0 through `kUltimaEntidade`, both included, so it covers every `Entidade` value
    // that lies in between.
    for (int e = 0; e <= int(plataforma::kUltimaEntidade); ++e)
        plataforma::Notifier::announce(TformBanco::CONEXAO_BANCO, plataforma::Entidade(e), 0);
}

}  // namespace

ResultadoRestauracao concluirRestauracao(const RestauracaoPreparada& preparada,
                                         const QDateTime& quando) {
    ResultadoRestauracao r;
    if (!preparada.ok) {
        r.erro = preparada.erro;
        r.detalhes = preparada.detalhes;
        return r;
    }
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
        descartarRestauracao(preparada);
        // When the database is in use here or on other workstations, the platform's own message is
        // shown as it stands, without details.
        if (t.inUse || !t.otherWorkstations.isEmpty()) {
            r.erro = t.error;
        } else {
            r.erro = QStringLiteral(
                "O banco de dados restaurado não pôde ser colocado no lugar do atual, "
                "que não foi alterado.");
            r.detalhes = t.error;
        }
        return r;
    }
    r.situacao = SituacaoRestauracao::Substituido;
    r.guardadoComo = t.keptAs;
    // Announced only after a real replacement; a copy left beside the target changes nothing in
    // use.
    anunciarTudoMudado();
    return r;
}

ResultadoRestauracao restaurarBackup(const QString& arquivo, const FirebirdTarget& alvo,
                                     const plataforma::LineHandler& linha) {
    return concluirRestauracao(prepararRestauracao(arquivo, alvo, linha));
}

bool bancoLivreParaRestaurar(const FirebirdTarget& alvo, QString* motivo) {
    if (alvo.isLocal()) {
        // A local database that does not exist yet is free. Any result of `take` other than InUse,
        // errors included, also counts as free.
        if (!QFileInfo::exists(alvo.database)) return true;
        plataforma::DatabaseHold posse;
        QString erro;
        if (posse.take(alvo, &erro) != plataforma::DatabaseHold::Result::InUse) return true;
        *motivo = QStringLiteral(
            "O banco de dados está aberto por outro programa neste computador (outra cópia "
            "deste programa ou uma ferramenta do Firebird). Feche o outro programa e tente "
            "novamente.");
        return false;
    }
    QStringList estacoes;
    QString erro;
    // A server that cannot be asked is judged again when the restore is put in place.
    if (!plataforma::otherAttachments(alvo, &estacoes, &erro) || estacoes.isEmpty()) return true;
    *motivo = QStringLiteral(
                  "O banco de dados está aberto em outras estações: %1. Feche o programa nessas "
                  "estações e tente novamente.")
                  .arg(estacoes.join(QStringLiteral(", ")));
    return false;
}

QString textoAvisoEspacoBackups(const QString& pasta, qint64 livre, qint64 tamanhoUltimoBackup) {
    // Each backup is assumed to take at least 64 MiB. A last backup of 100 MB sets the threshold
    // to 300 MB, so 250 MB free warns; a last backup of 10 MB warns below 192 MiB.
    const qint64 porBackup = qMax<qint64>(tamanhoUltimoBackup, 64LL * 1024 * 1024);
    // Unknown free space (a negative value) never warns.
    if (livre < 0 || livre >= 3 * porBackup) return {};
    return QStringLiteral(
               "Pouco espaço livre no disco da pasta de backups \"%1\": restam %2.\r\r"
               "Cada backup automático ocupa cerca de %3 e os backups anteriores são mantidos. "
               "Libere espaço nesse disco ou copie os backups antigos para outro lugar, para "
               "que os próximos backups não falhem.")
        .arg(QDir::toNativeSeparators(pasta), tamanhoLegivel(livre), tamanhoLegivel(porBackup));
}

QString avisoEspacoBackups() {
    const QString pasta = plataforma::inProgramFolder(QStringLiteral("backups"));
    qint64 ultimo = 0;
    QDateTime quando;
    // Covers .fbk and .zip files in every year's subfolder. The newest file by modification time
    // gives the size; with no files, `ultimo` stays 0 and the 64 MiB floor applies.
    QDirIterator it(pasta, {QStringLiteral("*.fbk"), QStringLiteral("*.zip")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        if (!quando.isValid() || f.lastModified() > quando) {
            quando = f.lastModified();
            ultimo = f.size();
        }
    }
    return textoAvisoEspacoBackups(pasta, plataforma::freeBytes(pasta), ultimo);
}

}  // namespace manutencao
