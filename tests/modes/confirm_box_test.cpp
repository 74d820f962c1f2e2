// The confirmation box: opened by the menu and by the screens, its buttons and their inversion,
// what Yes and No do for each of the five kinds, the box taken down, and the failures after
// which it stays.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_modes.h"
#include "engine/music_requests.h"
#include "modes/confirm_kinds.h"
#include "modes/screen_fixture.h"
#include "resources/menu_resource.h"
#include "savedata/save_operations.h"
#include "support/surface_checks.h"

namespace mirune {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr Rect box{390, 272, 192, 52};
constexpr Rect yes_button{438, 302, 32, 16};
constexpr Rect strip{390, 302, 192, 16};
constexpr int title_label_pos = 8 + 8 + 9;  // "101-11": after "CF2,bg", "\"hello" and "\"second"

// "pmeswinl" with a pixel that tells where it came from: red x / 8, green y (top-down).
std::uint16_t button_sheet(int x, int y) {
    return static_cast<std::uint16_t>(((x / 8) & 31) << 10 | (y & 31) << 5 | 7);
}
std::uint32_t sheet_pixel(int x, int y) {
    return std::uint32_t((x / 8) & 31) << 19 | std::uint32_t(y & 31) << 11 | 7 << 3;
}

struct ConfirmBox : ScreenFixture {
    ConfirmBox() {
        more_files = [this] { write_bbm(h.dir, "pmeswinl", 160, 40, button_sheet); };
    }
    void menu(int command) {
        h.platform.push_command(command);
        h.drain();
        h.run_for(150);
    }
    void yes() { click(450, 306); }
    void no() { click(515, 306); }
    bool menus_greyed() const {
        const auto& g = e.main_menu.title_greyed;
        EXPECT_TRUE(g[0] == g[1] && g[1] == g[2]);
        return g[0];
    }
};

TEST_F(ConfirmBox, DataFormatOpensTheBoxWithItsQuestionAndButtons) {
    start();
    // The picture under the box, and a little beyond it, in a colour of known channels.
    paint_rect(e.work_surface, {box.x - 2, box.y - 2, box.w + 4, box.h + 4}, under_panel);
    const Surface before = e.screen_surface;
    menu(menu_command::data_format);
    ASSERT_EQ(e.game_mode, mode::confirm_box);
    EXPECT_EQ(e.previous_mode, mode::click_wait);
    EXPECT_EQ(e.confirm_kind, confirm::erase_all);
    EXPECT_EQ(std::string(e.confirm_text.data()), sjis("データを初期化します"));
    EXPECT_TRUE(menus_greyed());
    // The box at 60 per cent on all three channels where neither the question (x 408 to 569,
    // y 281 to 298) nor a button lies over it; around it nothing changed.
    EXPECT_TRUE(all_pixels_are(e.screen_surface, {390, 272, 192, 9}, panel_at_60));
    EXPECT_TRUE(all_pixels_are(e.screen_surface, {390, 272, 18, 52}, panel_at_60));
    EXPECT_TRUE(all_pixels_are(e.screen_surface, {570, 272, 12, 52}, panel_at_60));
    EXPECT_TRUE(all_pixels_are(e.screen_surface, {390, 318, 192, 6}, panel_at_60));
    EXPECT_TRUE(all_pixels_are(e.screen_surface, {470, 302, 32, 16}, panel_at_60));
    EXPECT_TRUE(same_ring_around(e.screen_surface, before, box));
    // The question is red with white over it.
    EXPECT_TRUE(has_colour(e.screen_surface, {408, 281, 170, 18}, 0xFF0000));
    EXPECT_TRUE(has_colour(e.screen_surface, {408, 281, 170, 18}, white));
    // Yes from (96, 10) and No from (128, 10) of the sheet, rows counted from its bottom.
    EXPECT_EQ(pixel_at(e.screen_surface, 438, 302), sheet_pixel(96, 14));
    EXPECT_EQ(pixel_at(e.screen_surface, 469, 317), sheet_pixel(127, 29));
    EXPECT_EQ(pixel_at(e.screen_surface, 502, 302), sheet_pixel(128, 14));
    EXPECT_TRUE(same_pixels(e.window_surface, e.screen_surface, box));
}

TEST_F(ConfirmBox, AButtonUnderThePointerIsInvertedUntilThePointerLeaves) {
    start();
    menu(menu_command::data_format);
    move(300, 200);
    const Surface plain = e.screen_surface;
    move(450, 306);
    for (int y = yes_button.y; y < yes_button.y + yes_button.h; ++y)
        for (int x = yes_button.x; x < yes_button.x + yes_button.w; ++x)
            ASSERT_EQ(pixel_at(e.screen_surface, x, y), ~pixel_at(plain, x, y) & 0xFFFFFF)
                << x << "," << y;
    EXPECT_TRUE(same_pixels(e.screen_surface, plain, {502, 302, 32, 16}));
    EXPECT_TRUE(same_pixels(e.window_surface, e.screen_surface, strip));
    move(300, 200);
    EXPECT_TRUE(same_pixels(e.screen_surface, plain, strip));
    EXPECT_TRUE(same_pixels(e.window_surface, plain, strip));
}

TEST_F(ConfirmBox, TheHitAreasReachFourRowsBelowTheButtons) {
    start();
    menu(menu_command::data_format);
    // Pointer y is the client y plus 4; an area holds pointer x 439 to 469 (Yes) or 503 to 533
    // (No) and pointer y 303 to 321.
    for (auto [x, y] : {std::pair{438, 306},
                        {470, 306},
                        {450, 298},
                        {450, 318},
                        {502, 306},
                        {534, 306},
                        {515, 318}}) {
        click(x, y);
        EXPECT_EQ(e.game_mode, mode::confirm_box) << x << "," << y;
    }
    click(533, 317);
    EXPECT_EQ(e.game_mode, mode::click_wait);  // No, at its lowest corner
}

TEST_F(ConfirmBox, NoAfterDataFormatLeavesAllData) {
    file.slots[1] = used_slot(1);
    start();
    const Surface before = e.screen_surface;
    const Bytes on_disk = read_save(h);
    const auto image = e.save_image;
    menu(menu_command::data_format);
    no();
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_EQ(e.confirm_kind, confirm::none);
    EXPECT_FALSE(menus_greyed());
    EXPECT_TRUE(same_pixels(e.screen_surface, before, box));
    EXPECT_TRUE(same_pixels(e.window_surface, before, box));
    EXPECT_EQ(read_save(h), on_disk);
    EXPECT_EQ(e.save_image, image);
    EXPECT_EQ(e.cg_seen[3], 1);
}

TEST_F(ConfirmBox, YesAfterDataFormatErasesEverySlotAndSeenFlagWhileTheStoryGoesOn) {
    for (int k : {0, 4, 9}) file.slots[k] = used_slot(k);
    start();
    e.story_flags[5] = 1;
    const std::int32_t pos = e.script_pos;
    menu(menu_command::data_format);
    yes();
    EXPECT_EQ(e.game_mode, mode::click_wait);  // back where the menu was used
    EXPECT_FALSE(menus_greyed());
    EXPECT_EQ(read_save(h), Bytes(4664, 0));
    EXPECT_EQ(e.cg_seen, (std::array<std::uint8_t, 161>{}));
    EXPECT_EQ(e.story_flags[5], 1);
    EXPECT_EQ(std::string(e.layer_names[0].data()), "bg");
    EXPECT_EQ(e.script_pos, pos);
    EXPECT_EQ(e.text_speed, 1);  // the settings in memory stay, for the end of the program

    open_load_screen();
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(std::string(e.slot_rows[std::size_t(k)].data()).substr(3), "     No Data");
}

TEST_F(ConfirmBox, ReturnTitleFromTheStoryResetsItAndTheTitleMenuComesAtOnceWithItsMusic) {
    start();
    e.music_track = 4;
    e.music_request = music_request::play_repeating;
    h.run_for(300);
    ASSERT_EQ(h.platform.cd.playing_track(), 4);
    e.story_flags[2] = 1;
    menu(menu_command::return_title);
    EXPECT_EQ(e.confirm_kind, confirm::return_to_title);
    EXPECT_EQ(std::string(e.confirm_text.data()), sjis("タイトルに戻ります"));
    const std::uint32_t clicked_at = h.platform.now_ms();
    yes();
    EXPECT_EQ(e.game_mode, mode::title);
    // The menu came at once (a stamp of now + 13000), and with it the title's own music.
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_LE(e.mode_clock - clicked_at, 150u);
    EXPECT_EQ(e.script_pos, title_label_pos);
    EXPECT_EQ(e.story_flags[2], 0);  // the story state is reset
    EXPECT_EQ(e.music_track, 3);
    h.run_for(300);
    EXPECT_EQ(h.platform.cd.playing_track(), 3);
    EXPECT_FALSE(menus_greyed());
}

TEST_F(ConfirmBox, YesOnTheRecollectionQuestionReturnsToTheRecollectionMenu) {
    start();
    e.recollection_on = 1;
    e.story_flags[2] = 1;
    menu(menu_command::return_title);
    EXPECT_EQ(e.confirm_kind, confirm::return_to_recollection);
    EXPECT_EQ(std::string(e.confirm_text.data()), sjis("回想ﾒﾆｭｰに戻ります"));
    e.window_hidden = 3;
    yes();
    EXPECT_EQ(e.game_mode, mode::recollection_menu);
    EXPECT_EQ(e.window_hidden, 0);
    EXPECT_EQ(e.wait_kind, wait::none);
    EXPECT_EQ(e.recollection_on, 0);
    EXPECT_EQ(e.script_pos, title_label_pos);
    EXPECT_EQ(e.story_flags[2], 1);  // no reset here
    EXPECT_EQ(h.platform.menu.return_label, "Return Title");
}

TEST_F(ConfirmBox, NoOnTheLoadQuestionRedrawsTheLoadScreenWhereItWas) {
    file.slots[3] = used_slot(3);
    start();
    e.previous_mode = mode::title;  // opened from the title menu
    e.game_mode = mode::load_screen;
    e.mode_step = 0;
    h.run_for(150);
    click(100, row_y(190, 3));
    ASSERT_EQ(e.game_mode, mode::confirm_box);
    test::fill_rect(e.screen_surface, {20, 190, 200, 260}, 0x33);  // so that a redraw shows
    no();
    EXPECT_EQ(e.game_mode, mode::load_screen);
    EXPECT_EQ(e.previous_mode, mode::title);
    EXPECT_TRUE(menus_greyed());
    EXPECT_TRUE(has_colour(e.screen_surface, {40, 200, 150, 16}, green));  // the title at y 190
    EXPECT_NE(pixel_at(e.screen_surface, 22, 192), 0x333333u);
}

TEST_F(ConfirmBox, YesOnTheLoadQuestionRestoresTheSlotAndShowsItByTransition) {
    start();
    e.command_pos = 16;  // the second message
    e.story_flags[8] = 1;
    ASSERT_TRUE(write_slot(e, 6, save_stamp_now(e)));
    e.story_flags[8] = 0;
    open_load_screen();
    click(100, row_y(60, 6));
    ASSERT_EQ(e.confirm_kind, confirm::load);
    yes();
    EXPECT_EQ(e.previous_mode, mode::story);
    EXPECT_FALSE(menus_greyed());
    EXPECT_EQ(e.story_flags[8], 1);
    EXPECT_EQ(std::string(e.message_text[0].data()), "second");  // the saved command ran again
    EXPECT_EQ(e.pending_effect, 0);                              // the transition has run
    // It brought the rebuilt picture to the window: the load screen's panel is gone there.
    EXPECT_TRUE(same_pixels(e.window_surface, e.work_surface, {20, 60, 200, 260}));
}

TEST_F(ConfirmBox, AFailedLoadLeavesTheBoxWorkingWithoutItsPicture) {
    file.slots[2] = used_slot(2);
    start();
    open_load_screen();
    click(100, row_y(60, 2));
    fs::remove(h.dir / "mirune.sav");
    yes();
    expect_boxes(h.platform, {m6});
    EXPECT_EQ(e.game_mode, mode::confirm_box);
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_FALSE(menus_greyed());
    // Taken down, then only the buttons again.
    EXPECT_TRUE(same_pixels(e.screen_surface, e.work_surface, {390, 272, 192, 30}));
    EXPECT_EQ(pixel_at(e.screen_surface, 438, 302),
              ~sheet_pixel(96, 14) & 0xFFFFFF);  // under the pointer
    EXPECT_EQ(pixel_at(e.screen_surface, 502, 302), sheet_pixel(128, 14));
    no();
    EXPECT_EQ(e.game_mode, mode::load_screen);
    EXPECT_FALSE(menus_greyed());  // they stay enabled
}

TEST_F(ConfirmBox, OverwriteYesSavesAndRemovesTheSavePanel) {
    file.slots[2] = used_slot(2);
    start();
    h.platform.clock_of_day = LocalTime{2027, 3, 4, 5, 6, 0};
    open_save_screen();
    click(100, row_y(60, 2));
    ASSERT_EQ(e.confirm_kind, confirm::overwrite);
    yes();
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_FALSE(menus_greyed());
    const SaveFile after = saved(h);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.slots[2].save_stamp.data())),
              "27/03/04 05:06");
    EXPECT_EQ(after.slots[2].command_pos, e.command_pos);
    EXPECT_TRUE(same_pixels(e.screen_surface, e.work_surface, {20, 60, 200, 260}));
    EXPECT_TRUE(same_pixels(e.window_surface, e.work_surface, {20, 60, 200, 260}));
}

