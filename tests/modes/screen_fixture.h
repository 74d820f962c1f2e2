#pragma once
// A story waiting for a click over a background, with a save file prepared by the test: the
// ground on which the save and load screens and the confirmation box are opened and clicked.

#include <cstring>
#include <functional>
#include <stdexcept>

#include "engine/game_modes.h"
#include "formats/sjis.h"
#include "savedata/save_fixture.h"
#include "support/sjis_text.h"

namespace mirune::test {

// The story shows a background at once, then a message; "101-11" is where the title goes on.
constexpr const char* screen_story =
    "*101-10\n"
    "CF2,bg\n"
    "\"hello\n"
    "\"second\n"
    "*101-11\n"
    "\"title\n";

// 0xRRGGBB of a 24-bit surface pixel.
inline std::uint32_t pixel_at(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.at(x, y);
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

inline bool has_colour(const Surface& s, const Rect& r, std::uint32_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (pixel_at(s, x, y) == colour) return true;
    return false;
}

inline bool same_pixels(const Surface& a, const Surface& b, const Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        if (std::memcmp(a.at(r.x, y), b.at(r.x, y), std::size_t(r.w) * 3) != 0) return false;
    return true;
}

constexpr std::uint32_t white = 0xFFFFFF, yellow = 0xFFFF00, magenta = 0xFF00FF, green = 0x00FF00;

struct ScreenFixture : ::testing::Test {
    EngineHarness h;
    Engine& e = h.e();
    SaveFile file;  // the save file at start-up

    ScreenFixture() {
        file.system.text_speed = 1;  // High Speed: each message is whole at once
        file.system.cg_seen[3] = 1;
    }

    std::function<void()> more_files;  // written after the game, before start-up

    void start() {
        h.write_game(screen_story);
        if (more_files) more_files();
        write_bmp(h.dir, "bg", 640, 480, [](int x, int y) {
            return std::uint32_t((x * 5 + y) & 0xF8) << 16 | std::uint32_t((y * 3) & 0xF8) << 8 |
                   0x40;
        });
        write_save(h, file);
        ASSERT_TRUE(h.start());
        h.run_for(500);
        ASSERT_EQ(e.game_mode, mode::click_wait);  // the click wait of the first message
    }

    // A click at client (x, y), then time for the screen's next poll.
    void click(int x, int y) {
        h.platform.push_click(x, y);
        h.drain();
        h.run_for(150);
    }
    void move(int x, int y) {
        h.platform.push_move(x, y);
        h.drain();
        h.run_for(150);
    }
    // The button bar's load and save buttons.
    void open_load_screen() { click(80, 336); }
    void open_save_screen() { click(112, 336); }

    // Client y of the middle of row k's band on a panel at `top`.
    static int row_y(int top, int k) { return top + 30 + 20 * k + 4; }
    static Rect row_rect(int top, int k) { return {30, top + 30 + 20 * k, 180, 16}; }
};

}  // namespace mirune::test
