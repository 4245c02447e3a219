#pragma once
// The salon's PIX data as stored with the company data (EMPRESA): read by everything that
// shows or prints a code. Without a key, PIX appears nowhere.

#include <QString>
#include <optional>

#include "BrCode.h"

namespace pix {

// The stored key, name and city; nothing when the salon has no PIX key (or no company data).
std::optional<DadosPix> dadosPixDoSalao(const QString& conexao);

}  // namespace pix
