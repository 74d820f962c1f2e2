#pragma once
// The recollection menu (mode 8): the scenes already reached, a preview of the hovered one, and the
// start of a scene.

#include "engine/engine.h"
#include "engine/progress.h"
#include "graphics/hit_box.h"

namespace mirune {

// The menu tests the pointer's client y unchanged. The list of the seventeen scenes is hit with
// 320 < x < 564 and 25 < y < 449, scene i in the rows y / 25 = i + 1; the back button with
// 110 < x < 189 and 370 < y < 399.
inline constexpr int recollection_scene_count = 17;
inline constexpr int recollection_row_h = 25;
inline constexpr HitBox recollection_list{321, 26, 564, 449};
constexpr int recollection_scene_at(int y) {
    return y / recollection_row_h - 1;
}
inline constexpr HitBox recollection_back{111, 371, 189, 399};

// Scene i (0 to 16) has been reached in the story, and the menu lists it.
bool recollection_scene_available(const Engine& e, int scene);

// One step of the screen (game mode 8) each time the mode machine calls it.
Progress run_recollection_menu(Engine& e);

// Leaves a recollection scene for the recollection menu: the music stops and the script is
// parked at "101-11".
void go_to_recollection_menu(Engine& e);

}  // namespace mirune
