/*
 * Reads and writes integer indexes in config.ini in the program folder, and each call opens the
 * file anew through arquivo().
 */
#include "Configuracao.h"

#include "IniFile.h"
#include "Plataforma.h"

namespace gerador {

namespace {
plataforma::IniFile arquivo() { return plataforma::IniFile(plataforma::inProgramFolder(QStringLiteral("config.ini"))); }
}  // namespace

int lerIndice(const QString& secao, const QString& chave, int padrao, int quantidade) {
    bool ok = false;
    const int i = arquivo().readString(secao, chave).trimmed().toInt(&ok);
    // A value that is not a number, or lies outside 0 to quantidade − 1, gives padrao: "7" with
    // quantidade 3 yields padrao.
    return ok && i >= 0 && i < quantidade ? i : padrao;
}

void gravarIndice(const QString& secao, const QString& chave, int indice) {
    // A choice that cannot be written is only not remembered.
    plataforma::IniFile ini = arquivo();
    ini.writeString(secao, chave, QString::number(indice));
}

}  // namespace gerador
