// The reader's folders that the program writes to: the screenshots folder, and the save
// folder where the game's folder cannot be written.

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/user_folders.h"
#include "support/temp_dir.h"

namespace mirune {
namespace {

// Sets (or with nullopt unsets) an environment variable for one test and puts it back after.
class ScopedVariable {
  public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // not survive setenv. An empty old_ means the variable was not set, which the destructor
    // restores by unsetting it. The name is kept as a pointer, so it must outlive the object; the
    // tests pass literals.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back a second time, perhaps after another change.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// An empty or relative XDG_PICTURES_DIR counts as not set, and the folder then falls back to
// Pictures under HOME. With neither variable the result is an empty path, not a folder relative to
// the current one.
TEST(UserFolders, ScreenshotsGoToThePicturesFolderElseUnderHome) {
    struct Case {
        std::optional<std::string> pictures, home;
        std::string folder;
    };
    const Case cases[] = {
        {"/srv/reader/Bilder", "/home/reader", "/srv/reader/Bilder/mirune"},
        {std::nullopt, "/home/reader", "/home/reader/Pictures/mirune"},
        {"", "/home/reader", "/home/reader/Pictures/mirune"},
        {"relative/pictures", "/home/reader",
         "/home/reader/Pictures/mirune"},  // not absolute: not used
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Both variables are set in every pass, also to "unset", so the environment of the person
        // running the tests cannot change the result.
        ScopedVariable pictures("XDG_PICTURES_DIR", c.pictures);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(default_screenshots_folder().string(), c.folder);
    }
}

// The same rule as for the screenshots, with .local/share under HOME as the fallback and an empty
// path when both variables are missing.
TEST(UserFolders, TheDemosDataGoToTheDataHomeElseUnderHome) {
    struct Case {
        std::optional<std::string> data, home;
        std::string folder;
    };
    const Case cases[] = {
        {"/srv/reader/data", "/home/reader", "/srv/reader/data/mirune/demo"},
        {std::nullopt, "/home/reader", "/home/reader/.local/share/mirune/demo"},
        {"relative/data", "/home/reader",
         "/home/reader/.local/share/mirune/demo"},  // not absolute: not used
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ScopedVariable data("XDG_DATA_HOME", c.data);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(demo_data_folder().string(), c.folder);
    }
}

namespace fs = std::filesystem;
using test::TempDir;

// Runs `run` in a child process without the capabilities that let root past file permissions,
// so that a folder without write permission holds it back as it holds back everyone else.
// Gives what `run` wrote, or "(child failed)".
std::string as_an_ordinary_user(const std::function<std::string()>& run) {
    int out[2];
    if (pipe(out) != 0) return "(child failed)";
    // The rights are dropped in a child so that the test process keeps its own. The child inherits
    // the variables set by ScopedVariable, and what it does to the files stays visible to the
    // parent.
    const pid_t child = fork();
    if (child < 0) return "(child failed)";
    if (child == 0) {
        close(out[0]);
        // Pid 0 means the caller itself. Version 3 of the interface splits the capabilities over
        // two 32-bit parts, so caps needs two elements.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        if (syscall(SYS_capget, &header, caps) != 0) _exit(1);
        // Clearing the effective sets is enough, since these are what the kernel consults in
        // permission checks. The permitted sets go back as they were read.
        caps[0].effective = caps[1].effective = 0;
        if (syscall(SYS_capset, &header, caps) != 0) _exit(1);
        const std::string said = run();
        const bool written = write(out[1], said.data(), said.size()) == ssize_t(said.size());
        // _exit ends the child here. Returning instead would carry on the test in a second
        // process, whose TempDir destructor would delete the folder while the parent still uses
        // it. A short write counts as failure.
        _exit(written ? 0 : 1);
    }
    // The parent must close its copy of the write end, or the loop below would never see the end
    // of the pipe.
    close(out[1]);
    std::string said;
    char buffer[4096];
    // Reading up to the end comes before waitpid, so a child with more output than the pipe holds
    // is not left blocked while the parent waits for it.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    // A child that was killed or gave a non-zero code yields the failure text, even if part of its
    // output arrived.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(child failed)";
    return said;
}

// A game folder of its own name inside a test's folder, with or without a save file, and with
// or without the write permission of it and of its file.
struct GameFolder {
    // The order matters: the file is written before its own permission is taken away, and the
    // folder's goes last, because nothing can be made in a read-only folder. That folder keeps
    // read and execute permission, so a file in it can still be reached. file_writable has no
    // effect without a file. lexically_normal removes the "." of the default `under`, so that the
    // path compares equal as text.
    GameFolder(const TempDir& dir, bool with_file, bool folder_writable, bool file_writable,
               const std::string& under = ".", std::vector<std::uint8_t> save = {1, 2, 3, 4})
        : path((dir / under / "The Game").lexically_normal()) {
        fs::create_directories(path);
        if (with_file) {
            dir.write(under + "/The Game/mirune.sav", save);
            if (!file_writable)
                fs::permissions(path / "mirune.sav", fs::perms::owner_read,
                                fs::perm_options::replace);
        }
        if (!folder_writable)
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec,
                            fs::perm_options::replace);
    }
    // Gives the folder its write permission back so that TempDir can empty it. A GameFolder
    // therefore has to be declared after its TempDir, to be destroyed first.
    ~GameFolder() { fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace); }
    fs::path path;
};

// The choice as "FOLDER|NOTE", made without root's rights.
std::string choice_of(const fs::path& game, const fs::path& asked = {}) {
    return as_an_ordinary_user([&] {
        const SaveFolderChoice choice = choose_save_folder(game, asked);
        return choice.folder.string() + "|" + choice.note;
    });
}

// In these four cases the game's own folder is chosen without a note. The third shows that a
// writable file is enough in a read-only folder, the fourth that a read-only file does not send
// the save elsewhere while the folder is writable.
TEST(SaveFolderChoice, TheGamesFolderWhereverItsSaveFileCanBeWrittenOrMade) {
    struct Case {
        const char* what;
        bool with_file, folder_writable, file_writable;
    };
    const Case cases[] = {
        {"writable folder without a file", false, true, true},
        {"writable folder with its file", true, true, true},
        {"read-only folder with a writable file: the file is written where it lies", true, false,
         true},
        {"writable folder with a read-only file: as always", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Points to a folder that does not exist, so the last check can show that nothing was made
        // in the data home.
        ScopedVariable data("XDG_DATA_HOME", (dir / "data").string());
        GameFolder game(dir, c.with_file, c.folder_writable, c.file_writable);
        EXPECT_EQ(choice_of(game.path), game.path.string() + "|");
        EXPECT_FALSE(fs::exists(dir / "data"));
    }
}

TEST(SaveFolderChoice, AReadOnlyFolderWithoutAFileSendsItToTheDataHomeAndSaysSo) {
    for (const bool xdg : {true, false}) {
        SCOPED_TRACE(xdg);
        TempDir dir;
        ScopedVariable data(
            "XDG_DATA_HOME",
            xdg ? std::optional<std::string>((dir / "data").string()) : std::nullopt);
        // HOME is set in both passes. In the first XDG_DATA_HOME takes precedence over it; in the
        // second it is the fallback, and it keeps the test out of the real home folder.
        ScopedVariable home("HOME", (dir / "home").string());
        GameFolder game(dir, false, false, false);
        const fs::path kept = xdg ? dir / "data" / "mirune" / "The Game"
                                  : dir / "home" / ".local" / "share" / "mirune" / "The Game";
        EXPECT_EQ(choice_of(game.path),
                  kept.string() + "|mirune: the game folder " + game.path.string() +
                      " cannot be written; the save file is kept in " + kept.string());
        EXPECT_TRUE(fs::is_directory(kept));
        EXPECT_FALSE(fs::exists(kept / "mirune.sav"));  // the game makes it as on a first run
    }
}

TEST(SaveFolderChoice, AReadOnlyFileOfAReadOnlyFolderIsCopiedThereFirstAndOnlyOnce) {
    TempDir dir;
    ScopedVariable data("XDG_DATA_HOME", (dir / "data").string());
    // The folder and the file are both read-only, so the save can be written neither in place nor
    // anew.
    GameFolder game(dir, true, false, false);
    const fs::path kept = dir / "data" / "mirune" / "The Game";
    const std::string cannot = kept.string() + "|mirune: the game folder " + game.path.string() +
                               " cannot be written; the save file is kept in " + kept.string();
    EXPECT_EQ(choice_of(game.path),
              cannot + ", where the game folder's mirune.sav was copied first");
    EXPECT_EQ(dir.read("data/mirune/The Game/mirune.sav"), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    // The source has read permission alone, so the copy must gain the write permission, or the
    // game could not save to it.
    EXPECT_EQ(fs::status(kept / "mirune.sav").permissions() & fs::perms::owner_write,
              fs::perms::owner_write);

    // The next run finds its own file there, written since, and keeps it.
    dir.write("data/mirune/The Game/mirune.sav", {9, 9});
    // The note no longer speaks of a copy, and the bytes 9, 9 remain: a second copy would have
    // brought back 1, 2, 3, 4 and lost the reader's progress.
    EXPECT_EQ(choice_of(game.path), cannot);
    EXPECT_EQ(dir.read("data/mirune/The Game/mirune.sav"), (std::vector<std::uint8_t>{9, 9}));
}

// The three games share the folder name "The Game" under different parents. Their saves differ
// ({1, 1}, {2, 2} and none), so a mix-up would show in the bytes.
TEST(SaveFolderChoice, ReadOnlyGamesOfOneFolderNameEachKeepAFolderOfTheirOwn) {
    TempDir dir;
    ScopedVariable data("XDG_DATA_HOME", (dir / "data").string());
    GameFolder first(dir, true, false, false, "one", {1, 1});
    GameFolder second(dir, true, false, false, "two", {2, 2});
    GameFolder third(dir, false, false, false, "three");
    const fs::path base = dir / "data" / "mirune";
    const auto kept_in = [](const GameFolder& game, const fs::path& kept) {
        return kept.string() + "|mirune: the game folder " + game.path.string() +
               " cannot be written; the save file is kept in " + kept.string();
    };
    const std::string copied = ", where the game folder's mirune.sav was copied first";

    // The first keeps the documented place; the others get places of their own, and each
    // finds its own again in later runs.
    EXPECT_EQ(choice_of(first.path), kept_in(first, base / "The Game") + copied);
    EXPECT_EQ(choice_of(second.path), kept_in(second, base / "The Game-2") + copied);
    EXPECT_EQ(choice_of(third.path), kept_in(third, base / "The Game-3"));
    // The later runs come in the reverse order, second before first, so a place given by order of
    // arrival would fail here.
    EXPECT_EQ(choice_of(second.path), kept_in(second, base / "The Game-2"));
    EXPECT_EQ(choice_of(first.path), kept_in(first, base / "The Game"));
    EXPECT_EQ(dir.read("data/mirune/The Game/mirune.sav"), (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(dir.read("data/mirune/The Game-2/mirune.sav"), (std::vector<std::uint8_t>{2, 2}));
    EXPECT_FALSE(fs::exists(base / "The Game-3" / "mirune.sav"));
}

// The folder made here holds a save file and nothing that says which game it belongs to. The first
// game to come takes it over with its bytes {7}, though it has no save file of its own; the second
// then gets "The Game-2" and a copy of its own file.
TEST(SaveFolderChoice, AFolderMadeBeforeFoldersNamedTheirGameGoesToTheFirstGameThatComes) {
    TempDir dir;
    ScopedVariable data("XDG_DATA_HOME", (dir / "data").string());
    fs::create_directories(dir / "data" / "mirune" / "The Game");
    dir.write("data/mirune/The Game/mirune.sav", {7});
    GameFolder first(dir, false, false, false, "one");
    GameFolder second(dir, true, false, false, "two", {2});
    const fs::path base = dir / "data" / "mirune";
    // The "|" after the name matters: without it, "The Game-2" would also pass as starting with
    // "The Game".
    EXPECT_TRUE(choice_of(first.path).starts_with((base / "The Game").string() + "|"));
    EXPECT_TRUE(choice_of(second.path).starts_with((base / "The Game-2").string() + "|"));
    EXPECT_EQ(dir.read("data/mirune/The Game/mirune.sav"), (std::vector<std::uint8_t>{7}));
    EXPECT_EQ(dir.read("data/mirune/The Game-2/mirune.sav"), (std::vector<std::uint8_t>{2}));
}

TEST(SaveFolderChoice, SaveDirIsUsedAsGivenAndMadeWhenMissing) {
    TempDir dir;
    ScopedVariable data("XDG_DATA_HOME", (dir / "data").string());
    // The folder asked for wins whether or not the game's folder can be written. The second pass
    // also finds it already made by the first.
    for (const bool folder_writable : {true, false}) {
        SCOPED_TRACE(folder_writable);
        GameFolder game(dir, true, folder_writable, folder_writable);
        EXPECT_EQ(choice_of(game.path, dir / "saves" / "mine"),
                  (dir / "saves" / "mine").string() + "|");
        EXPECT_TRUE(fs::is_directory(dir / "saves" / "mine"));
        EXPECT_FALSE(fs::exists(dir / "saves" / "mine" / "mirune.sav"));  // nothing copied
        EXPECT_FALSE(fs::exists(dir / "data"));
    }
    // A file where the folder would go: said, and the save operations then tell their own failures.
    dir.write("taken", {1});
    // "taken" is a file, so no folder can be made below it. The choice still gives the folder
    // asked for, with the reason in the note; the test compares just the start, because the
    // system's own wording follows.
    const std::string said = choice_of(dir.path(), dir / "taken" / "saves");
    EXPECT_TRUE(said.starts_with((dir / "taken" / "saves").string() +
                                 "|mirune: " + (dir / "taken" / "saves").string() +
                                 ": cannot make the save folder: "))
        << said;
}

}  // namespace
}  // namespace mirune
