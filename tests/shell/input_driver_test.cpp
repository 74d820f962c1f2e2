/*
 * Plays text files of input lines against the engine and checks what comes of it: the parser's
 * error texts, the boxes printed, the exit value, the virtual clock and the screenshots written.
 * Most tests write a file into a temporary directory, parse it, and hand the lines to
 * run_input_file with a stream that collects the output. The run does the engine's start-up
 * itself, so those tests only write a game first. One test passes its own game object instead, to
 * count and bound the passes. The last one uses no input file and looks at the clock when the
 * first message appears.
 */
#include "shell/input_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shell/main_loop.h"
#include "shell/route_driver.h"
#include "shell/start_up.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is handed to the parser.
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
    for (Case c :
         {Case{"wait 10\nfly 3\n", ":2: unknown instruction 'fly'"},
          Case{"# comment\n\nclick 1\n", ":3: 'click' takes 2 argument(s)"},
          Case{"key F9\n", ":1: unknown key 'F9'"}, Case{"pad z\n", ":1: unknown pad button 'z'"},
          // The skip key is held and let go, never pressed alone.
          Case{"key Ctrl\n", ":1: unknown key 'Ctrl'"},
          Case{"paddown\n", ":1: 'paddown' takes 1 argument(s)"},
          Case{"wait -5\n", ":1: expected a number"},
          Case{"answer maybe\n", ":1: unknown answer 'maybe'"},
          Case{"shot ../x.png\n", ":1: a screenshot name is a plain file name"}}) {
        // Each case overwrites the same input.txt, so it must be parsed before the next one is
        // written.
        const auto parsed = parse_input_file(write_input(dir, c.text));
        EXPECT_FALSE(parsed.ok()) << c.text;
        EXPECT_NE(parsed.error.find(c.expected), std::string::npos) << parsed.error;
    }
    EXPECT_NE(parse_input_file(dir / "absent.txt").error.find("cannot be read"), std::string::npos);
}

TEST(InputFile, RunPrintsEveryMessageBoxAndEndsOnQuit) {
    EngineHarness h;
    h.write_game("*101-10\n");
    // An answer has to be queued before the close that raises the box. The first box takes cancel
    // and the run goes on; the second takes ok, which quits with two lines still to run.
    const auto path = write_input(
        h.dir, "answer cancel\nwait 500\nclose\nanswer ok\nclose\nwait 100\nshot never.png\n");
    const auto parsed = parse_input_file(path);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const std::vector<InputLine>& lines = parsed.value;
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
    const auto parsed = parse_input_file(path);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const std::vector<InputLine>& lines = parsed.value;
    std::ostringstream out;
    const std::uint32_t start = h.platform.now_ms();
    EXPECT_EQ(run_input_file(h.e(), h.platform, lines, h.dir / "shots", out), 0);
    // The whole run takes exactly the 1500 ms of its one wait, so start-up, the click and the shot
    // add nothing to the clock.
    EXPECT_EQ(h.platform.now_ms() - start, 1500u);
    EXPECT_EQ(h.platform.pointer().x, 100);
    EXPECT_EQ(h.platform.pointer().y, 200);
    const auto png = h.dir.read("shots/a.png");
    // An ASSERT, since the bytes are indexed below. A PNG file opens with an 8-byte signature that
    // has the letters P, N, G at offsets 1 to 3.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
}

TEST(InputFile, AFailedStartUpRunsTheLinesToTheEndAndExitsWithOne) {
    EngineHarness h;
    h.write_game("*101-10\n");
    // Taken away after write_game, so that start-up fails when it reads the scenario.
    std::filesystem::remove(h.dir / "scene00.bdt");
    const auto path = write_input(h.dir, "wait 100\nshot never.png\n");
    const auto parsed = parse_input_file(path);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const std::vector<InputLine>& lines = parsed.value;
    std::ostringstream out;
    EXPECT_EQ(run_input_file(h.e(), h.platform, lines, h.dir / "shots", out), 1);
    // No answer line was given, and the box is reported as answered with ok. The expected text
    // holds a backslash and an n, not a line break, so a box keeps to one line of output.
    EXPECT_EQ(out.str(),
              "box ゲーム開始不能 | シナリオファイルが読めません\\n終了します。 -> ok\n");
    // The window was taken down by the first pass, which ended the run.
    EXPECT_TRUE(h.e().quit);
    EXPECT_FALSE(std::filesystem::exists(h.dir / "shots" / "never.png"));
}

