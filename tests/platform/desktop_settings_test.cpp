// The desktop's settings file: read back as written, each faulty line one complaint naming the
// file, the line and the key with the setting at its default, written whole or not at all, and
// the command line's values kept out of it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <iterator>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/desktop_settings.h"
#include "support/temp_dir.h"

namespace mirune {
namespace {

using test::TempDir;

// The stream is a temporary, closed at the end of the statement, so a read that follows sees all
// the bytes. An existing file is emptied first, which lets a test reuse one path.
void write_text(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, as the iterator then starts at its end.
std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Values chosen to be hard to carry through a text file: a negative x, a path with spaces, zeros
// that must not be taken for a missing value, and three different volumes, so that two of them
// swapped would show.
DesktopSettings all_changed() {
    DesktopSettings s;
    s.scale = 3;
    s.filter = PictureFilter::smooth;
    s.window = WindowPlace{-20, 35, 1300, 1002};
    s.maximized = true;
    s.display_mode = true;
    s.screenshots = "/tmp/shots with spaces/mirune";
    s.keep_sound_unfocused = true;
    s.volumes = {40, 0, 73};
    s.auto_base_ms = 2500;
    s.auto_per_character_ms = 0;
    s.skip_unread = true;
    return s;
}

TEST(DesktopSettingsFile, WhatIsWrittenReadsBackTheSame) {
    TempDir dir;
    // Both rounds share one folder, so the defaults go into a folder still to be made, and the
    // second write goes over the file of the first.
    for (const DesktopSettings& settings : {DesktopSettings{}, all_changed()}) {
        const auto file = dir / "mirune" / "settings.ini";  // the folder is made
        ASSERT_EQ(write_desktop_settings(file, settings), "");
        std::ostringstream errors;
        EXPECT_EQ(read_desktop_settings(file, errors), settings) << read_text(file);
        EXPECT_EQ(errors.str(), "");
    }
}

TEST(DesktopSettingsFile, AMissingFileIsTheDefaultsWithoutAWord) {
    TempDir dir;
    std::ostringstream errors;
    EXPECT_EQ(read_desktop_settings(dir / "none.ini", errors), DesktopSettings{});
    EXPECT_EQ(errors.str(), "");
}

TEST(DesktopSettingsFile, AFifoOrAFolderInTheFilesPlaceIsOneLineAndTheDefaults) {
    TempDir dir;
    // A plain blocking open of a fifo for reading waits for a writer, and none comes here: a
    // reader that did so would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.ini");
    for (const char* name : {"fifo.ini", "folder.ini"}) {
        SCOPED_TRACE(name);
        std::ostringstream errors;
        EXPECT_EQ(read_desktop_settings(dir / name, errors), DesktopSettings{});
        EXPECT_EQ(errors.str(), "mirune: cannot open " + (dir / name).string() +
                                    ": not a regular file; the desktop's settings stay at their "
                                    "defaults\n");
    }
}

// Each case: the file's text, what the reading gives (from the defaults) and the one line it
// says, or none.
TEST(DesktopSettingsFile, EachFaultyLineIsOneComplaintAndItsSettingStaysAtItsDefault) {
    struct Case {
        std::string text;
        DesktopSettings expected;
        // Compared as the beginning of what was said, so a case may stop before the end of the
        // message.
        std::string complaint;  // after "mirune: FILE:"; empty: nothing said
    };
    DesktopSettings music_40;
    music_40.volumes.music = 40;
    DesktopSettings scale_2;
    scale_2.scale = 2;
    DesktopSettings placed;
    placed.window = WindowPlace{10, 20, 800, 600};
    // 10000 and 0 are the ends of their ranges and must be accepted; the cases with 10001 and -5
    // lie just outside.
    DesktopSettings paced;
    paced.auto_base_ms = 10000;
    paced.auto_per_character_ms = 0;
    paced.skip_unread = true;
    const std::vector<Case> cases = {
        {"[sound]\nmusic = 40\n", music_40, ""},
        {"; a comment\n\n# another\n[sound]\nmusic=40 ; inline\n", music_40, ""},
        {"[sound]\nmusic = 140\n",
         {},
         "2: [sound] music = 140: takes a whole number from 0 to 100; it stays at its default "
         "(100)"},
        {"[sound]\nmusic = -1\n", {}, "2: [sound] music = -1: takes a whole number from 0 to 100"},
        {"[sound]\nmusic = loud\n", {}, "2: [sound] music = loud: takes a whole number"},
        {"[sound]\nmusic = 40\nvolume = 3\n", music_40,
         "3: [sound] volume: no such setting; the line is left out"},
        {"[window]\nmusic = 40\n", {}, "2: [window] music: no such setting"},
        {"[window]\nscale = 2\nthis is no setting\n", scale_2, "3: cannot read this line"},
        {"[window]\nscale = 2\n[sound\n", scale_2, "3: cannot read this line"},
        {"[window]\nscale = 17\n",
         {},
         "2: [window] scale = 17: takes a whole number from 0 to 16; it stays at its default (0)"},
        {"[window]\nfilter = blurry\n",
         {},
         "2: [window] filter = blurry: takes auto, nearest, sharp or smooth; it stays at its "
         "default (auto)"},
        {"[sound]\nkeep_unfocused = yes\n",
         {},
         "2: [sound] keep_unfocused = yes: takes true or false; it stays at its default (false)"},
        {"[window]\nx = 10\ny = 20\nwidth = 800\nheight = 600\n", placed, ""},
        {"[reading]\nauto_base_ms = 10000\nauto_per_character_ms = 0\nskip_unread = true\n", paced,
         ""},
        {"[reading]\nauto_base_ms = 10001\n",
         {},
         "2: [reading] auto_base_ms = 10001: takes a whole number from 0 to 10000; it stays at "
         "its default (1500)"},
        {"[reading]\nauto_per_character_ms = 1001\n",
         {},
         "2: [reading] auto_per_character_ms = 1001: takes a whole number from 0 to 1000; it "
         "stays at its default (60)"},
        {"[reading]\nauto_per_character_ms = -5\n",
         {},
         "2: [reading] auto_per_character_ms = -5: takes a whole number from 0 to 1000"},
        {"[reading]\nskip_unread = 1\n",
         {},
         "2: [reading] skip_unread = 1: takes true or false; it stays at its default (false)"},
        {"[sound]\nauto_base_ms = 100\n", {}, "2: [sound] auto_base_ms: no such setting"},
        // A place without its size is none, and says nothing: the file was only cut short.
        {"[window]\nx = 10\ny = 20\n", {}, ""},
        {"[window]\nx = 10\ny = 20\nwidth = 0\nheight = 600\n",
         {},
         "4: [window] width = 0: takes a whole number from 1 to 16384"},
        {"[window]\nscale = 2\n[sound]\nmusic = 40\nmusic = 400\n",
         [] {
             // The first music line sets 40; the second, 400, is out of range and is dropped, so
             // 40 stays rather than the default 100.
             DesktopSettings s;
             s.scale = 2;
             s.volumes.music = 40;
             return s;
         }(),
         "5: [sound] music = 400"},
        {"[window]\nfilter = " + std::string(400, 'x') + "\nscale = 2\n", scale_2,
         "2: the line is longer than"},
    };
    TempDir dir;
    const auto file = dir / "settings.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write_text(file, c.text);
        std::ostringstream errors;
        EXPECT_EQ(read_desktop_settings(file, errors), c.expected);
        if (c.complaint.empty()) {
            EXPECT_EQ(errors.str(), "");
        } else {
            const std::string said = errors.str();
            const std::string start = "mirune: " + file.string() + ":" + c.complaint;
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the text begins with the expected words.
            EXPECT_EQ(said.rfind(start, 0), 0u) << said;
            // One newline in all: a second complaint about the same file would fail here, even
            // when the first one matches.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

TEST(DesktopSettingsFile, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto file = dir / "settings.ini";
    write_text(file, "[sound]\nmusic = 5\nsomething = the reader wrote\n");
    // Gives the inode the path has at the moment of the call, so it serves both before and after
    // the write. Two files that exist at the same time on one file system cannot share a number,
    // so a new file renamed over the old one must show a different one.
    const auto old_inode = [&] {
        struct stat st {};
        stat(file.c_str(), &st);
        return st.st_ino;
    };
    const ino_t before = old_inode();
    ASSERT_EQ(write_desktop_settings(file, all_changed()), "");
    // A new file took the old one's name (a rename), rather than the old one rewritten in place.
    EXPECT_NE(old_inode(), before);
    std::ostringstream errors;
    EXPECT_EQ(read_desktop_settings(file, errors), all_changed());
    // The settings file is the one entry; a temporary file left beside it would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(DesktopSettingsFile, AWriteThatCannotReplaceTheFileSaysWhyAndLeavesNothingBehind) {
    TempDir dir;
    // A folder of that name, with something in it, cannot be renamed over.
    const auto file = dir / "settings.ini";
    std::filesystem::create_directory(file);
    write_text(file / "kept", "x");
    // The returned text is empty on success and otherwise the reason, which has to name the file.
    const std::string why = write_desktop_settings(file, all_changed());
    EXPECT_NE(why.find(file.string()), std::string::npos) << why;
    EXPECT_EQ(read_text(file / "kept"), "x");
    // The listing does not go into subfolders, so the folder in the way counts as one and the file
    // kept inside it is not counted.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(DesktopSettingsFile, OnlyWhatTheReaderChangedReplacesTheFilesValues) {
    DesktopSettings in_file;
    in_file.scale = 2;
    in_file.volumes.music = 30;
    in_file.filter = PictureFilter::sharp;
    // The command line asked for scale 4 and the smooth filter.
    DesktopSettings at_start = in_file;
    at_start.scale = 4;
    at_start.filter = PictureFilter::smooth;
    // The reader turned the music down and moved the window; scale and filter as they started.
    DesktopSettings now = at_start;
    now.volumes.music = 10;
    now.window = WindowPlace{5, 6, 700, 500};

    // Each setting is compared between the start and now. Scale is 4 in both, so the file's 2 is
    // kept; music went from 30 to 10, so 10 is written.
    const DesktopSettings written = changed_settings(in_file, at_start, now);
    EXPECT_EQ(written.scale, 2);
    EXPECT_EQ(written.filter, PictureFilter::sharp);
    EXPECT_EQ(written.volumes.music, 10);
    EXPECT_EQ(written.window, now.window);

    // A setting the command line changed and the reader changed again is the reader's.
    now.filter = PictureFilter::nearest;
    // The filter now differs from the smooth one it started with, so neither that nor the file's
    // sharp is written.
    EXPECT_EQ(changed_settings(in_file, at_start, now).filter, PictureFilter::nearest);
}

TEST(DesktopSettingsFile, AWindowMovedButNotResizedIsWrittenWithItsSize) {
    // A first run: the file knows no place; a window manager moved the window after it showed.
    const DesktopSettings in_file;
    DesktopSettings at_start;
    at_start.window = WindowPlace{320, 160, 640, 505};
    DesktopSettings now = at_start;
    // The place is optional; it may be reached into here because the copy from the start holds
    // one.
    now.window->x = 321;
    now.window->y = 169;
    // Only x and y differ from the start. Merged number by number, the file would get a position
    // without a size, which reads back as no place at all, so the window has to be taken as one
    // value.
    EXPECT_EQ(changed_settings(in_file, at_start, now).window, now.window);

    // Resized only, over a place the file had: the place stays whole too.
    DesktopSettings kept;
    kept.window = WindowPlace{10, 20, 800, 600};
    at_start.window = kept.window;
    now.window = WindowPlace{10, 20, 900, 700};
    // The reverse: x and y are unchanged and the size grew from 800 by 600 to 900 by 700.
    EXPECT_EQ(changed_settings(kept, at_start, now).window, now.window);
}

TEST(DesktopSettingsFile, TheFileLivesInTheConfigFolder) {
    // The environment belongs to the whole process, so both variables are put back at the end for
    // the tests that follow. The values are copied into strings because a later setenv may
    // invalidate the pointer getenv gave. The checks between are EXPECT, not ASSERT, so a failed
    // one still reaches the restoring.
    const std::string old_config =
        std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/conf", 1);
    setenv("HOME", "/home/reader", 1);
    EXPECT_EQ(default_settings_file(), "/conf/mirune/settings.ini");
    // A relative path does not count as a config folder; the result is the same as with the
    // variable unset, .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(default_settings_file(), "/home/reader/.config/mirune/settings.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(default_settings_file(), "/home/reader/.config/mirune/settings.ini");
    // Empty stands for a variable that was not set, so it is removed again rather than left behind
    // with an empty value.
    if (old_config.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", old_config.c_str(), 1);
    setenv("HOME", old_home.c_str(), 1);
}

}  // namespace
}  // namespace mirune
