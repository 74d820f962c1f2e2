#include "platform/sdl/desktop_settings.h"

#include <ini.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

#include "formats/regular_file.h"
#include "platform/replace_file.h"

namespace mirune {

namespace fs = std::filesystem;

namespace {

// The window may stand partly off the desktop, but not absurdly far.
constexpr int max_window_offset = 100000;
constexpr int max_window_side = 16384;

// One key of the file: where it stands, how its value is read (an empty answer, or why the
// value is none) and written (nullopt: the key is left out).
struct SettingKey {
    std::string_view section;
    std::string_view name;
    std::function<std::string(DesktopSettings&, std::string_view)> read;
    std::function<std::optional<std::string>(const DesktopSettings&)> write;
};

std::string range_text(int low, int high) {
    return "takes a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

std::optional<int> number_in(std::string_view text, int low, int high) {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc{} || end != text.data() + text.size() || n < low || n > high)
        return std::nullopt;
    return n;
}

SettingKey number_key(std::string_view section, std::string_view name, int DesktopSettings::*member,
                      int low, int high) {
    return {section, name,
            [=](DesktopSettings& s, std::string_view value) -> std::string {
                const std::optional<int> n = number_in(value, low, high);
                if (!n) return range_text(low, high);
                s.*member = *n;
                return {};
            },
            [=](const DesktopSettings& s) { return std::to_string(s.*member); }};
}

SettingKey volume_key(std::string_view name, int Volumes::*member) {
    return {"sound", name,
            [=](DesktopSettings& s, std::string_view value) -> std::string {
                const std::optional<int> n = number_in(value, 0, max_volume);
                if (!n) return range_text(0, max_volume);
                s.volumes.*member = *n;
                return {};
            },
            [=](const DesktopSettings& s) { return std::to_string(s.volumes.*member); }};
}

SettingKey flag_key(std::string_view section, std::string_view name,
                    bool DesktopSettings::*member) {
    return {section, name,
            [=](DesktopSettings& s, std::string_view value) -> std::string {
                if (value != "true" && value != "false") return "takes true or false";
                s.*member = value == "true";
                return {};
            },
            [=](const DesktopSettings& s) { return std::string(s.*member ? "true" : "false"); }};
}

// The window's place is known once all four of its keys are read; until then they gather in a
// place of size 0, which stands for none.
SettingKey window_key(std::string_view name, int WindowPlace::*member, int low, int high) {
    return {"window", name,
            [=](DesktopSettings& s, std::string_view value) -> std::string {
                const std::optional<int> n = number_in(value, low, high);
                if (!n) return range_text(low, high);
                if (!s.window) s.window = WindowPlace{};
                (*s.window).*member = *n;
                return {};
            },
            [=](const DesktopSettings& s) -> std::optional<std::string> {
                if (!s.window) return std::nullopt;
                return std::to_string((*s.window).*member);
            }};
}

const std::vector<SettingKey>& keys() {
    static const std::vector<SettingKey> table = {
        number_key("window", "scale", &DesktopSettings::scale, 0, max_scale),
        {"window", "filter",
         [](DesktopSettings& s, std::string_view value) -> std::string {
             const std::optional<PictureFilter> filter = filter_named(value);
             if (!filter) return "takes auto, nearest, sharp or smooth";
             s.filter = *filter;
             return {};
         },
         [](const DesktopSettings& s) { return std::string(filter_name(s.filter)); }},
        window_key("x", &WindowPlace::x, -max_window_offset, max_window_offset),
        window_key("y", &WindowPlace::y, -max_window_offset, max_window_offset),
        window_key("width", &WindowPlace::width, 1, max_window_side),
        window_key("height", &WindowPlace::height, 1, max_window_side),
        flag_key("window", "maximized", &DesktopSettings::maximized),
        flag_key("window", "full_display_mode", &DesktopSettings::display_mode),
        {"files", "screenshots",
         [](DesktopSettings& s, std::string_view value) -> std::string {
             s.screenshots = fs::path(value);
             return {};
         },
         [](const DesktopSettings& s) -> std::optional<std::string> {
             if (s.screenshots.empty()) return std::nullopt;
             return s.screenshots.string();
         }},
        flag_key("sound", "keep_unfocused", &DesktopSettings::keep_sound_unfocused),
        volume_key("master", &Volumes::master),
        volume_key("music", &Volumes::music),
        volume_key("effects", &Volumes::effects),
        number_key("reading", "auto_base_ms", &DesktopSettings::auto_base_ms, 0, max_auto_base_ms),
        number_key("reading", "auto_per_character_ms", &DesktopSettings::auto_per_character_ms, 0,
                   max_auto_per_character_ms),
        flag_key("reading", "skip_unread", &DesktopSettings::skip_unread),
    };
    return table;
}

const SettingKey* find_key(std::string_view section, std::string_view name) {
    for (const SettingKey& key : keys())
        if (key.section == section && key.name == name) return &key;
    return nullptr;
}

// What reading a file keeps from line to line. inih hands over the values; the reader below
// counts the lines, so that every complaint can name its line, and notices the lines that
// inih passes over as unreadable (it names only the first of them).
struct Reading {
    const fs::path& file;
    std::ostream& errors;
    std::istringstream in;
    DesktopSettings settings;
    int line = 0;
    std::string text;  // the current line as read
    bool line_had_value = false;

