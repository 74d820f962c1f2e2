#include "graphics/fades.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/game_modes.h"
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

// One step of the fade is the channel rule of its kind applied twice; the kernels below do both
// applications at once in closed form. They work on fixed-size chunks with only vector-friendly
// operations (minimum, maximum, masks, additions that cannot overflow), so that the compiler
// turns each chunk into a few vector instructions per 16 bytes; the tail of a run is done one
// pixel at a time with the same functions.
constexpr int chunk = 32;

using Byte = std::uint8_t;

// 16-bit surfaces: a 5-bit channel is kept in place in its pixel (mask 0x1F, 0x3E0 or 0x7C00),
// where it is a non-negative 16-bit value; `two` is 2 in the channel's units.
template <int kind, int shift>
[[gnu::always_inline]] inline std::int16_t channel_step(std::int16_t p, std::int16_t q) {
    constexpr std::int16_t mask = std::int16_t(31 << shift), two = std::int16_t(2 << shift);
    const std::int16_t c = std::int16_t(p & mask), w = std::int16_t(q & mask);
    if constexpr (kind == 0) return std::max<std::int16_t>(std::int16_t(c - two), 0);
    if constexpr (kind == 1) return std::int16_t(c + std::min<std::int16_t>(std::int16_t(mask - c), two));
    if constexpr (kind == 2) return std::int16_t(c + std::clamp<std::int16_t>(std::int16_t(w - c), 0, two));
    return std::int16_t(c - std::clamp<std::int16_t>(std::int16_t(c - w), 0, two));
}

template <int kind>
[[gnu::always_inline]] inline std::int16_t pixel_step(std::int16_t p, std::int16_t q) {
    return std::int16_t(channel_step<kind, 0>(p, q) | channel_step<kind, 5>(p, q) |
                        channel_step<kind, 10>(p, q));  // bit 15 clear
}

// `count` pixels of a 16-bit surface, `work` the same pixels of the work surface.
template <int kind>
void step_run16(Byte* screen, const Byte* work, std::size_t count) {
    std::size_t i = 0;
    for (; i + chunk <= count; i += chunk) {
        std::int16_t p[chunk], q[chunk];
        std::memcpy(p, screen + 2 * i, sizeof p);
        std::memcpy(q, work + 2 * i, sizeof q);
        for (int k = 0; k < chunk; ++k) p[k] = pixel_step<kind>(p[k], q[k]);
        std::memcpy(screen + 2 * i, p, sizeof p);
    }
    for (; i < count; ++i) {
        std::int16_t p, q;
        std::memcpy(&p, screen + 2 * i, 2);
        std::memcpy(&q, work + 2 * i, 2);
        p = pixel_step<kind>(p, q);
        std::memcpy(screen + 2 * i, &p, 2);
    }
}

// 24-bit surfaces: byte channels, stepping by 8. Saturating byte arithmetic in the forms the
// compiler recognises:
[[gnu::always_inline]] inline Byte sub_floor0(Byte a, Byte b) { return Byte(std::max(a, b) - b); }
[[gnu::always_inline]] inline Byte add_ceil255(Byte a, Byte b) { return Byte(std::min(a, Byte(~b)) + b); }
// How far two steps of 8 go toward a target `d` away: 0, 8 or 16.
[[gnu::always_inline]] inline Byte two_steps(Byte d) { return Byte((std::min<Byte>(d, 9) + 7) & 0x18); }

template <int kind>
[[gnu::always_inline]] inline Byte byte_step(Byte c, Byte w) {
    if constexpr (kind == 0) return Byte(c - std::min<Byte>(c & 0xF8, 16));   // c > 7: c - 8
    if constexpr (kind == 1) return Byte(c + std::min<Byte>(Byte(~c) & 0xF8, 16));  // c < 248: c + 8
    if constexpr (kind == 2) return add_ceil255(c, two_steps(sub_floor0(w, c)));   // c < w: c + 8
    return sub_floor0(c, two_steps(sub_floor0(c, w)));                             // c > w: c - 8
}

template <int kind>
[[gnu::always_inline]] inline void step_chunk24(Byte* __restrict screen, const Byte* __restrict work) {
    for (int k = 0; k < chunk; ++k) screen[k] = byte_step<kind>(screen[k], work[k]);
}

// `count` bytes (channels) of a 24-bit surface.
template <int kind>
void step_run24(Byte* screen, const Byte* work, std::size_t count) {
    std::size_t i = 0;
    for (; i + chunk <= count; i += chunk) step_chunk24<kind>(screen + i, work + i);
    for (; i < count; ++i) screen[i] = byte_step<kind>(screen[i], work[i]);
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
        case 0: e.pending_effect = e.game_mode == mode::staff_roll ? 0 : 3; break;
        case 1: e.pending_effect = 4; break;
        default:
            e.pending_effect = 0;
            e.effect_code = 0;
            break;
    }
}

}  // namespace mirune
