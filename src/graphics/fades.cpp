#include "graphics/fades.h"

#include <algorithm>

#include "engine/game_modes.h"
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

}  // namespace

void run_fade(Engine& e, int x, int y, int w, int h, int kind) {
    if (kind < 0 || kind > 3) return;
    Platform& p = e.platform;

    if (e.fade_speed == 1) {  // the ordered dissolve (effect 6) stands in for every fade
        if (kind == 2 || kind == 3) {
            bit_blt(e, e.screen_surface, 0, 0, screen_w, screen_h, nullptr, 0, 0,
                    kind == 2 ? RasterOp::black : RasterOp::white);
        }
        e.pending_effect = 6;
        return;
    }

    const int x0 = std::max(x, 0), x1 = std::min(x + w, screen_w);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, screen_h);
    const bool slow = kind == 1 && e.effect_code == slow_white_code;
    // Each step is drawn, then waits out its pause, and only then reaches the window: the first
    // step is seen a pause after the fade begins, and the last one as the fade returns.
    for (int step = 0; step < 16; ++step) {
        if (slow) e.pace_clock = p.now_ms();
        const std::uint32_t started = slow ? e.pace_clock : p.now_ms();
        if (x0 < x1 && y0 < y1) fade_step(e, x0, y0, x1 - x0, y1 - y0, kind, step == 15);
        p.wait_until(started + (slow ? slow_white_step_ms : fade_step_ms));
        present_screen(e);
    }

    p.discard_input();  // what the reader did during the fade has no effect afterwards
    switch (kind) {
        case 0:
            e.pending_effect = e.game_mode == mode::staff_roll ? 0 : 3;
            break;
        case 1:
            e.pending_effect = 4;
            break;
        default:
            e.pending_effect = 0;
            e.effect_code = 0;
            break;
    }
}

}  // namespace mirune
