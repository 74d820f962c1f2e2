/*
 * Asks a yes-or-no question over the current picture and carries out the answer, one step per
 * call. The first step paints the box and moves mode_step to 1; later steps track the pointer,
 * highlight the button under it and wait for click_latch. Yes runs the action chosen by
 * confirm_kind, No goes back to where the question was asked. What must last between calls lives
 * in the Engine.
 */
#include "savedata/confirm_box.h"

#include <cstring>
#include <span>

#include "graphics/blits.h"
#include "graphics/text.h"
#include "savedata/save_operations.h"
#include "savedata/screen_parts.h"
#include "scenario/interpreter.h"
#include "scenario/script_files.h"
#include "engine/menu.h"
#include "engine/timing.h"

namespace mirune {

namespace {

using namespace screen_parts;

constexpr Rect box_rect{390, 272, 192, 52};
constexpr Rect yes_rect{438, 302, 32, 16};
constexpr Rect no_rect{502, 302, 32, 16};
constexpr Rect button_strip{390, 302, 192, 16};
constexpr Rect save_panel{20, 60, 200, 260};

enum Kind { load = 1, overwrite = 2, return_to_title = 3, erase_all = 4, return_to_recollection = 5 };

// Yes and No from the kept "pmeswinl": 32 by 16 from x 96 and 128, y 10 counted from the bottom.
void draw_buttons(Engine& e) {
    // The kept bytes are a whole BMP file: 14 bytes of file header, the 40-byte info header, the
    // rest from 54. They must be loaded, since subspan does not check its range.
    const std::span<const std::uint8_t> kept(e.kept_buttons);
    const BitmapInfoHeader header = BitmapInfoHeader::read(kept.subspan(14, 40));
    put_picture(e, e.screen_surface, yes_rect.x, yes_rect.y, 32, 16, 96, 10, 27, kept.subspan(54), header);
    put_picture(e, e.screen_surface, no_rect.x, no_rect.y, 32, 16, 128, 10, 27, kept.subspan(54), header);
}

// The edges do not count, and the area is 20 high although the button is drawn 16 high: Yes takes
// x 439 to 469 and y 303 to 321.
bool pointer_in(const Engine& e, const Rect& button) {
    return e.pointer_x > button.x && e.pointer_x < button.x + button.w && e.pointer_y > button.y &&
           e.pointer_y < button.y + 20;
}

void open_box(Engine& e) {
    grey_menus(e, true);
    e.mode_step = 1;
    // Drops the click that led here, which would otherwise count as an answer.
    e.click_latch = 0;
    // The gallery and the recollection menu do not keep their picture in the work surface.
    if (e.previous_mode == 7 || e.previous_mode == 8) copy_rect(e, e.work_surface, e.screen_surface, box_rect);
    set_brightness(e, box_rect.x, box_rect.y, box_rect.w, box_rect.h, 60);
    // strnlen stops at the end of the buffer, so a text that fills it needs no terminator.
    const std::string_view question(e.confirm_text.data(), strnlen(e.confirm_text.data(), e.confirm_text.size()));
    draw_text(e, 410, 282, rgb(255, 0, 0), question);
    draw_text(e, 408, 281, rgb(255, 255, 255), question);
    draw_buttons(e);
    show_rect(e, box_rect);
}

void load_chosen_slot(Engine& e) {
    if (reread_save_file(e, e.chosen_slot) == 1) return;  // the box stays, its buttons working
    restore_slot(e, e.chosen_slot);
    e.pending_effect = 6;  // the ordered dissolve brings the rebuilt picture
    e.previous_mode = 0;
    sync_menu(e);
}

void overwrite_chosen_slot(Engine& e) {
    if (write_slot(e, e.chosen_slot, save_stamp_now(e)) == 1) return;
    take_down(e, save_panel);
    e.mode_step = 0;
    e.game_mode = e.previous_mode;
}

void go_to_title(Engine& e) {
    e.music_track = 0;
    e.music_request = 11;
    reset_engine_state(e);
    jump_to_label(e, "101-11");
    e.game_mode = 4;
    e.mode_step = 0;
    e.click_latch = 0;
    e.mode_clock = e.platform.now_ms() + 13000;  // the title shows its menu at once
}

// Every slot and every seen flag; the story in progress and the settings stay.
void erase_all_data(Engine& e) {
    e.cg_seen.fill(0);
    e.save_image.fill(0);
    write_system_record(e, 0);
    e.game_mode = e.previous_mode;
    e.mode_step = 0;
}

void go_to_recollection_menu(Engine& e) {
    // Unlike go_to_title, this does not call reset_engine_state, so the fields that matter are
    // cleared one by one.
    e.music_track = 0;
    e.music_request = 11;
    jump_to_label(e, "101-11");
    e.game_mode = 8;
    e.mode_step = 0;
    e.click_latch = 0;
    e.window_hidden = 0;
    e.wait_kind = 0;
    e.recollection_on = 0;
    sync_menu(e);
}

void answer_yes(Engine& e) {
    switch (e.confirm_kind) {
        case load: load_chosen_slot(e); break;
        case overwrite: overwrite_chosen_slot(e); break;
        case return_to_title: go_to_title(e); break;
        case erase_all: erase_all_data(e); break;
        case return_to_recollection: go_to_recollection_menu(e); break;
        default: break;
    }
    // Reached whatever the action returned; after a failed load or save the mode and step are
    // unchanged, so polling goes on.
    take_down(e, box_rect);
    grey_menus(e, false);
}

void answer_no(Engine& e) {
    const int kind = e.confirm_kind;
    // For a load or an overwrite, previous_mode is the mode beneath that screen, where a finished
    // save returns; No goes back to the screen itself, 5 or 6.
    e.game_mode = kind == load ? 5 : kind == overwrite ? 6 : e.previous_mode;
    e.mode_step = 0;
    e.click_latch = 0;
    take_down(e, box_rect);
    // The load and save screens keep the menus as they are (greyed, unless a failed Yes
    // enabled them).
    if (kind != load && kind != overwrite) e.main_menu.title_greyed.fill(false);
    e.platform.menu_changed(e.main_menu);
    e.confirm_kind = 0;
}

void poll_box(Engine& e) {
    // Without a click the buttons are refreshed at most every 100 ms; a click is handled at once.
    if (e.click_latch != 1 && !due(e, e.pace_clock, 100)) return;
    e.pace_clock = e.platform.now_ms();
    read_pointer(e);
    // Repainted before the highlight, because inverting an already inverted button would turn it
    // back.
    draw_buttons(e);
    for (const Rect& button : {yes_rect, no_rect})
        if (pointer_in(e, button))
            bit_blt(e, e.screen_surface, button.x, button.y, button.w, button.h, nullptr, 0, 0, RasterOp::invert);
    show_rect(e, button_strip);

    if (e.click_latch != 1) return;
    // Used up even when it hits neither button, so a click elsewhere leaves the box open.
    e.click_latch = 0;
    if (pointer_in(e, yes_rect)) {
        answer_yes(e);
    } else if (pointer_in(e, no_rect)) {
        answer_no(e);
    }
}

}  // namespace

void run_confirm_box(Engine& e) {
    if (e.mode_step == 0) {
        open_box(e);
        return;
    }
    poll_box(e);
}

}  // namespace mirune
