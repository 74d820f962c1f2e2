#include "shell/held_skip.h"

#include "engine/game_modes.h"
#include "engine/settings.h"
#include "scenario/message_window.h"

namespace mirune {

namespace {

// The story shows or waits after a message, with its message window shown: where the skip
// button could be clicked, and the reveals and waits that skipping ends.
bool story_takes_skipping(const Engine& e) {
    const bool story_mode = e.game_mode == mode::story || e.game_mode == mode::click_wait ||
                            e.game_mode == mode::text_reveal || e.game_mode == mode::large_reveal;
    return story_mode && e.window_hidden == window_hidden::shown && e.wait_kind != wait::choice;
}

}  // namespace

Progress run_held_skip(Engine& e, HeldSkip& held, bool key_held) {
    // Something else ended the skipping (a click, a choice list, the script): the key's note
    // goes with it.
    if (held.started && e.skip_on == 0) held.started = false;

    if (!key_held || e.wait_kind == wait::choice) {
        // Let go, or a choice list reached: the skipping the key started stops, as Normal
        // Skip stops at every choice list.
        if (!held.started) return Progress::idle;
        held.started = false;
        e.skip_on = 0;
        return Progress::made;
    }
    if (e.skip_on != 0 || !story_takes_skipping(e)) return Progress::idle;
    // As the skip button: skipping on, and a click wait let go at once.
    e.skip_on = 1;
    if (e.game_mode == mode::click_wait) release_click_wait(e);
    held.started = true;
    return Progress::made;
}

}  // namespace mirune
