// The save file on disk: the first run, short and long files, the settings and picture-seen
// flags at start-up, writing slots and the system record, re-reading before a load, and every
// failure with its message.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <numeric>

#include "engine/music_states.h"
#include "formats/little_endian.h"
#include "resources/menu_resource.h"
#include "save_fixture.h"
#include "savedata/save_operations.h"

namespace mirune {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr const char* game = "*101-10\nab\n";

// SetUp writes the script but no save file, so a test puts its own file in the folder before
// start(), or leaves it out to get a first run. The reference `e` is initialised from `h`, so `h`
// must stay declared before it.
struct SaveTest : ::testing::Test {
    EngineHarness h;
    Engine& e = h.e();
    void SetUp() override { h.write_game(game); }
    // ASSERT_TRUE returns from this helper alone when it fails; the calling test's body still goes
    // on after it.
    void start() { ASSERT_TRUE(h.start()); }
};

TEST_F(SaveTest, FirstRunCreatesAZeroFileAndTakesItsSettings) {
    start();
    EXPECT_TRUE(h.platform.boxes.empty());
    // The size is eleven records of 424 bytes: ten slots take bytes 0 to 4,239 and the system
    // record starts at 4,240.
    EXPECT_EQ(read_save(h), Bytes(4664, 0));
    EXPECT_EQ(e.save_image, (std::array<std::uint8_t, 4664>{}));
    EXPECT_EQ(e.text_speed, 0);  // neither menu choice, as a zero file gives
    EXPECT_EQ(e.skip_kind, 0);
    EXPECT_EQ(e.fade_speed, 0);
    EXPECT_EQ(e.full_screen, 0);
    EXPECT_EQ(e.music_state, music_state::on);
    EXPECT_EQ(e.cg_seen, (std::array<std::uint8_t, 161>{}));
    EXPECT_TRUE(temporary_files(h.dir).empty());
}

// read_save_file is called directly instead of start(), so that its own result is what gets
// checked.
TEST_F(SaveTest, StartUpFailsWhenTheFileCanNeitherBeReadNorCreated) {
    fs::create_directory(h.dir / "mirune.sav");  // there, but no file to read
    EXPECT_FALSE(read_save_file(e));
    expect_boxes(h.platform, {m2});
}

TEST_F(SaveTest, StartUpFailsWhenTheNewFileCannotBeWritten) {
    FileCallSpy disk;
    disk.fail("write temporary", ENOSPC);  // no room even for the first copy
    EXPECT_FALSE(read_save_file(e));
    expect_boxes(h.platform, {m2});
    // The bytes of a new file go to a temporary name first, so a failed write must leave neither
    // the real name nor the temporary one behind.
    EXPECT_FALSE(fs::exists(h.dir / "mirune.sav"));
    EXPECT_TRUE(temporary_files(h.dir).empty());
}

// A file of zero bytes is handled differently from a missing one: it gets a box and is not filled,
// while a missing file is created without a word.
TEST_F(SaveTest, AnEmptyFileIsToldAndStartUpGoesOnWithTheZeroCopy) {
    h.dir.write("mirune.sav", {});
    start();
    expect_boxes(h.platform, {m1});
    EXPECT_EQ(e.text_speed, 0);
    EXPECT_EQ(read_save(h).size(), 0u);  // reading never writes
}

TEST_F(SaveTest, AShortFileIsReadAsFarAsItGoes) {
    Bytes bytes(100);
    // The bytes run from 1 to 100, so none of those read is zero and the zero remainder from byte
    // 100 on can be told apart from them.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    h.dir.write("mirune.sav", bytes);
    start();
    EXPECT_TRUE(h.platform.boxes.empty());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), e.save_image.begin()));
    EXPECT_TRUE(
        std::all_of(e.save_image.begin() + 100, e.save_image.end(), [](auto b) { return b == 0; }));
}

