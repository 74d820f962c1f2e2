// Loading a slot: the story state comes back from the copy in memory, the music and the text
// speed with the menu, the layers redrawn on the work surface, and damaged values brought to
// ones the engine can work with.

#include <gtest/gtest.h>

#include "engine/game_modes.h"
#include "engine/music_requests.h"
#include "engine/music_states.h"
#include "resources/menu_resource.h"
#include "save_fixture.h"
#include "savedata/save_operations.h"
#include "support/surface_checks.h"

namespace mirune {
namespace {

using namespace test;

// 0xRRGGBB of a 24-bit surface pixel.
std::uint32_t pixel(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.at(x, y);
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

constexpr std::uint32_t blue = 0x0000F8, red = 0xF80000, green = 0x00F800;

struct RestoreTest : ::testing::Test {
    EngineHarness h;
    Engine& e = h.e();
    SaveFile file;

    void SetUp() override {
        h.write_game("*101-10\n\"hello\n\"second\n");
        write_bmp(h.dir, "bg1", 640, 480, [](int, int) { return blue; });
        write_bmp(h.dir, "chl", 100, 200, [](int, int) { return red; });
        write_bmp(h.dir, "chr", 100, 200, [](int, int) { return green; });
    }
    // Starts over `file` and loads slot k as the confirmation box does.
    void start_and_load(int k) {
        write_save(h, file);
        ASSERT_TRUE(h.start());
        ASSERT_TRUE(reread_save_file(e, k));
        restore_slot(e, k);
    }
};

TEST_F(RestoreTest, TheStoryStateComesBackAndTheRestStartsAfresh) {
    file.slots[4] = used_slot(4);
    file.slots[4].choice_limits[2] = {5, 6, 7, 8};  // a row nothing uses is kept as stored
    file.slots[4].choice_counts[2] = {1, 2, 3, 4};
    file.system.cg_seen[20] = 1;
    write_save(h, file);
    ASSERT_TRUE(h.start());
    // A story in progress, in the middle of a message, with a pending picture.
    e.story_flags[9] = 1;
    set_text(e.message_text[0], "old");
    e.skip_on = 1;
    e.wait_kind = wait::click;
    e.window_hidden = 3;
    e.pending_effect = 7;
    e.effect_code = 3;
    e.game_mode = mode::confirm_box;
    e.mode_step = 1;
    e.cg_seen[21] = 1;
    e.subject = 1;

    ASSERT_TRUE(reread_save_file(e, 4));
    restore_slot(e, 4);
    const SlotRecord& s = file.slots[4];
    EXPECT_EQ(e.script_pos, 4);
    EXPECT_EQ(e.subject, 2);
    EXPECT_EQ(e.text_speed, 1);
    EXPECT_EQ(std::string(e.speaker_name.data()), "\x83\x7e\x83\x8b\x83\x6c\x82\xa9");
    EXPECT_EQ(e.music_track, 7);
    EXPECT_EQ(e.music_loop, 1);
    EXPECT_EQ(e.music_state, music_state::on);
    // The saved track starts again from its beginning.
    EXPECT_EQ(e.music_request, music_request::restart);
    EXPECT_EQ(std::string(e.layer_names[0].data()), "bg1");
    EXPECT_EQ(std::string(e.layer_names[1].data()), "chl");
    EXPECT_EQ(std::string(e.layer_names[2].data()), "chr");
    EXPECT_EQ(e.layer_x, s.layer_x);
    EXPECT_EQ(e.layer_y, s.layer_y);
    EXPECT_EQ(e.question_set, 1);
    EXPECT_EQ(e.hovered_choice, 3);
    EXPECT_EQ(e.question_pos, 12);
    EXPECT_EQ(e.choice_limits, s.choice_limits);
    EXPECT_EQ(e.choice_counts, s.choice_counts);
    EXPECT_EQ(e.story_flags, s.story_flags);
    // What the reset leaves behind.
    EXPECT_EQ(e.message_text[0][0], 0);
    EXPECT_EQ(e.skip_on, 0);
    EXPECT_EQ(e.wait_kind, wait::none);
    EXPECT_EQ(e.window_hidden, 0);
    EXPECT_EQ(e.pending_effect, 0);
    EXPECT_EQ(e.effect_code, 0);
    EXPECT_EQ(e.game_mode, mode::story);
    EXPECT_EQ(e.mode_step, 0);
    // The picture-seen flags are this run's, not the file's.
    EXPECT_EQ(e.cg_seen[20], 1);
    EXPECT_EQ(e.cg_seen[21], 1);
    EXPECT_TRUE(h.platform.boxes.empty());
}

TEST_F(RestoreTest, TheSavedCommandRunsAgainWithTheNextPass) {
    ASSERT_TRUE(h.start());
    e.command_pos = 8;  // the second message, after "hello" CR LF
    ASSERT_TRUE(write_slot(e, 0, save_stamp_now(e)));
    ASSERT_TRUE(reread_save_file(e, 0));
    restore_slot(e, 0);
    h.pass();
    EXPECT_EQ(e.wait_kind, wait::click);
    EXPECT_EQ(std::string(e.message_text[0].data()), "second");
}

TEST_F(RestoreTest, AnEightByteSpeakerNameSurvivesASaveAndALoad) {
    ASSERT_TRUE(h.start());
    const std::string name = "\x83\x7e\x83\x8b\x83\x6c\x82\xa9";  // four full-width characters
    set_text(e.speaker_name, name);
    ASSERT_TRUE(write_slot(e, 6, save_stamp_now(e)));
    set_text(e.speaker_name, "other");
    ASSERT_TRUE(reread_save_file(e, 6));
    restore_slot(e, 6);
    EXPECT_EQ(std::string(e.speaker_name.data()), name);
    EXPECT_EQ(e.speaker_name[8], 0);
}

TEST_F(RestoreTest, ASlotSavedWithMusicOffLoadsStoppedAndTheMenuShowsMusicOff) {
    file.slots[2] = used_slot(2);
    file.slots[2].music_state = music_state::off;
    file.slots[2].text_speed = 1;
    start_and_load(2);
    EXPECT_EQ(e.music_state, music_state::off);
    EXPECT_EQ(e.music_request, music_request::stop);
    EXPECT_TRUE(h.platform.menu.is_checked(menu_command::music_off));
    EXPECT_FALSE(h.platform.menu.is_checked(menu_command::music_on));
    EXPECT_TRUE(h.platform.menu.is_checked(menu_command::high_speed));  // its text speed
    EXPECT_FALSE(h.platform.menu.is_checked(menu_command::normal_speed));
}

TEST_F(RestoreTest, ASlotSavedWithMusicOnRestartsItsTrackAndTheMenuFollows) {
    file.system.music_state = music_state::off;  // in this run
    file.slots[2] = used_slot(2);
    file.slots[2].music_state = music_state::on;
    file.slots[2].text_speed = 2;
    start_and_load(2);
    EXPECT_EQ(e.music_state, music_state::on);
    EXPECT_EQ(e.music_request, music_request::restart);
    EXPECT_TRUE(h.platform.menu.is_checked(menu_command::music_on));
    EXPECT_TRUE(h.platform.menu.is_checked(menu_command::normal_speed));
    // The poll plays the saved track from its start.
    h.run_for(300);
    EXPECT_EQ(h.platform.cd.playing_track(), 7);
}

TEST_F(RestoreTest, TheLayersAreRedrawnBackgroundFirstThenTheCharactersInOrder) {
    file.slots[1] = used_slot(1);
    file.slots[1].layer_x = {100, 150};  // the second character overlaps the first
    file.slots[1].layer_y = {50, 60};
    start_and_load(1);
    EXPECT_EQ(pixel(e.work_surface, 0, 0), blue);
    EXPECT_EQ(pixel(e.work_surface, 120, 100), red);
    EXPECT_EQ(pixel(e.work_surface, 160, 100), green);  // over the first
    EXPECT_EQ(pixel(e.work_surface, 249, 259), green);
    EXPECT_EQ(pixel(e.work_surface, 250, 259), blue);
    EXPECT_EQ(pixel(e.work_surface, 120, 55), red);    // above the second
    EXPECT_EQ(pixel(e.work_surface, 120, 250), blue);  // below the first
    EXPECT_EQ(pixel(e.screen_surface, 0, 0), 0u);      // the screen waits for the transition
}

TEST_F(RestoreTest, ABlackBackgroundBlackensBothSurfacesAndTheCharactersLieOverIt) {
    file.slots[5] = used_slot(5);
    file.slots[5].layer_names = {field_text<16>("BLACK"), field_text<16>("chl"), {}};
    file.slots[5].layer_x = {300, 0};
    file.slots[5].layer_y = {100, 0};
    write_save(h, file);
    ASSERT_TRUE(h.start());
    test::fill_rect(e.work_surface, {0, 0, 640, 480}, 0x77);
    test::fill_rect(e.screen_surface, {0, 0, 640, 480}, 0x77);
    ASSERT_TRUE(reread_save_file(e, 5));
    restore_slot(e, 5);
    EXPECT_EQ(pixel(e.work_surface, 299, 150), 0u);
    EXPECT_EQ(pixel(e.work_surface, 300, 100), red);
    EXPECT_EQ(pixel(e.work_surface, 399, 299), red);
    EXPECT_EQ(pixel(e.work_surface, 639, 479), 0u);
    for (auto [x, y] : {std::pair{0, 0}, {300, 100}, {639, 479}})
        EXPECT_EQ(pixel(e.screen_surface, x, y), 0u) << x << "," << y;
}

// Stored values that no run of the program writes, and the values they are brought to.
TEST_F(RestoreTest, DamagedValuesLoadAsTheNearestSoundOnes) {
    SlotRecord& s = file.slots[3];
    s = used_slot(3);
    s.command_pos = 2'000'000'000;
    s.subject = 9;
    s.text_speed = -4;
    s.speaker_name = field_text<9>("ABCDEFGHI");  // no terminator
    s.music_track = 44;
    s.music_loop = 5;
    s.music_state = 40;
    s.layer_names = {field_text<16>("0123456789abcdefXYZ"), field_text<16>("../chl"),
                     field_text<16>("/etc/passwd")};
    s.layer_x = {-2'000'000'000, 2'000'000'000};
    s.layer_y = {2'147'483'647, -2'147'483'647 - 1};
    s.question_set = 3;
    s.hovered_choice = -1;
    s.question_pos = -5;
    s.choice_limits[0] = {-3, 2, 0, 1};
    s.choice_counts[0] = {1, 9, 4, -2};
    s.story_flags[0] = 2;
    s.story_flags[1] = 0xFF;
    s.story_flags[2] = 1;
    start_and_load(3);

    EXPECT_EQ(e.script_pos, 599'999);
    EXPECT_EQ(e.subject, 3);
    EXPECT_EQ(e.text_speed, 0);
    EXPECT_EQ(std::string(e.speaker_name.data()), "ABCDEFGH");
    EXPECT_EQ(e.music_track, 19);
    EXPECT_EQ(e.music_loop, 0);
    EXPECT_EQ(e.music_state, music_state::off);
    EXPECT_EQ(e.music_request, music_request::stop);
    EXPECT_EQ(std::string(e.layer_names[0].data()), "0123456789abcde");
    EXPECT_EQ(e.layer_names[1][0], 0);  // a name that leaves the game folder names no picture
    EXPECT_EQ(e.layer_names[2][0], 0);
    EXPECT_EQ(e.layer_x, s.layer_x);  // any position draws, clipped to the surface
    EXPECT_EQ(e.layer_y, s.layer_y);
    EXPECT_EQ(e.question_set, 1);
    EXPECT_EQ(e.hovered_choice, 0);
    EXPECT_EQ(e.question_pos, 0);
    EXPECT_EQ(e.choice_limits[0], (std::array<std::int32_t, 4>{0, 2, 0, 1}));
    EXPECT_EQ(e.choice_counts[0], (std::array<std::int32_t, 4>{0, 2, 0, 0}));
    EXPECT_EQ(e.story_flags[0], 0);
    EXPECT_EQ(e.story_flags[1], 0);
    EXPECT_EQ(e.story_flags[2], 1);
    // The background that does not exist asks to retry; nothing else was loaded.
    ASSERT_EQ(h.platform.boxes.size(), 1u);
    EXPECT_EQ(h.platform.boxes[0].caption, "グラフィックロード失敗");

    // The story goes on at the end of the script image, where it stands still.
    h.run_for(1000);
    EXPECT_GE(e.script_pos, 599'999);
    EXPECT_LE(e.script_pos, 600'000);
}

}  // namespace
}  // namespace mirune
