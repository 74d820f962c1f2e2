#pragma once
// The load screen (mode 5) and the save screen (mode 6): the ten slots listed in a dimmed panel
// over the current picture, the row under the pointer highlighted, and a click acting on it.
// Loading and overwriting go through the confirmation box; saving into an empty slot happens
// at once.

#include <cstdint>

#include "engine/engine.h"
#include "engine/game_modes.h"
#include "engine/progress.h"
#include "engine/surface.h"
#include "graphics/hit_box.h"

namespace mirune {

// The slots' panel: 200 by 260 from (20, top). The save screen's lies at y 60, and so does
// the load screen's unless the title menu opened it.
constexpr int save_panel_top = 60;
constexpr Rect slot_panel(int top) {
    return {20, top, 200, 260};
}

// The panel's top on the screen of `mode` (load or save) opened from `previous_mode`.
constexpr int slot_panel_top(std::int32_t mode, std::int32_t previous_mode) {
    return mode == mode::load_screen && previous_mode == mode::title ? 190 : save_panel_top;
}

// The screens test the pointer's x and its y plus 4. Row k's band on a panel at `top`: x from
// 20 to 220 and y from top + 30 + 20k to top + 46 + 20k, ends included; three rows between
// neighbours belong to none.
constexpr HitBox slot_row_box(int top, int k) {
    return {20, top + 30 + 20 * k, 221, top + 47 + 20 * k};
}
// "ｅｘｉｔ" is highlighted with 88 < x < 152 and top + 230 < y < top + 247, and clicked on
// 10 rows more below.
constexpr HitBox exit_highlight_box(int top) {
    return {89, top + 231, 152, top + 247};
}
constexpr HitBox exit_click_box(int top) {
    return {89, top + 231, 152, top + 257};
}

// One step of the load screen each time the mode machine calls it.
Progress run_load_screen(Engine& e);
// One step of the save screen each time the mode machine calls it.
Progress run_save_screen(Engine& e);

}  // namespace mirune
