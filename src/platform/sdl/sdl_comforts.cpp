// What the desktop backend adds around the game for the reader's comfort: the held skip key
// and screenshots.

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <system_error>

#include "formats/png_io.h"
#include "platform/sdl/sdl_backend.h"

namespace mirune {

namespace {

// "mirune-20260501-134501.png", or with "-2", "-3" ... when that name is taken.
std::filesystem::path free_screenshot_name(const std::filesystem::path& folder, const LocalTime& t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "mirune-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::filesystem::path path = folder / (std::string(stamp) + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace

bool SdlPlatform::skip_key_held() {
    // Ctrl held over the window, with none of the desktop's own things open.
    return (SDL_GetModState() & KMOD_CTRL) != 0 && SDL_GetKeyboardFocus() == window_ && !box_ &&
           !menu_in_use();
}

bool SdlPlatform::handle_comfort_key(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    // F11 for the desktops that keep Print Screen for themselves.
    if (key != SDLK_PRINTSCREEN && key != SDLK_F11) return false;
    if (event.type == SDL_KEYDOWN && !event.key.repeat) write_screenshot();
    return true;
}

void SdlPlatform::write_screenshot() {
    const std::filesystem::path& folder = options_.screenshots_dir;
    if (folder.empty()) {
        std::cerr << "mirune: no screenshot: no folder for them (HOME is not set; see --screenshots)\n";
        return;
    }
    // What the window shows: the picture as last shown, converted as the texture has it.
    absorb_dirty_area();
    RgbImage image(640, 480);
    for (std::size_t i = 0; i < converted_.size(); ++i) {
        const std::uint32_t pixel = converted_[i];
        image.rgb[3 * i] = std::uint8_t(pixel >> 16);
        image.rgb[3 * i + 1] = std::uint8_t(pixel >> 8);
        image.rgb[3 * i + 2] = std::uint8_t(pixel);
    }
    const Result<std::vector<std::uint8_t>> png = write_png(image);
    if (!png.ok()) {
        std::cerr << "mirune: no screenshot: " << png.error << "\n";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "mirune: no screenshot: " << folder.string() << ": " << ec.message() << "\n";
        return;
    }
    const std::filesystem::path path = free_screenshot_name(folder, local_time());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.value.data()), std::streamsize(png.value.size()));
    out.close();
    if (!out) {
        std::cerr << "mirune: no screenshot: " << path.string() << ": " << std::strerror(errno) << "\n";
        return;
    }
    std::cerr << "mirune: screenshot " << path.string() << "\n";
}

}  // namespace mirune
