#include "scenario/questions.h"

#include <cstdio>
#include <cstring>

#include "engine/game_modes.h"
#include "engine/settings.h"
#include "formats/script_grammar.h"
#include "graphics/message_window_layout.h"
#include "savedata/save_operations.h"
#include "scenario/command_arguments.h"
#include "scenario/message_window.h"
#include "scenario/script_files.h"

namespace mirune {

namespace {

constexpr std::uint8_t cr = grammar::cr;
constexpr int table_rows = 4;
constexpr int table_columns = 4;
// A choice text holds at most 54 bytes and its terminating zero.
constexpr std::size_t choice_text_max = choice_text_size - 1;

// --- Flags --------------------------------------------------------------------------------

// Flag n of a table of 161, or null for a number outside 0 to 160.
std::uint8_t* flag(std::array<std::uint8_t, flag_count>& flags, std::int32_t n) {
    return n >= 0 && n < flag_count ? &flags[static_cast<std::size_t>(n)] : nullptr;
}

// --- The question tables ---------------------------------------------------------------------

// The cell of choice c in the row of the question set in use. The four rows lie one after the
// other, so choice 5 is the first cell of the next row, as the existence test of the fourth
// choice reads it. Null where the cell would lie outside the table.
template <typename Table>
auto* question_cell(Table& table, std::int32_t question_set, std::int32_t c) {
    const std::int64_t row = std::int64_t{question_set} - 1;
    const std::int64_t index = row * table_columns + (std::int64_t{c} - 1);
    using Cell = std::remove_reference_t<decltype(table[0][0])>;
    if (row < 0 || row >= table_rows || index < 0 || index >= table_rows * table_columns) {
        return static_cast<Cell*>(nullptr);
    }
    return &table[static_cast<std::size_t>(index / table_columns)]
                 [static_cast<std::size_t>(index % table_columns)];
}

std::int32_t limit(const Engine& e, std::int32_t c) {
    const auto* cell = question_cell(e.choice_limits, e.question_set, c);
    return cell ? *cell : 0;
}

std::int32_t count(const Engine& e, std::int32_t c) {
    const auto* cell = question_cell(e.choice_counts, e.question_set, c);
    return cell ? *cell : 0;
}

void set_limit(Engine& e, std::int32_t c, std::int32_t value) {
    if (auto* cell = question_cell(e.choice_limits, e.question_set, c)) *cell = value;
}

void clear_question_tables(Engine& e) {
    for (auto& row : e.choice_limits) row.fill(0);
    for (auto& row : e.choice_counts) row.fill(0);
}

// Back to the question set, which keeps its tables; its choice list is shown again.
void return_to_question_set(Engine& e) {
    e.hovered_choice = 0;
    e.script_pos = e.question_pos;
    e.question_resume = 1;
}

// --- Choice texts ------------------------------------------------------------------------------

// The text of a choice from its token: double-byte characters as they are, the letters A to I
// replaced by their preset names (empty, so they vanish), everything else as it is.
void build_choice_text(Engine& e, std::size_t index, const Token& token) {
    auto& text = e.choice_texts[index];
    text.fill(0);
    std::size_t out = 0;
    auto append = [&](const char* bytes, std::size_t n) {
        if (out + n > choice_text_max) return false;
        std::memcpy(text.data() + out, bytes, n);
        out += n;
        return true;
    };
    const std::string_view source = token_text(token);
    const std::size_t taken = std::min<std::size_t>(source.size(), choice_text_size);
    for (std::size_t i = 0; i < taken; ++i) {
        const char b = source[i];
        if (static_cast<std::uint8_t>(b) & 0x80) {
            // A lead byte at the very end of the token has no trail byte to take with it.
            const std::size_t n = i + 1 < source.size() ? 2 : 1;
            if (!append(source.data() + i, n)) return;
            i += n - 1;
        } else if (b >= grammar::first_preset_letter && b <= grammar::last_choice_preset_letter) {
            const std::string_view preset = bounded_text(
                e.name_presets[static_cast<std::size_t>(b - grammar::first_preset_letter)]);
            if (!append(preset.data(), preset.size())) return;
        } else if (!append(&b, 1)) {
            return;
        }
    }
}

}  // namespace

bool choice_exists(const Engine& e, std::int32_t c) {
    return limit(e, c) != 0;
}

// --- Flags --------------------------------------------------------------------------------------

void run_set_flag_command(Engine& e) {
    if (auto* f = flag(e.story_flags, read_number(e, cr))) *f = 1;
}

void run_clear_flag_command(Engine& e) {
    if (auto* f = flag(e.story_flags, read_number(e, cr))) *f = 0;
}

void run_flag_jump_command(Engine& e) {
    const std::int32_t n = read_number(e, grammar::comma);
    Token label;
    read_token(e, label, cr);
    const std::uint8_t* f = flag(e.story_flags, n);
    if (f && *f == 1) jump_to_label(e, token_text(label));
}

void run_seen_flag_command(Engine& e) {
    if (auto* f = flag(e.cg_seen, read_number(e, cr))) *f = 1;
    // The seen flags reach the save file at once, whatever happens to the game afterwards.
    write_system_record(e, /*with_settings=*/false);
}

// --- Questions --------------------------------------------------------------------------------

void run_question_set_command(Engine& e) {
    if (e.question_resume == 0) {  // reached by reading on, not by a return
        clear_question_tables(e);
        e.question_set = 1;
    }
    if (limit(e, 1) != 0) {
        // Already defined (after a return): the rest of the line is skipped byte by byte.
        e.question_resume = 0;
        return;
    }
    e.question_pos = e.command_pos;
    for (std::int32_t c = 1; c <= table_columns; ++c) {
        if (auto* cell = question_cell(e.choice_limits, e.question_set, c)) *cell = 0;
        if (auto* cell = question_cell(e.choice_counts, e.question_set, c)) *cell = 0;
    }
    const std::int32_t n = read_number(e, grammar::comma);
    // A damaged count cannot make the reading run on past the end of the script.
    for (std::int32_t c = 1; c < n && in_script(e.script_pos); ++c) {
        set_limit(e, c, read_number(e, grammar::comma));
    }
    set_limit(e, n > 0 ? n : 1, read_number(e, cr));
    e.question_resume = 0;
}

void run_choice_list_command(Engine& e) {
    for (auto& text : e.choice_texts) text.fill(0);
    e.hovered_choice = 0;
    for (auto& line : e.message_text) line.fill(0);

    for (std::int32_t c = 1; c <= choice_count; ++c) {
        const bool more = choice_exists(e, c + 1);
        Token token;
        read_token(e, token, more ? grammar::comma : cr);
        build_choice_text(e, static_cast<std::size_t>(c - 1), token);
        if (!more) break;
    }

    e.wait_kind = wait::choice;
    // An ordinary skip stops at every choice list.
    if (e.skip_kind != skip_kind::eternal) e.skip_on = 0;
    // The pointer-movement message highlights the choice already under the pointer.
    e.platform.post_message(Message{.type = MessageType::mouse_move});
    draw_choices(e);
}

void run_answer_marker_command(Engine& e) {
    const std::int32_t c = e.hovered_choice;
    if (auto* taken = question_cell(e.choice_counts, e.question_set, c)) {
        if (limit(e, c) > *taken) ++*taken;
    }
    char marker[32];
    std::snprintf(marker, sizeof marker, grammar::answer_marker_format, static_cast<int>(c),
                  static_cast<int>(count(e, c)));

    // Marker lines from this command's own on, each read without its "Q". The search stops at
    // the end of the script, where the story then stands still.
    Token token;
    for (;;) {
        read_token(e, token, cr);
        if (token_text(token) == marker) {
            e.hovered_choice = 0;
            return;
        }
        if (!in_script(e.script_pos)) return;
        read_token(e, token, grammar::question_family);
        if (!in_script(e.script_pos)) return;
    }
}

void run_question_return_command(Engine& e) {
    return_to_question_set(e);
}

void run_leave_questions_command(Engine& e) {
    Token label;
    read_token(e, label, grammar::comma);
    for (std::int32_t c = 1; c <= choice_count; ++c) {
        const bool more = choice_exists(e, c + 1);
        const std::int32_t required = read_number(e, more ? grammar::comma : cr);
        if (count(e, c) < required) {
            return_to_question_set(e);  // the rest of the line stays unread
            return;
        }
        if (!more) break;
    }
    clear_question_tables(e);
    e.question_set = 0;
    e.hovered_choice = 0;
    e.question_resume = 0;
    jump_to_label(e, token_text(label));
}

// --- Pointer tracking ---------------------------------------------------------------------

void track_choice_hover(Engine& e) {
    const Point pointer = e.platform.pointer();
    e.pointer_x = pointer.x;
    e.pointer_y = pointer.y;  // unchanged here, not y + 4
    const int x = pointer.x;
    const int y = pointer.y;

    // Rows of 16-pixel text at y 365, 387, 409 and 431, with gaps of five lines between them;
    // a choice is taken up to a little right of its text's end.
    namespace layout = message_layout;
    int row = 0;
    for (int c = 1; c <= choice_count; ++c) {
        const auto length =
            static_cast<int>(bounded_text(e.choice_texts[static_cast<std::size_t>(c - 1)]).size());
        if (layout::choice_box(c, length).contains(x, y) && choice_exists(e, c)) row = c;
    }
    if (row != 0) {
        if (row != e.hovered_choice) {
            e.hovered_choice = row;
            draw_choices(e);
        }
        return;
    }
    if (e.hovered_choice != 0) {
        e.hovered_choice = 0;
        draw_choices(e);
    }
}

void choice_list_pointer_moved(Engine& e) {
    if (e.window_hidden == window_hidden::shown && e.wait_kind == wait::choice &&
        e.game_mode == mode::story)
        track_choice_hover(e);
}

void choice_list_click(Engine& e) {
    if (e.wait_kind != wait::choice || e.hovered_choice == 0) return;
    e.wait_kind = wait::none;
    e.click_latch = 0;
    transcribe_choice_taken(e);
}

}  // namespace mirune
