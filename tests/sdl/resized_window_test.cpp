// A window the reader resizes: the picture keeps its shape, centred between black bands at the
// largest whole scale that fits (nearest), filling the space (smooth), or by default filling it
// sharply where that is much larger; the pointer stays exact at every size; Alt and Enter
// toggle the full display as the menu's items do.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/game_modes.h"
#include "resources/menu_resource.h"
#include "sdl/engine_on_sdl.h"
#include "sdl/sdl_harness.h"

namespace mirune::test {
namespace {

// The window's inside takes this size at the screen's top-left corner, as when the reader drags
// its border.
void resize_window(SdlPlatform& platform, int width, int height) {
    char window[32];
    std::snprintf(window, sizeof window, "0x%lx", platform.facts().x11_window);
    ASSERT_TRUE(xdotool(std::string("windowmove ") + window + " 0 0 windowsize " + window + " " +
                        std::to_string(width) + " " + std::to_string(height)));
}

// Where the picture lies in a window of w by h below a bar of `bar` pixels: at the largest
// whole scale that fits, centred.
struct Placement {
    int scale, x, y;
};
Placement whole_scale_placement(int w, int h, int bar) {
    const int room = h - bar;
    const int k = std::min(w / 640, room / 480);
    return Placement{k, (w - 640 * k) / 2, bar + (room - 480 * k) / 2};
}

// Where the picture lies in window pixels (perhaps at a fraction of a scale).
struct Area {
    double left, top, w, h;
};

// The picture as large as fits in a room of w by h from (0, top), its free side rounded to the
// nearest whole pixel, centred.
Area fitted_area(int w, int h, int top) {
    const double pw = w * 480 <= h * 640 ? w : std::round(h * 640 / 480.0);
    const double ph = w * 480 <= h * 640 ? std::round(w * 480 / 640.0) : h;
    return Area{std::floor((w - pw) / 2), top + std::floor((h - ph) / 2), pw, ph};
}

// Where the picture lies by default in a window of w by h below a bar of `bar` pixels: at the
// largest whole scale that fits, unless what fits is at least 1.25 times as large.
Area default_area(int w, int h, int bar) {
    const Placement whole = whole_scale_placement(w, h, bar);
    const Area fit = fitted_area(w, h - bar, bar);
    if (fit.h < 1.25 * 480 * whole.scale)
        return Area{double(whole.x), double(whole.y), 640.0 * whole.scale, 480.0 * whole.scale};
    return fit;
}

std::uint32_t frame_rgb(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::uint8_t* p = pixels.data() + (std::size_t(479 - y) * 640 + x) * 3;
    return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

std::unique_ptr<SdlPlatform> window_with_bar(SdlOptions options,
                                             std::vector<std::uint8_t>& pixels) {
    auto platform = open_window(options);
    if (!platform) return nullptr;
    MenuModel menu;
    menu.attached = true;
    platform->menu_changed(menu);
    platform->fit_window();
    platform->show(FrameView{pixels.data(), 24}, Rect{0, 0, 640, 480});
    run_for(*platform, 300);
    return platform;
}

// Where the pointer at window position (x, y) is in the picture, both as the motion's message
// and as the pointer read afterwards (they must agree).
Point pointer_at(SdlPlatform& platform, const SdlWindowFacts& facts, int x, int y) {
    move_pointer(facts.x + x, facts.y + y);
    const std::vector<Message> moves = of_type(run_for(platform, 150), MessageType::mouse_move);
    const Point read = platform.pointer();
    if (moves.empty()) {
        ADD_FAILURE() << "no move at " << x << ", " << y;
    } else {
        EXPECT_EQ(moves.back().x, read.x) << x << ", " << y;
        EXPECT_EQ(moves.back().y, read.y) << x << ", " << y;
    }
    return read;
}

// The picture lies at (left, top), pw by ph window pixels (a whole number of pixels from a
// whole left and top edge, but perhaps ending inside a pixel): in the bands beside, above and
// below it, the pointer is at the picture's edge (0 or 639, 0 or 479), never beyond.
void expect_bands_at_the_edges(SdlPlatform& platform, const SdlWindowFacts& facts, double left,
                               double top, double pw, double ph) {
    const int mid_x = int(left + pw / 2), mid_y = int(top + ph / 2);
    const int right = int(std::ceil(left + pw)), bottom = int(std::ceil(top + ph));
    const Point middle{int(std::floor((mid_x + 0.5 - left) * 640 / pw)),
                       int(std::floor((mid_y + 0.5 - top) * 480 / ph))};
    struct Spot {
        int x, y;
        bool is_band;
        Point expected;
    };
    const Spot spots[] = {
        {int(left) - 1, mid_y, left >= 1, {0, middle.y}},
        {0, mid_y, left >= 1, {0, middle.y}},
        {right, mid_y, right < facts.width, {639, middle.y}},
        {facts.width - 1, mid_y, right < facts.width, {639, middle.y}},
        {mid_x, int(top) - 1, top >= facts.bar_height + 1, {middle.x, 0}},
        {mid_x, facts.bar_height, top >= facts.bar_height + 1, {middle.x, 0}},
        {mid_x, bottom, bottom < facts.height, {middle.x, 479}},
        {mid_x, facts.height - 1, bottom < facts.height, {middle.x, 479}},
    };
    int bands = 0;
    for (const Spot& spot : spots) {
        if (!spot.is_band) continue;
        ++bands;
        const Point p = pointer_at(platform, facts, spot.x, spot.y);
        EXPECT_EQ(p.x, spot.expected.x) << "at " << spot.x << ", " << spot.y;
        EXPECT_EQ(p.y, spot.expected.y) << "at " << spot.x << ", " << spot.y;
    }
    EXPECT_GT(bands, 0) << "no band to point at";
}

TEST(SdlResizedWindow, ThePictureStaysWholeScaledAndCentredAndEveryPixelIsClickedExactly) {
    std::vector<std::uint8_t> pixels = pattern_frame(24, 5);
    auto platform = window_with_bar({.scale = 1, .filter = PictureFilter::nearest}, pixels);
    ASSERT_TRUE(platform);
    for (const auto& [w, h] : {std::pair{1000, 800}, std::pair{1500, 1100}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        resize_window(*platform, w, h);
        const std::vector<Message> changes = run_for(*platform, 400);
        const SdlWindowFacts facts = platform->facts();
        ASSERT_EQ(facts.width, w);
        ASSERT_EQ(facts.height, h);
        // The window keeps the size it was given: the engine hears of no other width.
        for (const Message& m : of_type(changes, MessageType::window_pos_changed))
            EXPECT_EQ(m.width, 640);
        const Placement at = whole_scale_placement(w, h, facts.bar_height);
        ASSERT_GE(at.scale, 1);

        // Each picture pixel is a scale by scale square; the bands around it are black.
        const Screenshot shot = capture(facts);
        for (int y : {0, 1, 326, 479})
            for (int x : {0, 1, 139, 639})
                for (int sub : {0, at.scale - 1})
                    EXPECT_EQ(shot.at(at.x + x * at.scale + sub, at.y + y * at.scale + sub),
                              frame_rgb(pixels, x, y))
                        << x << ", " << y;
        EXPECT_EQ(shot.at(at.x - 1, at.y + 100), 0u);
        EXPECT_EQ(shot.at(at.x + 640 * at.scale, at.y + 100), 0u);
        EXPECT_EQ(shot.at(at.x + 100, at.y - 1), 0u);
        EXPECT_EQ(shot.at(at.x + 100, at.y + 480 * at.scale), 0u);

        // A click on the first and on the last window pixel of a picture pixel is a click on
        // that picture pixel: the picture's corners and the skip button's top-left corner.
        for (const auto& [px, py] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{139, 326}})
            for (int sub : {0, at.scale - 1}) {
                click_at(facts.x + at.x + px * at.scale + sub,
                         facts.y + at.y + py * at.scale + sub);
                const std::vector<Message> downs = of_type(
                    run_until(*platform,
                              [](const Message& m) { return m.type == MessageType::left_up; }),
                    MessageType::left_down);
                ASSERT_EQ(downs.size(), 1u);
                EXPECT_EQ(downs[0].x, px);
                EXPECT_EQ(downs[0].y, py);
                EXPECT_EQ(platform->pointer().x, px);
                EXPECT_EQ(platform->pointer().y, py);
            }
        // In a band the pointer is at the picture's nearest edge, on each of the four sides:
        // next to the picture and far from it.
        expect_bands_at_the_edges(*platform, facts, at.x, at.y, 640.0 * at.scale, 480.0 * at.scale);
    }

    // Back to the fitted size (as a display change asks), the picture fills the window again.
    platform->fit_window();
    run_for(*platform, 300);
    const SdlWindowFacts facts = platform->facts();
    EXPECT_EQ(facts.width, 640);
    EXPECT_EQ(facts.height, 480 + facts.bar_height);
    const Screenshot shot = capture(facts);
    EXPECT_EQ(shot.at(0, facts.bar_height), frame_rgb(pixels, 0, 0));
    EXPECT_EQ(shot.at(639, facts.bar_height + 479), frame_rgb(pixels, 639, 479));
}

// A picture of four quadrants of different colours.
constexpr std::array<std::uint32_t, 4> quadrant_colours{0xFF4200, 0x0084C6, 0x21FF84, 0xC600FF};
std::vector<std::uint8_t> quadrant_frame() {
    std::vector<std::uint8_t> pixels(std::size_t(640) * 480 * 3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t c = quadrant_colours[std::size_t((y >= 240) * 2 + (x >= 320))];
            std::uint8_t* p = pixels.data() + (std::size_t(479 - y) * 640 + x) * 3;
            p[0] = std::uint8_t(c);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c >> 16);
        }
    return pixels;
}

// Where nothing holds the window at its minimum size (no window manager here), the reader or a
// program may make it smaller than the picture and its bar: the picture is scaled down whole,
// keeping its shape, centred between black bands, and the part of it that changes alone (the
// click wait's icon) is never drawn past the window's edge.
TEST(SdlResizedWindow, AWindowTooSmallForThePictureShowsItWholeScaledDown) {
    std::vector<std::uint8_t> pixels = quadrant_frame();
    auto platform = window_with_bar({.scale = 1, .filter = PictureFilter::nearest}, pixels);
    ASSERT_TRUE(platform);
    const FrameView frame{pixels.data(), 24};
    const int bar = platform->facts().bar_height;
    ASSERT_GT(bar, 0);
    struct Size {
        int w, h;
        const char* what;
    };
    for (const Size size :
         {Size{600, 400, "narrower and shorter"}, Size{640, 480, "too short for the bar"},
          Size{1280, 960, "too short for scale 2 with the bar"}, Size{320, 300, "half as wide"}}) {
        SCOPED_TRACE(size.what);
        resize_window(*platform, size.w, size.h);
        run_for(*platform, 300);
        const SdlWindowFacts facts = platform->facts();
        ASSERT_EQ(facts.width, size.w);
        ASSERT_EQ(facts.height, size.h);

        // The icon's corner near the picture's right edge changes by itself a few times.
        const Rect icon{600, 440, 30, 30};
        for (int i = 0; i < 6; ++i) {
            for (int y = icon.y; y < icon.y + icon.h; ++y)
                for (int x = icon.x; x < icon.x + icon.w; ++x)
                    pixels[(std::size_t(479 - y) * 640 + x) * 3] ^= 0xFF;
            platform->show(frame, icon);
            run_for(*platform, 100);
        }

        // The largest whole scale, or where none fits the largest size that fits.
        const Placement at = whole_scale_placement(size.w, size.h, bar);
        const Area fit = at.scale >= 1
                             ? Area{double(at.x), double(at.y), 640.0 * at.scale, 480.0 * at.scale}
                             : fitted_area(size.w, size.h - bar, bar);
        const double left = fit.left, top = fit.top, pw = fit.w, ph = fit.h;
        const int right = int(std::ceil(left + pw)) - 1, bottom = int(std::ceil(top + ph)) - 1;
        const Screenshot shot = capture(facts);
        EXPECT_EQ(shot.at(int(left) + 2, int(top) + 2), quadrant_colours[0]);
        EXPECT_EQ(shot.at(right - 2, int(top) + 2), quadrant_colours[1]);
        EXPECT_EQ(shot.at(int(left) + 2, bottom - 2), quadrant_colours[2]);
        EXPECT_EQ(shot.at(right - 2, bottom - 2), quadrant_colours[3]);
        // Black bands where the picture leaves room.
        const int mid_x = int(left + pw / 2), mid_y = int(top + ph / 2);
        if (left >= 1) {
            EXPECT_EQ(shot.at(int(left) - 1, mid_y), 0u);
        }
        if (right + 1 < size.w) {
            EXPECT_EQ(shot.at(right + 1, mid_y), 0u);
        }
        if (bottom + 1 < size.h) {
            EXPECT_EQ(shot.at(mid_x, bottom + 1), 0u);
        }

        // A window pixel is the picture pixel its centre lies in, the one it shows: the first
        // window pixel whose centre lies inside a picture pixel's span is that pixel (below
        // scale 1 some picture pixels hold no window pixel's centre; they are left out).
        const auto first_inside = [](double start, int p, double scale) {
            const int first = int(std::ceil(start + p * scale - 0.5 - 1e-6));
            return first + 0.5 < start + (p + 1) * scale - 1e-6 ? first : -1;
        };
        int checked = 0;
        for (const auto& [px, py] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{320, 240},
                                     std::pair{1, 478}, std::pair{638, 1}, std::pair{1, 1}}) {
            const int wx = first_inside(left, px, pw / 640), wy = first_inside(top, py, ph / 480);
            if (wx < 0 || wy < 0) continue;
            ++checked;
            const Point p = pointer_at(*platform, facts, wx, wy);
            EXPECT_EQ(p.x, px) << "at " << wx << ", " << wy;
            EXPECT_EQ(p.y, py) << "at " << wx << ", " << wy;
        }
        EXPECT_GE(checked, 2);
        expect_bands_at_the_edges(*platform, facts, left, top, pw, ph);
    }
}

TEST(SdlResizedWindow, SmoothFillsTheSpaceKeepingTheShape) {
    std::vector<std::uint8_t> pixels(std::size_t(640) * 480 * 3, 0xFF);  // white
    auto platform = window_with_bar({.scale = 1, .filter = PictureFilter::smooth}, pixels);
    ASSERT_TRUE(platform);
    resize_window(*platform, 1000, 800);
    run_for(*platform, 400);
    const SdlWindowFacts facts = platform->facts();
    ASSERT_EQ(facts.width, 1000);
    // 1000 wide: the picture is 1000 by 750, centred in the height below the bar.
    const int top = facts.bar_height + (800 - facts.bar_height - 750) / 2;
    const Screenshot shot = capture(facts);
    for (int x : {0, 500, 999}) {
        EXPECT_EQ(shot.at(x, top - 1), 0u) << x;
        EXPECT_EQ(shot.at(x, top + 1), 0xFFFFFFu) << x;
        EXPECT_EQ(shot.at(x, top + 748), 0xFFFFFFu) << x;
        EXPECT_EQ(shot.at(x, top + 750), 0u) << x;
    }
    for (const auto& [wx, px] : {std::pair{0, 0}, std::pair{999, 639}, std::pair{500, 320}}) {
        move_pointer(facts.x + wx, facts.y + top + 375);
        run_for(*platform, 150);
        EXPECT_EQ(platform->pointer().x, px) << wx;
        EXPECT_EQ(platform->pointer().y, 240) << wx;
    }
}

// A story of groups of three messages, each group ending in the script's stop of skipping.
std::string grouped_story(int groups) {
    std::string script = "*101-10\n";
    for (int g = 0; g < groups; ++g) {
        for (char m : {'a', 'b', 'c'}) script += "\"g" + std::to_string(g) + m + "\n";
        script += "STx\n";
    }
    return script + "\"end\n";
}

// Clicks at window position (x, y) of the picture's top-left corner, at screen (sx, sy).
void click_in_wait(EngineOnSdl& g, int sx, int sy) {
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    g.run_for(100);
    click_at(sx, sy);
    g.run_for(300);
}

TEST(SdlResizedWindow, TheSkipButtonsEdgeRowsAreHitAtTwoSizesAndInFullDisplay) {
    EngineOnSdl g;
    ASSERT_TRUE(g.start(grouped_story(7)));  // six edges, and the group after the last
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));

    // The skip button takes picture rows 326 to 353 (330 to 357 once the bar adds its 4):
    // the row above and the row below it are the picture's, where a click ends the wait.
    struct Edge {
        int outside, inside;
        bool first_of_inside;  // the inside row is the top edge: its first window row is clicked
    };
    const Edge edges[] = {{325, 326, true}, {354, 353, false}};
    int group = 0;
    const auto check_edges = [&](const SdlWindowFacts& facts, const Area& area) {
        // The window rows of picture row y, those whose centres lie in its span: from
        // ceil(top + y * scale - 1/2) to ceil(top + (y + 1) * scale - 1/2) - 1.
        const double scale = area.h / 480;
        const auto first_row = [&](int y) { return int(std::ceil(area.top + y * scale - 0.5)); };
        const auto last_row = [&](int y) {
            return int(std::ceil(area.top + (y + 1) * scale - 0.5)) - 1;
        };
        const int x = facts.x + int(std::ceil(area.left + 150 * area.w / 640));
        for (const Edge& edge : edges) {
            SCOPED_TRACE(edge.inside);
            const std::string prefix = 'g' + std::to_string(group);
            ASSERT_EQ(g.message(), prefix + "a");
            // The nearest window row of the row outside: the wait ends, no skipping.
            const int outside =
                edge.first_of_inside ? last_row(edge.outside) : first_row(edge.outside);
            click_in_wait(g, x, facts.y + outside);
            EXPECT_EQ(g.e().skip_on, 0);
            ASSERT_EQ(g.message(), prefix + "b");
            // The nearest window row of the button's edge row: skipping, up to the stop.
            const int inside =
                edge.first_of_inside ? first_row(edge.inside) : last_row(edge.inside);
            click_in_wait(g, x, facts.y + inside);
            ++group;
            ASSERT_TRUE(g.run_until([&] {
                return g.message() == 'g' + std::to_string(group) + "a";
            })) << "shown: "
                << g.message();
            EXPECT_EQ(g.e().skip_on, 0);
        }
    };

    // 1000 by 800: sharp, 1.5625 times; 1500 by 1100: nearest, 2 times.
    for (const auto& [w, h] : {std::pair{1000, 800}, std::pair{1500, 1100}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        resize_window(*g.platform, w, h);
        g.run_for(400);
        const SdlWindowFacts facts = g.platform->facts();
        ASSERT_EQ(facts.width, w);
        check_edges(facts, default_area(w, h, facts.bar_height));
    }

    // Full display on the test server's 1920 by 1200: the picture is 1600 by 1200 from x 160.
    g.platform->post_message(
        Message{.type = MessageType::command, .command = menu_command::full_display});
    g.run_for(600);
    ASSERT_TRUE(g.platform->facts().full_display);
    check_edges(g.platform->facts(), Area{160, 0, 1600, 1200});
}

