#include "Firebird.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "Plataforma.h"

namespace plataforma {

bool FirebirdTarget::isLocal() const {
    return host.isEmpty() || host == QLatin1String("localhost");
}

QString FirebirdTarget::connectionString() const {
    if (isLocal()) return database;
    QString s = host;
    if (port > 0) s += QLatin1Char('/') + QString::number(port);
    return s + QLatin1Char(':') + database;
}

QString gbakPath() {
    const QString beside = inProgramFolder(QStringLiteral("gbak"));
    if (QFileInfo(beside).isExecutable()) return beside;
    QString sys = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (sys.isEmpty())
        sys = QStandardPaths::findExecutable(QStringLiteral("gbak"),
                                             {QStringLiteral("/usr/bin"),
                                              QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0/bin"),
                                              QStringLiteral("/opt/firebird/bin")});
    return sys;
}

GbakResult runGbak(const QStringList& args, const FirebirdTarget& credentials,
                   const std::function<void(const QString&)>& onLine) {
    GbakResult r;
    const QString gbak = gbakPath();
    if (gbak.isEmpty()) {
        r.error = QStringLiteral(
            "A ferramenta gbak do Firebird não foi encontrada. Instale o pacote "
            "firebird3.0-utils ou coloque o gbak na pasta do programa.");
        return r;
    }
    ensureFirebirdLockFolder();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!credentials.user.isEmpty()) env.insert(QStringLiteral("ISC_USER"), credentials.user);
    if (!credentials.password.isEmpty())
        env.insert(QStringLiteral("ISC_PASSWORD"), credentials.password);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gbak, args);
    if (!p.waitForStarted(30000)) {
        r.error = QStringLiteral("Não foi possível executar o gbak (%1).").arg(p.errorString());
        return r;
    }
    QByteArray pending;
    auto drain = [&](bool all) {
        pending += p.readAll();
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0 || (all && !pending.isEmpty())) {
            const QByteArray line = nl >= 0 ? pending.left(nl) : pending;
            pending = nl >= 0 ? pending.mid(nl + 1) : QByteArray();
            const QString text = QString::fromLocal8Bit(line).trimmed();
            r.output += text + QLatin1Char('\n');
            if (onLine && !text.isEmpty()) onLine(text);
        }
    };
    while (!p.waitForFinished(100)) {
        if (p.state() == QProcess::NotRunning) break;
        drain(false);
    }
    drain(true);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QString last = r.output.trimmed().section(QLatin1Char('\n'), -3);
        r.error = QStringLiteral("O gbak terminou com erro (código %1): %2")
                      .arg(p.exitCode())
                      .arg(last.isEmpty() ? p.errorString() : last);
        return r;
    }
    r.ok = true;
    return r;
}

GbakResult restoreDatabase(const QString& backupFile, const FirebirdTarget& target,
                           const QString& keptOldName,
                           const std::function<void(const QString&)>& onLine) {
    GbakResult r;
    QFileInfo backup(backupFile);
    if (!backup.exists() || backup.size() == 0) {
        r.error = QStringLiteral("O arquivo de backup \"%1\" não existe ou está vazio.")
                      .arg(backupFile);
        return r;
    }
    if (!target.isLocal()) {
        return runGbak({QStringLiteral("-c"), QStringLiteral("-v"), backupFile,
                        target.connectionString()},
                       target, onLine);
    }
    const QFileInfo dest(target.database);
    if (!QDir().mkpath(dest.absolutePath())) {
        r.error = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(dest.absolutePath());
        return r;
    }
    const QString fresh = dest.absolutePath() + QLatin1Char('/') + dest.fileName() +
                          QStringLiteral(".restaurando-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(fresh);
    FirebirdTarget local = target;
    local.database = fresh;
    r = runGbak({QStringLiteral("-c"), QStringLiteral("-v"), backupFile, fresh}, local, onLine);
    if (!r.ok) {
        QFile::remove(fresh);
        return r;
    }
    QString keptAs;
    if (dest.exists()) {
        const QString old = keptOldName.isEmpty()
                                ? dest.absoluteFilePath() + QStringLiteral(".") +
                                      QDateTime::currentDateTime().toString(
                                          QStringLiteral("yyyy_MM_dd_HH_mm_ss")) +
                                      QStringLiteral(".old")
                                : keptOldName;
        if (!QFile::rename(dest.absoluteFilePath(), old)) {
            QFile::remove(fresh);
            r.ok = false;
            r.error = QStringLiteral("Não foi possível guardar o banco de dados atual como "
                                     "\"%1\"; nada foi alterado.")
                          .arg(old);
            return r;
        }
        keptAs = old;
    }
    if (!QFile::rename(fresh, dest.absoluteFilePath())) {
        QFile::remove(fresh);
        if (!keptAs.isEmpty()) QFile::rename(keptAs, dest.absoluteFilePath());
        r.ok = false;
        r.error = QStringLiteral("Não foi possível colocar o banco restaurado em \"%1\".")
                      .arg(dest.absoluteFilePath());
    }
    return r;
}

}  // namespace plataforma
