// A window the reader resizes: the picture keeps its shape, centred between black bands at the
// largest whole scale that fits (or filling the space with --smooth), and the pointer stays
// exact at every size; Alt and Enter toggle the full display as the menu's items do.

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(SdlResizedWindow, ThePictureStaysWholeScaledAndCentredAndEveryPixelIsClickedExactly) {
    std::vector<std::uint8_t> pixels = pattern_frame(24, 5);
    auto platform = window_with_bar({.scale = 1}, pixels);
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
        // In a band the pointer is at the picture's edge.
        move_pointer(facts.x + at.x - 1, facts.y + at.y + 50 * at.scale);
        run_for(*platform, 200);
        EXPECT_EQ(platform->pointer().x, 0);
        EXPECT_EQ(platform->pointer().y, 50);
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

TEST(SdlResizedWindow, SmoothFillsTheSpaceKeepingTheShape) {
    std::vector<std::uint8_t> pixels(std::size_t(640) * 480 * 3, 0xFF);  // white
    auto platform = window_with_bar({.scale = 1, .smooth = true}, pixels);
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
    const auto check_edges = [&](const SdlWindowFacts& facts, double scale, double left,
                                 double top) {
        // The window rows of picture row y: from ceil(top + y * scale) to ceil(top + (y + 1) *
        // scale) - 1.
        const auto first_row = [&](int y) { return int(std::ceil(top + y * scale)); };
        const auto last_row = [&](int y) { return int(std::ceil(top + (y + 1) * scale)) - 1; };
        const int x = facts.x + int(std::ceil(left + 150 * scale));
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

    for (const auto& [w, h] : {std::pair{1000, 800}, std::pair{1500, 1100}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        resize_window(*g.platform, w, h);
        g.run_for(400);
        const SdlWindowFacts facts = g.platform->facts();
        ASSERT_EQ(facts.width, w);
        const Placement at = whole_scale_placement(w, h, facts.bar_height);
        check_edges(facts, at.scale, at.x, at.y);
    }

    // Full display on the test server's 1920 by 1200: the picture is 1600 by 1200 from x 160.
    g.platform->post_message(
        Message{.type = MessageType::command, .command = menu_command::full_display});
    g.run_for(600);
    ASSERT_TRUE(g.platform->facts().full_display);
    check_edges(g.platform->facts(), 2.5, 160, 0);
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
