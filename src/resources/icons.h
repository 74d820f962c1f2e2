#pragma once
// The program's icons (111 the program's own, 112 to 125 the click-wait indicator) and its
// cursor (102), made from the pixel maps of icon_art.cpp.

#include <array>
#include <cstdint>

namespace mirune {

struct IconImage {
    static constexpr int size = 32;
    // Top row first, 0xAARRGGBB; alpha is 0 where the mask makes the icon transparent, else 255.
    std::array<std::uint32_t, size * size> argb{};
    int hot_x = 0;  // the cursor's hot spot; 0, 0 for icons
    int hot_y = 0;
};

// Icon 111 to 125; false for any other number.
bool load_icon(int id, IconImage& image);
// Cursor 102; false for any other number.
bool load_cursor(int id, IconImage& image);

}  // namespace mirune
