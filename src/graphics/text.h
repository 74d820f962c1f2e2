#pragma once
// Text in the game's Japanese font, drawn onto the screen surface.

#include <cstdint>
#include <string_view>

#include "engine/engine.h"

namespace mirune {

// A text colour value from its red, green and blue (0 to 255 each).
constexpr std::uint32_t rgb(int red, int green, int blue) {
    return std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8 |
           std::uint32_t(blue & 0xFF) << 16;
}

// Finds the font face and prepares the 16-pixel text font. The face is the file named by the
// environment variable MIRUNE_FONT, or a Japanese face that fontconfig finds (IPAGothic first),
// or in a build without fontconfig the file it was built with (MIRUNE_TEXT_FONT).
void make_text_font(Engine& e);

// Replaces the text font by one `size` pixels high (16 for normal text, 32 for large text).
void set_font_size(Engine& e, int size);

// Draws a zero-terminated Shift-JIS string with its top-left corner at (x, y) on the screen
// surface, twice, one pixel apart, with a transparent background. Layout is by bytes: a
// single-byte character advances half the font size, a double-byte character the full size.
// An empty string changes nothing, not even the text colour.
void draw_text(Engine& e, int x, int y, std::uint32_t colour, std::string_view text);

}  // namespace mirune
