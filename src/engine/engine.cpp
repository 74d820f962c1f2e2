/*
 * Resets an Engine's two flag arrays in place.
 */
#include "engine/engine.h"

namespace mirune {

void clear_flags(Engine& e) {
    // Index 160 keeps its value, as flag_count is 161.
    for (int i = 0; i < 160; ++i) {
        e.story_flags[i] = 0;
        e.cg_seen[i] = 0;
    }
}

}  // namespace mirune
