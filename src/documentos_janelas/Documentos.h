#pragma once
// The documents generator's window, registered with the controller so the main window's
// "Gerador Financeiro..." opens it.
void registrarOperacoesDeDocumentos();