TEST_F(SaveTest, ALongerFileKeepsItsBytesBeyondTheSaveAfterEveryWrite) {
    Bytes bytes = encode_save_file(SaveFile{});
    // 336 bytes bring the file to 5,000. The values change from byte to byte, so a tail that was
    // shifted, cut or zeroed would not compare equal.
    for (int i = 0; i < 336; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    const Bytes tail(bytes.begin() + 4664, bytes.end());
    h.dir.write("mirune.sav", bytes);
    start();

    ASSERT_TRUE(write_slot(e, 4, save_stamp_now(e)));
    Bytes now = read_save(h);
    ASSERT_EQ(now.size(), 5000u);
    EXPECT_TRUE(std::equal(e.save_image.begin(), e.save_image.end(), now.begin()));
    EXPECT_EQ(Bytes(now.begin() + 4664, now.end()), tail);

    write_system_record(e, true);
    now = read_save(h);
    ASSERT_EQ(now.size(), 5000u);
    EXPECT_EQ(Bytes(now.begin() + 4664, now.end()), tail);
}

TEST_F(SaveTest, OnlyASeenByteOfOneMeansSeenAndTheNextWriteStoresTheOthersAsZero) {
    SaveFile file;
    file.system.cg_seen[3] = 2;
    file.system.cg_seen[4] = 1;
    file.system.cg_seen[5] = 0xFF;
    write_save(h, file);
    start();
    EXPECT_EQ(e.cg_seen[3], 0);
    EXPECT_EQ(e.cg_seen[4], 1);
    EXPECT_EQ(e.cg_seen[5], 0);
    // No flag was set in this run, yet the file is written: its stored 2 and 0xFF differ from the
    // zeros the engine took for them.
    write_system_record(e, false);
    const SaveFile after = saved(h);
    EXPECT_EQ(after.system.cg_seen[3], 0);
    EXPECT_EQ(after.system.cg_seen[4], 1);
    EXPECT_EQ(after.system.cg_seen[5], 0);
}

// Settings as stored, and stored values out of their range brought to the nearest one.
TEST_F(SaveTest, StartUpTakesTheStoredSettings) {
    // Each row gives five stored values and then the five the engine should hold after start-up,
    // both in the same order of settings. A stored full display of 1 has its own test, because it
    // also switches the display.
    struct Case {
        std::int32_t full_screen, skip_kind, text_speed, fade_speed, music_state;
        std::int32_t want_full, want_skip, want_speed, want_fade, want_music;
    };
    // The fifth row shows the rule: -5 rises to 0, 7 falls to 1, 9 to 2 and 3 to 1, while music
    // state 40 is nearer to 2 (38 away) than to 99 (59 away) and so becomes off. In the next row
    // 70 is nearer to 99, which gives music on here because this machine can play it.
    const Case cases[] = {
        {0, 1, 2, 1, 2, /**/ 0, 1, 2, 1, music_state::off},
        {0, 0, 1, 0, 0, /**/ 0, 0, 1, 0, music_state::on},
        {0, 0, 1, 0, 1, /**/ 0, 0, 1, 0, music_state::playing},
        {0, 0, 2, 0, 99, /**/ 0, 0, 2, 0, music_state::on},  // this machine has music
        {-5, 7, 9, 3, 40, /**/ 0, 1, 2, 1, music_state::off},
        // 99 is nearest: music where it can play
        {0, -1, -3, -9, 70, /**/ 0, 0, 0, 0, music_state::on},
        {0, 0, 2, 0, -8, /**/ 0, 0, 2, 0, music_state::on},
    };
    for (const Case& c : cases) {
        // The save file is read at start-up, so each row needs a harness of its own with its own
        // game folder; the fixture's is not started here.
        EngineHarness one;
        one.write_game(game);
        SaveFile file;
        file.system.full_screen = c.full_screen;
        file.system.skip_kind = c.skip_kind;
        file.system.text_speed = c.text_speed;
        file.system.fade_speed = c.fade_speed;
        file.system.music_state = c.music_state;
        write_save(one, file);
        ASSERT_TRUE(one.start());
        Engine& got = one.e();
        SCOPED_TRACE(testing::Message()
                     << "stored " << c.full_screen << " " << c.skip_kind << " " << c.text_speed
                     << " " << c.fade_speed << " " << c.music_state);
        EXPECT_EQ(got.full_screen, c.want_full);
        EXPECT_EQ(got.skip_kind, c.want_skip);
        EXPECT_EQ(got.text_speed, c.want_speed);
        EXPECT_EQ(got.fade_speed, c.want_fade);
        EXPECT_EQ(got.music_state, c.want_music);
        // The menu's check marks follow the settings taken.
        const MenuModel& menu = one.platform.menu;
        EXPECT_EQ(menu.is_checked(menu_command::normal_display), c.want_full == 0);
        EXPECT_EQ(menu.is_checked(menu_command::normal_skip), c.want_skip == 0);
        // Only speed 2 checks the normal item. The row that ends up with speed 0 expects it
        // unchecked, just as the one with speed 1 does.
        EXPECT_EQ(menu.is_checked(menu_command::normal_speed), c.want_speed == 2);
        EXPECT_EQ(menu.is_checked(menu_command::normal_fade), c.want_fade == 0);
        EXPECT_EQ(menu.is_checked(menu_command::music_off),
                  c.want_music == music_state::off || c.want_music == music_state::unavailable);
    }
}

TEST_F(SaveTest, AStoredFullDisplaySwitchesTheDisplayOnAWideScreenOnly) {
    SaveFile file;
    file.system.full_screen = 1;
    write_save(h, file);
    start();
    EXPECT_EQ(e.full_screen, 1);
    EXPECT_TRUE(h.platform.display_switched);
    EXPECT_EQ(e.menu_hidden, 0);  // the menu-bar poll takes the bar away later

    // The same file on a screen 640 wide: the setting is still taken as 1, but the display is left
    // alone.
    HeadlessPlatform::Options narrow;
    narrow.screen_width = 640;
    EngineHarness small(narrow);
    small.write_game(game);
    write_save(small, file);
    ASSERT_TRUE(small.start());
    EXPECT_EQ(small.e().full_screen, 1);
    EXPECT_FALSE(small.platform.display_switched);
}

TEST_F(SaveTest, AStoredMusicStateGivesWayToAMachineWithoutMusic) {
    EngineHarness silent;
    // The drive has to be gone before start(), because start-up decides there whether the stored
    // state can be kept.
    silent.platform.cd.has_drive = false;
    silent.write_game(game);
    SaveFile file;
    file.system.music_state = music_state::on;
    write_save(silent, file);
    ASSERT_TRUE(silent.start());
    EXPECT_EQ(silent.e().music_state, music_state::unavailable);
}

// Gives the story fields values that differ from a zero record, so a field left out of a save
// shows up in the comparison. The position goes into command_pos, which a save stores, not into
// script_pos, which a load sets. The picture-seen flag at the end belongs to the system record,
// not to the slot.
void fill_story_state(Engine& e) {
    e.command_pos = 2;
    e.subject = 3;
    e.text_speed = 1;
    // Two bytes to a character make eight, which with the terminator fill the record's nine-byte
    // field exactly.
    set_text(e.speaker_name, "\x83\x7e\x83\x8b\x83\x6c\x82\xa9");  // four full-width characters
    e.music_track = 12;
    e.music_loop = 1;
    e.music_state = music_state::playing;
    set_text(e.layer_names[0], "bg");
    set_text(e.layer_names[1], "left");
    set_text(e.layer_names[2], "right");
    e.layer_x = {10, 330};
    e.layer_y = {20, 40};
    e.question_set = 1;
    e.hovered_choice = 2;
    e.question_pos = 1;
    e.choice_limits[0] = {1, 2, 0, 0};
    e.choice_counts[0] = {1, 1, 0, 0};
    e.choice_limits[3][3] = 9;
    e.story_flags[7] = 1;
    e.story_flags[160] = 1;
    e.cg_seen[11] = 1;
}

TEST_F(SaveTest, WriteSlotStoresTheStoryStateInItsRecordAndTheSeenFlags) {
    SaveFile file;
    file.slots[9].unused_41 = {1, 2, 3};  // bytes no operation writes
    file.slots[9].unused_421 = {4, 5, 6};
    file.system.skip_kind = 1;
    file.system.unused_56[0] = 9;
    write_save(h, file);
    start();
    fill_story_state(e);
    e.skip_kind = 0;  // a setting changed in this run
    // A fixed clock makes the stamp predictable: a two-digit year, and the five seconds dropped,
    // giving "03/01/02 03:04".
    h.platform.clock_of_day = LocalTime{2003, 1, 2, 3, 4, 5};

    ASSERT_TRUE(write_slot(e, 9, save_stamp_now(e)));
    EXPECT_TRUE(h.platform.boxes.empty());
    const Bytes bytes = read_save(h);
    ASSERT_EQ(bytes.size(), 4664u);
    // After a successful save the copy in memory and the file agree byte for byte.
    EXPECT_TRUE(std::equal(e.save_image.begin(), e.save_image.end(), bytes.begin()));
    // Slot 10 on the screens is record 9 at byte 3,816.
    EXPECT_EQ(read_u32(&bytes[3816]), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[3816 + 21])), "03/01/02 03:04");
    // The stamp's 14 characters take bytes 21 to 34 of the record; the rest of the field, up to
    // the unused bytes at 41, must be zero and hold no leftovers.
    for (int i = 35; i < 41; ++i) EXPECT_EQ(bytes[3816 + std::size_t(i)], 0) << i;

    const SaveFile after = decode_save_file(bytes);
    const SlotRecord& s = after.slots[9];
    EXPECT_EQ(s.subject, 3);
    EXPECT_EQ(s.text_speed, 1);
    EXPECT_EQ(s.speaker_name, field_text<9>("\x83\x7e\x83\x8b\x83\x6c\x82\xa9"));
    EXPECT_EQ(s.music_track, 12);
    EXPECT_EQ(s.music_loop, 1);
    EXPECT_EQ(s.music_state, music_state::playing);
    EXPECT_EQ(s.layer_names[0], field_text<16>("bg"));
    EXPECT_EQ(s.layer_names[1], field_text<16>("left"));
    EXPECT_EQ(s.layer_names[2], field_text<16>("right"));
    EXPECT_EQ(s.layer_x, (std::array<std::int32_t, 2>{10, 330}));
    EXPECT_EQ(s.layer_y, (std::array<std::int32_t, 2>{20, 40}));
    EXPECT_EQ(s.question_set, 1);
    EXPECT_EQ(s.hovered_choice, 2);
    EXPECT_EQ(s.question_pos, 1);
    EXPECT_EQ(s.choice_limits, e.choice_limits);
    EXPECT_EQ(s.choice_counts, e.choice_counts);
    EXPECT_EQ(s.story_flags, e.story_flags);
    EXPECT_EQ(s.unused_41, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(s.unused_421, (std::array<std::uint8_t, 3>{4, 5, 6}));
    // The seen flags go in with every write; the settings stay as they were read.
    EXPECT_EQ(after.system.cg_seen[11], 1);
    EXPECT_EQ(after.system.skip_kind, 1);
    EXPECT_EQ(after.system.unused_56[0], 9);
    for (int k = 0; k < 9; ++k) EXPECT_FALSE(after.slots[k].used()) << k;
}

