#pragma once

#include <QString>

// Replaces the accented letters of Portuguese and Spanish (á à â ä ã, é è ê ë, í ì î ï,
// ó ò ô ö õ, ú ù û ü, ñ, ç and their capitals) by the plain letter, case kept. Every other
// character, other accented letters included, stays as it is.
QString funcaoRemoverAcentos(const QString& texto);
