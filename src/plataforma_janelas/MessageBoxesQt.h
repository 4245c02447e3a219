#pragma once

namespace plataforma {

// Makes real Qt message boxes, over the active window, the default boxes of the program.
void installQtMessageBoxes();

}  // namespace plataforma
