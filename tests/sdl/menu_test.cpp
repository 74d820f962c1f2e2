// The menu bar: drawn from the menu model and the menu resource, choosing an item posts its
// command, greyed titles do not open, Alt and a title's first letter open a menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "resources/menu_resource.h"
#include "sdl/sdl_harness.h"

namespace mirune::test {
namespace {

std::unique_ptr<SdlPlatform> window_with_menu(const MenuModel& menu, int scale = 1) {
    auto platform = open_window({.scale = scale});
    if (!platform) return nullptr;
    platform->menu_changed(menu);
    platform->fit_window();
    run_for(*platform, 300);
    return platform;
}

MenuModel attached_menu() {
    MenuModel menu = menu_model_from_resource();
    menu.attached = true;
    return menu;
}

// Opens menu `index` with a click on its title; false when it did not drop down.
bool open_menu(SdlPlatform& platform, int index) {
    const SdlWindowFacts facts = platform.facts();
    click_at(screen_x(facts, facts.menu.titles[index]), screen_y(facts, facts.menu.titles[index]));
    run_for(platform, 300);
    return platform.facts().menu.open_menu == index;
}

const Rect* item_rect(const SdlWindowFacts& facts, int command) {
    for (const MenuBarLayout::Item& item : facts.menu.items)
        if (item.command == command) return &item.rect;
    return nullptr;
}

std::vector<int> commands_of(const std::vector<Message>& messages) {
    std::vector<int> commands;
    for (const Message& m : of_type(messages, MessageType::command)) commands.push_back(m.command);
    return commands;
}

TEST(SdlMenu, EachMenuHoldsTheResourceItemsInOrder) {
    auto platform = window_with_menu(attached_menu());
    ASSERT_TRUE(platform);
    for (int menu = 0; menu < 3; ++menu) {
        SCOPED_TRACE(menu);
        ASSERT_TRUE(open_menu(*platform, menu));
        std::vector<int> expected;
        for (const MenuEntry& entry : menu_entries)
            if (entry.menu == menu && !entry.separator) expected.push_back(entry.command);
        std::vector<int> shown;
        const SdlWindowFacts facts = platform->facts();
        for (const MenuBarLayout::Item& item : facts.menu.items) shown.push_back(item.command);
        EXPECT_EQ(shown, expected);
        // The items drop down below the bar, one under the other.
        for (std::size_t i = 0; i < facts.menu.items.size(); ++i) {
            EXPECT_GE(facts.menu.items[i].rect.y, facts.bar_height - 1);
            if (i > 0) {
                EXPECT_GT(facts.menu.items[i].rect.y, facts.menu.items[i - 1].rect.y);
            }
        }
        ASSERT_TRUE(xdotool("key Escape"));
        run_for(*platform, 300);
        EXPECT_EQ(platform->facts().menu.open_menu, -1);
    }
    // The titles in their order from the left.
    const SdlWindowFacts facts = platform->facts();
    EXPECT_LT(facts.menu.titles[0].x, facts.menu.titles[1].x);
    EXPECT_LT(facts.menu.titles[1].x, facts.menu.titles[2].x);
}

TEST(SdlMenu, ChoosingAnItemPostsItsCommandAndNothingElse) {
    auto platform = window_with_menu(attached_menu());
    ASSERT_TRUE(platform);
    struct Case {
        int menu;
        int command;
    };
    for (const Case c : {Case{1, menu_command::speedy_fade}, Case{0, menu_command::high_speed},
                         Case{2, menu_command::game_quit}, Case{2, menu_command::return_title}}) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(open_menu(*platform, c.menu));
        const SdlWindowFacts facts = platform->facts();
        const Rect* item = item_rect(facts, c.command);
        ASSERT_NE(item, nullptr);
        move_pointer(screen_x(facts, *item), screen_y(facts, *item));
        run_for(*platform, 200);
        ASSERT_TRUE(xdotool("click 1"));
        const std::vector<Message> messages =
            run_until(*platform, [](const Message& m) { return m.type == MessageType::command; });
        EXPECT_EQ(commands_of(messages), std::vector<int>{c.command});
        // The clicks on the bar and the menu are not the game's.
        EXPECT_TRUE(of_type(messages, MessageType::left_down).empty());
        EXPECT_TRUE(of_type(messages, MessageType::left_up).empty());
        run_for(*platform, 200);
        EXPECT_EQ(platform->facts().menu.open_menu, -1);
    }
}

TEST(SdlMenu, AClickOutsideAnOpenMenuClosesItAndIsNotTheGames) {
    auto platform = window_with_menu(attached_menu());
    ASSERT_TRUE(platform);
    ASSERT_TRUE(open_menu(*platform, 0));
    const SdlWindowFacts facts = platform->facts();
    click_at(facts.x + 500, facts.y + 400);
    const std::vector<Message> messages = run_for(*platform, 400);
    EXPECT_EQ(platform->facts().menu.open_menu, -1);
    EXPECT_TRUE(of_type(messages, MessageType::left_down).empty());
    EXPECT_TRUE(of_type(messages, MessageType::left_up).empty());
    EXPECT_TRUE(commands_of(messages).empty());
    // The next click is the game's again.
    click_at(facts.x + 500, facts.y + 400);
    EXPECT_EQ(of_type(run_for(*platform, 400), MessageType::left_down).size(), 1u);
}

TEST(SdlMenu, AnOpenMenuLeftAloneDrawsNoFramesUntilThePictureChanges) {
    auto platform = window_with_menu(attached_menu());
    ASSERT_TRUE(platform);
    std::vector<std::uint8_t> pixels = pattern_frame(24);
    const FrameView frame{pixels.data(), 24};
    platform->show(frame, Rect{0, 0, 640, 480});
    ASSERT_TRUE(open_menu(*platform, 0));
    run_for(*platform, 400);  // the frames of the click settle
    const int settled = platform->facts().presents;
    run_for(*platform, 500);
    EXPECT_EQ(platform->facts().presents, settled);
    // A change of the picture under the open menu draws one frame, with the menu still down.
    pixels[0] ^= 0xFF;
    platform->show(frame, Rect{0, 479, 1, 1});
    run_for(*platform, 300);
    EXPECT_EQ(platform->facts().presents, settled + 1);
    EXPECT_EQ(platform->facts().menu.open_menu, 0);
}

TEST(SdlMenu, GreyedTitlesDoNotOpen) {
    MenuModel menu = attached_menu();
    menu.title_greyed = {false, true, true};
    auto platform = window_with_menu(menu);
    ASSERT_TRUE(platform);
    EXPECT_FALSE(open_menu(*platform, 1));
    EXPECT_FALSE(open_menu(*platform, 2));
    ASSERT_TRUE(xdotool("key alt+o"));
    run_for(*platform, 300);
    EXPECT_EQ(platform->facts().menu.open_menu, -1);
    EXPECT_TRUE(open_menu(*platform, 0));
}

TEST(SdlMenu, AltAndTheFirstLetterOpenAMenu) {
    auto platform = window_with_menu(attached_menu());
    ASSERT_TRUE(platform);
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 320,
                 facts.y + 300);  // the keyboard follows the pointer without a window manager
    run_for(*platform, 200);
    for (const auto& [key, menu] :
         {std::pair{"alt+c", 1}, std::pair{"alt+m", 0}, std::pair{"alt+o", 2}}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(xdotool(std::string("key ") + key));
        const std::vector<Message> messages = run_for(*platform, 300);
        EXPECT_EQ(platform->facts().menu.open_menu, menu);
        EXPECT_TRUE(of_type(messages, MessageType::key_down).empty());
        ASSERT_TRUE(xdotool("key Escape"));
        run_for(*platform, 300);
        EXPECT_EQ(platform->facts().menu.open_menu, -1);
    }
}

