#pragma once
// An engine on the headless backend with surfaces of a chosen depth, whose backend also records
// every rectangle shown on the window and every pacing wait, for the graphics tests.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "graphics/surfaces.h"
#include "platform/headless/headless_platform.h"

namespace mirune::test {

class RecordingPlatform : public HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;

    std::vector<Rect> shown;                  // every rectangle shown on the window, in order
    std::vector<std::uint32_t> wait_targets;  // every time waited for, in order
    bool click_at_first_wait = false;         // the reader clicks while the transition runs
    std::function<void()> on_show;
    std::function<void()> on_wait;

    void show(const FrameView& frame, const Rect& dirty) override {
        shown.push_back(dirty);
        HeadlessPlatform::show(frame, dirty);
        if (on_show) on_show();
    }
    void wait_until(std::uint32_t t) override {
        if (click_at_first_wait && wait_targets.empty()) {
            push_click(100, 100);
            push_key(Key::other);
        }
        wait_targets.push_back(t);
        if (on_wait) on_wait();
        HeadlessPlatform::wait_until(t);
    }
};

struct GraphicsRig {
    explicit GraphicsRig(int depth)
        : platform(options(depth)), engine(std::make_unique<Engine>(platform)) {
        engine->display_bpp = depth;
        create_surfaces(*engine);
    }
    static HeadlessPlatform::Options options(int depth) {
        HeadlessPlatform::Options o;
        o.desktop_depth = depth;
        o.start_ms = 1000;
        return o;
    }
    Engine& e() { return *engine; }

    RecordingPlatform platform;
    std::unique_ptr<Engine> engine;
};

// A pixel as one number: the 16-bit word, or blue | green << 8 | red << 16.
inline std::uint32_t pixel_at(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.at(x, y);
    return s.bits_per_pixel == 16 ? std::uint32_t(p[0] | p[1] << 8)
                                  : std::uint32_t(p[0] | p[1] << 8 | p[2] << 16);
}

inline void put_pixel(Surface& s, int x, int y, std::uint32_t v) {
    std::uint8_t* p = s.at(x, y);
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    if (s.bits_per_pixel == 24) p[2] = std::uint8_t(v >> 16);
}

// Fills a surface with a pattern that differs from pixel to pixel (bit 15 of 16-bit pixels clear).
inline void fill_pattern(Surface& s, std::uint32_t seed) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            std::uint32_t v = (std::uint32_t(x) * 2654435761u) ^ (std::uint32_t(y) * 40503u) ^ seed;
            v ^= v >> 13;
            put_pixel(s, x, y, s.bits_per_pixel == 16 ? (v & 0x7FFF) : (v & 0xFFFFFF));
        }
}

inline void fill_colour(Surface& s, std::uint32_t v) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) put_pixel(s, x, y, v);
}

inline bool same_pixels(const Surface& a, const Surface& b) {
    return std::memcmp(a.pixels.data(), b.pixels.data(), a.byte_size()) == 0;
}

// The three 5-bit or 8-bit channels of a pixel, blue first.
struct Channels {
    unsigned blue, green, red;
};
inline Channels channels(int bits, std::uint32_t v) {
    if (bits == 16) return {v & 31, (v >> 5) & 31, (v >> 10) & 31};
    return {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF};
}
inline std::uint32_t pack(int bits, Channels c) {
    if (bits == 16) return c.blue | c.green << 5 | c.red << 10;
    return c.blue | c.green << 8 | c.red << 16;
}

}  // namespace mirune::test
