// mirune-tool save remap: a save file's slots moved to the same places of a changed script.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/save_records.h"
#include "support/temp_dir.h"
#include "tool/tool_run.h"

namespace mirune {
namespace {

using namespace test;

// Checks that save remap moves the byte offsets kept in a save file from one compiled script to
// the same commands of another. RemapTest compiles the two stories below into the folders old and
// new. The tests look up offsets with position, build slots from them with slot_at, write a save
// file and run the command. The outcome is compared with a save file made from offsets looked up
// in the target script, so no offset is written down as a number. A slot that cannot be placed
// must come through unchanged, with a warning.
constexpr std::string_view old_story =
    "*101-10\n*101-11\n*111-10\n*211-10\n*310-10\n"
    "\"first\n"
    "*112-10\n"
    "\"one\n"
    "\"two\n"
    "QS2,1,1\n"
    "QPleft,right\n"
    "QA1-1\n"
    "\"answer one\n"
    "QE\n"
    "QA2-1\n"
    "\"answer two\n"
    "QX113-10,1,1\n"
    "*113-10\n"
    "\"three\n"
    "\"three\n"
    "*114-10\n"
    "\"four\n"
    "E\n";

// Messages inserted before the saved places, in their label's stretch and before it; the label
// "114-10" gone, its message now in the stretch of "113-10".
constexpr std::string_view new_story =
    "*101-10\n*101-11\n*111-10\n*211-10\n*310-10\n"
    "\"first\n"
    "\"inserted in an earlier stretch\n"
    "*112-10\n"
    "\"one\n"
    "\"inserted before the place\n"
    "\"two\n"
    "QS2,1,1\n"
    "QPleft,right\n"
    "QA1-1\n"
    "\"answer one\n"
    "QE\n"
    "QA2-1\n"
    "\"answer two\n"
    "QX113-10,1,1\n"
    "*113-10\n"
    "\"inserted\n"
    "\"three\n"
    "\"three\n"
    "\"four\n"
    "E\n";

// Where `line` (without its CR LF) begins in the compiled script of `game`; the `nth` such line.
std::int32_t position(const TempDir& dir, std::string_view game, std::string_view line,
                      int nth = 1) {
    // The offsets count bytes of the unscrambled script, whose lines end in CR LF; the same
    // numbers go into the slots.
    const std::string script = text_of(unscrambled(dir.read(std::string(game) + "/scene00.bdt")));
    // Adding 1 to npos wraps round to 0, so the first search starts at the first byte, and later
    // ones start just after the hit before.
    std::size_t at = std::string::npos;
    for (int i = 0; i < nth; ++i) {
        at = script.find(std::string(line) + "\r\n", at + 1);
        // A hit counts only at the start of a line. Looking for "E" would otherwise stop at the
        // end of "QE". Offset 0 has no byte before it and is taken as it is.
        while (at != std::string::npos && at > 0 && script[at - 1] != '\n')
            at = script.find(std::string(line) + "\r\n", at + 1);
    }
    // A function that returns a value cannot use ASSERT, so a missing line marks the test as
    // failed and the caller goes on with -1.
    EXPECT_NE(at, std::string::npos) << line;
    return static_cast<std::int32_t>(at);
}

// The defaults are for a slot with no question under way. With one, question_pos is an offset into
// the same script as command_pos, and both have to move together.
SlotRecord slot_at(std::int32_t command_pos, std::int32_t question_set = 0,
                   std::int32_t question_pos = 0) {
    SlotRecord s;
    s.command_pos = command_pos;
    s.question_set = question_set;
    s.question_pos = question_pos;
    // This and the fields below get values other than 0, so that comparing whole records shows a
    // remap that touches anything but the two offsets.
    s.save_stamp = make_save_stamp(2026, 12, 31, 23, 59);
    s.subject = 1;
    s.text_speed = 2;
    s.story_flags[7] = 1;
    return s;
}

// GoogleTest makes a new object for each test, so every test has its own folder and its own
// compiled scripts, and may write files without regard to the others.
struct RemapTest : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        dir.write("old.txt", bytes_of(old_story));
        dir.write("new.txt", bytes_of(new_story));
        // The last word is the output folder, from which position reads scene00.bdt. A failed
        // assertion in SetUp keeps the test body from running.
        ASSERT_EQ(run_tool(dir, "script old.txt old").status, 0);
        ASSERT_EQ(run_tool(dir, "script new.txt new").status, 0);
    }
};

