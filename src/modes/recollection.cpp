#include "modes/recollection.h"

#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/mode_changes.h"
#include "scenario/script_files.h"

namespace mirune {

void go_to_recollection_menu(Engine& e) {
    e.music_track = 0;
    e.music_request = 11;
    jump_to_label(e, "101-11");
    enter_mode(e, mode::recollection_menu);
    e.click_latch = 0;
    e.window_hidden = 0;
    e.wait_kind = wait::none;
    e.recollection_on = 0;
    sync_menu(e);
}

Progress run_recollection_menu(Engine& e) {
    (void)e;  // the screen is being built
    return Progress::idle;
}

}  // namespace mirune
