#pragma once
// The confirmation box (mode 11): a one-line question with Yes and No drawn into the picture,
// asked before loading a slot, overwriting one, returning to the title, erasing all data and
// returning to the recollection menu. Whoever opens it sets `confirm_text`, `confirm_kind`
// (1 to 5, in that order), for the first two also `chosen_slot`, then mode 11 at step 0.

#include <string_view>

#include "engine/engine.h"
#include "engine/progress.h"
#include "graphics/hit_box.h"

namespace mirune {

// Yes and No take a click with the pointer's x and y plus 4 inside their images and the rows
// below them: 438 < x < 470 (No: 502 < x < 534) and 302 < y < 322.
inline constexpr HitBox confirm_yes_box{439, 303, 470, 322};
inline constexpr HitBox confirm_no_box{503, 303, 534, 322};

// The question of the box, given in UTF-8, kept in Shift-JIS like every text the screens draw.
void set_confirm_text(Engine& e, std::string_view utf8);

// One step of the box each time the mode machine calls it.
Progress run_confirm_box(Engine& e);

// While the box is open it takes every left-button press as its latch, before the message
// window or the story sees it. True when it took the press.
bool confirm_box_left_down(Engine& e);

}  // namespace mirune
