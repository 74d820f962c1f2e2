// save: prints the ten slots and the settings of a save file.

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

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
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return sjis_to_utf8(as_chars(std::span(field).first(n)));
}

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

// "YY/MM/DD hh:mm" and its zero byte; the bytes after it carry nothing.
bool is_save_stamp(const std::array<std::uint8_t, save_stamp_bytes>& stamp) {
    constexpr std::string_view shape = "00/00/00 00:00";
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '0' ? stamp[i] < '0' || stamp[i] > '9' : stamp[i] != shape[i]) return false;
    return stamp[shape.size()] == 0;
}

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

// The values the game stores of each setting; a music state also in each slot.
constexpr std::int32_t music_on = 0, music_playing = 1, music_off = 2, music_unavailable = 99;
constexpr std::int32_t text_speed_unset = 0, text_speed_high = 1, text_speed_normal = 2;

std::string text_speed_text(std::int32_t v) {
    const std::string n = std::to_string(v);
    if (v == text_speed_high) return n + " (high: a whole message at once)";
    if (v == text_speed_normal) return n + " (normal: a character every 50 ms)";
    if (v == text_speed_unset)
        return n + " (not chosen yet, as a first run leaves it: messages show at once and the " +
               "menu marks High Speed)";
    return n + " (no speed the game stores)";
}

std::string music_state_text(std::int32_t v) {
    const std::string n = std::to_string(v);
    if (v == music_on) return n + " (on, nothing playing)";
    if (v == music_playing) return n + " (on, playing)";
    if (v == music_off) return n + " (switched off by the reader)";
    if (v == music_unavailable) return n + " (no music on this machine)";
    return n + " (no state the game stores)";
}

// Names of the subjects as the save and load screens show them.
std::string subject_text(std::int32_t v) {
    static constexpr const char* names[] = {"none", "体育", "美術", "生物"};
    const std::string n = std::to_string(v);
    const bool named = v >= 0 && static_cast<std::size_t>(v) < std::size(names);
    return named ? n + " (" + names[v] + ")" : n + " (none of the three)";
}

std::string picture_text(const std::array<std::uint8_t, saved_layer_name_bytes>& name) {
    const std::string text = field_text(name);
    return '"' + text + '"' + (text.empty() ? " (none)" : text == "BLACK" ? " (black)" : "");
}

std::string zero_is_none(std::int32_t v) {
    return std::to_string(v) + (v == 0 ? " (none)" : "");
}

void print_slot(int k, const SlotRecord& s) {
    if (!s.used()) {
        std::printf("slot %02d: empty\n", k + 1);
        return;
    }
    std::printf("slot %02d: saved %s\n", k + 1, field_text(s.save_stamp).c_str());
    std::printf("  script position %d, subject %s\n", s.command_pos,
                subject_text(s.subject).c_str());
    std::printf("  text speed %s\n", text_speed_text(s.text_speed).c_str());
    std::printf("  speaker \"%s\"\n", field_text(s.speaker_name).c_str());
    std::printf("  music track %d, %s, state %s\n", s.music_track,
                s.music_loop == 1 ? "repeating" : "played once",
                music_state_text(s.music_state).c_str());
    std::printf("  background %s\n", picture_text(s.layer_names[0]).c_str());
    for (int i = 0; i < 2; ++i)
        std::printf("  character %d %s at (%d, %d)\n", i + 1,
                    picture_text(s.layer_names[i + 1]).c_str(), s.layer_x[i], s.layer_y[i]);
    std::printf("  question set %s, hovered choice %s, question position %d\n",
                zero_is_none(s.question_set).c_str(), zero_is_none(s.hovered_choice).c_str(),
                s.question_pos);
    std::printf("  choice limits%s\n", table_text(s.choice_limits).c_str());
    std::printf("  choice counts%s\n", table_text(s.choice_counts).c_str());
    std::printf("  story flags set %s\n", indices_set(s.story_flags, false).c_str());
}

