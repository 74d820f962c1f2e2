#pragma once
// The icons and the cursor as text pixel maps (see icon_art.cpp for the letters).

#include <array>
#include <cstdint>
#include <string_view>

namespace mirune {

constexpr int pixel_map_size = 32;
using PixelMap = std::array<std::string_view, pixel_map_size>;

// The colour of a map letter as 0xRRGGBB; false for a letter that is not in the palette.
// "." (transparent) is handled by the callers.
constexpr bool palette_colour(char letter, std::uint32_t& rgb) {
    switch (letter) {
        case 'k':
            rgb = 0x000000;
            return true;
        case 'r':
            rgb = 0x800000;
            return true;
        case 'G':
            rgb = 0x008000;
            return true;
        case 'o':
            rgb = 0x808000;
            return true;
        case 'n':
            rgb = 0x000080;
            return true;
        case 'p':
            rgb = 0x800080;
            return true;
        case 't':
            rgb = 0x008080;
            return true;
        case 's':
            rgb = 0xC0C0C0;
            return true;
        case 'g':
            rgb = 0x808080;
            return true;
        case 'R':
            rgb = 0xFF0000;
            return true;
        case 'l':
            rgb = 0x00FF00;
            return true;
        case 'y':
            rgb = 0xFFFF00;
            return true;
        case 'b':
            rgb = 0x0000FF;
            return true;
        case 'm':
            rgb = 0xFF00FF;
            return true;
        case 'c':
            rgb = 0x00FFFF;
            return true;
        case 'w':
            rgb = 0xFFFFFF;
            return true;
        default:
            return false;
    }
}

// Every row 32 characters long, every character a palette letter or ".": checked when the
// program is compiled, so a slip in editing a map cannot reach a running program.
constexpr bool well_formed(const PixelMap& map) {
    for (std::string_view row : map) {
        if (row.size() != pixel_map_size) return false;
        for (char c : row) {
            std::uint32_t rgb = 0;
            if (c != '.' && !palette_colour(c, rgb)) return false;
        }
    }
    return true;
}

// Icons 111 to 125 and cursor 102; null for any other number.
const PixelMap* icon_pixel_map(int id);
const PixelMap* cursor_pixel_map(int id);

}  // namespace mirune
