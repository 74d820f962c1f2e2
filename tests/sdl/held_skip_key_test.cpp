// Ctrl held on the desktop skips as the skip button does, up to the next choice list, and
// letting go restores what was set.

#include <gtest/gtest.h>

#include "engine/game_modes.h"
#include "sdl/engine_on_sdl.h"
#include "support/stories.h"

namespace mirune::test {
namespace {

constexpr std::string_view story = test::four_messages_and_a_choice;

TEST(SdlHeldSkip, CtrlHeldThroughThreeMessagesStopsAtTheChoiceListAndIsReleasedThere) {
    EngineOnSdl g;
    ASSERT_TRUE(g.start(story));
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    ASSERT_EQ(g.message(), "one");
    const SdlWindowFacts facts = g.platform->facts();
    move_pointer(facts.x + 320,
                 facts.y + 100);  // the keyboard follows the pointer without a window manager
    g.run_for(200);

    ASSERT_TRUE(xdotool("keydown ctrl"));
    // "one", "two", "three" and "four" go by without a click, up to the choice list.
    EXPECT_TRUE(g.run_until([&] { return g.e().wait_kind == wait::choice; }, 3000));
    g.run_for(300);
    EXPECT_EQ(g.e().skip_on, 0);  // the choice list stops the skipping, the key still held
    EXPECT_EQ(g.e().wait_kind, wait::choice);
    EXPECT_EQ(std::string(g.e().choice_texts[0].data()), "left");

    ASSERT_TRUE(xdotool("keyup ctrl"));
    g.run_for(300);
    EXPECT_EQ(g.e().skip_on, 0);
    EXPECT_EQ(g.e().skip_kind, 0);
    EXPECT_EQ(g.e().wait_kind, wait::choice);
}

TEST(SdlHeldSkip, LettingGoMidwayLeavesTheStoryWaitingForAClickAgain) {
    EngineOnSdl g;
    ASSERT_TRUE(g.start(story));
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    const SdlWindowFacts facts = g.platform->facts();
    move_pointer(facts.x + 320, facts.y + 100);
    g.run_for(200);

    ASSERT_TRUE(xdotool("keydown ctrl"));
    ASSERT_TRUE(g.run_until([&] { return g.e().skip_on == 1; }, 2000));
    ASSERT_TRUE(xdotool("keyup ctrl"));
    ASSERT_TRUE(g.run_until([&] { return g.e().skip_on == 0; }, 2000));
    // Past "one" at least, and waiting for a click on a message before the choice list.
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }, 3000));
    const std::string waiting = g.message();
    EXPECT_NE(waiting, "one");
    g.run_for(1000);
    EXPECT_EQ(g.e().game_mode, mode::click_wait);
    EXPECT_EQ(g.message(), waiting);
    EXPECT_EQ(g.e().skip_on, 0);
}

TEST(SdlHeldSkip, CtrlDoesNothingWhileAMenuIsOpen) {
    EngineOnSdl g;
    ASSERT_TRUE(g.start(story));
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    SdlWindowFacts facts = g.platform->facts();
    move_pointer(facts.x + 320, facts.y + 100);
    g.run_for(300);
    facts = g.platform->facts();
    click_at(screen_x(facts, facts.menu.titles[0]), screen_y(facts, facts.menu.titles[0]));
    g.run_for(300);
    ASSERT_EQ(g.platform->facts().menu.open_menu, 0);

    ASSERT_TRUE(xdotool("keydown ctrl"));
    g.run_for(800);
    EXPECT_EQ(g.e().skip_on, 0);
    EXPECT_EQ(g.message(), "one");
    ASSERT_TRUE(xdotool("keyup ctrl"));
}

}  // namespace
}  // namespace mirune::test
