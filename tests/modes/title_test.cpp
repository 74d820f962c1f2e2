// The title: when its menu comes, the highlighted band, the five items, the idle picture show
// and a click that stops it, stepped on the virtual clock.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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

using test::pixels_are;
using test::rgb_at;
using test::top_menu;
using test::whole_screen;

// The five items of the menu, 30 rows each: x from 190 to 449 and y from 280 to 429. The hover
// test compares the whole area, so it also catches a highlight left behind on a band the pointer
// has gone from.
constexpr Rect menu_area{190, 280, 260, 150};

// Steps the title on the headless platform's virtual clock in one of two ways. Whole main-loop
// passes through h deliver messages, carry out the pending transition and poll the music. A single
// step_at runs the mode step alone, so that the new picture can be checked on the work surface
// while its effect is still pending. Since e refers into the engine that h owns, h has to be
// declared, and so initialised, before it.
struct Title {
    std::unique_ptr<test::EngineHarness> h;
    Engine& e;

    explicit Title(std::uint32_t start_ms = 1000)
        : h(test::game_with_opening(start_ms)), e(h->e()) {}

    // The way back to the title from the story; its menu comes in the first pass.
    void show_menu() {
        // One pass is enough both to bring the menu and to run its dissolve, hence step 1 with no
        // effect left pending.
        go_to_title(e);
        h->pass();
        ASSERT_EQ(e.game_mode, mode::title);
        ASSERT_EQ(e.mode_step, 1);
        ASSERT_EQ(e.pending_effect, 0);
    }
    // One step of the title at time t.
    Progress step_at(std::uint32_t t) {
        h->platform.set_clock(t);
        // Cleared first, so that a set flag afterwards comes from this very step and not from an
        // earlier one.
        e.next_wake_set = false;
        return run_mode_step(e);
    }
    std::uint32_t now() { return h->platform.now_ms(); }
    void press(int x, int y) {
        // Only the button's down message: it counts as held until release() is called, which the
        // hover test relies on.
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
    // The rows below index up to 11, so a shorter table must end the test here.
    ASSERT_EQ(show.size(), 12u);
    struct Row {
        std::size_t index;
        std::int32_t step;
        std::string_view name;
        std::int32_t effect;
        std::uint32_t shown_ms;
    };
    // In these rows a picture's step is its index plus 2, steps 0 and 1 being the wait and the
    // menu. Even indices use effect 14 for 3 seconds, odd ones effect 6 for 4 seconds.
    const Row rows[] = {
        {0, 2, "162-206", 14, 3000}, {1, 3, "s_sato", 6, 4000},     {6, 8, "252-207", 14, 3000},
        {9, 11, "s_yuki", 6, 4000},  {10, 12, "342-353", 14, 3000}, {11, 13, "s_nami", 6, 4000},
    };
    for (const Row& r : rows) {
        const ShowPicture& got = show[r.index];
        EXPECT_EQ(got.step, r.step) << r.index;
        EXPECT_EQ(got.name, r.name) << r.index;
        EXPECT_EQ(got.effect, r.effect) << r.index;
        EXPECT_EQ(got.shown_ms, r.shown_ms) << r.index;
    }
}

TEST(Title, EnteredToShowItsMenuAtOnceItComesWithItsMusicThroughTheDissolve) {
    Title t;
    Engine& e = t.e;
    // Set beforehand, so that the zero checked below shows the title clearing it.
    e.recollection_on = 1;
    go_to_title(e);
    EXPECT_EQ(e.mode_clock, t.now() + 13000);
    // The mode step is called without a main-loop pass, which would run the dissolve and leave no
    // pending effect to check.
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
    // The step only notes a music request. The track starts when a later poll takes it, for which
    // 300 ms is long enough.
    t.h->run_for(300);
    EXPECT_EQ(t.h->platform.cd.playing_track(), 3);
}

// Phase 0 reads the unsigned difference now - `mode_clock`: more than 4000 shows the menu. A
// stamp ahead of now is thus long past; the `due` helper (now > stamp + 4000) would make
// now + 13000 wait 17 s instead.
TEST(Title, TheMenuComesWhenTheUnsignedDifferenceFromTheStampPasses4000) {
    struct Case {
        const char* what;
        std::int64_t stamp;     // `mode_clock` relative to the entry
        std::uint32_t first;    // the title's first pass after the entry
        std::uint32_t menu_at;  // when the menu comes
    };
    // With the stamp at +3500, a first pass at +3499 gives a difference of -1, which is 0xFFFFFFFF
    // unsigned, and the menu comes at once. A pass at +3500 gives 0, and the wait lasts until
    // +7501, where the difference first reaches 4001. A stamp of -4000 gives exactly 4000 at the
    // entry, which is not yet enough, so the menu comes 1 ms later.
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
            // The latest moment of a case is 7501 ms after its entry, so a gap of 20 seconds keeps
            // the clock moving forward from case to case.
            const std::uint32_t entry = t.now() + 20000;
            t.h->platform.set_clock(entry);
            enter_mode(e, mode::title);
            // Cleared so that the 6 expected below can only come from the menu. The stamp is
            // written after enter_mode, so that phase 0 reads the value of the case.
            e.pending_effect = 0;
            // The sum is signed and 64 bits wide, and the cast brings it back to the counter's 32
            // bits: entry 21000 with stamp -4000 gives 17000.
            e.mode_clock = static_cast<std::uint32_t>(entry + c.stamp);
            (void)t.step_at(entry + c.first);
            // When the first pass is too early, the step has to note the exact millisecond at
            // which the menu is due. One millisecond before it nothing may change, and at it the
            // menu must come.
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
    // Band n answers to y + 4 from 280 + 30n to 308 + 30n, and row 309 + 30n belongs to none. So y
    // 304 is tested as 308 and hits band 0, 305 as 309 hits nothing, and 306 as 310 hits band 1.
    // Across, x runs from 190 to 449.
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
        // The pointer is placed without a move message, so the highlight must follow the position
        // the step reads. A step 101 ms after the last refresh is late enough for the menu to be
        // drawn again.
        t.h->platform.pointer_position = Point{c.x, c.y};
        (void)t.step_at(e.title.refresh_clock + 101);
        // The highlight covers all 30 rows of the band, one more than answer to the pointer. The
        // complement sets the unused top byte too, so the mask removes it: 0x6080A0 becomes
        // 0x9F7F5F.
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
            // Quit works by posting a close message, so an empty queue shows that this click did
            // not reach the last item.
            EXPECT_EQ(t.h->platform.pending_messages(), 0u);
            // Held down, the button keeps the menu refreshing on every pass.
            (void)t.step_at(t.now() + 1);
            EXPECT_EQ(e.title.refresh_clock, t.now());
            // A button still held would refresh the menu in the next case whatever the time.
            t.release();
        }
    }
}

