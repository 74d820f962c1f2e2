// The title: when its menu comes, the highlighted band, the five items, the idle picture show
// and a click that stops it, stepped on the virtual clock.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/music_requests.h"
#include "graphics/pattern_transitions.h"
#include "modes/mode_machine.h"
#include "modes/opening_title_fixture.h"
#include "modes/title.h"
#include "shell/main_loop.h"

namespace mirune {
namespace {

namespace printed = test::printed;
using test::pixels_are;
using test::top_menu;
using test::whole_screen;

// The five menu bands lie here one below the other: 30 rows each from y 280 to 429, and columns
// 190 to 449.
constexpr Rect menu_area{190, 280, 260, 150};

// A started game with the opening's pictures, stepped either by whole passes or by single mode
// steps. `e` refers into the harness that `h` owns, so `h` must stay declared before it: members
// are initialised in the order of declaration.
struct Title {
    std::unique_ptr<test::EngineHarness> h;
    Engine& e;

    explicit Title(std::uint32_t start_ms = 1000)
        : h(test::game_with_opening(start_ms)), e(h->e()) {}

    // The way back to the title from the story; its menu comes in the first pass.
    void show_menu() {
        // The return leaves a stamp that makes the menu due at once. A whole pass also runs the
        // dissolve, so the menu is already on the window afterwards and no effect is pending.
        go_to_title(e);
        h->pass();
        ASSERT_EQ(e.game_mode, mode::title);
        ASSERT_EQ(e.mode_step, 1);
        ASSERT_EQ(e.pending_effect, 0);
    }
    // One step of the title at time t.
    Progress step_at(std::uint32_t t) {
        // Only the title's own step runs here, not the main loop, so an effect it asks for stays
        // pending and can be examined. The wake flag is cleared first, so that finding it set
        // afterwards proves this very step noted a time.
        h->platform.set_clock(t);
        e.next_wake_set = false;
        return run_mode_step(e);
    }
    std::uint32_t now() { return h->platform.now_ms(); }
    void press(int x, int y) {
        // The button stays down until `release`; the tests use this to see what a held button
        // does.
        h->platform.push(Message{.type = MessageType::left_down, .x = x, .y = y});
        h->drain();
    }
    void release() {
        h->platform.push(Message{.type = MessageType::left_up});
        h->drain();
    }
};

TEST(TitleTable, PictureShowAsPrinted) {
    const auto show = picture_show_table();
    // The loop indexes both tables with the same `i`, so unequal sizes must end the test here.
    ASSERT_EQ(show.size(), printed::picture_show.size());
    for (std::size_t i = 0; i < show.size(); ++i) {
        const ShowPicture& got = show[i];
        const printed::ShowPicture& p = printed::picture_show[i];
        EXPECT_EQ(got.step, p.step) << i;
        // Wrapped in views so that the characters are compared, not addresses.
        EXPECT_EQ(std::string_view(got.name), std::string_view(p.name)) << i;
        EXPECT_EQ(got.effect, p.transition) << i;
        EXPECT_EQ(got.shown_ms, p.next_after_ms) << i;
    }
}

TEST(Title, EnteredToShowItsMenuAtOnceItComesWithItsMusicThroughTheDissolve) {
    Title t;
    Engine& e = t.e;
    // Set beforehand, so that the zero expected below shows that the way to the menu clears it.
    e.recollection_on = 1;
    go_to_title(e);
    // The stamp lies ahead of now, so the unsigned difference is 2^32 - 13000, far above 4000, and
    // the very next step shows the menu.
    EXPECT_EQ(e.mode_clock, t.now() + 13000);
    ASSERT_EQ(run_mode_step(e), Progress::made);
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_EQ(e.pending_effect, 6);
    EXPECT_EQ(e.music_track, 3);
    EXPECT_EQ(e.music_request, music_request::play_repeating);
    EXPECT_EQ(e.recollection_on, 0);
    EXPECT_EQ(e.mode_clock, t.now());
    EXPECT_EQ(e.idle_clock, t.now());
    EXPECT_TRUE(pixels_are(e.work_surface, whole_screen, top_menu));
    t.h->pass();  // the dissolve
    EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, top_menu));
    // Time for the main loop to carry out the music request, which the step only noted.
    t.h->run_for(300);
    EXPECT_EQ(t.h->platform.cd.playing_track(), 3);
}

