#include "modes/mode_machine.h"

#include <array>

#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "formats/script_grammar.h"
#include "graphics/blits.h"
#include "graphics/message_window_layout.h"
#include "graphics/surfaces.h"
#include "modes/confirm_box.h"
#include "modes/gallery.h"
#include "modes/new_game.h"
#include "modes/opening.h"
#include "modes/recollection.h"
#include "modes/save_screens.h"
#include "modes/staff_roll.h"
#include "modes/title.h"
#include "resources/icons.h"
#include "scenario/message_window.h"

namespace mirune {

namespace {

// --- Mode 1: the click wait and its indicator -------------------------------------------------

constexpr std::array<int, 10> short_gag{115, 116, 117, 118, 117, 118, 116, 119, 124, 125};
constexpr std::array<int, 12> long_gag{115, 116, 117, 118, 117, 118, 120, 121, 122, 123, 124, 125};

// The icon of a frame: the arrow pumps in three positions, with a short gag after the first
// 60 frames and a long one at the end of the round.
int click_wait_icon(int step) {
    if (step >= 61 && step <= 70) return short_gag[std::size_t(step - 61)];
    if (step >= 361 && step <= 372) return long_gag[std::size_t(step - 361)];
    return 112 + (step - 1) % 3;
}

constexpr int icon_x = 110;
constexpr int icon_y = 410;

Progress run_click_wait(Engine& e) {
    Platform& p = e.platform;
    if (e.skip_on == 1) {  // skipping: no indicator, and every wait ends by itself
        if (!due(e, e.skip_clock, 49)) return Progress::idle;  // 50 ms after the last one ended
        e.skip_clock = p.now_ms();
        if (e.wait_kind == wait::click || e.wait_kind == wait::large_click) release_click_wait(e);
        enter_mode(e, mode::story);
        return Progress::made;
    }
    Progress started = Progress::idle;
    if (e.mode_step == 0) {
        e.anim_clock = p.now_ms();
        e.mode_step = 1;
        started = Progress::made;
    }
    if (!due(e, e.anim_clock, 400)) return started;
    e.anim_clock = p.now_ms();
    if (e.window_hidden == window_hidden::shown) {
        IconImage icon;
        if (load_icon(click_wait_icon(e.mode_step), icon))
            draw_icon(e.screen_surface, icon_x, icon_y, icon);
        bit_blt(e, e.window_surface, icon_x, icon_y, 32, 32, &e.screen_surface, icon_x, icon_y,
                RasterOp::copy);
        // The icon never stays in the screen surface: its square gets the dimmed panel back.
        set_brightness(e, icon_x, icon_y, 32, 32, 60);
    }
    // While the window is hidden nothing is drawn, but the frames still count.
    ++e.mode_step;
    if (e.mode_step == 71) e.mode_step = 91;
    if (e.mode_step == 373) e.mode_step = 1;
    return Progress::made;
}

// --- Mode 3: the timed wait ----------------------------------------------------------------------

Progress run_timed_wait(Engine& e) {
    const std::uint32_t now = e.platform.now_ms();
    if (e.wait_clock == 0) e.wait_clock = now;
    // The time gone by since the last tick, so that a second across the wrap of the counter
    // lasts a second too.
    if (now - e.wait_clock <= 1000) {
        note_wake(e, e.wait_clock + 1001);
        return Progress::idle;
    }
    e.wait_clock = now;
    --e.mode_step;
    // A count of zero or less would never reach zero: such a wait ends at its first second.
    if (e.mode_step <= 0) {
        enter_mode(e, mode::story);
    }
    return Progress::made;
}

// --- Modes 10 and 12: the text reveal ------------------------------------------------------------

struct RevealShape {
    int lines;      // lines of the message
    int cell;       // cell size, square
    int line_step;  // distance of the lines
    int pace;       // ms a cell at Normal Speed (text speed 2) ...
    int held;       // ... less this while the left button is held
};

constexpr RevealShape text_reveal{message_lines, message_layout::text_size,
                                  message_layout::line_pitch, 50, 45};
constexpr RevealShape large_reveal{grammar::large_lines, message_layout::large_text_size,
                                   message_layout::large_line_pitch, 60, 50};

Progress run_text_reveal(Engine& e, const RevealShape& shape) {
    Platform& p = e.platform;
    // Paused while the window is hidden.
    if (e.window_hidden != window_hidden::shown) return Progress::idle;
    if (e.skip_on == 1 || e.text_speed == text_speed::high) {  // the whole text at once
        const Rect& r = message_layout::text_area;
        bit_blt(e, e.window_surface, r.x, r.y, r.w, r.h, &e.screen_surface, r.x, r.y,
                RasterOp::copy);
        enter_mode(e, mode::click_wait);
        return Progress::made;
    }
    Progress started = Progress::idle;
    if (e.mode_step == 0) {  // a hold of the button from before does not speed this one up
        e.click_latch = 0;
        e.mode_clock = p.now_ms();
        e.mode_step = 1;
        started = Progress::made;
    }
    // A text speed of 0 (what a first run's zero save file gives) makes the pacing negative:
    // the next cell is due at once, on every pass. Taken as unsigned it would instead never
    // fall due while the counter is below 50 ms.
    const int pacing = shape.pace * e.text_speed - shape.held * e.click_latch - shape.pace;
    if (pacing >= 0 && !due(e, e.mode_clock, static_cast<std::uint32_t>(pacing))) return started;
    e.mode_clock = p.now_ms();

    int column = (e.mode_step - 1) % 23;
    int line = (e.mode_step - 1) / 23;
    if (line < message_lines && e.message_text[std::size_t(line)][std::size_t(2 * column)] == 0) {
        ++line;  // the rest of this line is empty: on to the next one
        column = 0;
        e.mode_step = 23 * line;
    }
    if (line >= shape.lines) {
        e.click_latch = 0;
        enter_mode(e, mode::click_wait);
        return Progress::made;
    }
    const int x = message_layout::text_x + shape.cell * column;
    const int y = message_layout::text_y + shape.line_step * line;
    bit_blt(e, e.window_surface, x, y, shape.cell, shape.cell, &e.screen_surface, x, y,
            RasterOp::copy);
    ++e.mode_step;
    return Progress::made;
}

// --- Modes 5 and 6: the load and save screens ------------------------------------------------

// After the screen's step: a screen that set the mode to 0 has closed, and the mode it was
// opened from comes back.
Progress return_from_sub_screen(Engine& e, std::int32_t screen, Progress progress) {
    if (e.game_mode != mode::story) return progress;
    enter_mode(e, e.previous_mode);
    e.click_latch = 0;
    // A title menu that is returned to shows its menu at once.
    if (screen == mode::load_screen) e.mode_clock = title_menu_at_once(e);
    return Progress::made;
}

}  // namespace

Progress run_mode_step(Engine& e) {
    switch (e.game_mode) {
        case mode::click_wait:
            return run_click_wait(e);
        case mode::opening:
            return run_opening(e);
        case mode::timed_wait:
            return run_timed_wait(e);
        case mode::title:
            return run_title(e);
        case mode::load_screen:
            return return_from_sub_screen(e, mode::load_screen, run_load_screen(e));
        case mode::save_screen:
            return return_from_sub_screen(e, mode::save_screen, run_save_screen(e));
        case mode::gallery:
            return run_gallery(e);
        case mode::recollection_menu:
            return run_recollection_menu(e);
        case mode::staff_roll:
            return run_staff_roll(e);
        case mode::text_reveal:
            return run_text_reveal(e, text_reveal);
        case mode::confirm_box:
            return run_confirm_box(e);
        case mode::large_reveal:
            return run_text_reveal(e, large_reveal);
        case mode::new_game:
            return run_new_game(e);
        default:  // the story, and shutting down
            return Progress::idle;
    }
}

bool mode_left_down(Engine& e) {
    if (e.game_mode == mode::load_screen || e.game_mode == mode::save_screen ||
        e.game_mode == mode::text_reveal)
        return true;
    if (e.game_mode == mode::click_wait) {
        enter_mode(e, mode::story);
        e.click_latch = 0;
        release_wait_by_click(e);
        return true;
    }
    return false;
}

void mode_pointer_moved(Engine& e) {
    if (e.game_mode == mode::title) e.idle_clock = e.platform.now_ms();
}

}  // namespace mirune
