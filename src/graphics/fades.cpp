#include "graphics/fades.h"

#include <algorithm>

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/settings.h"
#include "graphics/fade_kernels.h"
#include "graphics/surfaces.h"

namespace mirune {

namespace {

// Left alone, the 16 steps of a fade run back to back and are over before the display has shown
// one of them. Each step takes at least this long, so that a whole fade lasts about half a second.
constexpr std::uint32_t fade_step_ms = 32;
// The fade to white of transition code 8 is slow on purpose: each step waits until more than
// 90 ms have passed since it began.
constexpr std::uint32_t slow_white_step_ms = 91;
constexpr int slow_white_code = 8;

// One step of the fade over the rectangle (already inside the screen), in the fastest form the
// machine has. The window is left as it is until the step is presented.
void fade_step(Engine& e, int x, int y, int w, int h, int kind, bool last) {
    Surface& screen = e.screen_surface;
    const Surface& work = e.work_surface;
    const FadeKernel kernel = fade_kernels().back();
    const int bits = screen.bits_per_pixel;
    if (x == 0 && w == screen_w) {  // whole rows lie next to each other in memory
        const std::size_t start = screen.offset(0, y + h - 1);
        fade_run(kernel, kind, bits, last, screen.pixels.data() + start, work.pixels.data() + start,
                 nullptr, std::size_t(w) * std::size_t(h));
        return;
    }
    for (int row = y + h - 1; row >= y; --row) {
        const std::size_t start = screen.offset(x, row);
        fade_run(kernel, kind, bits, last, screen.pixels.data() + start, work.pixels.data() + start,
                 nullptr, std::size_t(w));
    }
}

// The same over the whole screen, writing the new pixels to the window as well: the step and
// its presentation in one pass over the memory.
void fade_step_shown(Engine& e, int kind, bool last) {
    fade_run(fade_kernels().back(), kind, e.screen_surface.bits_per_pixel, last,
             e.screen_surface.pixels.data(), e.work_surface.pixels.data(),
             e.window_surface.pixels.data(), std::size_t(screen_w) * screen_h);
    e.platform.show(e.window_surface.view(), Rect{0, 0, screen_w, screen_h});
}

}  // namespace

void run_fade(Engine& e, int x, int y, int w, int h, int kind) {
    if (kind < 0 || kind > 3) return;
    Platform& p = e.platform;

    if (e.fade_speed == fade_speed::speedy) {  // the ordered dissolve stands in for every fade
        if (kind == 2 || kind == 3) {
            bit_blt(e, e.screen_surface, 0, 0, screen_w, screen_h, nullptr, 0, 0,
                    kind == 2 ? RasterOp::black : RasterOp::white);
        }
        e.pending_effect = effect::ordered_dissolve;
        return;
    }

    const int x0 = std::max(x, 0), x1 = std::min(x + w, screen_w);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, screen_h);
    const bool whole_screen = x0 == 0 && y0 == 0 && x1 == screen_w && y1 == screen_h;
    const bool slow = kind == 1 && e.effect_code == slow_white_code;
    // Each step waits out its pause before it reaches the window: the first step is seen a pause
    // after the fade begins, and the last one as the fade returns. Nothing looks at the screen
    // surface meanwhile, so the whole screen's step is drawn after the pause, in the same pass
    // that shows it.
    for (int step = 0; step < 16; ++step) {
        if (slow) e.pace_clock = p.now_ms();
        const std::uint32_t started = slow ? e.pace_clock : p.now_ms();
        const bool last = step == 15;
        if (whole_screen) {
            p.wait_until(started + (slow ? slow_white_step_ms : fade_step_ms));
            fade_step_shown(e, kind, last);
            continue;
        }
        if (x0 < x1 && y0 < y1) fade_step(e, x0, y0, x1 - x0, y1 - y0, kind, last);
        p.wait_until(started + (slow ? slow_white_step_ms : fade_step_ms));
        present_screen(e);
    }

    p.discard_input();  // what the reader did during the fade has no effect afterwards
    switch (kind) {
        case 0:
            e.pending_effect =
                e.game_mode == mode::staff_roll ? effect::none : effect::fade_in_from_black;
            break;
        case 1:
            e.pending_effect = effect::fade_in_from_white;
            break;
        default:
            e.pending_effect = effect::none;
            e.effect_code = 0;
            break;
    }
}

}  // namespace mirune