// Phase 0 reads the unsigned difference now - `mode_clock`: more than 4000 shows the menu. A
// stamp ahead of now is thus long past; the `due` helper (now > stamp + 4000) would make
// now + 13000 wait 17 s instead.
TEST(Title, TheMenuComesWhenTheUnsignedDifferenceFromTheStampPasses4000) {
    struct Case {
        const char* what;
        // Signed and wider than the clock, so that stamps before the entry can be written as
        // negative offsets.
        std::int64_t stamp;     // `mode_clock` relative to the entry
        std::uint32_t first;    // the title's first pass after the entry
        std::uint32_t menu_at;  // when the menu comes
    };
    // With the stamp at 3500, a first pass at 3499 sees the difference -1, which wraps to
    // 0xFFFFFFFF, and the menu comes at once. At 3500 the difference is 0 and the wait begins:
    // 7500 gives exactly 4000, not yet enough, and 7501 gives 4001. In the same way a stamp 4000
    // ms old needs one more millisecond.
    const Case cases[] = {
        {"a return to the title (now + 13000)", 13000, 0, 0},
        {"after the opening, the logo in under 3.5 s", 3500, 3499, 3499},
        {"after the opening, the logo in 3.5 s", 3500, 3500, 7501},
        {"after the opening, the logo in 5 s", 3500, 5000, 7501},
        {"after the opening, the logo in 7.5 s", 3500, 7500, 7501},
        {"from the recollection menu (now - 4000)", -4000, 0, 1},
        {"a stamp 10 s old", -10000, 0, 0},
        {"a stamp 1 s old", -1000, 0, 3001},
    };
    // Also where the stamps cross the wrap of the counter.
    for (const std::uint32_t start : {1000u, 0xFFFFD000u}) {
        Title t(start);
        Engine& e = t.e;
        for (const Case& c : cases) {
            // The latest menu comes 7501 ms after its entry, so a gap of 20 s keeps the clock
            // moving forward from case to case.
            const std::uint32_t entry = t.now() + 20000;
            t.h->platform.set_clock(entry);
            enter_mode(e, mode::title);
            // `step_at` never runs the dissolve, so the one asked for by the case before would
            // still be pending and would satisfy the check at the end of this one.
            e.pending_effect = 0;
            // Stamped after entering the mode, so that the case's value is the one in force; the
            // cast reduces it modulo 2^32, like the counter itself.
            e.mode_clock = static_cast<std::uint32_t>(entry + c.stamp);
            (void)t.step_at(entry + c.first);
            // Where both times are equal, the first step has already brought the menu. Otherwise
            // that step must note the exact wake time, and the step one millisecond before it must
            // still do nothing.
            if (c.menu_at > c.first) {
                EXPECT_EQ(e.mode_step, 0) << c.what;
                EXPECT_TRUE(e.next_wake_set) << c.what;
                EXPECT_EQ(e.next_wake, entry + c.menu_at) << c.what;
                (void)t.step_at(entry + c.menu_at - 1);
                EXPECT_EQ(e.mode_step, 0) << c.what;
                (void)t.step_at(entry + c.menu_at);
            }
            EXPECT_EQ(e.mode_step, 1) << c.what << " from " << start;
            EXPECT_EQ(e.pending_effect, 6) << c.what;
        }
    }
}

TEST(Title, TheHoveredBandIsInvertedAndTheRowsBetweenBandsBelongToNone) {
    struct Case {
        int x, y;  // client coordinates; the bands are tested at y + 4
        std::optional<int> band;
    };
    // Each band answers on 29 of its 30 rows. For band 0, y 276 is tested as 280, its first row,
    // and y 304 as 308, its last; 305 becomes 309, which belongs to none, and 306 becomes 310, the
    // first row of band 1. Across, 190 and 449 are the outermost columns that count.
    const Case cases[] = {
        {190, 276, 0},  {449, 304, 0},  {300, 305, {}}, {300, 306, 1},
        {300, 334, 1},  {300, 335, {}}, {300, 336, 2},  {300, 365, {}},
        {300, 366, 3},  {300, 395, {}}, {300, 396, 4},  {300, 424, 4},
        {300, 425, {}}, {300, 275, {}}, {189, 300, {}}, {450, 300, {}},
    };
    Title t;
    Engine& e = t.e;
    t.show_menu();
    for (const Case& c : cases) {
        t.h->platform.pointer_position = Point{c.x, c.y};
        (void)t.step_at(e.title.refresh_clock + 101);
        // The picture expected: the highlight covers all 30 rows of a band, including the last
        // one, which does not answer to the pointer. The mask keeps the inverted value within 24
        // bits.
        const auto inverted = [&](int x, int y) {
            const bool in_band =
                c.band && x >= 190 && x < 450 && y >= 280 + 30 * *c.band && y < 310 + 30 * *c.band;
            return in_band ? ~top_menu(x, y) & 0xFFFFFF : top_menu(x, y);
        };
        EXPECT_TRUE(pixels_are(e.screen_surface, menu_area, inverted)) << c.x << ", " << c.y;
        EXPECT_TRUE(pixels_are(e.window_surface, menu_area, inverted)) << c.x << ", " << c.y;
        if (!c.band) {  // a click there does nothing
            t.press(c.x, c.y);
            (void)t.step_at(t.now());
            EXPECT_EQ(e.game_mode, mode::title) << c.x << ", " << c.y;
            EXPECT_EQ(e.mode_step, 1);
            // No close message was posted, so the click did not reach the quit item either.
            EXPECT_EQ(t.h->platform.pending_messages(), 0u);
            // Held down, the button keeps the menu refreshing on every pass.
            (void)t.step_at(t.now() + 1);
            // Only one millisecond has gone by since the last step, yet the refresh time has moved
            // on to now.
            EXPECT_EQ(e.title.refresh_clock, t.now());
            // The next case must start with the button up, as the first one did.
            t.release();
        }
    }
}

