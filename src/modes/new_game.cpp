#include "modes/new_game.h"

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/timing.h"
#include "graphics/picture_loader.h"
#include "graphics/screen_parts.h"
#include "graphics/surfaces.h"
#include "scenario/script_files.h"

namespace mirune {

namespace {

using screen_parts::copy_rect;

constexpr std::uint32_t refresh_interval = 100;

// The highlight sheet "pclasswk": three cells of 172 by 130 stacked from the top, 390 lines.
constexpr int cell_w = 172;
constexpr int cell_h = 130;
constexpr int sheet_lines = 390;
// Cell k's lower-left corner, counted from the bottom of the sheet.
constexpr int cell_bottom_row(int cell) {
    return 260 - 130 * cell;
}

constexpr std::int32_t biology = 3;  // the subject whose highlight goes onto the work surface too

void draw_cell(Engine& e, Surface& target, const NewGameArea& a) {
    put_picture(e, target, a.cell_x, a.cell_y, cell_w, cell_h, 0, cell_bottom_row(a.cell),
                sheet_lines);
}

// The story of the subject begins; the picture with its highlight stays in the window until the
// script draws something else.
void start_story(Engine& e, const NewGameArea& a) {
    enter_mode(e, mode::story);
    jump_to_label(e, a.label);
    e.click_latch = 0;
    if (a.subject == biology) {
        draw_cell(e, e.work_surface, a);
        copy_rect(e, e.screen_surface, e.work_surface, {a.cell_x, a.cell_y, cell_w, cell_h});
    }
    present_screen(e);
    e.subject = a.subject;
}

}  // namespace

void prepare_new_game(Engine& e) {
    enter_mode(e, mode::new_game);
    load_picture(e, "pclass");
    put_picture(e, e.work_surface, 0, 0, screen_w, screen_h, 0, 0, screen_h);
    copy_rect(e, e.screen_surface, e.work_surface, {0, 0, screen_w, screen_h});
    load_picture(e, "pclasswk");
    e.pending_effect = effect::vertical_blinds;  // brings the screen in
}

Progress run_new_game(Engine& e) {
    Platform& p = e.platform;
    NewGameState& s = e.new_game;
    if (e.mode_step == 0) {
        s.refresh_clock = p.now_ms();
        e.click_latch = 0;
        e.mode_step = 1;
        return Progress::made;
    }
    if (!due(e, s.refresh_clock, refresh_interval) && e.click_latch != 1) return Progress::idle;

    s.refresh_clock = p.now_ms();
    screen_parts::read_pointer(e);
    copy_rect(e, e.screen_surface, e.work_surface, {0, 0, screen_w, screen_h});
    for (const NewGameArea& a : new_game_areas) {
        if (!a.box.contains(e.pointer_x, e.pointer_y)) continue;
        if (a.cell >= 0) draw_cell(e, e.screen_surface, a);
        if (e.click_latch != 1) break;
        if (a.label != nullptr) {
            start_story(e, a);
            return Progress::made;
        }
        enter_mode(e, mode::title);  // the title starts at its phase 0
        e.subject = 0;
        break;
    }
    e.click_latch = 0;
    present_screen(e);
    return Progress::made;
}

}  // namespace mirune
