#pragma once

// Registers the search and group windows with the controller, the register windows with
// the search windows, and the employee search as the permissions window's picker.
void registrarOperacoesDeCadastros();