TEST_F(SaveTest, WriteSystemRecordStoresTheSettingsOnlyWhenAsked) {
    start();
    e.full_screen = 1;
    e.skip_kind = 1;
    e.text_speed = 2;
    e.fade_speed = 1;
    e.music_state = music_state::off;
    e.cg_seen[0] = 1;
    write_system_record(e, false);
    SaveFile after = saved(h);
    EXPECT_EQ(after.system.cg_seen[0], 1);
    // Comparing the whole record with one that has just this flag set catches any of the five
    // changed settings slipping into the file when they were not asked for.
    EXPECT_EQ(after.system, [] {
        SystemRecord s;
        s.cg_seen[0] = 1;
        return s;
    }());

    write_system_record(e, true);
    after = saved(h);
    EXPECT_EQ(after.system.full_screen, 1);
    EXPECT_EQ(after.system.skip_kind, 1);
    EXPECT_EQ(after.system.text_speed, 2);
    EXPECT_EQ(after.system.fade_speed, 1);
    EXPECT_EQ(after.system.music_state, music_state::off);
    EXPECT_EQ(after.system.cg_seen[0], 1);
}

// A script that sets one seen flag over and over, without waiting, writes the file once.
TEST_F(SaveTest, AFlagOrSettingsAlreadyStoredLeaveTheFileUntouched) {
    // Z5 sets seen flag 5 and the jump goes back to the label, so the 300 passes below run the
    // same command again and again.
    h.write_game("*101-10\nZ5\nG101-10\n");
    start();
    // The spy starts after start-up, so the creation of the file is not among the calls it counts.
    // A write ends with a rename onto the real name, which is why counting renames counts writes.
    FileCallSpy disk;
    h.pass(300);
    EXPECT_EQ(saved(h).system.cg_seen[5], 1);
    EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "rename temporary mirune.sav"), 1);

    disk.calls.clear();
    write_system_record(e, true);  // the settings as start-up took them
    // Unchanged settings cause no file call at all; the changed skip setting below shows that the
    // silence comes from the comparison and not from a call that does nothing.
    EXPECT_TRUE(disk.calls.empty());
    e.skip_kind = 1;
    write_system_record(e, true);
    EXPECT_EQ(saved(h).system.skip_kind, 1);
    EXPECT_FALSE(disk.calls.empty());
}

