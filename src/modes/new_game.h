#pragma once
// The new-game selection (mode 13): the three subjects, each starting its story, and the way back to the title.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// One step of the screen (game mode 13) each time the mode machine calls it.
Progress run_new_game(Engine& e);

}  // namespace mirune
