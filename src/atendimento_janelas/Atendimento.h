#pragma once
// The attendance windows and the stock entry, registered with the controller.
void registrarOperacoesDeAtendimento();
