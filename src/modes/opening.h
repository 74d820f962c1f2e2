#pragma once
// The opening (mode 2): sprites of the two character sheets played from a table of rows, the logo, and the hand-over to the title.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// One step of the screen (game mode 2) each time the mode machine calls it.
Progress run_opening(Engine& e);

}  // namespace mirune
