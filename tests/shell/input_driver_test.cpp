/*
 * Checks that a text file of instructions can drive the engine without a desktop. parse_input_file
 * turns the text into InputLine entries or an error, and run_input_file plays those entries on the
 * headless platform, printing message boxes to a stream and writing pictures to a directory. The
 * run does the engine's start-up itself, so the tests only write the game files and do not call
 * start() first.
 */
#include "shell/input_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

// The stream is a temporary, so the file is flushed and closed before the path is returned for
// parsing. The name is fixed: a second call in the same directory replaces the first file.
std::filesystem::path write_input(const test::TempDir& dir, const std::string& text) {
    const auto path = dir / "input.txt";
    std::ofstream(path) << text;
    return path;
}

TEST(InputFile, BadLinesAreReportedWithTheirNumber) {
    test::TempDir dir;
    struct Case {
        const char* text;
        const char* expected;
    };
    // Comments and blank lines count towards the number: `click 1` stands third in its text and is
    // reported as :3:.
    for (Case c :
         {Case{"wait 10\nfly 3\n", ":2: unknown instruction 'fly'"},
          Case{"# comment\n\nclick 1\n", ":3: 'click' takes 2 argument(s)"},
          Case{"key Tab\n", ":1: unknown key 'Tab'"}, Case{"wait -5\n", ":1: expected a number"},
          Case{"answer maybe\n", ":1: unknown answer 'maybe'"},
          Case{"shot ../x.png\n", ":1: a screenshot name is a plain file name"}}) {
        std::vector<InputLine> lines;
        std::string error;
        EXPECT_FALSE(parse_input_file(write_input(dir, c.text), lines, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::vector<InputLine> lines;
    std::string error;
    EXPECT_FALSE(parse_input_file(dir / "absent.txt", lines, error));
}

TEST(InputFile, RunPrintsEveryMessageBoxAndEndsOnQuit) {
    EngineHarness h;
    h.write_game("*101-10\n");
    // Answers are queued ahead of the `close` that asks for them. The first is cancel, so the run
    // goes on to the second question.
    const auto path = write_input(
        h.dir, "answer cancel\nwait 500\nclose\nanswer ok\nclose\nwait 100\nshot never.png\n");
    std::vector<InputLine> lines;
    std::string error;
    ASSERT_TRUE(parse_input_file(path, lines, error)) << error;
    std::ostringstream out;
    EXPECT_EQ(run_input_file(h.e(), h.platform, lines, h.dir / "shots", out), 0);
    EXPECT_EQ(out.str(),
              "box 「ミルネ」終了 | 終了します。よろしいですか。 -> cancel\n"
              "box 「ミルネ」終了 | 終了します。よろしいですか。 -> ok\n");
    EXPECT_TRUE(h.e().quit);
    // The run ended at the quit: the line after it never ran.
    EXPECT_FALSE(std::filesystem::exists(h.dir / "shots" / "never.png"));
}

TEST(InputFile, WaitsMoveTheVirtualClockAndShotsArePictures) {
    EngineHarness h;
    h.write_game("*101-10\n");
    const auto path = write_input(h.dir, "wait 1500\nclick 100 200\nshot a.png\n");
    std::vector<InputLine> lines;
    std::string error;
    ASSERT_TRUE(parse_input_file(path, lines, error)) << error;
    std::ostringstream out;
    const std::uint32_t start = h.platform.now_ms();
    EXPECT_EQ(run_input_file(h.e(), h.platform, lines, h.dir / "shots", out), 0);
    // Exactly the wait: neither the click nor the shot may move the clock.
    EXPECT_EQ(h.platform.now_ms() - start, 1500u);
    EXPECT_EQ(h.platform.pointer().x, 100);
    EXPECT_EQ(h.platform.pointer().y, 200);
    const auto png = h.dir.read("shots/a.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
}

TEST(InputFile, AFailedStartUpRunsTheLinesToTheEndAndExitsWithOne) {
    EngineHarness h;
    h.write_game("*101-10\n");
    std::filesystem::remove(h.dir / "scene00.bdt");
    const auto path = write_input(h.dir, "wait 100\nshot never.png\n");
    std::vector<InputLine> lines;
    std::string error;
    ASSERT_TRUE(parse_input_file(path, lines, error)) << error;
    std::ostringstream out;
    EXPECT_EQ(run_input_file(h.e(), h.platform, lines, h.dir / "shots", out), 1);
    // The line break inside the box text is printed as a backslash and an n, which keeps each box
    // on one output line.
    EXPECT_EQ(out.str(),
              "box ゲーム開始不能 | シナリオファイルが読めません\\n終了します。 -> ok\n");
    // The window was taken down by the first pass, which ended the run.
    EXPECT_TRUE(h.e().quit);
    EXPECT_FALSE(std::filesystem::exists(h.dir / "shots" / "never.png"));
}

}  // namespace
}  // namespace mirune
