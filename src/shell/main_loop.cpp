#include "shell/main_loop.h"

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "graphics/fades.h"
#include "graphics/pattern_transitions.h"
#include "modes/mode_machine.h"
#include "music/cd_audio.h"
#include "scenario/interpreter.h"
#include "scenario/message_window.h"
#include "shell/pad_map.h"
#include "shell/window_proc.h"

namespace mirune {

namespace {

// A pass, after what the desktop does first: the reading comforts, then the held skip key.
bool run_pass(Engine& e, HeldSkip* held_skip, ReadingComforts* comforts) {
    Platform& p = e.platform;
    e.next_wake_set = false;
    Progress progress = comforts ? comforts->before_pass() : Progress::idle;
    if (held_skip) {
        bool skip_held = p.skip_key_held() || pad_skip_held(p);
        if (comforts) skip_held = comforts->skip_key_counts(skip_held);
        progress |= run_held_skip(e, *held_skip, skip_held);
    }
    // Whatever a step beside the button bar did may have drawn over the message window's frame
    // (the polls draw nothing).
    if (progress == Progress::made) note_drawing_beside_bar(e);

    // 1. The polls, while the game is not shutting down.
    if (e.game_mode != mode::shutting_down) {
        progress |= poll_music_when_due(e);
        if (e.game_mode != mode::shutting_down && e.pending_effect == effect::none &&
            due(e, e.menu_clock, 300)) {
            e.menu_clock = p.now_ms();
            update_menu_bar(e);
        }
    }

    // 2. The button bar, while the story waits for a click or a choice with the window shown.
    if (e.pending_effect == effect::none && e.batch_on == 0 &&
        e.window_hidden == window_hidden::shown &&
        (e.skip_on == 0 || (e.skip_on == 1 && e.wait_kind == wait::choice)) &&
        (e.game_mode == mode::click_wait ||
         (e.game_mode == mode::story && e.wait_kind == wait::choice))) {
        progress |= run_button_bar(e);
    }

    // 3. The mode machine, always.
    Progress beside_bar = run_mode_step(e);

    // 4. The interpreter, when nothing is awaited.
    if (e.wait_kind == wait::none && e.game_mode < mode::opening &&
        (e.pending_effect == effect::none || e.batch_on == 1)) {
        beside_bar |= run_script_step(e);
    }

    // 5. The pending transition, run to its end.
    if (e.pending_effect != effect::none && e.batch_on == 0) {
        if (e.pending_effect <= effect::last_fade) {
            run_fade(e, 0, 0, screen_w, screen_h, effect::fade_kind(e.pending_effect));
        } else {
            run_pattern_transition(e, e.pending_effect);
        }
        beside_bar = Progress::made;
    }

    // 6. At most one message.
    Message message;
    if (p.peek_message(message)) {
        if (message.type == MessageType::quit) {
            e.quit = true;
            e.exit_code = message.value;
            return false;
        }
        if (!comforts || !comforts->take_message(message)) window_proc(e, message);
        beside_bar = Progress::made;
    }
    if (beside_bar == Progress::made) note_drawing_beside_bar(e);
    progress |= beside_bar;

    // Nothing moved: sleep until a message comes or the earliest step falls due.
    if (progress == Progress::idle) p.wait_for_message(e.next_wake, e.next_wake_set);
    return true;
}

}  // namespace

bool run_main_loop_pass(Engine& e) {
    return run_pass(e, nullptr, nullptr);
}

bool run_main_loop_pass(Engine& e, HeldSkip& held_skip) {
    return run_pass(e, &held_skip, nullptr);
}

bool run_main_loop_pass(Engine& e, HeldSkip& held_skip, ReadingComforts& comforts) {
    return run_pass(e, &held_skip, &comforts);
}

int run_main_loop(Engine& e, const ReadingOptions& options) {
    HeldSkip held_skip;
    ReadingComforts comforts(e, options);
    while (run_main_loop_pass(e, held_skip, comforts)) {
    }
    return e.exit_code;
}

}  // namespace mirune
