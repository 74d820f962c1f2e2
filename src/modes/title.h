#pragma once
// The title (mode 4): the menu of five items in its bands, and the picture show that plays when the
// reader leaves it alone.

#include <cstdint>
#include <span>

#include "engine/engine.h"
#include "engine/progress.h"
#include "graphics/hit_box.h"

namespace mirune {

// The title's phases in `mode_step`: waiting for the menu, the menu, then the picture show.
namespace title_phase {
inline constexpr std::int32_t waiting_for_menu = 0;
inline constexpr std::int32_t menu = 1;
inline constexpr std::int32_t show_begins = 2;
inline constexpr std::int32_t first_show_phase = 3;  // the first picture is up
inline constexpr std::int32_t last_show_phase = 14;  // the last picture is up
}  // namespace title_phase

// The menu picture "ptopmenu" holds the five items in bands 30 rows apart: band b is hovered
// with the pointer x from 190 to 449 and its y plus 4 from 280 + 30b to 308 + 30b. The row
// between two bands belongs to none.
inline constexpr int title_band_count = 5;
constexpr HitBox title_band_box(int band) {
    return {190, 280 + 30 * band, 450, 309 + 30 * band};
}

// A picture of the idle picture show, by the phase that loads it.
struct ShowPicture {
    std::int32_t step;
    const char* name;
    std::int32_t effect;     // its transition
    std::uint32_t shown_ms;  // the next picture comes when more time than this has passed
};

// The picture show's twelve pictures, in order.
std::span<const ShowPicture> picture_show_table();

// One step of the screen (game mode 4) each time the mode machine calls it.
Progress run_title(Engine& e);

// Leaves whatever runs for the title, whose menu then comes at once: the music stops, the
// story is reset and parked at "101-11".
void go_to_title(Engine& e);

}  // namespace mirune
