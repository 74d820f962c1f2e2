#pragma once
// The mode machine: one step of the current game mode per pass.

#include "engine/engine.h"

namespace mirune {

void run_mode_step(Engine& e);

}  // namespace mirune
