#pragma once
// The finance windows, registered with the controller so the main window opens them.
void registrarOperacoesFinanceiras();
