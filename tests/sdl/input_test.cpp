// Mouse and keys as the engine receives them: messages in picture coordinates, key values,
// the queue's own operations.

#include <gtest/gtest.h>

#include "resources/menu_resource.h"
#include "sdl/sdl_harness.h"

namespace mirune::test {
namespace {

// Drives a real window with synthetic mouse and key input and checks the messages that come out of
// the platform's queue. The first two tests send input from outside through click_at, move_pointer
// and xdotool, then pump the platform with run_for or run_until, which hand back the messages
// gathered meanwhile. The last test posts messages directly and drains them with peek_message.
// Screen positions are built from facts(), so it is read only after the window has settled.
TEST(SdlInput, ClicksArriveInPictureCoordinatesAtScaleTwoBelowTheBar) {
    auto platform = open_window({.scale = 2});
    ASSERT_TRUE(platform);
    MenuModel menu;
    menu.attached = true;
    platform->menu_changed(menu);
    platform->fit_window();
    run_for(*platform, 300);
    const SdlWindowFacts facts = platform->facts();
    ASSERT_GT(facts.bar_height, 0);

    // The picture pixel (100, 200) covers window pixels 200-201 and bar + 400-401.
    click_at(facts.x + 201, facts.y + facts.bar_height + 401);
    std::vector<Message> messages =
        run_until(*platform, [](const Message& m) { return m.type == MessageType::left_up; });
    const std::vector<Message> downs = of_type(messages, MessageType::left_down);
    const std::vector<Message> ups = of_type(messages, MessageType::left_up);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    // Both click offsets are odd, so the division by the scale has to round down: 201 / 2 gives
    // 100 and 401 / 2 gives 200, where rounding halves up would give 101 and 201.
    EXPECT_EQ(downs[0].x, 100);
    EXPECT_EQ(downs[0].y, 200);
    EXPECT_EQ(ups[0].x, 100);
    EXPECT_EQ(ups[0].y, 200);
    // Stops the test here if no move arrived, since back() on an empty vector is undefined.
    ASSERT_FALSE(of_type(messages, MessageType::mouse_move).empty());
    EXPECT_EQ(of_type(messages, MessageType::mouse_move).back().x, 100);
    EXPECT_EQ(of_type(messages, MessageType::mouse_move).back().y, 200);
    EXPECT_EQ(platform->pointer().x, 100);
    EXPECT_EQ(platform->pointer().y, 200);

    // Window column 2 * 639 = 1278 is the first of the two covering the last picture column, and
    // the row just below the bar is picture row 0. Button 3 is the right one.
    click_at(facts.x + 2 * 639, facts.y + facts.bar_height, 3);
    messages =
        run_until(*platform, [](const Message& m) { return m.type == MessageType::right_up; });
    const std::vector<Message> right = of_type(messages, MessageType::right_down);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].x, 639);
    EXPECT_EQ(right[0].y, 0);

    // Over the bar the pointer is above the picture, and a click there is the bar's, not the
    // game's.
    move_pointer(facts.x + 600, facts.y + 2);
    messages = run_for(*platform, 300);
    EXPECT_LT(platform->pointer().y, 0);
    EXPECT_TRUE(of_type(messages, MessageType::mouse_move).empty());
}

TEST(SdlInput, KeysBecomeKeyValuesAndAltKeysStayOut) {
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 320,
                 facts.y + 240);  // the keyboard follows the pointer without a window manager
    run_for(*platform, 200);
    ASSERT_TRUE(xdotool("key Escape End F5 F12 b Return alt+x F3 a ctrl+a"));
    std::vector<Key> got;
    for (const Message& m : of_type(run_for(*platform, 800), MessageType::key_down))
        got.push_back(m.key);
    // Alt and alt+x are the system's keys: nothing of them reaches the game. Enter is the left
    // button of the keys that play without a mouse; A alone turns auto mode on and off, with
    // Ctrl (itself a key of no meaning here) it is no key of the desktop's.
    const std::vector<Key> expected{Key::escape, Key::end,   Key::f5, Key::f12,   Key::other,
                                    Key::enter,  Key::other, Key::a,  Key::other, Key::other};
    EXPECT_EQ(got, expected);
}

TEST(SdlInput, DiscardDropsOnlyKeyAndMouseMessages) {
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    run_for(*platform, 200);
    platform->post_message(Message{.type = MessageType::key_down});
    platform->post_message(Message{.type = MessageType::key_down, .key = Key::alt_enter});
    platform->post_message(
        Message{.type = MessageType::command, .command = menu_command::normal_fade});
    platform->post_message(Message{.type = MessageType::left_down, .x = 1, .y = 2});
    platform->post_message(Message{.type = MessageType::quit, .value = 3});
    platform->post_message(Message{.type = MessageType::mouse_move});
    platform->discard_input();
    std::vector<Message> left;
    Message m;
    while (platform->peek_message(m)) left.push_back(m);
    // Alt and Enter is the desktop's, not input to the game.
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].type, MessageType::key_down);
    EXPECT_EQ(left[0].key, Key::alt_enter);
    EXPECT_EQ(left[1].type, MessageType::command);
    EXPECT_EQ(left[1].command, menu_command::normal_fade);
    EXPECT_EQ(left[2].type, MessageType::quit);
    EXPECT_EQ(left[2].value, 3);
}

// A transition waits without taking messages, then discards the input that came meanwhile:
// every Alt and Enter pressed during it still arrives afterwards, the other keys do not.
TEST(SdlInput, AltEnterPressedDuringATransitionOutlivesItsDiscard) {
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 320, facts.y + 240);  // the keyboard follows the pointer
    run_for(*platform, 200);
    ASSERT_TRUE(xdotool("key --delay 40 Escape alt+Return a alt+KP_Enter End"));
    platform->wait_until(platform->now_ms() + 500);
    platform->discard_input();
    const std::vector<Message> keys = of_type(run_for(*platform, 100), MessageType::key_down);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, Key::alt_enter);
    EXPECT_EQ(keys[1].key, Key::alt_enter);
}

}  // namespace
}  // namespace mirune::test
