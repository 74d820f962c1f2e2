// The save file survives a program killed in the middle of a save, a power cut after it (every
// write is flushed before it counts), a full disk and whatever a crash left behind; and two
// programs never use it at the same moment.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <cstring>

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

constexpr const char* game = "*101-10\nab\n";

// A started game over a save file of 5,000 bytes: slot 0 used, and a tail beyond the records.
struct SavedGame {
    EngineHarness h;
    Engine& e = h.e();
    SaveFile file;
    Bytes before;

    SavedGame() {
        h.write_game(game);
        file.slots[0] = used_slot(500);
        file.system.cg_seen[9] = 1;
        before = encode_save_file(file);
        for (int i = 0; i < 336; ++i) before.push_back(static_cast<std::uint8_t>(i * 5 + 1));
        h.dir.write("mirune.sav", before);
        EXPECT_TRUE(h.start());
        fill_version(e, 1);
    }
    bool save() { return write_slot(e, 3, save_stamp_now(e)); }
    // The file holds slot 0 as before, the new slot 3 and the tail.
    void expect_saved() {
        const Bytes after = read_save(h);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_TRUE(std::equal(before.begin() + 4664, before.end(), after.begin() + 4664));
        const SaveFile now = decode_save_file(after);
        EXPECT_EQ(now.slots[0], file.slots[0]);
        EXPECT_EQ(now.slots[3].command_pos, 1111);
        EXPECT_EQ(now.system.cg_seen[9], 1);
    }
};

const std::vector<std::string> replace_calls = {"write temporary", "fsync temporary",
                                                "rename temporary mirune.sav", "fsync folder"};
const std::vector<std::string> in_place_calls = {"pwrite mirune.sav", "fsync mirune.sav"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The new file is on the disk before it takes the save file's name, and the name is on the
// disk before the write counts; bytes written in place are flushed too.
TEST(SaveFlushes, EveryWriteFlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
    struct Case {
        const char* what;
        std::function<void(SavedGame&, FileCallSpy&)> run;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a save", [](SavedGame& g, FileCallSpy&) { EXPECT_TRUE(g.save()); }, replace_calls},
        {"the seen flags",
         [](SavedGame& g, FileCallSpy&) {
             g.e.cg_seen[4] = 1;
             write_system_record(g.e, false);
         },
         replace_calls},
        {"the first run's new file",
         [](SavedGame& g, FileCallSpy&) {
             std::filesystem::remove(g.h.dir / "mirune.sav");
             EXPECT_TRUE(read_save_file(g.e));
         },
         replace_calls},
        {"a save on a full disk",
         [](SavedGame& g, FileCallSpy& disk) {
             disk.fail("write temporary", ENOSPC);
             EXPECT_TRUE(g.save());
         },
         joined({"write temporary"}, in_place_calls)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedGame g;
        FileCallSpy disk;
        c.run(g, disk);
        EXPECT_EQ(disk.calls, c.calls);
        EXPECT_TRUE(g.h.platform.boxes.empty());
    }
}

TEST(SaveFlushes, AWriteFlushOrRenameThatFailsIsToldAndLeavesNoTemporaryFile) {
    struct Case {
        std::vector<std::pair<std::string, int>> failures;
        bool file_changed;  // the new bytes are in the file, only not surely on the disk
    };
    const Case cases[] = {
        {{{"write temporary", EIO}}, false},
        {{{"fsync temporary", EIO}}, false},
        {{{"rename temporary mirune.sav", EIO}}, false},
        {{{"fsync folder", EIO}}, true},
        {{{"write temporary", ENOSPC}, {"pwrite mirune.sav", ENOSPC}}, false},
        {{{"write temporary", ENOSPC}, {"fsync mirune.sav", EIO}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures.back().first);
        SavedGame g;
        FileCallSpy disk;
        for (const auto& [call, error] : c.failures) disk.fail(call, error);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(g.save());
        const std::string told = testing::internal::GetCapturedStderr();
        expect_boxes(g.h.platform, {m5});
        EXPECT_NE(told.find(std::strerror(c.failures.back().second)), std::string::npos) << told;
        EXPECT_EQ(read_save(g.h) != g.before, c.file_changed);
        EXPECT_TRUE(temporary_files(g.h.dir).empty());
    }
}

// A disk with room for the records over the file's own bytes but not for a second copy: the
// save goes into the file where it lies.
TEST(SaveFullDisk, ASaveWithNoRoomForASecondCopyWritesTheRecordsInPlace) {
    for (const std::string call : {"write temporary", "fsync temporary"})
        for (const int error : {ENOSPC, EDQUOT}) {
            SCOPED_TRACE(call + ": " + std::strerror(error));
            SavedGame g;
            FileCallSpy disk;
            disk.fail(call, error);
            EXPECT_TRUE(g.save());
            EXPECT_TRUE(g.h.platform.boxes.empty());
            g.expect_saved();
            EXPECT_TRUE(temporary_files(g.h.dir).empty());
            EXPECT_EQ(std::vector(disk.calls.end() - 2, disk.calls.end()), in_place_calls);
        }
}

// Whatever lies under the name an earlier version used for its temporary file, or a crash
// left behind, saving goes on working and leaves it alone.
TEST(SaveDurability, ALeftoverInThePlaceOfATemporaryFileDoesNotStopASave) {
    namespace fs = std::filesystem;
    const char* kinds[] = {"folder", "link", "dangling link", "fifo", "file"};
    for (const std::string kind : kinds) {
        SCOPED_TRACE(kind);
        SavedGame g;
        const fs::path leftover = g.h.dir / "mirune.sav.tmp";
        g.h.dir.write("elsewhere", {1, 2, 3});
        if (kind == "folder") fs::create_directory(leftover);
        if (kind == "link") fs::create_symlink(g.h.dir / "elsewhere", leftover);
        if (kind == "dangling link") fs::create_symlink(g.h.dir / "nowhere", leftover);
        if (kind == "fifo") {
            ASSERT_EQ(mkfifo(leftover.c_str(), 0600), 0);
        }
        if (kind == "file") g.h.dir.write("mirune.sav.tmp", {4});
        const fs::file_type type = fs::symlink_status(leftover).type();

        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(without_waiting_for_ever([&] { return g.save() ? 0 : 1; }), 0) << round;
        g.expect_saved();
        EXPECT_EQ(fs::symlink_status(leftover).type(), type);
        EXPECT_EQ(g.h.dir.read("elsewhere"), (Bytes{1, 2, 3}));
        EXPECT_TRUE(temporary_files(g.h.dir).empty());
    }
}

// A write killed before its rename leaves its temporary file behind; the next save removes it,
// and leaves alone whatever else carries such a name.
TEST(SaveDurability, ASaveRemovesTheTemporaryFilesOfWritesKilledBeforeTheirRename) {
    namespace fs = std::filesystem;
    SavedGame g;
    const std::string killed_write = std::string(temporary_name_prefix) + "4242-0";
    const std::string folder = std::string(temporary_name_prefix) + "4242-1";
    const std::string link = std::string(temporary_name_prefix) + "4242-2";
    g.h.dir.write(killed_write, Bytes(save_file_bytes, 7));
    fs::create_directory(g.h.dir / folder);
    fs::create_symlink(g.h.dir / "nowhere", g.h.dir / link);

    ASSERT_TRUE(g.save());
    g.expect_saved();
    std::vector<std::string> left = temporary_files(g.h.dir);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{folder, link}));
}

}  // namespace
}  // namespace mirune
