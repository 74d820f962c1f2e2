#pragma once
// The load screen (mode 5) and the save screen (mode 6): the ten slots listed in a dimmed panel
// over the current picture, the row under the pointer highlighted, and a click acting on it.
// Loading and overwriting go through the confirmation box; saving into an empty slot happens
// at once.

#include "engine/engine.h"

namespace mirune {

// One step of the load screen each time the mode machine calls it.
void run_load_screen(Engine& e);
// One step of the save screen each time the mode machine calls it.
void run_save_screen(Engine& e);

}  // namespace mirune
