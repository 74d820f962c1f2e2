// save: prints the ten slots and the settings of a save file; save remap: moves its slots'
// script positions to another version of the script.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "formats/label_index.h"
#include "formats/little_endian.h"
#include "formats/save_records.h"
#include "formats/scramble.h"
#include "formats/sjis.h"
#include "save_json.h"
#include "script_places.h"
#include "tool_commands.h"
#include "tool_files.h"

namespace mirune::tool {

namespace {

// A zero-terminated Shift-JIS field as UTF-8.
template <std::size_t N>
std::string field_text(const std::array<std::uint8_t, N>& field) {
    // A field without a zero byte is taken whole, as n stops at N.
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return sjis_to_utf8(as_chars(std::span(field).first(n)));
}

// Flags of 0, 1, 0, 3 give "(2) 1 3=3": the count, then the indices, with the value added where it
// is not 1. With only_ones the 3 is passed over, which leaves "(1) 1".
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
    // A '0' in the shape accepts any digit, and the other characters must match exactly. Only the
    // form is compared, not whether the numbers make a real date.
    constexpr std::string_view shape = "00/00/00 00:00";
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '0' ? stamp[i] < '0' || stamp[i] > '9' : stamp[i] != shape[i]) return false;
    return stamp[shape.size()] == 0;
}

// Each row comes out as " [1 0 2 0]" with a space before it, which is why the callers' formats
// have none before their "%s".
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

// The number stays in front of the words, so that the raw value can be read even when it is
// unknown.
std::string text_speed_text(std::int32_t v) {
    const std::string n = std::to_string(v);
    if (v == text_speed_high) return n + " (high: a whole message at once)";
    if (v == text_speed_normal) return n + " (normal: a character every 50 ms)";
    if (v == text_speed_unset)
        return n + " (not chosen yet, as a first run leaves it: messages show at once and the " +
               "menu marks High Speed)";
    // A slot can get here: not_a_save_file tests the text speed of the settings but not that of
    // the slots.
    return n + " (no speed the game stores)";
}

std::string music_state_text(std::int32_t v) {
    const std::string n = std::to_string(v);
    if (v == music_on) return n + " (on, nothing playing)";
    if (v == music_playing) return n + " (on, playing)";
    if (v == music_off) return n + " (switched off by the reader)";
    if (v == music_unavailable) return n + " (no music on this machine)";
    // As with the text speed, only the music state of the settings has been tested before
    // printing, so a slot may hold another value.
    return n + " (no state the game stores)";
}

// Names of the subjects as the save and load screens show them.
std::string subject_text(std::int32_t v) {
    static constexpr const char* names[] = {"none", "体育", "美術", "生物"};
    const std::string n = std::to_string(v);
    // The value comes unchecked from the file, so it is tested before it indexes the names: 2
    // gives the third name, while 4 or -1 gives "none of the three".
    const bool named = v >= 0 && static_cast<std::size_t>(v) < std::size(names);
    return named ? n + " (" + names[v] + ")" : n + " (none of the three)";
}

// The quotes hold the stored name itself. The note after them marks an empty name and the name
// "BLACK"; other names get no note.
std::string picture_text(const std::array<std::uint8_t, saved_layer_name_bytes>& name) {
    const std::string text = field_text(name);
    return '"' + text + '"' + (text.empty() ? " (none)" : text == "BLACK" ? " (black)" : "");
}

std::string zero_is_none(std::int32_t v) {
    return std::to_string(v) + (v == 0 ? " (none)" : "");
}

// k counts from 0 and the printed number from 1, so k = 0 is "slot 01". An unused slot gets one
// line and none of its fields.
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
    // The first layer name is the background, so character i has its name at i + 1 but its
    // coordinates at i.
    for (int i = 0; i < 2; ++i)
        std::printf("  character %d %s at (%d, %d)\n", i + 1,
                    picture_text(s.layer_names[i + 1]).c_str(), s.layer_x[i], s.layer_y[i]);
    std::printf("  question set %s, hovered choice %s, question position %d\n",
                zero_is_none(s.question_set).c_str(), zero_is_none(s.hovered_choice).c_str(),
                s.question_pos);
    std::printf("  choice limits%s\n", table_text(s.choice_limits).c_str());
    std::printf("  choice counts%s\n", table_text(s.choice_counts).c_str());
    // Flags with other values than 0 and 1 are listed with them, as in "12=3".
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
    // Only entries that are exactly 1 are listed and counted here, unlike the story flags, where
    // any value but 0 counts.
    std::printf("  pictures seen %s\n", indices_set(s.cg_seen, true).c_str());
}

