/*
 * Resets parts of the shared engine state in place, either both flag tables together or the
 * story's running state without the picture-seen flags.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/settings.h"

namespace mirune {

namespace {

// The reset clears the part of the picture buffer that a 16-bit picture occupies.
constexpr std::size_t picture_reset_bytes = 620'000;

}  // namespace

void clear_flags(Engine& e) {
    for (int i = 0; i < 160; ++i) {
        e.story_flags[i] = 0;
        e.cg_seen[i] = 0;
    }
}

void reset_engine_state(Engine& e) {
    e.story_flags.fill(0);
    for (auto& line : e.message_text) line.fill(0);
    std::fill_n(e.speaker_name.begin(), 9, 0);
    e.skip_on = 0;
    e.click_latch = 0;
    e.wait_kind = wait::none;
    e.window_hidden = window_hidden::shown;
    e.music_loop = 0;
    e.effect_code = 0;
    e.pending_effect = effect::none;
    // Also sets `mode_step` to 0, so story mode begins at its first step; `previous_mode` keeps
    // its value.
    enter_mode(e, mode::story);
    // The buffer holds 930,000 bytes, so its last 310,000 keep their old contents.
    std::fill_n(e.picture_buffer.begin(), picture_reset_bytes, 0);
}

}  // namespace mirune
