#pragma once
// The program's process-wide setup, shared by the executable and the benchmarks so both
// start the program the same way.

class QApplication;

// Names, Brazilian locale and translations, and the input conventions of every box.
void prepararAplicacaoDoPrograma(QApplication& app);
// The catalogue's field descriptions, and every window the controller and the main
// window open, registered by their subsystems.
void registrarJanelasDoPrograma();
