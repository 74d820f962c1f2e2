// The interpreter's dispatch, the control commands (comments, jumps, restart, end, music,
// waits, the recollection end, the staff roll) and the reset of the story state.
#include "scenario/interpreter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/music_requests.h"
#include "engine/music_states.h"
#include "formats/label_index.h"
#include "story_fixture.h"

namespace mirune {
namespace {

using test::script_offset;
using test::sjis;
using test::Story;

// One past the last byte of the script image, in the signed type of script_pos so that the two
// compare without a sign mismatch.
constexpr auto image_end = static_cast<std::int32_t>(script_image_size);

// Everything a command could change besides the script position.
auto story_state(const Engine& e) {
    // make_tuple copies the values, so a snapshot taken before a step stays as it was while the
    // engine changes. command_pos is left out along with script_pos, because both move even when a
    // command does nothing else.
    return std::make_tuple(e.game_mode, e.mode_step, e.wait_kind, e.pending_effect, e.effect_code,
                           e.batch_on, e.skip_on, e.click_latch, e.window_hidden, e.hovered_choice,
                           e.recollection_on, e.music_request, e.music_track, e.story_flags,
                           e.cg_seen, e.message_text, e.speaker_name, e.layer_names, e.layer_x,
                           e.layer_y, e.question_set, e.question_pos, e.choice_limits,
                           e.choice_counts, e.staff_x, e.wait_clock, e.mode_clock);
}

// Offsets count from the first byte under the label, so every case begins at 0. Bytes that mean
// nothing are consumed one per call, while a whole comment is consumed in a single call.
TEST(Dispatch, EveryByteThatBeginsNoCommandCostsOneCall) {
    struct Case {
        std::string line;
        std::vector<int> positions;  // script_pos after each call (the line ends in CR LF)
    };
    const Case cases[] = {
        {"AB", {1, 2, 3, 4}},
        {"$abc", {5, 6}},                          // the comment with its CR, then the line feed
        {"a1, ", {1, 2, 3, 4, 5, 6}},              // lower case, digits, punctuation, space
        {"~|)", {1, 2, 3, 4, 5}},                  // past "}" and unlisted bytes inside the range
        {"\x82\xa0\x81\x42", {1, 2, 3, 4, 5, 6}},  // Shift-JIS lead and trail bytes
        {"(ab)x", {4, 5, 6, 7}},                   // a comment up to its parenthesis
    };
    for (const Case& c : cases) {
        Story s("*101-10\n" + c.line);
        ASSERT_TRUE(s.started);
        std::int32_t before = s.e().script_pos;
        for (int expected : c.positions) {
            s.step();
            // command_pos records where the call began reading, which is where the previous call
            // left script_pos.
            EXPECT_EQ(s.e().command_pos, before) << c.line;
            EXPECT_EQ(s.e().script_pos, expected) << c.line;
            before = s.e().script_pos;
        }
    }
}

// The line break inside the parentheses does not end the first comment: one call reaches the x
// behind the closing parenthesis. In the second script the "$" and 200 of the 250 letters go in
// one call, giving offset 201; the next letter is then an ordinary byte that costs a call of its
// own, giving 202.
TEST(Dispatch, CommentsSkipUpToTwoHundredBytesAcrossLines) {
    Story s("*101-10\n(ab\ncd)x");
    ASSERT_TRUE(s.started);
    s.step();
    EXPECT_EQ(s.at(), 'x');

    Story longer("*101-10\n$" + std::string(250, 'a'));
    ASSERT_TRUE(longer.started);
    longer.step();
    EXPECT_EQ(longer.e().script_pos, 201);  // the rest of the comment is read as script
    longer.step();
    EXPECT_EQ(longer.e().script_pos, 202);
}

TEST(Dispatch, AZeroByteStopsTheStoryForGood) {
    // The explicit length of 4 is needed because the literal begins with a zero byte; without it
    // the string would be empty and FS1 would not be in the script at all.
    Story s("*101-10\n" + std::string("\0FS1", 4));
    ASSERT_TRUE(s.started);
    for (int i = 0; i < 5; ++i) s.step();
    EXPECT_EQ(s.e().script_pos, 0);
    // FS1 lies right behind the zero, so a set flag 1 would show that the interpreter had stepped
    // over it.
    EXPECT_EQ(s.e().story_flags[1], 0);
    s.h.pass(3);  // the main loop finds the zero again and again
    EXPECT_EQ(s.e().script_pos, 0);
}

// An unknown pair such as "CA" moves the position by 1, so the second letter gets its own turn as
// a command. "Sa" instead moves it by 3, over the S, the a and the CR, and sets batch_on.
TEST(Dispatch, SecondLettersWithoutACommandConsumeOnlyTheFirst) {
    struct Case {
        const char* line;
        int position;
        int batch_on;
    };
    for (Case c : {Case{"CA", 1, 0}, Case{"Ex", 1, 0}, Case{"FA", 1, 0}, Case{"MA", 1, 0},
                   Case{"QZ", 1, 0}, Case{"WA", 1, 0},
                   // After "S" any other letter opens a batch over three bytes.
                   Case{"Sa", 3, 1}}) {
        Story s(std::string("*101-10\n") + c.line);
        ASSERT_TRUE(s.started);
        s.step();
        EXPECT_EQ(s.e().script_pos, c.position) << c.line;
        EXPECT_EQ(s.e().batch_on, c.batch_on) << c.line;
    }
    // The second letter is then read as a command of its own.
    Story s("*101-10\nFXthere\nFS1\n*there\nFS2");
    ASSERT_TRUE(s.started);
    // The first call drops the F, and the second reads "Xthere" as a jump, which passes over FS1
    // and lands on the text under "there".
    s.step(2);
    EXPECT_EQ(s.e().script_pos, script_offset(s.e(), "FS2"));
}

TEST(Jumps, GAndXGoToTheLabelAndAnAbsentLabelToTheFirstEmptyEntry) {
    for (const char* line : {"Gthere", "Xthere"}) {
        Story s(std::string("*101-10\n") + line + "\nFS1\n*there\nFS2");
        ASSERT_TRUE(s.started);
        s.step();
        EXPECT_EQ(s.e().script_pos, script_offset(s.e(), "FS2")) << line;
    }
    Story s("*101-10\nFS1\nGnowhere");
    ASSERT_TRUE(s.started);
    // "FS1" with its CR LF takes five bytes, so the jump starts from offset 5 and landing on 0 is
    // a visible move back rather than a position that never changed.
    s.e().script_pos = script_offset(s.e(), "Gnowhere");
    s.step();
    EXPECT_EQ(s.e().script_pos, 0);
}

// The three digits must give the same result: the story flags are cleared, the position goes to
// the text under "101-10", and the mode returns to the story from its first step.
TEST(Restart, ClearsStoryFlagsKeepsSeenFlagsAndGoesOnAtTheFirstLabel) {
    for (const char* line : {"C0", "C5", "C9"}) {
        // Lines before the first label, where a label that is not found would lead, and a second
        // label after it.
        Story s(std::string("FS1\nFS2\n*101-10\nFS7\n*101-11\nFS8\n") + line);
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        e.script_pos = script_offset(e, line);
        e.story_flags[3] = 1;
        // A flag far up the array, so that a clear covering only the first few would be noticed.
        e.story_flags[160] = 1;
        e.cg_seen[4] = 1;
        e.game_mode = mode::click_wait;
        e.mode_step = 6;
        s.step();
        EXPECT_EQ(e.story_flags, (std::array<std::uint8_t, flag_count>{})) << line;
        EXPECT_EQ(e.cg_seen[4], 1) << line;
        EXPECT_EQ(e.script_pos, script_offset(e, "FS7")) << line;
        EXPECT_EQ(e.game_mode, mode::story);
        EXPECT_EQ(e.mode_step, 0);
        s.step();  // the next call runs the first command under "101-10", and only that one
        // Comparing the whole array tells where the story went on: flag 1 or 2 would mean the
        // lines before the first label, flag 8 the second label, and a leftover 3 or 160 an
        // incomplete clear.
        std::array<std::uint8_t, flag_count> only_seven{};
        only_seven[7] = 1;
        EXPECT_EQ(e.story_flags, only_seven) << line;
    }
}

// The outcome has the same cleared fields as the reset tested below, except that the reset leaves
// mode::story and this command ends in mode::title. Seen pictures, the music track and the layer
// names survive it.
TEST(EndOfStory, ResetsTheStoryAndEntersTheTitle) {
    Story s("*101-10\nE\nFS1");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    e.story_flags[2] = 1;
    e.cg_seen[2] = 1;
    e.skip_on = 1;
    e.click_latch = 1;
    e.music_track = 9;
    // Three bytes take the terminator along with the two letters.
    std::memcpy(e.layer_names[0].data(), "bg", 3);
    s.step();
    EXPECT_EQ(e.game_mode, mode::title);
    EXPECT_EQ(e.mode_step, 0);
    EXPECT_EQ(e.click_latch, 0);
    EXPECT_EQ(e.skip_on, 0);
    EXPECT_EQ(e.wait_kind, wait::none);
    EXPECT_EQ(e.story_flags[2], 0);
    EXPECT_EQ(e.cg_seen[2], 1);
    EXPECT_EQ(e.music_track, 9);
    EXPECT_STREQ(e.layer_names[0].data(), "bg");
}

// Each field gets a value the reset would not give it, so that both groups can be told apart
// afterwards: those that must be cleared and those that must keep what was set here.
TEST(ResetEngineState, ClearsTheStoryStateAndLeavesTheRest) {
    Story s("*101-10\n");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    e.story_flags.fill(1);
    e.cg_seen.fill(1);
    for (auto& line : e.message_text) line.fill('m');
    e.speaker_name.fill('n');
    e.skip_on = e.click_latch = 1;
    e.wait_kind = wait::click;
    e.window_hidden = 3;
    e.music_loop = 1;
    e.effect_code = 7;
    e.pending_effect = 9;
    e.game_mode = mode::text_reveal;
    e.mode_step = 4;
    e.picture_buffer.fill(0xAB);
    e.script_pos = 77;
    std::memcpy(e.layer_names[1].data(), "ch", 3);
    e.layer_x[1] = 300;
    e.question_set = 1;
    e.choice_limits[0][0] = 2;
    e.choice_counts[0][0] = 1;
    e.hovered_choice = 3;
    e.recollection_on = 1;
    e.music_track = 5;
    e.music_state = music_state::off;
    e.subject = 2;
    e.batch_on = 1;
    e.text_speed = 1;

    reset_engine_state(e);

    EXPECT_EQ(e.story_flags, (std::array<std::uint8_t, flag_count>{}));
    for (const auto& line : e.message_text)
        EXPECT_EQ(line, (std::array<char, message_line_size>{}));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(e.speaker_name[i], 0) << i;
    EXPECT_EQ(e.speaker_name[9], 'n');  // the clear covers the first 9 bytes
    // music_loop is among the cleared fields although music_track and music_state, checked further
    // down, are kept.
    EXPECT_EQ(std::make_tuple(e.skip_on, e.click_latch, e.wait_kind, e.window_hidden, e.music_loop,
                              e.effect_code, e.pending_effect, e.game_mode, e.mode_step),
              std::make_tuple(0, 0, wait::none, 0, 0, 0, 0, mode::story, 0));
    EXPECT_EQ(e.picture_buffer[0], 0);
    // The last byte cleared and the first one kept: the reset covers exactly 620,000 bytes from
    // the start of the buffer, and the rest still holds the fill value.
    EXPECT_EQ(e.picture_buffer[619'999], 0);
    EXPECT_EQ(e.picture_buffer[620'000], 0xAB);

    EXPECT_EQ(e.cg_seen[0], 1);
    EXPECT_EQ(e.script_pos, 77);
    EXPECT_STREQ(e.layer_names[1].data(), "ch");
    EXPECT_EQ(e.layer_x[1], 300);
    EXPECT_EQ(std::make_tuple(e.question_set, e.choice_limits[0][0], e.choice_counts[0][0],
                              e.hovered_choice, e.recollection_on, e.music_track, e.music_state,
                              e.subject, e.batch_on, e.text_speed),
              std::make_tuple(1, 2, 1, 3, 1, 5, music_state::off, 2, 1, 1));
}

// A number is read together with the CR behind it: "MP7" is three bytes and ends at 4, "MN12" is
// four and ends at 5. "MS" and "MW" take no number and end at 2, in front of the CR.
TEST(Music, RequestsReachThePoll) {
    struct Case {
        const char* line;
        int request;
        int track;
        int position;
    };
    for (Case c : {Case{"MP7", music_request::play_repeating, 7, 4},
                   Case{"MN12", music_request::play_once, 12, 5},
                   Case{"MS", music_request::stop, 0, 2}, Case{"MW", music_request::none, 5, 2}}) {
        Story s(std::string("*101-10\n") + c.line);
        ASSERT_TRUE(s.started);
        // The track set beforehand separates the last two cases: "MS" changes it to 0, while "MW"
        // leaves the 5 alone.
        s.e().music_track = 5;
        s.step();
        EXPECT_EQ(s.e().music_request, c.request) << c.line;
        EXPECT_EQ(s.e().music_track, c.track) << c.line;
        EXPECT_EQ(s.e().script_pos, c.position) << c.line;
    }
}

TEST(SimpleCommands, MwAndStChangeOnlyWhatTheyShould) {
    Story s("*101-10\nMW\nSTsome text\nT");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    // Both are set so that a command clearing them by mistake would differ from the snapshot taken
    // below.
    e.skip_on = 1;
    e.click_latch = 1;
    e.music_track = 4;
    e.story_flags[3] = 1;
    auto before = story_state(e);
    s.step();
    EXPECT_EQ(story_state(e), before);
    EXPECT_EQ(e.script_pos, 2);

    // Moves past the CR LF that "MW" left unread, which would otherwise cost two more calls.
    e.script_pos = script_offset(e, "ST");
    s.step();
    EXPECT_EQ(e.skip_on, 0);
    EXPECT_EQ(e.click_latch, 0);
    EXPECT_EQ(s.at(), '\n');  // the text is read up to its CR
    // Putting back the two fields that "ST" cleared makes the snapshot comparable again, so
    // equality proves that nothing else in it changed.
    e.skip_on = 1;
    e.click_latch = 1;
    EXPECT_EQ(story_state(e), before);

    s.step(2);  // the line feed, then "T": the opening
    EXPECT_EQ(e.game_mode, mode::opening);
    EXPECT_EQ(e.mode_step, 0);
    EXPECT_EQ(e.skip_on, 0);
}

// The number goes into mode_step, so in this mode the step holds the seconds to wait: 3 for "WK3".
// The clock starts from 0 whatever it held before, here 1234.
TEST(TimedWait, SetsTheSecondsAndStopsTheInterpreter) {
    Story s("*101-10\nWK3\nFS1");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    e.wait_clock = 1234;
    s.step();
    EXPECT_EQ(e.mode_step, 3);
    EXPECT_EQ(e.wait_clock, 0u);
    EXPECT_EQ(e.game_mode, mode::timed_wait);
    EXPECT_EQ(s.at(), '\n');
}

TEST(RecollectionEnd, ActsOnlyInARecollectionScene) {
    {  // outside a recollection scene only the argument is consumed
        Story s("*101-10\nR5\nR9");
        ASSERT_TRUE(s.started);
        auto before = story_state(s.e());
        s.step();
        EXPECT_EQ(story_state(s.e()), before);
        EXPECT_EQ(s.at(), '\n');
        // One call for the line feed and one for "R9", which outside a scene must change as little
        // as "R5" did.
        s.step(2);
        EXPECT_EQ(story_state(s.e()), before);
    }
    {  // "R9" returns to the recollection menu at once, without a message
        Story s("*101-10\nR9\nFS1");
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        e.recollection_on = 1;
        // recollection_on was set directly, so the menu has to be brought in line by hand. The
        // label checked next then proves that the later change to "Return Title" came from the
        // command itself.
        sync_menu(e);
        ASSERT_EQ(s.h.platform.menu.return_label, "Return Menu");
        e.skip_on = 1;
        e.click_latch = 1;
        s.step();
        EXPECT_EQ(s.h.platform.menu.return_label, "Return Title");
        EXPECT_EQ(e.game_mode, mode::recollection_menu);
        EXPECT_EQ(e.mode_step, 0);
        EXPECT_EQ(e.recollection_on, 0);
        EXPECT_EQ(e.skip_on, 0);
        EXPECT_EQ(e.click_latch, 0);
        EXPECT_EQ(e.wait_kind, wait::none);
        EXPECT_EQ(e.message_text[0][0], 0);
        EXPECT_EQ(e.script_pos, script_offset(e, "FS1"));  // past the line feed too
    }
    {  // any other number shows the closing message first
        Story s("*101-10\nR5\nR9");
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        e.recollection_on = 1;
        e.skip_on = 1;
        e.click_latch = 1;
        // Filling the lines without a terminator shows two things: the command ends its own
        // message with a zero, and it empties the other lines instead of leaving old text in them.
        for (auto& line : e.message_text) line.fill('x');
        s.step();
        EXPECT_EQ(std::string(e.message_text[0].data()), sjis("回想モードを終了します。"));
        ASSERT_FALSE(s.h.platform.transcript_lines.empty());  // drawn in the message window
        EXPECT_EQ(s.h.platform.transcript_lines.back(), "message [] 回想モードを終了します。");
        for (int i = 1; i < message_lines; ++i) EXPECT_EQ(e.message_text[i][0], 0);
        EXPECT_EQ(e.wait_kind, wait::click);
        EXPECT_EQ(e.game_mode, mode::text_reveal);
        EXPECT_EQ(e.mode_step, 0);
        EXPECT_EQ(e.skip_on, 0);
        EXPECT_EQ(e.click_latch, 0);
        // The scene is still on here, unlike after "R9", because the closing message is waiting
        // for its click.
        EXPECT_EQ(e.recollection_on, 1);
    }
}

// Endings 6, 7, 10 and 14 have a picture and put staff_x at 0; the others tried here put it at
// 160. All of them clear the work surface, drop skip and click, and enter the staff roll at its
// first step.
TEST(StaffRoll, EndingsWithAPictureLoadItAndTheOthersCentreThePages) {
    struct Case {
        int ending;
        int staff_x;
    };
    for (Case c : {Case{6, 0}, Case{7, 0}, Case{10, 0}, Case{14, 0}, Case{3, 160}, Case{8, 160},
                   Case{15, 160}}) {
        Story s("*101-10\nSR1," + std::to_string(c.ending));
        ASSERT_TRUE(s.started);
        for (const char* name : {"PE_06", "PE_07", "PE_10", "PE_14"}) {
            test::write_bmp(s.h.dir, name, 320, 200, [](int, int) { return 0x336699u; });
        }
        Engine& e = s.e();
        // A surface that is not black beforehand, so that the zero pixels near one corner and in
        // the opposite one show it was really cleared, and that the loaded picture has not been
        // drawn on it.
        e.work_surface.pixels.fill(0x55);
        // A width no picture here has: it becomes 320 when a picture is loaded and stays 1 when
        // none was.
        e.picture_header.width = 1;
        e.skip_on = e.click_latch = 1;
        s.h.platform.set_clock(5000);
        s.step();
        EXPECT_EQ(e.staff_x, c.staff_x) << c.ending;
        EXPECT_EQ(e.pending_effect, 1);
        EXPECT_EQ(e.game_mode, mode::staff_roll);
        EXPECT_EQ(e.mode_step, 0);
        EXPECT_EQ(e.skip_on, 0);
        EXPECT_EQ(e.click_latch, 0);
        EXPECT_EQ(e.mode_clock, 5000u);
        EXPECT_EQ(test::rgb_at(e.work_surface, 10, 10), 0u);
        EXPECT_EQ(test::rgb_at(e.work_surface, 639, 479), 0u);
        // The picture stays loaded for the staff roll; no other ending asks for one.
        EXPECT_EQ(e.picture_header.width, c.staff_x == 0 ? 320 : 1) << c.ending;
        EXPECT_TRUE(s.h.platform.boxes.empty()) << c.ending;
    }
}

TEST(EndOfImage, ReadsStopThereAndTheStoryStandsStill) {
    // Commands cut off by the end of the script image, each with its arguments running out.
    for (const char* tail : {"$abc", "(abc", "\"text", "!name", "[name", "@text", "CM1,2,2,0,ab",
                             "CF2,ab", "QA1-1", "QS9,1,1", "QP1,2", "?3", "R9", "SR1", "MP"}) {
        Story s("*101-10\n");
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        // "R9" acts only in a recollection scene, so without this its case would merely consume
        // the argument.
        e.recollection_on = 1;
        e.choice_limits[0][0] = 1;
        e.question_set = 1;
        // Places the command so that its last byte is the last byte of the image: the four bytes
        // of "$abc" begin at script_image_size - 4. Any read beyond its arguments would leave the
        // image.
        const std::size_t start = script_image_size - std::strlen(tail);
        // The length leaves out the terminator, which would land one byte past the end of the
        // image.
        std::memcpy(e.script_image.data() + start, tail, std::strlen(tail));
        e.script_pos = static_cast<std::int32_t>(start);
        s.step();
        // The first call may stop short of the end, since some commands leave bytes for later
        // calls, but it may never go past it.
        EXPECT_LE(e.script_pos, image_end) << tail;
        e.wait_kind = wait::none;
        // Some commands leave another mode behind, as "R9" does with the recollection menu and
        // "SR1" with the staff roll. Restoring the plain story state lets the next calls consume
        // what is left and then meet the end.
        e.game_mode = mode::story;
        s.step(3);
        EXPECT_EQ(e.script_pos, image_end) << tail;
        // A call made at the end still records its starting point, so both positions settle on the
        // same value.
        EXPECT_EQ(e.command_pos, image_end) << tail;
    }
}

TEST(EndOfImage, AJumpPastTheEndStandsStill) {
    test::EngineHarness h;
    h.write_game("*101-10\nGfar");
    const std::vector<Label> labels{{"101-10", 0}, {"far", 700'000}};
    // The handwritten index has to go in after write_game and before the start, so that the engine
    // finds "far" at an offset no line of the script could have given it.
    h.dir.write("indexw.dat", write_label_index(labels).value);
    ASSERT_TRUE(h.start());
    (void)run_script_step(h.e());
    EXPECT_EQ(h.e().script_pos, 700'000);
    h.pass(3);
    // The position stays at the jump's target and is not pulled back to image_end; further passes
    // of the main loop neither move it nor read there.
    EXPECT_EQ(h.e().script_pos, 700'000);
    EXPECT_EQ(h.e().command_pos, 700'000);
}

}  // namespace
}  // namespace mirune
