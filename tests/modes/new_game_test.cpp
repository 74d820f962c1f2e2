// The new-game screen: its set-up, the highlight that follows the pointer, the three subjects
// starting their stories, the back button, and clicks that choose nothing.

#include <gtest/gtest.h>

#include <string>

#include "engine/game_modes.h"
#include "modes/mode_machine.h"
#include "modes/new_game.h"
#include "support/engine_harness.h"
#include "support/surface_checks.h"

namespace mirune {
namespace {

using test::EngineHarness;

// Each subject's label begins with a message naming it, so the story that runs shows which.
constexpr const char* script =
    "*101-10\n"
    "\"opening\n"
    "*111-10\n"
    "\"sports\n"
    "*211-10\n"
    "\"art\n"
    "*310-10\n"
    "\"biology\n";

// "pclass": every pixel tells its place. "pclasswk": cell k (rows 130k to 130k + 129 from the
// top) in blue 0xC0 + k, with its own column and row in red and green.
std::uint32_t pclass_pixel(int x, int y) {
    return std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 | 0x40;
}
std::uint32_t sheet_pixel(int x, int y) {
    return std::uint32_t(x) << 16 | std::uint32_t(y % 130) << 8 | std::uint32_t(0xC0 + y / 130);
}

struct Cell {
    int k, x, y;
};
constexpr Cell sports_cell{0, 160, 20}, art_cell{1, 90, 175}, biology_cell{2, 20, 330};

// The surface shows highlight cell k at its place, every pixel of it.
::testing::AssertionResult shows_cell(const Surface& s, const Cell& c) {
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 172; ++x) {
            const std::uint8_t* p = s.at(c.x + x, c.y + y);
            const std::uint32_t got = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
            const std::uint32_t want = sheet_pixel(x, 130 * c.k + y);
            if (got != want)
                return ::testing::AssertionFailure() << "cell " << c.k << " pixel (" << x << ", "
                                                     << y << ") is 0x" << std::hex << got;
        }
    return ::testing::AssertionSuccess();
}

// The surface shows "pclass" unchanged in the rectangle.
::testing::AssertionResult shows_pclass(const Surface& s, const Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const std::uint8_t* p = s.at(x, y);
            const std::uint32_t got = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
            if (got != pclass_pixel(x, y))
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is 0x" << std::hex << got;
        }
    return ::testing::AssertionSuccess();
}

constexpr Rect whole{0, 0, 640, 480};

struct NewGame : ::testing::Test {
    EngineHarness h;
    Engine& e = h.e();

    void SetUp() override {
        h.write_game(script);
        test::write_bmp(h.dir, "pclass", 640, 480, pclass_pixel);
        test::write_bmp(h.dir, "pclasswk", 172, 390, sheet_pixel);
        ASSERT_TRUE(h.start());
        prepare_new_game(e);  // as the title's new-game item does
        h.pass();             // the first pass and the blinds transition
    }

    // The pointer moved to client (x, y), then time for the next refresh.
    void move(int x, int y) {
        h.platform.push_move(x, y);
        h.drain();
        h.run_for(150);
    }
    void click(int x, int y) {
        h.platform.push_click(x, y);
        h.drain();
    }
    // The left button pressed at (x, y) and held, and the pass after the press.
    void press(int x, int y) {
        h.platform.push_move(x, y);
        h.platform.push(Message{.type = MessageType::left_down, .x = x, .y = y});
        h.drain();
        h.pass();
    }
    void release(int x, int y) {
        h.platform.push(Message{.type = MessageType::left_up, .x = x, .y = y});
        h.drain();
    }
    std::string first_line() const { return std::string(e.message_text[0].data()); }
};

