// The save file in a folder that takes no new file (a shared install, a read-only folder with a
// writable save file in it): the save file is written where it lies. And every failure of the
// file tells its reason on standard error besides its box.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "save_fixture.h"
#include "savedata/save_operations.h"

namespace mirune {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr const char* game = "*101-10\nab\n";

// Runs `run` in a child process without the capabilities that let root past file permissions,
// so that a folder without write permission holds it back as it holds back everyone else.
// Gives what `run` returned, or -1 when the child did not end by itself.
int as_an_ordinary_user(const std::function<int()>& run) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        if (syscall(SYS_capget, &header, caps) != 0) _exit(255);
        caps[0].effective = caps[1].effective = 0;
        if (syscall(SYS_capset, &header, caps) != 0) _exit(255);
        _exit(run());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Takes the write permission of a folder away for as long as it lives.
struct ReadOnlyFolder {
    explicit ReadOnlyFolder(const fs::path& p) : path(p) {
        fs::permissions(path,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~ReadOnlyFolder() { fs::permissions(path, fs::perms::owner_write, fs::perm_options::add); }
    fs::path path;
};

TEST(SaveFolder, ASaveInAFolderWithoutWritePermissionGoesIntoTheWritableFile) {
    EngineHarness h;
    Engine& e = h.e();
    h.write_game(game);
    // A file whose tail lies beyond the 4,664 bytes of the records, with slot 0 used.
    SaveFile file;
    file.slots[0] = used_slot(500);
    Bytes before = encode_save_file(file);
    for (int i = 0; i < 100; ++i) before.push_back(static_cast<std::uint8_t>(i + 1));
    h.dir.write("mirune.sav", before);
    ASSERT_TRUE(h.start());

    enum Wrong { slot_result = 1, boxes = 2, no_folder_refusal = 4 };
    int wrong = 0;
    {
        ReadOnlyFolder folder(h.dir.path());
        wrong = as_an_ordinary_user([&] {
            int found = 0;
            // The folder really refuses new files to this process.
            const int probe = open((h.dir / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (probe >= 0 || errno != EACCES) found |= no_folder_refusal;
            e.command_pos = 321;
            e.subject = 3;
            e.cg_seen[7] = 1;
            if (!write_slot(e, 3, save_stamp_now(e))) found |= slot_result;
            e.skip_kind = 1;
            write_system_record(e, true);  // the settings at the end of the run
            if (!h.platform.boxes.empty()) found |= boxes;
            return found;
        });
    }
    ASSERT_GE(wrong, 0) << "the saving child did not end by itself";
    ASSERT_LT(wrong, 8) << "the saving child could not give up its capabilities";
    EXPECT_EQ(wrong & no_folder_refusal, 0) << "the folder took new files all the same";
    EXPECT_EQ(wrong & slot_result, 0) << "the save did not report success";
    EXPECT_EQ(wrong & boxes, 0) << "a message box was shown";

    const Bytes after = read_save(h);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin() + 4664, before.end(), after.begin() + 4664))
        << "the bytes beyond the records changed";
    const SaveFile now = decode_save_file(after);
    EXPECT_EQ(now.slots[0], file.slots[0]);
    EXPECT_EQ(now.slots[3].command_pos, 321);
    EXPECT_EQ(now.slots[3].subject, 3);
    EXPECT_EQ(now.system.cg_seen[7], 1);
    EXPECT_EQ(now.system.skip_kind, 1);
    EXPECT_TRUE(temporary_files(h.dir).empty());
}

struct ProblemCase {
    const char* what;
    bool has_file;  // a save file of zeros before the operation
    bool read_only_file;
    bool read_only_folder;
    const char* before;  // what the case puts in place of the file: "empty", "device link",
                         // "fifo" or "folder"
    std::function<void(Engine&)> run;
    std::vector<Answer> answers;
    std::vector<ExpectedBox> boxes;
    std::vector<std::string> lines;  // each after "mirune: <path of the save file>: "
};

TEST(SaveFolder, EveryFailureOfTheFileTellsItsReasonOnStandardErrorBesideItsBox) {
    // The outcome of each operation is checked elsewhere; here its messages count.
    const auto save = [](Engine& e) { static_cast<void>(write_slot(e, 3, save_stamp_now(e))); };
    const auto read_at_start = [](Engine& e) { static_cast<void>(read_save_file(e)); };
    const ProblemCase cases[] = {
        {"the first run", false, false, false, nullptr, read_at_start, {}, {}, {}},
        {"a save that succeeds", true, false, false, nullptr, save, {}, {}, {}},
        {"a read-only folder without a save file",
         false,
         false,
         true,
         nullptr,
         read_at_start,
         {},
         {m2},
         {"cannot create: Permission denied"}},
        {"a read-only save file, saving cancelled",
         true,
         true,
         false,
         nullptr,
         save,
         {Answer::cancel},
         {m3, m4},
         {"cannot open for writing: Permission denied"}},
        {"a read-only save file, saving anew",
         true,
         true,
         false,
         nullptr,
         save,
         {Answer::ok},
         {m3, m2},
         {"cannot open for writing: Permission denied", "cannot create: File exists"}},
        {"a read-only save file at the end of the run",
         true,
         true,
         false,
         nullptr,
         [](Engine& e) {
             e.save_file_read = true;  // as start-up left it
             write_system_record(e, true);
         },
         {},
         {},
         {"cannot open for writing: Permission denied"}},
        {"an empty save file at start-up",
         true,
         false,
         false,
         "empty",
         read_at_start,
         {},
         {m1},
         {"cannot read: the file is empty"}},
        {"loading after the file was deleted",
         false,
         false,
         false,
         nullptr,
         [](Engine& e) { static_cast<void>(reread_save_file(e, 0)); },
         {},
         {m6},
         {"cannot open for reading: No such file or directory"}},
        {"a link to a device in the file's place at start-up",
         false,
         false,
         false,
         "device link",
         read_at_start,
         {},
         {m2},
         {"cannot open for reading: not a regular file", "cannot create: File exists"}},
        {"a FIFO in the file's place, saving cancelled",
         false,
         false,
         false,
         "fifo",
         save,
         {Answer::cancel},
         {m3, m4},
         {"cannot open for writing: not a regular file"}},
        {"a folder in the file's place when loading",
         false,
         false,
         false,
         "folder",
         [](Engine& e) { static_cast<void>(reread_save_file(e, 0)); },
         {},
         {m6},
         {"cannot open for reading: not a regular file"}},
    };
    for (const ProblemCase& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h;
        Engine& e = h.e();
        h.write_game(game);
        if (c.has_file) write_save(h, SaveFile{});
        const std::string before = c.before ? c.before : "";
        if (before == "empty") h.dir.write("mirune.sav", {});
        if (before == "device link") fs::create_symlink("/dev/zero", h.dir / "mirune.sav");
        if (before == "fifo") {
            ASSERT_EQ(mkfifo((h.dir / "mirune.sav").c_str(), 0600), 0);
        }
        if (before == "folder") fs::create_directory(h.dir / "mirune.sav");
        e.save_image[21] = 1;  // slot 0 is used in memory, so that a load reads the file
        if (c.read_only_file)
            fs::permissions(h.dir / "mirune.sav", fs::perms::owner_read, fs::perm_options::replace);
        for (Answer a : c.answers) h.platform.queue_answer(a);

        testing::internal::CaptureStderr();
        int result = 0;
        {
            std::unique_ptr<ReadOnlyFolder> folder;
            if (c.read_only_folder) folder = std::make_unique<ReadOnlyFolder>(h.dir.path());
            result = as_an_ordinary_user([&] {
                c.run(e);
                // The boxes, exactly: 0 when they are right.
                const auto& shown = h.platform.boxes;
                if (shown.size() != c.boxes.size()) return 1;
                for (std::size_t i = 0; i < shown.size(); ++i)
                    if (shown[i].text != c.boxes[i].text || shown[i].caption != c.boxes[i].caption)
                        return 1;
                return 0;
            });
        }
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0) << "the boxes differ from those expected";
        std::string expected;
        const std::string path = (h.dir / "mirune.sav").string();
        for (const std::string& line : c.lines) expected += "mirune: " + path + ": " + line + "\n";
        EXPECT_EQ(told, expected);
    }
}

}  // namespace
}  // namespace mirune
