#include "scenario/message_window.h"

#include <cstring>
#include <span>
#include <string>

#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "formats/sjis.h"
#include "graphics/blits.h"
#include "graphics/message_window_layout.h"
#include "graphics/screen_parts.h"
#include "graphics/surfaces.h"
#include "graphics/text.h"
#include "scenario/command_arguments.h"

namespace mirune {

namespace {

using namespace screen_parts;

namespace layout = message_layout;

void copy_to_window(Engine& e, const Rect& r) {
    show_rect(e, r);
}

void draw_name(Engine& e) {
    draw_text(e, layout::name_x, layout::name_y, yellow, bounded_text(e.speaker_name));
}

void draw_lines(Engine& e) {
    for (int i = 0; i < message_lines; ++i)
        draw_text(e, layout::text_x, layout::text_y + layout::line_pitch * i, white,
                  bounded_text(e.message_text[i]));
}

void draw_large_lines(Engine& e) {
    set_font_size(e, layout::large_text_size);
    draw_text(e, layout::text_x, layout::text_y, white, bounded_text(e.message_text[0]));
    draw_text(e, layout::text_x, layout::text_y + layout::large_line_pitch, white,
              bounded_text(e.message_text[1]));
    set_font_size(e, layout::text_size);
}

// --- The transcript: one line of UTF-8 for each text shown ---------------------------------

void transcribe_text(Engine& e, const char* kind, int line_count) {
    // Stays -1 when no line has text, and then only the kind and the name are written. Blank lines
    // after the last text are dropped, but one between texts keeps its place and its separator.
    int last = -1;  // the last line that holds text
    for (int i = 0; i < line_count; ++i)
        if (e.message_text[i][0] != 0) last = i;
    std::string line = std::string(kind) + " [" + sjis_to_utf8(bounded_text(e.speaker_name)) + "]";
    for (int i = 0; i <= last; ++i) {
        line += i == 0 ? " " : " | ";
        line += sjis_to_utf8(bounded_text(e.message_text[i]));
    }
    e.platform.transcript(line);
}

// Empty slots are left out but the numbers remain those of the slots: with only slots 1 and 3
// filled, the entries are numbered 1 and 3.
void transcribe_choices(Engine& e) {
    std::string line = "choices";
    bool first = true;
    for (int c = 0; c < choice_count; ++c) {
        if (e.choice_texts[c][0] == 0) continue;
        line += first ? " " : " | ";
        line += std::to_string(c + 1) + " " + sjis_to_utf8(bounded_text(e.choice_texts[c]));
        first = false;
    }
    e.platform.transcript(line);
}

// --- The button bar -----------------------------------------------------------------------

// The frame picture with its colour key over the screen surface (its pixels after the headers),
// or the part of it that lands inside `part`.
void draw_frame(Engine& e, const Rect& part = layout::window) {
    const Rect& r = layout::window;
    keyed_blit_part(e, std::span<const std::uint8_t>(e.kept_frame).subspan(54),
                    e.kept_frame_version, 1, r.x, r.y, r.w, r.h, part);
}

enum class BarButton { none, load, save, skip };

// A pass of the bar is due when more than this has passed since the last one.
constexpr std::uint32_t bar_interval_ms = 100;

int button_x(BarButton b) {
    switch (b) {
        case BarButton::load:
            return layout::load_button_x;
        case BarButton::save:
            return layout::save_button_x;
        case BarButton::skip:
            return layout::skip_button_x;
        case BarButton::none:
            break;
    }
    return 0;
}

// The button the pointer (y plus 4) is on, load, save and skip looked at in that order.
BarButton button_at(const Engine& e, int pointer_x, int pointer_y) {
    for (const BarButton b : {BarButton::load, BarButton::save, BarButton::skip}) {
        // A recollection scene cannot be loaded over or saved.
        if (e.recollection_on == 1 && b != BarButton::skip) continue;
        if (layout::button_box(button_x(b)).contains(pointer_x, pointer_y)) return b;
    }
    return BarButton::none;
}

// While the bar rested, its passes came every interval and a millisecond, each changing
// nothing: its clock moves on to the last of them before now.
void catch_up_resting_bar(Engine& e) {
    if (!e.bar_resting) return;
    constexpr std::uint32_t period = bar_interval_ms + 1;
    const std::uint32_t since = e.platform.now_ms() - e.bar_clock;
    if (since > 0) e.bar_clock += (since - 1) / period * period;
}

// The highlighted image of the button at bx, from the kept "pmeswinl": its rows 1 to 25 from
// the bottom, columns bx - 75 onward.
void put_highlight(Engine& e, int bx) {
    const KeptSheet sheet = kept_button_sheet(e);
    put_picture(e, e.screen_surface, bx, layout::button_y, layout::button_w, layout::button_h,
                bx - layout::load_button_x, 1, KeptSheet::lines, sheet.rows, sheet.header);
}

// A sub-screen opened from the bar: the menus stay greyed while it is shown.
void open_sub_screen(Engine& e, int mode) {
    enter_sub_screen(e, mode);
    grey_menus(e, true);
}

// The part of the bar whose presses are left to the bar: the pointer's rows 330 to 357 (y plus
// 4), from the load button to the end of the skip button.
bool on_bar_clicks(const Engine& e) {
    return layout::bar_clicks.contains(e.pointer_x, e.pointer_y);
}

// --- The window hidden and shown by the buttons ------------------------------------------

// The hidden window comes back, whole and at once: the choice list, or the text it showed.
void show_window_again(Engine& e) {
    e.window_hidden = window_hidden::shown;
    if (e.game_mode == mode::text_reveal) e.mode_step = 92;  // the reveal ends at its next due pass
    if (e.wait_kind == wait::choice) {
        draw_choices(e);
    } else {
        redraw_message(e, e.wait_kind);
    }
}

}  // namespace

void draw_window_frame(Engine& e) {
    set_brightness(e, layout::text_panel.x, layout::text_panel.y, layout::text_panel.w,
                   layout::text_panel.h, layout::panel_brightness);
    draw_frame(e);
}

void draw_message(Engine& e) {
    draw_window_frame(e);
    copy_to_window(e, layout::window);  // the reader sees the empty frame
    draw_name(e);
    draw_lines(e);
    copy_to_window(e, layout::name_cell);  // the name's cell; the lines come with the reveal
    e.window_hidden = window_hidden::shown;
    transcribe_text(e, "message", message_lines);
}

void draw_large_message(Engine& e) {
    draw_window_frame(e);
    copy_to_window(e, layout::window);
    draw_name(e);
    draw_large_lines(e);
    copy_to_window(e, layout::name_cell);
    e.window_hidden = window_hidden::shown;
    transcribe_text(e, "large", 2);
}

void redraw_message(Engine& e, int kind) {
    draw_window_frame(e);
    copy_to_window(e, layout::window);
    draw_name(e);
    if (kind == wait::click) {
        draw_lines(e);
    } else {
        draw_large_lines(e);
    }
    copy_to_window(e, layout::window);
    e.window_hidden = window_hidden::shown;
}

void draw_choices(Engine& e) {
    draw_window_frame(e);
    for (int c = 1; c <= choice_count; ++c)
        draw_text(e, layout::choice_x, layout::choice_y(c), white,
                  bounded_text(e.choice_texts[c - 1]));
    const int hovered = e.hovered_choice;
    if (hovered >= 1 && hovered <= choice_count)
        draw_text(e, layout::choice_x, layout::choice_y(hovered), yellow,
                  bounded_text(e.choice_texts[hovered - 1]));
    copy_to_window(e, layout::window);
    transcribe_choices(e);
}

void release_click_wait(Engine& e) {
    e.wait_kind = wait::none;
    e.speaker_name.fill(0);
}

void release_wait_by_click(Engine& e) {
    if (e.wait_kind == wait::click || e.wait_kind == wait::unused_click ||
        e.wait_kind == wait::large_click)
        release_click_wait(e);
}

bool press_stops_skipping(Engine& e) {
    if (e.skip_on != 1 || e.wait_kind == wait::choice) return false;
    e.skip_on = 0;
    e.click_latch = 0;
    return true;
}

bool message_window_left_down(Engine& e) {
    if (press_stops_skipping(e)) return true;
    if (e.window_hidden == window_hidden::by_right_button) {
        show_window_again(e);  // the press only shows the window again
        return true;
    }
    e.click_latch = 1;
    read_pointer(e);          // where the pointer is now, not where the message says
    return on_bar_clicks(e);  // the bar acts on the latch at its next pass
}

void message_window_right_down(Engine& e) {
    if (press_stops_skipping(e)) return;
    const bool toggles = e.game_mode == mode::click_wait || e.game_mode == mode::text_reveal ||
                         (e.game_mode == mode::story && e.wait_kind == wait::choice);
    if (!toggles) return;
    if (e.window_hidden == window_hidden::shown) {
        e.window_hidden = window_hidden::by_right_button;
        restore_window_area(e);  // the picture beneath comes back over window and text
    } else {
        show_window_again(e);
    }
}

Progress run_button_bar(Engine& e) {
    catch_up_resting_bar(e);
    const Point pointer = e.platform.pointer();
    const int pointer_x = pointer.x, pointer_y = pointer.y + pointer_y_offset;
    const BarButton hit = button_at(e, pointer_x, pointer_y);
    const bool changes = e.click_latch == 1 || e.bar_frame_overdrawn || pointer_x != e.pointer_x ||
                         pointer_y != e.pointer_y || button_x(hit) != e.bar_lit;
    const std::uint32_t now = e.platform.now_ms();
    if (!changes) {
        // A pass would draw what is there already: it only keeps its time.
        if (now > e.bar_clock + bar_interval_ms) e.bar_clock = now;
        e.bar_resting = true;
        return Progress::idle;
    }
    e.bar_resting = false;
    if (e.click_latch != 1 && !due(e, e.bar_clock, bar_interval_ms)) return Progress::idle;
    e.bar_clock = now;
    // Beside the bar's own highlight, which lies inside the strip, the frame is as the last pass
    // left it unless something else has drawn since.
    draw_frame(e, e.bar_frame_overdrawn ? layout::window : layout::button_strip);
    e.bar_frame_overdrawn = false;
    e.pointer_x = pointer_x;
    e.pointer_y = pointer_y;
    if (hit != BarButton::none) put_highlight(e, button_x(hit));
    e.bar_lit = button_x(hit);
    copy_to_window(e, layout::button_strip);

    if (e.click_latch != 1) return Progress::made;
    e.click_latch = 0;  // the bar takes every click, on a button or not
    switch (hit) {
        case BarButton::load:
            open_sub_screen(e, mode::load_screen);
            break;
        case BarButton::save:
            open_sub_screen(e, mode::save_screen);
            break;
        case BarButton::skip:
            if (e.skip_on == 0 && e.wait_kind != wait::choice) {
                e.skip_on = 1;
                release_click_wait(e);  // at once, as a click would
            }
            break;
        case BarButton::none:
            break;
    }
    return Progress::made;
}

void note_drawing_beside_bar(Engine& e) {
    catch_up_resting_bar(e);
    e.bar_resting = false;
    e.bar_frame_overdrawn = true;
}

bool start_skipping_at_message(Engine& e) {
    const bool at_message = e.game_mode == mode::story || e.game_mode == mode::click_wait ||
                            e.game_mode == mode::text_reveal || e.game_mode == mode::large_reveal;
    if (e.skip_on != 0 || !at_message || e.window_hidden != window_hidden::shown ||
        choice_list_waits(e))
        return false;
    e.skip_on = 1;
    if (e.game_mode == mode::click_wait) release_click_wait(e);
    return true;
}

bool choice_list_waits(const Engine& e) {
    return e.wait_kind == wait::choice;
}

// Reads the hovered choice and its text, so it must be called before either is changed. An index
// out of range writes nothing.
void transcribe_choice_taken(Engine& e) {
    const int c = e.hovered_choice;
    if (c < 1 || c > choice_count) return;
    e.platform.transcript("choice " + std::to_string(c) + " " +
                          sjis_to_utf8(bounded_text(e.choice_texts[c - 1])));
}

}  // namespace mirune
