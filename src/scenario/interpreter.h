#pragma once
// The interpreter: one command of the story script per call, the text commands and their line
// layout, jumps, the restart and end of the story, waits, music requests, and the reset of the
// story state.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// Executes the command at `script_pos`, or skips one byte that begins none. A zero byte, or a
// position outside the script image, stops the story there for good.
Progress run_script_step(Engine& e);

// Returns the story state to its start values (flags, message, speaker, waits, skipping, the
// pending effect, the game mode and the picture buffer). It leaves the script position, the
// layers, the question tables, the music track and state, the settings and `cg_seen` alone.
void reset_engine_state(Engine& e);

}  // namespace mirune
