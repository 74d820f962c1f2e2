// The reader's folders that the desktop program writes to: the screenshots folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "shell/user_folders.h"

namespace mirune {
namespace {

// Sets (or with nullopt unsets) an environment variable for one test and puts it back after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserFolders, ScreenshotsGoToThePicturesFolderElseUnderHome) {
    struct Case {
        std::optional<std::string> pictures, home;
        std::string folder;
    };
    const Case cases[] = {
        {"/srv/reader/Bilder", "/home/reader", "/srv/reader/Bilder/mirune"},
        {std::nullopt, "/home/reader", "/home/reader/Pictures/mirune"},
        {"", "/home/reader", "/home/reader/Pictures/mirune"},
        {"relative/pictures", "/home/reader", "/home/reader/Pictures/mirune"},  // not absolute: not used
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ScopedVariable pictures("XDG_PICTURES_DIR", c.pictures);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(default_screenshots_folder().string(), c.folder);
    }
}

}  // namespace
}  // namespace mirune
