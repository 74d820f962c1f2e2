// Loading a slot saved with another version of the script: the story goes on where the slot
// says, and the reader is told on standard error when that is no command's start.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "save_fixture.h"
#include "savedata/save_operations.h"

namespace mirune {
namespace {

using namespace test;

// Positions in this script (CR LF line ends): the label "101-10" at 0, the message at 0, its
// line feed at 8, "next" at 9; after "*101-20" at 21 the named message whose text holds what
// looks like a command ("!").
constexpr std::string_view script =
    "*101-10\n"
    "\"hello!\n"  // 0 to 8
    "\"next!\n"   // 9 to 16
    "MS\n"        // 17 to 20
    "*101-20\n"
    "!A\"G101-10 and on\n";  // 21 to 39
constexpr std::size_t second_label = 21;

TEST(ForeignSlotPosition, ALoadOffTheStartOfACommandSaysSoAndGoesOnThere) {
    struct Case {
        std::int32_t command_pos;
        bool told;
        const char* what;
    };
    const Case cases[] = {
        {0, false, "the first message"},
        {9, false, "the second message"},
        {17, false, "a two-letter command"},
        {static_cast<std::int32_t>(second_label), false, "a command at a later label"},
        {8, true, "the line feed the interpreter skips"},
        {4, true, "inside a message's text"},
        {7, true, "a byte of a text that would read as a command"},
        {static_cast<std::int32_t>(second_label) + 3, true, "a jump inside a text"},
        {600'100, true, "past the script's end"},
        {-5, true, "a negative position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h;
        h.write_game(script);
        SaveFile file;
        file.slots[2] = used_slot(c.command_pos);
        write_save(h, file);
        ASSERT_TRUE(h.start());
        ASSERT_TRUE(reread_save_file(h.e(), 2));
        testing::internal::CaptureStderr();
        restore_slot(h.e(), 2);
        const std::string told = testing::internal::GetCapturedStderr();
        // The load itself goes on as before, a position outside the script brought into it.
        EXPECT_EQ(h.e().script_pos, std::clamp(c.command_pos, 0, 599'999));
        if (c.told)
            EXPECT_EQ(told, "mirune: slot 3's script position " + std::to_string(c.command_pos) +
                                " is not at the start of a command of this script (saved with "
                                "another version of it?): the story goes on from there\n");
        else
            EXPECT_EQ(told, "");
    }
}

}  // namespace
}  // namespace mirune
