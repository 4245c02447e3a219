#pragma once

#include <QString>

// The program's version as "major.minor.patch.build"; empty when the build carries none.
QString funcaoVersaoExe();

// The four caption forms of message boxes.
QString legendaComVersao();            // title + " " + version + " - Mensagem"
QString legendaComVersaoDoisEspacos();  // title + " " + version + " -  Mensagem"
QString legendaComTitulo();            // title + " - Mensagem"
QString legendaSimples();              // "Mensagem"