// F10, or Alt pressed and let go alone, drops the bar's first menu down for the keys, as
// desktop programs do; the same key again closes it, and Alt with a key is never Alt alone.
TEST(SdlMenu, F10AndAltAloneOpenTheFirstMenu) {
    MenuModel menu = attached_menu();
    auto platform = window_with_menu(menu);
    ASSERT_TRUE(platform);
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 320, facts.y + 300);  // off the menus, where the keyboard follows it
    run_for(*platform, 200);
    auto press = [&](const std::string& keys) {
        EXPECT_TRUE(xdotool("key --delay 60 " + keys));
        return run_for(*platform, 300);
    };
    struct Case {
        const char* keys;
        int open;                 // the menu dropped down after the keys, -1 none
        std::vector<int> chosen;  // the commands they chose
    };
    for (const Case& c :
         {Case{"F10", 0, {}}, Case{"alt", 0, {}},
          Case{"F10 Down Return", -1, {menu_command::eternal_skip}},
          Case{"alt Down Down Down Return", -1, {menu_command::high_speed}},
          Case{"F10 F10", -1, {}}, Case{"alt alt", -1, {}}, Case{"F10 alt", -1, {}},
          Case{"alt Right", 1, {}}, Case{"alt+c", 1, {}}, Case{"alt+Return", -1, {}}}) {
        SCOPED_TRACE(c.keys);
        const std::vector<Message> messages = press(c.keys);
        EXPECT_EQ(platform->facts().menu.open_menu, c.open);
        EXPECT_EQ(platform->facts().menu.highlighted_title, -1);  // never left in menu mode
        EXPECT_EQ(commands_of(messages), c.chosen);
        std::vector<Key> keys;
        for (const Message& m : of_type(messages, MessageType::key_down)) keys.push_back(m.key);
        const bool alt_enter = std::string_view(c.keys) == "alt+Return";
        EXPECT_EQ(keys, alt_enter ? std::vector<Key>{Key::alt_enter} : std::vector<Key>{});
        if (platform->facts().menu.open_menu >= 0) press("Escape Escape");
        ASSERT_EQ(platform->facts().menu.open_menu, -1);
    }
    // With the first title greyed (a screen is open), the first one that is not.
    menu.title_greyed = {true, false, false};
    platform->menu_changed(menu);
    press("F10");
    EXPECT_EQ(platform->facts().menu.open_menu, 1);
    press("Escape Escape");
    // Alt held for a click is not Alt alone.
    ASSERT_TRUE(xdotool("keydown alt click 1 keyup alt"));
    run_for(*platform, 300);
    EXPECT_EQ(platform->facts().menu.open_menu, -1);
    // Without the bar, F10 and Alt reach nothing.
    menu.attached = false;
    platform->menu_changed(menu);
    EXPECT_TRUE(of_type(press("F10 alt"), MessageType::key_down).empty());
    EXPECT_EQ(platform->facts().menu.open_menu, -1);
}