TEST_F(NewGame, SetUpShowsPclassThroughTheBlindsAndKeepsTheSheetLoaded) {
    EngineHarness fresh;
    fresh.write_game(script);
    test::write_bmp(fresh.dir, "pclass", 640, 480, pclass_pixel);
    test::write_bmp(fresh.dir, "pclasswk", 172, 390, sheet_pixel);
    ASSERT_TRUE(fresh.start());
    Engine& f = fresh.e();
    f.game_mode = mode::title;
    f.mode_step = 1;
    prepare_new_game(f);
    EXPECT_EQ(f.game_mode, mode::new_game);
    EXPECT_EQ(f.mode_step, 0);
    EXPECT_EQ(f.pending_effect, 5);
    EXPECT_EQ(f.picture_header.width, 172);
    EXPECT_EQ(f.picture_header.height, 390);
    EXPECT_TRUE(shows_pclass(f.work_surface, whole));
    EXPECT_TRUE(shows_pclass(f.screen_surface, whole));

    fresh.pass();
    EXPECT_EQ(f.pending_effect, 0);
    EXPECT_EQ(f.mode_step, 1);
    EXPECT_TRUE(shows_pclass(f.window_surface, whole));
}

TEST_F(NewGame, HighlightFollowsThePointerAndLeavesWithIt) {
    move(200, 60);  // y + 4 = 64: subject 1
    EXPECT_TRUE(shows_cell(e.window_surface, sports_cell));
    EXPECT_TRUE(shows_pclass(e.window_surface, {0, 160, 640, 320}));
    move(150, 240);  // subject 2
    EXPECT_TRUE(shows_cell(e.window_surface, art_cell));
    EXPECT_TRUE(shows_pclass(e.window_surface, {160, 20, 172, 130}));
    move(50, 400);  // subject 3
    EXPECT_TRUE(shows_cell(e.window_surface, biology_cell));
    move(500, 300);  // nowhere
    EXPECT_TRUE(shows_pclass(e.window_surface, whole));
    move(50, 30);  // the back button draws nothing
    EXPECT_TRUE(shows_pclass(e.window_surface, whole));
    EXPECT_EQ(e.game_mode, mode::new_game);
}

TEST_F(NewGame, RedrawsAtMostEvery100msUnlessClicked) {
    const std::uint32_t refreshed = h.platform.now_ms() + 1000;  // long past the first pass
    h.platform.set_clock(refreshed);
    h.pass();  // a refresh, with the pointer nowhere
    h.platform.push_move(200, 60);
    h.drain();
    h.platform.set_clock(refreshed + 100);
    h.pass();
    EXPECT_TRUE(shows_pclass(e.window_surface, whole)) << "100 ms after the refresh: not yet";
    h.platform.set_clock(refreshed + 101);
    h.pass();
    EXPECT_TRUE(shows_cell(e.window_surface, sports_cell));
    // A click refreshes at once.
    h.platform.push_move(150, 240);
    h.drain();
    e.click_latch = 1;
    (void)run_mode_step(e);
    EXPECT_EQ(e.subject, 2);
}

// The pointer's y plus 4 is tested, bounds included.
TEST_F(NewGame, AreaBoundsIncludeTheirEdges) {
    struct Case {
        int x, y;  // client coordinates
        bool highlighted;
        Cell cell;
    };
    const Case cases[] = {
        {160, 16, true, sports_cell},    {332, 145, true, sports_cell},
        {159, 60, false, sports_cell},   {333, 60, false, sports_cell},
        {200, 15, false, sports_cell},   {200, 146, false, sports_cell},
        {90, 171, true, art_cell},       {262, 300, true, art_cell},
        {263, 240, false, art_cell},     {150, 301, false, art_cell},
        {89, 240, false, art_cell},      {150, 170, false, art_cell},
        {20, 326, true, biology_cell},   {192, 455, true, biology_cell},
        {19, 400, false, biology_cell},  {100, 325, false, biology_cell},
        {193, 400, false, biology_cell}, {100, 456, false, biology_cell},
    };
    for (const Case& c : cases) {
        move(c.x, c.y);
        if (c.highlighted) {
            EXPECT_TRUE(shows_cell(e.window_surface, c.cell)) << c.x << ", " << c.y;
        } else {
            EXPECT_TRUE(shows_pclass(e.window_surface, whole)) << c.x << ", " << c.y;
        }
    }
}

