#include "shell/user_folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "savedata/save_file_access.h"

namespace mirune {

namespace {

namespace fs = std::filesystem;

// An environment variable's folder; empty unless it names an absolute path, as the XDG
// conventions ask of them.
fs::path folder_variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || *value == 0) return {};
    fs::path folder(value);
    return folder.is_absolute() ? folder : fs::path{};
}

fs::path data_home() {
    if (const auto data = folder_variable("XDG_DATA_HOME"); !data.empty()) return data;
    if (const auto home = folder_variable("HOME"); !home.empty()) return home / ".local" / "share";
    return {};
}

// This process may write to the path (a file), or make files in it (a folder); with the
// effective rights, as opening will have them.
bool writable(const fs::path& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The game's folder as one full path, "." and "dir/" included.
fs::path full_path(const fs::path& game_dir) {
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(game_dir, ec), ec);
    if (ec) full = game_dir.lexically_normal();
    return full;
}

// The name of the game's folder.
std::string folder_name(const fs::path& full) {
    fs::path name = full.filename();
    if (name.empty() || name == "." || name == "..") name = "game";
    return name.string();
}

// In each fallback save folder, the full path of the game folder it belongs to, so that two
// games whose folders have the same name never share one.
constexpr const char* owner_file_name = "game-folder";
// How many fallback folders of one name ("NAME", "NAME-2", ...) are looked at.
constexpr int fallback_folders_per_name = 1000;

std::string owner_of(const fs::path& folder) {
    std::ifstream in(folder / owner_file_name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fallback save folder of the game at `full` under `base`: the first of NAME, NAME-2, ...
// that belongs to it, is new, or was made before folders named their game (it is then taken
// for this one). Empty, with `ec` set, when none can be made.
fs::path fallback_folder(const fs::path& base, const fs::path& full, std::error_code& ec) {
    const std::string name = folder_name(full);
    const std::string owner = full.string() + "\n";
    for (int n = 1; n <= fallback_folders_per_name; ++n) {
        const fs::path folder = base / (n == 1 ? name : name + "-" + std::to_string(n));
        const bool existed = fs::exists(folder, ec);
        if (existed && !fs::is_directory(folder, ec)) continue;
        if (existed && fs::exists(folder / owner_file_name, ec)) {
            if (owner_of(folder) == owner) return folder;
            continue;
        }
        fs::create_directories(folder, ec);
        if (ec) return {};
        std::ofstream out(folder / owner_file_name, std::ios::binary | std::ios::trunc);
        out << owner;
        if (!out.flush()) {
            ec = std::make_error_code(std::errc::io_error);
            return {};
        }
        return folder;
    }
    ec = std::make_error_code(std::errc::file_exists);
    return {};
}

}  // namespace

fs::path game_data_folder(const fs::path& game_dir, std::string& note) {
    const fs::path base = data_home();
    if (base.empty()) {
        note = "mirune: neither XDG_DATA_HOME nor HOME names a folder for the game's data";
        return {};
    }
    std::error_code ec;
    const fs::path folder = fallback_folder(base / "mirune", full_path(game_dir), ec);
    if (ec)
        note = "mirune: cannot make a data folder in " + (base / "mirune").string() + ": " +
               ec.message();
    return folder;
}

fs::path demo_data_folder() {
    const fs::path base = data_home();
    return base.empty() ? fs::path{} : base / "mirune" / "demo";
}

fs::path default_screenshots_folder() {
    if (const auto pictures = folder_variable("XDG_PICTURES_DIR"); !pictures.empty())
        return pictures / "mirune";
    if (const auto home = folder_variable("HOME"); !home.empty())
        return home / "Pictures" / "mirune";
    return {};
}

SaveFolderChoice choose_save_folder(const fs::path& game_dir, const fs::path& asked) {
    std::error_code ec;
    if (!asked.empty()) {
        fs::create_directories(asked, ec);
        if (ec)
            return {asked,
                    "mirune: " + asked.string() + ": cannot make the save folder: " + ec.message()};
        return {asked, ""};
    }
    // A writable save file is used where it lies, even in a folder that takes no new file; a
    // folder that takes new files keeps its save file, whatever it is, as it always did.
    const fs::path own_file = game_dir / save_file_name;
    const bool has_file = fs::exists(own_file, ec);
    if ((has_file && writable(own_file)) || writable(game_dir)) return {game_dir, ""};

    const fs::path base = data_home();
    if (base.empty()) return {game_dir, ""};
    const std::string cannot =
        "mirune: the game folder " + game_dir.string() + " cannot be written";
    const fs::path full = full_path(game_dir);
    const fs::path folder = fallback_folder(base / "mirune", full, ec);
    if (ec)
        return {game_dir, cannot + ", nor a save folder made in " + (base / "mirune").string() +
                              ": " + ec.message()};
    std::string note = cannot + "; the save file is kept in " + folder.string();
    if (has_file && !fs::exists(folder / save_file_name, ec)) {
        // The game folder's read-only file is where the reader's data so far lies.
        fs::copy_file(own_file, folder / save_file_name, ec);
        if (!ec)
            fs::permissions(folder / save_file_name, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, ec);
        if (ec)
            note += " (the game folder's " + std::string(save_file_name) +
                    " could not be copied there: " + ec.message() + ")";
        else
            note +=
                ", where the game folder's " + std::string(save_file_name) + " was copied first";
    }
    return {folder, note};
}

}  // namespace mirune
