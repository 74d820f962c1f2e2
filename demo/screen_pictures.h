#pragma once
// The pictures of each game screen, drawn by the screen's own generator file
// (demo/pictures_<screen>.cpp) into the game folder; each returns false when a file cannot be
// written.

#include <filesystem>

namespace demo {

bool make_opening_title_pictures(const std::filesystem::path& dir);
bool make_new_game_recollection_pictures(const std::filesystem::path& dir);
bool make_gallery_pictures(const std::filesystem::path& dir);
bool make_staff_roll_pictures(const std::filesystem::path& dir);

}  // namespace demo