TEST(Title, EachItemLeadsToItsMode) {
    // Each item leaves the title or posts a message, so each gets a fresh game.
    for (int band = 0; band < 5; ++band) {
        Title t;
        Engine& e = t.e;
        t.show_menu();
        // Ten rows into the band, well clear of its edges: the last item is clicked at y 410,
        // which is tested as 414.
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
                // The step has changed the mode, but the window still holds the menu.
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
                // The step only posts the close message. Nothing has drained the queue since, so
                // it can still be found there.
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
    // The box is answered while the click is being drained, so the answer has to be queued before
    // that.
    t.h->platform.queue_answer(Answer::cancel);
    t.h->platform.push_click(320, 400 + 10);
    t.h->drain();
    ASSERT_EQ(t.h->platform.boxes.size(), 1u);
    EXPECT_EQ(t.h->platform.boxes[0].text, "終了します。よろしいですか。");
    EXPECT_FALSE(e.quit);
    EXPECT_EQ(e.game_mode, mode::title);
    EXPECT_EQ(e.mode_step, 0);
    // Blackened so that the last check can pass only if the menu is really drawn again.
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
        // The move at 10 s restarts the 15-second wait, so the show is due at 10000 + 15001 =
        // 25001. The click, made outside the items, leaves idle_clock alone and the show starts at
        // 15001.
        const std::uint32_t show_at = moved ? t0 + 25001 : t0 + 15001;
        (void)t.step_at(show_at - 1);
        EXPECT_EQ(e.mode_step, 1) << moved;
        (void)t.step_at(show_at);
        EXPECT_EQ(e.mode_step, 2) << moved;
    }
}

