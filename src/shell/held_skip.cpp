#include "shell/held_skip.h"

#include "scenario/message_window.h"

namespace mirune {

Progress run_held_skip(Engine& e, HeldSkip& held, bool key_held) {
    // Something else ended the skipping (a click, a choice list, the script): the key's note
    // goes with it.
    if (held.started && e.skip_on == 0) held.started = false;

    if (!key_held || choice_list_waits(e)) {
        // Let go, or a choice list reached: the skipping the key started stops, as Normal
        // Skip stops at every choice list.
        if (!held.started) return Progress::idle;
        held.started = false;
        e.skip_on = 0;
        return Progress::made;
    }
    if (!start_skipping_at_message(e)) return Progress::idle;
    held.started = true;
    return Progress::made;
}

}  // namespace mirune
