#pragma once
// The picture gallery (mode 7): pages of the pictures already seen, a slide show, the full-size
// picture and the music player.

#include <string_view>

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// The gallery's pictures by number: page = number / 20, cell = number % 20. Numbers 0 to 119
// are the story pictures (pages 0 to 5), 120 to 199 the extra pages 6 to 9.
inline constexpr int gallery_picture_count = 200;
inline constexpr int gallery_cells_per_page = 20;

// The name of picture `number` (empty for an empty cell or a number outside the table).
std::string_view gallery_picture_name(int number);

// One step of the screen (game mode 7) each time the mode machine calls it.
Progress run_gallery(Engine& e);

}  // namespace mirune
