// A story read from beginning to end on the headless backend: the messages revealed and
// clicked through, a choice taken, skipping, the window hidden and shown, and the transcript
// that an input file's run prints.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/game_modes.h"
#include "formats/save_records.h"
#include "formats/sjis.h"
#include "resources/menu_resource.h"
#include "shell/input_driver.h"
#include "support/engine_harness.h"
#include "support/sjis_text.h"

namespace mirune {
namespace {

using test::EngineHarness;

using test::sjis;

constexpr std::string_view story =
    "*101-10\n"
    "\"最初のメッセージです。\n"
    "!ミルネ\"二番目のメッセージ。\n"
    "QS2,1,1\n"
    "QP右へ行く,左へ行く\n"
    "QA1-1\n"
    "\"右へ行きました。\n"
    "G200\n"
    "QA2-1\n"
    "\"左へ行きました。\n"
    "*200\n"
    "@おわり\n";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the input file over the story and returns what the driver printed.
std::string run_input(EngineHarness& h, std::string_view input) {
    h.write_game(sjis(story));
    SaveFile settings;  // Normal Speed, chosen in an earlier run
    settings.system.text_speed = 2;
    h.dir.write("mirune.sav", encode_save_file(settings));
    const auto path = h.dir / "input.txt";
    std::ofstream(path) << input;
    const auto parsed = parse_input_file(path);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    const std::vector<InputLine>& lines = parsed.value;
    std::ostringstream out;
    run_input_file(h.e(), h.platform, lines, h.dir / "shots", out);
    return out.str();
}

TEST(Reading, AnInputFileRunPrintsWhatTheReaderWasShown) {
    for (int depth : {24, 16}) {
        HeadlessPlatform::Options options;
        options.desktop_depth = depth;
        EngineHarness h(options);
        const std::string out = run_input(h,
                                          "wait 1500\n"
                                          "click 300 200\n"
                                          "wait 1500\n"
                                          "click 300 200\n"
                                          "wait 500\n"
                                          "move 140 392\n"  // onto choice 2
                                          "wait 200\n"
                                          "click 140 392\n"
                                          "wait 1500\n"
                                          "click 300 200\n"
                                          "wait 1500\n");
        const std::vector<std::string> expected{
            "message [] 最初のメッセージです。", "message [ミルネ] 二番目のメッセージ。",
            "choices 1 右へ行く | 2 左へ行く",   "choice 2 左へ行く",
            "message [] 左へ行きました。",       "large [] おわり",
        };
        EXPECT_EQ(lines_of(out), expected) << depth;
        EXPECT_EQ(h.e().game_mode, mode::click_wait);  // waiting for a click after the large text
        EXPECT_EQ(h.e().wait_kind, wait::large_click);
    }
}

TEST(Reading, ClicksDuringTheRevealDoNotSkipTheText) {
    EngineHarness h;
    // A click during the reveal only speeds it up; the message still needs its own click.
    const std::string out = run_input(h, "wait 100\nclick 300 200\nwait 1500\n");
    EXPECT_EQ(lines_of(out), std::vector<std::string>{"message [] 最初のメッセージです。"});
    EXPECT_EQ(h.e().game_mode, mode::click_wait);
    EXPECT_EQ(h.e().wait_kind, wait::click);
}

TEST(Reading, TheSkipButtonRunsOnToTheChoiceList) {
    EngineHarness h;
    const std::string out = run_input(h, "wait 1500\nclick 150 336\nwait 1000\n");
    EXPECT_EQ(lines_of(out), (std::vector<std::string>{"message [] 最初のメッセージです。",
                                                       "message [ミルネ] 二番目のメッセージ。",
                                                       "choices 1 右へ行く | 2 左へ行く"}));
    EXPECT_EQ(h.e().wait_kind, wait::choice);
    EXPECT_EQ(h.e().skip_on, 0);  // Normal Skip stops at every choice list
}

TEST(Reading, HidingAndShowingTheWindowShowsTheSameMessage) {
    EngineHarness h;
    const std::string out = run_input(h,
                                      "wait 200\n"
                                      "rclick 300 200\n"  // hidden during the reveal
                                      "wait 1000\n"
                                      "rclick 300 200\n"  // shown again, all at once
                                      "wait 200\n");
    EXPECT_EQ(lines_of(out), std::vector<std::string>{"message [] 最初のメッセージです。"});
    EXPECT_EQ(h.e().window_hidden, 0);
    EXPECT_EQ(h.e().game_mode, mode::click_wait);  // the reveal ended at its next due pass
}

TEST(Reading, HighSpeedFromTheMenuShowsTheNextMessageAtOnce) {
    EngineHarness h;
    run_input(h, "wait 1500\nmenu 40015\nclick 300 200\nwait 5\n");
    Engine& e = h.e();
    EXPECT_EQ(e.text_speed, 1);
    EXPECT_TRUE(h.platform.menu.is_checked(menu_command::high_speed));
    EXPECT_EQ(e.game_mode, mode::click_wait);  // the second message is already whole in the window
    EXPECT_EQ(h.platform.transcript_lines.size(), 2u);
}

}  // namespace
}  // namespace mirune
