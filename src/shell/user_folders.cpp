#include "shell/user_folders.h"

#include <cstdlib>
#include <string>

namespace mirune {

namespace {

// An environment variable's folder; empty unless it names an absolute path, as the XDG
// conventions ask of them.
std::filesystem::path folder_variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || *value == 0) return {};
    std::filesystem::path folder(value);
    return folder.is_absolute() ? folder : std::filesystem::path{};
}

}  // namespace

std::filesystem::path default_screenshots_folder() {
    if (const auto pictures = folder_variable("XDG_PICTURES_DIR"); !pictures.empty()) return pictures / "mirune";
    if (const auto home = folder_variable("HOME"); !home.empty()) return home / "Pictures" / "mirune";
    return {};
}

}  // namespace mirune
