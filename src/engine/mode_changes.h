#pragma once
// The ways into a mode. Every mode begins at step 0 and does what it needs on entry at its
// first pass. Sub-screens (the load and save screens, the confirmation box) remember the mode
// they were opened from in `previous_mode` and hand back to it when they close (see
// modes/mode_machine.cpp). These live on the engine floor because the story, the saved data,
// the window procedure and the screens all open modes.

#include <cstdint>

#include "engine/engine.h"

namespace mirune {

inline void enter_mode(Engine& e, std::int32_t mode) {
    e.game_mode = mode;
    e.mode_step = 0;
}

inline void enter_sub_screen(Engine& e, std::int32_t mode) {
    e.previous_mode = e.game_mode;
    enter_mode(e, mode);
}

// The stamp that makes a title entered now show its menu at once: the title waits while the
// unsigned difference now - `mode_clock` is at most 4000, and for a stamp 13 seconds ahead that
// difference is just below 2^32. (`due` would read the same stamp as 13 seconds to wait.)
inline std::uint32_t title_menu_at_once(const Engine& e) {
    return e.platform.now_ms() + 13000;
}

}  // namespace mirune