TEST(Title, EachItemLeadsToItsMode) {
    for (int band = 0; band < 5; ++band) {
        Title t;
        Engine& e = t.e;
        t.show_menu();
        // Ten rows into the band, tested as fourteen, so well away from the row that belongs to
        // none.
        const int x = 320, y = 280 + 30 * band + 10;
        t.h->platform.pointer_position = Point{x, y};
        t.press(x, y);
        (void)t.step_at(t.now());
        EXPECT_EQ(e.click_latch, 1) << band;  // the next mode consumes it
        EXPECT_EQ(e.mode_step, 0) << band;
        switch (band) {
            case 0:
                EXPECT_EQ(e.game_mode, mode::new_game);
                EXPECT_EQ(e.pending_effect, 5);
                EXPECT_TRUE(pixels_are(e.work_surface, whole_screen, test::new_game_screen));
                EXPECT_TRUE(pixels_are(e.screen_surface, whole_screen, test::new_game_screen));
                EXPECT_EQ(e.picture_header.width, 172);  // the highlight cells stay loaded
                EXPECT_EQ(e.picture_header.height, 390);
                break;
            case 1:
                EXPECT_EQ(e.game_mode, mode::load_screen);
                EXPECT_EQ(e.previous_mode, mode::title);
                // The step only changes the mode; the load screen has drawn nothing yet and the
                // title's menu is still on the window.
                EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, top_menu));
                EXPECT_EQ(t.h->platform.menu.title_greyed, (std::array{true, true, true}));
                break;
            case 2:
                EXPECT_EQ(e.game_mode, mode::gallery);
                break;
            case 3:
                EXPECT_EQ(e.game_mode, mode::recollection_menu);
                break;
            case 4: {
                EXPECT_EQ(e.game_mode, mode::shutting_down);
                Message m;
                // The item does not end the game itself but posts a close message, which is still
                // in the queue because nothing has been drained since the step.
                ASSERT_TRUE(t.h->platform.peek_message(m));
                EXPECT_EQ(m.type, MessageType::close);
                break;
            }
        }
    }
}

TEST(Title, QuitThenCancelBringsTheMenuBack) {
    Title t;
    Engine& e = t.e;
    t.show_menu();
    // The answer must be waiting before the click, because the box is opened and answered while
    // the messages are drained.
    t.h->platform.queue_answer(Answer::cancel);
    t.h->platform.push_click(320, 400 + 10);
    t.h->drain();
    ASSERT_EQ(t.h->platform.boxes.size(), 1u);
    EXPECT_EQ(t.h->platform.boxes[0].text, "終了します。よろしいですか。");
    EXPECT_FALSE(e.quit);
    EXPECT_EQ(e.game_mode, mode::title);
    EXPECT_EQ(e.mode_step, 0);
    // Wiped, so that the comparison below can only succeed if the pass draws the menu again.
    e.window_surface.pixels.fill(0);
    t.h->pass();
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_EQ(e.pending_effect, 0);
    EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, top_menu));
}

TEST(Title, PointerMovementPostponesThePictureShowAndClicksDoNot) {
    for (const bool moved : {true, false}) {
        Title t;
        Engine& e = t.e;
        t.show_menu();
        const std::uint32_t t0 = e.idle_clock;
        // The clock is moved before the input, so a movement restarts the idle time at t0 + 10000
        // and the show begins at t0 + 25001. A click leaves it at t0 + 15001. The point (100, 100)
        // is outside the bands, so the click chooses no item.
        t.h->platform.set_clock(t0 + 10000);
        if (moved) {
            t.h->platform.push_move(100, 100);
            t.h->drain();
        } else {
            t.press(100, 100);
            t.release();
        }
        (void)t.step_at(t0 + 15000);
        EXPECT_EQ(e.mode_step, 1) << moved;
        const std::uint32_t show_at = moved ? t0 + 25001 : t0 + 15001;
        (void)t.step_at(show_at - 1);
        EXPECT_EQ(e.mode_step, 1) << moved;
        (void)t.step_at(show_at);
        EXPECT_EQ(e.mode_step, 2) << moved;
    }
}

