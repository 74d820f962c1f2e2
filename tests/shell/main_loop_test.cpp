#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include "engine/game_modes.h"
#include "shell/window_proc.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

std::unique_ptr<EngineHarness> started(std::uint32_t clock_start = 1000) {
    HeadlessPlatform::Options o;
    o.start_ms = clock_start;
    auto h = std::make_unique<EngineHarness>(o);
    // A story that stands still on a zero byte, so that passes are idle unless a step is due.
    h->write_game(std::string_view("*101-10\n\0", 9));
    EXPECT_TRUE(h->start());
    return h;
}

TEST(MainLoop, FirstPassPollsAtOnce) {
    auto h = started();
    h->pass();
    EXPECT_EQ(h->e().music_clock, 1000u);
    EXPECT_EQ(h->e().menu_clock, 1000u);
}

TEST(MainLoop, PollsKeepTheirIntervals) {
    auto h = started();
    h->pass();
    h->platform.advance(200);
    h->pass();
    EXPECT_EQ(h->e().music_clock, 1000u);  // due only when more than 200 ms have passed
    h->platform.advance(1);
    h->pass();
    EXPECT_EQ(h->e().music_clock, 1201u);
    EXPECT_EQ(h->e().menu_clock, 1000u);
    h->platform.advance(100);
    h->pass();
    EXPECT_EQ(h->e().menu_clock, 1301u);
}

