#pragma once
// The opening (mode 2): sprites of the two character sheets played from a table of rows, the logo,
// and the hand-over to the title.

#include <cstdint>
#include <span>

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// A sprite frame: its rectangle in the 640-pixel-wide sheet made of "chr_anm1" (rows 0 to 175,
// frames 0 to 11, kept on the work surface) with "chr_anm2" below it (from row 176, frames 12
// to 34, keyed), and the slot it is shown in.
struct SpriteFrame {
    std::int32_t x, y, w, h, slot;
};

// A row of the choreography: at `step` the frame goes to (x, y) in its slot; x and y both 0
// empty the slot.
struct OpeningRow {
    std::int32_t step, frame, x, y;
};

// The opening's tables: the 35 sprite frames, and the 121 rows with their closing zero row.
std::span<const SpriteFrame> opening_sprite_table();
std::span<const OpeningRow> opening_row_table();

// One step of the screen (game mode 2) each time the mode machine calls it.
Progress run_opening(Engine& e);

}  // namespace mirune