TEST_F(SaveTest, AFifoInTheFilesPlaceIsRefusedWithoutWaitingOnIt) {
    ASSERT_EQ(mkfifo((h.dir / "mirune.sav").c_str(), 0600), 0);
    // One bit for each fault, so a single number carries them all: 5, for example, means that
    // start-up succeeded and the boxes were wrong.
    enum Wrong { started = 1, loaded = 2, boxes = 4 };
    const int wrong = without_waiting_for_ever([this] {
        int found = 0;
        if (read_save_file(e)) found |= started;  // neither read nor made anew
        // Byte 21 is the first of slot 0's stamp. A slot with an empty stamp is refused without a
        // box, so the check for m6 below needs it set.
        e.save_image[21] = 1;                     // slot 0 used in memory
        if (reread_save_file(e, 0)) found |= loaded;
        const auto& shown = h.platform.boxes;
        // The size is tested first, so the two indexed reads happen only when both boxes exist.
        if (shown.size() != 2 || shown[0].text != m2.text || shown[1].text != m6.text)
            found |= boxes;
        return found;
    });
    EXPECT_EQ(wrong, 0) << "-1: it waited on the FIFO";
}

// Unlike write_slot, which asks whether to make the file again, the system record is dropped
// quietly when the file is gone.
TEST_F(SaveTest, WriteSystemRecordNeitherCreatesAFileNorSaysAWord) {
    start();
    fs::remove(h.dir / "mirune.sav");
    e.cg_seen[1] = 1;
    write_system_record(e, true);
    EXPECT_FALSE(fs::exists(h.dir / "mirune.sav"));
    EXPECT_TRUE(h.platform.boxes.empty());
    // 4,240 is the start of the system record, 260 the offset of its seen flags and 1 the flag set
    // above.
    EXPECT_EQ(e.save_image[4240 + 260 + 1], 0);  // the copy is not touched either
}

