#pragma once
// The load screen (mode 5) and the save screen (mode 6): the ten slots listed in a dimmed panel
// over the current picture, the row under the pointer highlighted, and a click acting on it.
// Loading and overwriting go through the confirmation box; saving into an empty slot happens
// at once.

#include "engine/engine.h"
#include "engine/progress.h"
#include "engine/surface.h"

namespace mirune {

// The slots' panel: 200 by 260 from (20, top). The save screen's lies at y 60, and so does
// the load screen's unless the title menu opened it.
constexpr int save_panel_top = 60;
constexpr Rect slot_panel(int top) {
    return {20, top, 200, 260};
}

// One step of the load screen each time the mode machine calls it.
Progress run_load_screen(Engine& e);
// One step of the save screen each time the mode machine calls it.
Progress run_save_screen(Engine& e);

}  // namespace mirune
