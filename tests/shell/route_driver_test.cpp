// Routes played by the story: the input file's route verbs (read, choose, until, expect, shots
// every message) parsed, and played on the real engine through the headless backend, with the
// reports of the lines that do not hold.

#include "shell/route_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/game_modes.h"
#include "resources/menu_resource.h"
#include "shell/input_driver.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "support/engine_harness.h"
#include "support/sjis_text.h"

namespace mirune {
namespace {

using test::EngineHarness;
using test::sjis;

// Three messages (the third long enough for two lines), a choice list, its answers and a last
// message, in UTF-8.
constexpr std::string_view story =
    "*101-10\n"
    "\"一通目のメッセージ。\n"
    "!ゆい\"二通目です。\n"
    "\"三通目のメッセージは長いので、一行目を越えて二行目に続きます。\n"
    "QS3,1,1,1\n"
    "QP右へ行く,左へ行く,左へ行くのをやめる\n"
    "QA1-1\n"
    "FS7\n"
    "\"右へ行きました。\n"
    "G200\n"
    "QA2-1\n"
    "\"左へ行きました。\n"
    "G200\n"
    "QA3-1\n"
    "\"やめました。\n"
    "*200\n"
    "!ゆい\"おわり。\n";

// The menu bar's Return Title, which opens the confirmation box over the story.
const std::string return_title = "menu " + std::to_string(menu_command::return_title) + "\n";

struct RouteRun {
    int status = 0;
    std::string transcript;
    std::string report;
};

// Plays `input` as an input file over `script` (UTF-8); the report names the file "route.txt".
RouteRun play(EngineHarness& h, std::string_view script, std::string_view input) {
    h.write_game(sjis(script));
    const auto path = h.dir / "route.txt";
    std::ofstream(path) << input;
    const auto parsed = parse_input_file(path);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream out, report;
    RouteRun run;
    run.status = run_input_file(h.e(), h.platform, parsed.value, h.dir / "shots", out, {}, report);
    run.transcript = out.str();
    // The report names the file as given; the tests compare from its name on.
    run.report = report.str();
    const std::string folder = (h.dir / "").string();
    for (auto at = run.report.find(folder); at != std::string::npos; at = run.report.find(folder))
        run.report.erase(at, folder.size());
    return run;
}

std::string last_line(const std::string& text) {
    std::istringstream in(text);
    std::string last;
    for (std::string line; std::getline(in, line);) last = line;
    return last;
}

TEST(RouteLines, GoodLinesGiveTheirArgumentsAndBadOnesTheirReason) {
    test::TempDir dir;
    const auto parse = [&](const std::string& text) {
        std::ofstream(dir / "route.txt") << text << "\n";
        return parse_input_file(dir / "route.txt");
    };
    struct Good {
        const char* line;
        std::vector<std::string> args;
    };
    for (const Good& c : {
             Good{"read", {}},
             Good{"read 3", {"3"}},
             Good{"choose 佐藤と話す", {"佐藤と話す"}},
             Good{"choose   two  words  ", {"two  words"}},
             Good{"until message [佐藤] あたし、佐藤！", {"message", "[佐藤] あたし、佐藤！"}},
             Good{"until choices", {"choices"}},
             Good{"until screen new game", {"screen", "new game"}},
             Good{"until screen  staff   roll", {"screen", "staff roll"}},
             Good{"expect message 一通目", {"message", "一通目"}},
             Good{"expect screen recollection", {"screen", "recollection"}},
             Good{"expect flag 160 255", {"flag", "160", "255"}},
             Good{"shots every message", {"every", "message"}},
         }) {
        const auto parsed = parse(c.line);
        ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error;
        ASSERT_EQ(parsed.value.size(), 1u) << c.line;
        EXPECT_EQ(parsed.value[0].args, c.args) << c.line;
        EXPECT_EQ(parsed.value[0].file, (dir / "route.txt").string());
    }
    struct Bad {
        const char* line;
        const char* reason;
    };
    for (const Bad& c : {
             Bad{"read 0", "expected a number of messages from 1, got '0'"},
             Bad{"read some", "expected a number of messages from 1, got 'some'"},
             Bad{"read 1 2", "'read' takes at most a number of messages"},
             Bad{"choose", "'choose' takes the text of a choice"},
             Bad{"choose \xff\xfe", "is in no game"},
             Bad{"until message ☃", "is in no game"},
             Bad{"until", "'until' takes message TEXT, choices or screen NAME"},
             Bad{"until flag 1 1", "'until' takes message TEXT, choices or screen NAME"},
             Bad{"until message", "'until message' takes the text of a message"},
             Bad{"until choices now", "'until choices' takes nothing more"},
             Bad{"until screen hall", "unknown screen 'hall'"},
             Bad{"until screen confirmation box", "unknown screen 'confirmation box'"},
             Bad{"expect", "'expect' takes message TEXT, screen NAME or flag N V"},
             Bad{"expect choices", "'expect' takes message TEXT, screen NAME or flag N V"},
             Bad{"expect message  ", "'expect message' takes the text of a message"},
             Bad{"expect flag 1", "'expect flag' takes a flag's number and its value"},
             Bad{"expect flag 161 1", "a story flag is a number from 0 to 160, not '161'"},
             Bad{"expect flag -1 1", "a story flag is a number from 0 to 160, not '-1'"},
             Bad{"expect flag 1 256", "a flag's value is a number from 0 to 255, not '256'"},
             Bad{"shots every page", "'shots' takes 'every message'"},
         }) {
        const auto parsed = parse(std::string("wait 10\n") + c.line);
        ASSERT_FALSE(parsed.ok()) << c.line;
        EXPECT_NE(parsed.error.find("route.txt:2: "), std::string::npos) << parsed.error;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.line << ": " << parsed.error;
    }
}

TEST(RouteReading, ReadStopsAtTheNextChoiceListOrAfterNMessages) {
    struct Case {
        std::string input;
        const char* last_shown;  // the transcript's last line when the line has run
        std::int32_t mode;       // and where the game is
    };
    for (const Case& c : {
             Case{"read 1\n", "message [ゆい] 二通目です。", mode::click_wait},
             Case{"read 2\n",
                  "message [] 三通目のメッセージは長いので、一行目を越え | て二行目に続きます。",
                  mode::click_wait},
             Case{"read\n", "choices 1 右へ行く | 2 左へ行く | 3 左へ行くのをやめる", mode::story},
             // More messages than the list lets it read: it stops at the list all the same.
             Case{"read 10\n", "choices 1 右へ行く | 2 左へ行く | 3 左へ行くのをやめる",
                  mode::story},
             // The window hidden by the right button: the first click only shows it again.
             Case{"read 1\nrclick 320 200\nread 1\n",
                  "message [] 三通目のメッセージは長いので、一行目を越え | て二行目に続きます。",
                  mode::click_wait},
             // Nor at the confirmation box.
             Case{"read 1\n" + return_title + "read\n", "message [ゆい] 二通目です。",
                  mode::confirm_box},
             // At a choice list there is nothing to read.
             Case{"read\nread\n", "choices 1 右へ行く | 2 左へ行く | 3 左へ行くのをやめる",
                  mode::story},
         }) {
        EngineHarness h;
        const RouteRun run = play(h, story, c.input);
        EXPECT_EQ(run.status, 0) << c.input << run.report;
        EXPECT_EQ(run.report, "") << c.input;
        EXPECT_EQ(last_line(run.transcript), c.last_shown) << c.input;
        EXPECT_EQ(h.e().game_mode, c.mode) << c.input;
    }
}

TEST(RouteReading, ReadStopsAtAMessageBox) {
    // A picture that is missing: its load shows the retry box, answered Cancel, and the story
    // goes on to the second message.
    constexpr std::string_view missing_picture =
        "*101-10\n"
        "\"一通目。\n"
        "CF3,bg_missing\n"
        "\"二通目。\n"
        "QS1,1\n"
        "QP終わる\n";
    EngineHarness h;
    const RouteRun run = play(h, missing_picture, "read\nexpect message 一通目\nread\n");
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_EQ(run.transcript,
              "message [] 一通目。\n"
              "box グラフィックロード失敗 | ＣＧ読み込みに失敗しました。リトライします。\\n"
              "(bg_missing) -> cancel\n"
              "message [] 二通目。\n"
              "choices 1 終わる\n");
}

TEST(RouteReading, ChooseTakesTheChoiceOfItsTextOrTheOnlyOneBeginningWithIt) {
    struct Case {
        const char* input;
        const char* taken;  // the transcript's choice line
        const char* after;  // and the message that follows
    };
    for (const Case& c : {
             Case{"choose 右へ行く\nread 1\n", "choice 1 右へ行く", "message [] 右へ行きました。"},
             Case{"choose 右\nread 1\n", "choice 1 右へ行く", "message [] 右へ行きました。"},
             // The whole text wins over another that begins with it.
             Case{"choose 左へ行く\nread 1\n", "choice 2 左へ行く", "message [] 左へ行きました。"},
             Case{"choose 左へ行くの\nread 1\n", "choice 3 左へ行くのをやめる",
                  "message [] やめました。"},
         }) {
        EngineHarness h;
        const RouteRun run = play(h, story, c.input);
        EXPECT_EQ(run.status, 0) << c.input << run.report;
        EXPECT_NE(run.transcript.find(std::string(c.taken) + "\n" + c.after + "\n"),
                  std::string::npos)
            << c.input << run.transcript;
    }
}

TEST(RouteReading, AChoiceNotOnOfferEndsTheRunWithItsLineAndTheChoices) {
    struct Case {
        const char* input;
        const char* report;
    };
    for (const Case& c : {
             Case{"read 1\n# the list\nchoose 上へ行く\nshot never.png\n",
                  "route.txt:3: expected a choice '上へ行く', but the choices on offer are 1 "
                  "右へ行く "
                  "| 2 左へ行く | 3 左へ行くのをやめる\n"},
             Case{"choose 左\nshot never.png\n",
                  "route.txt:1: expected one choice that begins with '左', but several do among "
                  "the choices on offer: 1 右へ行く | 2 左へ行く | 3 左へ行くのをやめる\n"},
         }) {
        EngineHarness h;
        const RouteRun run = play(h, story, c.input);
        EXPECT_EQ(run.status, 1) << c.input;
        EXPECT_EQ(run.report, c.report);
        // The list still waits, untouched, and the lines after the failure never ran.
        EXPECT_EQ(h.e().wait_kind, wait::choice) << c.input;
        EXPECT_EQ(run.transcript.find("choice "), std::string::npos) << c.input;
        EXPECT_FALSE(std::filesystem::exists(h.dir / "shots" / "never.png")) << c.input;
    }
}

TEST(RouteReading, AChoiceIsTakenFromAListWhoseWindowTheRightButtonHid) {
    EngineHarness h;
    const RouteRun run = play(h, story, "until choices\nrclick 320 200\nchoose 右\nread 1\n");
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_NE(run.transcript.find("choice 1 右へ行く\nmessage [] 右へ行きました。\n"),
              std::string::npos)
        << run.transcript;
}

// The engine behind a view that places every choice where the list takes no click.
class MisplacedChoices final : public HeadlessGame {
  public:
    explicit MisplacedChoices(Engine& e) : e_(e) {}
    bool start_up() override { return mirune::start_up(e_) == StartUp::ready; }
    void run_pass() override {
        run_main_loop_pass(e_);
        messages_.note(e_);
    }
    bool quit() const override { return e_.quit; }
    GameView view() const override {
        GameView v = view_of(e_, messages_);
        for (GameView::Choice& c : v.choices) c.at = Point{600, 20};
        return v;
    }

