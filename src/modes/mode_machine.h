#pragma once
// The mode machine: one step of the current game mode per pass.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

Progress run_mode_step(Engine& e);

}  // namespace mirune