TEST_F(RemapTest, EachSlotResumesAtTheSameCommandOfTheNewScript) {
    SaveFile file;
    file.slots[0] = slot_at(position(dir, "old", "\"two"));
    // This slot is inside a question loop, so two offsets must move: the message and the QS line
    // that the loop belongs to.
    file.slots[2] =
        slot_at(position(dir, "old", "\"answer two"), 1, position(dir, "old", "QS2,1,1"));
    // Two messages here read the same. The slot is at the second, and must arrive at the second
    // again although a new message now stands before both.
    file.slots[5] = slot_at(position(dir, "old", "\"three", 2));
    // Nothing that comes before "first" differs between the two stories, yet the slot still gets
    // its line in the report.
    file.slots[9] = slot_at(position(dir, "old", "\"first"));
    file.system.cg_seen[3] = 1;
    file.system.text_speed = 2;
    Bytes bytes = encode_save_file(file);
    // Bytes past the record's end stay as they were, and so does the file's size.
    for (int i = 0; i < 336; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    // The file is now 4664 + 336 = 5000 bytes long, more than the record needs.
    dir.write("mirune.sav", bytes);

    const ToolRun run = run_tool(dir, "save remap old new mirune.sav moved.sav");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The label and command number describe the place in the old script. "two" is command 2 after
    // 112-10 there, though the inserted message makes it the third in the new one; "answer two" is
    // likewise the ninth in the old.
    const std::string lines[] = {
        "slot 01: " + std::to_string(file.slots[0].command_pos) + " -> " +
            std::to_string(position(dir, "new", "\"two")) + " (label 112-10, command 2)\n",
        "slot 03: " + std::to_string(file.slots[2].command_pos) + " -> " +
            std::to_string(position(dir, "new", "\"answer two")) + " (label 112-10, command 9)\n",
        "slot 06: " + std::to_string(file.slots[5].command_pos) + " -> " +
            std::to_string(position(dir, "new", "\"three", 2)) + " (label 113-10, command 2)\n",
        "slot 10: " + std::to_string(file.slots[9].command_pos) + " -> " +
            std::to_string(position(dir, "new", "\"first")) + " (label 101-10, command 1)\n",
    };
    // The whole output is compared, so the six unused slots must not be mentioned and the others
    // must come in slot order.
    EXPECT_EQ(run.out, lines[0] + lines[1] + lines[2] + lines[3]);

    // Starting from a copy of the input states the rule: only the offsets set below may differ,
    // while settings, flags and stamps stay.
    SaveFile expected = file;
    expected.slots[0].command_pos = position(dir, "new", "\"two");
    expected.slots[2].command_pos = position(dir, "new", "\"answer two");
    expected.slots[2].question_pos = position(dir, "new", "QS2,1,1");
    expected.slots[5].command_pos = position(dir, "new", "\"three", 2);
    expected.slots[9].command_pos = position(dir, "new", "\"first");
    Bytes expected_bytes = encode_save_file(expected);
    // The tail is taken from the input, from the first byte after the record on.
    expected_bytes.insert(expected_bytes.end(), bytes.begin() + save_file_bytes, bytes.end());
    EXPECT_EQ(dir.read("moved.sav"), expected_bytes);
    EXPECT_EQ(dir.read("mirune.sav"), bytes);
}

TEST_F(RemapTest, ASlotWhosePlaceIsGoneIsLeftAsItIsAndNamedWithTheNearestLabel) {
    SaveFile file;
    // The message "four" is still in the new story, but its label is not, and a place is not
    // carried over to another label; the warning only names the nearest one.
    file.slots[1] = slot_at(position(dir, "old", "\"four"));
    file.slots[3] = slot_at(position(dir, "old", "\"two") + 2);  // inside the message
    // This slot can be moved, which shows that the troubled slots around it do not hold it back.
    file.slots[4] = slot_at(position(dir, "old", "\"one"));
    // A question loop under way whose question set is fine, and one whose is not.
    file.slots[6] =
        slot_at(position(dir, "old", "\"one"), 1, position(dir, "old", "QPleft,right") + 1);
    // In slot 7 command_pos could be moved but question_pos is one byte into its line. The slot is
    // then left whole, as moving one offset alone would make the two point into different scripts.
    dir.write("mirune.sav", encode_save_file(file));

    const ToolRun run = run_tool(dir, "save remap old new mirune.sav moved.sav");
    // Slots that stay behind are warnings, so the status is 0 and the output is still written.
    ASSERT_EQ(run.status, 0) << run.err;
    // A place inside a command has no command number, so its text says "after label" only. Slot 05
    // does not appear, as nothing is wrong with it.
    EXPECT_EQ(run.err,
              "mirune-tool: warning: slot 02 is left as it is: its place at byte " +
                  std::to_string(file.slots[1].command_pos) +
                  " (label 114-10, command 1): the new script has no label \"114-10\"; the "
                  "nearest label it could go to is \"113-10\"\n"
                  "mirune-tool: warning: slot 04 is left as it is: its place at byte " +
                  std::to_string(file.slots[3].command_pos) +
                  " (after label 112-10): it is not at the start of a command of the old "
                  "script; the nearest label it could go to is \"112-10\"\n"
                  "mirune-tool: warning: slot 07 is left as it is: its question set at byte " +
                  std::to_string(file.slots[6].question_pos) +
                  " (after label 112-10): it is not at the start of a command of the old "
                  "script; the nearest label it could go to is \"112-10\"\n");
    SaveFile expected = file;
    expected.slots[4].command_pos = position(dir, "new", "\"one");
    EXPECT_EQ(decode_save_file(dir.read("moved.sav")), expected);
}

TEST_F(RemapTest, TranslatedTextsKeepTheirPlaces) {
    ASSERT_EQ(run_tool(dir, "text export old old.po").status, 0);
    std::string po = text_of(dir.read("old.po"));
    // The export leaves each msgstr empty, so the pair of lines is found by its msgid and replaced
    // by the same pair with a translation.
    for (const auto& [from, to] :
         {std::pair{"msgid \"one\"\nmsgstr \"\"", "msgid \"one\"\nmsgstr \"un\""},
          std::pair{"msgid \"two\"\nmsgstr \"\"", "msgid \"two\"\nmsgstr \"deux\""},
          std::pair{"msgid \"answer two\"\nmsgstr \"\"",
                    "msgid \"answer two\"\nmsgstr \"reponse deux\""}})
        po.replace(po.find(from), std::string_view(from).size(), to);
    dir.write("fr.po", bytes_of(po));
    ASSERT_EQ(run_tool(dir, "text import old fr.po fr").status, 0);
    SaveFile file;
    file.slots[0] =
        slot_at(position(dir, "old", "\"answer two"), 1, position(dir, "old", "QS2,1,1"));
    dir.write("mirune.sav", encode_save_file(file));
    const ToolRun run = run_tool(dir, "save remap old fr mirune.sav fr.sav");
    ASSERT_EQ(run.status, 0) << run.err;
    const SlotRecord moved = decode_save_file(dir.read("fr.sav")).slots[0];
    // The message has another text and another length in the new script, so it cannot have been
    // found by comparing texts.
    EXPECT_EQ(moved.command_pos, position(dir, "fr", "\"reponse deux"));
    EXPECT_EQ(moved.question_pos, position(dir, "fr", "QS2,1,1"));
}

TEST_F(RemapTest, TheSaveFileItselfIsNeverTheOutputAndOtherFilesAreRefused) {
    SaveFile file;
    file.slots[0] = slot_at(position(dir, "old", "\"two"));
    dir.write("mirune.sav", encode_save_file(file));
    // The path is spelled differently on purpose: comparing the two names as text would not show
    // that they are one file.
    ToolRun run = run_tool(dir, "save remap old new mirune.sav ./mirune.sav");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("./mirune.sav is the save file itself"), std::string::npos) << run.err;
    EXPECT_EQ(dir.read("mirune.sav"), encode_save_file(file));

    dir.write("story.po", bytes_of("not a save file"));
    run = run_tool(dir, "save remap old new story.po out.sav");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("story.po is not a save file"), std::string::npos) << run.err;
    // The refusal comes before any output is made, so no empty or partial file is left.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.sav"));

    // An output that exists already is replaced whole.
    dir.write("out.sav", Bytes(10'000, 0xAA));
    run = run_tool(dir, "save remap old new mirune.sav out.sav");
    ASSERT_EQ(run.status, 0) << run.err;
    // The old file was longer than a save file, so a write over its start alone would leave the
    // size at 10,000.
    EXPECT_EQ(dir.read("out.sav").size(), save_file_bytes);
    // No file of this name may stay beside the output once the command is done.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.sav.remap-new"));
}

}  // namespace
}  // namespace mirune
