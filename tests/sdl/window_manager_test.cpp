// The window under a real window manager (openbox): the frame it draws round the captioned
// window goes away in the full display and comes back with the window, whichever way the
// reader goes there and back; a remembered place is where the window's inside comes back, not
// its frame, so that a run does not start lower by the title bar than the one before.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/game_modes.h"
#include "resources/menu_resource.h"
#include "sdl/engine_on_sdl.h"
#include "sdl/sdl_harness.h"

namespace mirune::test {
namespace {

std::string hex_id(unsigned long window) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", window);
    return id;
}

// Main-loop passes until the window manager's frame round the window satisfies `wanted`, at
// most about three seconds (the window manager answers in its own time); the last one seen.
template <class Wanted>
FrameExtents frame_when(EngineOnSdl& g, Wanted wanted) {
    FrameExtents seen;
    for (int i = 0; i < 30; ++i) {
        g.run_for(100);
        seen = frame_extents(g.platform->facts().x11_window);
        if (wanted(seen)) break;
    }
    return seen;
}

TEST(SdlWindowManager, BackFromFullDisplayTheWindowHasItsTitleBarAndBordersAgain) {
    WindowManager window_manager;
    ASSERT_TRUE(window_manager.running());
    EngineOnSdl g;
    ASSERT_TRUE(g.start("*101-10\n\"one\n\"two\n"));
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    const FrameExtents framed = frame_when(g, [](const FrameExtents& f) { return f.top > 0; });
    ASSERT_GT(framed.top, 0) << "no title bar to begin with";
    const std::string window = hex_id(g.platform->facts().x11_window);
    ASSERT_TRUE(xdotool("windowactivate --sync " + window));  // the keys go to the window

    struct Way {
        const char* what;
        std::function<void()> there, back;
    };
    const auto command = [&](int number) {
        return [&g, number] {
            g.platform->post_message(Message{.type = MessageType::command, .command = number});
        };
    };
    const auto keys = [](const char* which) {
        return [which] { EXPECT_TRUE(xdotool(std::string("key ") + which)); };
    };
    for (const Way& way : {Way{"Config's two display items", command(menu_command::full_display),
                               command(menu_command::normal_display)},
                           Way{"Alt and Enter twice", keys("alt+Return"), keys("alt+Return")}}) {
        SCOPED_TRACE(way.what);
        way.there();
        ASSERT_TRUE(g.run_until([&] { return g.platform->facts().full_display; }));
        EXPECT_EQ(g.e().full_screen, 1);
        EXPECT_EQ(frame_when(g,
                             [](const FrameExtents& f) {
                                 return f == FrameExtents{0, 0, 0, 0};
                             }),
                  (FrameExtents{0, 0, 0, 0}));

        way.back();
        ASSERT_TRUE(g.run_until([&] { return !g.platform->facts().full_display; }));
        EXPECT_EQ(g.e().full_screen, 0);
        // The same title bar and borders as before: the window manager can move and close
        // the window again.
        EXPECT_EQ(frame_when(g, [&](const FrameExtents& f) { return f == framed; }), framed);
        const SdlWindowFacts facts = g.platform->facts();
        EXPECT_EQ(facts.width, 640);
        EXPECT_EQ(facts.height, 480 + facts.bar_height);
    }
    // The keys were the display's: the story still waits at its first message.
    EXPECT_EQ(g.e().game_mode, mode::click_wait);
    EXPECT_EQ(g.message(), "one");
}

TEST(SdlWindowManager, TheRememberedPlaceIsWhereTheInsideComesBack) {
    WindowManager window_manager;
    ASSERT_TRUE(window_manager.running());
    const WindowPlace remembered{200, 150, 640, 480};
    // Opened as the program opens it: fitted to the remembered place, then shown.
    Result<std::unique_ptr<SdlPlatform>> opened =
        SdlPlatform::open({.scale = 1, .window = remembered});
    ASSERT_TRUE(opened.ok()) << opened.error;
    SdlPlatform& platform = *opened.value;
    platform.fit_window();
    platform.show_window();
    SdlWindowFacts facts;
    FrameExtents frame;
    for (int i = 0; i < 30; ++i) {
        run_for(platform, 100);
        facts = platform.facts();
        frame = frame_extents(facts.x11_window);
        if (frame.top > 0 && facts.x == remembered.x && facts.y == remembered.y) break;
    }
    ASSERT_GT(frame.top, 0) << "no title bar";
    EXPECT_EQ(facts.x, remembered.x);
    EXPECT_EQ(facts.y, remembered.y);
    ASSERT_TRUE(platform.desktop_settings().window);
    EXPECT_EQ(platform.desktop_settings().window->y, remembered.y);
}

}  // namespace
}  // namespace mirune::test
