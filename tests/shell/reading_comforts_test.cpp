// The desktop's reading comforts on the headless backend: auto mode's click, timed from the end
// of the reveal on the virtual clock, and ended by the reader; the record of the messages read
// across two runs of one story, skipping stopping at the first unread message, a damaged record
// started afresh, and the save file left alone.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/game_modes.h"
#include "engine/settings.h"
#include "formats/sjis.h"
#include "platform/headless/input_file.h"
#include "resources/menu_resource.h"
#include "shell/held_skip.h"
#include "shell/input_driver.h"
#include "shell/main_loop.h"
#include "shell/read_record.h"
#include "shell/reading_comforts.h"
#include "shell/route_driver.h"
#include "shell/start_up.h"
#include "support/engine_harness.h"
#include "support/sjis_text.h"
#include "support/stories.h"

namespace mirune {
namespace {

using test::EngineHarness;

using test::sjis;

constexpr std::string_view story = test::four_messages_and_a_choice;

// The desktop's main loop with its comforts, kept for the whole run.
class ComfortLoop final : public HeadlessGame {
  public:
    ComfortLoop(Engine& e, const ReadingOptions& options, std::ostream& report = std::cerr)
        : comforts(e, options, report), e_(e) {}
    bool start_up() override { return mirune::start_up(e_) == StartUp::ready; }
    void run_pass() override { run_main_loop_pass(e_, held, comforts); }
    bool quit() const override { return e_.quit; }
    GameView view() const override { return view_of(e_); }
    HeldSkip held;
    ReadingComforts comforts;

