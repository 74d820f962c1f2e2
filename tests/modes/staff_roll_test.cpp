// The staff roll: the ending's picture on the right or none, the sixteen pages on their
// schedule, the menus kept out of reach, and the click that ends it at the title.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_modes.h"
#include "modes/mode_machine.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "support/engine_harness.h"
#include "support/surface_checks.h"

namespace mirune {
namespace {

using test::all_pixels_are;
using test::EngineHarness;

constexpr Rect whole{0, 0, 640, 480};
constexpr Rect left_half{0, 0, 320, 480};
constexpr Rect centre{160, 0, 320, 480};
constexpr Rect left_band{0, 0, 160, 480};
constexpr Rect right_band{480, 0, 160, 480};

// Every page its own colour, so that the window tells which page it shows.
constexpr std::uint32_t page_colour(int page) {
    return std::uint32_t(0x20 + 12 * page) << 16 | 0x4000 | std::uint32_t(0xF0 - 8 * page);
}
template <int page>
std::uint32_t page_pixel(int, int) {
    return page_colour(page);
}

// The ending pictures: one colour above the middle and another below, so that a picture
// drawn upside down or from the wrong rows shows.
constexpr std::uint32_t ending_top = 0x336699;
constexpr std::uint32_t ending_bottom = 0x99CC33;
std::uint32_t ending_pixel(int, int y) {
    return y < 240 ? ending_top : ending_bottom;
}

constexpr std::uint32_t title_menu_colour = 0x6080A0;

std::uint32_t rgb_at(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.at(x, y);
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

template <std::size_t... page>
void write_pages(const test::TempDir& dir, std::index_sequence<page...>) {
    (test::write_bmp(dir, std::string("pstaff") + char('a' + page), 320, 480,
                     &page_pixel<int(page)>),
     ...);
}

// A game whose story starts the staff roll of `ending` at once; the first pass runs the
// command and its fade to black. `before_command` sets up what is pending at that moment.
struct StaffRoll {
    std::unique_ptr<EngineHarness> h;
    std::uint32_t start = 0;  // when the command ran

    explicit StaffRoll(int ending, void (*before_command)(EngineHarness&) = nullptr) {
        HeadlessPlatform::Options o;
        o.start_ms = 1000;
        h = std::make_unique<EngineHarness>(o);
        h->write_game("*101-10\nSR1," + std::to_string(ending) + "\n");
        write_pages(h->dir, std::make_index_sequence<16>());
        for (const char* name : {"PE_06", "PE_07", "PE_10", "PE_11", "PE_12", "PE_13", "PE_14"})
            test::write_bmp(h->dir, name, 320, 480, ending_pixel);
        test::write_bmp(h->dir, "ptopmenu", 640, 480, [](int, int) { return title_menu_colour; });
        EXPECT_TRUE(h->start());
        if (before_command != nullptr) before_command(*h);
        start = h->platform.now_ms();  // the next pass runs the command at this moment
        h->pass();
        EXPECT_EQ(e().game_mode, mode::staff_roll);
        EXPECT_EQ(e().mode_clock, start);
    }

    Engine& e() { return h->e(); }
    std::uint32_t since_start() { return h->platform.now_ms() - start; }
    // Main-loop passes until `ms` after the command.
    void run_to(std::uint32_t ms) { h->run_for(start + ms - h->platform.now_ms()); }
    // A click, and the passes that take it: the staff roll sees the press at the pass after it.
    void click() {
        h->platform.push_click(300, 200);
        h->drain();
    }
    bool menus_greyed() const {
        const auto& greyed = h->platform.menu.title_greyed;
        return greyed[0] && greyed[1] && greyed[2];
    }
    bool menus_enabled() const {
        const auto& greyed = h->platform.menu.title_greyed;
        return !greyed[0] && !greyed[1] && !greyed[2];
    }
};

TEST(StaffRoll, EndingsWithoutAPictureCentreThePagesOnBlack) {
    for (int ending : {8, 9}) {
        StaffRoll s(ending);
        Engine& e = s.e();
        EXPECT_EQ(e.staff_x, 160);
        s.run_to(9000);  // past the dissolve: all black
        EXPECT_TRUE(all_pixels_are(e.window_surface, whole, 0)) << ending;
        s.run_to(12000);  // page a
        EXPECT_TRUE(all_pixels_are(e.window_surface, centre, page_colour(0))) << ending;
        EXPECT_TRUE(all_pixels_are(e.window_surface, left_band, 0)) << ending;
        EXPECT_TRUE(all_pixels_are(e.window_surface, right_band, 0)) << ending;
        s.run_to(19000);  // page b in the same place
        EXPECT_TRUE(all_pixels_are(e.window_surface, centre, page_colour(1))) << ending;
        EXPECT_TRUE(all_pixels_are(e.window_surface, left_band, 0)) << ending;
        EXPECT_TRUE(all_pixels_are(e.window_surface, right_band, 0)) << ending;
    }
}

TEST(StaffRoll, TheEndingPictureStandsOnTheRightFromTheEighthSecond) {
    for (int ending : {6, 10, 14}) {
        StaffRoll s(ending);
        Engine& e = s.e();
        EXPECT_EQ(e.staff_x, 0);
        s.run_to(7990);  // the screen is still black, the picture only on the work surface
        EXPECT_TRUE(all_pixels_are(e.window_surface, whole, 0)) << ending;
        EXPECT_TRUE(all_pixels_are(e.work_surface, {320, 0, 320, 240}, ending_top)) << ending;
        s.run_to(8500);
        EXPECT_TRUE(all_pixels_are(e.window_surface, {320, 0, 320, 240}, ending_top)) << ending;
        EXPECT_TRUE(all_pixels_are(e.window_surface, {320, 240, 320, 240}, ending_bottom))
            << ending;
        EXPECT_TRUE(all_pixels_are(e.window_surface, left_half, 0)) << ending;
        s.run_to(12000);  // page a beside it
        EXPECT_TRUE(all_pixels_are(e.window_surface, left_half, page_colour(0))) << ending;
        EXPECT_TRUE(all_pixels_are(e.window_surface, {320, 0, 320, 240}, ending_top)) << ending;
        EXPECT_TRUE(all_pixels_are(e.window_surface, {320, 240, 320, 240}, ending_bottom))
            << ending;
    }
}

// The moments of the schedule, in seconds after the command: the dissolve, then the pages.
constexpr std::uint32_t dissolve_second = 8;
constexpr std::uint32_t page_seconds[16] = {10, 17, 24, 31, 38, 45,  52,  59,
                                            66, 73, 80, 87, 94, 101, 108, 115};

TEST(StaffRoll, EachStepComesAtTheFirstPassAfterItsMomentOfTheSchedule) {
    StaffRoll s(10);
    Engine& e = s.e();
    const auto step_at = [&](std::uint32_t ms) {
        s.h->platform.set_clock(s.start + ms);
        return run_mode_step(e);
    };
    EXPECT_EQ(step_at(1), Progress::made);  // the menus are greyed
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_EQ(step_at(2), Progress::made);  // the ending picture is placed
    EXPECT_EQ(e.mode_step, 2);
    EXPECT_EQ(e.pending_effect, 0);

    e.next_wake_set = false;
    EXPECT_EQ(step_at(dissolve_second * 1000), Progress::idle);
    EXPECT_EQ(e.mode_step, 2);
    EXPECT_TRUE(e.next_wake_set);
    EXPECT_EQ(e.next_wake, s.start + dissolve_second * 1000 + 1);
    EXPECT_EQ(step_at(dissolve_second * 1000 + 1), Progress::made);
    EXPECT_EQ(e.mode_step, 3);
    EXPECT_EQ(e.pending_effect, 6);
    e.pending_effect = 0;

    for (int page = 0; page < 16; ++page) {
        const std::uint32_t moment = page_seconds[page] * 1000;
        e.next_wake_set = false;
        EXPECT_EQ(step_at(moment), Progress::idle) << page;
        EXPECT_EQ(e.mode_step, 3 + page);
        EXPECT_TRUE(e.next_wake_set);
        EXPECT_EQ(e.next_wake, s.start + moment + 1) << page;
        EXPECT_EQ(step_at(moment + 1), Progress::made) << page;
        EXPECT_EQ(e.mode_step, 4 + page);
        EXPECT_EQ(e.pending_effect, 14) << page;
        // The page went onto the work surface beside the ending picture, for the transition.
        EXPECT_TRUE(all_pixels_are(e.work_surface, left_half, page_colour(page))) << page;
        EXPECT_TRUE(all_pixels_are(e.work_surface, {320, 0, 320, 240}, ending_top)) << page;
        e.pending_effect = 0;
    }
    // All shown: nothing is ever due again.
    e.next_wake_set = false;
    EXPECT_EQ(step_at(500'000), Progress::idle);
    EXPECT_EQ(e.mode_step, 19);
    EXPECT_FALSE(e.next_wake_set);
    EXPECT_TRUE(s.h->platform.boxes.empty());
}

TEST(StaffRoll, TheMainLoopWakesForEveryPageOfTheSchedule) {
    // Through whole passes: the loop sleeps between the steps and must be woken by the noted
    // times, so every page reaches the window at the first millisecond after its moment.
    StaffRoll s(8);
    Engine& e = s.e();
    HeadlessPlatform& p = s.h->platform;
    std::vector<std::uint32_t> step_moments;  // when each step from the dissolve on was taken
    std::vector<std::uint32_t> shown;         // the colour the window shows after each page
    p.set_wait_limit(s.start + 120'000);
    while (s.since_start() < 120'000) {
        const std::int32_t step = e.mode_step;
        const std::uint32_t before = s.since_start();
        run_main_loop_pass(e);
        if (e.mode_step != step && step >= 2) {
            step_moments.push_back(before);
            if (step >= 3) shown.push_back(rgb_at(e.window_surface, 200, 100));
        }
    }
    p.set_wait_limit(std::nullopt);
    std::vector<std::uint32_t> expected_moments{dissolve_second * 1000 + 1};
    std::vector<std::uint32_t> expected_shown;
    for (int page = 0; page < 16; ++page) {
        expected_moments.push_back(page_seconds[page] * 1000 + 1);
        expected_shown.push_back(page_colour(page));
    }
    EXPECT_EQ(step_moments, expected_moments);
    EXPECT_EQ(shown, expected_shown);
}

TEST(StaffRoll, AfterTheLastPageNothingChangesUntilAClick) {
    StaffRoll s(11);
    Engine& e = s.e();
    s.run_to(117'000);
    EXPECT_EQ(e.mode_step, 19);
    EXPECT_TRUE(all_pixels_are(e.window_surface, left_half, page_colour(15)));
    const auto window = std::make_unique<Surface>(e.window_surface);
    const auto work = std::make_unique<Surface>(e.work_surface);
    e.next_wake_set = false;
    EXPECT_EQ(run_mode_step(e), Progress::idle);
    EXPECT_FALSE(e.next_wake_set);
    s.run_to(400'000);  // the idle loop sleeps through: the virtual clock jumps ahead
    EXPECT_EQ(e.game_mode, mode::staff_roll);
    EXPECT_EQ(e.mode_step, 19);
    EXPECT_TRUE(test::same_rect(e.window_surface, *window, whole));
    EXPECT_TRUE(test::same_rect(e.work_surface, *work, whole));
    s.click();
    EXPECT_EQ(e.game_mode, mode::title);
}

TEST(StaffRoll, AClickAtTheFifthSecondReturnsToTheTitleWhoseMenuComesAtOnce) {
    StaffRoll s(10);
    Engine& e = s.e();
    s.run_to(5000);
    EXPECT_EQ(e.mode_step, 2);
    e.story_flags[7] = 1;
    e.music_loop = 1;
    s.click();
    EXPECT_EQ(e.game_mode, mode::title);
    EXPECT_EQ(e.mode_step, 0);
    EXPECT_EQ(e.click_latch, 0);
    EXPECT_EQ(e.mode_clock, s.start);  // left as it was: more than 4 seconds old
    EXPECT_EQ(e.story_flags[7], 0);    // the story state was reset
    EXPECT_EQ(e.music_loop, 0);
    EXPECT_TRUE(s.menus_enabled());
    s.h->pass();  // the title shows its menu in this pass
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_TRUE(all_pixels_are(e.window_surface, whole, title_menu_colour));
}

// A click still pending when the staff roll starts is dropped, the button still held: one
// latched before the command, and a press that the window procedure takes at the end of the
// command's own pass, after the fade to black.
TEST(StaffRoll, AClickPendingWhenItStartsIsDropped) {
    for (bool before_command : {true, false}) {
        SCOPED_TRACE(before_command ? "latched before the command" : "pressed after the fade");
        const auto latch = [](EngineHarness& h) { h.e().click_latch = 1; };
        StaffRoll s(10, before_command ? +latch : nullptr);
        Engine& e = s.e();
        if (before_command) {
            EXPECT_EQ(e.click_latch, 0) << "the command itself takes it back";
        } else {
            window_proc(e, Message{.type = MessageType::left_down, .x = 300, .y = 200});
        }
        s.run_to(12'000);
        EXPECT_EQ(e.game_mode, mode::staff_roll);
        EXPECT_EQ(e.mode_step, 4);
        EXPECT_TRUE(all_pixels_are(e.window_surface, left_half, page_colour(0)));
        s.click();  // a new click ends it
        EXPECT_EQ(e.game_mode, mode::title);
    }
}

TEST(StaffRoll, TheMenusStayGreyedThroughoutAndOnlyTheEndingClickEnablesThem) {
    StaffRoll s(9);
    Engine& e = s.e();
    s.h->pass();  // step 0
    EXPECT_TRUE(s.menus_greyed());
    for (std::uint32_t ms : {3000u, 8500u, 10'500u, 60'000u, 116'000u, 300'000u}) {
        s.run_to(ms);
        EXPECT_EQ(e.game_mode, mode::staff_roll) << ms;
        EXPECT_TRUE(s.menus_greyed()) << ms;
    }
    s.click();
    EXPECT_EQ(e.game_mode, mode::title);
    EXPECT_TRUE(s.menus_enabled());
}

}  // namespace
}  // namespace mirune
