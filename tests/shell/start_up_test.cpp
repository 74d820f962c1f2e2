/*
 * Runs start-up on the headless platform over a small game written to a temporary folder, then
 * checks the engine's state, the window, the menu and the message boxes. A test shapes its case
 * first: the desktop through the harness options, missing or replaced files after write_game, and
 * queued answers before start(), because the questions are asked inside that call. When start()
 * gives true the engine stands at the first label. When it gives false the window's destruction is
 * only posted, so the failure tests go on to run_main_loop, which handles it and returns 0.
 */
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/game_modes.h"
#include "formats/scramble.h"
#include "resources/menu_resource.h"
#include "shell/main_loop.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

// A missing label index and a missing scenario give this same text, so the box does not tell which
// file failed; the terminal message does.
constexpr const char* scenario_text = "シナリオファイルが読めません\n終了します。";

// Sets the two options that the cases here vary; the others keep the platform's defaults.
HeadlessPlatform::Options desktop(int depth, int width = 1280) {
    HeadlessPlatform::Options o;
    o.desktop_depth = depth;
    o.screen_width = width;
    return o;
}

// The label line is not part of the script image, so the label stands for the offset of the byte
// after the preceding text: 'a', 'b', CR and LF take offsets 0 to 3, which puts 'c' at 4.
TEST(StartUp, ReachesTheFirstLabelWithThePicturesKept) {
    EngineHarness h;
    h.write_game("ab\n*101-10\ncd\n");
    ASSERT_TRUE(h.start());
    Engine& e = h.e();
    EXPECT_TRUE(h.platform.boxes.empty());
    EXPECT_EQ(e.script_pos, 4);  // after "ab" CR LF
    EXPECT_EQ(e.script_image[4], 'c');
    EXPECT_TRUE(h.platform.window_shown);
    EXPECT_EQ(e.display_bpp, 24);
    EXPECT_EQ(e.screen_surface.bits_per_pixel, 24);
    // The kept copies are the first bytes of each picture as loaded in this depth.
    EXPECT_EQ(BitmapInfoHeader::read(std::span(e.kept_frame).subspan(14, 40)).width, 520);
    // A bitmap's 40-byte info header follows its 14-byte file header, hence subspan(14, 40). The
    // harness writes these pictures with 16 bits, so a bit count of 24 shows that the kept bytes
    // were taken after the conversion to the display's depth, not straight from the file.
    EXPECT_EQ(BitmapInfoHeader::read(std::span(e.kept_frame).subspan(14, 40)).bit_count, 24);
    EXPECT_EQ(BitmapInfoHeader::read(std::span(e.kept_buttons).subspan(14, 40)).width, 80);
    EXPECT_EQ(BitmapInfoHeader::read(std::span(e.kept_preview).subspan(14, 40)).width, 160);
    // A first run's zero save file sets every setting to 0, the text speed too.
    EXPECT_EQ(e.text_speed, 0);
    EXPECT_EQ(e.skip_kind, 0);
    EXPECT_EQ(e.fade_speed, 0);
    EXPECT_EQ(e.full_screen, 0);
}

// Two screens on either side of the limit: at 1024 pixels the menu is attached and the window has
// a caption, at 640 the menu is hidden and the window is borderless and fitted to the screen. The
// check marks follow the zero settings of a first run.
TEST(StartUp, MenuAndWindowFollowTheScreenWidth) {
    EngineHarness wide(desktop(24, 1024));
    wide.write_game("*101-10\n");
    ASSERT_TRUE(wide.start());
    EXPECT_EQ(wide.e().menu_hidden, 0);
    EXPECT_TRUE(wide.platform.menu.attached);
    EXPECT_EQ(wide.platform.arrangement, Arrangement::captioned);
    EXPECT_TRUE(wide.platform.menu.is_checked(menu_command::normal_skip));
    EXPECT_TRUE(wide.platform.menu.is_checked(menu_command::music_on));
    EXPECT_FALSE(wide.platform.menu.is_checked(menu_command::eternal_skip));

    EngineHarness narrow(desktop(24, 640));
    narrow.write_game("*101-10\n");
    ASSERT_TRUE(narrow.start());
    EXPECT_EQ(narrow.e().menu_hidden, 1);
    EXPECT_FALSE(narrow.platform.menu.attached);
    EXPECT_EQ(narrow.platform.arrangement, Arrangement::borderless);
    EXPECT_GE(narrow.platform.fit_count, 1);
}