void print_system(const SystemRecord& s) {
    std::printf("settings:\n");
    std::printf("  display %d (%s)\n", s.full_screen,
                s.full_screen == 1 ? "full screen" : "window");
    std::printf("  skip kind %d (%s)\n", s.skip_kind,
                s.skip_kind == 1 ? "eternal skip: past the choices too" : "normal skip");
    std::printf("  text speed %s\n", text_speed_text(s.text_speed).c_str());
    std::printf("  fade speed %d (%s)\n", s.fade_speed, s.fade_speed == 1 ? "speedy" : "normal");
    std::printf("  music state %s\n", music_state_text(s.music_state).c_str());
    std::printf("  pictures seen %s\n", indices_set(s.cg_seen, true).c_str());
}

// The save file has no mark of its own, so a file is taken for one by what the game writes
// into it: why `bytes` cannot be a save file, or nothing when it can.
std::string not_a_save_file(std::span<const std::uint8_t> bytes, const SaveFile& file) {
    if (bytes.empty()) return "it is empty";
    for (int k = 0; k < save_slot_count; ++k) {
        const SlotRecord& slot = file.slots[static_cast<std::size_t>(k)];
        char slot_name[16];
        std::snprintf(slot_name, sizeof slot_name, "slot %02d", k + 1);
        if (slot.used() && !is_save_stamp(slot.save_stamp))
            return std::string(slot_name) + "'s stamp is not a date and time as the game " +
                   "writes them (YY/MM/DD hh:mm)";
        // A slot is written only with its stamp, and emptied only by erasing everything.
        if (!slot.used() && slot != SlotRecord{})
            return std::string(slot_name) + " has no stamp but holds data";
    }
    const SystemRecord& s = file.system;
    auto one_of = [](std::int32_t v, std::initializer_list<std::int32_t> values) {
        return std::find(values.begin(), values.end(), v) != values.end();
    };
    if (!one_of(s.full_screen, {0, 1})) return "its display setting is neither 0 nor 1";
    if (!one_of(s.skip_kind, {0, 1})) return "its skip setting is neither 0 nor 1";
    if (!one_of(s.text_speed, {text_speed_unset, text_speed_high, text_speed_normal}))
        return "its text speed is none of 0, 1 and 2";
    if (!one_of(s.fade_speed, {0, 1})) return "its fade setting is neither 0 nor 1";
    if (!one_of(s.music_state, {music_on, music_playing, music_off, music_unavailable}))
        return "its music state is none of 0, 1, 2 and 99";
    return "";
}

}  // namespace

int save_command(const Arguments& all_args) {
    Arguments args = all_args;
    const auto json_option = std::find(args.begin(), args.end(), "--json");
    const bool json = json_option != args.end();
    if (json) args.erase(json_option);
    if (!has_arguments(args, 1, "save [--json] mirune.sav")) return exit_usage;
    const auto bytes = read_file(args[0]);
    if (!bytes) return exit_failure;
    const SaveFile file = decode_save_file(*bytes);
    if (const std::string why = not_a_save_file(*bytes, file); !why.empty()) {
        report(args[0] + " is not a save file: " + why);
        return exit_failure;
    }
    if (!json) std::printf("%s: %zu bytes\n", args[0].c_str(), bytes->size());
    if (bytes->size() < save_file_bytes)
        report("warning: " + args[0] + " has " + std::to_string(bytes->size()) +
               " bytes, fewer than the " + std::to_string(save_file_bytes) +
               " of a save file: it is read as far as it goes, the rest as 0");
    else if (bytes->size() > save_file_bytes)
        report("warning: " + args[0] + " has " + std::to_string(bytes->size()) +
               " bytes, more than the " + std::to_string(save_file_bytes) +
               " of a save file: the bytes beyond them are ignored");
    if (json) {
        std::fputs(save_file_json(args[0], bytes->size(), file).c_str(), stdout);
        return exit_ok;
    }
    for (int k = 0; k < save_slot_count; ++k) print_slot(k, file.slots[k]);
    print_system(file.system);
    return exit_ok;
}

}  // namespace mirune::tool
