// A file replaced whole: the new bytes in place of the old, the folder made when missing, and
// nothing left behind (neither a temporary file nor a changed file) when a step fails.

#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace mirune::test {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t entries_in(const fs::path& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ReplaceFile, WritesAFreshFileIntoAMissingFolderThenReplacesItWhole) {
    TempDir dir;
    const fs::path file = dir / "deep" / "er" / "kept.ini";
    ASSERT_TRUE(replace_file(file, "a longer first version\n").ok());
    EXPECT_EQ(contents(file), "a longer first version\n");
    ASSERT_TRUE(replace_file(file, "short\n").ok());
    EXPECT_EQ(contents(file), "short\n");  // nothing of the longer one is left at its end
    EXPECT_EQ(entries_in(file.parent_path()), 1u);
}

TEST(ReplaceFile, AFailedStepLeavesTheOldStateAndNoTemporaryFileAndSaysWhere) {
    TempDir dir;
    // The rename cannot go over a folder that holds something.
    const fs::path in_the_way = dir / "settings.ini";
    fs::create_directories(in_the_way / "inside");
    const Status over_folder = replace_file(in_the_way, "new\n");
    ASSERT_FALSE(over_folder.ok());
    EXPECT_NE(over_folder.error.find("cannot rename"), std::string::npos) << over_folder.error;
    EXPECT_NE(over_folder.error.find(in_the_way.string()), std::string::npos) << over_folder.error;
    EXPECT_EQ(entries_in(dir.path()), 1u);  // the folder in the way, and no temporary file
    EXPECT_TRUE(fs::is_directory(in_the_way / "inside"));

    // A folder that cannot be made, because a file stands where it would be.
    std::ofstream(dir / "plain") << "a file";
    const Status no_folder = replace_file(dir / "plain" / "settings.ini", "new\n");
    ASSERT_FALSE(no_folder.ok());
    EXPECT_NE(no_folder.error.find("cannot make the folder"), std::string::npos) << no_folder.error;
    EXPECT_EQ(contents(dir / "plain"), "a file");
}

}  // namespace
}  // namespace mirune::test