TEST(MainLoop, WhatRunsDependsOnTheState) {
    // One pass from a given state; the script holds only bytes the interpreter skips, so a
    // step of it moves `script_pos` by one. Effect 13 draws nothing and clears itself.
    struct Case {
        const char* what;
        int mode, wait_kind, effect, batch, window_hidden;
        bool music, menu, bar, script, transition;
    };
    const Case cases[] = {
        {"story", mode::story, wait::none, 0, 0, 0, true, true, false, true, false},
        {"transition pending", mode::story, wait::none, 13, 0, 0, true, false, false, false, true},
        {"transition in a batch", mode::story, wait::none, 13, 1, 0, true, false, false, true,
         false},
        {"click wait", mode::click_wait, wait::click, 0, 0, 0, true, true, true, false, false},
        {"click wait released by skip", mode::click_wait, wait::none, 0, 0, 0, true, true, true,
         true, false},
        {"click wait, window hidden", mode::click_wait, wait::click, 0, 0, 3, true, true, false,
         false, false},
        {"choice list", mode::story, wait::choice, 0, 0, 0, true, true, true, false, false},
        {"shutting down", mode::shutting_down, wait::none, 0, 0, 0, false, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        HeadlessPlatform::Options o;
        o.start_ms = 1000;
        EngineHarness h(o);
        h.write_game("*101-10\nxxxxxxxxxxxxxxxxxxxxxxxx\n");
        ASSERT_TRUE(h.start());
        Engine& e = h.e();
        e.game_mode = c.mode;
        e.wait_kind = c.wait_kind;
        e.pending_effect = c.effect;
        e.batch_on = c.batch;
        e.window_hidden = c.window_hidden;
        e.bar_clock = 0;
        const std::int32_t pos = e.script_pos;
        h.pass();
        EXPECT_EQ(e.music_clock == 1000u, c.music) << c.what;
        EXPECT_EQ(e.menu_clock == 1000u, c.menu) << c.what;
        EXPECT_EQ(e.bar_clock == 1000u, c.bar) << c.what;
        EXPECT_EQ(e.script_pos == pos + 1, c.script) << c.what;
        EXPECT_EQ(e.pending_effect == 0 && c.effect != 0, c.transition) << c.what;
    }
}

TEST(MainLoop, PollsGoOnAcrossTheWrapOfTheCounter) {
    auto h = started(0xFFFFFF00u);
    h->pass();
    EXPECT_EQ(h->e().music_clock, 0xFFFFFF00u);
    h->run_for(600);  // the counter wraps at 256 ms from here
    h->pass();
    EXPECT_LT(h->e().music_clock, 0x1000u);
    EXPECT_GT(h->e().music_clock, 0u);
}

TEST(MainLoop, IdlePassesSleepUntilTheNextDueStep) {
    auto h = started();
    h->pass();
    // Nothing happens in the story; the next pass waits for the music poll, which is due at
    // 1201, instead of returning at once.
    h->platform.set_wait_limit(5000);
    run_main_loop_pass(h->e());
    EXPECT_EQ(h->platform.now_ms(), 1201u);
    run_main_loop_pass(h->e());
    EXPECT_EQ(h->e().music_clock, 1201u);
}

TEST(MainLoop, KeepsRunningThroughTheOpeningsFrames) {
    // From frame to frame only the opening's own state changes and no message comes: each idle
    // pass must sleep until the next frame is due, neither for good nor not at all.
    HeadlessPlatform::Options o;
    o.start_ms = 1000;
    EngineHarness h(o);
    h.write_game("*101-10\nT\n");
    ASSERT_TRUE(h.start());
    Engine& e = h.e();
    for (int passes = 0; passes < 20000 && e.game_mode != mode::title; ++passes)
        run_main_loop_pass(e);
    EXPECT_EQ(e.game_mode, mode::title);
    // Set up at 1000, then 215 frames, each 51 ms after the one before.
    EXPECT_EQ(e.anim_clock, 1000u + 215 * 51);
}

TEST(QuitQuestion, OkEndsTheProgramThroughDestruction) {
    auto h = started();
    h->platform.queue_answer(Answer::ok);
    h->platform.push(Message{.type = MessageType::close});
    EXPECT_EQ(run_main_loop(h->e()), 0);
    ASSERT_EQ(h->platform.boxes.size(), 1u);
    const auto& box = h->platform.boxes[0];
    EXPECT_EQ(box.text, "終了します。よろしいですか。");
    EXPECT_EQ(box.caption, "「ミルネ」終了");
    EXPECT_EQ(box.buttons, Buttons::ok_cancel);
    EXPECT_EQ(box.icon, Icon::none);
    EXPECT_EQ(h->e().game_mode, mode::shutting_down);
    EXPECT_EQ(h->e().pending_effect, 0);
    EXPECT_EQ(h->e().music_track, 0);
}

TEST(QuitQuestion, CancelReturnsToTheTitleOnlyFromShuttingDown) {
    for (std::int32_t game_mode : {mode::shutting_down, mode::click_wait, mode::story}) {
        auto h = started();
        Engine& e = h->e();
        e.game_mode = game_mode;
        e.mode_step = 5;
        e.click_latch = 1;
        h->platform.queue_answer(Answer::cancel);
        // Straight to the window procedure: a pass would let the click wait and the button
        // bar act on the mode step and the latch.
        window_proc(e, Message{.type = MessageType::close});
        EXPECT_FALSE(e.quit);
        if (game_mode == mode::shutting_down) {
            EXPECT_EQ(e.game_mode, mode::title);
            EXPECT_EQ(e.mode_step, 0);
            EXPECT_EQ(e.click_latch, 0);
            EXPECT_EQ(e.mode_clock, h->platform.now_ms() + 13000);
        } else {
            EXPECT_EQ(e.game_mode, game_mode);
            EXPECT_EQ(e.mode_step, 5);
            EXPECT_EQ(e.click_latch, 1);
        }
    }
}

TEST(Paint, CopiesTheScreenSurfaceToTheWindow) {
    auto h = started();
    Engine& e = h->e();
    e.screen_surface.pixels.fill(0x42);
    h->platform.push(Message{.type = MessageType::paint});
    h->drain();
    EXPECT_EQ(e.window_surface.pixels, e.screen_surface.pixels);
}

}  // namespace
}  // namespace mirune
