#pragma once
// The interpreter: one command of the story script per call.

#include "shell/engine.h"

namespace mirune {

// Executes the command at `script_pos`, or skips one byte that begins none.
void run_script_step(Engine& e);

}  // namespace mirune