  private:
    Engine& e_;
    MessageMemory messages_;
};

TEST(RouteReading, AClickThatDoesNotTakeTheChoiceIsReportedNotPassedOver) {
    EngineHarness h;
    h.write_game(sjis(story));
    const auto path = h.dir / "route.txt";
    std::ofstream(path) << "choose 右\nread 1\n";
    const auto parsed = parse_input_file(path);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    MisplacedChoices game(h.e());
    std::ostringstream out, report;
    EXPECT_EQ(run_input_file(game, h.platform, parsed.value, h.dir / "shots", out, report), 1);
    EXPECT_EQ(report.str(), path.string() +
                                ":1: expected a choice '右' taken, but a click at (600, 20) did "
                                "not take it\n");
    EXPECT_EQ(h.e().wait_kind, wait::choice);
}

TEST(RouteReading, ExpectationsThatDoNotHoldSayWhatTheGameShowedInstead) {
    struct Case {
        const char* input;
        const char* report;  // empty: the lines hold
    };
    for (const Case& c : {
             Case{"expect message 一通目\n",
                  "route.txt:1: expected message '一通目', but no message has been shown\n"},
             Case{"read 1\nexpect message [ゆい] 二通目\nexpect message 二通目です。\n", ""},
             Case{"read 1\nexpect message [] 二通目\n",
                  "route.txt:2: expected message '[] 二通目', but the last message is '[ゆい] "
                  "二通目です。'\n"},
             Case{"read 1\nexpect message 一通目\n",
                  "route.txt:2: expected message '一通目', but the last message is '[ゆい] "
                  "二通目です。'\n"},
             // The engine forgets the speaker at the click and the text at the choice list;
             // the last message is still the one read.
             Case{"read\nexpect message [] 三通目のメッセージは長いので、一行目を越えて二行目\n",
                  ""},
             Case{"read\nexpect screen story\nexpect screen title\n",
                  "route.txt:3: expected screen 'title', but the screen is 'story'\n"},
             Case{"choose 右へ\nread 1\nexpect flag 7 1\nexpect flag 8 0\nexpect flag 8 1\n",
                  "route.txt:5: expected flag 8 to be 1, but it is 0\n"},
             Case{"choose 左へ行く\nread 1\nexpect flag 7 1\n",
                  "route.txt:3: expected flag 7 to be 1, but it is 0\n"},
         }) {
        EngineHarness h;
        const RouteRun run = play(h, story, c.input);
        EXPECT_EQ(run.report, c.report) << c.input;
        EXPECT_EQ(run.status, *c.report ? 1 : 0) << c.input;
    }
}

TEST(RouteReading, UntilReadsOnToWhatItWaitsForAndNotPastAChoiceList) {
    struct Case {
        std::string input;
        const char* report;      // empty: the line holds
        const char* last_shown;  // the transcript's last line afterwards
    };
    for (const Case& c : {
             // A message's lines are one text, as the script wrote it.
             Case{"until message 三通目のメッセージは長いので、一行目を越えて二行目\n", "",
                  "message [] 三通目のメッセージは長いので、一行目を越え | て二行目に続きます。"},
             Case{"until message [ゆい] 二\n", "", "message [ゆい] 二通目です。"},
             Case{"until choices\n", "", "choices 1 右へ行く | 2 左へ行く | 3 左へ行くのをやめる"},
             Case{"until screen story\n", "", "message [] 一通目のメッセージ。"},
             Case{"until message おわり。\n",
                  "route.txt:1: expected message 'おわり。', but the story waits at a choice "
                  "list: 1 右へ行く | 2 左へ行く | 3 左へ行くのをやめる\n",
                  "choices 1 右へ行く | 2 左へ行く | 3 左へ行くのをやめる"},
             Case{"read 1\n" + return_title + "until message おわり\n",
                  "route.txt:3: expected message 'おわり', but the confirmation box waits for "
                  "its answer\n",
                  "message [ゆい] 二通目です。"},
             Case{"choose 左へ行くの\nuntil message [ゆい] おわり\n", "",
                  "message [ゆい] おわり。"},
         }) {
        EngineHarness h;
        const RouteRun run = play(h, story, c.input);
        EXPECT_EQ(run.report, c.report) << c.input;
        EXPECT_EQ(run.status, *c.report ? 1 : 0) << c.input;
        EXPECT_EQ(last_line(run.transcript), c.last_shown) << c.input;
    }
}

TEST(RouteReading, ReadingOnStopsAfterTenMinutesOfGameTimeWithoutGettingThere) {
    // A timed wait of 700 seconds after the first message, which no click shortens.
    constexpr std::string_view long_wait =
        "*101-10\n"
        "\"待ちます。\n"
        "WK700\n"
        "\"終わりました。\n";
    constexpr std::uint32_t ten_minutes = 600'000;
    struct Case {
        const char* input;
        const char* report;
    };
    for (const Case& c : {
             Case{"read\n",
                  "route.txt:1: expected a choice list, a box or another screen, but 10 minutes "
                  "of game time went by without it\n"},
             Case{"read 2\n",
                  "route.txt:1: expected 2 message(s) to read, but 10 minutes of game time went "
                  "by without it\n"},
             Case{"until message 終わり\n",
                  "route.txt:1: expected message '終わり', but 10 minutes of game time went by "
                  "without it\n"},
             Case{"choose はい\n",
                  "route.txt:1: expected a choice 'はい', but 10 minutes of game time went by "
                  "without it\n"},
         }) {
        EngineHarness h;
        const std::uint32_t start = h.platform.now_ms();
        const RouteRun run = play(h, long_wait, c.input);
        EXPECT_EQ(run.status, 1) << c.input;
        EXPECT_EQ(run.report, c.report) << c.input;
        // The clock ran the whole limit on, and not much more, since the line began.
        const std::uint32_t ran = h.platform.now_ms() - start;
        EXPECT_GE(ran, ten_minutes) << c.input;
        EXPECT_LT(ran, ten_minutes + 10'000) << c.input;
        EXPECT_EQ(last_line(run.transcript), "message [] 待ちます。") << c.input;
    }
    // A wait shorter than the limit is read past.
    EngineHarness h;
    constexpr std::string_view short_wait =
        "*101-10\n"
        "\"待ちます。\n"
        "WK5\n"
        "\"終わりました。\n";
    const RouteRun run = play(h, short_wait, "until message 終わり\n");
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_EQ(last_line(run.transcript), "message [] 終わりました。");
}

TEST(RouteReading, ShotsEveryMessageTakesEachMessageShownWholeInOrder) {
    EngineHarness h;
    const RouteRun run =
        play(h, story, "shots every message\nread 1\nshot second.png\nread\nchoose 右\nread 1\n");
    ASSERT_EQ(run.status, 0) << run.report;
    const auto shots = h.dir / "shots";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Five messages shown (three before the list, two after the choice), and the plain shot.
    EXPECT_EQ(names,
              (std::vector<std::string>{"message-0001.png", "message-0002.png", "message-0003.png",
                                        "message-0004.png", "message-0005.png", "second.png"}));
    // Each is the message shown whole: the second one is what a shot at its click wait shows,
    // and no two messages look alike.
    EXPECT_EQ(h.dir.read("shots/message-0002.png"), h.dir.read("shots/second.png"));
    EXPECT_NE(h.dir.read("shots/message-0001.png"), h.dir.read("shots/message-0002.png"));
    EXPECT_NE(h.dir.read("shots/message-0003.png"), h.dir.read("shots/message-0004.png"));
    EXPECT_NE(h.dir.read("shots/message-0004.png"), h.dir.read("shots/message-0005.png"));
}

TEST(RouteView, TheChoicesOfTheViewAreTakenWhereItSaysAndTheMessageOutlivesTheClick) {
    EngineHarness h;
    h.write_game(sjis(story));
    ASSERT_TRUE(h.start());
    MessageMemory memory;
    // Passes until the choice list waits, clicking on after every message.
    for (int pass = 0; pass < 100000 && h.e().wait_kind != wait::choice; ++pass) {
        h.pass();
        memory.note(h.e());
        const GameView v = view_of(h.e(), memory);
        if (v.click_wait) {
            h.platform.push_click(v.read_on.x, v.read_on.y);
            h.drain();
            memory.note(h.e());
        } else {
            h.run_for(10);
            memory.note(h.e());
        }
    }
    const GameView v = view_of(h.e(), memory);
    EXPECT_EQ(v.screen, GameScreen::story);
    EXPECT_FALSE(v.click_wait);
    EXPECT_EQ(v.messages_shown, 3);
    ASSERT_TRUE(v.last_message);
    EXPECT_EQ(v.last_message->speaker, "");
    EXPECT_EQ(v.last_message->text,
              "三通目のメッセージは長いので、一行目を越えて二行目に続きます。");
    ASSERT_EQ(v.choices.size(), 3u);
    EXPECT_EQ(v.choices[2].number, 3);
    EXPECT_EQ(v.choices[2].text, "左へ行くのをやめる");
    // A click at each choice's place is one the list takes as that choice.
    h.platform.push_click(v.choices[2].at.x, v.choices[2].at.y);
    h.drain();
    EXPECT_EQ(h.e().wait_kind, wait::none);
    EXPECT_EQ(h.e().hovered_choice, 3);
}

}  // namespace
}  // namespace mirune
