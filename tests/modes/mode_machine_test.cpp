// The mode machine's own modes: the click wait with its indicator, the timed wait and the text
// reveals, stepped on the virtual clock.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/game_modes.h"
#include "graphics/blits.h"
#include "modes/mode_machine.h"
#include "resources/icons.h"
#include "shell/window_proc.h"
#include "support/engine_harness.h"
#include "support/surface_checks.h"

namespace mirune {
namespace {

using test::EngineHarness;
using test::same_rect;

constexpr Rect icon_square{110, 410, 32, 32};

std::unique_ptr<EngineHarness> started() {
    HeadlessPlatform::Options o;
    o.start_ms = 1000;
    auto h = std::make_unique<EngineHarness>(o);
    h->write_game("*101-10\n");
    EXPECT_TRUE(h->start());
    h->e().text_speed = 2;  // Normal Speed (a first run's zero save file gives 0)
    return h;
}

// One step at the given time.
void step_at(EngineHarness& h, std::uint32_t t) {
    h.platform.set_clock(t);
    (void)run_mode_step(h.e());
}

// --- Click wait ----------------------------------------------------------------------------------

struct ClickWait {
    std::unique_ptr<EngineHarness> h = started();
    std::unique_ptr<Surface> background = std::make_unique<Surface>();  // the square's panel
    std::unique_ptr<Surface> scratch = std::make_unique<Surface>();

    ClickWait() {
        Engine& e = h->e();
        for (std::size_t i = 0; i < e.work_surface.pixels.size(); ++i)
            e.work_surface.pixels[i] = static_cast<std::uint8_t>(i * 7);
        set_brightness(e, icon_square.x, icon_square.y, 32, 32, 60);
        *background = e.screen_surface;
        *scratch = e.screen_surface;
        e.game_mode = mode::click_wait;
        e.mode_step = 0;
        e.wait_kind = wait::click;
    }

