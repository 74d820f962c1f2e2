// The message commands: the speaker name with its presets, the cut of the text into lines of
// 42 bytes (or two of 20 in large type) with the line-start rule, and the waits they set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/game_modes.h"
#include "story_fixture.h"

namespace mirune {
namespace {

using test::sjis;
using test::Story;

// The Shift-JIS bytes of `count` different double-byte characters.
std::vector<std::string> characters(int count) {
    // Each character must also take two bytes in Shift-JIS, because the expected lines are counted
    // that way: 21 characters fill a line of 42 bytes, 10 a large one of 20.
    static const char* kana =
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ"
        "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽアイウエオカキクケコサシスセソ"
        "タチツテトナニヌネノハヒフヘホマミムメモ";
    std::vector<std::string> out;
    std::string all(kana);
    for (std::size_t i = 0; i < all.size() && static_cast<int>(out.size()) < count; i += 3) {
        out.push_back(sjis(all.substr(i, 3)));  // every one of them is 3 bytes in UTF-8
    }
    // The loop also ends when the literal runs out, so without this check a test could pass on a
    // shorter text than it asked for.
    if (static_cast<int>(out.size()) < count) throw std::runtime_error("not enough characters");
    return out;
}

// Characters first to last (1-based, inclusive) joined.
std::string span(const std::vector<std::string>& c, int first, int last) {
    // The numbers match the positions in a message: span(c, 22, 42) joins c[21] to c[41], the 21
    // characters of a full second line.
    std::string s;
    for (int i = first; i <= last; ++i) s += c[static_cast<std::size_t>(i - 1)];
    return s;
}

// Reads each line buffer up to its first zero byte, so an unused line comes back as "" and must be
// listed as such in the expected lines.
std::vector<std::string> lines_of(const Engine& e) {
    std::vector<std::string> lines;
    for (const auto& line : e.message_text) lines.emplace_back(line.data());
    return lines;
}

TEST(MessageLayout, CutsIntoFourLinesOfFortyTwoBytes) {
    const auto c = characters(90);
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string mark = sjis("。");
    const std::string dot = sjis("・");  // not one of the four marks
    // Where a mark stands in the text it takes a number of its own, so the spans skip it: with
    // marks as characters 22 and 44, the second line runs from 23 to 43. Of 90 characters, four
    // lines hold 4 * 21 = 84 and the last six are dropped.
    const Case cases[] = {
        {"50 characters", span(c, 1, 50), {span(c, 1, 21), span(c, 22, 42), span(c, 43, 50), ""}},
        {"short", span(c, 1, 3), {span(c, 1, 3), "", "", ""}},
        {"more than four lines",
         span(c, 1, 90),
         {span(c, 1, 21), span(c, 22, 42), span(c, 43, 63), span(c, 64, 84)}},
        {"22nd character a mark",
         span(c, 1, 21) + mark + span(c, 23, 30),
         {span(c, 1, 21) + mark, span(c, 23, 30), "", ""}},
        {"marks at two line ends",
         span(c, 1, 21) + mark + span(c, 23, 43) + mark + span(c, 45, 46),
         {span(c, 1, 21) + mark, span(c, 23, 43) + mark, span(c, 45, 46), ""}},
        {"other symbols may begin a line",
         span(c, 1, 21) + dot + span(c, 23, 24),
         {span(c, 1, 21), dot + span(c, 23, 24), "", ""}},
    };
    for (const Case& k : cases) {
        Story s("*101-10\n\"" + k.text);
        ASSERT_TRUE(s.started);
        // Old bytes in every buffer show that the command ends each line itself and empties the
        // ones it does not use; zeroed buffers would hide a missing terminator.
        for (auto& line : s.e().message_text) line.fill('x');
        s.step();
        EXPECT_EQ(lines_of(s.e()), k.lines) << k.what;
        // The longest line is 42 bytes plus a two-byte mark, so its terminator belongs at index
        // 44.
        for (const auto& line : s.e().message_text) EXPECT_EQ(line[44], 0) << k.what;
        EXPECT_EQ(s.e().wait_kind, wait::click);
        EXPECT_EQ(s.e().game_mode, mode::text_reveal);
        EXPECT_EQ(s.e().mode_step, 0);
        // The position rests on the line end after the text, even when part of the text did not
        // fit the four lines.
        EXPECT_EQ(s.at(), '\n');
    }
    // Each of the four marks stays at the end of the line it follows.
    for (const char* closing : {"、", "。", "）", "」"}) {
        Story s("*101-10\n\"" + span(c, 1, 21) + sjis(closing) + span(c, 23, 24));
        ASSERT_TRUE(s.started);
        s.step();
        EXPECT_EQ(lines_of(s.e())[0], span(c, 1, 21) + sjis(closing)) << closing;
        EXPECT_EQ(lines_of(s.e())[1], span(c, 23, 24)) << closing;
    }
}

TEST(MessageLayout, LargeTextHasTwoLinesOfTwentyBytes) {
    const auto c = characters(25);
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> lines;
    };
    // A mark may exceed the 20 bytes here too: it joins the first ten characters, and the second
    // line then takes 12 to 21. The rest is dropped.
    const Case cases[] = {
        {"25 characters", '@' + span(c, 1, 25), {span(c, 1, 10), span(c, 11, 20), "", ""}},
        {"11th character a mark",
         '@' + span(c, 1, 10) + sjis("」") + span(c, 12, 25),
         {span(c, 1, 10) + sjis("」"), span(c, 12, 21), "", ""}},
        {"named", "[Aoi@" + span(c, 1, 12), {span(c, 1, 10), span(c, 11, 12), "", ""}},
    };
    for (const Case& k : cases) {
        Story s("*101-10\n" + k.line);
        ASSERT_TRUE(s.started);
        s.step();
        EXPECT_EQ(lines_of(s.e()), k.lines) << k.what;
        EXPECT_EQ(s.e().wait_kind, wait::large_click);
        EXPECT_EQ(s.e().game_mode, mode::large_reveal);
        EXPECT_EQ(s.e().mode_step, 0);
    }
}

TEST(SpeakerName, NamesAndPresets) {
    struct Case {
        std::string line;
        const char* speaker;
    };
    for (const Case& k :
         {Case{"!Aoi\"hello", ""},       // the preset of A, which is empty
          Case{"!Ev\"hello", ""},        // E is a preset letter too
          Case{"!Bob\"hello", "Ken"},    // a filled preset replaces the name
          Case{"!Fumi\"hello", "Fumi"},  // F is not
          Case{"!aoi\"hello", "aoi"}, Case{"[Bob@hello", "Bob"},  // no presets for large text
          Case{"\"hello", "old"}}) {  // a message without a name keeps it
        Story s("*101-10\n" + k.line);
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        // Slot 1 belongs to B, the second letter. Both copies take 4 bytes to include the
        // terminator, and "old" stands for the speaker of an earlier message, so a kept name can
        // be told from a cleared one.
        std::memcpy(e.name_presets[1].data(), "Ken", 4);
        std::memcpy(e.speaker_name.data(), "old", 4);
        s.step();
        EXPECT_STREQ(e.speaker_name.data(), k.speaker) << k.line;
        EXPECT_STREQ(e.message_text[0].data(), "hello") << k.line;
    }
}

// Only 11 bytes of the name are kept, but the rest is still skipped up to the quote, or it would
// turn up in the message.
TEST(SpeakerName, ALongNameStaysInItsBuffer) {
    Story s("*101-10\n!" + std::string(30, 'n') + "\"hello");
    ASSERT_TRUE(s.started);
    s.step();
    EXPECT_EQ(std::string(s.e().speaker_name.data()), std::string(11, 'n'));
    EXPECT_STREQ(s.e().message_text[0].data(), "hello");
}

TEST(SpeakerName, ALongNameIsCutBetweenCharacters) {
    const std::vector<std::string> c = characters(6);
    struct Case {
        std::string name;
        std::string kept;
    };
    // The limit is 11 bytes, less one if that would split a character: "ab" and five characters
    // make 12 bytes, and the fifth would lose its second half, so 10 remain.
    for (const Case& k : {Case{span(c, 1, 6), span(c, 1, 5)},              // 12 bytes: 10 kept
                          Case{'a' + span(c, 1, 5), 'a' + span(c, 1, 5)},  // 11 bytes fit
                          Case{"ab" + span(c, 1, 5), "ab" + span(c, 1, 4)},
                          Case{span(c, 1, 5) + "ab", span(c, 1, 5) + "a"}}) {
        for (const char* form : {"!", "["}) {
            const bool large = form[0] == '[';
            Story s(std::string("*101-10\n") + form + k.name + (large ? "@" : "\"") + "hello");
            ASSERT_TRUE(s.started);
            s.step();
            EXPECT_EQ(std::string(s.e().speaker_name.data()), k.kept) << form << k.name.size();
            EXPECT_STREQ(s.e().message_text[0].data(), "hello");
        }
    }
}

TEST(MessageWait, TheInterpreterWaitsForTheClick) {
    Story s("*101-10\n\"hello\nFS1");
    ASSERT_TRUE(s.started);
    // Whole passes are used because step() calls the interpreter without looking at the wait.
    s.h.pass();
    ASSERT_EQ(s.e().wait_kind, wait::click);
    const std::int32_t pos = s.e().script_pos;
    s.h.pass(3);
    EXPECT_EQ(s.e().script_pos, pos);
    // FS1 is the line after the message, so an unchanged flag 1 shows that it has not run.
    EXPECT_EQ(s.e().story_flags[1], 0);
}

}  // namespace
}  // namespace mirune