    void complain(std::string_view what) {
        errors << "mirune: " << file.string() << ":" << line << ": " << what << "\n";
    }

    // A line inih takes without a value is blank, a comment or a section's header; any other
    // it rejected.
    void check_line_without_value() {
        if (line == 0 || line_had_value) return;
        const std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == ';' || text[first] == '#') return;
        if (text[first] == '[' && text.find(']', first) != std::string::npos) return;
        complain(
            "cannot read this line (it is no \"key = value\" and no [section]); it is left out");
    }
};

char* read_line(char* buffer, int size, void* stream) {
    Reading& r = *static_cast<Reading*>(stream);
    r.check_line_without_value();
    if (!std::getline(r.in, r.text)) return nullptr;
    ++r.line;
    r.line_had_value = false;
    // inih's buffer holds the line, its end of line and its terminating zero.
    if (r.text.size() + 2 > std::size_t(size)) {
        r.complain("the line is longer than " + std::to_string(size - 2) +
                   " characters; it is left out");
        r.line_had_value = true;  // said already
        buffer[0] = '\n';
        buffer[1] = 0;
        return buffer;
    }
    std::memcpy(buffer, r.text.data(), r.text.size());
    buffer[r.text.size()] = '\n';
    buffer[r.text.size() + 1] = 0;
    return buffer;
}

int take_value(void* user, const char* section, const char* name, const char* value) {
    Reading& r = *static_cast<Reading*>(user);
    r.line_had_value = true;
    const std::string where = std::string("[") + section + "] " + name;
    const SettingKey* key = find_key(section, name);
    if (!key) {
        r.complain(where + ": no such setting; the line is left out");
        return 1;
    }
    if (const std::string why = key->read(r.settings, value); !why.empty()) {
        const std::optional<std::string> fallback = key->write(DesktopSettings{});
        r.complain(where + " = " + value + ": " + why + "; it stays at its default" +
                   (fallback ? " (" + *fallback + ")" : ""));
    }
    return 1;  // every complaint is made here, inih's count of faults is not needed
}

}  // namespace

const char* filter_name(PictureFilter filter) {
    switch (filter) {
        case PictureFilter::nearest:
            return "nearest";
        case PictureFilter::sharp:
            return "sharp";
        case PictureFilter::smooth:
            return "smooth";
        case PictureFilter::automatic:
            break;
    }
    return "auto";
}

std::optional<PictureFilter> filter_named(std::string_view name) {
    for (const PictureFilter filter : {PictureFilter::automatic, PictureFilter::nearest,
                                       PictureFilter::sharp, PictureFilter::smooth})
        if (name == filter_name(filter)) return filter;
    return std::nullopt;
}

fs::path default_settings_file() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/') return fs::path(config) / "mirune" / "settings.ini";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".config" / "mirune" / "settings.ini";
    return {};
}

DesktopSettings read_desktop_settings(const fs::path& file, std::ostream& errors) {
    // A missing file is no fault; anything else that cannot be read is told, as a faulty line is.
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    const Result<std::vector<std::uint8_t>> read = read_regular_file(file);
    if (!read.ok()) {
        errors << "mirune: " << read.error << "; the desktop's settings stay at their defaults\n";
        return {};
    }
    Reading r{file, errors, std::istringstream(std::string(read.value.begin(), read.value.end())),
              {},   0,      {},
              false};
    ini_parse_stream(read_line, &r, take_value, &r);
    if (r.settings.window && (r.settings.window->width == 0 || r.settings.window->height == 0))
        r.settings.window.reset();  // a place with no size is none
    return r.settings;
}

std::string write_desktop_settings(const fs::path& file, const DesktopSettings& settings) {
    std::string text =
        "# mirune's desktop settings, written when the program ends. The game's own settings\n"
        "# are in its save file. scale 0 is the largest that fits; filter is auto, nearest,\n"
        "# sharp or smooth; the volumes go from 0 to 100. Auto mode waits auto_base_ms (0 to\n"
        "# 10000) and auto_per_character_ms (0 to 1000) for each character after a message.\n";
    std::string_view section;
    for (const SettingKey& key : keys()) {
        const std::optional<std::string> value = key.write(settings);
        if (!value) continue;
        if (key.section != section) {
            text += "\n[" + std::string(key.section) + "]\n";
            section = key.section;
        }
        text += std::string(key.name) + " = " + *value + "\n";
    }

    return replace_file(file, text).error;
}

DesktopSettings changed_settings(const DesktopSettings& in_file, const DesktopSettings& at_start,
                                 const DesktopSettings& now) {
    DesktopSettings result = in_file;
    for (const SettingKey& key : keys()) {
        const std::optional<std::string> value = key.write(now);
        if (value && value != key.write(at_start)) key.read(result, *value);
    }
    // The window's place is one setting in four keys: moved without a resize, it keeps its size
    // (where the file had no place, a size of nothing).
    if (now.window != at_start.window) result.window = now.window;
    return result;
}

}  // namespace mirune
