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
// onto the target at (x, y), skipping every pixel equal to the block's first pixel. The pixels
// that are drawn are found once for a block drawn again and again and kept in the engine, with
// the block's bytes, which each blit compares with the block's rows it draws.
void keyed_blit(Engine& e, std::span<const std::uint8_t> pixels, int target, int x, int y, int w,
                int h);
// The same, drawing only the pixels that land inside `part` (screen coordinates). A block whose
// owner counts its changes gives that count as `version` (from 1 up, changed whenever its bytes
// change): the pixels found in it are then used again for the same block and version without
// its bytes being compared. A version of 0 compares them as keyed_blit does.
void keyed_blit_part(Engine& e, std::span<const std::uint8_t> pixels, std::uint64_t version,
                     int target, int x, int y, int w, int h, const Rect& part);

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