TEST_F(SaveTest, SavingAfterTheFileWasDeletedRecreatesItFromMemoryOnOk) {
    SaveFile file;
    file.slots[1] = used_slot(111);
    file.slots[6] = used_slot(666);
    write_save(h, file);
    start();
    fs::remove(h.dir / "mirune.sav");
    fill_story_state(e);

    // The answer must be queued before the save, because the box is shown and answered inside
    // write_slot.
    h.platform.queue_answer(Answer::ok);
    ASSERT_TRUE(write_slot(e, 2, save_stamp_now(e)));
    expect_boxes(h.platform, {m3});
    const SaveFile after = saved(h);
    // Slots 1 and 6 were on disk only in the deleted file, so they can come back only from the
    // copy read at start-up.
    EXPECT_EQ(after.slots[1], file.slots[1]);
    EXPECT_EQ(after.slots[6], file.slots[6]);
    EXPECT_TRUE(after.slots[2].used());
    EXPECT_EQ(after.slots[2].command_pos, 2);
    EXPECT_EQ(after.system.cg_seen[11], 1);
}

TEST_F(SaveTest, SavingAfterTheFileWasDeletedStopsOnCancel) {
    start();
    fs::remove(h.dir / "mirune.sav");
    h.platform.queue_answer(Answer::cancel);
    EXPECT_FALSE(write_slot(e, 2, save_stamp_now(e)));
    expect_boxes(h.platform, {m3, m4});
    EXPECT_FALSE(fs::exists(h.dir / "mirune.sav"));
}

TEST_F(SaveTest, SavingWhenTheFileCanNeitherBeOpenedNorCreatedSaysSo) {
    start();
    fs::remove(h.dir / "mirune.sav");
    // A directory under the file's name makes both the opening and the creation after OK fail,
    // hence m3 followed by m2.
    fs::create_directory(h.dir / "mirune.sav");
    h.platform.queue_answer(Answer::ok);
    EXPECT_FALSE(write_slot(e, 0, save_stamp_now(e)));
    expect_boxes(h.platform, {m3, m2});
    // The slot is filled only once there is a file to write to; a write that fails later does
    // leave it filled, as the file-size test below expects.
    EXPECT_EQ(e.save_image[21], 0);  // nothing filled
}

