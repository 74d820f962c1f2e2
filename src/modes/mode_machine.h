#pragma once
// The mode machine: one step of the current game mode per pass.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

Progress run_mode_step(Engine& e);

// A left-button press that the message window latched and passed on, as the current mode takes
// it: the load and save screens and the text reveal read the latch themselves, and a click
// wait ends, with the wait after text. True when the press is used up.
bool mode_left_down(Engine& e);
// A pointer move: the title's idle time starts again.
void mode_pointer_moved(Engine& e);

}  // namespace mirune
