#pragma once
// Pixel routines on the surfaces' memory, in both depths: colour-keyed blits, the one-pixel
// copy the dissolves are built from, and the brightness copy that lays dimmed panels under text.
// `target` 1 is the screen surface, any other value the work surface. None of them updates the
// window: callers copy the changed area there themselves. Rectangles reaching past the screen
// are clipped, and pixel blocks are never read past their end.

#include <cstdint>
#include <span>

#include "engine/engine.h"
#include "resources/icons.h"

namespace mirune {

// Puts a w by h block of packed pixels (rows bottom-up, no padding, in the surfaces' depth)
// onto the target at (x, y), skipping every pixel equal to the block's first pixel.
void keyed_blit(Engine& e, std::span<const std::uint8_t> pixels, int target, int x, int y, int w,
                int h);

// Puts the w by h rectangle at (sx, sy) of a 640-pixel-wide sheet (rows stored from the top of
// the screen down, no padding) onto the target at (x, y), skipping every pixel equal to the
// sheet's first pixel. Columns past the left or right screen edge are cut off.
void keyed_blit_from_sheet(Engine& e, std::span<const std::uint8_t> sheet, int target, int x, int y,
                           int w, int h, int sx, int sy);

// Copies the pixel at (x, y) from the work surface to the screen surface.
void copy_pixel(Engine& e, int x, int y);

// Writes the rectangle of the work surface onto the screen surface at `level` per cent of its
// brightness (0 black, 100 unchanged, 200 white), computed on 5-bit channels in both depths.
void set_brightness(Engine& e, int x, int y, int w, int h, int level);

// Puts the icon's opaque pixels onto `target` with their top-left corner at (x, y), in the
// surface's depth; the transparent ones leave the picture beneath. Clipped to the surface.
void draw_icon(Surface& target, int x, int y, const IconImage& icon);

}  // namespace mirune