    // Which icon the window shows in the square: the one that, drawn over the panel, gives
    // exactly its pixels; 0 when it shows none of them.
    int shown_icon() const {
        const Engine& e = h->e();
        for (int id = 112; id <= 125; ++id) {
            for (int y = icon_square.y; y < icon_square.y + 32; ++y)
                std::memcpy(scratch->at(icon_square.x, y), background->at(icon_square.x, y),
                            32u * std::size_t(scratch->bytes_per_pixel()));
            IconImage icon;
            load_icon(id, icon);
            draw_icon(*scratch, icon_square.x, icon_square.y, icon);
            if (same_rect(*scratch, e.window_surface, icon_square)) return id;
        }
        return 0;
    }
};

TEST(ClickWait, FirstIconAfter400msThenAFrameEachMoreThan400ms) {
    ClickWait w;
    Engine& e = w.h->e();
    const auto window_before = std::make_unique<Surface>(e.window_surface);
    step_at(*w.h, 5000);  // the wait begins
    EXPECT_EQ(e.mode_step, 1);
    step_at(*w.h, 5400);
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_TRUE(same_rect(e.window_surface, *window_before, icon_square));
    step_at(*w.h, 5401);
    EXPECT_EQ(e.mode_step, 2);
    EXPECT_EQ(w.shown_icon(), 112);
    // The icon went to the window only: the screen surface has its dimmed panel back.
    EXPECT_TRUE(same_rect(e.screen_surface, *w.background, icon_square));
    step_at(*w.h, 5801);
    EXPECT_EQ(e.mode_step, 2);
    step_at(*w.h, 5802);
    EXPECT_EQ(w.shown_icon(), 113);
}

TEST(ClickWait, PumpsPlaysItsGagsAndStartsAgain) {
    ClickWait w;
    Engine& e = w.h->e();
    std::uint32_t t = 5000;
    step_at(*w.h, t);
    std::vector<int> shown;  // the icon of each frame drawn
    std::vector<int> steps;  // mode_step as each frame was drawn
    for (int frame = 0; frame < 356; ++frame) {
        steps.push_back(e.mode_step);
        t += 401;
        step_at(*w.h, t);
        shown.push_back(w.shown_icon());
    }
    const auto pumping = [](int s) { return 112 + (s - 1) % 3; };
    for (int i = 0; i < 60; ++i) EXPECT_EQ(shown[std::size_t(i)], pumping(i + 1)) << i;
    const std::vector<int> short_gag{115, 116, 117, 118, 117, 118, 116, 119, 124, 125};
    EXPECT_EQ(std::vector<int>(shown.begin() + 60, shown.begin() + 70), short_gag);
    // Step 70 is followed by step 91, which pumps on from 112.
    EXPECT_EQ(steps[69], 70);
    EXPECT_EQ(steps[70], 91);
    for (int i = 70; i < 340; ++i) EXPECT_EQ(shown[std::size_t(i)], pumping(i + 21)) << i;
    EXPECT_EQ(shown[70], 112);
    const std::vector<int> long_gag{115, 116, 117, 118, 117, 118, 120, 121, 122, 123, 124, 125};
    EXPECT_EQ(steps[340], 361);
    EXPECT_EQ(std::vector<int>(shown.begin() + 340, shown.begin() + 352), long_gag);
    // After frame 372 the round starts again at frame 1.
    EXPECT_EQ(steps[352], 1);
    EXPECT_EQ(shown[352], 112);
    EXPECT_EQ(shown[353], 113);
}

TEST(ClickWait, HiddenWindowGetsNoIconButTheFramesCount) {
    ClickWait w;
    Engine& e = w.h->e();
    e.window_hidden = 3;
    const auto window_before = std::make_unique<Surface>(e.window_surface);
    std::uint32_t t = 5000;
    step_at(*w.h, t);
    for (int i = 0; i < 4; ++i) step_at(*w.h, t += 401);
    EXPECT_EQ(e.mode_step, 5);
    EXPECT_TRUE(same_rect(e.window_surface, *window_before, icon_square));
    e.window_hidden = 0;
    step_at(*w.h, t += 401);
    EXPECT_EQ(w.shown_icon(), 113);  // frame 5, not frame 1
}

TEST(ClickWait, SkippingEndsEachWaitAfterAtLeast50msWithoutAnIcon) {
    ClickWait w;
    Engine& e = w.h->e();
    e.skip_on = 1;
    e.skip_clock = 5000;  // the previous wait ended then
    std::strcpy(e.speaker_name.data(), "NAME");
    const auto window_before = std::make_unique<Surface>(e.window_surface);
    step_at(*w.h, 5049);
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_EQ(e.wait_kind, wait::click);
    step_at(*w.h, 5050);
    EXPECT_EQ(e.game_mode, mode::story);
    EXPECT_EQ(e.mode_step, 0);
    EXPECT_EQ(e.wait_kind, wait::none);
    EXPECT_EQ(e.speaker_name[0], 0);
    EXPECT_EQ(e.skip_clock, 5050u);
    EXPECT_TRUE(same_rect(e.window_surface, *window_before, Rect{0, 0, 640, 480}));

    // A choice list's wait is not a click wait: skipping leaves it as it is.
    e.game_mode = mode::click_wait;
    e.wait_kind = wait::choice;
    step_at(*w.h, 6000);
    EXPECT_EQ(e.game_mode, mode::story);
    EXPECT_EQ(e.wait_kind, wait::choice);
}

TEST(ClickWait, ALeftClickEndsItThroughTheWindowProcedure) {
    ClickWait w;
    Engine& e = w.h->e();
    std::strcpy(e.speaker_name.data(), "NAME");
    w.h->platform.push_click(300, 200);
    w.h->drain();
    EXPECT_EQ(e.game_mode, mode::story);
    EXPECT_EQ(e.wait_kind, wait::none);
    EXPECT_EQ(e.speaker_name[0], 0);
}

// --- Timed wait -------------------------------------------------------------------------------

TEST(TimedWait, LastsALittleMoreThanItsSecondsAndClicksDoNotShortenIt) {
    auto h = started();
    Engine& e = h->e();
    e.game_mode = mode::timed_wait;
    e.mode_step = 3;
    e.wait_clock = 0;
    for (int i = 0; i < 20; ++i) {  // from 1000, when the wait's clock starts, to 4000
        h->platform.push_click(300, 200);
        h->platform.push_right_click(300, 200);
        h->run_for(150);
    }
    EXPECT_EQ(h->platform.now_ms(), 4000u);
    EXPECT_EQ(e.game_mode, mode::timed_wait);
    EXPECT_EQ(e.mode_step, 1);
    h->run_for(2);
    EXPECT_EQ(e.game_mode, mode::timed_wait);  // each second lasts more than 1000 ms
    h->run_for(10);
    EXPECT_EQ(e.game_mode, mode::story);
    EXPECT_EQ(e.mode_step, 0);
}

TEST(TimedWait, ASecondThatSpansTheWrapOfTheCounterStillLastsASecond) {
    auto h = started();
    Engine& e = h->e();
    e.game_mode = mode::timed_wait;
    e.mode_step = 2;
    e.wait_clock = 0;
    const std::uint32_t begun = 0xFFFFFE00u;  // 512 ms before the counter wraps
    step_at(*h, begun);
    EXPECT_EQ(e.wait_clock, begun);
    step_at(*h, begun + 1);
    step_at(*h, begun + 1000);  // past the wrap, but only 1000 ms on
    EXPECT_EQ(e.game_mode, mode::timed_wait);
    EXPECT_EQ(e.mode_step, 2);
    step_at(*h, begun + 1001);
    EXPECT_EQ(e.mode_step, 1);
    step_at(*h, begun + 2001);
    EXPECT_EQ(e.game_mode, mode::timed_wait);
    step_at(*h, begun + 2002);
    EXPECT_EQ(e.game_mode, mode::story);
}

TEST(TimedWait, ACountOfZeroOrLessEndsAfterOneSecond) {
    for (int count : {0, -5}) {
        auto h = started();
        Engine& e = h->e();
        e.game_mode = mode::timed_wait;
        e.mode_step = count;
        step_at(*h, 2000);
        step_at(*h, 3000);
        EXPECT_EQ(e.game_mode, mode::timed_wait) << count;
        step_at(*h, 3001);
        EXPECT_EQ(e.game_mode, mode::story) << count;
        EXPECT_EQ(e.mode_step, 0) << count;
    }
}

// --- Text reveal ---------------------------------------------------------------------------------

// A message in the screen surface that the window does not show yet: the text area of the
// screen surface is marked, the window's is clear.
struct Reveal {
    std::unique_ptr<EngineHarness> h = started();

