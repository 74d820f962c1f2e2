#pragma once
// The pictures of each game screen, drawn by the screen's own generator file
// (demo/pictures_<screen>.cpp) into the game folder; each returns false when a file cannot be
// written.

#include <filesystem>
#include <string_view>

#include "picture_kit.h"

namespace demo {

bool make_opening_title_pictures(const std::filesystem::path& dir);
bool make_new_game_recollection_pictures(const std::filesystem::path& dir);
bool make_gallery_pictures(const std::filesystem::path& dir);
bool make_staff_roll_pictures(const std::filesystem::path& dir);

// The story's backgrounds and sprites, as many as the script's "CF" and "CM" lines name
// (demo/pictures_story.cpp); false also when a "CM" line names or places a sprite wrongly.
bool make_story_pictures(const std::filesystem::path& dir, const std::filesystem::path& script);
// The six girls' pictures of the title's picture show, "s_sato" to "s_nami", drawn as the
// story draws them.
bool make_show_portraits(const std::filesystem::path& dir);
// The girls whom an ending's picture "PE_NN" shows (ending 6, 7 or 10 to 14), drawn over it.
void draw_ending_people(int ending, RgbImage& im);
// Recollection scene `scene`'s preview, 160 by 120: the story's picture it opens with, small;
// false for a number that is no scene.
bool draw_scene_preview(int scene, RgbImage& out);
// The moment of the story that a picture of the gallery shows, drawn into `out`; false for a
// name that is no such moment.
bool draw_story_moment(std::string_view name, RgbImage& out);

}  // namespace demo
