/*
 * Asks a yes-or-no question over the current picture and carries out the answer. The first call,
 * at `mode_step` 0, darkens the box area and draws the question; later calls redraw the buttons
 * and look for a click. The mouse handler does no more than raise `click_latch`; the next poll
 * reads the pointer and decides which button was hit. Yes branches on `confirm_kind`, while No
 * goes back to the screen the question came from.
 */
#include "modes/confirm_box.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/mode_changes.h"
#include "engine/timing.h"
#include "graphics/blits.h"
#include "graphics/screen_parts.h"
#include "graphics/text.h"
#include "modes/confirm_kinds.h"
#include "modes/recollection.h"
#include "modes/save_screens.h"
#include "modes/title.h"
#include "savedata/save_operations.h"

namespace mirune {

namespace {

using namespace screen_parts;

constexpr Rect box_rect{390, 272, 192, 52};
constexpr Rect yes_rect{438, 302, 32, 16};
constexpr Rect no_rect{502, 302, 32, 16};
// Spans the whole width of the box, so both buttons (x 438 to 470 and 502 to 534) lie inside it
// and one `show_rect` covers them.
constexpr Rect button_strip{390, 302, 192, 16};

// Yes and No from the kept "pmeswinl": 32 by 16 from x 96 and 128, y 10 counted from the bottom.
void draw_buttons(Engine& e) {
    const KeptSheet sheet = kept_button_sheet(e);
    put_picture(e, e.screen_surface, yes_rect.x, yes_rect.y, 32, 16, 96, 10, KeptSheet::lines,
                sheet.rows, sheet.header);
    put_picture(e, e.screen_surface, no_rect.x, no_rect.y, 32, 16, 128, 10, KeptSheet::lines,
                sheet.rows, sheet.header);
}

bool pointer_in(const Engine& e, const HitBox& button) {
    return button.contains(e.pointer_x, e.pointer_y);
}

void open_box(Engine& e) {
    grey_menus(e, true);
    e.mode_step = 1;
    // A press latched before the box opened would otherwise count as an answer in the first poll.
    e.click_latch = 0;
    // The gallery and the recollection menu do not keep their picture in the work surface.
    if (e.previous_mode == mode::gallery || e.previous_mode == mode::recollection_menu)
        copy_rect(e, e.work_surface, e.screen_surface, box_rect);
    // Darkening comes after the copy above, so the kept pixels are the undimmed ones.
    set_brightness(e, box_rect.x, box_rect.y, box_rect.w, box_rect.h, 60);
    const std::string_view question(e.confirm_text.data(),
                                    strnlen(e.confirm_text.data(), e.confirm_text.size()));
    // The red copy goes first, 2 pixels right and 1 down; the white one drawn over it leaves it
    // showing as a shadow.
    draw_text(e, 410, 282, rgb(255, 0, 0), question);
    draw_text(e, 408, 281, rgb(255, 255, 255), question);
    draw_buttons(e);
    show_rect(e, box_rect);
}

void load_chosen_slot(Engine& e) {
    if (!reread_save_file(e, e.chosen_slot)) return;  // the box stays, its buttons working
    restore_slot(e, e.chosen_slot);
    e.pending_effect = effect::ordered_dissolve;  // it brings the rebuilt picture
    e.previous_mode = mode::story;
    sync_menu(e);
}

void overwrite_chosen_slot(Engine& e) {
    // A failed write returns before the slot panel is taken down and the mode changed, so the mode
    // stays on the confirmation box.
    if (!write_slot(e, e.chosen_slot, save_stamp_now(e))) return;
    take_down(e, slot_panel(save_panel_top));
    enter_mode(e, e.previous_mode);
}

// Every slot and every seen flag; the story in progress and the settings stay.
void erase_all_data(Engine& e) {
    erase_save_data(e);
    enter_mode(e, e.previous_mode);
}

void answer_yes(Engine& e) {
    switch (e.confirm_kind) {
        case confirm::load:
            load_chosen_slot(e);
            break;
        case confirm::overwrite:
            overwrite_chosen_slot(e);
            break;
        case confirm::return_to_title:
            go_to_title(e);
            break;
        case confirm::erase_all:
            erase_all_data(e);
            break;
        case confirm::return_to_recollection:
            go_to_recollection_menu(e);
            break;
        default:
            break;
    }
    take_down(e, box_rect);
    grey_menus(e, false);
}

void answer_no(Engine& e) {
    // Copied first because it picks the mode to return to and, after the mode change, how the
    // menus are treated; the field itself is cleared last.
    const int kind = e.confirm_kind;
    enter_mode(e, kind == confirm::load        ? mode::load_screen
                  : kind == confirm::overwrite ? mode::save_screen
                                               : e.previous_mode);
    e.click_latch = 0;
    take_down(e, box_rect);
    // The load and save screens keep the menus as they are (greyed, unless a failed Yes
    // enabled them).
    if (kind != confirm::load && kind != confirm::overwrite) {
        grey_menus(e, false);
    } else {
        e.platform.menu_changed(e.main_menu);
    }
    e.confirm_kind = confirm::none;
}

Progress poll_box(Engine& e) {
    // Without a click the buttons are refreshed about every 100 ms; a latched click skips the
    // wait.
    if (e.click_latch != 1 && !due(e, e.pace_clock, 100)) return Progress::idle;
    e.pace_clock = e.platform.now_ms();
    read_pointer(e);
    // Fresh buttons are needed on each pass: inverting an already inverted image would turn the
    // highlight off again.
    draw_buttons(e);
    const struct {
        Rect image;
        HitBox hit;
    } buttons[] = {{yes_rect, confirm_yes_box}, {no_rect, confirm_no_box}};
    for (const auto& button : buttons)
        if (pointer_in(e, button.hit))
            bit_blt(e, e.screen_surface, button.image.x, button.image.y, button.image.w,
                    button.image.h, nullptr, 0, 0, RasterOp::invert);
    show_rect(e, button_strip);

    if (e.click_latch != 1) return Progress::made;
    // Cleared before the answer is looked up, so a click outside both buttons is used up and the
    // box goes on asking.
    e.click_latch = 0;
    if (pointer_in(e, confirm_yes_box)) {
        answer_yes(e);
    } else if (pointer_in(e, confirm_no_box)) {
        answer_no(e);
    }
    return Progress::made;
}

}  // namespace

void set_confirm_text(Engine& e, std::string_view utf8) {
    const std::string question = sjis(utf8);
    e.confirm_text.fill(0);
    // At most size - 1 bytes are copied over the zero fill, so a longer question is cut and a
    // terminating NUL remains.
    const std::size_t n = std::min(question.size(), e.confirm_text.size() - 1);
    std::copy_n(question.begin(), n, e.confirm_text.begin());
}

Progress run_confirm_box(Engine& e) {
    if (e.mode_step == 0) {
        open_box(e);
        return Progress::made;
    }
    return poll_box(e);
}

// The position is not taken here: `poll_box` reads the pointer when it handles the latch.
bool confirm_box_left_down(Engine& e) {
    if (e.game_mode != mode::confirm_box) return false;
    e.click_latch = 1;
    return true;
}

}  // namespace mirune
