#pragma once
// The reader's own folders that the desktop program writes to, chosen as the desktop's
// conventions have them (the XDG base and user directories).

#include <filesystem>

namespace mirune {

// Where screenshots go: $XDG_PICTURES_DIR/mirune, else ~/Pictures/mirune. Empty when neither
// variable names a folder.
std::filesystem::path default_screenshots_folder();

}  // namespace mirune
