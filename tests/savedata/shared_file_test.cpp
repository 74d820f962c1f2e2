// Two copies of the program on one game folder share its save file: each save replaces only
// the records it changes, so that neither copy loses what the other saved, and a picture seen
// by either stays seen.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "save_fixture.h"
#include "savedata/save_operations.h"

namespace mirune {
namespace {

using namespace test;

// A copy of the program as far as the save file goes: an engine of its own over the folder,
// started by reading the file.
struct Copy {
    explicit Copy(const std::filesystem::path& dir) : e(std::make_unique<Engine>(platform, dir)) {
        EXPECT_TRUE(read_save_file(*e));
    }
    bool save(int k, std::int32_t command_pos) {
        e->command_pos = command_pos;
        return write_slot(*e, k, save_stamp_now(*e));
    }
    HeadlessPlatform platform;
    std::unique_ptr<Engine> e;
};

SaveFile saved_in(const TempDir& dir) {
    return decode_save_file(dir.read("mirune.sav"));
}

TEST(SharedSaveFile, TwoCopiesSavingInTurnKeepEachOthersSlotsSeenFlagsAndSettings) {
    TempDir dir;
    Copy a(dir.path());
    Copy b(dir.path());
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(a.save(k, 100 + k));
        ASSERT_TRUE(b.save(k + 5, 200 + k));
    }
    a.e->cg_seen[3] = 1;
    write_system_record(*a.e, false);
    b.e->cg_seen[7] = 1;
    write_system_record(*b.e, false);

    SaveFile file = saved_in(dir);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(file.slots[k].command_pos, 100 + k) << k;
        EXPECT_EQ(file.slots[k + 5].command_pos, 200 + k) << k + 5;
    }
    EXPECT_EQ(file.system.cg_seen[3], 1);
    EXPECT_EQ(file.system.cg_seen[7], 1);
    // The copy in memory is what was written: the screens show the other copy's slots.
    EXPECT_EQ(Bytes(b.e->save_image.begin(), b.e->save_image.end()), encode_save_file(file));

    // Each copy's settings go in at its end; the other's slots and flags stay.
    b.e->skip_kind = 1;
    write_system_record(*b.e, true);
    a.e->fade_speed = 1;
    write_system_record(*a.e, true);
    file = saved_in(dir);
    EXPECT_EQ(file.system.fade_speed, 1);
    EXPECT_EQ(file.system.skip_kind, 0);  // the copy that ended last
    EXPECT_EQ(file.system.cg_seen[7], 1);
    EXPECT_EQ(file.slots[9].command_pos, 204);
    EXPECT_EQ(Bytes(a.e->save_image.begin(), a.e->save_image.end()), encode_save_file(file));
}

TEST(SharedSaveFile, TwoProgramsSavingAtTheSameTimeLoseNothing) {
    constexpr int rounds = 10;
    TempDir dir;
    dir.write("mirune.sav", encode_save_file(SaveFile{}));
    // Each program saves its own five slots, round after round, and sees a picture of its own
    // in every round.
    const auto program = [&](int first_slot, int first_picture) {
        Copy copy(dir.path());
        for (int round = 0; round < rounds; ++round) {
            for (int k = first_slot; k < first_slot + 5; ++k)
                if (!copy.save(k, round * 1000 + k)) return 1;
            copy.e->cg_seen[std::size_t(first_picture + round)] = 1;
            write_system_record(*copy.e, false);
        }
        return 0;
    };
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) _exit(program(5 * i, 50 * i));
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const SaveFile file = saved_in(dir);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(file.slots[k].command_pos, (rounds - 1) * 1000 + k) << "slot " << k;
    for (int round = 0; round < rounds; ++round) {
        EXPECT_EQ(file.system.cg_seen[std::size_t(round)], 1) << round;
        EXPECT_EQ(file.system.cg_seen[std::size_t(50 + round)], 1) << round;
    }
}

TEST(SharedSaveFile, ErasingAllDataErasesTheOtherCopysSavesToo) {
    TempDir dir;
    Bytes tail(200, 0x5A);
    Bytes start = encode_save_file(SaveFile{});
    start.insert(start.end(), tail.begin(), tail.end());
    dir.write("mirune.sav", start);
    Copy a(dir.path());
    Copy b(dir.path());
    ASSERT_TRUE(b.save(2, 22));
    b.e->cg_seen[5] = 1;
    write_system_record(*b.e, false);
    a.e->cg_seen[6] = 1;

    erase_save_data(*a.e);
    const Bytes after = dir.read("mirune.sav");
    ASSERT_EQ(after.size(), start.size());
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 4664), Bytes(4664, 0));
    EXPECT_EQ(Bytes(after.begin() + 4664, after.end()), tail);
    EXPECT_EQ(a.e->save_image, (std::array<std::uint8_t, 4664>{}));
    EXPECT_EQ(a.e->cg_seen, (std::array<std::uint8_t, 161>{}));
}

}  // namespace
}  // namespace mirune
