// The window procedure's input: the left and right buttons, pointer moves, keys and the window
// fitting, each handled message seen in the engine state it leaves.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/game_modes.h"
#include "graphics/surfaces.h"
#include "resources/menu_resource.h"
#include "shell/window_proc.h"
#include "support/engine_harness.h"
#include "support/surface_checks.h"

namespace mirune {
namespace {

using test::EngineHarness;

// Takes the options by value, so a test can set its own and only the start time is overridden. A
// failed start is recorded by EXPECT_TRUE, but the harness is still returned and the calling test
// goes on. The game is the smallest that start-up needs here: the kept pictures and a script with
// the single label "101-10".
std::unique_ptr<EngineHarness> started(HeadlessPlatform::Options o = {}) {
    o.start_ms = 1000;
    auto h = std::make_unique<EngineHarness>(o);
    h->write_game("*101-10\n");
    EXPECT_TRUE(h->start());
    return h;
}

// A button press as the window system delivers it: the pointer is already there.
void press(EngineHarness& h, MessageType type, int x, int y) {
    // The left button reads the pointer from the platform and not from the message, so the
    // platform's position has to be set before the call. With the message alone, the press would
    // land wherever the pointer was left before.
    h.platform.pointer_position = Point{x, y};
    window_proc(h.e(), Message{.type = type, .x = x, .y = y});
}

// Only the first byte counts, as in any C string. After "NAME" is emptied, the bytes behind the
// first may still hold the old letters.
bool speaker_empty(const Engine& e) {
    return e.speaker_name[0] == 0;
}

// Each row gives the state before one left press and the whole state after it. The early rows set
// several conditions at once to fix which check wins: the confirmation box row has skipping on and
// the window hidden, yet both stay as they were, so the box is tested before either of them.
TEST(LeftButton, EachStepInItsOrder) {
    struct State {
        int mode, wait, skip, hidden, hovered;
    };
    struct After {
        // The step starts at 7 in each row, so 7 here means "not touched", 0 means the story was
        // entered afresh, and 92 is where a text reveal is sent to finish.
        int mode, step, wait, skip, hidden, latch;
        bool name_emptied;
    };
    struct Case {
        const char* what;
        State before;
        int x, y;
        After after;
    };
    // The latch tells whether a press was used up. A press that stops skipping, shows the window,
    // ends a click wait or takes a choice leaves it 0; a press left for someone else, such as one
    // on the button bar, leaves it 1. The story wait of kind 3 is the exception: the wait ends and
    // the latch is still set. The bar rows probe its edges: x 75 is inside and x 170 outside, y
    // 336 inside and y 354 outside.
    const Case cases[] = {
        {"confirmation box: only the latch",
         {mode::confirm_box, wait::click, 1, 3, 0},
         300,
         200,
         {mode::confirm_box, 7, wait::click, 1, 3, 1, false}},
        {"skipping in a click wait: skipping stops",
         {mode::click_wait, wait::click, 1, 0, 0},
         300,
         200,
         {mode::click_wait, 7, wait::click, 0, 0, 0, false}},
        {"skipping at a choice list: the choice is taken",
         {mode::story, wait::choice, 1, 0, 2},
         140,
         366,
         {mode::story, 7, wait::none, 1, 0, 0, false}},
        {"hidden window: only shown again",
         {mode::click_wait, wait::click, 0, 3, 0},
         300,
         200,
         {mode::click_wait, 7, wait::click, 0, 0, 0, false}},
        {"hidden during a reveal: shown, the reveal ends",
         {mode::text_reveal, wait::click, 0, 3, 0},
         300,
         200,
         {mode::text_reveal, 92, wait::click, 0, 0, 0, false}},
        {"button bar in a click wait: left to the bar",
         {mode::click_wait, wait::click, 0, 0, 0},
         100,
         336,
         {mode::click_wait, 7, wait::click, 0, 0, 1, false}},
        {"left edge of the bar",
         {mode::click_wait, wait::click, 0, 0, 0},
         75,
         326,
         {mode::click_wait, 7, wait::click, 0, 0, 1, false}},
        {"right of the bar ends the wait",
         {mode::click_wait, wait::click, 0, 0, 0},
         170,
         340,
         {mode::story, 0, wait::none, 0, 0, 0, true}},
        {"below the bar ends the wait",
         {mode::click_wait, wait::click, 0, 0, 0},
         100,
         354,
         {mode::story, 0, wait::none, 0, 0, 0, true}},
        {"text reveal: latch only",
         {mode::text_reveal, wait::click, 0, 0, 0},
         300,
         200,
         {mode::text_reveal, 7, wait::click, 0, 0, 1, false}},
        {"load screen: latch only",
         {mode::load_screen, wait::none, 0, 0, 0},
         300,
         200,
         {mode::load_screen, 7, wait::none, 0, 0, 1, false}},
        {"save screen: latch only",
         {mode::save_screen, wait::none, 0, 0, 0},
         300,
         200,
         {mode::save_screen, 7, wait::none, 0, 0, 1, false}},
        {"click wait after text",
         {mode::click_wait, wait::click, 0, 0, 0},
         300,
         200,
         {mode::story, 0, wait::none, 0, 0, 0, true}},
        {"click wait after large text",
         {mode::click_wait, wait::large_click, 0, 0, 0},
         300,
         200,
         {mode::story, 0, wait::none, 0, 0, 0, true}},
        {"click wait released by the skip button",
         {mode::click_wait, wait::none, 0, 0, 0},
         300,
         200,
         {mode::story, 0, wait::none, 0, 0, 0, false}},
        {"story, wait of kind 3",
         {mode::story, wait::unused_click, 0, 0, 0},
         300,
         200,
         {mode::story, 7, wait::none, 0, 0, 1, true}},
        {"choice list, nothing under the pointer",
         {mode::story, wait::choice, 0, 0, 0},
         300,
         200,
         {mode::story, 7, wait::choice, 0, 0, 1, false}},
        {"choice list, choice 3 under the pointer",
         {mode::story, wait::choice, 0, 0, 3},
         140,
         410,
         {mode::story, 7, wait::none, 0, 0, 0, false}},
        {"title: latch only",
         {mode::title, wait::none, 0, 0, 0},
         300,
         200,
         {mode::title, 7, wait::none, 0, 0, 1, false}},
    };
    for (const Case& c : cases) {
        // A new engine for each row, since the latch, mode and wait left by one press would
        // otherwise leak into the next.
        auto h = started();
        Engine& e = h->e();
        e.game_mode = c.before.mode;
        // Any value the handler does not write would do; it makes an untouched step different from
        // one reset to 0.
        e.mode_step = 7;
        e.wait_kind = c.before.wait;
        e.skip_on = c.before.skip;
        e.window_hidden = c.before.hidden;
        // Set directly instead of by a pointer move: the press takes the choice that is already
        // highlighted, so the row decides which one that is.
        e.hovered_choice = c.before.hovered;
        // The name has to be filled first, or a row that expects it to be emptied would pass
        // without the handler doing anything.
        std::strcpy(e.speaker_name.data(), "NAME");
        press(*h, MessageType::left_down, c.x, c.y);
        EXPECT_EQ(e.game_mode, c.after.mode) << c.what;
        EXPECT_EQ(e.mode_step, c.after.step) << c.what;
        EXPECT_EQ(e.wait_kind, c.after.wait) << c.what;
        EXPECT_EQ(e.skip_on, c.after.skip) << c.what;
        EXPECT_EQ(e.window_hidden, c.after.hidden) << c.what;
        EXPECT_EQ(e.click_latch, c.after.latch) << c.what;
        EXPECT_EQ(speaker_empty(e), c.after.name_emptied) << c.what;
        EXPECT_EQ(e.hovered_choice, c.before.hovered) << c.what;  // the choice taken stays
    }
}

TEST(LeftButton, ReadsThePointerNowAndStoresItsYPlusFour) {
    auto h = started();
    Engine& e = h->e();
    e.game_mode = mode::story;
    // The two positions share no coordinate, so the stored values show which was used: 321 and 123
    // + 4 = 127 from the platform, where the message could only have led to 5 and 9.
    h->platform.pointer_position = Point{321, 123};
    // The message says somewhere else: the pointer's position now counts.
    window_proc(e, Message{.type = MessageType::left_down, .x = 5, .y = 5});
    EXPECT_EQ(e.pointer_x, 321);
    EXPECT_EQ(e.pointer_y, 127);
}

TEST(LeftButton, ReleaseClearsTheLatch) {
    auto h = started();
    Engine& e = h->e();
    // In a text reveal with the window shown, a press does nothing but set the latch, so the
    // release can be checked on its own.
    e.game_mode = mode::text_reveal;
    press(*h, MessageType::left_down, 300, 200);
    EXPECT_EQ(e.click_latch, 1);
    press(*h, MessageType::left_up, 300, 200);
    EXPECT_EQ(e.click_latch, 0);
}

TEST(LeftButton, ShowingTheHiddenWindowDrawsItAgain) {
    auto h = started();
    Engine& e = h->e();
    e.game_mode = mode::click_wait;
    e.wait_kind = wait::click;
    e.window_hidden = 3;
    // Both surfaces are cleared, so a byte other than 0 found after the press can only come from
    // the redraw.
    e.screen_surface.pixels.fill(0);
    e.work_surface.pixels.fill(0);
    press(*h, MessageType::left_down, 300, 200);
    // The frame is back in the screen surface and in the window at once.
    bool frame_drawn = false;
    // Scans the message window's area, 520 x 136 from (57, 330), so x ends before 577 and y before
    // 466. The first two bytes of each pixel are looked at, since one of them alone can be 0 in a
    // drawn pixel. One drawn pixel is enough and ends both loops.
    for (int y = 330; y < 466 && !frame_drawn; ++y)
        for (int x = 57; x < 577 && !frame_drawn; ++x)
            frame_drawn = e.screen_surface.at(x, y)[1] != 0 || e.screen_surface.at(x, y)[0] != 0;
    EXPECT_TRUE(frame_drawn);
    // No main-loop pass has run since the press, so equal pixels mean that the handler itself
    // copied the frame to the window. Two blank areas would also be equal, which is why the frame
    // is looked for first.
    EXPECT_TRUE(test::same_rect(e.window_surface, e.screen_surface, Rect{57, 330, 520, 136}));
}

TEST(RightButton, TogglesOnlyInTheWaitsOfTheStory) {
    struct Case {
        const char* what;
        int mode, wait, skip;
        bool toggles;
    };
    // The two skipping rows differ in their wait. In a click wait the press is spent on stopping
    // the skipping: skip goes 1 to 0, the left latch 1 to 0, and the window stays shown. At a
    // choice list skipping goes on, and the window is hidden as usual.
    const Case cases[] = {
        {"click wait", mode::click_wait, wait::click, 0, true},
        {"text reveal", mode::text_reveal, wait::click, 0, true},
        {"choice list", mode::story, wait::choice, 0, true},
        {"choice list while skipping", mode::story, wait::choice, 1, true},
        {"story without a choice list", mode::story, wait::none, 0, false},
        {"large-text reveal", mode::large_reveal, wait::large_click, 0, false},
        {"title", mode::title, wait::none, 0, false},
        {"gallery", mode::gallery, wait::none, 0, false},
        {"skipping in a click wait", mode::click_wait, wait::click, 1, false},
    };
    for (const Case& c : cases) {
        auto h = started();
        Engine& e = h->e();
        e.game_mode = c.mode;
        e.mode_step = 7;
        e.wait_kind = c.wait;
        e.skip_on = c.skip;
        // Set beforehand so that clearing it can be seen; only a press that stops skipping does
        // so.
        e.click_latch = 1;
        press(*h, MessageType::right_down, 300, 200);
        // The right button's own latch is set in every row, also where the press has no other
        // effect.
        EXPECT_EQ(e.right_click_latch, 1) << c.what;
        EXPECT_EQ(e.window_hidden, c.toggles ? 3 : 0) << c.what;
        const bool stops_skipping = c.skip == 1 && c.wait != wait::choice;
        EXPECT_EQ(e.skip_on, stops_skipping ? 0 : c.skip) << c.what;
        EXPECT_EQ(e.click_latch, stops_skipping ? 0 : 1) << c.what;
        EXPECT_EQ(e.game_mode, c.mode) << c.what;
        EXPECT_EQ(e.mode_step, 7) << c.what;
    }
}

TEST(RightButton, HidingRestoresTheWindowAreaAndShowingRedrawsIt) {
    auto h = started();
    Engine& e = h->e();
    e.game_mode = mode::text_reveal;
    e.wait_kind = wait::click;
    e.mode_step = 30;
    // Different fills show where a pixel came from: 0x11 is what the screen held, 0x22 what the
    // work surface holds without the message window.
    e.screen_surface.pixels.fill(0x11);
    e.work_surface.pixels.fill(0x22);
    press(*h, MessageType::right_down, 300, 200);
    EXPECT_EQ(e.window_hidden, 3);
    // The message window's rectangle comes back from the work surface, in both pictures.
    EXPECT_EQ(e.screen_surface.at(57, 330)[0], 0x22);
    // The last pixel of the rectangle, 57 + 520 - 1 = 576 and 330 + 136 - 1 = 465. With the first
    // corner checked in the screen surface, this covers both ends of the area and both pictures.
    EXPECT_EQ(e.window_surface.at(576, 465)[0], 0x22);
    EXPECT_EQ(e.screen_surface.at(56, 330)[0], 0x11);  // outside it nothing changes
    EXPECT_EQ(e.screen_surface.at(57, 329)[0], 0x11);
    // Hiding leaves the reveal at its step; only showing the window again moves it on.
    EXPECT_EQ(e.mode_step, 30);

    press(*h, MessageType::right_down, 300, 200);
    EXPECT_EQ(e.window_hidden, 0);
    EXPECT_EQ(e.mode_step, 92);  // the reveal finishes at once
}

TEST(PointerMove, RestartsTheTitlesIdleClockOnly) {
    for (std::int32_t game_mode : {mode::title, mode::story, mode::click_wait}) {
        auto h = started();
        Engine& e = h->e();
        e.game_mode = game_mode;
        // 5 differs both from the new clock, 7777, and from the start time of 1000, so a restart
        // cannot be mistaken for the old value.
        e.idle_clock = 5;
        h->platform.set_clock(7777);
        press(*h, MessageType::mouse_move, 10, 10);
        EXPECT_EQ(e.idle_clock, game_mode == mode::title ? 7777u : 5u) << game_mode;
    }
}

TEST(PointerMove, HighlightsAChoiceOnlyWhileTheStoryWaitsForIt) {
    struct Case {
        const char* what;
        int mode, wait, hidden;
        bool tracks;
    };
    // All three conditions are needed: the story mode, the choice wait and a shown window. Each of
    // the last three rows breaks just one of them. The click wait row keeps wait::choice on
    // purpose, to show that the wait kind alone does not start the tracking.
    const Case cases[] = {
        {"choice list shown", mode::story, wait::choice, 0, true},
        {"choice list hidden", mode::story, wait::choice, 3, false},
        {"click wait", mode::click_wait, wait::choice, 0, false},
        {"no choice list", mode::story, wait::none, 0, false},
    };
    for (const Case& c : cases) {
        auto h = started();
        Engine& e = h->e();
        // The list needs real texts, because the pointer is matched against the choices; the
        // second one lies under (140, 392). Choices count from 1, and 0 means none.
        e.question_set = 1;
        e.choice_limits[0] = {1, 1, 0, 0};
        std::strcpy(e.choice_texts[0].data(), "first choice");
        std::strcpy(e.choice_texts[1].data(), "second");
        e.game_mode = c.mode;
        e.wait_kind = c.wait;
        e.window_hidden = c.hidden;
        press(*h, MessageType::mouse_move, 140, 392);  // on choice 2
        EXPECT_EQ(e.hovered_choice, c.tracks ? 2 : 0) << c.what;
    }
}

TEST(Keys, EscEndAndF12AskToQuit) {
    for (Key key : {Key::escape, Key::end, Key::f12}) {
        auto h = started();
        // The answer is queued before the key, as the box asks for it while the key is being
        // handled. Cancel keeps the engine running, so the box can be checked and quit stays
        // false.
        h->platform.queue_answer(Answer::cancel);
        h->platform.push_key(key);
        h->drain();
        // An ASSERT, because the next line reads the first box and must not run when there is
        // none.
        ASSERT_EQ(h->platform.boxes.size(), 1u);
        EXPECT_EQ(h->platform.boxes[0].caption, "「ミルネ」終了");
        EXPECT_FALSE(h->e().quit);
    }
    auto h = started();
    h->platform.push_key(Key::other);
    h->drain();
    EXPECT_TRUE(h->platform.boxes.empty());
}

TEST(Keys, F5ReturnsTheDisplayOnly) {
    auto h = started();
    Engine& e = h->e();
    h->platform.push_command(menu_command::full_display);
    h->drain();
    // Without a switched display the check after F5 would hold even if the key did nothing.
    ASSERT_TRUE(h->platform.display_switched);
    // Counted after the switch to full display, so that only fits caused by F5 make a difference.
    const int fits = h->platform.fit_count;
    h->platform.push_key(Key::f5);
    h->drain();
    EXPECT_FALSE(h->platform.display_switched);
    EXPECT_EQ(h->platform.arrangement, Arrangement::borderless);
    // F5 gives back the display mode alone: the engine still counts as full screen, with the
    // borderless window and its menu detached.
    EXPECT_EQ(e.full_screen, 1);
    EXPECT_EQ(e.menu_hidden, 1);
    EXPECT_FALSE(e.main_menu.attached);
    EXPECT_GT(h->platform.fit_count, fits);  // the new display mode centres the window
}

TEST(WindowFitting, OnlyAWrongWidthIsPutRight) {
    auto h = started();
    // Start-up may fit the window as well, so the test compares with the count so far instead of
    // with 0.
    const int fits = h->platform.fit_count;
    window_proc(h->e(), Message{.type = MessageType::window_pos_changed, .width = 640});
    EXPECT_EQ(h->platform.fit_count, fits);
    window_proc(h->e(), Message{.type = MessageType::window_pos_changed, .width = 700});
    EXPECT_EQ(h->platform.fit_count, fits + 1);
}

TEST(WindowFitting, DisplayAndFontChangesFitAndShowTheWholePicture) {
    for (MessageType type : {MessageType::display_change, MessageType::font_change}) {
        auto h = started();
        Engine& e = h->e();
        const int fits = h->platform.fit_count;
        // A fill that covers the whole screen surface, so comparing all pixels afterwards shows
        // that the full picture was copied and not just a part.
        e.screen_surface.pixels.fill(0x5A);
        window_proc(e, Message{.type = type});
        EXPECT_EQ(h->platform.fit_count, fits + 1);
        EXPECT_EQ(e.window_surface.pixels, e.screen_surface.pixels);
    }
}

}  // namespace
}  // namespace mirune