TEST(StartUp, LowDepthDesktopAsksBeforeTheWindowShows) {
    {
        EngineHarness h(desktop(8));
        h.write_game("*101-10\n");
        // Starts as true so that the check below also fails when the box never appears and the
        // handler never runs.
        bool shown_at_question = true;
        h.platform.on_message_box = [&](const HeadlessPlatform::BoxRecord&) {
            shown_at_question = h.platform.window_shown;
        };
        // The answer has to be waiting before start(), which asks the question and acts on the
        // reply before it returns.
        h.platform.queue_answer(Answer::no);
        EXPECT_FALSE(h.start());
        ASSERT_EQ(h.platform.boxes.size(), 1u);
        EXPECT_EQ(h.platform.boxes[0].text,
                  "画面モード256色以下では正常に動作しません。\n続けますか？");
        EXPECT_EQ(h.platform.boxes[0].caption, "画面モードチェック");
        EXPECT_EQ(h.platform.boxes[0].buttons, Buttons::yes_no);
        EXPECT_EQ(h.platform.boxes[0].icon, Icon::error);
        EXPECT_FALSE(shown_at_question);
        EXPECT_FALSE(h.platform.window_shown);
        // The program ends through the window's destruction, with exit code 0.
        EXPECT_EQ(run_main_loop(h.e()), 0);
        EXPECT_EQ(h.e().game_mode, mode::shutting_down);
    }
    {
        // With Yes the game goes on, but not at the desktop's depth: on 8 bits the surface and the
        // loaded picture are both 16-bit.
        EngineHarness h(desktop(8));
        h.write_game("*101-10\n");
        h.platform.queue_answer(Answer::yes);
        ASSERT_TRUE(h.start());
        EXPECT_TRUE(h.platform.window_shown);
        EXPECT_EQ(h.e().screen_surface.bits_per_pixel, 16);
        EXPECT_EQ(h.e().picture_header.bit_count, 16);
    }
}

// The index has to be tried before the scenario. A marker byte in the script image shows it: 0x55
// is still there after the failure, so the scenario was not read into the image.
TEST(StartUp, MissingLabelIndexFailsOnceWithoutOpeningTheScenario) {
    EngineHarness h;
    h.write_game("*101-10\nhello\n");
    std::filesystem::remove(h.dir / "indexw.dat");
    h.e().script_image[0] = 0x55;  // reading the scenario would clear this
    EXPECT_FALSE(h.start());
    ASSERT_EQ(h.platform.boxes.size(), 1u);
    EXPECT_EQ(h.platform.boxes[0].text, scenario_text);
    EXPECT_EQ(h.platform.boxes[0].caption, "ゲーム開始不能");
    EXPECT_EQ(h.platform.boxes[0].icon, Icon::error);
    EXPECT_EQ(h.e().script_image[0], 0x55);
    EXPECT_EQ(run_main_loop(h.e()), 0);
    // Still one box after the main loop: shutting down must not report the failure a second time.
    EXPECT_EQ(h.platform.boxes.size(), 1u);
}

// The counterpart of the test above: here the index is present and the scenario is gone.
TEST(StartUp, MissingScenarioFailsWithTheSameMessage) {
    EngineHarness h;
    h.write_game("*101-10\n");
    std::filesystem::remove(h.dir / "scene00.bdt");
    EXPECT_FALSE(h.start());
    ASSERT_EQ(h.platform.boxes.size(), 1u);
    EXPECT_EQ(h.platform.boxes[0].text, scenario_text);
    EXPECT_EQ(run_main_loop(h.e()), 0);
}

