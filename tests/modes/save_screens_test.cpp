// The load and save screens: their rows, their panel and its place, the highlight under the
// pointer, the bands a click must hit, saving into an empty slot at once, and the menus.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_modes.h"
#include "modes/confirm_kinds.h"
#include "modes/screen_fixture.h"
#include "savedata/save_operations.h"
#include "support/surface_checks.h"

namespace mirune {
namespace {

using namespace test;

struct SaveScreens : ScreenFixture {};

std::string row(const Engine& e, int k) {
    return e.slot_rows[std::size_t(k)].data();
}

TEST_F(SaveScreens, RowsShowEachSlotsSubjectAndStampOrNoData) {
    file.slots[0] = used_slot(1);
    file.slots[0].subject = 1;
    file.slots[1] = used_slot(2);
    file.slots[1].subject = 0;
    file.slots[2] = used_slot(3);
    file.slots[2].subject = 7;                                        // no new game gives it
    file.slots[2].save_stamp = field_text<20>(std::string(20, '9'));  // no terminator
    file.slots[3] = used_slot(4);
    file.slots[3].save_stamp = {};  // data, but an empty stamp
    file.slots[9] = used_slot(10, "01/02/03 04:05");
    file.slots[9].subject = 3;
    start();
    open_load_screen();
    ASSERT_EQ(e.game_mode, mode::load_screen);
    EXPECT_EQ(row(e, 0), sjis("01 体育 98/07/15 21:03"));
    EXPECT_EQ(row(e, 1), sjis("02 ？？ 98/07/15 21:03"));
    EXPECT_EQ(row(e, 2), sjis("03 ？？ ") + std::string(20, '9'));
    EXPECT_EQ(row(e, 3), "04      No Data");
    EXPECT_EQ(row(e, 8), "09      No Data");
    EXPECT_EQ(row(e, 9), sjis("10 生物 01/02/03 04:05"));
}

TEST_F(SaveScreens, InTheStoryThePanelIsDimmedAtY60WithItsTitleAndRows) {
    start();
    constexpr Rect panel{20, 60, 200, 260};
    // The picture under the panel, and a little beyond it, in a colour of known channels.
    paint_rect(e.work_surface, {18, 58, 204, 264}, under_panel);
    const Surface before = e.screen_surface;
    open_load_screen();
    ASSERT_EQ(e.game_mode, mode::load_screen);
    EXPECT_TRUE(e.main_menu.title_greyed[0] && e.main_menu.title_greyed[1] &&
                e.main_menu.title_greyed[2]);
    // The panel at 60 per cent on all three channels along its sides, where no text lies;
    // around it nothing changed.
    EXPECT_TRUE(all_pixels_are(e.screen_surface, {20, 60, 200, 10}, panel_at_60));
    EXPECT_TRUE(all_pixels_are(e.screen_surface, {20, 60, 10, 260}, panel_at_60));
    EXPECT_TRUE(all_pixels_are(e.screen_surface, {210, 60, 10, 260}, panel_at_60));
    EXPECT_TRUE(all_pixels_are(e.screen_surface, {20, 306, 200, 14}, panel_at_60));
    EXPECT_TRUE(same_ring_around(e.screen_surface, before, panel));
    EXPECT_TRUE(has_colour(e.screen_surface, {40, 70, 150, 16}, green));  // " Ｄａｔａ Ｌｏａｄ"
    EXPECT_TRUE(has_colour(e.screen_surface, row_rect(60, 0), white));
    EXPECT_TRUE(has_colour(e.screen_surface, row_rect(60, 9), white));
    EXPECT_TRUE(has_colour(e.screen_surface, {88, 290, 64, 16}, magenta));  // exit, not hovered
    EXPECT_TRUE(same_pixels(e.window_surface, e.screen_surface, {20, 60, 200, 260}));

    open_save_screen();  // the bar is not there: nothing happens
    EXPECT_EQ(e.game_mode, mode::load_screen);
}

TEST_F(SaveScreens, TheSaveScreenHasItsOwnTitleAtTheSamePlace) {
    start();
    open_save_screen();
    ASSERT_EQ(e.game_mode, mode::save_screen);
    EXPECT_EQ(e.previous_mode, mode::click_wait);
    // Rows at the same place: the hovered first row is yellow.
    move(100, row_y(60, 0));
    EXPECT_TRUE(has_colour(e.screen_surface, row_rect(60, 0), yellow));
    EXPECT_TRUE(has_colour(e.screen_surface, {40, 70, 150, 16}, green));
}

TEST_F(SaveScreens, OpenedFromTheTitleTheLoadPanelLiesAtY190AndLeavingBringsTheTitleMenuAtOnce) {
    start();
    e.game_mode = mode::title;  // the title menu opens the load screen this way
    e.previous_mode = mode::title;
    e.game_mode = mode::load_screen;
    e.mode_step = 0;
    const Surface before = e.screen_surface;
    h.run_for(150);
    EXPECT_EQ(pixel_at(e.screen_surface, 22, 188), pixel_at(before, 22, 188));
    EXPECT_NE(pixel_at(e.screen_surface, 22, 192), pixel_at(before, 22, 192));
    EXPECT_TRUE(has_colour(e.screen_surface, {40, 200, 150, 16}, green));
    move(100, row_y(190, 3));
    EXPECT_TRUE(has_colour(e.screen_surface, row_rect(190, 3), yellow));
    EXPECT_FALSE(has_colour(e.screen_surface, row_rect(190, 2), yellow));

    const Surface open = e.screen_surface;
    const std::uint32_t clicked_at = h.platform.now_ms();
    click(100, 190 + 240 - 4);  // exit
    EXPECT_EQ(e.game_mode, mode::title);
    EXPECT_EQ(e.mode_step, 1);  // the title shows its menu at once
    EXPECT_LE(e.mode_clock - clicked_at, 150u);
    // The dimmed panel is left to the title, which brings its own picture over it.
    EXPECT_NE(pixel_at(open, 22, 192), pixel_at(e.work_surface, 22, 192));
    EXPECT_EQ(pixel_at(e.screen_surface, 22, 192), pixel_at(e.work_surface, 22, 192));
    EXPECT_EQ(pixel_at(e.window_surface, 22, 192), pixel_at(e.work_surface, 22, 192));
    EXPECT_FALSE(e.main_menu.title_greyed[0]);
}

TEST_F(SaveScreens, RowBandsLeaveGapsAndStopAtTheirSides) {
    file.slots[2] = used_slot(3);
    file.slots[3] = used_slot(4);
    start();
    open_load_screen();
    struct Probe {
        int x, pointer_y;
        int hovered;  // row, or -1
    };
    const Probe probes[] = {
        {20, 60 + 70, 2},   {220, 60 + 86, 2},  {19, 60 + 78, -1}, {221, 60 + 78, -1},
        {100, 60 + 87, -1}, {100, 60 + 89, -1}, {100, 60 + 90, 3}, {100, 60 + 229, -1},
    };
    for (const Probe& p : probes) {
        move(p.x, p.pointer_y - 4);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(has_colour(e.screen_surface, row_rect(60, k), yellow), k == p.hovered)
                << "pointer " << p.x << "," << p.pointer_y << " row " << k;
    }
    // A click in the gap between rows 2 and 3 does nothing.
    click(100, 60 + 88 - 4);
    EXPECT_EQ(e.game_mode, mode::load_screen);
    EXPECT_TRUE(h.platform.boxes.empty());
}

TEST_F(SaveScreens, TheExitsClickBandReachesBelowItsHighlight) {
    start();
    open_load_screen();
    move(100, 60 + 240 - 4);
    EXPECT_TRUE(has_colour(e.screen_surface, {88, 290, 64, 16}, yellow));
    move(100, 60 + 250 - 4);  // below the highlight band
    EXPECT_FALSE(has_colour(e.screen_surface, {88, 290, 64, 16}, yellow));
    EXPECT_TRUE(has_colour(e.screen_surface, {88, 290, 64, 16}, magenta));

    const Surface work = e.work_surface;
    click(100, 60 + 250 - 4);
    EXPECT_EQ(e.game_mode, mode::click_wait);  // back to the click wait
    EXPECT_FALSE(e.main_menu.title_greyed[0] || e.main_menu.title_greyed[1] ||
                 e.main_menu.title_greyed[2]);
    EXPECT_TRUE(same_pixels(e.screen_surface, work, {20, 60, 200, 260}));
    EXPECT_TRUE(same_pixels(e.window_surface, work, {20, 60, 200, 260}));
}

TEST_F(SaveScreens, ExitBandEdges) {
    start();
    open_load_screen();
    for (int pointer_y : {60 + 230, 60 + 257}) {  // edges outside the band
        click(100, pointer_y - 4);
        EXPECT_EQ(e.game_mode, mode::load_screen) << pointer_y;
    }
    click(152, 60 + 240 - 4);
    EXPECT_EQ(e.game_mode, mode::load_screen);
    click(89, 60 + 256 - 4);
    EXPECT_EQ(e.game_mode, mode::click_wait);
}

TEST_F(SaveScreens, LoadClicksOnAnEmptyRowDoNothingAndOnAUsedRowAsk) {
    file.slots[5] = used_slot(6);
    start();
    open_load_screen();
    click(100, row_y(60, 4));
    EXPECT_EQ(e.game_mode, mode::load_screen);
    click(100, row_y(60, 5));
    EXPECT_EQ(e.game_mode, mode::confirm_box);
    EXPECT_EQ(e.mode_step, 1);  // the box has opened since
    EXPECT_EQ(e.confirm_kind, confirm::load);
    EXPECT_EQ(e.chosen_slot, 5);
    EXPECT_EQ(std::string(e.confirm_text.data()), sjis("データを呼び出します"));
    EXPECT_EQ(e.previous_mode, mode::click_wait);  // left for the box to return past the screen
}

TEST_F(SaveScreens, SavingIntoAnEmptySlotHappensAtOnceAndClosesTheScreen) {
    file.slots[0] = used_slot(1);
    start();
    h.platform.clock_of_day = LocalTime{2026, 12, 18, 9, 7, 0};
    const Surface work = e.work_surface;
    open_save_screen();
    click(100, row_y(60, 2));
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_TRUE(h.platform.boxes.empty());
    const SaveFile after = saved(h);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.slots[2].save_stamp.data())),
              "26/12/18 09:07");
    EXPECT_EQ(after.slots[2].command_pos, e.command_pos);
    EXPECT_EQ(after.slots[0], file.slots[0]);
    EXPECT_EQ(after.system.cg_seen[3], 1);
    EXPECT_TRUE(same_pixels(e.window_surface, work, {20, 60, 200, 260}));
    EXPECT_FALSE(e.main_menu.title_greyed[2]);

    open_save_screen();
    EXPECT_EQ(row(e, 2), sjis("03 ？？ 26/12/18 09:07"));
    click(100, row_y(60, 2));  // used now: asks first
    EXPECT_EQ(e.game_mode, mode::confirm_box);
    EXPECT_EQ(e.confirm_kind, confirm::overwrite);
    EXPECT_EQ(e.chosen_slot, 2);
    EXPECT_EQ(std::string(e.confirm_text.data()), sjis("データを上書きします"));
}

TEST_F(SaveScreens, AFailedSaveKeepsTheScreenOpenWithItsRowsAsTheyWere) {
    start();
    open_save_screen();
    FileCallSpy disk;
    disk.fail("fsync temporary", EIO);  // the write will fail
    click(100, row_y(60, 7));
    expect_boxes(h.platform, {m5});
    EXPECT_EQ(e.game_mode, mode::save_screen);
    EXPECT_EQ(row(e, 7), "08      No Data");  // rows are built when the screen opens
    EXPECT_NE(e.save_image[424 * 7 + 21], 0);
    EXPECT_TRUE(e.main_menu.title_greyed[0]);
}

}  // namespace
}  // namespace mirune
