#pragma once
// Another program of this computer holding the salon's database open through its own embedded
// engine, as a second copy of the program would: isql with a connection kept open.

#include <fcntl.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace teste {

class OutroPrograma {
public:
    explicit OutroPrograma(const QString& banco) {
        m_p.setProcessChannelMode(QProcess::MergedChannels);
        // isql keeps none of this process's files: the embedded engine writes its shared log
        // through a descriptor without close-on-exec and lets the log's lock go only when it
        // closes it, so a copy caught in isql would hold that lock for every Firebird process
        // of the computer, isql's own engine included.
        m_p.setChildProcessModifier([] {
            const long limite = ::sysconf(_SC_OPEN_MAX);
            for (int fd = 3; fd < (limite > 0 && limite < 65536 ? limite : 65536); ++fd)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        });
        m_p.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")),
                  {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), banco});
        m_p.waitForStarted();
        m_p.write("SELECT 'PRONTO' FROM RDB$DATABASE;\n");
        QByteArray saida;
        for (int i = 0; i < 100 && !saida.contains("PRONTO"); ++i) {
            m_p.waitForReadyRead(100);
            saida += m_p.readAll();
        }
        m_aberto = saida.contains("PRONTO");
        if (!m_aberto) qWarning("isql: %s", saida.constData());
    }
    ~OutroPrograma() { fechar(); }
    bool aberto() const { return m_aberto; }
    void fechar() {
        if (m_p.state() == QProcess::NotRunning) return;
        m_p.write("QUIT;\n");
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(10000)) {
            m_p.kill();
            m_p.waitForFinished();
        }
    }

private:
    QProcess m_p;
    bool m_aberto = false;
};

}  // namespace teste