TEST(SdlMenu, KeysMoveThroughAnOpenMenuAndChoose) {
    MenuModel menu = attached_menu();
    menu.title_greyed = {false, false, false};
    auto platform = window_with_menu(menu);
    ASSERT_TRUE(platform);
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 320, facts.y + 300);  // off the menus, where the keyboard follows it
    run_for(*platform, 200);
    auto press = [&](const std::string& keys) {
        EXPECT_TRUE(xdotool("key --delay 60 " + keys));
        return run_for(*platform, 300);
    };
    struct Case {
        const char* keys;
        int command;
    };
    // From the first item of the menu opened with Alt: Down, Up (wrapping to the end).
    for (const Case c : {Case{"alt+c Down Down Return", menu_command::normal_display},
                         Case{"alt+m Up Return", menu_command::high_speed},
                         Case{"alt+o space", menu_command::return_title},
                         Case{"alt+c Up Up KP_Enter", menu_command::music_on}}) {
        SCOPED_TRACE(c.keys);
        const std::vector<Message> messages = press(c.keys);
        EXPECT_EQ(commands_of(messages), std::vector<int>{c.command});
        EXPECT_TRUE(of_type(messages, MessageType::key_down).empty());
        EXPECT_EQ(platform->facts().menu.open_menu, -1);
    }
    // Left and Right go round the titles, past a greyed one.
    press("alt+o");
    EXPECT_EQ(platform->facts().menu.open_menu, 2);
    press("Right");
    EXPECT_EQ(platform->facts().menu.open_menu, 0);
    press("Left");
    EXPECT_EQ(platform->facts().menu.open_menu, 2);
    menu.title_greyed = {false, true, false};
    platform->menu_changed(menu);
    press("Left");
    EXPECT_EQ(platform->facts().menu.open_menu, 0);
    press("Escape");
    EXPECT_EQ(platform->facts().menu.open_menu, -1);
}

// Esc on an open menu leaves its title highlighted, in menu mode, as desktop menus do; the keys
// there are the menu bar's until a second Esc, Alt or a click elsewhere ends it.
TEST(SdlMenu, EscLeavesMenuModeWhichKeepsTheKeysUntilASecondEsc) {
    auto platform = window_with_menu(attached_menu());
    ASSERT_TRUE(platform);
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 320, facts.y + 300);  // off the menus, where the keyboard follows it
    run_for(*platform, 200);
    auto press = [&](const std::string& keys) {
        EXPECT_TRUE(xdotool("key --delay 60 " + keys));
        return run_for(*platform, 300);
    };
    auto keys_to_the_game = [](const std::vector<Message>& messages) {
        return of_type(messages, MessageType::key_down).size();
    };

    // The second Esc only ends menu mode; the third is the game's.
    EXPECT_EQ(keys_to_the_game(press("alt+c")), 0u);
    EXPECT_EQ(keys_to_the_game(press("Escape")), 0u);
    EXPECT_EQ(platform->facts().menu.open_menu, -1);
    EXPECT_EQ(keys_to_the_game(press("Escape")), 0u);
    EXPECT_EQ(keys_to_the_game(press("Escape")), 1u);

    // In menu mode Alt and a letter open the letter's menu, a letter alone too, and Down the
    // highlighted one; Left and Right move the highlight; other keys reach nothing.
    struct Case {
        const char* keys;
        int opened;
    };
    for (const Case c :
         {Case{"alt+c Escape alt+o", 2}, Case{"alt+c Escape m", 0}, Case{"alt+o Escape Down", 2},
          Case{"alt+m Escape Right Down", 1}, Case{"alt+m Escape Left Return", 2},
          Case{"alt+m Escape x y End F12 Down", 0}}) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(keys_to_the_game(press(c.keys)), 0u);
        EXPECT_EQ(platform->facts().menu.open_menu, c.opened);
        EXPECT_EQ(keys_to_the_game(press("Escape Escape")), 0u);
        EXPECT_EQ(platform->facts().menu.open_menu, -1);
    }
    // Alt alone ends menu mode too.
    press("alt+c Escape");
    EXPECT_EQ(keys_to_the_game(press("alt")), 0u);
    EXPECT_EQ(keys_to_the_game(press("End")), 1u);
}

