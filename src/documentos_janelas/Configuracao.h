#pragma once
// The generator's choices kept in config.ini in the program folder (the chosen models and
// the interval), as indexes; a missing or unreadable entry gives the default.

#include <QString>

namespace gerador {

int lerIndice(const QString& secao, const QString& chave, int padrao, int quantidade);
void gravarIndice(const QString& secao, const QString& chave, int indice);

}  // namespace gerador
