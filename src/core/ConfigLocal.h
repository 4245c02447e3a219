#pragma once

#include "IniFile.h"

// config-local.ini in the program folder, read at the moment of use.
plataforma::IniFile configLocal();