TEST(SdlMenu, AClickElsewhereEndsMenuModeAndIsNotTheGames) {
    auto platform = window_with_menu(attached_menu());
    ASSERT_TRUE(platform);
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 320, facts.y + 300);
    run_for(*platform, 200);
    ASSERT_TRUE(xdotool("key --delay 60 alt+o Escape"));
    run_for(*platform, 300);
    EXPECT_EQ(platform->facts().menu.highlighted_title, 2);
    click_at(facts.x + 500, facts.y + 400);
    std::vector<Message> messages = run_for(*platform, 400);
    EXPECT_TRUE(of_type(messages, MessageType::left_down).empty());
    EXPECT_TRUE(of_type(messages, MessageType::left_up).empty());
    EXPECT_EQ(platform->facts().menu.highlighted_title, -1);
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(of_type(run_for(*platform, 300), MessageType::key_down).size(), 1u);
    // A click on a title in menu mode opens that menu.
    ASSERT_TRUE(xdotool("key --delay 60 alt+o Escape"));
    run_for(*platform, 300);
    EXPECT_TRUE(open_menu(*platform, 1));
    EXPECT_EQ(platform->facts().menu.highlighted_title, -1);
}

// The share of dark pixels in a rectangle of the screenshot.
double dark_share(const Screenshot& shot, int x0, int y0, int w, int h) {
    int dark = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if ((shot.at(x, y) & 0xFF) < 0x80) ++dark;
    return double(dark) / (w * h);
}

TEST(SdlMenu, CheckMarksStandLeftOfTheLabels) {
    MenuModel menu = attached_menu();
    // Only "Eternal Skip" and "High Speed" checked in the first menu.
    menu.set_checked(menu_command::normal_skip, false);
    menu.set_checked(menu_command::eternal_skip, true);
    menu.set_checked(menu_command::normal_speed, false);
    menu.set_checked(menu_command::high_speed, true);
    auto platform = window_with_menu(menu);
    ASSERT_TRUE(platform);
    ASSERT_TRUE(open_menu(*platform, 0));
    // The pointer off the items, so that none is highlighted.
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 600, facts.y + 400);
    run_for(*platform, 300);
    const Screenshot shot = capture(facts);
    for (const MenuBarLayout::Item& item : facts.menu.items) {
        SCOPED_TRACE(item.command);
        const double check_column =
            dark_share(shot, item.rect.x, item.rect.y, item.rect.h, item.rect.h);
        if (menu.is_checked(item.command)) {
            EXPECT_GT(check_column, 0.05);
        } else {
            EXPECT_EQ(check_column, 0.0);
        }
        // Every label starts right of that column.
        EXPECT_GT(dark_share(shot, item.rect.x + item.rect.h, item.rect.y, 60, item.rect.h), 0.05);
    }
}

TEST(SdlMenu, ReturnLabelFollowsTheModel) {
    MenuModel menu = attached_menu();
    auto platform = window_with_menu(menu);
    ASSERT_TRUE(platform);
    ASSERT_TRUE(open_menu(*platform, 2));
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 600, facts.y + 400);
    run_for(*platform, 300);
    const Rect title_item = *item_rect(facts, menu_command::return_title);
    const Screenshot with_title = capture(facts);
    menu.return_label = "Return Menu";
    platform->menu_changed(menu);
    run_for(*platform, 300);
    const Screenshot with_menu = capture(platform->facts());
    int differing = 0;
    for (int y = title_item.y; y < title_item.y + title_item.h; ++y)
        for (int x = title_item.x; x < title_item.x + title_item.w; ++x)
            if (with_title.at(x, y) != with_menu.at(x, y)) ++differing;
    EXPECT_GT(differing, 20);
}

}  // namespace
}  // namespace mirune::test
