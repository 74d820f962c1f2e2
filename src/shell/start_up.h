#pragma once
// Start-up: the window, the surfaces, the kept pictures, the CD-audio drive, the font, the
// script and its labels and the save file, in this order.

#include "engine/engine.h"

namespace mirune {

enum class StartUp {
    ready,   // the game begins with the main loop's first pass
    failed,  // a message said why and the window's destruction is posted: the main loop takes
             // the window down and ends the program
};

[[nodiscard]] StartUp start_up(Engine& e);

}  // namespace mirune
