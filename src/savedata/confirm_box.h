#pragma once
// The confirmation box (mode 11): a one-line question with Yes and No drawn into the picture,
// asked before loading a slot, overwriting one, returning to the title, erasing all data and
// returning to the recollection menu. Whoever opens it sets `confirm_text`, `confirm_kind`
// (1 to 5, in that order), for the first two also `chosen_slot`, then mode 11 at step 0.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// One step of the box each time the mode machine calls it.
Progress run_confirm_box(Engine& e);

}  // namespace mirune
