#pragma once
// The title (mode 4): the menu of five items in its bands, and the picture show that plays when the
// reader leaves it alone.

#include <cstdint>
#include <span>

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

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