TEST_F(NewGame, ASubjectStartsItsStoryWithTheHighlightInTheWindow) {
    struct Case {
        int x, y;
        const char* story;
        std::int32_t subject;
        Cell cell;
    };
    const Case cases[] = {
        {200, 60, "sports", 1, sports_cell},
        {150, 240, "art", 2, art_cell},
        {50, 400, "biology", 3, biology_cell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        prepare_new_game(e);
        h.pass();
        // The press reaches the screen's step before the interpreter, which then takes over.
        h.platform.pointer_position = Point{c.x, c.y};
        e.click_latch = 1;
        (void)run_mode_step(e);
        EXPECT_EQ(e.game_mode, mode::story);
        EXPECT_EQ(e.mode_step, 0);
        EXPECT_EQ(e.subject, c.subject);
        EXPECT_EQ(e.click_latch, 0);
        EXPECT_TRUE(shows_cell(e.window_surface, c.cell));
        EXPECT_TRUE(shows_cell(e.screen_surface, c.cell));
        // Only biology's highlight goes onto the work surface as well.
        if (c.subject == 3) {
            EXPECT_TRUE(shows_cell(e.work_surface, c.cell));
        } else {
            EXPECT_TRUE(shows_pclass(e.work_surface, whole));
        }
        h.pass();  // the interpreter reads the subject's first message
        EXPECT_EQ(first_line(), c.story);
        e.wait_kind = wait::none;
    }
}

TEST_F(NewGame, AClickOutsideTheAreasIsConsumedAndDoesNothing) {
    press(500, 300);
    EXPECT_EQ(e.click_latch, 0);  // taken by the refresh, before the button is released
    EXPECT_EQ(e.game_mode, mode::new_game);
    EXPECT_EQ(e.subject, 0);
    EXPECT_TRUE(shows_pclass(e.window_surface, whole));
    release(500, 300);
    h.run_for(500);
    EXPECT_EQ(e.game_mode, mode::new_game);
}

TEST_F(NewGame, APressHeldWhileMovingOntoASubjectChoosesNothing) {
    press(500, 300);
    EXPECT_EQ(e.click_latch, 0);  // the refresh after the press took it
    move(200, 60);                // still held
    EXPECT_EQ(e.game_mode, mode::new_game);
    EXPECT_TRUE(shows_cell(e.window_surface, sports_cell));
    release(200, 60);
    h.run_for(300);
    EXPECT_EQ(e.game_mode, mode::new_game);
    EXPECT_EQ(e.subject, 0);
    click(200, 60);  // a new press chooses
    EXPECT_EQ(e.subject, 1);
}

TEST_F(NewGame, BackLeavesForTheTitleWithNoSubject) {
    e.subject = 2;  // left over from an earlier story
    click(50, 30);
    EXPECT_EQ(e.game_mode, mode::title);
    EXPECT_EQ(e.mode_step, 0);
    EXPECT_EQ(e.subject, 0);
    EXPECT_EQ(e.click_latch, 0);
    EXPECT_TRUE(shows_pclass(e.window_surface, whole)) << "the back button draws nothing";
}

// The back button is x 20 to 99 and y + 4 from 20 to 59, bounds included.
TEST_F(NewGame, BackButtonEdges) {
    struct Case {
        int x, y;  // client coordinates
        bool back;
    };
    const Case cases[] = {
        {19, 30, false}, {20, 30, true}, {99, 30, true}, {100, 30, false},
        {50, 15, false}, {50, 16, true}, {50, 55, true}, {50, 56, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        prepare_new_game(e);
        h.pass();
        click(c.x, c.y);
        EXPECT_EQ(e.game_mode, c.back ? mode::title : mode::new_game);
        EXPECT_EQ(e.click_latch, 0);
    }
}

}  // namespace
}  // namespace mirune
