// The places of the story by their keys, and the background names that ask for them. The
// places themselves are drawn in demo/pictures_story_rooms.cpp and
// demo/pictures_story_outdoors.cpp; each exists in daylight, in the evening and at night.

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "story_scenery.h"

namespace demo::story {

namespace {

struct PlaceEntry {
    const char* key;
    RgbImage (*draw)(const Light&);
};

constexpr std::array<PlaceEntry, 11> places{{
    {"school", school_front},
    {"class", classroom},
    {"hall", corridor},
    {"gym", gymnasium},
    {"field", sports_ground},
    {"art", art_room},
    {"lab", biology_lab},
    {"roof", rooftop},
    {"garden", garden},
    {"sea", seaside},
    {"street", street},
}};

}  // namespace

bool is_place(std::string_view key) {
    for (const PlaceEntry& e : places)
        if (key == e.key) return true;
    return false;
}

RgbImage place(std::string_view key, TimeOfDay time) {
    for (const PlaceEntry& e : places)
        if (key == e.key) return e.draw(light_of(time));
    return RgbImage(640, 480);
}

bool parse_background_name(std::string_view name, std::string& key, TimeOfDay& time) {
    if (!name.starts_with("bg_")) return false;
    std::string_view rest = name.substr(3);
    time = TimeOfDay::day;
    if (!is_place(rest) && rest.size() > 1) {
        const char last = rest.back();
        if (last == 'e' || last == 'n') {
            time = last == 'e' ? TimeOfDay::evening : TimeOfDay::night;
            rest.remove_suffix(1);
        }
    }
    if (!is_place(rest)) return false;
    key = std::string(rest);
    return true;
}

}  // namespace demo::story
