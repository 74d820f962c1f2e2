#pragma once
// The recollection menu (mode 8): the scenes already reached, a preview of the hovered one, and the
// start of a scene.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// One step of the screen (game mode 8) each time the mode machine calls it.
Progress run_recollection_menu(Engine& e);

// Leaves a recollection scene for the recollection menu: the music stops and the script is
// parked at "101-11".
void go_to_recollection_menu(Engine& e);

}  // namespace mirune
