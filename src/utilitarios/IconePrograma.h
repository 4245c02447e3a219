#pragma once
// The program's icon, drawn at any size: the desktop menu's pictures and the about window.

#include <QImage>

// A rounded square in the background's colours with a white serif "V" and, from 32 pixels
// up, a small comb beneath it; transparent around the square.
QImage desenharIconePrograma(int lado);
