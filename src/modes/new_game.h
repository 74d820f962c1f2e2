#pragma once
// The new-game selection (mode 13): the three subjects, each starting its story, and the way back
// to the title.

#include <array>
#include <cstdint>

#include "engine/engine.h"
#include "engine/progress.h"
#include "graphics/hit_box.h"

namespace mirune {

// An area of the screen, tested with the pointer's x and its y plus 4 (the spans 160 to 332, 20
// to 149 and so on, bounds included): a subject with its highlight cell and the first label of
// its story, or the way back to the title.
struct NewGameArea {
    HitBox box;
    int cell;            // highlight cell, or -1 for none
    int cell_x, cell_y;  // where the cell is drawn
    const char* label;   // the story's first label, or null for the way back
    std::int32_t subject;
};

inline constexpr std::array<NewGameArea, 4> new_game_areas{{
    {{160, 20, 333, 150}, 0, 160, 20, "111-10", 1},  // 体育
    {{90, 175, 263, 305}, 1, 90, 175, "211-10", 2},  // 美術
    {{20, 330, 193, 460}, 2, 20, 330, "310-10", 3},  // 生物
    {{20, 20, 100, 60}, -1, 0, 0, nullptr, 0},       // back to the title
}};

// Opens the screen, as the title menu's new-game item does: mode 13 at step 0, "pclass" on the
// work and screen surfaces, the highlight sheet "pclasswk" left in the picture buffer, and the
// blinds transition to bring the screen into the window.
void prepare_new_game(Engine& e);

// One step of the screen (game mode 13) each time the mode machine calls it.
Progress run_new_game(Engine& e);

}  // namespace mirune
