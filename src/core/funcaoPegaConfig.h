#pragma once
// Shared settings: key/value rows of CONFIGURACOES, matched without regard to letter case.

#include <QString>

// The value of a setting; a missing setting is created empty with the description
// "Configuracoes da Chave: " + name. Any failure is logged and yields empty text.
QString funcaoPegaConfig(const QString& nome);

// The same, for the windows that create their missing settings with the description
// "DESCRICAO-FACILITA-PESQUISA".
// existia, when given, tells whether the setting was there before this read.
QString pegaConfigFacilitaPesquisa(const QString& nome, bool* existia = nullptr);

// Stores one value (creating the setting when missing); writes nothing when the value is
// already the stored one. False on any failure, without a message.
bool GravarConfiguracao(const QString& valor, const QString& nome);
