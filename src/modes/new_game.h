#pragma once
// The new-game selection (mode 13): the three subjects, each starting its story, and the way back
// to the title.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// Opens the screen, as the title menu's new-game item does: mode 13 at step 0, "pclass" on the
// work and screen surfaces, the highlight sheet "pclasswk" left in the picture buffer, and the
// blinds transition to bring the screen into the window.
void prepare_new_game(Engine& e);

// One step of the screen (game mode 13) each time the mode machine calls it.
Progress run_new_game(Engine& e);

}  // namespace mirune
