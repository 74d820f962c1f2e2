// Story flags, picture-seen flags, the question loop with its limits and counts, the choice
// texts, and the pointer tracking of the choice list.
#include "scenario/questions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/game_modes.h"
#include "formats/save_records.h"
#include "story_fixture.h"

namespace mirune {
namespace {

using test::script_offset;
using test::sjis;
using test::Story;

constexpr auto image_end = static_cast<std::int32_t>(script_image_size);

// The pointer over choice c's line, as the reader moves it there.
void point_at_choice(Story& s, int c, int x = 140) {
    s.h.platform.pointer_position = Point{x, 370 + 22 * (c - 1)};
    track_choice_hover(s.e());
}

// Takes choice c of the choice list that waits: the pointer moves onto it and the reader
// clicks. The passes that handle the click also let the interpreter read on a step.
void take_choice(Story& s, int c) {
    ASSERT_EQ(s.e().wait_kind, wait::choice);
    point_at_choice(s, c);
    ASSERT_EQ(s.e().hovered_choice, c);
    const Point at = s.h.platform.pointer_position;
    s.h.platform.push_click(at.x, at.y);
    s.h.drain();
    ASSERT_EQ(s.e().wait_kind, wait::none);
}

TEST(Flags, SetClearAndJump) {
    Story s("*101-10\nFS5\n?5,yes\nFC5\n?5,yes\nFS1\n*yes\nFS2");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.step(2);
    EXPECT_EQ(e.story_flags[5], 1);
    s.step();
    EXPECT_EQ(e.script_pos, script_offset(e, "FS2"));  // flag 5 is set: the jump is taken

    e.script_pos = script_offset(e, "FC5");
    s.step(2);
    EXPECT_EQ(e.story_flags[5], 0);
    s.step();
    EXPECT_EQ(s.at(), '\n');  // clear: the script goes on after the line
    s.step();
    EXPECT_EQ(e.script_pos, script_offset(e, "FS1"));

    // Only exactly 1 counts: a flag holding 2 (from a damaged save file) fails the test.
    e.story_flags[5] = 2;
    e.script_pos = script_offset(e, "?5", std::size_t(script_offset(e, "FC5")));
    s.step(2);
    EXPECT_EQ(e.script_pos, script_offset(e, "FS1"));
}

TEST(Flags, SeenFlagsAreKeptApart) {
    Story s("*101-10\nZ7\nZ160");
    ASSERT_TRUE(s.started);
    s.step(3);
    EXPECT_EQ(s.e().cg_seen[7], 1);
    EXPECT_EQ(s.e().cg_seen[160], 1);
    EXPECT_EQ(s.e().story_flags[7], 0);
}

TEST(Flags, ASeenFlagReachesTheSaveFileAtOnceWithoutTheSettings) {
    Story s("*101-10\nZ7");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    e.skip_kind = 1;  // a setting changed in this run: it reaches the file only at the end
    s.step();
    const SaveFile on_disk = decode_save_file(s.h.dir.read("mirune.sav"));
    EXPECT_EQ(on_disk.system.cg_seen[7], 1);
    EXPECT_EQ(on_disk.system.skip_kind, 0);
}

TEST(Flags, NumbersOutsideTheTableChangeNothing) {
    for (const char* line :
         {"FS161", "FS-1", "FS99999", "Z161", "Z-3", "FC200", "?161,yes", "?-1,yes"}) {
        Story s(std::string("*101-10\n") + line + "\nMW\n*yes\nFS2");
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        e.story_flags[160] = 1;  // a neighbour that a stray write would change
        const auto flags = e.story_flags;
        const auto seen = e.cg_seen;
        const auto name = e.speaker_name;
        s.step(2);
        EXPECT_EQ(e.story_flags, flags) << line;
        EXPECT_EQ(e.cg_seen, seen) << line;
        EXPECT_EQ(e.speaker_name, name) << line;
        EXPECT_EQ(e.script_pos, script_offset(e, "MW")) << line;
    }
}

// A loop of three questions: choices 1 and 2 count once, choice 3 twice. Every section sets a
// flag of its own and returns.
constexpr const char* question_loop =
    "*101-10\n"
    "QS3,1,1,2\n"
    "QPfirst,second,third\n"
    "QA1-1\nFS11\nQE\n"
    "QA2-1\nFS21\nQE\n"
    "QA3-1\nFS31\nQE\n"
    "QA3-2\nFS32\nQE\n";

TEST(Questions, TheSetDefinesItsChoicesAndTheListReadsTheirTexts) {
    Story s(question_loop);
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.step();
    EXPECT_EQ(e.question_set, 1);
    EXPECT_EQ(e.question_pos, 0);
    EXPECT_EQ(e.choice_limits[0], (std::array<std::int32_t, 4>{1, 1, 2, 0}));
    EXPECT_EQ(e.choice_counts[0], (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(s.at(), '\n');

    e.skip_on = 1;
    const std::size_t messages = s.h.platform.pending_messages();
    s.step_until_wait();
    EXPECT_EQ(e.wait_kind, wait::choice);
    EXPECT_STREQ(e.choice_texts[0].data(), "first");
    EXPECT_STREQ(e.choice_texts[1].data(), "second");
    EXPECT_STREQ(e.choice_texts[2].data(), "third");
    EXPECT_STREQ(e.choice_texts[3].data(), "");
    EXPECT_EQ(s.at(), '\n');  // the third text was ended by the CR
    EXPECT_EQ(e.skip_on, 0);  // an ordinary skip stops at the choice list
    // The pointer-movement message that highlights the choice already under the pointer.
    EXPECT_EQ(s.h.platform.pending_messages(), messages + 1);
}

TEST(Questions, AnswerSectionsFollowTheChoiceAndItsCount) {
    Story s(question_loop);
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    struct Turn {
        int choice;
        int flag;
        std::array<std::int32_t, 4> counts;
    };
    for (Turn t :
         {Turn{3, 31, {0, 0, 1, 0}}, Turn{3, 32, {0, 0, 2, 0}},
          Turn{3, 32, {0, 0, 2, 0}},  // past its limit: the last section again
          Turn{1, 11, {1, 0, 2, 0}}, Turn{2, 21, {1, 1, 2, 0}}, Turn{1, 11, {1, 1, 2, 0}}}) {
        s.step_until_wait();
        e.story_flags.fill(0);
        take_choice(s, t.choice);
        s.step_until_wait();  // the answer, its section and the return to the list
        EXPECT_EQ(e.choice_counts[0], t.counts) << t.choice;
        for (int f : {11, 21, 31, 32}) EXPECT_EQ(e.story_flags[f], f == t.flag ? 1 : 0) << f;
        EXPECT_EQ(e.hovered_choice, 0);
        EXPECT_EQ(e.choice_limits[0], (std::array<std::int32_t, 4>{1, 1, 2, 0}));  // kept
        EXPECT_EQ(e.question_resume, 0);
        EXPECT_STREQ(e.choice_texts[2].data(), "third");  // the list is shown again
    }
}

TEST(Questions, LeavingNeedsEveryRequirementMet) {
    Story s(
        "*101-10\n"
        "MW\n"
        "QS3,1,1,2\n"
        "QPfirst,second,third\n"
        "QA1-1\nQXdone,1,1,0\n"
        "QA2-1\nQXdone,1,1,0\n"
        "QA3-1\nQXdone,1,1,0\n"
        "QA3-2\nQXdone,1,1,0\n"
        "*done\nFS9");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    for (int choice : {1, 3, 1}) {  // choice 2 still missing: back to the question set
        s.step_until_wait();
        take_choice(s, choice);
        for (int i = 0; i < 100 && e.script_pos != e.question_pos; ++i) s.step();
        EXPECT_EQ(e.script_pos, script_offset(e, "QS3")) << choice;  // the "Q" of the set
        EXPECT_EQ(e.question_resume, 1);
        EXPECT_EQ(e.hovered_choice, 0);
        EXPECT_EQ(e.question_set, 1);
    }
    s.step_until_wait();
    take_choice(s, 2);
    for (int i = 0; i < 100 && e.question_set != 0; ++i) s.step();
    EXPECT_EQ(e.script_pos, script_offset(e, "FS9"));
    EXPECT_EQ(e.question_set, 0);
    EXPECT_EQ(e.question_resume, 0);
    EXPECT_EQ(e.hovered_choice, 0);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(e.choice_limits[r], (std::array<std::int32_t, 4>{}));
        EXPECT_EQ(e.choice_counts[r], (std::array<std::int32_t, 4>{}));
    }
}

TEST(Questions, ASingleChoice) {
    Story s("*101-10\nQS1,1\nQPonly,not a second\nQA1-1\nFS4");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.step_until_wait();
    EXPECT_EQ(e.choice_limits[0], (std::array<std::int32_t, 4>{1, 0, 0, 0}));
    EXPECT_STREQ(e.choice_texts[0].data(), "only,not a second");  // ended by the CR
    EXPECT_STREQ(e.choice_texts[1].data(), "");
    take_choice(s, 1);
    for (int i = 0; i < 10 && e.story_flags[4] == 0; ++i) s.step();
    EXPECT_EQ(e.story_flags[4], 1);
    EXPECT_EQ(e.choice_counts[0][0], 1);
}

TEST(Questions, EternalSkipGoesOnPastTheList) {
    Story s("*101-10\nQS1,1\nQPonly");
    ASSERT_TRUE(s.started);
    s.e().skip_kind = 1;
    s.e().skip_on = 1;
    s.step_until_wait();
    EXPECT_EQ(s.e().wait_kind, wait::choice);
    EXPECT_EQ(s.e().skip_on, 1);
}

TEST(ChoiceTexts, TheLettersAToIVanish) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::string a = sjis("ア");  // its trail byte is the letter A: it stays whole
    for (const Case& c :
         {Case{"aBc", "ac"}, Case{"xAyIzJw", "xyzJw"}, Case{"ABCDEFGHI", ""},
          Case{a + "B" + a, a + a}, Case{std::string(60, 'k'), std::string(54, 'k')}}) {
        Story s("*101-10\nQS1,1\nQP" + c.text);
        ASSERT_TRUE(s.started);
        s.step_until_wait();
        EXPECT_EQ(std::string(s.e().choice_texts[0].data()), c.shown) << c.text;
    }
    // The letters stand for the preset names, which nothing fills; a filled one shows.
    Story s("*101-10\nQS1,1\nQPxIy");
    ASSERT_TRUE(s.started);
    std::memcpy(s.e().name_presets[8].data(), "Zoe", 4);
    s.step_until_wait();
    EXPECT_STREQ(s.e().choice_texts[0].data(), "xZoey");
}

TEST(ChoiceHover, BandsGapsAndTheEndOfTheText) {
    // Four choices of 20, 10, 20 and 54 bytes.
    Story s("*101-10\nQS4,1,1,1,1\nQP" + std::string(20, 'a') + "," + std::string(10, 'b') + "," +
            std::string(20, 'c') + "," + std::string(54, 'd'));
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.step_until_wait();
    struct Case {
        int x;
        int y;
        int hovered;
    };
    for (Case c : {Case{140, 370, 1}, Case{140, 385, 0}, Case{140, 366, 1}, Case{140, 365, 0},
                   Case{137, 370, 1}, Case{136, 370, 0}, Case{140, 382, 1}, Case{140, 383, 0},
                   Case{140, 387, 0}, Case{140, 388, 2}, Case{140, 404, 2}, Case{140, 405, 0},
                   Case{140, 409, 0}, Case{140, 410, 3}, Case{140, 426, 3}, Case{140, 427, 0},
                   Case{140, 431, 0}, Case{140, 432, 4}, Case{140, 447, 4}, Case{140, 448, 0},
                   Case{300, 390, 0},                     // beyond a text of 10 bytes
                   Case{231, 390, 2}, Case{232, 390, 0},  // 152 + 8 x 10
                   Case{567, 440, 4}, Case{568, 440, 0}}) {
        e.hovered_choice = c.hovered == 0 ? 2 : 0;  // so that every case changes it
        s.h.platform.pointer_position = Point{c.x, c.y};
        track_choice_hover(e);
        EXPECT_EQ(e.hovered_choice, c.hovered) << c.x << "," << c.y;
        EXPECT_EQ(e.pointer_x, c.x);
        EXPECT_EQ(e.pointer_y, c.y);  // as read, not y + 4
    }
    // A line whose choice does not exist is never hovered.
    e.choice_limits[0][3] = 0;
    e.hovered_choice = 4;
    point_at_choice(s, 4);
    EXPECT_EQ(e.hovered_choice, 0);
}

TEST(ChoiceHover, TheChoiceUnderThePointerTurnsYellowInTheWindow) {
    Story s("*101-10\nQS3,1,1,1\nQPfirst,second,third");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.step_until_wait();
    const auto yellow_in_row = [&e](int c) {
        for (int y = 343 + 22 * c; y < 359 + 22 * c; ++y)
            for (int x = 136; x < 186; ++x)
                if (test::rgb_at(e.window_surface, x, y) == 0xFFFF00u) return true;
        return false;
    };
    struct Move {
        int x;
        int y;
        int yellow_row;
    };
    for (Move m : {Move{140, 395, 2}, Move{140, 406, 0}, Move{140, 415, 3}, Move{140, 370, 1}}) {
        s.h.platform.pointer_position = Point{m.x, m.y};
        track_choice_hover(e);
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(yellow_in_row(c), c == m.yellow_row) << m.y << " row " << c;
    }
}

TEST(ChoiceClick, TakesOnlyTheHighlightedChoiceOfAListThatWaits) {
    Story s("*101-10\nQS2,1,1\nQPleft,right");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.step_until_wait();
    struct Case {
        const char* what;
        int wait, hovered;
        bool taken;
    };
    for (Case c : {Case{"the highlighted choice", wait::choice, 2, true},
                   Case{"beside the choices", wait::choice, 0, false},
                   Case{"a highlight left from a list that no longer waits", wait::none, 2, false},
                   Case{"a wait after text", wait::click, 1, false}}) {
        e.wait_kind = c.wait;
        e.hovered_choice = c.hovered;
        e.click_latch = 1;
        s.h.platform.transcript_lines.clear();
        choice_list_click(e);
        EXPECT_EQ(e.wait_kind, c.taken ? wait::none : c.wait) << c.what;
        EXPECT_EQ(e.click_latch, c.taken ? 0 : 1) << c.what;
        EXPECT_EQ(e.hovered_choice, c.hovered) << c.what;  // the answer marker reads it
        const std::vector<std::string> taken{"choice 2 right"};
        EXPECT_EQ(s.h.platform.transcript_lines, c.taken ? taken : std::vector<std::string>{})
            << c.what;
    }
}

TEST(QuestionsBadInput, AMissingMarkerStopsAtTheEndOfTheScript) {
    // A section that runs on into the next marker with no choice taken finds nothing.
    Story s("*101-10\nQS1,1\nQPonly\nQA1-1\nFS3\nQA1-2\nFS4");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.step_until_wait();
    take_choice(s, 1);
    for (int i = 0; i < 20 && e.story_flags[3] == 0; ++i) s.step();
    ASSERT_EQ(e.story_flags[3], 1);
    s.step(3);  // the line feed, then the next marker with no choice taken
    EXPECT_EQ(e.script_pos, image_end);
    s.h.pass(3);
    EXPECT_EQ(e.script_pos, image_end);
    EXPECT_EQ(e.story_flags[4], 0);
}

TEST(QuestionsBadInput, DamagedTablesAndChoicesStayInsideTheTables) {
    // A damaged save file could restore any question set and hovered choice.
    for (std::int32_t question_set : {0, 5, -7, 2147483647}) {
        for (std::int32_t hovered : {0, 5, -1, 2147483647}) {
            Story s("*101-10\nQA1-1\nQPx,y\nQXl,1,1");
            ASSERT_TRUE(s.started);
            Engine& e = s.e();
            e.question_set = question_set;
            e.question_resume = 1;
            e.hovered_choice = hovered;
            e.choice_limits[0].fill(1);
            const auto counts = e.choice_counts;
            s.step();  // the answer marker: no cell to count in
            EXPECT_EQ(e.choice_counts, counts);
            e.script_pos = script_offset(e, "QP");
            s.step();
            EXPECT_EQ(e.wait_kind, wait::choice);
            s.h.platform.pointer_position = Point{140, 370};
            track_choice_hover(e);
            EXPECT_EQ(e.hovered_choice, 0);
            e.wait_kind = wait::none;
            e.script_pos = script_offset(e, "QX");
            e.question_pos = 0;
            e.question_resume = 0;
            const std::int32_t question_set_before = e.question_set;
            s.step();
            // No row to count in: no requirement is met, so the loop is not left.
            EXPECT_EQ(e.question_resume, 1);
            EXPECT_EQ(e.script_pos, 0);
            EXPECT_EQ(e.question_set, question_set_before);
        }
    }
}

TEST(QuestionsBadInput, MoreThanFourChoicesStayInTheTables) {
    Story s("*101-10\nQS9,1,2,3,4,5,6,7,8,9\nQS2000000000,1,1");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.step();
    // The limits lie in the rows one after the other, as far as the tables go.
    EXPECT_EQ(e.choice_limits[0], (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(e.choice_limits[1], (std::array<std::int32_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(e.choice_limits[2], (std::array<std::int32_t, 4>{9, 0, 0, 0}));
    EXPECT_EQ(e.choice_counts[0], (std::array<std::int32_t, 4>{}));
    // A count no script could mean reads on only to the end of the script.
    e.script_pos = script_offset(e, "QS2000000000");
    e.question_resume = 0;
    s.step();
    EXPECT_EQ(e.script_pos, image_end);
}

}  // namespace
}  // namespace mirune
