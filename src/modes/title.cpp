#include "modes/title.h"

#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "scenario/interpreter.h"
#include "scenario/script_files.h"

namespace mirune {

void go_to_title(Engine& e) {
    e.music_track = 0;
    e.music_request = 11;
    reset_engine_state(e);
    jump_to_label(e, "101-11");
    enter_mode(e, mode::title);
    e.click_latch = 0;
    e.mode_clock = title_menu_at_once(e);
}

Progress run_title(Engine& e) {
    (void)e;  // the screen is being built
    return Progress::idle;
}

}  // namespace mirune