TEST(SdlResizedWindow, AltEnterTogglesTheFullDisplayInAndOut) {
    EngineOnSdl g;
    ASSERT_TRUE(g.start("*101-10\n\"one\n\"two\n"));
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    SdlWindowFacts facts = g.platform->facts();
    move_pointer(facts.x + 320,
                 facts.y + 240);  // the keyboard follows the pointer without a window manager
    g.run_for(200);

    ASSERT_TRUE(xdotool("key alt+Return"));
    g.run_for(800);
    EXPECT_TRUE(g.platform->facts().full_display);
    EXPECT_EQ(g.e().full_screen, 1);
    EXPECT_EQ(g.e().menu_hidden, 1);
    EXPECT_FALSE(g.e().main_menu.attached);

    move_pointer(960, 600);
    g.run_for(200);
    ASSERT_TRUE(xdotool("key alt+KP_Enter"));
    g.run_for(800);
    facts = g.platform->facts();
    EXPECT_FALSE(facts.full_display);
    EXPECT_EQ(g.e().full_screen, 0);
    EXPECT_TRUE(g.e().main_menu.attached);
    EXPECT_EQ(facts.width, 640);
    EXPECT_EQ(facts.height, 480 + facts.bar_height);
    // The keys were the display's, not the story's.
    EXPECT_EQ(g.e().game_mode, mode::click_wait);
    EXPECT_EQ(g.message(), "one");
}

TEST(SdlResizedWindow, AltEnterIsRefusedOnADesktopOf640PixelsAsTheMenuItemIs) {
    EngineOnSdl g;
    ASSERT_TRUE(g.start("*101-10\n\"one\n", {.scale = 1, .screen_width = 640}));
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    const SdlWindowFacts facts = g.platform->facts();
    move_pointer(facts.x + 320, facts.y + 240);
    g.run_for(200);
    ASSERT_TRUE(xdotool("key alt+Return"));
    g.run_for(800);
    EXPECT_FALSE(g.platform->facts().full_display);
    EXPECT_EQ(g.e().full_screen, 0);
}

}  // namespace
}  // namespace mirune::test
