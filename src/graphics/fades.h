#pragma once
// Simple transitions: fades through black or white, and their speedy substitutes.

#include "engine/engine.h"

namespace mirune {

// Runs the whole fade of `kind` (0 to 3) over the rectangle and sets the next `pending_effect`.
// Kind 0 fades to black, 1 to white, 2 up to the work picture, 3 down to it.
void run_fade(Engine& e, int x, int y, int w, int h, int kind);

}  // namespace mirune
