#pragma once
// Start-up: the window, the surfaces, the kept pictures, the CD-audio drive, the font, the
// script and its labels and the save file, in this order.

#include "engine/engine.h"

namespace mirune {

// 0 when the window cannot be created, else 1. A later failure shows its message and posts
// the window's destruction, so that the program ends through the main loop.
int start_up(Engine& e);

}  // namespace mirune
