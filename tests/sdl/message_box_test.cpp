// Message boxes: modal over the picture, answered by keys or buttons, Japanese texts drawn in
// full, the icon of each kind.

#include <gtest/gtest.h>

#include <cstdlib>

#include "sdl/sdl_harness.h"

namespace mirune::test {
namespace {

// Shows a box and, after its `frame`-th frame, runs `answer` (an xdotool command line, run in
// the background while the box waits). The screenshot of that frame goes to `shot`.
Answer show_box(SdlPlatform& platform, const std::string& answer, Buttons buttons,
                Icon icon = Icon::none, const std::string& text = "終了します。よろしいですか。",
                Screenshot* shot = nullptr, SdlWindowFacts* seen = nullptr) {
    int frames = 0;
    platform.on_message_box_frame = [&](const SdlWindowFacts& facts) {
        if (++frames != 4) return;
        if (shot) *shot = capture(facts);
        if (seen) *seen = facts;
        std::string command = answer;
        // A button given by number: click its middle.
        if (answer == "button 1" || answer == "button 2") {
            const Rect& r = facts.box_buttons.at(answer == "button 1" ? 0 : 1);
            command = "mousemove " + std::to_string(screen_x(facts, r)) + " " +
                      std::to_string(screen_y(facts, r)) + " sleep 0.2 click 1";
        }
        EXPECT_EQ(std::system(("(sleep 0.2; xdotool " + command + ") &").c_str()), 0);
    };
    const Answer got = platform.message_box(text, "「ミルネ」終了", buttons, icon);
    platform.on_message_box_frame = nullptr;
    return got;
}

std::unique_ptr<SdlPlatform> window_with_pointer_inside() {
    auto platform = open_window({.scale = 1});
    if (!platform) return nullptr;
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 600,
                 facts.y + 20);  // the keyboard follows the pointer without a window manager
    run_for(*platform, 200);
    return platform;
}

TEST(SdlMessageBox, EnterTakesTheFirstButtonAndEscTheWayOut) {
    struct Case {
        Buttons buttons;
        const char* key;
        Answer expected;
    };
    const Case cases[] = {
        {Buttons::yes_no, "key Return", Answer::yes},
        {Buttons::yes_no, "key Escape", Answer::no},
        {Buttons::ok_cancel, "key Return", Answer::ok},
        {Buttons::ok_cancel, "key Escape", Answer::cancel},
        {Buttons::ok, "key Return", Answer::ok},
        {Buttons::ok, "key Escape", Answer::ok},
        {Buttons::ok_cancel, "key KP_Enter", Answer::ok},
    };
    auto platform = window_with_pointer_inside();
    ASSERT_TRUE(platform);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " on buttons " + std::to_string(int(c.buttons)));
        EXPECT_EQ(show_box(*platform, c.key, c.buttons), c.expected);
        // The keys were the box's: nothing of them reaches the game.
        EXPECT_TRUE(of_type(run_for(*platform, 300), MessageType::key_down).empty());
    }
}

TEST(SdlMessageBox, ButtonsAnswerWhenClicked) {
    struct Case {
        Buttons buttons;
        const char* button;
        Answer expected;
    };
    const Case cases[] = {{Buttons::ok_cancel, "button 2", Answer::cancel},
                          {Buttons::ok_cancel, "button 1", Answer::ok},
                          {Buttons::yes_no, "button 1", Answer::yes},
                          {Buttons::yes_no, "button 2", Answer::no}};
    auto platform = window_with_pointer_inside();
    ASSERT_TRUE(platform);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(show_box(*platform, c.button, c.buttons), c.expected);
        const std::vector<Message> after = run_for(*platform, 300);
        EXPECT_TRUE(of_type(after, MessageType::left_down).empty());
        EXPECT_TRUE(of_type(after, MessageType::left_up).empty());
    }
}

TEST(SdlMessageBox, JapaneseTextsBeyondTheUsualRangeAreDrawn) {
    auto platform = window_with_pointer_inside();
    ASSERT_TRUE(platform);
    SdlWindowFacts seen;
    // … ― ① ♥ and 薔薇 are missing from ImGui's own Japanese range.
    EXPECT_EQ(show_box(*platform, "key Return", Buttons::ok, Icon::none,
                       "シナリオファイルが読めません\n終了します。…―①♥薔薇ｱｲｳ", nullptr, &seen),
              Answer::ok);
    EXPECT_EQ(seen.box_unshown_characters, 0);
}

// How many pixels of the screenshot look like the colour class `want`.
int count_colour(const Screenshot& shot, bool (*want)(int r, int g, int b)) {
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t c = shot.at(x, y);
            if (want(int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF))) ++n;
        }
    return n;
}

bool reddish(int r, int g, int b) {
    return r > 150 && g < 80 && b < 80;
}
bool yellowish(int r, int g, int b) {
    return r > 200 && g > 160 && b < 80;
}
bool bluish(int r, int g, int b) {
    return b > 150 && r < 80 && g < 130;
}

TEST(SdlMessageBox, EachIconIsDrawnInItsColour) {
    struct Case {
        Icon icon;
        bool red, yellow, blue;
    };
    const Case cases[] = {{Icon::error, true, false, false},
                          {Icon::warning, false, true, false},
                          {Icon::information, false, false, true},
                          {Icon::question, false, false, true},
                          {Icon::none, false, false, false}};
    auto platform = window_with_pointer_inside();
    ASSERT_TRUE(platform);
    // The pointer away from the buttons, so that no hover colour joins in.
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 5, facts.y + 470);
    run_for(*platform, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.icon));
        Screenshot shot;
        EXPECT_EQ(show_box(*platform, "key Return", Buttons::ok_cancel, c.icon,
                           "データを初期化します", &shot),
                  Answer::ok);
        ASSERT_FALSE(shot.rgb.empty());
        EXPECT_EQ(count_colour(shot, reddish) > 100, c.red);
        EXPECT_EQ(count_colour(shot, yellowish) > 100, c.yellow);
        EXPECT_EQ(count_colour(shot, bluish) > 100, c.blue);
    }
}

TEST(SdlMessageBox, ABoxBeforeTheWindowIsShownShowsItForTheBoxAlone) {
    Result<std::unique_ptr<SdlPlatform>> opened = SdlPlatform::open(SdlOptions{.scale = 1});
    ASSERT_TRUE(opened.ok()) << opened.error;
    SdlPlatform& platform = *opened.value;
    platform.fit_window();
    run_for(platform, 200);
    EXPECT_FALSE(platform.facts().shown);
    SdlWindowFacts during;
    move_pointer(640 + 320, 360 + 240);  // where the fitted window lies on the 1920 by 1200 screen
    EXPECT_EQ(
        show_box(platform, "key Escape", Buttons::yes_no, Icon::error,
                 "画面モード256色以下では正常に動作しません。\n続けますか？", nullptr, &during),
        Answer::no);
    EXPECT_TRUE(during.shown);
    EXPECT_FALSE(platform.facts().shown);
}

}  // namespace
}  // namespace mirune::test
