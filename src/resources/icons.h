#pragma once
// The program's icons (111 the program's own, 112 to 125 the click-wait indicator) and its
// cursor (102), made from the pixel maps of icon_art.cpp, and the drawing of an icon onto a
// surface as the click wait does it.

#include <array>
#include <cstdint>

#include "engine/surface.h"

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

// Puts the icon's opaque pixels onto `target` with their top-left corner at (x, y), in the
// surface's depth; the transparent ones leave the picture beneath. Clipped to the surface.
void draw_icon(Surface& target, int x, int y, const IconImage& icon);

}  // namespace mirune
