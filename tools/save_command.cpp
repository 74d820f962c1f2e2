// save: prints the ten slots and the settings of a save file.

#include <algorithm>
#include <cstdio>
#include <string>

#include "formats/save_records.h"
#include "formats/sjis.h"
#include "save_json.h"
#include "tool_commands.h"
#include "tool_files.h"

namespace mirune::tool {

namespace {

// A zero-terminated Shift-JIS field as UTF-8.
template <std::size_t N>
std::string field_text(const std::array<std::uint8_t, N>& field) {
    // Stops at the first zero or at N, so a field filled to its last byte is read whole and never
    // past its end. The bytes 41 42 00 43 give n = 2 and the text "AB"; what follows the zero is
    // ignored.
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return sjis_to_utf8(as_chars(std::span(field).first(n)));
}

// Gives a count and the indices, with a value where it is not 1. Flags {0, 1, 3} give "(2) 1 2=3",
// or "(1) 1" with only_ones; no match gives "(0)".
template <std::size_t N>
std::string indices_set(const std::array<std::uint8_t, N>& flags, bool only_ones) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (only_ones ? flags[i] == 1 : flags[i] != 0) {
            out += ' ' + std::to_string(i);
            if (flags[i] != 1) out += '=' + std::to_string(flags[i]);
            ++count;
        }
    return '(' + std::to_string(count) + ')' + out;
}

// Each row brings its own leading space, as in " [1 2 3 4]", so the format strings that print a
// table put no space before it.
std::string table_text(const std::array<std::array<std::int32_t, 4>, 4>& table) {
    std::string out;
    for (const auto& row : table) {
        out += " [";
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) out += ' ';
            out += std::to_string(row[i]);
        }
        out += "]";
    }
    return out;
}

// An unknown value becomes "?"; the callers print the number beside it, so it is still visible.
const char* speed_name(std::int32_t v) {
    return v == 1 ? "high" : v == 2 ? "normal" : "?";
}

// k counts from 0 and the printed number from 1, so k = 0 is "slot 01". The fields of an unused
// slot are not looked at.
void print_slot(int k, const SlotRecord& s) {
    if (!s.used()) {
        std::printf("slot %02d: empty\n", k + 1);
        return;
    }
    std::printf("slot %02d: saved %s\n", k + 1, field_text(s.save_stamp).c_str());
    std::printf("  script position %d, subject %d, text speed %d (%s)\n", s.command_pos, s.subject,
                s.text_speed, speed_name(s.text_speed));
    std::printf("  speaker \"%s\"\n", field_text(s.speaker_name).c_str());
    std::printf("  music track %d, repeating %d, state %d\n", s.music_track, s.music_loop,
                s.music_state);
    std::printf("  background \"%s\"\n", field_text(s.layer_names[0]).c_str());
    // Names and positions are offset by one: layer_names[0] is the background, which has no
    // position, so character i has its name at i + 1 and its coordinates at i.
    for (int i = 0; i < 2; ++i)
        std::printf("  character %d \"%s\" at (%d, %d)\n", i + 1,
                    field_text(s.layer_names[i + 1]).c_str(), s.layer_x[i], s.layer_y[i]);
    std::printf("  question set %d, hovered choice %d, question position %d\n", s.question_set,
                s.hovered_choice, s.question_pos);
    std::printf("  choice limits%s\n", table_text(s.choice_limits).c_str());
    std::printf("  choice counts%s\n", table_text(s.choice_counts).c_str());
    std::printf("  story flags set %s\n", indices_set(s.story_flags, false).c_str());
}

void print_system(const SystemRecord& s) {
    std::printf("settings:\n");
    // A value other than 0 and 1 is shown as "?" after its number, here and for the skip kind and
    // fade speed below.
    std::printf("  display %d (%s)\n", s.full_screen,
                s.full_screen == 1   ? "full screen"
                : s.full_screen == 0 ? "window"
                                     : "?");
    std::printf("  skip kind %d (%s)\n", s.skip_kind,
                s.skip_kind == 1   ? "eternal skip"
                : s.skip_kind == 0 ? "normal skip"
                                   : "?");
    std::printf("  text speed %d (%s)\n", s.text_speed, speed_name(s.text_speed));
    std::printf("  fade speed %d (%s)\n", s.fade_speed,
                s.fade_speed == 1   ? "speedy"
                : s.fade_speed == 0 ? "normal"
                                    : "?");
    std::printf("  music state %d\n", s.music_state);
    // Only flags equal to 1 are counted here, while the story flags list each nonzero value. The
    // JSON form gives nonzero values for both.
    std::printf("  pictures seen %s\n", indices_set(s.cg_seen, true).c_str());
}

}  // namespace

int save_command(const Arguments& all_args) {
    // A copy, so the option can be taken out before the arguments are counted; it may stand before
    // or after the file name. Only the first "--json" is removed, and a second one counts as an
    // ordinary argument.
    Arguments args = all_args;
    const auto json_option = std::find(args.begin(), args.end(), "--json");
    // Kept as a bool because the erase below invalidates the iterator, and erasing end() is not
    // allowed.
    const bool json = json_option != args.end();
    if (json) args.erase(json_option);
    if (!has_arguments(args, 1, "save [--json] mirune.sav")) return exit_usage;
    const auto bytes = read_file(args[0]);
    if (!bytes) return exit_failure;
    // Left out with --json so that standard output holds nothing but the object. The size warnings
    // go to standard error in both modes.
    if (!json) std::printf("%s: %zu bytes\n", args[0].c_str(), bytes->size());
    // Neither a short nor a long file stops the command; decoding goes on after the warning.
    if (bytes->size() < save_file_bytes)
        report("warning: " + args[0] + " has " + std::to_string(bytes->size()) +
               " bytes, fewer than the " + std::to_string(save_file_bytes) +
               " of a save file: it is read as far as it goes, the rest as 0");
    else if (bytes->size() > save_file_bytes)
        report("warning: " + args[0] + " has " + std::to_string(bytes->size()) +
               " bytes, more than the " + std::to_string(save_file_bytes) +
               " of a save file: the bytes beyond them are ignored");
    const SaveFile file = decode_save_file(*bytes);
    if (json) {
        // fputs rather than printf: the text holds names from outside, and a percent sign in one
        // would be taken as a format.
        std::fputs(save_file_json(args[0], bytes->size(), file).c_str(), stdout);
        return exit_ok;
    }
    for (int k = 0; k < save_slot_count; ++k) print_slot(k, file.slots[k]);
    print_system(file.system);
    return exit_ok;
}

}  // namespace mirune::tool
