#pragma once
// "Estornar atendimento" as the windows offer it (the attendance list and the details of a
// finished attendance): the permission, the password, a confirmation that names the visit and
// its amount (and, for a visit that came from a booking, whether the booking goes back to
// "MARCADO"), the reversal, and what came of it.

class QWidget;

namespace atendimento_janelas {

// The action's permission.
inline constexpr const char* kAcaoEstornar = "EstornarAtendimentos";

// Reverses the attendance after asking; true when it was reversed.
bool estornarAtendimentoPerguntando(QWidget* pai, int atendimento);

}  // namespace atendimento_janelas
