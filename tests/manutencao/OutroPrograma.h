#pragma once
// Another program of this computer holding the salon's database open through its own embedded
// engine, as a second copy of the program would: isql with a connection kept open.

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "Engine.h"

namespace teste {

class OutroPrograma {
public:
    explicit OutroPrograma(const QString& banco) {
        m_p.setProcessChannelMode(QProcess::MergedChannels);
        // isql keeps none of this process's files (the engine's log lock among them).
        plataforma::keepFilesFromChild(m_p);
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
