/*
 * Plays a picture change from start to finish inside one blocking call, choosing the routine by
 * its effect code. The blinds, tiles, boxes and wipe copy parts of the screen surface, which must
 * already hold the new picture, to the window. The dissolves instead bring pixels from the work
 * surface into the screen surface and present it after each pass. Pauses are mostly measured from
 * the shared `pace_clock`, so a stamp has to come before the wait that relies on it.
 */
#include "graphics/pattern_transitions.h"

#include <algorithm>
#include <cstring>

#include "engine/effects.h"
#include "graphics/surfaces.h"

namespace mirune {

namespace {

// Left alone, the 16 phases of the ordered dissolve run back to back and are over before the
// display has shown one of them. Each phase takes at least this long, so that the dissolve with
// its closing wait lasts about a third of a second.
constexpr std::uint32_t dissolve_phase_ms = 18;

// A multiple of 4, so the 4 by 4 dissolve blocks of neighbouring tiles line up and no tile cuts a
// block.
constexpr int tile_size = 32;

// Waits until more than `ms` have passed since `pace_clock`.
void wait_past(Engine& e, std::uint32_t ms) {
    // The extra 1 makes the wait strict: with 40 ms it ends at 41 or later.
    e.platform.wait_until(e.pace_clock + ms + 1);
}

void stamp(Engine& e) {
    e.pace_clock = e.platform.now_ms();
}

// Brings a rectangle of the screen surface onto the window.
void reveal(Engine& e, int x, int y, int w, int h) {
    bit_blt(e, e.window_surface, x, y, w, h, &e.screen_surface, x, y, RasterOp::copy);
}

// Tiles are numbered row by row from the top left, so the remainder gives the column and the
// quotient the row.
void reveal_tile(Engine& e, int index) {
    reveal(e, index % tile_columns * tile_size, index / tile_columns * tile_size, tile_size,
           tile_size);
}

// Pass s shows columns s, s + 10, s + 20 and so on, so ten passes cover the width. The stamp
// follows the drawing here, so drawing time is added to each pause.
void vertical_blinds(Engine& e) {
    stamp(e);
    for (int s = 0; s < 10; ++s) {
        wait_past(e, 40);
        for (int x = s; x < screen_w; x += 10) reveal(e, x, 0, 1, screen_h);
        stamp(e);
    }
    wait_past(e, 40);
}

void ordered_dissolve(Engine& e) {
    Platform& p = e.platform;
    for (int phase = 0; phase < 16; ++phase) {
        const std::uint32_t started = p.now_ms();
        run_dissolve_phase(e, 0, 0, screen_w, screen_h, phase);
        present_screen(e);
        // Measured from the start of the phase, so time spent drawing counts towards the 18 ms; 16
        // phases and the closing wait take at least 339 ms.
        p.wait_until(started + dissolve_phase_ms);
    }
    stamp(e);
    wait_past(e, 50);
}

void tile_spiral(Engine& e) {
    e.tile_marks.fill(0);
    stamp(e);
    struct Step {
        int dc, dr;
    };
    constexpr Step clockwise[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // right, down, left, up
    int c = 0, r = 0, direction = 0;
    // The bounds are tested first, so `tile_marks` is never read outside the grid.
    const auto open = [&](int nc, int nr) {
        return nc >= 0 && nc < tile_columns && nr >= 0 && nr < tile_rows &&
               e.tile_marks[nc + tile_columns * nr] == 0;
    };
    for (int n = 0; n < tile_count; ++n) {
        wait_past(e, 4);
        stamp(e);
        reveal_tile(e, c + tile_columns * r);
        e.tile_marks[c + tile_columns * r] = 1;
        // One turn is enough: when the way ahead is blocked, the next clockwise tile is free until
        // the last tile is shown. The step taken after that one is never used.
        if (!open(c + clockwise[direction].dc, r + clockwise[direction].dr))
            direction = (direction + 1) % 4;
        c += clockwise[direction].dc;
        r += clockwise[direction].dr;
    }
    stamp(e);
    wait_past(e, 100);
}

void random_tiles(Engine& e) {
    e.tile_marks.fill(0);
    stamp(e);
    for (int n = 0; n < tile_count; ++n) {
        wait_past(e, 4);
        stamp(e);
        // One random number is drawn per tile; if that tile is already shown, the search walks on
        // to the next unshown one, wrapping at the end. Fewer than `tile_count` tiles are marked
        // at this point, so it always finds one.
        int i = e.pseudo_random.next() % tile_count;
        for (int tries = 0; tries < tile_count && e.tile_marks[i] != 0; ++tries)
            i = (i + 1) % tile_count;
        e.tile_marks[i] = 1;
        reveal_tile(e, i);
    }
    stamp(e);
    wait_past(e, 100);
}

void horizontal_blinds(Engine& e) {
    stamp(e);
    for (int s = 0; s < 10; ++s) {
        wait_past(e, 50);
        stamp(e);
        for (int y = s; y < screen_h; y += 10) reveal(e, 0, y, screen_w, 1);
    }
    wait_past(e, 100);
}

void growing_box(Engine& e) {
    stamp(e);
    int x = 312, y = 234, w = 16, h = 12;
    // The box grows 8 pixels left and right and 6 up and down. The 40th pass has y = 0, x = 0 and
    // a size of 640 by 480; y then becomes -6 and ends the loop.
    while (y > -6) {
        wait_past(e, 60);
        stamp(e);
        reveal(e, x, y, w, h);
        x -= 8;
        y -= 6;
        w += 16;
        h += 12;
    }
    wait_past(e, 100);
}

void wipe_right(Engine& e) {
    stamp(e);
    for (int x = 0; x < screen_w; x += 10) {
        wait_past(e, 50);
        stamp(e);
        reveal(e, x, 0, 10, screen_h);
    }
    wait_past(e, 100);
}

void closing_box(Engine& e) {
    stamp(e);
    int left = 0, right = 632, top = 0, bottom = 474;
    // Four strips move inwards from the edges. On the 40th and last pass left is 312 and right
    // 320, top 234 and bottom 240, so they meet in the middle without a gap.
    while (right > 312) {
        wait_past(e, 60);
        stamp(e);
        reveal(e, left, 0, 8, screen_h);
        reveal(e, right, 0, 8, screen_h);
        reveal(e, 0, top, screen_w, 6);
        reveal(e, 0, bottom, screen_w, 6);
        left += 8;
        right -= 8;
        top += 6;
        bottom -= 6;
    }
    wait_past(e, 100);
}

// A front moving from the top-left corner one tile a pass; behind it every tile runs through the
// 16 phases of the ordered dissolve, one a pass.
void diagonal_wave(Engine& e) {
    auto& grid = e.wave_grid;
    grid.fill(0);
    stamp(e);
    do {
        // On pass n the tile at column c, row r holds n - c - r, or 0 before the front arrives.
        // After pass 3 the top row reads 3, 2, 1, 0 and the first column the same downwards.
        for (int c = 0; c < tile_columns; ++c) {  // the top row counts on up to its first 0
            const bool was_zero = grid[c] == 0;
            ++grid[c];
            if (was_zero) break;
        }
        for (int c = 0; c < tile_columns; ++c) {  // each column counts down from its top
            for (int r = 0; r < tile_rows; ++r) {
                const int v = grid[c] - r;
                grid[c + tile_columns * r] = static_cast<std::int8_t>(v);
                if (v <= 0) break;
            }
        }
        for (int i = 0; i < tile_count; ++i) {
            const int v = grid[i];
            if (v >= 1 && v <= 16)
                run_dissolve_phase(e, i % tile_columns * tile_size, i / tile_columns * tile_size,
                                   tile_size, tile_size, v - 1);
        }
        present_screen(e);
        wait_past(e, 20);
        // The last tile is the farthest from the corner, so once its phase 15 has been presented
        // all the others are finished. Values above 16 just mark tiles that are done.
        stamp(e);
    } while (grid[tile_count - 1] != 16);
}

// White goes to the window only, so the screen surface keeps its picture through the pause and
// presenting it ends the flash. For the work picture, the surface is replaced just before that.
void white_flash(Engine& e, bool to_work_picture) {
    stamp(e);
    bit_blt(e, e.window_surface, 0, 0, screen_w, screen_h, nullptr, 0, 0, RasterOp::white);
    wait_past(e, 250);
    if (to_work_picture)
        bit_blt(e, e.screen_surface, 0, 0, screen_w, screen_h, &e.work_surface, 0, 0,
                RasterOp::copy);
    present_screen(e);
}

// The start must already be clipped to the surface, since only the right and bottom ends are
// checked here.
template <int bpp>
void dissolve_rows(Engine& e, int x1, int y1, int first_x, int first_y) {
    for (int y = first_y; y < y1; y += 4) {
        std::uint8_t* to = e.screen_surface.at(0, y);
        const std::uint8_t* from = e.work_surface.at(0, y);
        for (int x = first_x; x < x1; x += 4) std::memcpy(to + x * bpp, from + x * bpp, bpp);
    }
}

}  // namespace

void run_dissolve_phase(Engine& e, int x, int y, int w, int h, int phase) {
    const DissolveCell cell = dissolve_order[std::size_t(phase) & 15];
    const int x0 = std::max(x, 0), x1 = std::min(x + w, screen_w);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, screen_h);
    if (x0 >= x1 || y0 >= y1) return;
    // Blocks start at (x, y); the first cell pixel of the clipped area is found from there.
    const int first_x = x + cell.column, first_y = y + cell.row;
    // Rounds the distance up to whole blocks, so the pixel keeps its place in the pattern. With x
    // = -6 and column 1, first_x is -5, the skip is 8 and copying starts at 3.
    const int skip_x = first_x < x0 ? (x0 - first_x + 3) / 4 * 4 : 0;
    const int skip_y = first_y < y0 ? (y0 - first_y + 3) / 4 * 4 : 0;
    if (e.screen_surface.bits_per_pixel == 16)
        dissolve_rows<2>(e, x1, y1, first_x + skip_x, first_y + skip_y);
    else
        dissolve_rows<3>(e, x1, y1, first_x + skip_x, first_y + skip_y);
}

void run_pattern_transition(Engine& e, int pattern) {
    switch (pattern) {
        case effect::vertical_blinds:
            vertical_blinds(e);
            break;
        case effect::ordered_dissolve:
            ordered_dissolve(e);
            break;
        case effect::tile_spiral:
            tile_spiral(e);
            break;
        case effect::random_tiles:
            random_tiles(e);
            break;
        case effect::horizontal_blinds:
            horizontal_blinds(e);
            break;
        case effect::growing_box:
            growing_box(e);
            break;
        case effect::wipe_right:
            wipe_right(e);
            break;
        case effect::closing_box:
            closing_box(e);
            break;
        case effect::diagonal_wave:
            diagonal_wave(e);
            break;
        case effect::white_flash:
            white_flash(e, false);
            break;
        case effect::white_flash_to_work:
            white_flash(e, true);
            break;
        default:
            break;  // nothing is drawn
    }
    // An unknown code reaches this too, so a request that draws nothing is still cleared.
    e.pending_effect = effect::none;
    e.effect_code = 0;
    e.platform.discard_input();  // input given during the transition has no effect afterwards
}

}  // namespace mirune
