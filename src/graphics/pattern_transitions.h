#pragma once
// Pattern transitions: blinds, tiles, dissolves, boxes, wipes and flashes.

#include "shell/engine.h"

namespace mirune {

// Runs the whole transition `effect` (5 and more) and clears `pending_effect`.
void run_pattern_transition(Engine& e, int effect);

}  // namespace mirune
