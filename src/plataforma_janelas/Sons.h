#pragma once

#include <QString>

namespace plataforma {

// Plays a sound file without waiting; silent when the file or the device is missing.
void playSound(const QString& path);

}  // namespace plataforma