    explicit Reveal(std::initializer_list<const char*> lines,
                    std::int32_t reveal = mode::text_reveal) {
        Engine& e = h->e();
        for (auto& line : e.message_text) line.fill(0);
        int i = 0;
        for (const char* text : lines) std::strcpy(e.message_text[std::size_t(i++)].data(), text);
        test::fill_rect(e.screen_surface, Rect{190, 365, 352, 100}, 0xAB);
        test::fill_rect(e.window_surface, Rect{190, 365, 352, 100}, 0x00);
        e.game_mode = reveal;
        e.mode_step = 0;
        e.wait_kind = reveal == mode::text_reveal ? wait::click : wait::large_click;
    }

    bool cell_shown(int x, int y, int size = 16) const {
        return h->e().window_surface.at(x, y)[0] == 0xAB &&
               h->e().window_surface.at(x + size - 1, y + size - 1)[0] == 0xAB;
    }

    // Steps at intervals of `ms` until the reveal ends; the number of steps that copied.
    int run(std::uint32_t start, std::uint32_t ms, int limit = 200) {
        step_at(*h, start);
        int steps = 0;
        for (std::uint32_t t = start; h->e().game_mode != mode::click_wait && steps < limit;
             ++steps)
            step_at(*h, t += ms);
        return steps;
    }
};

// Two full-width characters.
constexpr const char* two_chars = "\x82\xa0\x82\xa2";

TEST(TextReveal, ACellEvery50msLineByLine) {
    Reveal r({two_chars, two_chars});
    Engine& e = r.h->e();
    step_at(*r.h, 5000);  // the first pass starts the clock
    step_at(*r.h, 5050);
    EXPECT_FALSE(r.cell_shown(190, 365));
    step_at(*r.h, 5051);
    EXPECT_TRUE(r.cell_shown(190, 365));
    EXPECT_FALSE(r.cell_shown(206, 365));
    step_at(*r.h, 5102);
    EXPECT_TRUE(r.cell_shown(206, 365));
    step_at(*r.h, 5153);  // the line's third column is empty: on to the next line

    EXPECT_TRUE(r.cell_shown(190, 387));
    EXPECT_FALSE(r.cell_shown(222, 365));
    EXPECT_EQ(e.game_mode, mode::text_reveal);
}

TEST(TextReveal, TextSpeedZeroRevealsACellEveryPassEvenAtALowCounter) {
    // A first run's zero save file gives text speed 0; a reveal that starts in the counter's
    // first 50 ms must not wait for the counter to wrap.
    Reveal r({two_chars, two_chars});
    Engine& e = r.h->e();
    e.text_speed = 0;
    step_at(*r.h, 10);
    step_at(*r.h, 10);
    EXPECT_TRUE(r.cell_shown(190, 365));
    step_at(*r.h, 11);
    EXPECT_TRUE(r.cell_shown(206, 365));
    for (int i = 0; i < 10 && e.game_mode != mode::click_wait; ++i) step_at(*r.h, 12);
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_TRUE(r.cell_shown(206, 387));
}

TEST(TextReveal, FirstLineEmptyStartsOnTheSecond) {
    Reveal r({"", two_chars});
    step_at(*r.h, 5000);
    step_at(*r.h, 5051);
    EXPECT_TRUE(r.cell_shown(190, 387));
    EXPECT_FALSE(r.cell_shown(206, 387));
}

TEST(TextReveal, EveryRemainingLineTakesOneStepBeforeTheWaitBegins) {
    // Line 0: two cells; then the jump to line 1 copies its blank first cell, and each of the
    // empty lines 1, 2 and 3 takes a step of its own before the end.
    Reveal r({two_chars});
    const int steps = r.run(5000, 51);
    EXPECT_EQ(steps, 6);
    Engine& e = r.h->e();
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_EQ(e.mode_step, 0);
    EXPECT_EQ(e.click_latch, 0);
    for (int line = 1; line < 4; ++line) EXPECT_TRUE(r.cell_shown(190, 365 + 22 * line)) << line;
    EXPECT_FALSE(r.cell_shown(206, 387));
}

TEST(TextReveal, HighSpeedOrSkippingShowsAllAtOnce) {
    for (int skipping : {0, 1}) {
        Reveal r({two_chars, two_chars, two_chars});
        Engine& e = r.h->e();
        if (skipping)
            e.skip_on = 1;
        else
            e.text_speed = 1;
        step_at(*r.h, 5000);
        EXPECT_EQ(e.game_mode, mode::click_wait) << skipping;
        EXPECT_EQ(e.mode_step, 0);
        EXPECT_TRUE(same_rect(e.window_surface, e.screen_surface, Rect{190, 365, 352, 88}));
        EXPECT_FALSE(r.cell_shown(190, 453));  // below the text area nothing is copied
    }
}

TEST(TextReveal, HoldingTheButtonGives5msACellAndANewRevealForgetsTheHold) {
    Reveal r({two_chars, two_chars});
    Engine& e = r.h->e();
    e.click_latch = 1;  // held from before the message
    step_at(*r.h, 5000);
    EXPECT_EQ(e.click_latch, 0);
    step_at(*r.h, 5006);
    EXPECT_FALSE(r.cell_shown(190, 365));
    e.click_latch = 1;  // pressed now
    step_at(*r.h, 5006);
    EXPECT_TRUE(r.cell_shown(190, 365));
    step_at(*r.h, 5011);
    EXPECT_FALSE(r.cell_shown(206, 365));
    step_at(*r.h, 5012);
    EXPECT_TRUE(r.cell_shown(206, 365));
}

TEST(TextReveal, PausesWhileHiddenAndARepaintShowsEverything) {
    Reveal r({two_chars, two_chars});
    Engine& e = r.h->e();
    e.window_hidden = 3;
    step_at(*r.h, 5000);
    step_at(*r.h, 6000);
    EXPECT_EQ(e.mode_step, 0);
    e.window_hidden = 0;
    step_at(*r.h, 6000);
    step_at(*r.h, 6051);
    EXPECT_EQ(e.mode_step, 2);
    window_proc(e, Message{.type = MessageType::paint});
    EXPECT_TRUE(r.cell_shown(206, 387));
    // The reveal goes on over text already shown, and ends as it would have.
    const int steps = r.run(7000, 51);
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_EQ(steps, 6);
}

TEST(TextReveal, Step92EndsTheRevealAtItsNextDuePass) {
    Reveal r({two_chars, two_chars, two_chars, two_chars});
    Engine& e = r.h->e();
    step_at(*r.h, 5000);
    e.mode_step = 92;
    step_at(*r.h, 5050);
    EXPECT_EQ(e.game_mode, mode::text_reveal);
    step_at(*r.h, 5051);
    EXPECT_EQ(e.game_mode, mode::click_wait);
}

TEST(LargeTextReveal, CellsOf32Every60msOnTwoLines) {
    Reveal r({two_chars, two_chars}, mode::large_reveal);
    Engine& e = r.h->e();
    step_at(*r.h, 5000);
    step_at(*r.h, 5060);
    EXPECT_FALSE(r.cell_shown(190, 365, 32));
    step_at(*r.h, 5061);
    EXPECT_TRUE(r.cell_shown(190, 365, 32));
    step_at(*r.h, 5122);
    EXPECT_TRUE(r.cell_shown(222, 365, 32));
    step_at(*r.h, 5183);  // on to line 1 at y 409
    EXPECT_TRUE(r.cell_shown(190, 409, 32));
    step_at(*r.h, 5244);
    step_at(*r.h, 5305);
    step_at(*r.h, 5366);  // line 1 ends: the two lines are all there is
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_EQ(e.wait_kind, wait::large_click);
    e.click_latch = 1;
    e.game_mode = mode::large_reveal;
    e.mode_step = 2;
    e.mode_clock = 6000;
    step_at(*r.h, 6010);
    EXPECT_EQ(e.mode_step, 2);
    step_at(*r.h, 6011);  // 10 ms while the button is held
    EXPECT_EQ(e.mode_step, 3);
}

}  // namespace
}  // namespace mirune
