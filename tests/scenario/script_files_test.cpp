/*
 * Checks how script data gets into the engine and is read there: the label index, the scenario
 * image and the token reader that walks it. Tests write indexw.dat or scene00.bdt into the
 * harness's temporary directory before they call the loader, or copy text straight into
 * script_image. The parts meet in script_pos: a label jump sets it, and read_token starts at it
 * and moves it past what it consumed. The loaders report failure as false, while jump_to_label
 * answers 0 or 99.
 */
#include "scenario/script_files.h"

#include <gtest/gtest.h>

#include <cstring>

#include "formats/label_index.h"
#include "formats/scramble.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

void write_index(const test::TempDir& dir, const std::vector<Label>& labels) {
    dir.write("indexw.dat", write_label_index(labels).value);
}

TEST(LabelIndex, LookupsFindEntriesInAnyOrder) {
    EngineHarness h;
    // The entries are deliberately unsorted, so a lookup that relied on sorted names would miss
    // some.
    write_index(h.dir, {{"999-03", 70}, {"101-11", 50}, {"101-10", 40}, {"111-10", 60}});
    ASSERT_TRUE(load_label_index(h.e()));
    struct Case {
        const char* name;
        int pos;
    };
    for (Case c :
         {Case{"101-10", 40}, Case{"101-11", 50}, Case{"111-10", 60}, Case{"999-03", 70}}) {
        // 12345 is no label's position, so a jump that left script_pos alone would show.
        h.e().script_pos = 12345;
        EXPECT_EQ(jump_to_label(h.e(), c.name), 0);
        EXPECT_EQ(h.e().script_pos, c.pos) << c.name;
    }
}

TEST(LabelIndex, AbsentNamesStopAtTheFirstEmptyEntry) {
    EngineHarness h;
    std::vector<Label> labels;
    for (int i = 0; i < 300; ++i)
        labels.push_back({'L' + std::to_string(i), std::uint32_t(100 + i)});
    write_index(h.dir, labels);
    ASSERT_TRUE(load_label_index(h.e()));
    h.e().script_pos = 777;
    // 300 labels leave 500 of the 800 entries empty. The search ends at the first empty one and
    // takes its position 0, so the result is 0 although the name is absent.
    EXPECT_EQ(jump_to_label(h.e(), "absent"), 0);
    EXPECT_EQ(h.e().script_pos, 0);

    // A full index reports the name missing and leaves the position.
    for (int i = 300; i < 800; ++i)
        labels.push_back({'L' + std::to_string(i), std::uint32_t(100 + i)});
    write_index(h.dir, labels);
    ASSERT_TRUE(load_label_index(h.e()));
    h.e().script_pos = 777;
    EXPECT_EQ(jump_to_label(h.e(), "absent"), 99);
    EXPECT_EQ(h.e().script_pos, 777);
    EXPECT_EQ(jump_to_label(h.e(), "L799"), 0);
    EXPECT_EQ(h.e().script_pos, 899);
}

TEST(LabelIndex, ShortAndOverlongFilesLoad) {
    EngineHarness h;
    // The name fills eight bytes and the ninth is the low byte of the position; the bytes cut off
    // count as zero.
    h.dir.write("indexw.dat", {'A', 0, 0, 0, 0, 0, 0, 0, 9});  // one cut entry: position 9
    ASSERT_TRUE(load_label_index(h.e()));
    EXPECT_EQ(jump_to_label(h.e(), "A"), 0);
    EXPECT_EQ(h.e().script_pos, 9);
    std::vector<std::uint8_t> huge(20000, 'x');  // more than 800 entries: the rest is not read
    h.dir.write("indexw.dat", huge);
    ASSERT_TRUE(load_label_index(h.e()));
    // With every entry filled by 'x' there is no empty one to stop at, hence 99.
    EXPECT_EQ(jump_to_label(h.e(), "absent"), 99);
}

// Copies no terminating zero and leaves script_pos alone; the text must fit into the image from
// `at` on.
void put_script(Engine& e, std::string_view text, std::size_t at = 0) {
    std::memcpy(e.script_image.data() + at, text.data(), text.size());
}

TEST(TokenReader, StopsPastTheDelimiter) {
    EngineHarness h;
    put_script(h.e(), "12,34\r\n");
    Token token;
    read_token(h.e(), token, ',');
    EXPECT_STREQ(token.data(), "12");
    EXPECT_EQ(h.e().script_pos, 3);
    EXPECT_EQ(h.e().script_image[h.e().script_pos], '3');
    read_token(h.e(), token, '\r');
    // This read starts at 3 and takes "34" and the CR, which leaves position 6.
    EXPECT_STREQ(token.data(), "34");
    EXPECT_EQ(h.e().script_image[h.e().script_pos], '\n');  // the line feed stays
}

TEST(TokenReader, CutsAtTwoHundredBytes) {
    EngineHarness h;
    const std::string line = std::string(250, 'a') + "\r\n";
    put_script(h.e(), line);
    Token token;
    read_token(h.e(), token, '\r');
    EXPECT_EQ(std::strlen(token.data()), 200u);
    // No delimiter was reached, so none is skipped: the position is 200, not 201, and the other 50
    // letters wait for the next read.
    EXPECT_EQ(h.e().script_pos, 200);
}

TEST(TokenReader, StopsAtTheEndOfTheScript) {
    EngineHarness h;
    Engine& e = h.e();
    std::memset(e.script_image.data() + script_image_size - 5, 'z', 5);
    e.script_pos = static_cast<std::int32_t>(script_image_size - 5);
    Token token;
    read_token(e, token, '\r');
    EXPECT_STREQ(token.data(), "zzzzz");
    EXPECT_EQ(e.script_pos, static_cast<std::int32_t>(script_image_size));
    read_token(e, token, '\r');  // already at the end
    EXPECT_STREQ(token.data(), "");
    e.script_pos = -3;  // a position no script can give stops too
    read_token(e, token, '\r');
    EXPECT_STREQ(token.data(), "");
}

TEST(TokenReader, NumbersReadAsAtoiReadsThem) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    for (Case c : {Case{"42", 42}, Case{"  -7x", -7}, Case{"+3", 3}, Case{"abc", 0}, Case{"", 0},
                   Case{"99999999999", 2147483647}, Case{"-99999999999", -2147483647 - 1}}) {
        EXPECT_EQ(token_number(c.text), c.value) << c.text;
    }
}

TEST(Scenario, ShortFileLeavesTheMaskAfterIt) {
    EngineHarness h;
    std::vector<std::uint8_t> script(100);
    for (int i = 0; i < 100; ++i) script[i] = std::uint8_t('A' + i % 26);
    std::vector<std::uint8_t> stored = script;
    scramble(stored);
    h.dir.write("scene00.bdt", stored);
    ASSERT_TRUE(load_scenario(h.e()));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(h.e().script_image[i], script[i]) << i;
    // Past the file's 100 bytes the image holds data_mask, not zero, so a zero byte does not mark
    // the script's end.
    EXPECT_EQ(h.e().script_image[100], data_mask);
    EXPECT_EQ(h.e().script_image[script_image_size - 1], data_mask);
}

TEST(Scenario, MissingFilesFail) {
    EngineHarness h;
    EXPECT_FALSE(load_scenario(h.e()));
    EXPECT_FALSE(load_label_index(h.e()));
    std::filesystem::create_directories(h.dir / "scene00.bdt");  // a folder is not a file
    EXPECT_FALSE(load_scenario(h.e()));
}

}  // namespace
}  // namespace mirune
