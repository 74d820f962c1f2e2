#pragma once
// The places of the story, each 640 by 480 at a time of day, and the people who stand in them;
// drawn by demo/pictures_story_places.cpp and demo/pictures_story_people.cpp.

#include <string>
#include <string_view>

#include "picture_kit.h"

namespace demo::story {

enum class TimeOfDay { day, evening, night };

// The places by their keys: "school", "class", "hall", "gym", "field", "art", "lab", "roof",
// "garden", "sea", "street". False for a key that names none.
bool is_place(std::string_view key);
RgbImage place(std::string_view key, TimeOfDay time);

// A background's picture name, "bg_" + key with "e" for the evening and "n" for the night,
// read back into its place and time; false for a name of another kind.
bool parse_background_name(std::string_view name, std::string& key, TimeOfDay& time);

enum class Outfit { uniform, sports, lab_coat, summer };
enum class Face { calm = 1, happy, surprised, sad, cross, shy };

// The six girls: "sato", "yui", "aya", "riho", "yuki", "nami".
bool is_person(std::string_view who);

// Draws `who` standing with her face, her feet toward the bottom: her head's centre lands at
// (x, y) of the picture and she is `size` times the size she has on a 240 by 420 sprite.
// `mirrored` turns her to face the other way.
void draw_person(RgbImage& im, std::string_view who, Face face, Outfit outfit, double x, double y,
                 double size, bool mirrored = false);

// The outfit a girl wears in a place (sports wear in the gym and on the ground, the lab coat
// for the biology club's Yuki in the lab).
Outfit outfit_for(std::string_view who, std::string_view place_key);

// Where a girl's head stands on her 240 by 420 sprite: the tall ones higher.
double head_height_on_sprite(std::string_view who);

}  // namespace demo::story
