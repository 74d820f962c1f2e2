#include "modes/save_screens.h"

#include <cstdio>
#include <cstring>

#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/timing.h"
#include "formats/little_endian.h"
#include "formats/save_records.h"
#include "graphics/blits.h"
#include "graphics/screen_parts.h"
#include "graphics/text.h"
#include "modes/confirm_box.h"
#include "modes/confirm_kinds.h"
#include "savedata/save_operations.h"

namespace mirune {

namespace {

using namespace screen_parts;

enum class SlotScreen { load, save };

int panel_top(const Engine& e, SlotScreen screen) {
    return slot_panel_top(screen == SlotScreen::load ? mode::load_screen : mode::save_screen,
                          e.previous_mode);
}

// The name of a slot's subject in Shift-JIS: "？？", "体育", "美術", "生物". A subject that no
// new game gives is shown as unknown.
const char* subject_name(std::int32_t subject) {
    constexpr const char* names[] = {"\x81\x48\x81\x48", "\x91\xcc\x88\xe7", "\x94\xfc\x8f\x70",
                                     "\x90\xb6\x95\xa8"};
    return names[subject >= 0 && subject <= 3 ? subject : 0];
}

void build_slot_rows(Engine& e) {
    for (int k = 0; k < save_slot_count; ++k) {
        const std::uint8_t* record = e.save_image.data() + slot_record_offset(k);
        char* row = e.slot_rows[std::size_t(k)].data();
        const std::uint8_t* stamp = record + 21;
        if (stamp[0] == 0) {
            std::snprintf(row, slot_row_size, "%02d      No Data", k + 1);
            continue;
        }
        // The stamp's own field bounds it, terminated or not.
        const int stamp_length =
            static_cast<int>(strnlen(reinterpret_cast<const char*>(stamp), save_stamp_bytes));
        const auto subject = static_cast<std::int32_t>(read_u32(record + 4));
        std::snprintf(row, slot_row_size, "%02d %s %.*s", k + 1, subject_name(subject),
                      stamp_length, reinterpret_cast<const char*>(stamp));
    }
}

// The row whose band holds the pointer, or -1.
int hovered_row(const Engine& e, int y) {
    for (int k = 0; k < save_slot_count; ++k)
        if (slot_row_box(y, k).contains(e.pointer_x, e.pointer_y)) return k;
    return -1;
}

bool exit_highlighted(const Engine& e, int y) {
    return exit_highlight_box(y).contains(e.pointer_x, e.pointer_y);
}
bool exit_clicked(const Engine& e, int y) {
    return exit_click_box(y).contains(e.pointer_x, e.pointer_y);
}

void open_screen(Engine& e, SlotScreen screen) {
    const int y = panel_top(e, screen);
    e.click_latch = 0;
    e.mode_step = 1;
    build_slot_rows(e);
    set_brightness(e, 20, y, 200, 260, 60);
    draw_text(e, 40, y + 10, green,
              sjis(screen == SlotScreen::load ? " Ｄａｔａ Ｌｏａｄ" : " Ｄａｔａ Ｓａｖｅ"));
    draw_text(e, 88, y + 230, yellow, sjis("ｅｘｉｔ"));
    show_rect(e, slot_panel(y));
}

// Leaves the screen for the mode it was opened from; the title brings back its own picture.
void close_screen(Engine& e, SlotScreen screen) {
    const int y = panel_top(e, screen);
    if (!(screen == SlotScreen::load && e.previous_mode == mode::title))
        take_down(e, slot_panel(y));
    enter_mode(e, mode::story);
    grey_menus(e, false);
}

void ask(Engine& e, std::string_view question, int kind, int slot) {
    set_confirm_text(e, question);
    e.confirm_kind = kind;
    e.chosen_slot = slot;
    // `previous_mode` stays, so that the box can return past the screen.
    enter_mode(e, mode::confirm_box);
}

void act_on_row(Engine& e, SlotScreen screen, int k) {
    const bool used = slot_used(e, k);
    if (screen == SlotScreen::load) {
        if (used) ask(e, "データを呼び出します", confirm::load, k);
        return;  // an empty slot has nothing to load
    }
    if (used) {
        ask(e, "データを上書きします", confirm::overwrite, k);
        return;
    }
    // An empty slot is saved into at once; after a failure the screen stays as it was.
    if (write_slot(e, k, save_stamp_now(e))) close_screen(e, screen);
}

Progress poll_screen(Engine& e, SlotScreen screen) {
    if (e.click_latch != 1 && !due(e, e.pace_clock, 100)) return Progress::idle;
    e.pace_clock = e.platform.now_ms();
    read_pointer(e);
    const int y = panel_top(e, screen);
    const int hovered = hovered_row(e, y);

    for (int k = 0; k < save_slot_count; ++k)
        draw_text(e, 30, y + 30 + 20 * k, k == hovered ? yellow : white,
                  e.slot_rows[std::size_t(k)].data());
    draw_text(e, 88, y + 230, exit_highlighted(e, y) ? yellow : magenta, sjis("ｅｘｉｔ"));
    show_rect(e, {30, y + 30, 180, 200});
    show_rect(e, {88, y + 230, 64, 16});

    if (e.click_latch != 1) return Progress::made;
    e.click_latch = 0;
    if (exit_clicked(e, y)) {
        close_screen(e, screen);
    } else if (hovered >= 0) {
        act_on_row(e, screen, hovered);
    }
    return Progress::made;
}

Progress run_slot_screen(Engine& e, SlotScreen screen) {
    if (e.mode_step == 0) {
        open_screen(e, screen);  // the first poll follows when it is due
        return poll_screen(e, screen) | Progress::made;
    }
    return poll_screen(e, screen);
}

}  // namespace

Progress run_load_screen(Engine& e) {
    return run_slot_screen(e, SlotScreen::load);
}

Progress run_save_screen(Engine& e) {
    return run_slot_screen(e, SlotScreen::save);
}

}  // namespace mirune
