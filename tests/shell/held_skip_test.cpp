// Holding the desktop's skip key: skipping as the skip button starts it, stopping at choice
// lists as Normal Skip does, and letting go restoring what was set.

#include <gtest/gtest.h>

#include "engine/game_modes.h"
#include "platform/headless/input_file.h"
#include "resources/menu_resource.h"
#include "shell/held_skip.h"
#include "shell/main_loop.h"
#include "shell/route_driver.h"
#include "shell/start_up.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

// Calls run_held_skip once per row on an engine that has loaded no game, its state set by hand, so
// a row is one look at the key with no loop around it. Skipping starts only where the story is
// being read and nothing skips yet, and it is stopped only if `started` says the key began it.
TEST(HeldSkip, EachLookAtTheKeyInItsSituation) {
    struct Case {
        const char* what;
        int mode, wait, hidden, skip;
        // `started` is the note that the key, not the button, turned skipping on. skip_on reads 1
        // in either case, so without the note letting go could not tell whose skipping to end.
        bool started, key;
        int skip_after, wait_after;
        bool started_after;
    };
    // Columns run from the state before to the state after: mode, wait, hidden, skip, started,
    // key, then skip, wait, started. In the first row a click wait with skipping off and the key
    // down gives skip 1, wait none and started true; the reveal rows get the same skip and note
    // but keep their wait.
    const Case cases[] = {
        {"click wait: skipping on, the wait let go as the button lets it go", mode::click_wait,
         wait::click, 0, 0, false, true, 1, wait::none, true},
        {"large-text wait: the same", mode::click_wait, wait::large_click, 0, 0, false, true, 1,
         wait::none, true},
        {"text reveal: skipping on, the reveal ends by itself", mode::text_reveal, wait::click, 0,
         0, false, true, 1, wait::click, true},
        {"large reveal: the same", mode::large_reveal, wait::large_click, 0, 0, false, true, 1,
         wait::large_click, true},
        {"story running: skipping on for what comes", mode::story, wait::none, 0, 0, false, true, 1,
         wait::none, true},
        {"choice list: nothing", mode::story, wait::choice, 0, 0, false, true, 0, wait::choice,
         false},
        {"choice list reached while skipping by the key: skipping stops", mode::story, wait::choice,
         0, 1, true, true, 0, wait::choice, false},
        {"choice list under the button's Eternal Skip: left as it is", mode::story, wait::choice, 0,
         1, false, true, 1, wait::choice, false},
        {"window hidden: no button to skip with", mode::click_wait, wait::click, 3, 0, false, true,
         0, wait::click, false},
        {"timed wait: not the story's reading", mode::timed_wait, wait::none, 0, 0, false, true, 0,
         wait::none, false},
        {"load screen", mode::load_screen, wait::click, 0, 0, false, true, 0, wait::click, false},
        {"confirmation box", mode::confirm_box, wait::click, 0, 0, false, true, 0, wait::click,
         false},
        {"title", mode::title, wait::none, 0, 0, false, true, 0, wait::none, false},
        {"skipping by the button: the key adds nothing", mode::click_wait, wait::click, 0, 1, false,
         true, 1, wait::click, false},
        {"let go: the key's skipping stops", mode::click_wait, wait::click, 0, 1, true, false, 0,
         wait::click, false},
        {"let go: the button's skipping stays", mode::click_wait, wait::click, 0, 1, false, false,
         1, wait::click, false},
        {"skipping stopped by a click while held: the key's note goes", mode::click_wait,
         wait::click, 3, 0, true, true, 0, wait::click, false},
        {"not held, nothing started: nothing", mode::click_wait, wait::click, 0, 0, false, false, 0,
         wait::click, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h;
        Engine& e = h.e();
        e.game_mode = c.mode;
        e.wait_kind = c.wait;
        e.window_hidden = c.hidden;
        e.skip_on = c.skip;
        HeldSkip held{.started = c.started};
        // Progress counts changes to the engine only. When a click has already stopped the
        // skipping (skip 0, started true), dropping the note alters neither skip_on nor wait_kind,
        // so the call must report idle.
        const bool changes = c.skip_after != c.skip || c.wait_after != c.wait;
        EXPECT_EQ(run_held_skip(e, held, c.key), changes ? Progress::made : Progress::idle);
        EXPECT_EQ(e.skip_on, c.skip_after);
        EXPECT_EQ(e.wait_kind, c.wait_after);
        // Even where the wait is let go the mode stays as it was; going on with the story is left
        // to the engine.
        EXPECT_EQ(e.game_mode, c.mode);
        EXPECT_EQ(held.started, c.started_after);
    }
}

// The engine's main loop as the desktop runs it, with the held skip key.
class DesktopLoop final : public HeadlessGame {
  public:
    // Keeps a reference, so the engine must outlive the loop; the tests make the harness first.
    explicit DesktopLoop(Engine& e) : e_(e) {}
    bool start_up() override { return mirune::start_up(e_) == StartUp::ready; }
    // The same `held` goes into every pass, because the note made when the key starts skipping has
    // to last until a later pass sees the key let go or a choice list reached.
    void run_pass() override { run_main_loop_pass(e_, held); }
    bool quit() const override { return e_.quit; }
    GameView view() const override { return view_of(e_); }
    HeldSkip held;

  private:
    Engine& e_;
};

// Four messages before the choice list give skipping several waits to cross, and the text after it
// differs by choice, so a transcript that ran past the list would show it.
constexpr std::string_view story =
    "*101-10\n"
    "\"one\n"
    "\"two\n"
    "\"three\n"
    "\"four\n"
    "QS2,1,1\n"
    "QPleft,right\n"
    "QA1-1\n"
    "\"went left\n"
    "\"five\n"
    "\"six\n"
    "QA2-1\n"
    "\"went right\n";

TEST(HeldSkip, HeldThroughMessagesItStopsAtTheChoiceListUnderEitherSkipSetting) {
    for (int command : {menu_command::normal_skip, menu_command::eternal_skip}) {
        SCOPED_TRACE(command);
        EngineHarness h;
        h.write_game(story);
        ASSERT_TRUE(h.start());
        Engine& e = h.e();
        DesktopLoop loop(e);
        // Pushed before the loop first runs, so the skip setting is in place well before the key
        // goes down.
        h.platform.push_command(command);
        run_headless_until(loop, h.platform, h.platform.now_ms() + 1500);
        ASSERT_EQ(e.game_mode, mode::click_wait);
        ASSERT_EQ(h.platform.transcript_lines.back(), "message [] one");

        h.platform.skip_key_down = true;
        // The key is still down when the list is reached, so skip_on at 0 below shows that holding
        // on does not start the skipping anew there.
        run_headless_until(loop, h.platform, h.platform.now_ms() + 2000);
        EXPECT_EQ(e.wait_kind, wait::choice);
        EXPECT_EQ(e.skip_on, 0);
        EXPECT_EQ(e.skip_kind, command == menu_command::eternal_skip ? 1 : 0);  // the setting stays
        // The whole transcript is compared: a missing message would mean text jumped over, and a
        // line after the choices that the held key had picked one.
        EXPECT_EQ(h.platform.transcript_lines,
                  (std::vector<std::string>{"message [] one", "message [] two", "message [] three",
                                            "message [] four", "choices 1 left | 2 right"}));

        // Let go at the choice list: nothing was left on to stop.
        h.platform.skip_key_down = false;
        run_headless_until(loop, h.platform, h.platform.now_ms() + 500);
        EXPECT_EQ(e.skip_on, 0);
        EXPECT_EQ(e.wait_kind, wait::choice);
        EXPECT_EQ(h.platform.transcript_lines.size(), 5u);
    }
}

TEST(HeldSkip, LettingGoStopsTheSkippingItStartedAndTheStoryWaitsAgain) {
    EngineHarness h;
    h.write_game(story);
    ASSERT_TRUE(h.start());
    Engine& e = h.e();
    DesktopLoop loop(e);
    run_headless_until(loop, h.platform, h.platform.now_ms() + 1500);
    ASSERT_EQ(e.game_mode, mode::click_wait);

    // Held for one pass: the first wait is let go and the next message starts at once.
    h.platform.skip_key_down = true;
    // A single pass rather than a timed run, since a longer hold could carry the story past
    // message two before the key is let go.
    loop.run_pass();
    EXPECT_EQ(e.skip_on, 1);
    h.platform.skip_key_down = false;
    // The key is now up, so the skipping ends and message two comes to a click wait of its own.
    // Were skip_on left at 1, message three could follow within these 3000 ms.
    run_headless_until(loop, h.platform, h.platform.now_ms() + 3000);
    EXPECT_EQ(e.skip_on, 0);
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_EQ(h.platform.transcript_lines,
              (std::vector<std::string>{"message [] one", "message [] two"}));
}

TEST(HeldSkip, WithTheKeyNeverHeldTheDesktopsLoopPlaysAsTheEnginesOwn) {
    // Same clicks, same clock: the same transcript and the same engine state.
    const auto play = [](bool desktop_loop) {
        // On the heap so that the harness can be handed back and compared after `play` ends, while
        // the loop, which only refers to its engine, goes away.
        auto h = std::make_unique<EngineHarness>();
        h->write_game(story);
        EXPECT_TRUE(h->start());
        DesktopLoop loop(h->e());
        // A click on the text, one on the skip button, one on the first choice.
        for (const auto& [x, y] : {std::pair{300, 200}, std::pair{150, 336}, std::pair{140, 370}}) {
            // Both branches move the clock on by 1500 ms before the click is pushed, so the clicks
            // fall at the same times in either play and the results can be compared exactly.
            if (desktop_loop)
                run_headless_until(loop, h->platform, h->platform.now_ms() + 1500);
            else
                h->run_for(1500);
            h->platform.push_click(x, y);
        }
        h->run_for(1500);
        return h;
    };
    const auto engine_loop = play(false);
    const auto desktop = play(true);
    EXPECT_EQ(desktop->platform.transcript_lines, engine_loop->platform.transcript_lines);
    EXPECT_EQ(desktop->e().script_pos, engine_loop->e().script_pos);
    EXPECT_EQ(desktop->e().game_mode, engine_loop->e().game_mode);
    // The pixels are compared too, as a difference in drawing alone would leave the transcript and
    // the script position alike.
    EXPECT_EQ(desktop->e().window_surface.pixels, engine_loop->e().window_surface.pixels);
    // Two plays that both stood still would match as well; four lines or more show that the clicks
    // carried the story along.
    EXPECT_GE(desktop->platform.transcript_lines.size(), 4u);
}

}  // namespace
}  // namespace mirune
