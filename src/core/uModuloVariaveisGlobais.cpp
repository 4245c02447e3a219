/*
 * Keeps the program-wide state in one function-local static that is built on the first call to
 * globais(), and fills in its title, version, executable file name and default database path
 * inside the program folder.
 */
#include "uModuloVariaveisGlobais.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "Plataforma.h"

const char* const TITULO_PROGRAMA = "Vorn Salão de Beleza";
const char* const ENDERECO_WEB = "https://www.vornsistemas.com.br";
const char* const EMAIL_SUPORTE = "suporte@vornsistemas.com.br";

VariaveisGlobais& globais() {
    static VariaveisGlobais g;
    return g;
}

void definirTextosDoPrograma() {
    VariaveisGlobais& g = globais();
    g.titulo = QString::fromUtf8(TITULO_PROGRAMA);
    g.versao = QStringLiteral("1.0");
    g.nomeExecutavel = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // A fixed name stands in when Qt reports no executable path.
    if (g.nomeExecutavel.isEmpty()) g.nomeExecutavel = QStringLiteral("Vorn_Salao_de_Beleza");
    g.caminhoBancoPadrao = plataforma::inProgramFolder(QStringLiteral("SALAO_DADOS.FDB"));
}
