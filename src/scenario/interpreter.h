#pragma once
// The interpreter: one command of the story script per call, the text commands and their line
// layout, jumps, the restart and end of the story, waits and music requests.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// Executes the command at `script_pos`, or skips one byte that begins none. A zero byte, or a
// position outside the script image, stops the story there for good.
Progress run_script_step(Engine& e);

}  // namespace mirune
