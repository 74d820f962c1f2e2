#include "shell/main_loop.h"

#include <tuple>

#include "graphics/fades.h"
#include "graphics/pattern_transitions.h"
#include "modes/mode_machine.h"
#include "music/cd_audio.h"
#include "scenario/interpreter.h"
#include "scenario/message_window.h"
#include "engine/menu.h"
#include "engine/timing.h"
#include "shell/window_proc.h"

namespace mirune {

namespace {

// What a step changes when it does something. A pass that leaves all of it as it was, and
// takes no message, has nothing to do until a timed step is due or a message arrives.
auto progress_signature(const Engine& e) {
    return std::make_tuple(e.game_mode, e.mode_step, e.wait_kind, e.pending_effect, e.script_pos,
                           e.batch_on, e.skip_on, e.window_hidden, e.click_latch,
                           e.right_click_latch, e.music_request, e.hovered_choice,
                           e.previous_mode);
}

}  // namespace

bool run_main_loop_pass(Engine& e) {
    Platform& p = e.platform;
    e.next_wake_set = false;
    const auto before = progress_signature(e);

    // 1. The polls, while the game is not shutting down.
    if (e.game_mode != 20) {
        poll_music_when_due(e);
        if (e.game_mode != 20 && e.pending_effect == 0 && due(e, e.menu_clock, 300)) {
            e.menu_clock = p.now_ms();
            update_menu_bar(e);
        }
    }

    // 2. The button bar, while the story waits for a click or a choice with the window shown.
    if (e.pending_effect == 0 && e.batch_on == 0 && e.window_hidden == 0 &&
        (e.skip_on == 0 || (e.skip_on == 1 && e.wait_kind == 2)) &&
        (e.game_mode == 1 || (e.game_mode == 0 && e.wait_kind == 2))) {
        run_button_bar(e);
    }

    // 3. The mode machine, always.
    run_mode_step(e);

    // 4. The interpreter, when nothing is awaited.
    if (e.wait_kind == 0 && e.game_mode < 2 && (e.pending_effect == 0 || e.batch_on == 1)) {
        run_script_step(e);
    }

    // 5. The pending transition, run to its end.
    if (e.pending_effect != 0 && e.batch_on == 0) {
        if (e.pending_effect <= 4) {
            run_fade(e, 0, 0, 640, 480, e.pending_effect - 1);
        } else {
            run_pattern_transition(e, e.pending_effect);
        }
    }

    // 6. At most one message.
    Message message;
    const bool took_message = p.peek_message(message);
    if (took_message) {
        if (message.type == MessageType::quit) {
            e.quit = true;
            e.exit_code = message.value;
            return false;
        }
        window_proc(e, message);
    }

    if (!took_message && progress_signature(e) == before) {
        p.wait_for_message(e.next_wake, e.next_wake_set);
    }
    return true;
}

int run_main_loop(Engine& e) {
    while (run_main_loop_pass(e)) {
    }
    return e.exit_code;
}

}  // namespace mirune
