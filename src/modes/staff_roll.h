#pragma once
// The staff roll (mode 9): the ending's picture and sixteen staff pages on a fixed schedule, until
// a click returns to the title.

#include <cstdint>

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// From this step on (the wait for the fade-in), a click anywhere ends the staff roll.
inline constexpr std::int32_t staff_roll_clickable_step = 2;

// One step of the screen (game mode 9) each time the mode machine calls it.
Progress run_staff_roll(Engine& e);

}  // namespace mirune
