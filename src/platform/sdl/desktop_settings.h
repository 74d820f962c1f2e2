#pragma once
// The desktop's own settings, remembered from one run to the next in a settings file: how the
// window shows the picture and where it stood, the volumes, the screenshots folder, the pace
// of reading. They are
// comforts around the game; the game's own settings stay in its save file.
//
// Plain file handling without SDL, so that it can be tested without a display. The file is INI
// (read with inih): `key = value` lines under `[section]` headers. A line it cannot parse, an
// unknown key or a value out of range costs one line on the error stream naming the file, the
// line and the key; that setting keeps its default, and reading never fails.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/picture_layout.h"

namespace mirune {

inline constexpr int max_volume = 100;
inline constexpr int max_scale = 16;
inline constexpr int max_auto_base_ms = 10000;
inline constexpr int max_auto_per_character_ms = 1000;

struct Volumes {
    int master = max_volume;  // 0 to 100
    int music = max_volume;
    int effects = max_volume;
    bool operator==(const Volumes&) const = default;
};

// The window in the normal display: its inside's size and its top-left on the desktop.
struct WindowPlace {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool operator==(const WindowPlace&) const = default;
};

struct DesktopSettings {
    int scale = 0;  // 0: the largest that fits the desktop
    PictureFilter filter = PictureFilter::automatic;
    std::optional<WindowPlace> window;  // unknown until a window has been placed
    bool maximized = false;
    // The full display switches the screen to a real 640 by 480 mode where there is one,
    // rather than covering the desktop with the window.
    bool display_mode = false;
    std::filesystem::path screenshots;  // empty: the desktop's pictures folder
    bool keep_sound_unfocused = false;
    Volumes volumes;
    // The reading comforts' pace (platform.h): auto mode's waits, skipping through unread text.
    int auto_base_ms = int(default_auto_base_ms);
    int auto_per_character_ms = int(default_auto_per_character_ms);
    bool skip_unread = false;
    // New settings take a member here and a row in the file's key table (desktop_settings.cpp).
    bool operator==(const DesktopSettings&) const = default;
};

// $XDG_CONFIG_HOME/mirune/settings.ini, else ~/.config/mirune/settings.ini; empty when neither
// variable names a folder.
std::filesystem::path default_settings_file();

// The settings a file holds, each missing or faulty one at its default. A missing file is no
// fault and says nothing.
DesktopSettings read_desktop_settings(const std::filesystem::path& file, std::ostream& errors);

// Writes the settings whole, atomically: into a temporary file beside it, flushed to the disk,
// then renamed over it. The folder is made when missing. An empty answer when all went well,
// else why not.
std::string write_desktop_settings(const std::filesystem::path& file,
                                   const DesktopSettings& settings);

// What to write back at the end of a run: the file's settings, with those that the reader
// changed during the run (`now` differs from `at_start`) taken from `now`. A setting that only
// the command line changed stays as the file has it.
DesktopSettings changed_settings(const DesktopSettings& in_file, const DesktopSettings& at_start,
                                 const DesktopSettings& now);

// The filter's name in the file and on the command line, and back; nullopt for a name that is
// none.
const char* filter_name(PictureFilter filter);
std::optional<PictureFilter> filter_named(std::string_view name);

}  // namespace mirune