// Runs `run` in a child process whose files may not grow past `limit` bytes: the write that would
// pass it fails (SIGXFSZ is ignored), whatever file it goes to. Gives what `run` returned, or -1
// when the child did not end by itself.
int with_file_size_limit(rlim_t limit, const std::function<int()>& run) {
    // The child works on its own copy of the engine, so nothing it changes in memory reaches the
    // parent. What comes back is the exit status and whatever was done to files on disk.
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // By default this signal ends the process. Ignored, it lets the write return an error that
        // the save code can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit files{limit, limit};
        // 255 reports that the limit could not be set, so `run` should return small values that
        // cannot be mistaken for it.
        if (setrlimit(RLIMIT_FSIZE, &files) != 0) _exit(255);
        // _exit skips the exit handlers and the flushing of output buffers copied from the parent,
        // which would otherwise be printed twice.
        _exit(run());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(SaveTest, AFailedWriteIsToldAndLeavesTheOldFileWhileTheSlotStaysFilledInMemory) {
    SaveFile file;
    file.slots[0] = used_slot(5);
    write_save(h, file);
    start();
    const Bytes before = read_save(h);
    // The save stops after 2,000 of its 4,664 bytes.
    enum Wrong { result = 1, boxes = 2, slot = 4 };
    const int wrong = with_file_size_limit(2000, [this] {
        fill_story_state(e);
        int found = 0;
        if (write_slot(e, 3, save_stamp_now(e))) found |= result;
        const auto& shown = h.platform.boxes;
        // The box is compared field by field and reported as a bit, since a gtest failure recorded
        // in the child would not count in the parent.
        if (shown.size() != 1 || shown[0].text != m5.text || shown[0].caption != m5.caption ||
            shown[0].buttons != m5.buttons || shown[0].icon != m5.icon)
            found |= boxes;
        // 424 * 3 + 21 = 1,293 is the first stamp byte of slot 3, which is zero while the slot is
        // empty.
        if (e.save_image[424 * 3 + 21] == 0) found |= slot;
        return found;
    });
    // These two checks must come before the bits are read: -1 and 255 both have the three low bits
    // set and would look like three separate faults.
    ASSERT_GE(wrong, 0) << "the saving child did not end by itself";
    ASSERT_LT(wrong, 8) << "no file-size limit for the saving child";
    EXPECT_EQ(wrong & result, 0) << "the failed save did not report its failure";
    EXPECT_EQ(wrong & boxes, 0) << "the failed save did not show M5, and only M5";
    EXPECT_EQ(wrong & slot, 0) << "the slot record in memory was not filled";
    EXPECT_EQ(read_save(h), before);  // byte for byte
}

TEST_F(SaveTest, RereadBeforeALoadTakesTheWholeFileAgain) {
    SaveFile file;
    file.slots[4] = used_slot(44);
    write_save(h, file);
    start();
    // Another slot changed on disk since start-up, and the settings there too.
    file.slots[8] = used_slot(88);
    file.system.skip_kind = 1;
    write_save(h, file);
    EXPECT_TRUE(reread_save_file(e, 4));
    EXPECT_TRUE(h.platform.boxes.empty());
    // The slot asked for is 4, but slot 8 and the stored skip setting must have arrived in the
    // copy too.
    EXPECT_EQ(decode_save_file(e.save_image), file);
    EXPECT_EQ(e.skip_kind, 0);  // the settings in the engine are not touched
}

TEST_F(SaveTest, RereadRefusesAnEmptySlotWithoutAWord) {
    SaveFile file;
    file.slots[4] = used_slot(44);
    file.slots[4].save_stamp = {};  // data, but an empty stamp: the slot is empty
    write_save(h, file);
    start();
    EXPECT_FALSE(reread_save_file(e, 4));
    EXPECT_TRUE(h.platform.boxes.empty());
}

TEST_F(SaveTest, RereadTellsAMissingOrEmptyFileAndLeavesTheCopy) {
    SaveFile file;
    file.slots[4] = used_slot(44);
    write_save(h, file);
    start();
    const auto copy = e.save_image;

    fs::remove(h.dir / "mirune.sav");
    EXPECT_FALSE(reread_save_file(e, 4));
    expect_boxes(h.platform, {m6});

    h.dir.write("mirune.sav", {});
    EXPECT_FALSE(reread_save_file(e, 4));
    // The first attempt's m6 box is still in the list, so this check begins at index 1.
    expect_boxes(h.platform, {m7}, 1);
    // Neither failure may clear the copy, or the slots would be lost from memory as well as from
    // disk.
    EXPECT_EQ(e.save_image, copy);
}

}  // namespace
}  // namespace mirune
