// The save file survives a program killed in the middle of a save, and two programs never use
// it at the same moment.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <random>

#include "save_fixture.h"
#include "savedata/save_file_access.h"
#include "savedata/save_operations.h"

namespace mirune {
namespace {

using namespace test;

// Two versions of the story state, different in every field a slot holds.
void fill_version(Engine& e, int v) {
    const char letter = v == 1 ? 'a' : 'b';
    e.command_pos = 1111 * v;
    e.subject = v;
    e.text_speed = v;
    set_text(e.speaker_name, std::string(8, char(letter - 32)));
    e.music_track = 10 + v;
    e.music_loop = v - 1;
    e.music_state = v - 1;
    for (auto& name : e.layer_names) set_text(name, std::string(15, letter));
    e.layer_x = {v, -v};
    e.layer_y = {2 * v, -2 * v};
    e.question_set = v - 1;
    e.hovered_choice = v;
    e.question_pos = 77 * v;
    for (auto& row : e.choice_limits) row.fill(v);
    for (auto& row : e.choice_counts) row.fill(v - 1);
    e.story_flags.fill(static_cast<std::uint8_t>(v - 1));
}

SlotRecord version_record(HeadlessPlatform& platform, const std::filesystem::path& dir, int v) {
    auto e = std::make_unique<Engine>(platform, dir);
    fill_version(*e, v);
    EXPECT_TRUE(write_slot(*e, 3, save_stamp_now(*e)));
    return decode_slot_record(std::span(e->save_image).subspan(3 * 424));
}

// A child process that saves slot 3 over and over, the two versions in turn, until it is killed.
[[noreturn]] void save_forever(const std::filesystem::path& dir) {
    HeadlessPlatform platform;
    auto e = std::make_unique<Engine>(platform, dir);
    if (!read_save_file(*e)) _exit(2);
    for (int i = 0;; ++i) {
        fill_version(*e, 1 + i % 2);
        if (!write_slot(*e, 3, save_stamp_now(*e))) _exit(3);
    }
}

TEST(SaveDurability, AKilledSaveLeavesTheOldFileOrTheNewOneNeverAMixture) {
    EngineHarness h;
    SaveFile file;
    file.slots[0] = used_slot(500);
    file.system.cg_seen[9] = 1;
    write_save(h, file);

    // What each version looks like in the file, made in a folder of its own.
    TempDir scratch;
    scratch.write("mirune.sav", encode_save_file(SaveFile{}));
    const SlotRecord versions[] = {file.slots[3], version_record(h.platform, scratch.path(), 1),
                                   version_record(h.platform, scratch.path(), 2)};

    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delay_us(0, 20000);
    int seen[3] = {};
    for (int round = 0; round < 300; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) save_forever(h.dir.path());
        usleep(static_cast<useconds_t>(delay_us(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself in round " << round;

        const Bytes bytes = read_save(h);
        ASSERT_EQ(bytes.size(), 4664u) << "round " << round;
        const SaveFile now = decode_save_file(bytes);
        ASSERT_EQ(now.slots[0], file.slots[0]) << "round " << round;
        ASSERT_EQ(now.system, file.system) << "round " << round;
        int which = -1;
        for (int v = 0; v < 3; ++v)
            if (now.slots[3] == versions[v]) which = v;
        ASSERT_NE(which, -1) << "slot 3 is a mixture after round " << round;
        ++seen[which];
    }
    // The kills came after both versions. A kill halfway through a write leaves no mixture
    // either; that a write which stops partway keeps the old file is shown by the save test
    // with a file-size limit.
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST(SaveDurability, ASaveWaitsWhileAnotherProgramHasTheFileOpen) {
    EngineHarness h;
    write_save(h, SaveFile{});
    const auto released = h.dir / "released";

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // another program: opens the file, keeps it a while, then closes it
        OpenSaveFile held;
        if (!held.open(h.dir.path(), SaveFileAccess::update)) _exit(2);
        const char go = 1;
        if (write(ready[1], &go, 1) != 1) _exit(3);
        usleep(200'000);
        std::ofstream(released) << "closed";
        held.close();
        _exit(0);
    }
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    fill_version(h.e(), 1);
    ASSERT_TRUE(write_slot(h.e(), 3, save_stamp_now(h.e())));
    EXPECT_TRUE(std::filesystem::exists(released)) << "the save did not wait for the other program";
    EXPECT_EQ(saved(h).slots[3].command_pos, 1111);

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
}  // namespace mirune
