/*
 * Builds one JSON object from a decoded save file by joining strings. The file's name and size
 * come first, then an entry for each slot, then the settings. Small helpers turn a field, a flag
 * array or a table into a finished JSON value, and member puts such a value on an indented line
 * with its key and comma. Game text is converted to UTF-8 before it is escaped. Nothing is printed
 * here and no state is kept; the caller gets the whole text.
 */
#include "save_json.h"

#include <cstdio>

#include "formats/sjis.h"

namespace mirune::tool {

namespace {

std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    // Where char is signed, a UTF-8 byte such as 0xE3 is negative; without the cast in the control
    // test below it would count as less than 0x20 and be escaped.
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // The escape is six characters and a terminating zero, so it fits.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A zero-terminated Shift-JIS field as a JSON string.
template <std::size_t N>
std::string text_field(const std::array<std::uint8_t, N>& field) {
    // The bound is tested before the byte, so a field without a zero ends at N.
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return quoted(sjis_to_utf8(as_chars(std::span(field).first(n))));
}

// The flags that are not 0, as an object from flag number to value.
template <std::size_t N>
std::string flags_object(const std::array<std::uint8_t, N>& flags) {
    std::string out = "{";
    // Zero flags are skipped, so the index cannot tell whether a comma is due. The length can:
    // above 1 means something follows the opening brace. Flags {0, 1, 3} give {"1": 1, "2": 3}.
    for (std::size_t i = 0; i < N; ++i)
        if (flags[i] != 0)
            out += (out.size() > 1 ? ", \"" : "\"") + std::to_string(i) +
                   "\": " + std::to_string(flags[i]);
    return out + "}";
}

template <class T, std::size_t N>
std::string array_of(const std::array<T, N>& values) {
    std::string out = "[";
    // Every element is written, so here a nonzero index is enough to place the comma.
    for (std::size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::to_string(values[i]);
    return out + "]";
}

std::string table_of(const std::array<std::array<std::int32_t, 4>, 4>& table) {
    std::string out = "[";
    for (std::size_t i = 0; i < table.size(); ++i) out += (i ? ", " : "") + array_of(table[i]);
    return out + "]";
}

// The value goes in as it stands, so it must already be valid JSON: text has to come through
// quoted or text_field. last leaves out the comma, which JSON forbids after the final member.
std::string member(const char* name, const std::string& value, bool last = false) {
    return std::string("      ") + quoted(name) + ": " + value + (last ? "\n" : ",\n");
}

// An unused slot has only "slot" and "used", so a reader has to test "used" before asking for
// other keys. The result ends without comma or line end; the caller adds them.
std::string slot_json(int k, const SlotRecord& s) {
    const std::string number = std::to_string(k + 1);
    if (!s.used()) return "    {\"slot\": " + number + ", \"used\": false}";
    std::string out = "    {\n";
    out += member("slot", number);
    out += member("used", "true");
    out += member("saved", text_field(s.save_stamp));
    out += member("script_position", std::to_string(s.command_pos));
    out += member("subject", std::to_string(s.subject));
    out += member("text_speed", std::to_string(s.text_speed));
    out += member("speaker", text_field(s.speaker_name));
    out += member("music_track", std::to_string(s.music_track));
    out += member("music_repeating", std::to_string(s.music_loop));
    out += member("music_state", std::to_string(s.music_state));
    out += member("background", text_field(s.layer_names[0]));
    // Names 1 and 2 pair with coordinates 0 and 1, because name 0 is the background.
    out += member("characters", "[{\"picture\": " + text_field(s.layer_names[1]) +
                                    ", \"x\": " + std::to_string(s.layer_x[0]) +
                                    ", \"y\": " + std::to_string(s.layer_y[0]) +
                                    "}, {\"picture\": " + text_field(s.layer_names[2]) +
                                    ", \"x\": " + std::to_string(s.layer_x[1]) +
                                    ", \"y\": " + std::to_string(s.layer_y[1]) + "}]");
    out += member("question_set", std::to_string(s.question_set));
    out += member("hovered_choice", std::to_string(s.hovered_choice));
    out += member("question_position", std::to_string(s.question_pos));
    out += member("choice_limits", table_of(s.choice_limits));
    out += member("choice_counts", table_of(s.choice_counts));
    // The true marks the end of the object; a member added after this one has to take it over.
    out += member("story_flags", flags_object(s.story_flags), true);
    return out + "    }";
}

}  // namespace

std::string save_file_json(const std::string& name, std::size_t file_bytes, const SaveFile& file) {
    std::string out = "{\n  \"file\": " + quoted(name) +
                      ",\n  \"bytes\": " + std::to_string(file_bytes) + ",\n  \"slots\": [\n";
    // Unused slots are written too, so the array has save_slot_count entries and slot n sits at
    // index n - 1.
    for (int k = 0; k < save_slot_count; ++k)
        out += slot_json(k, file.slots[static_cast<std::size_t>(k)]) +
               (k + 1 < save_slot_count ? ",\n" : "\n");
    const SystemRecord& s = file.system;
    out += "  ],\n  \"settings\": {\n";
    out += member("full_screen", std::to_string(s.full_screen));
    out += member("skip_kind", std::to_string(s.skip_kind));
    out += member("text_speed", std::to_string(s.text_speed));
    out += member("fade_speed", std::to_string(s.fade_speed));
    out += member("music_state", std::to_string(s.music_state));
    out += member("seen_flags", flags_object(s.cg_seen), true);
    return out + "  }\n}\n";
}

}  // namespace mirune::tool
