// What the desktop adds around the game, seen from the engine: Alt and Enter toggle the full
// display as the menu's items do, even when pressed during a transition.

#include <gtest/gtest.h>

#include "engine/game_modes.h"
#include "resources/menu_resource.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

std::unique_ptr<EngineHarness> started(HeadlessPlatform::Options o = {}) {
    auto h = std::make_unique<EngineHarness>(o);
    h->write_game("*101-10\n\"one\n");
    EXPECT_TRUE(h->start());
    return h;
}

TEST(AltEnter, TogglesTheFullDisplayAsTheMenuItemsDo) {
    auto h = started();
    Engine& e = h->e();
    h->platform.push_key(Key::alt_enter);
    h->drain();
    EXPECT_EQ(e.full_screen, 1);
    EXPECT_EQ(e.menu_hidden, 1);
    EXPECT_TRUE(h->platform.display_switched);
    EXPECT_EQ(h->platform.arrangement, Arrangement::borderless);
    EXPECT_FALSE(e.main_menu.attached);

    h->platform.push_key(Key::alt_enter);
    h->drain();
    EXPECT_EQ(e.full_screen, 0);
    EXPECT_EQ(e.menu_hidden, 0);
    EXPECT_FALSE(h->platform.display_switched);
    EXPECT_EQ(h->platform.arrangement, Arrangement::captioned);
    EXPECT_TRUE(e.main_menu.attached);
    EXPECT_TRUE(h->platform.menu.is_checked(menu_command::normal_display));
}

TEST(AltEnter, PressedDuringATransitionTogglesOnceItIsOverWhereAClickIsDropped) {
    auto h = started();
    Engine& e = h->e();
    h->run_for(3000);  // the message is shown and waits for its click
    ASSERT_EQ(e.game_mode, mode::click_wait);
    // A fade up to the work picture is due; a click and Alt and Enter wait meanwhile. The
    // transition runs first and leaves nothing of the reader's input to the game; Alt and
    // Enter are the desktop's.
    e.pending_effect = 3;
    h->platform.push_click(320, 100);
    h->platform.push_key(Key::alt_enter);
    h->platform.push_key(Key::escape);
    h->pass();
    EXPECT_EQ(e.pending_effect, 0);
    h->drain();
    EXPECT_EQ(e.full_screen, 1);
    EXPECT_TRUE(h->platform.display_switched);
    EXPECT_EQ(e.game_mode, mode::click_wait);  // the click was dropped
    EXPECT_TRUE(h->platform.boxes.empty());    // and so was Esc, or it would ask to quit
}

TEST(AltEnter, IsRefusedOnADesktopOf640PixelsAsFullDisplayIs) {
    auto h = started({.screen_width = 640, .screen_height = 480});
    Engine& e = h->e();
    const int updates = h->platform.menu_updates;
    h->platform.push_key(Key::alt_enter);
    h->drain();
    EXPECT_EQ(e.full_screen, 0);
    EXPECT_FALSE(h->platform.display_switched);
    EXPECT_EQ(h->platform.menu_updates, updates);  // refused: not even the check marks
}

}  // namespace
}  // namespace mirune