TEST(Title, ThePictureShowPlaysItsTwelvePicturesAndReturnsToTheMenu) {
    Title t;
    Engine& e = t.e;
    t.show_menu();
    struct Shown {
        std::int32_t phase, effect;
        std::uint32_t colour, at;
    };
    std::vector<Shown> shown;
    const std::uint32_t show_begins = e.idle_clock + 15001;
    t.h->platform.set_clock(show_begins);
    // Step 1 is also where the show starts from, so the loop ends only when twelve pictures have
    // been seen as well. The bound of 2000 keeps a stuck show from hanging the test.
    for (int i = 0; i < 2000 && !(shown.size() == 12 && e.mode_step == 1); ++i) {
        e.next_wake_set = false;
        const Progress progress = run_mode_step(e);
        // The step check leaves out the menu's own dissolve at the end, which must stay pending
        // for the checks after the loop.
        if (e.pending_effect != 0 && e.mode_step > 1) {
            shown.push_back({e.mode_step, e.pending_effect, rgb_at(e.work_surface, 0, 0), t.now()});
            EXPECT_EQ(e.mode_clock, t.now());
            run_pattern_transition(e, e.pending_effect);
            EXPECT_TRUE(pixels_are(e.window_surface, whole_screen,
                                   [&](int, int) { return shown.back().colour; }));
        } else if (progress == Progress::idle) {
            // An idle step without a noted wake time would leave the clock standing, since the
            // loop jumps straight to that time.
            ASSERT_TRUE(e.next_wake_set);
            t.h->platform.set_clock(e.next_wake);
        }
    }
    ASSERT_EQ(shown.size(), 12u);
    const auto table = picture_show_table();
    EXPECT_EQ(shown[0].at, show_begins);
    for (std::size_t i = 0; i < 12; ++i) {
        // A picture is recorded after its step has already moved on, so table step 2 is seen here
        // as 3.
        EXPECT_EQ(shown[i].phase, std::int32_t(i) + 3) << i;
        EXPECT_EQ(shown[i].effect, table[i].effect) << i;
        EXPECT_EQ(shown[i].colour, test::show_colour(i)) << i;
        if (i > 0) {
            // A picture shown for 3000 ms gives way at the first millisecond beyond that, 3001 ms
            // after it came.
            EXPECT_EQ(shown[i].at, shown[i - 1].at + table[i - 1].shown_ms + 1) << i;
        }
    }
    // More than 4 s after the last picture the menu comes back through the dissolve.
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_EQ(t.now(), shown[11].at + 4001);
    EXPECT_EQ(e.pending_effect, 6);
    EXPECT_TRUE(pixels_are(e.work_surface, whole_screen, top_menu));
}

TEST(Title, AClickDuringTheShowFadesOutAndBringsTheMenuBackWithoutRestartingTheMusic) {
    Title t;
    Engine& e = t.e;
    t.show_menu();
    // The first picture comes after 15001 ms, the next two after 3001 and 4001 more, and 500 ms
    // leave the third one standing with its transition done.
    t.h->run_for(15001 + 3001 + 4001 + 500);
    ASSERT_EQ(e.mode_step, 5);  // the third picture is up
    EXPECT_TRUE(
        pixels_are(e.window_surface, {0, 0, 8, 8}, [](int, int) { return test::show_colour(2); }));
    EXPECT_EQ(t.h->platform.cd.playing_track(), 3);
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
    // The fade to black has run inside the step, while the menu waits on the work surface for the
    // dissolve.
    EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, [](int, int) { return test::black; }));
    EXPECT_TRUE(pixels_are(e.work_surface, whole_screen, top_menu));
    t.h->pass();  // the dissolve
    t.release();
    EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, top_menu));
    t.h->run_for(500);
    // The repeated request names the track that is already playing, so the poll must not start it
    // a second time.
    EXPECT_EQ(t.h->platform.cd.plays_started, plays);
    EXPECT_EQ(t.h->platform.cd.playing_track(), 3);
}

}  // namespace
}  // namespace mirune
