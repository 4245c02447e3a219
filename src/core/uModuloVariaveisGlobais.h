#pragma once
// Program-wide state: set once at start-up and by the login.

#include <QString>

struct VariaveisGlobais {
    QString titulo;              // "Vorn Salão de Beleza"
    QString versao;              // the version word sent by the update check
    QString nomeExecutavel;      // the executable's file name
    QString caminhoBancoPadrao;  // the program folder + "SALAO_DADOS.FDB"
    int funcionarioCodigo = 0;   // 0 until the first login
    QString funcionarioNome;
};

VariaveisGlobais& globais();
// Sets the texts the main window sets when it is first shown.
void definirTextosDoPrograma();

// Where the program's companions live, and its web and support addresses.
extern const char* const TITULO_PROGRAMA;
extern const char* const ENDERECO_WEB;
extern const char* const EMAIL_SUPORTE;