// The show on the printed timeline: each picture comes through its transition the first
// millisecond after the one before has stayed its time, and not a millisecond sooner.
TEST(Title, ThePictureShowPlaysItsTwelvePicturesAtTheirTimesAndReturnsToTheMenu) {
    Title t;
    Engine& e = t.e;
    t.show_menu();
    std::uint32_t at = e.idle_clock + 15001;
    for (std::size_t i = 0; i < printed::picture_show.size(); ++i) {
        const printed::ShowPicture& p = printed::picture_show[i];
        (void)t.step_at(at - 1);
        ASSERT_EQ(e.mode_step, i == 0 ? 1 : p.step) << p.name << " came early";
        ASSERT_EQ(e.pending_effect, 0) << p.name << " came early";
        EXPECT_TRUE(e.next_wake_set && e.next_wake == at) << p.name << ": the loop sleeps past it";
        (void)t.step_at(at);
        if (i == 0) {  // the show begins, and its first picture comes in the next pass
            ASSERT_EQ(e.mode_step, 2);
            (void)t.step_at(at);
        }
        ASSERT_EQ(e.mode_step, p.step + 1) << p.name;
        EXPECT_EQ(e.pending_effect, p.transition) << p.name;
        EXPECT_EQ(e.mode_clock, at) << p.name;
        const auto colour = [&](int, int) { return test::show_colour(i); };
        EXPECT_TRUE(pixels_are(e.work_surface, whole_screen, colour)) << p.name;
        // Run by hand, since `step_at` does not; left pending, it would fail the check before the
        // next picture.
        run_pattern_transition(e, e.pending_effect);
        EXPECT_EQ(e.pending_effect, 0);
        EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, colour)) << p.name;
        // A picture's time must be exceeded, not just reached, hence the extra millisecond.
        at += p.next_after_ms + 1;
    }
    // After the last picture's time the menu comes back through the dissolve.
    (void)t.step_at(at - 1);
    EXPECT_EQ(e.mode_step, 14);
    (void)t.step_at(at);
    // The return takes two steps at the same moment: first back to step 0, then the menu from
    // there.
    EXPECT_EQ(e.mode_step, 0);
    (void)t.step_at(at);
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_EQ(e.pending_effect, 6);
    EXPECT_TRUE(pixels_are(e.work_surface, whole_screen, top_menu));
}

TEST(Title, AClickDuringTheShowFadesOutAndBringsTheMenuBackWithoutRestartingTheMusic) {
    Title t;
    Engine& e = t.e;
    t.show_menu();
    // The first picture is due at 15001, and each of the two before the third adds its own time
    // and one millisecond.
    const std::uint32_t third_picture = 15001 + printed::picture_show[0].next_after_ms + 1 +
                                        printed::picture_show[1].next_after_ms + 1;
    t.h->run_for(third_picture + 500);
    ASSERT_EQ(e.mode_step, 5);  // the third picture is up
    EXPECT_TRUE(
        pixels_are(e.window_surface, {0, 0, 8, 8}, [](int, int) { return test::show_colour(2); }));
    EXPECT_EQ(t.h->platform.cd.playing_track(), 3);
    // Kept because the menu requests its music again below; the count must not rise for a track
    // that is already playing.
    const int plays = t.h->platform.cd.plays_started;

    t.press(100, 100);
    ASSERT_EQ(e.click_latch, 1);
    (void)t.step_at(t.now());
    EXPECT_EQ(e.click_latch, 0);
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_EQ(e.pending_effect, 6);  // the dissolve, in place of the spiral the click asked for
    EXPECT_EQ(e.mode_clock, t.now());
    EXPECT_EQ(e.music_track, 3);
    EXPECT_EQ(e.music_request, music_request::play_repeating);
    // The fade has blackened the window while the menu waits on the work surface for the dissolve.
    EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, [](int, int) { return test::black; }));
    EXPECT_TRUE(pixels_are(e.work_surface, whole_screen, top_menu));
    t.h->pass();  // the dissolve
    t.release();
    EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, top_menu));
    t.h->run_for(500);
    EXPECT_EQ(t.h->platform.cd.plays_started, plays);
    EXPECT_EQ(t.h->platform.cd.playing_track(), 3);
}

}  // namespace
}  // namespace mirune