// The engine behind the driver, giving up after `pass_limit` passes so that a run that would
// never end ends the test instead.
class BoundedGame final : public HeadlessGame {
  public:
    BoundedGame(Engine& e, long pass_limit) : e_(e), pass_limit_(pass_limit) {}
    bool start_up() override { return mirune::start_up(e_) == StartUp::ready; }
    void run_pass() override {
        ++passes;
        run_main_loop_pass(e_);
        messages_.note(e_);
    }
    // True at the limit as well as on the engine's own quit. The test tells the two apart by
    // checking `passes` and the engine's `quit` separately.
    bool quit() const override { return e_.quit || passes >= pass_limit_; }
    GameView view() const override { return view_of(e_, messages_); }

    long passes = 0;

  private:
    Engine& e_;
    long pass_limit_;
    MessageMemory messages_;
};

TEST(InputFile, AScriptThatLoopsWithoutWaitingStillPlaysTheInputToItsEnd) {
    struct Case {
        const char* what;
        const char* script;
    };
    for (const Case c : {
             Case{"a jump to its own label", "*101-10\nG101-10\n"},
             Case{"a story flag set again and again", "*101-10\nFS1\n*101-11\nX101-10\n"},
             // Each pass writes the save file: slow passes.
             Case{"a picture marked seen again and again", "*101-10\nZ3\nG101-10\n"},
         }) {
        EngineHarness h;
        h.write_game(c.script);
        const auto path = write_input(h.dir, "wait 500\nclick 320 200\nwait 2500\nshot end.png\n");
        const auto parsed = parse_input_file(path);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        const std::vector<InputLine>& lines = parsed.value;
        std::ostringstream out;
        // Well above the few thousand passes the run takes.
        constexpr long pass_limit = 20000;
        BoundedGame game(h.e(), pass_limit);
        const std::uint32_t start = h.platform.now_ms();
        EXPECT_EQ(run_input_file(game, h.platform, lines, h.dir / "shots", out, std::cerr), 0)
            << c.what;
        // Strictly below: a run that reached the limit would have been cut short by quit().
        EXPECT_LT(game.passes, pass_limit) << c.what;
        EXPECT_FALSE(h.e().quit) << c.what;
        // Both waits elapsed exactly and the line after them ran.
        EXPECT_EQ(h.platform.now_ms() - start, 3000u) << c.what;
        EXPECT_TRUE(std::filesystem::exists(h.dir / "shots" / "end.png")) << c.what;
    }
}

TEST(InputFile, TheCommandsBeforeAMessageTakeNoVirtualTime) {
    // A long run of commands before the first message, as a story's opening batch has.
    std::string script = "*101-10\n";
    // Flags 0 to 99, each set three times over, which makes 300 commands ahead of the message.
    for (int flag = 0; flag < 300; ++flag) script += "FS" + std::to_string(flag % 100) + "\n";
    script += "\"First.\n";
    EngineHarness h;
    h.write_game(script);
    ASSERT_TRUE(h.start());
    const std::uint32_t start = h.platform.now_ms();
    std::vector<std::uint32_t> shown_at;
    h.platform.on_transcript = [&](const std::string&) { shown_at.push_back(h.platform.now_ms()); };
    h.run_for(1000);
    ASSERT_EQ(shown_at.size(), 1u);
    // The clock moved on during the 1000 ms run, yet the message came at the starting time, so the
    // 300 commands before it took 0 ms.
    EXPECT_EQ(shown_at[0], start);
}

}  // namespace
}  // namespace mirune
