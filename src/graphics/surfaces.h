#pragma once
// The screen, work and window surfaces: their creation in the desktop's depth, the rectangle
// copies between them with the raster operations the game uses, picture rows put onto a
// surface, and the two copies every screen relies on.

#include <cstdint>
#include <span>

#include "engine/engine.h"
#include "formats/bitmap_header.h"

namespace mirune {

enum class RasterOp {
    copy,        // source
    and_source,  // destination AND source
    or_source,   // destination OR source
    invert,      // NOT destination (the source is not read)
    black,       // all bits clear
    white,       // full white
};

// Picks the surfaces' depth from `display_bpp` (24 bits from a 24-bit desktop up, else 16) and
// describes both surfaces in `picture_header`.
void create_surfaces(Engine& e);

// Copies a w by h rectangle at (sx, sy) of `src` to (x, y) of `dst` with `op`, clipped to both
// surfaces as the window system clips. `src` may be null for the operations that do not read
// it. A copy onto the window surface is shown.
void bit_blt(Engine& e, Surface& dst, int x, int y, int w, int h, const Surface* src, int sx,
             int sy, RasterOp op);

// Fills a whole surface with black.
void fill_black(Engine& e, Surface& surface);

// Copies the whole screen surface onto the window.
void present_screen(Engine& e);

// Takes down whatever was drawn over the message window: its rectangle (57, 330, 520 by 136)
// comes back from the work surface onto the screen surface and the window.
void restore_window_area(Engine& e);

// Draws rows of a bottom-up device-independent picture onto `target`: the w by h rectangle
// whose lower-left corner is (sx, sy) in picture coordinates (rows counted from the bottom)
// goes to (dx, dy) in screen coordinates. `lines` rows of the picture are in `pixels`; the
// header gives width, height and depth (16 or 24 bits, converted to the surface's depth).
// Everything is clipped to the picture, to the rows given, to the bytes given and to the surface.
void put_picture(Engine& e, Surface& target, int dx, int dy, int w, int h, int sx, int sy,
                 int lines, std::span<const std::uint8_t> pixels, const BitmapInfoHeader& header);

// The usual case: the pixel rows of `picture_buffer` described by `picture_header`.
void put_picture(Engine& e, Surface& target, int dx, int dy, int w, int h, int sx, int sy,
                 int lines);

}  // namespace mirune
