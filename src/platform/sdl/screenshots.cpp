/*
 * Turns a frame of packed pixels into a PNG file. The picture is encoded in memory before the disk
 * is touched, so a failed encoding leaves neither folder nor file; then the folder is made, a free
 * name chosen and the bytes written. A step that fails says so on standard error and ends the
 * attempt.
 */
#include "platform/sdl/screenshots.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "formats/png_io.h"

namespace mirune {

namespace {

// "mirune-20260501-134501.png", or with "-2", "-3" ... when that name is taken.
std::filesystem::path free_screenshot_name(const std::filesystem::path& folder,
                                           const LocalTime& t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "mirune-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    std::filesystem::path path = folder / (std::string(stamp) + ".png");
    std::error_code ec;
    // A second picture within the same second gets "-2". When exists() itself fails it returns
    // false, which ends the search, and the name is tried as it stands.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace

bool Screenshots::is_screenshot_key(int key) {
    return key == SDLK_PRINTSCREEN || key == SDLK_F11;
}

void Screenshots::write(const std::vector<std::uint32_t>& argb,
                        const std::function<LocalTime()>& clock) const {
    if (folder_.empty()) {
        std::cerr
            << "mirune: no screenshot: no folder for them (HOME is not set; see --screenshots)\n";
        return;
    }
    RgbImage image(640, 480);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint32_t pixel = argb[i];
        // The shifts put red first and drop the alpha: 0xFF336699 becomes 0x33, 0x66, 0x99.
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
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        std::cerr << "mirune: no screenshot: " << folder_.string() << ": " << ec.message() << "\n";
        return;
    }
    const std::filesystem::path path = free_screenshot_name(folder_, clock());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.value.data()), std::streamsize(png.value.size()));
    // Closing flushes the buffered bytes, so a disk that fills up only now still shows in the
    // stream's state tested next.
    out.close();
    if (!out) {
        std::cerr << "mirune: no screenshot: " << path.string() << ": " << std::strerror(errno)
                  << "\n";
        return;
    }
    std::cerr << "mirune: screenshot " << path.string() << "\n";
}

}  // namespace mirune
