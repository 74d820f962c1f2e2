// The engine on the desktop backend in full display: the bar that the pointer brings down at
// the top stays while one of its menus is open, so that its items can be chosen with the mouse.

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/game_modes.h"
#include "resources/menu_resource.h"
#include "sdl/sdl_harness.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "support/engine_harness.h"
#include "support/temp_dir.h"

namespace mirune::test {
namespace {

// Main-loop passes for `ms` of the clock.
void run_passes(Engine& e, int ms) {
    const std::uint32_t end = e.platform.now_ms() + std::uint32_t(ms);
    while (static_cast<std::int32_t>(end - e.platform.now_ms()) > 0)
        ASSERT_TRUE(run_main_loop_pass(e));
}

const Rect* item_rect(const SdlWindowFacts& facts, int command) {
    for (const MenuBarLayout::Item& item : facts.menu.items)
        if (item.command == command) return &item.rect;
    return nullptr;
}

TEST(SdlFullDisplayMenu, NormalDisplayIsChosenWithTheMouseAndTheStoryDoesNotAdvance) {
    TempDir dir;
    write_script(dir, "*101-10\n\"first\n\"second\n");
    write_kept_pictures(dir);
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    auto engine = std::make_unique<Engine>(*platform, dir.path());
    Engine& e = *engine;
    ASSERT_EQ(start_up(e), StartUp::ready);
    move_pointer(960, 600);
    run_passes(e, 1500);  // the first message is shown and waits for its click
    ASSERT_EQ(e.game_mode, mode::click_wait);
    const std::string shown(e.message_text[0].data());

    platform->post_message(
        Message{.type = MessageType::command, .command = menu_command::full_display});
    run_passes(e, 800);
    ASSERT_TRUE(platform->facts().full_display);
    ASSERT_EQ(e.full_screen, 1);
    ASSERT_EQ(e.menu_hidden, 1);

    // The pointer at the top brings the bar; a click on Config drops its menu down.
    move_pointer(960, 3);
    run_passes(e, 600);
    ASSERT_EQ(e.menu_hidden, 0);
    SdlWindowFacts facts = platform->facts();
    ASSERT_GT(facts.bar_height, 0);
    click_at(screen_x(facts, facts.menu.titles[1]), screen_y(facts, facts.menu.titles[1]));
    run_passes(e, 400);
    facts = platform->facts();
    ASSERT_EQ(facts.menu.open_menu, 1);

    // Down onto Normal Display, far below the top rows: the bar and its menu stay.
    const Rect* normal = item_rect(facts, menu_command::normal_display);
    ASSERT_NE(normal, nullptr);
    move_pointer(screen_x(facts, *normal), screen_y(facts, *normal));
    run_passes(e, 800);
    EXPECT_EQ(e.menu_hidden, 0);
    EXPECT_EQ(platform->facts().menu.open_menu, 1);
    ASSERT_TRUE(xdotool("click 1"));
    run_passes(e, 800);

    EXPECT_EQ(e.full_screen, 0);
    EXPECT_FALSE(platform->facts().full_display);
    // The click was the menu's: the first message still waits for its own.
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_EQ(std::string(e.message_text[0].data()), shown);
}

}  // namespace
}  // namespace mirune::test
