// The data mask and the label index.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/label_index.h"
#include "formats/scramble.h"
#include "formats/script_source.h"

namespace mirune {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Since (b ^ m) ^ m is b, the second call has to restore the original bytes, so one function
// serves for both masking and unmasking.
TEST(Scramble, XorsWithTheMaskAndUndoesItself) {
    // With a zero mask scramble would change nothing and every check below would still pass.
    static_assert(data_mask != 0);
    Bytes bytes = {0x00, 0x24, 0x0D, 0x0A, 0x82, 0xA0, 0xFF};
    const Bytes original = bytes;
    scramble(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], original[i] ^ data_mask);
    scramble(bytes);
    EXPECT_EQ(bytes, original);
}

// An entry is a name padded with zeros to 8 bytes, a 32-bit value with its low byte first, and
// four zero bytes: 0x00012345 is stored as 45 23 01 00.
TEST(LabelIndex, WritesSixteenByteEntries) {
    const std::vector<Label> labels = {
        {"101-10", 0}, {"999-16", 0x00012345}, {"abcdefg", 0xFFFFFFFF}};
    const auto written = write_label_index(labels);
    ASSERT_TRUE(written.ok()) << written.error;
    const Bytes expected = {
        '1', '0', '1', '-', '1', '0', 0,   0, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0,
        '9', '9', '9', '-', '1', '6', 0,   0, 0x45, 0x23, 0x01, 0x00, 0, 0, 0, 0,
        'a', 'b', 'c', 'd', 'e', 'f', 'g', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
    };
    EXPECT_EQ(written.value, expected);
    EXPECT_EQ(read_label_index(written.value), labels);
}

TEST(LabelIndex, WriterRejectsWhatTheIndexCannotHold) {
    // Eight characters would leave no room for a closing zero, so seven is the writer's limit,
    // although the reader takes a full 8-byte name.
    EXPECT_FALSE(write_label_index(std::vector<Label>{{"abcdefgh", 1}}).ok());
    EXPECT_FALSE(write_label_index(std::vector<Label>{{"", 1}}).ok());
    // The explicit length keeps the zero inside the name; built from the bare literal, the string
    // would end after "a".
    EXPECT_FALSE(write_label_index(std::vector<Label>{{std::string("a\0b", 3), 1}}).ok());
    // 800 entries of 16 bytes fill the index at 12800 bytes, and one more makes the writer fail
    // rather than drop a label.
    std::vector<Label> many(800);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = {'L' + std::to_string(i), static_cast<std::uint32_t>(i)};
    const auto full = write_label_index(many);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.value.size(), 12800u);
    EXPECT_EQ(read_label_index(full.value), many);
    many.push_back({"over", 1});
    EXPECT_FALSE(write_label_index(many).ok());
}

TEST(LabelIndex, ReaderStopsAtTheFirstEmptyEntryAndNeverOverruns) {
    Bytes bytes = write_label_index(std::vector<Label>{{"a", 1}, {"b", 2}, {"c", 3}}).value;
    // Byte 16 is the first name byte of the second entry, and a zero there ends the list.
    bytes[16] = 0;  // entry "b" becomes empty: "c" is not reachable any more
    EXPECT_EQ(read_label_index(bytes), (std::vector<Label>{{"a", 1}}));

    // A cut last entry reads its missing bytes as zero; a full 8-byte name is taken as it stands.
    const Bytes cut = {'x', 'y', 0, 0,   0,   0,   0,   0,   0x10, 0x02, 0,   0,   1,
                       2,   3,   4, 'n', 'a', 'm', 'e', 's', '_',  '8',  'c', 0x07};
    // The 25 bytes are one whole entry, whose last four bytes are ignored, and nine bytes of a
    // second: its name and the low value byte 7.
    EXPECT_EQ(read_label_index(cut), (std::vector<Label>{{"xy", 0x0210}, {"names_8c", 7}}));
    EXPECT_TRUE(read_label_index({}).empty());

    // Only 800 entries are read.
    Bytes too_many(801 * 16, 0);
    // Every entry gets a name, so only the limit can end the reading, not an empty entry.
    for (std::size_t i = 0; i < 801; ++i) too_many[i * 16] = 'z';
    EXPECT_EQ(read_label_index(too_many).size(), 800u);
}

TEST(ScriptFiles, ACompiledScriptGivesBothFilesAndLabelsTheIndexCannotHoldAnError) {
    ScriptSource script = compile_script("*101-10\nab\n", SourceText::shift_jis);
    ASSERT_TRUE(script.errors.empty());
    const Result<ScriptFiles> files = script_files(script);
    ASSERT_TRUE(files.ok()) << files.error;
    std::vector<std::uint8_t> scenario = files.value.scenario;
    // Scrambling the copy again removes the mask; the text has lost its label line and ends in CR
    // LF.
    scramble(scenario);
    EXPECT_EQ(std::string(scenario.begin(), scenario.end()), "ab\r\n");
    EXPECT_EQ(read_label_index(files.value.label_index), script.labels);

    script.labels.push_back({"toolongname", 0});  // added past the compiler's checks
    const Result<ScriptFiles> refused = script_files(script);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find("toolongname"), std::string::npos) << refused.error;
}

}  // namespace
}  // namespace mirune
