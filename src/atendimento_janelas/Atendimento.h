#pragma once
// The attendance windows and the stock entry, registered with the controller; the client's
// card offered in the client search.
void registrarOperacoesDeAtendimento();
