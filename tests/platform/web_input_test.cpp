// The browser's keyboard and mouse as the game gets them: the same keys as the desktop's, a
// button key held presses once, a release follows its press even past the page's own box or
// menu, and what the page's box or menu takes never reaches the game.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/web/web_input.h"

namespace mirune {
namespace {

constexpr KeyModifiers no_modifiers{};
constexpr KeyModifiers shift{.shift = true};
constexpr KeyModifiers ctrl{.ctrl = true};
constexpr KeyModifiers alt{.alt = true};

std::optional<Message> press(WebInput& input, const std::string& name, const std::string& code,
                             KeyModifiers modifiers = no_modifiers, bool busy = false) {
    return input.key(name, code, true, false, modifiers, busy);
}

std::optional<Message> repeat(WebInput& input, const std::string& name, const std::string& code,
                              KeyModifiers modifiers = no_modifiers) {
    return input.key(name, code, true, true, modifiers, false);
}

std::optional<Message> release(WebInput& input, const std::string& name, const std::string& code,
                               bool busy = false) {
    return input.key(name, code, false, false, no_modifiers, busy);
}

struct KeyCase {
    const char* name;
    const char* code;
    KeyModifiers modifiers;
    Key key;
};

TEST(WebInput, TheBrowsersKeysAreTheDesktopsKeys) {
    const KeyCase cases[] = {
        {"Escape", "Escape", no_modifiers, Key::escape},
        {"End", "End", no_modifiers, Key::end},
        {"F5", "F5", no_modifiers, Key::f5},
        {"F12", "F12", no_modifiers, Key::f12},
        {"ArrowUp", "ArrowUp", no_modifiers, Key::up},
        {"ArrowDown", "ArrowDown", no_modifiers, Key::down},
        {"ArrowLeft", "ArrowLeft", no_modifiers, Key::left},
        {"ArrowRight", "ArrowRight", no_modifiers, Key::right},
        {"Tab", "Tab", no_modifiers, Key::tab},
        {"Tab", "Tab", shift, Key::back_tab},
        {"Enter", "Enter", no_modifiers, Key::enter},
        {"Enter", "NumpadEnter", no_modifiers, Key::enter},
        {" ", "Space", no_modifiers, Key::space},
        {"Backspace", "Backspace", no_modifiers, Key::backspace},
        {"Delete", "Delete", no_modifiers, Key::delete_key},
        {"a", "KeyA", no_modifiers, Key::a},
        {"A", "KeyA", shift, Key::a},
        // With Ctrl, A is the held skip's, no toggle of auto mode; a key of no meaning to the
        // game still reaches it, as it ends auto mode.
        {"a", "KeyA", ctrl, Key::other},
        {"Control", "ControlLeft", ctrl, Key::other},
        {"x", "KeyX", no_modifiers, Key::other},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.code);
        WebInput input;
        const std::optional<Message> down = press(input, c.name, c.code, c.modifiers);
        ASSERT_TRUE(down);
        EXPECT_EQ(down->type, MessageType::key_down);
        EXPECT_EQ(down->key, c.key);
    }
}

TEST(WebInput, AltWithAKeyIsThePagesAndAltEnterTogglesTheDisplayOnce) {
    WebInput input;
    const std::optional<Message> toggle = press(input, "Enter", "Enter", alt);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->key, Key::alt_enter);
    EXPECT_FALSE(repeat(input, "Enter", "Enter", alt));
    // Alt and a title's letter opens the page's menu; the game hears nothing of it.
    EXPECT_FALSE(press(input, "c", "KeyC", alt));
    EXPECT_FALSE(press(input, "Escape", "Escape", alt));
}

TEST(WebInput, AButtonKeyHeldPressesOnceAndAMovingKeyRepeats) {
    WebInput input;
    ASSERT_TRUE(press(input, "Enter", "Enter"));
    EXPECT_FALSE(repeat(input, "Enter", "Enter"));
    EXPECT_FALSE(repeat(input, "a", "KeyA"));
    const std::optional<Message> up = release(input, "Enter", "Enter");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, MessageType::key_up);
    EXPECT_EQ(up->key, Key::enter);

    ASSERT_TRUE(press(input, "Tab", "Tab", shift));
    // Shift let go while Tab repeats: the repeats stay Shift+Tab's, and so does the release.
    const std::optional<Message> again = repeat(input, "Tab", "Tab");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->key, Key::back_tab);
    const std::optional<Message> tab_up = release(input, "Tab", "Tab");
    ASSERT_TRUE(tab_up);
    EXPECT_EQ(tab_up->key, Key::back_tab);
}

TEST(WebInput, AReleaseFollowsItsPressPastThePagesBoxAndAPressThereIsThePages) {
    WebInput input;
    // Enter held when the quit question opens: its release still lets the game's button go.
    ASSERT_TRUE(press(input, "Enter", "Enter"));
    const std::optional<Message> up = release(input, "Enter", "Enter", /*busy=*/true);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->key, Key::enter);
    // Enter pressed in the box answers the box: the game gets neither the press nor its release.
    EXPECT_FALSE(press(input, "Enter", "Enter", no_modifiers, /*busy=*/true));
    EXPECT_FALSE(release(input, "Enter", "Enter"));
    // A key the game never saw pressed gives no release.
    EXPECT_FALSE(release(input, "Escape", "Escape"));

    // The mouse's buttons alike.
    const std::optional<Message> left = input.button(0, true, 320, 200, false);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->type, MessageType::left_down);
    const std::optional<Message> left_up = input.button(0, false, 321, 201, true);
    ASSERT_TRUE(left_up);
    EXPECT_EQ(left_up->type, MessageType::left_up);
    EXPECT_EQ(left_up->x, 321);
    EXPECT_EQ(left_up->y, 201);
    EXPECT_FALSE(input.button(1, true, 10, 10, true));
    EXPECT_FALSE(input.button(1, false, 10, 10, false));
    EXPECT_FALSE(input.move(5, 5, true));
    const std::optional<Message> moved = input.move(5, 6, false);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->type, MessageType::mouse_move);
    EXPECT_EQ(moved->y, 6);
}

TEST(WebInput, LeavingTheTabLetsGoOfWhatTheGameHolds) {
    WebInput input;
    ASSERT_TRUE(press(input, " ", "Space"));
    ASSERT_TRUE(input.button(1, true, 100, 100, false));
    const std::vector<Message> releases = input.release_all(Point{40, 50});
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_EQ(releases[0].type, MessageType::key_up);
    EXPECT_EQ(releases[0].key, Key::space);
    EXPECT_EQ(releases[1].type, MessageType::right_up);
    EXPECT_EQ(releases[1].x, 40);
    // Once let go, they stay let go.
    EXPECT_FALSE(release(input, " ", "Space"));
    EXPECT_FALSE(input.button(1, false, 100, 100, false));
    EXPECT_TRUE(input.release_all(Point{}).empty());
}

}  // namespace
}  // namespace mirune
