#include "graphics/fades.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "graphics/surfaces.h"

namespace mirune {

namespace {

static_assert(std::endian::native == std::endian::little, "16-bit pixels are little-endian words");

// Left alone, the 16 steps of a fade run back to back and are over before the display has shown
// one of them. Each step takes at least this long, so that a whole fade lasts about half a second.
constexpr std::uint32_t fade_step_ms = 32;
// The fade to white of transition code 8 is slow on purpose: each step waits until more than
// 90 ms have passed since it began.
constexpr std::uint32_t slow_white_step_ms = 91;
constexpr int slow_white_code = 8;

// One step of a channel: the rule of the kind, applied twice. 16-bit surfaces have 5-bit
// channels (0 to 31), 24-bit surfaces byte channels.
template <int kind>
unsigned step5(unsigned c, unsigned w) {
    if constexpr (kind == 0) return std::max(c, 2u) - 2;
    if constexpr (kind == 1) return std::min(c + 2, 31u);
    if constexpr (kind == 2) return c < w ? std::min(c + 2, w) : c;
    return c > w ? std::max(c, w + 2) - 2 : c;
}

template <int kind>
unsigned step8_once(unsigned c, unsigned w) {
    if constexpr (kind == 0) return c > 7 ? c - 8 : c;
    if constexpr (kind == 1) return c < 248 ? c + 8 : c;
    if constexpr (kind == 2) return c < w ? std::min(c + 8, 255u) : c;
    return c > w ? (c >= 8 ? c - 8 : 0) : c;
}

template <int kind>
unsigned step8(unsigned c, unsigned w) {
    return step8_once<kind>(step8_once<kind>(c, w), w);
}

// The kernels work on fixed-size chunks copied into local arrays, which the compiler turns
// into vector code; the tail of a run is done one pixel at a time.
constexpr int chunk = 32;

template <int kind>
std::uint16_t step_pixel16(std::uint16_t p, std::uint16_t q) {
    const unsigned b = step5<kind>(p & 31u, q & 31u);
    const unsigned g = step5<kind>((p >> 5) & 31u, (q >> 5) & 31u);
    const unsigned r = step5<kind>((p >> 10) & 31u, (q >> 10) & 31u);
    return static_cast<std::uint16_t>(b | g << 5 | r << 10);
}

// `count` pixels of a 16-bit surface, `work` the same pixels of the work surface.
template <int kind>
void step_run16(std::uint8_t* screen, const std::uint8_t* work, std::size_t count) {
    std::size_t i = 0;
    for (; i + chunk <= count; i += chunk) {
        std::uint16_t p[chunk], q[chunk];
        std::memcpy(p, screen + 2 * i, sizeof p);
        std::memcpy(q, work + 2 * i, sizeof q);
        for (int k = 0; k < chunk; ++k) p[k] = step_pixel16<kind>(p[k], q[k]);
        std::memcpy(screen + 2 * i, p, sizeof p);
    }
    for (; i < count; ++i) {
        std::uint16_t p, q;
        std::memcpy(&p, screen + 2 * i, 2);
        std::memcpy(&q, work + 2 * i, 2);
        p = step_pixel16<kind>(p, q);
        std::memcpy(screen + 2 * i, &p, 2);
    }
}

// `count` bytes (channels) of a 24-bit surface.
template <int kind>
void step_run24(std::uint8_t* screen, const std::uint8_t* work, std::size_t count) {
    std::size_t i = 0;
    for (; i + chunk <= count; i += chunk) {
        std::uint8_t p[chunk], q[chunk];
        std::memcpy(p, screen + i, sizeof p);
        std::memcpy(q, work + i, sizeof q);
        for (int k = 0; k < chunk; ++k) p[k] = static_cast<std::uint8_t>(step8<kind>(p[k], q[k]));
        std::memcpy(screen + i, p, sizeof p);
    }
    for (; i < count; ++i) screen[i] = static_cast<std::uint8_t>(step8<kind>(screen[i], work[i]));
}

// The value every channel of a 24-bit surface takes at the last step.
void last_step_run24(int kind, std::uint8_t* screen, const std::uint8_t* work, std::size_t count) {
    if (kind == 0) std::memset(screen, 0, count);
    else if (kind == 1) std::memset(screen, 248, count);
    else std::memcpy(screen, work, count);
}

void step_run(int kind, int bits, bool last, std::uint8_t* screen, const std::uint8_t* work,
              std::size_t pixels) {
    if (bits == 16) {
        switch (kind) {
            case 0: step_run16<0>(screen, work, pixels); break;
            case 1: step_run16<1>(screen, work, pixels); break;
            case 2: step_run16<2>(screen, work, pixels); break;
            default: step_run16<3>(screen, work, pixels); break;
        }
    } else if (last) {
        last_step_run24(kind, screen, work, pixels * 3);
    } else {
        switch (kind) {
            case 0: step_run24<0>(screen, work, pixels * 3); break;
            case 1: step_run24<1>(screen, work, pixels * 3); break;
            case 2: step_run24<2>(screen, work, pixels * 3); break;
            default: step_run24<3>(screen, work, pixels * 3); break;
        }
    }
}

// One step of the fade over the rectangle (already inside the screen).
void fade_step(Engine& e, int x, int y, int w, int h, int kind, bool last) {
    Surface& screen = e.screen_surface;
    const Surface& work = e.work_surface;
    const int bits = screen.bits_per_pixel;
    if (x == 0 && w == screen_w) {  // whole rows lie next to each other in memory
        const std::size_t start = screen.offset(0, y + h - 1);
        step_run(kind, bits, last, screen.pixels.data() + start, work.pixels.data() + start,
                 std::size_t(w) * h);
        return;
    }
    for (int row = y + h - 1; row >= y; --row) {
        const std::size_t start = screen.offset(x, row);
        step_run(kind, bits, last, screen.pixels.data() + start, work.pixels.data() + start,
                 std::size_t(w));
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
    for (int step = 0; step < 16; ++step) {
        if (slow) e.pace_clock = p.now_ms();
        const std::uint32_t started = slow ? e.pace_clock : p.now_ms();
        if (x0 < x1 && y0 < y1) fade_step(e, x0, y0, x1 - x0, y1 - y0, kind, step == 15);
        p.wait_until(started + (slow ? slow_white_step_ms : fade_step_ms));
        present_screen(e);
    }

    p.discard_input();  // what the reader did during the fade has no effect afterwards
    switch (kind) {
        case 0: e.pending_effect = e.game_mode == 9 ? 0 : 3; break;
        case 1: e.pending_effect = 4; break;
        default:
            e.pending_effect = 0;
            e.effect_code = 0;
            break;
    }
}

}  // namespace mirune
