#pragma once
// The desktop backend: an SDL2 window, Dear ImGui for the menu bar and message boxes,
// SDL2_mixer for the music tracks and sounds.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "formats/result.h"
#include "platform/platform.h"
#include "platform/sdl/desktop_settings.h"
#include "platform/sdl/picture_layout.h"

namespace mirune {

struct SdlOptions {
    std::filesystem::path game_dir = ".";
    int scale = 0;              // 0: the largest integer scale that fits the desktop comfortably
    int screen_width = 0;       // non-zero: act as on a desktop this wide (e.g. 640)
    int depth = 0;              // non-zero: act as on a desktop of this depth (8, 16, 24, 32)
    bool display_mode = false;  // full display switches to a real 640 by 480 mode if one exists
    PictureFilter filter = PictureFilter::automatic;  // how a larger room scales the picture
    std::filesystem::path screenshots_dir{};  // where Print Screen and F11 write; empty: nowhere
    // The desktop's pictures folder, where they go when no folder is set (empty: none).
    std::filesystem::path default_screenshots_dir{};
    bool keep_sound_unfocused = false;  // music and sounds go on while another window has the focus
    Volumes volumes{};
    ReaderPace reader_pace{};             // the pace of the shell's reading comforts
    std::optional<WindowPlace> window{};  // where the window opens in the normal display
    bool maximized = false;
    // The desktop's settings file, and what it held when the run began: the settings that the
    // reader changes in the program are written back to it when the window goes. Empty: no file.
    std::filesystem::path settings_file{};
    DesktopSettings settings_in_file{};
};

// Opens the window (not yet shown), or says why it could not.
Result<std::unique_ptr<Platform>> make_sdl_platform(const SdlOptions& options);

// The single-instance lock under XDG_RUNTIME_DIR (or the temporary folder). False when another
// copy already holds it. The lock is held until the process ends.
bool acquire_single_instance_lock();

}  // namespace mirune
