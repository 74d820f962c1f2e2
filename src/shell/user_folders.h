#pragma once
// The reader's own folders that the desktop program writes to, chosen as the desktop's
// conventions have them (the XDG base and user directories).

#include <filesystem>
#include <string>

namespace mirune {

struct SaveFolderChoice {
    std::filesystem::path folder;  // where "mirune.sav" is kept
    std::string note;              // what the program says of it on standard error; empty: nothing
};

// Where the save file of the game in `game_dir` is kept. `asked` (--save-dir, made when
// missing) wins. Otherwise the game's folder, where a writable save file lies or where a new
// one can be made; else $XDG_DATA_HOME/mirune/NAME (or ~/.local/share/mirune/NAME), NAME the
// game folder's name, into which a read-only "mirune.sav" of the game's folder is copied first.
// That folder's file "game-folder" names the game folder it belongs to; another game folder of
// the same name gets NAME-2 (then NAME-3, ...) of its own.
SaveFolderChoice choose_save_folder(const std::filesystem::path& game_dir,
                                    const std::filesystem::path& asked);

// The game's own folder of the desktop's data, $XDG_DATA_HOME/mirune/NAME (or
// ~/.local/share/mirune/NAME), the very one a save file falls back to, made (with its
// "game-folder") when missing. Empty, with `note` saying why, when there is none.
std::filesystem::path game_data_folder(const std::filesystem::path& game_dir, std::string& note);

// The demo game's data folder, $XDG_DATA_HOME/mirune/demo (or ~/.local/share/mirune/demo): its
// save file and record of the messages read, whichever copy of the demo plays, installed or
// built. Empty when neither variable names a folder.
std::filesystem::path demo_data_folder();

// Where screenshots go: $XDG_PICTURES_DIR/mirune, else ~/Pictures/mirune. Empty when neither
// variable names a folder.
std::filesystem::path default_screenshots_folder();

}  // namespace mirune
