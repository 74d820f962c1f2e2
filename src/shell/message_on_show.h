#pragma once
// Where the story stands with its messages, as the desktop's reading comforts and the input
// file's route verbs both watch it.

#include <cstdint>
#include <optional>

#include "engine/engine.h"
#include "engine/game_modes.h"

namespace mirune {

// The waits after text, which a click ends.
inline bool waits_after_text(std::int32_t kind) {
    return kind == wait::click || kind == wait::unused_click || kind == wait::large_click;
}

// The script position of the message on show (being revealed, or waited after), if any: the
// interpreter stands still from the message command until the wait ends, so the position of
// the last command it ran is the message's.
inline std::optional<std::int32_t> message_on_show(const Engine& e) {
    const bool showing = e.game_mode == mode::text_reveal || e.game_mode == mode::large_reveal ||
                         e.game_mode == mode::click_wait;
    if (!showing || !waits_after_text(e.wait_kind)) return std::nullopt;
    return e.command_pos;
}

}  // namespace mirune
