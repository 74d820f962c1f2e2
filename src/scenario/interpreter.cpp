#include "scenario/interpreter.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/mode_changes.h"
#include "engine/music_requests.h"
#include "engine/settings.h"
#include "formats/script_grammar.h"
#include "formats/sjis.h"
#include "graphics/picture_loader.h"
#include "graphics/surfaces.h"
#include "scenario/command_arguments.h"
#include "scenario/message_window.h"
#include "scenario/picture_commands.h"
#include "scenario/questions.h"
#include "scenario/script_files.h"

namespace mirune {

namespace {

constexpr std::uint8_t cr = grammar::cr;
// The speaker name holds at most 11 bytes and its terminator in its 12-byte buffer.
constexpr std::size_t speaker_name_max = speaker_name_size - 1;

// "回想モードを終了します。" in Shift-JIS: the closing line of a recollection scene.
constexpr char recollection_end_text[] =
    "\x89\xf1\x91\x7a\x83\x82\x81\x5b\x83\x68\x82\xf0\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7"
    "\x81\x42";

void clear_message_text(Engine& e) {
    for (auto& line : e.message_text) line.fill(0);
}

// Cuts the text into `lines` lines of `line_bytes` bytes each; a closing mark that would begin
// the next line is kept at the end of this one instead. Text beyond the lines is dropped.
void lay_out_message(Engine& e, const Token& text, int lines, int line_bytes) {
    clear_message_text(e);
    std::size_t p = 0;
    for (int i = 0; i < lines; ++i) {
        auto& line = e.message_text[static_cast<std::size_t>(i)];
        std::memcpy(line.data(), text.data() + p, static_cast<std::size_t>(line_bytes));
        p += static_cast<std::size_t>(line_bytes);
        const auto lead = static_cast<std::uint8_t>(text[p]);
        const auto trail = static_cast<std::uint8_t>(text[p + 1]);
        if (grammar::is_closing_mark(lead, trail)) {
            line[static_cast<std::size_t>(line_bytes)] = text[p];
            line[static_cast<std::size_t>(line_bytes) + 1] = text[p + 1];
            p += grammar::closing_mark_bytes;
        }
    }
}

// The text of a message, up to CR, in a zero-filled buffer.
void read_message_text(Engine& e, Token& text) {
    text.fill(0);
    read_token(e, text, cr);
}

// `name` as the speaker name; a name longer than the buffer keeps its whole characters only.
void set_speaker_name(Engine& e, std::string_view name) {
    std::size_t kept = 0;
    while (kept < name.size()) {
        const std::size_t width = is_sjis_lead_byte(static_cast<std::uint8_t>(name[kept])) ? 2 : 1;
        if (kept + width > speaker_name_max) break;
        kept = std::min(kept + width, name.size());
    }
    e.speaker_name.fill(0);
    std::memcpy(e.speaker_name.data(), name.data(), kept);
}

// The speaker name up to `delimiter`.
void read_speaker_name(Engine& e, std::uint8_t delimiter) {
    Token name{};
    read_token(e, name, delimiter);
    set_speaker_name(e, token_text(name));
}

void show_message(Engine& e) {
    Token text;
    read_message_text(e, text);
    lay_out_message(e, text, grammar::message_lines, grammar::message_line_bytes);
    draw_message(e);
    e.wait_kind = wait::click;
    enter_mode(e, mode::text_reveal);
}

void show_large_message(Engine& e) {
    Token text;
    read_message_text(e, text);
    lay_out_message(e, text, grammar::large_lines, grammar::large_line_bytes);
    draw_large_message(e);
    e.wait_kind = wait::large_click;
    enter_mode(e, mode::large_reveal);
}

// --- The commands. Each is called with `script_pos` on its command byte. ------------------

void run_comment_line(Engine& e) {  // "$" text CR
    advance_script(e, 1);
    Token text;
    read_token(e, text, cr);
}

void run_comment_span(Engine& e) {  // "(" text ")"
    advance_script(e, 1);
    Token text;
    read_token(e, text, grammar::comment_span_end);
}

void run_message(Engine& e) {  // '"' text CR
    advance_script(e, 1);
    show_message(e);
}

void run_named_message(Engine& e) {  // "!" name '"' text CR
    advance_script(e, 1);
    read_speaker_name(e, grammar::message);
    // A name beginning with A to E stands for a preset name.
    const char first = e.speaker_name[0];
    if (first >= grammar::first_preset_letter && first <= grammar::last_speaker_preset_letter) {
        const auto& preset =
            e.name_presets[static_cast<std::size_t>(first - grammar::first_preset_letter)];
        set_speaker_name(e, bounded_text(preset));
    }
    show_message(e);
}

void run_large_message(Engine& e) {  // "@" text CR
    advance_script(e, 1);
    show_large_message(e);
}

void run_named_large_message(Engine& e) {  // "[" name "@" text CR
    advance_script(e, 1);
    read_speaker_name(e, grammar::large_message);
    show_large_message(e);
}

void run_jump(Engine& e) {  // "G" label CR, "X" label CR
    advance_script(e, 1);
    Token label;
    read_token(e, label, cr);
    jump_to_label(e, token_text(label));
}

void run_restart(Engine& e) {  // "C0" to "C9"
    advance_script(e, 2);
    reset_engine_state(e);
    jump_to_label(e, grammar::story_start_label);
    enter_mode(e, mode::story);
}

void run_c_family(Engine& e) {
    const std::uint8_t second = script_byte(e, std::int64_t{e.script_pos} + 1);
    if (second >= grammar::restart_first && second <= grammar::restart_last) {
        run_restart(e);
        return;
    }
    switch (second) {
        case grammar::background:
            advance_script(e, 2);
            run_background_command(e);
            return;
        case grammar::remove_character:
            advance_script(e, 2);
            run_remove_character_command(e);
            return;
        case grammar::place_character:
            advance_script(e, 2);
            run_place_character_command(e);
            return;
        default:
            advance_script(e, 1);  // no such command: the second letter is read on its own
            return;
    }
}

void run_end_of_story(Engine& e) {  // "E" CR
    advance_script(e, 2);
    reset_engine_state(e);
    enter_mode(e, mode::title);
    e.click_latch = 0;
    e.skip_on = 0;
    e.wait_kind = wait::none;
}

void run_e_family(Engine& e) {
    const std::uint8_t second = script_byte(e, std::int64_t{e.script_pos} + 1);
    if (second == grammar::screen_effect) {
        advance_script(e, 2);
        run_screen_effect_command(e);
    } else if (second == cr) {
        run_end_of_story(e);
    } else {
        advance_script(e, 1);
    }
}

void run_f_family(Engine& e) {
    const std::uint8_t second = script_byte(e, std::int64_t{e.script_pos} + 1);
    if (second == grammar::set_flag) {
        advance_script(e, 2);
        run_set_flag_command(e);
    } else if (second == grammar::clear_flag) {
        advance_script(e, 2);
        run_clear_flag_command(e);
    } else {
        advance_script(e, 1);
    }
}

void run_flag_jump(Engine& e) {  // "?" n "," label CR
    advance_script(e, 1);
    run_flag_jump_command(e);
}

void run_seen_flag(Engine& e) {  // "Z" n CR
    advance_script(e, 1);
    run_seen_flag_command(e);
}

void run_m_family(Engine& e) {
    const std::uint8_t second = script_byte(e, std::int64_t{e.script_pos} + 1);
    switch (second) {
        case grammar::play_repeating:  // "MP" k CR: play track k, repeating
            advance_script(e, 2);
            e.music_request = music_request::play_repeating;
            e.music_track = read_number(e, cr);
            return;
        case grammar::play_once:  // "MN" k CR: play track k once
            advance_script(e, 2);
            e.music_request = music_request::play_once;
            e.music_track = read_number(e, cr);
            return;
        case grammar::music_stop:  // "MS": stop
            advance_script(e, 2);
            e.music_track = 0;
            e.music_request = music_request::stop;
            return;
        case grammar::music_nothing:  // "MW": nothing but its two letters
            advance_script(e, 2);
            return;
        default:
            advance_script(e, 1);
            return;
    }
}

void run_q_family(Engine& e) {
    const std::uint8_t second = script_byte(e, std::int64_t{e.script_pos} + 1);
    switch (second) {
        case grammar::question_set:
            advance_script(e, 2);
            run_question_set_command(e);
            return;
        case grammar::choice_list:
            advance_script(e, 2);
            run_choice_list_command(e);
            return;
        case grammar::answer_marker:
            advance_script(e, 1);  // it reads its own marker line: only the "Q" is passed
            run_answer_marker_command(e);
            return;
        case grammar::question_return:
            advance_script(e, 2);
            run_question_return_command(e);
            return;
        case grammar::leave_questions:
            advance_script(e, 2);
            run_leave_questions_command(e);
            return;
        default:
            advance_script(e, 1);
            return;
    }
}

void run_recollection_end(Engine& e) {  // "R" n CR
    advance_script(e, 1);
    const std::int32_t n = read_number(e, cr);
    if (e.recollection_on != 1) return;
    if (n == 9) {
        e.skip_on = 0;
        e.recollection_on = 0;
        advance_script(e, 1);  // past the line feed
        enter_mode(e, mode::recollection_menu);
        e.click_latch = 0;
        e.wait_kind = wait::none;
        sync_menu(e);  // the menu's Return item says "Return Title" again
        return;
    }
    clear_message_text(e);
    std::memcpy(e.message_text[0].data(), recollection_end_text, sizeof recollection_end_text);
    draw_message(e);
    e.wait_kind = wait::click;
    e.skip_on = 0;
    enter_mode(e, mode::text_reveal);
    e.click_latch = 0;
}

void run_staff_roll_command(Engine& e) {  // "SR" a "," n CR
    advance_script(e, 2);
    e.mode_clock = e.platform.now_ms();
    read_number(e, grammar::comma);  // read and not used
    const std::int32_t n = read_number(e, cr);
    if (grammar::has_ending_picture(n)) {
        e.staff_x = 0;
        fill_black(e, e.work_surface);
        char name[16];
        std::snprintf(name, sizeof name, grammar::ending_picture_format, static_cast<int>(n));
        load_picture(e, name);  // stays in picture_buffer for the staff roll
    } else {
        e.staff_x = 160;
        fill_black(e, e.work_surface);
    }
    e.pending_effect = effect::fade_to_black;
    enter_mode(e, mode::staff_roll);
    e.skip_on = 0;
    e.click_latch = 0;
}

void run_stop_skipping(Engine& e) {  // "ST" text CR
    advance_script(e, 2);
    e.skip_on = 0;
    e.click_latch = 0;
    Token text;
    read_token(e, text, cr);  // not used
}

void run_s_family(Engine& e) {
    const std::uint8_t second = script_byte(e, std::int64_t{e.script_pos} + 1);
    if (second == grammar::staff_roll) {
        run_staff_roll_command(e);
    } else if (second == grammar::stop_skipping) {
        run_stop_skipping(e);
    } else {
        // Any other letter after "S" opens a batch, over three bytes.
        open_batch(e, grammar::stray_s_command_bytes);
    }
}

void run_opening_command(Engine& e) {  // "T"
    advance_script(e, 1);
    enter_mode(e, mode::opening);
    e.skip_on = 0;
}

void run_w_family(Engine& e) {
    const std::uint8_t second = script_byte(e, std::int64_t{e.script_pos} + 1);
    if (second != grammar::timed_wait) {
        advance_script(e, 1);
        return;
    }
    advance_script(e, 2);  // "WK" n CR: pause for n seconds (the timed wait keeps them)
    e.mode_step = read_number(e, cr);
    e.wait_clock = 0;
    e.game_mode = mode::timed_wait;
}

void run_open_batch(Engine& e) {
    open_batch(e, 2);
}

// --- Dispatch ---------------------------------------------------------------------------------

using CommandHandler = void (*)(Engine&);

constexpr std::uint8_t first_command_byte = grammar::first_command_byte;
constexpr std::uint8_t last_command_byte = grammar::last_command_byte;

constexpr auto make_command_table() {
    std::array<CommandHandler, last_command_byte - first_command_byte + 1> table{};
    auto set = [&table](char c, CommandHandler handler) {
        table[static_cast<std::uint8_t>(c) - first_command_byte] = handler;
    };
    set(grammar::comment_line, run_comment_line);
    set(grammar::comment_span, run_comment_span);
    set(grammar::message, run_message);
    set(grammar::named_message, run_named_message);
    set(grammar::large_message, run_large_message);
    set(grammar::named_large_message, run_named_large_message);
    set(grammar::flag_jump, run_flag_jump);
    set(grammar::flag_family, run_f_family);
    set(grammar::seen_flag, run_seen_flag);
    set(grammar::jump, run_jump);
    set(grammar::jump_too, run_jump);
    set(grammar::picture_family, run_c_family);
    set(grammar::end_family, run_e_family);
    set(grammar::open_batch, run_open_batch);
    set(grammar::close_batch, close_batch);
    set(grammar::music_family, run_m_family);
    set(grammar::question_family, run_q_family);
    set(grammar::recollection_end, run_recollection_end);
    set(grammar::s_family, run_s_family);
    set(grammar::opening, run_opening_command);
    set(grammar::wait_family, run_w_family);
    return table;
}

constexpr auto command_table = make_command_table();

}  // namespace

Progress run_script_step(Engine& e) {
    e.command_pos = e.script_pos;
    // Outside the image the story stands still, as on a zero byte.
    if (!in_script(e.script_pos)) return Progress::idle;
    const std::uint8_t c = e.script_image[static_cast<std::size_t>(e.script_pos)];
    if (c == 0) return Progress::idle;
    if (c >= first_command_byte && c <= last_command_byte) {
        if (const CommandHandler handler = command_table[c - first_command_byte]) {
            handler(e);
            return Progress::made;
        }
    }
    advance_script(e, 1);
    return Progress::made;
}

}  // namespace mirune
