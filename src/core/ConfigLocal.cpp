/*
 * Builds a new IniFile for the program folder's config-local.ini on every call; this file caches
 * nothing.
 */
#include "ConfigLocal.h"

#include "Plataforma.h"

plataforma::IniFile configLocal() {
    return plataforma::IniFile(plataforma::inProgramFolder(QStringLiteral("config-local.ini")));
}