// The save file has no mark of its own, so a file is taken for one by what the game writes
// into it: why `bytes` cannot be a save file, or nothing when it can.
std::string not_a_save_file(std::span<const std::uint8_t> bytes, const SaveFile& file) {
    // This must come first: a short file is read as if the rest were 0, so an empty one would have
    // ten empty slots and settings of 0, and would pass every test below.
    if (bytes.empty()) return "it is empty";
    for (int k = 0; k < save_slot_count; ++k) {
        // A slot is judged by its stamp alone or, without a stamp, by being equal to a fresh
        // record. Its other fields are not tested, so the printing functions must cope with odd
        // values in them.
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
    // From here the settings are tested one by one, and the first that fails gives the reason.
    // Zeros pass them all, so a file whose settings were never stored is still accepted.
    if (!one_of(s.full_screen, {0, 1})) return "its display setting is neither 0 nor 1";
    if (!one_of(s.skip_kind, {0, 1})) return "its skip setting is neither 0 nor 1";
    if (!one_of(s.text_speed, {text_speed_unset, text_speed_high, text_speed_normal}))
        return "its text speed is none of 0, 1 and 2";
    if (!one_of(s.fade_speed, {0, 1})) return "its fade setting is neither 0 nor 1";
    if (!one_of(s.music_state, {music_on, music_playing, music_off, music_unavailable}))
        return "its music state is none of 0, 1, 2 and 99";
    return "";
}

constexpr const char* remap_usage = "save remap OLD_GAME_DIR NEW_GAME_DIR mirune.sav OUT";

// Where a slot record keeps its two script positions.
constexpr std::size_t saved_command_pos_offset = 0;
// Both offsets count from slot_record_offset and must agree with the layout that decode_save_file
// reads, because remapping patches the file's bytes in place instead of encoding the record again.
constexpr std::size_t saved_question_pos_offset = 128;

// Gives nothing when either file cannot be read, as a position can be moved only with both the
// script's text and its label index.
std::optional<GameScript> read_game_script(const std::filesystem::path& dir) {
    auto scenario = read_file(dir / "scene00.bdt");
    const auto index = read_file(dir / "indexw.dat");
    if (!scenario || !index) return std::nullopt;
    // This changes the buffer in place, so it has to come before the text is copied out of it.
    scramble(*scenario);
    return GameScript{std::string(as_chars(*scenario)), read_label_index(*index)};
}

// Number 0 is the place right after the label, as in "after label X"; 3 gives "label X, command
// 3". An empty label means that the place is counted from the script's start.
std::string place_named(const PlaceMove& m) {
    const std::string label = m.label.empty() ? "the script's start" : "label " + m.label;
    return m.number == 0 ? "after " + label : label + ", command " + std::to_string(m.number);
}

void put_position(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t pos) {
    // A file shorter than a full save is accepted, so a slot's field may lie past its end. Such a
    // field is not written and the file does not grow: in 130 bytes, a position at 128 would need
    // 132.
    if (at + 4 <= bytes.size()) write_u32(bytes.data() + at, static_cast<std::uint32_t>(pos));
}

// Writes through a fresh file beside `path` and renames it over, so that a failure leaves what
// was there.
bool write_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    // += adds to the file name itself, so "new.sav" becomes "new.sav.remap-new" in the same
    // directory. The rename then stays within one directory and need not copy between file
    // systems.
    temporary += ".remap-new";
    if (!write_file(temporary, bytes)) return false;
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (!error) return true;
    // The message is taken before the temporary file is removed, because remove() uses the same
    // error variable and overwrites it.
    report("cannot write " + path.string() + ": " + error.message());
    std::filesystem::remove(temporary, error);
    return false;
}

