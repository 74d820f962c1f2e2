// A save file's creation: the new file comes into being whole under its name, and never over a
// file that another program put there after the open (on every platform's way of renaming).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "savedata/save_file_access.h"
#include "savedata/save_fixture.h"
#include "support/temp_dir.h"

namespace mirune::test {
namespace {

TEST(SaveFileCreate, TheNewFileTakesItsNameWholeButNeverReplacesOneThatAppeared) {
    const std::vector<std::uint8_t> bytes(300, 0x5A);
    for (const bool another_file_appears : {false, true}) {
        SCOPED_TRACE(another_file_appears ? "another file appears" : "nothing in the way");
        TempDir dir;
        OpenSaveFile file;
        ASSERT_TRUE(file.open(dir.path(), SaveFileAccess::create));
        const std::vector<std::uint8_t> others = {1, 2, 3};
        if (another_file_appears) dir.write(save_file_name, others);
        EXPECT_EQ(file.write(bytes), another_file_appears ? 0u : bytes.size());
        file.close();
        EXPECT_EQ(dir.read(save_file_name), another_file_appears ? others : bytes);
        EXPECT_TRUE(temporary_files(dir).empty());
    }
}

}  // namespace
}  // namespace mirune::test