// The reader's save file, with all ten slots and the seen flags, is not touched by a start-up
// that fails before it was read: neither at the window's destruction nor after it. A scenario
// file that cannot be read is named on the terminal, with the reason.
TEST(StartUp, AFailedStartUpLeavesTheSaveFileAsItWasAndNamesTheFileThatFailed) {
    namespace fs = std::filesystem;
    // One way for start-up to fail. When file is nullptr, in_its_place and reason are nullptr too,
    // and the case fails through its depth instead.
    struct Case {
        const char* what;
        int depth;
        const char* file;          // the scenario file the case takes away, or nullptr
        const char* in_its_place;  // "nothing", "folder" or "dangling link"
        const char* reason;        // what the terminal says of it
    };
    const Case cases[] = {
        {"no label index", 24, "indexw.dat", "nothing", "No such file or directory"},
        {"no scenario", 24, "scene00.bdt", "nothing", "No such file or directory"},
        {"a folder for the scenario", 24, "scene00.bdt", "folder", "not a regular file"},
        {"a dangling link for the label index", 24, "indexw.dat", "dangling link",
         "No such file or directory"},
        {"the depth question answered No", 8, nullptr, nullptr, nullptr},
    };
    std::vector<std::uint8_t> reader_save(4664);
    // A pattern that a rewritten or zeroed file would not match: it runs 1, 8, 15 and so on, wraps
    // from 253 to 4 at index 37, and takes 256 different values before it repeats.
    for (std::size_t i = 0; i < reader_save.size(); ++i)
        reader_save[i] = static_cast<std::uint8_t>(i * 7 + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(desktop(c.depth));
        h.write_game("*101-10\nZ3\nab\n");
        h.dir.write("mirune.sav", reader_save);
        // The guard also protects the comparisons inside, since a std::string must not be built
        // from nullptr.
        if (c.file) {
            // The file goes first, because a folder or a link cannot be made under a name still in
            // use. "nothing" needs no further step.
            fs::remove(h.dir / c.file);
            if (std::string(c.in_its_place) == "folder") fs::create_directory(h.dir / c.file);
            // The link's target is never made, so opening the link fails as a missing file does,
            // although the name itself is in the folder.
            if (std::string(c.in_its_place) == "dangling link")
                fs::create_symlink(h.dir / "nowhere", h.dir / c.file);
        }
        h.platform.queue_answer(Answer::no);

        // The capture covers the main loop as well as start-up, so a message printed while the
        // window is destroyed would also show up in the comparison.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(h.start());
        EXPECT_EQ(run_main_loop(h.e()), 0);
        const std::string told = testing::internal::GetCapturedStderr();

        EXPECT_EQ(h.dir.read("mirune.sav"), reader_save);
        // The whole output is compared, so one line is expected for a file that failed and nothing
        // at all after the answer No.
        const std::string expected = c.file ? "mirune: " + (h.dir / c.file).string() +
                                                  ": cannot open for reading: " + c.reason + "\n"
                                            : "";
        EXPECT_EQ(told, expected);
    }
}

// A missing picture is not fatal, unlike a missing scenario: Cancel ends the retries and start-up
// still succeeds with the window shown. The box names the picture without its extension.
TEST(StartUp, MissingKeptPictureAsksAndGoesOn) {
    EngineHarness h;
    h.write_game("*101-10\n");
    std::filesystem::remove(h.dir / "pmeswinl.BBM");
    h.platform.queue_answer(Answer::cancel);
    ASSERT_TRUE(h.start());
    ASSERT_EQ(h.platform.boxes.size(), 1u);
    EXPECT_EQ(h.platform.boxes[0].text, "ＣＧ読み込みに失敗しました。リトライします。\n(pmeswinl)");
    EXPECT_TRUE(h.platform.window_shown);
}

}  // namespace
}  // namespace mirune