TEST_F(ConfirmBox, AFailedOverwriteKeepsTheBoxAndNoReturnsToTheSaveScreen) {
    file.slots[2] = used_slot(2);
    start();
    open_save_screen();
    click(100, row_y(60, 2));
    FileCallSpy disk;
    disk.fail("fsync temporary", EIO);
    yes();
    expect_boxes(h.platform, {m5});
    EXPECT_EQ(e.game_mode, mode::confirm_box);
    no();
    EXPECT_EQ(e.game_mode, mode::save_screen);
}

TEST_F(ConfirmBox, OverTheGalleryOrTheRecollectionMenuThePixelsUnderTheBoxComeBackExactly) {
    for (std::int32_t screen : {mode::gallery, mode::recollection_menu}) {
        SCOPED_TRACE(screen);
        EngineHarness other;
        other.write_game(screen_story);
        ASSERT_TRUE(other.start());
        Engine& o = other.e();
        o.game_mode = screen;  // its picture is in the screen surface only
        // The recollection menu already built: its first pass would draw it anew from its
        // pictures.
        if (screen == mode::recollection_menu) o.mode_step = 1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                std::uint8_t* p = o.screen_surface.at(x, y);
                p[0] = std::uint8_t(x);
                p[1] = std::uint8_t(y);
                p[2] = std::uint8_t(x ^ y);
            }
        const Surface shown = o.screen_surface;
        other.platform.push_command(menu_command::data_format);
        other.drain();
        other.run_for(150);
        ASSERT_EQ(o.game_mode, mode::confirm_box);
        EXPECT_FALSE(same_pixels(o.screen_surface, shown, box));
        other.platform.push_click(515, 306);
        other.drain();
        EXPECT_EQ(o.game_mode, screen);
        EXPECT_TRUE(same_pixels(o.screen_surface, shown, box));
        EXPECT_TRUE(same_pixels(o.window_surface, shown, box));
    }
}

}  // namespace
}  // namespace mirune