// Positions are read from the decoded file but written into the raw bytes, so all that is not a
// moved position reaches the output unchanged, including bytes beyond a save file's usual size. A
// slot that cannot be moved gives a warning and does not fail the command.
int remap_command(const Arguments& args) {
    if (!has_arguments(args, 4, remap_usage)) return exit_usage;
    const std::filesystem::path save_path = args[2], out_path = args[3];
    std::error_code error;
    // equivalent() compares the files, not the spelling of their paths, so a link or a relative
    // path to the save file is caught too. exists() comes first because the output is normally a
    // path with no file yet.
    if (std::filesystem::exists(out_path, error) &&
        std::filesystem::equivalent(save_path, out_path, error)) {
        report("save remap: " + args[3] + " is the save file itself: write the remapped file to " +
               "a fresh path, and keep the old one until the game has loaded the new");
        return exit_failure;
    }
    const auto old_script = read_game_script(args[0]);
    const auto new_script = read_game_script(args[1]);
    auto bytes = read_file(save_path);
    // The scripts and the save file are all needed, and nothing has been written up to here, so a
    // failure leaves no output.
    if (!old_script || !new_script || !bytes) return exit_failure;
    const SaveFile file = decode_save_file(*bytes);
    if (const std::string why = not_a_save_file(*bytes, file); !why.empty()) {
        report(args[2] + " is not a save file: " + why);
        return exit_failure;
    }
    for (int k = 0; k < save_slot_count; ++k) {
        const SlotRecord& slot = file.slots[static_cast<std::size_t>(k)];
        if (!slot.used()) continue;
        char name[16];
        std::snprintf(name, sizeof name, "slot %02d", k + 1);
        // A negative position would turn into a huge unsigned number, so it is taken as 0, the
        // script's start.
        const auto command_pos = static_cast<std::size_t>(std::max(slot.command_pos, 0));
        const PlaceMove command = move_place(*old_script, *new_script, command_pos);
        // The question position matters while a question loop is under way; an old one is
        // carried along where it can be.
        const auto question_pos = static_cast<std::size_t>(std::max(slot.question_pos, 0));
        const PlaceMove question = move_place(*old_script, *new_script, question_pos);
        const bool question_needed = slot.question_set != 0;
        // The command position must always move, the question position only when a question set is
        // in force. The command is tested first, so when both fail the warning is about the
        // command. The pointer also tells the warning which of the two to describe.
        const PlaceMove* lost = !command.to                       ? &command
                                : question_needed && !question.to ? &question
                                                                  : nullptr;
        if (lost) {
            report("warning: " + std::string(name) + " is left as it is: its " +
                   (lost == &command ? "place" : "question set") + " at byte " +
                   std::to_string(lost == &command ? command_pos : question_pos) + " (" +
                   place_named(*lost) + "): " + lost->why +
                   "; the nearest label it could go to is " +
                   (lost->nearest_label.empty() ? std::string("the script's start")
                                                : "\"" + lost->nearest_label + "\""));
            // Neither position has been written yet, so the slot keeps both old ones and never
            // mixes a new place with an old question set.
            continue;
        }
        const std::size_t record = slot_record_offset(k);
        put_position(*bytes, record + saved_command_pos_offset, *command.to);
        // Without a new place here, question_set is 0, and the old question position simply stays
        // in the record.
        if (question.to) put_position(*bytes, record + saved_question_pos_offset, *question.to);
        std::printf("%s: %zu -> %zu (%s)\n", name, command_pos, *command.to,
                    place_named(command).c_str());
    }
    // The file is written even when some slots, or all of them, were left as they are.
    return write_atomically(out_path, *bytes) ? exit_ok : exit_failure;
}

}  // namespace

int save_command(const Arguments& all_args) {
    // "remap" counts only as the first argument. It is dropped before the call, so that args[0] is
    // the old game's directory there.
    if (!all_args.empty() && all_args[0] == "remap")
        return remap_command(Arguments(all_args.begin() + 1, all_args.end()));
    Arguments args = all_args;
    // The option may come before or after the file name. Only its first occurrence is removed; a
    // second one stays in the list and is counted as an argument.
    const auto json_option = std::find(args.begin(), args.end(), "--json");
    // Noted before the erase, which makes the iterator invalid.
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
    // With --json this line is left out, so that nothing but the object is printed here; the size
    // is passed to save_file_json instead.
    if (!json) std::printf("%s: %zu bytes\n", args[0].c_str(), bytes->size());
    // A wrong size alone is no failure: the contents have already passed not_a_save_file, so the
    // file is still shown after the warning.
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