  private:
    Engine& e_;
};

std::uint32_t now(EngineHarness& h) {
    return h.platform.now_ms();
}

// Passes, one at a time, until the story waits after a message: the clock then stands at the
// time the reveal ended, the pass that ended it having made progress.
void run_until_click_wait(EngineHarness& h, ComfortLoop& loop) {
    constexpr int enough_passes = 100000;
    for (int i = 0; i < enough_passes && h.e().game_mode != mode::click_wait; ++i) loop.run_pass();
    ASSERT_EQ(h.e().game_mode, mode::click_wait);
}

TEST(AutoMode, ClicksOnAtTheBasePlusATimePerCharacterAfterTheRevealEndsNotBefore) {
    struct Case {
        const char* text;  // the first message, UTF-8
        std::uint32_t base, per_character, characters;
    };
    const Case cases[] = {
        {"one", 1500, 60, 3},
        {"最初のメッセージです。", 1500, 60, 11},  // a double-byte character counts as one
        {"AB全角", 200, 25, 4},
        {"x", 0, 0, 1},  // at once, but only once the text is whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EngineHarness h;
        h.write_game(sjis("*101-10\n\"" + std::string(c.text) + "\n\"next\n"));
        ASSERT_TRUE(h.start());
        Engine& e = h.e();
        e.text_speed = text_speed::normal;
        ComfortLoop loop(e, {.auto_mode = true,
                             .auto_base_ms = c.base,
                             .auto_per_character_ms = c.per_character,
                             .skip_unread = false,
                             .read_record_dir = {}});
        run_until_click_wait(h, loop);
        const std::uint32_t revealed = now(h);
        EXPECT_GT(revealed, 50u * c.characters);  // the reveal took its time, unclicked
        const std::uint32_t due = revealed + c.base + c.per_character * c.characters;

        // Passes as the desktop makes them, idle ones sleeping until the earliest time noted:
        // the click comes in the pass at that very time, not one before, none skipped past it.
        while (h.platform.transcript_lines.size() == 1 && now(h) <= due) loop.run_pass();
        EXPECT_EQ(now(h), due);
        EXPECT_NE(e.game_mode, mode::click_wait);
        ASSERT_EQ(h.platform.transcript_lines.size(), 2u);
        EXPECT_EQ(h.platform.transcript_lines.back(), "message [] next");
    }
}

TEST(AutoMode, NeverClicksAChoiceListNorABoxNorAHiddenWindow) {
    struct Case {
        const char* what;
        void (*act)(EngineHarness& h);  // what the reader does at the first message's wait
        std::int32_t mode, wait;
    };
    const Case cases[] = {
        {"a choice list", [](EngineHarness&) {}, mode::story, wait::choice},
        {"the confirmation box of Return Title",
         [](EngineHarness& h) { h.platform.push_command(menu_command::return_title); },
         mode::confirm_box, wait::click},
        {"the load screen of the bar's button",
         [](EngineHarness& h) { h.platform.push_click(90, 338); }, mode::load_screen, wait::click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h;
        h.write_game("*101-10\n\"one\nQS2,1,1\nQPleft,right\nQA1-1\n\"went left\n");
        ASSERT_TRUE(h.start());
        Engine& e = h.e();
        ReadingOptions options;
        options.auto_base_ms = 100;
        options.auto_per_character_ms = 0;
        ComfortLoop loop(e, options);
        run_until_click_wait(h, loop);
        c.act(h);
        run_headless_messages(loop, h.platform);
        loop.comforts.set_auto_mode(true);  // on after the reader's own click or command
        run_headless_until(loop, h.platform, now(h) + 20000);
        EXPECT_EQ(e.game_mode, c.mode);
        EXPECT_EQ(e.wait_kind, c.wait);
        EXPECT_TRUE(loop.comforts.auto_mode_on());
    }
}

TEST(AutoMode, TheKeyATurnsItOnAndOffAndAReadersClickEndsIt) {
    EngineHarness h;
    h.write_game(story);
    ASSERT_TRUE(h.start());
    Engine& e = h.e();
    ComfortLoop loop(e, {});
    run_until_click_wait(h, loop);
    EXPECT_FALSE(loop.comforts.auto_mode_on());

    h.platform.push_key(Key::a);
    h.platform.push_key_up(Key::a);
    run_headless_until(loop, h.platform, now(h) + 4000);  // two waits of 1680 ms
    EXPECT_TRUE(loop.comforts.auto_mode_on());
    EXPECT_TRUE(h.platform.auto_mode_mark);  // the desktop shows that it is on
    EXPECT_EQ(h.platform.transcript_lines,
              (std::vector<std::string>{"message [] one", "message [] two", "message [] three"}));

    // The reader clicks: that click reads on, and auto mode ends.
    run_until_click_wait(h, loop);
    h.platform.push_click(300, 200);
    run_headless_until(loop, h.platform, now(h) + 10000);
    EXPECT_FALSE(loop.comforts.auto_mode_on());
    EXPECT_FALSE(h.platform.auto_mode_mark);
    EXPECT_EQ(h.platform.transcript_lines.back(), "message [] four");
    EXPECT_EQ(e.game_mode, mode::click_wait);

    // A again, at a wait long over: its click comes at once, and auto mode leaves the choice
    // list that follows to the reader. A once more turns it off.
    h.platform.push_key(Key::a);
    run_headless_until(loop, h.platform, now(h) + 10000);
    EXPECT_TRUE(loop.comforts.auto_mode_on());
    EXPECT_EQ(h.platform.transcript_lines.back(), "choices 1 left | 2 right");
    EXPECT_EQ(e.wait_kind, wait::choice);
    h.platform.push_key(Key::a);
    run_headless_messages(loop, h.platform);
    EXPECT_FALSE(loop.comforts.auto_mode_on());
    EXPECT_FALSE(h.platform.auto_mode_mark);
}

TEST(AutoMode, AnInputFileRunReadsThroughWithTheKeyA) {
    EngineHarness h;
    h.write_game(story);
    const auto path = h.dir / "input.txt";
    std::ofstream(path) << "wait 1000\nkey A\nwait 8000\n";
    const auto parsed = parse_input_file(path);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const std::vector<InputLine>& lines = parsed.value;
    std::ostringstream out;
    EXPECT_EQ(run_input_file(h.e(), h.platform, lines, h.dir / "shots", out), 0);
    EXPECT_NE(out.str().find("message [] four\nchoices 1 left | 2 right\n"), std::string::npos)
        << out.str();
}

// --- The record of the messages read -------------------------------------------------------

// One run of the story over `h`'s game, with the record in `record_dir`: a new engine each time.
struct StoryRun {
    StoryRun(EngineHarness& h, ReadingOptions options, std::ostream& report = std::cerr) : h(h) {
        h.engine = std::make_unique<Engine>(h.platform, h.dir.path());
        h.platform.transcript_lines.clear();
        EXPECT_TRUE(h.start());
        loop = std::make_unique<ComfortLoop>(h.e(), options, report);
    }
    void run_for(std::uint32_t ms) { run_headless_until(*loop, h.platform, now(h) + ms); }
    EngineHarness& h;
    std::unique_ptr<ComfortLoop> loop;
};

std::vector<std::string> messages(std::initializer_list<const char*> texts) {
    std::vector<std::string> lines;
    for (const char* t : texts) lines.push_back(std::string("message [] ") + t);
    return lines;
}

TEST(ReadRecord, SkippingOnASecondRunStopsAtTheFirstMessageNeverShown) {
    struct Case {
        const char* what;
        bool by_key;  // else the skip button
        bool skip_unread;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"the held key stops at three", true, false, messages({"one", "two", "three"})},
        {"the skip button stops at three", false, false, messages({"one", "two", "three"})},
        {"skipping unread text: the key runs on to the choice list", true, true,
         [] {
             auto lines = messages({"one", "two", "three", "four"});
             lines.push_back("choices 1 left | 2 right");
             return lines;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h;
        h.write_game(story);
        ReadingOptions options;
        options.skip_unread = c.skip_unread;
        options.read_record_dir = h.dir / "rec";
        std::filesystem::create_directories(options.read_record_dir);
        {
            StoryRun first(h, options);  // "one" and "two" read, by clicks
            first.run_for(1500);
            h.platform.push_click(300, 200);
            first.run_for(1500);
            EXPECT_EQ(h.platform.transcript_lines, messages({"one", "two"}));
        }
        StoryRun second(h, options);
        second.run_for(1500);
        ASSERT_EQ(h.e().game_mode, mode::click_wait);
        if (c.by_key) {
            h.platform.skip_key_down = true;
        } else {
            h.platform.push_click(150, 336);
        }
        second.run_for(3000);
        EXPECT_EQ(h.platform.transcript_lines, c.shown);
        EXPECT_EQ(h.e().skip_on, 0);
        if (c.skip_unread) continue;
        // The stop is a stop: the message shows whole and waits, the key still held.
        EXPECT_EQ(h.e().game_mode, mode::click_wait);
        EXPECT_EQ(h.e().wait_kind, wait::click);
        if (!c.by_key) continue;
        // Let go and held again: on to the next unread message, which is "four".
        h.platform.skip_key_down = false;
        second.run_for(100);
        h.platform.skip_key_down = true;
        second.run_for(3000);
        EXPECT_EQ(h.platform.transcript_lines, messages({"one", "two", "three", "four"}));
        EXPECT_EQ(h.e().skip_on, 0);
    }
}

// The file bytes of `path`.
std::vector<std::uint8_t> bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The desktop's settings, as the platform answers them, stand for the command line's pace, and a
// pace changed while auto mode waits counts from the next message on.
TEST(AutoMode, TakesThePaceOfThePlatformsSettingsAtEachMessage) {
    EngineHarness h;
    h.write_game(sjis("*101-10\n\"one\n\"two\n\"three\n"));
    ASSERT_TRUE(h.start());
    Engine& e = h.e();
    e.text_speed = text_speed::normal;
    const ReaderPace first{.auto_base_ms = 700, .auto_per_character_ms = 40, .skip_unread = false};
    const ReaderPace second{.auto_base_ms = 1900, .auto_per_character_ms = 9, .skip_unread = false};
    h.platform.settings_pace = first;
    ComfortLoop loop(e, {.auto_mode = true,
                         .auto_base_ms = 1500,
                         .auto_per_character_ms = 60,
                         .skip_unread = false,
                         .read_record_dir = {}});

    run_until_click_wait(h, loop);
    const std::uint32_t due = now(h) + 700 + 40 * 3;
    loop.run_pass();                    // the comforts see the wait begin
    h.platform.settings_pace = second;  // and the pace changes while "one" waits
    while (h.platform.transcript_lines.size() == 1 && now(h) <= due) loop.run_pass();
    EXPECT_EQ(now(h), due);
    ASSERT_EQ(h.platform.transcript_lines.size(), 2u);

    run_until_click_wait(h, loop);
    const std::uint32_t next_due = now(h) + 1900 + 9 * 3;
    while (h.platform.transcript_lines.size() == 2 && now(h) <= next_due) loop.run_pass();
    EXPECT_EQ(now(h), next_due);
    ASSERT_EQ(h.platform.transcript_lines.size(), 3u);
    EXPECT_EQ(h.platform.transcript_lines.back(), "message [] three");
}

TEST(ReadRecord, ThePlatformsSettingsChooseWhetherSkippingStopsAtAnUnreadMessage) {
    struct Case {
        bool on_command_line, in_settings;  // skip_unread
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {false, true,
         [] {
             auto lines = messages({"one", "two", "three", "four"});
             lines.push_back("choices 1 left | 2 right");
             return lines;
         }()},
        {true, false, messages({"one", "two", "three"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in_settings);
        EngineHarness h;
        h.write_game(story);
        h.platform.settings_pace = ReaderPace{.skip_unread = c.in_settings};
        ReadingOptions options;
        options.skip_unread = c.on_command_line;
        options.read_record_dir = h.dir / "rec";
        std::filesystem::create_directories(options.read_record_dir);
        {
            StoryRun first(h, options);  // "one" and "two" read, by clicks
            first.run_for(1500);
            h.platform.push_click(300, 200);
            first.run_for(1500);
        }
        StoryRun second(h, options);
        second.run_for(1500);
        h.platform.skip_key_down = true;
        second.run_for(3000);
        EXPECT_EQ(h.platform.transcript_lines, c.shown);
    }
}

TEST(ReadRecord, AFifoOrAFolderInTheRecordsPlaceIsReportedWithoutWaitingOnIt) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
        EngineHarness h;
        h.write_game(story);
        const auto folder = h.dir / "rec";
        std::filesystem::create_directories(folder);
        const auto record = folder / read_record_file_name;
        if (fifo)
            ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(record);
        std::ostringstream report;
        ReadingOptions options;
        options.read_record_dir = folder;
        StoryRun run(h, options, report);
        run.run_for(1500);
        std::string told = "mirune: " + record.string() + ": cannot open " + record.string() +
                           ": not a regular file; a new record of the messages read is started\n";
        // A FIFO is replaced by the new record; a folder stays, and the record is not kept.
        if (!fifo)
            told += "mirune: " + record.string() + ": cannot be written: cannot rename the new " +
                    "file to " + record.string() + ": Is a directory\n";
        EXPECT_EQ(report.str(), told);
        EXPECT_EQ(h.platform.transcript_lines, messages({"one"}));
    }
}

TEST(ReadRecord, ADamagedRecordIsReportedInOneLineAndStartedAfresh) {
    EngineHarness h;
    h.write_game(story);
    const std::vector<std::uint8_t> script = bytes_of(h.dir / "scene00.bdt");
    ReadRecord everything_read(fnv1a_64(script), script.size());
    for (std::int32_t p = 0; p < static_cast<std::int32_t>(script.size()); ++p)
        everything_read.mark_read(p);
    const std::vector<std::uint8_t> whole = everything_read.encode();
    ReadRecord of_another(fnv1a_64(script) ^ 1, script.size());
    for (std::int32_t p = 0; p < static_cast<std::int32_t>(script.size()); ++p)
        of_another.mark_read(p);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* why;
    };
    const Case cases[] = {
        {"cut short", {whole.begin(), whole.end() - 1}, "it is cut short"},
        {"cut in its header", {whole.begin(), whole.begin() + 30}, "its header is damaged"},
        {"a wrong magic line",
         [&] {
             auto f = whole;
             f[0] = 'M';
             return f;
         }(),
         "not a record of read messages"},
        {"another script's", of_another.encode(), "it belongs to another script"},
        {"empty", {}, "not a record of read messages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = h.dir / c.what;
        std::filesystem::create_directories(folder);
        h.dir.write(std::string(c.what) + "/" + read_record_file_name, c.file);
        std::ostringstream report;
        ReadingOptions options;
        options.read_record_dir = folder;
        StoryRun run(h, options, report);
        run.run_for(1500);
        const std::string line = report.str();
        EXPECT_EQ(line, "mirune: " + (folder / read_record_file_name).string() + ": " + c.why +
                            "; a new record of the messages read is started\n");
        // Afresh: the first message is the only one read, and skipping stops at the second.
        h.platform.skip_key_down = true;
        run.run_for(2000);
        h.platform.skip_key_down = false;
        EXPECT_EQ(h.platform.transcript_lines, messages({"one", "two"}));
        ReadRecord reread(fnv1a_64(script), script.size());
        const Status loaded = reread.load(folder);
        EXPECT_TRUE(loaded.ok()) << loaded.error;
        EXPECT_TRUE(reread.was_read(0));  // "one" is the script's first command
        std::size_t read = 0;
        for (std::int32_t p = 0; p < static_cast<std::int32_t>(script.size()); ++p)
            read += reread.was_read(p);
        EXPECT_EQ(read, 2u);
    }
}

TEST(ReadRecord, LivesInAFileOfItsOwnAndLeavesTheSaveFileAsItWas) {
    // The same clicks with a record kept in the game's folder and without one: the same save.
    const auto play = [](bool keep_record) {
        auto h = std::make_unique<EngineHarness>();
        h->write_game(story);
        {
            ReadingOptions options;
            if (keep_record) options.read_record_dir = h->dir.path();
            StoryRun run(*h, options);
            for (int i = 0; i < 3; ++i) {
                run.run_for(1500);
                h->platform.push_click(300, 200);
            }
            run.run_for(1500);
            h->platform.push(Message{.type = MessageType::destroy});
            run.run_for(100);
            EXPECT_TRUE(h->e().quit);
        }
        return h;
    };
    const auto with_record = play(true);
    const auto without = play(false);
    const auto save = bytes_of(with_record->dir / "mirune.sav");
    EXPECT_FALSE(save.empty());
    EXPECT_EQ(save, bytes_of(without->dir / "mirune.sav"));
    EXPECT_EQ(with_record->platform.transcript_lines, without->platform.transcript_lines);

    // Its own file, whole, and no temporary one left beside it.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(with_record->dir.path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"indexw.dat", "mirune.sav", "p_meswin.BBM", "pmeswinl.BBM",
                                        "pvideop2.BBM", "read-messages", "scene00.bdt"}));
    const auto record = bytes_of(with_record->dir / read_record_file_name);
    const std::string text(record.begin(), record.end());
    EXPECT_TRUE(text.starts_with("mirune read messages 1\nscript ")) << text;
    EXPECT_EQ(text.find("mirune read messages"), text.rfind("mirune read messages"));
}

}  // namespace
}  // namespace mirune
