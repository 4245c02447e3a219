#pragma once

// Registers the search and group windows with the controller, and the employee search as
// the permissions window's picker.
void registrarOperacoesDeCadastros();
