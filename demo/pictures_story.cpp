// The story's pictures: the backgrounds and the girls' sprites that the script names, and the
// hundred moments of the story that the gallery collects.
//
// Backgrounds are "bg_" PLACE [e|n] (the evening, the night). A sprite is WHO FACE SPOT "_"
// BACKGROUND, for example "yui2l_field": Yui, happy, on the left of "bg_field". Sprites are
// opaque pictures of 240 by 420 that stand at y 60 and x 40 (l), 200 (c) or 360 (r), so each
// carries the part of its background behind the girl; the script's "CM" lines must put them
// there, which the generator checks.

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "screen_pictures.h"
#include "story_painter.h"
#include "story_places.h"

namespace demo {

namespace {

using namespace story;

// The sprite reaches from row 60 to the foot of a 480-row picture. With the x of sprite_x, the
// three spots cover columns 40 to 279, 200 to 439 and 360 to 599, so neighbouring spots share 80
// columns. A change here or in sprite_x also changes which "CM" lines read_script accepts.
constexpr int sprite_w = 240, sprite_h = 420, sprite_y = 60;

// Anything that is neither 'l' nor 'r' is taken as the centre. parse_sprite_name lets only l, c
// and r through, so a wrong letter is refused there and not here.
int sprite_x(char spot) {
    return spot == 'l' ? 40 : spot == 'r' ? 360 : 200;
}

// The parts of a sprite's name, taken apart by parse_sprite_name. The background is kept with its
// "bg_" put back, so that it can be looked up as it stands among the names that read_script
// collects.
struct SpriteName {
    std::string who, background;
    Face face;
    char spot;
};

// "yui2l_field" read as Yui, happy, on the left of "bg_field".
std::optional<SpriteName> parse_sprite_name(std::string_view name) {
    // The first underscore divides the name. At least three characters must stand before it, one
    // for the girl and one each for face and spot; this keeps the indexing from the end below
    // within bounds. It also refuses "bg_field", whose bar is at 2, and make_story_pictures relies
    // on that to tell backgrounds from sprites.
    const std::size_t bar = name.find('_');
    if (bar == std::string_view::npos || bar < 3) return std::nullopt;
    const std::string_view head = name.substr(0, bar);
    // The head is read from its end, because the girls' names differ in length: "yui2l" gives spot
    // 'l', face '2' and the remaining "yui".
    const char spot = head.back(), face = head[head.size() - 2];
    const std::string who(head.substr(0, head.size() - 2));
    // The face digit must lie in 1 to 6 before it is turned into a Face by the cast below, which
    // checks nothing itself.
    if (!is_person(who) || face < '1' || face > '6' || (spot != 'l' && spot != 'c' && spot != 'r'))
        return std::nullopt;
    // The key and the time are wanted only as proof that the background's name can be read. They
    // are dropped here, and sprite() parses the name again when it needs them.
    std::string key;
    TimeOfDay time;
    const std::string background = "bg_" + std::string(name.substr(bar + 1));
    if (!parse_background_name(background, key, time)) return std::nullopt;
    return SpriteName{who, background, Face(face - '0'), spot};
}

// --- The moments of the story --------------------------------------------------------------

enum class Extra {
    none,
    petals,
    sparkle,
    speed,
    glow,
    rain,
    stars,
    bubbles,
    confetti,
    beams,
    splash,
    tears,
    papers
};
// The object that draw_prop adds to a moment. Canvas and canvases are painted behind the figures
// and the others in front, a choice made in draw_moment, so a new prop that belongs behind must be
// named there too.
enum class Prop {
    none,
    ball,
    baton,
    baton_on_ground,
    apples,
    sketchbook,
    canvas,
    canvases,
    flask,
    starfish,
    microscope
};

// One girl in a moment. The figures of a moment are painted in list order, so where two overlap
// the later one covers the earlier.
struct Figure {
    const char* who;
    Face face;
    double x, y, size;  // her head's centre and her size (1 on a sprite)
};

// One picture of the gallery, filled by position in the table of moments(). A new member therefore
// belongs at the end with a default value, or the existing rows shift. For the same reason a row
// that sets only the outfit must first spell out the prop fields, as "251-104" does with
// Prop::none, 0, 0, 1.
struct Moment {
    const char* name;
    const char* place;
    TimeOfDay time;
    double zoom;  // the place seen closer, about the picture's middle
    // May be empty: "242-101" shows only the apples on their table. Code that takes the first
    // figure has to check for this, as the tears in draw_extra do.
    std::vector<Figure> figures;
    Extra extra;
    Prop prop = Prop::none;
    // The place of the prop's origin in the finished picture. The zoom is applied to the
    // background alone, before props and figures are painted, so these numbers don't change with
    // it.
    double prop_x = 0, prop_y = 0, prop_size = 1;
    std::optional<Outfit> outfit = std::nullopt;  // else what the place asks for
};

using F = Figure;
constexpr TimeOfDay day = TimeOfDay::day, evening = TimeOfDay::evening, night = TimeOfDay::night;
constexpr Face calm = Face::calm, happy = Face::happy, surprised = Face::surprised, sad = Face::sad,
               cross = Face::cross, shy = Face::shy;

// clang-format off
const std::vector<Moment>& moments() {
    // Built at the first call and only read afterwards, so the workers of draw_story_moment can
    // share it without a lock. The name in each row is the key under which the picture is found,
    // and a second row with the same name would replace the first. A row reads, for "134-101": the
    // gym by day, not zoomed, Aya's head at (250, 190) in size 1, speed lines, and a ball at (480,
    // 120) in size 1.2.
    static const std::vector<Moment> list = {
        // 体育
        {"111-101", "school", day, 1.0, {F{"sato", happy, 320, 200, 1.0}}, Extra::petals},
        {"123-101", "gym", day, 1.1, {F{"sato", calm, 190, 200, 0.62}, F{"yui", calm, 320, 222, 0.56}, F{"aya", calm, 450, 196, 0.64}}, Extra::none},
        {"123-102", "gym", day, 1.4, {F{"sato", happy, 320, 210, 1.6}}, Extra::sparkle},
        {"123-105", "gym", day, 1.4, {F{"yui", sad, 320, 230, 1.5}}, Extra::sparkle},
        {"134-101", "gym", day, 1.0, {F{"aya", calm, 250, 190, 1.0}}, Extra::speed, Prop::ball, 480, 120, 1.2},
        {"134-212", "gym", day, 1.2, {F{"aya", cross, 200, 205, 1.2}, F{"sato", cross, 440, 205, 1.2}}, Extra::speed},
        {"144-102", "field", day, 1.0, {F{"yui", calm, 320, 190, 0.9}}, Extra::speed},
        {"144-251", "field", day, 1.3, {F{"yui", surprised, 320, 230, 1.8}}, Extra::none},
        {"144-301", "field", evening, 1.0, {F{"sato", happy, 200, 195, 1.0}, F{"yui", calm, 430, 205, 0.95}}, Extra::none, Prop::baton, 262, 443, 1.0},
        {"144-302", "field", evening, 1.1, {F{"sato", cross, 320, 195, 1.2}}, Extra::speed, Prop::baton, 392, 494, 1.2},
        {"144-303", "field", evening, 1.2, {F{"yui", surprised, 320, 205, 1.3}}, Extra::speed, Prop::baton, 470, 300, 1.3},
        {"144-304", "field", evening, 1.0, {F{"yui", sad, 320, 175, 0.9}}, Extra::none, Prop::baton_on_ground, 360, 440, 1.4},
        {"144-305", "field", evening, 1.5, {F{"yui", sad, 320, 240, 2.4}}, Extra::tears},
        {"144-306", "field", evening, 1.5, {F{"yui", cross, 320, 232, 2.2}}, Extra::glow},
        {"144-307", "field", evening, 1.0, {F{"sato", happy, 220, 200, 0.9}, F{"yui", calm, 420, 212, 0.85}}, Extra::speed},
        {"144-308", "field", evening, 1.2, {F{"yui", happy, 330, 195, 1.2}}, Extra::sparkle, Prop::baton, 400, 270, 1.2},
        {"144-309", "field", evening, 1.2, {F{"sato", happy, 230, 195, 1.2}, F{"yui", happy, 410, 205, 1.1}}, Extra::confetti},
        {"162-151", "hall", day, 1.0, {F{"sato", sad, 380, 215, 0.8}}, Extra::none},
        {"162-201", "class", evening, 1.3, {F{"sato", sad, 420, 205, 1.2}}, Extra::glow},
        {"162-202", "roof", evening, 1.3, {F{"sato", sad, 320, 230, 2.0}}, Extra::glow},
        {"162-203", "roof", evening, 1.6, {F{"sato", sad, 320, 240, 2.6}}, Extra::tears},
        {"162-204", "street", evening, 1.0, {F{"sato", calm, 320, 205, 1.0}}, Extra::glow},
        {"162-205", "field", day, 1.1, {F{"sato", calm, 320, 195, 1.2}}, Extra::beams},
        {"162-206", "field", evening, 1.2, {F{"sato", happy, 320, 205, 1.4}}, Extra::sparkle},
        {"172-201", "gym", day, 1.0, {F{"aya", calm, 300, 195, 1.0}}, Extra::none, Prop::ball, 380, 290, 1.0},
        {"172-202", "gym", day, 1.4, {F{"aya", happy, 320, 230, 2.0}}, Extra::sparkle},
        {"172-203", "field", day, 1.1, {F{"aya", calm, 220, 195, 1.1}, F{"yui", surprised, 430, 212, 1.0}}, Extra::none},
        {"172-204", "field", day, 1.0, {F{"aya", cross, 190, 195, 0.9}, F{"yui", happy, 330, 210, 0.85}, F{"sato", happy, 470, 195, 0.9}}, Extra::speed},
        {"172-205", "hall", evening, 1.4, {F{"aya", shy, 320, 232, 2.0}}, Extra::glow},
        {"172-206", "roof", day, 1.1, {F{"aya", calm, 320, 215, 1.2}}, Extra::beams},
        {"173-202", "field", day, 1.0, {F{"sato", happy, 190, 200, 0.95}, F{"yui", happy, 320, 215, 0.9}, F{"aya", happy, 450, 198, 0.95}}, Extra::confetti},
        // 美術
        {"220-101", "art", day, 1.1, {F{"riho", calm, 430, 205, 1.1}}, Extra::beams, Prop::canvas, 200, 250, 1.0},
        {"242-101", "art", day, 1.8, {}, Extra::beams, Prop::apples, 320, 330, 1.6},
        {"242-102", "art", day, 1.3, {F{"riho", calm, 320, 210, 1.4}}, Extra::none, Prop::sketchbook, 400, 420, 1.2},
        {"242-103", "art", day, 1.3, {F{"riho", happy, 320, 222, 1.8}}, Extra::sparkle},
        {"242-104", "art", day, 1.5, {F{"riho", shy, 320, 236, 2.4}}, Extra::none},
        {"242-105", "art", evening, 1.6, {}, Extra::glow, Prop::sketchbook, 320, 300, 2.6},
        {"242-106", "art", evening, 1.4, {F{"riho", surprised, 320, 226, 2.0}}, Extra::none},
        {"251-101", "gym", day, 1.2, {F{"aya", calm, 320, 192, 0.9}}, Extra::speed, Prop::ball, 420, 150, 0.9},
        {"251-102", "gym", day, 1.4, {F{"aya", surprised, 320, 226, 1.9}}, Extra::none},
        {"251-103", "art", evening, 1.1, {F{"aya", calm, 200, 205, 1.1}, F{"riho", calm, 450, 215, 1.0}}, Extra::glow, Prop::sketchbook, 520, 430, 1.0, Outfit::uniform},
        {"251-104", "art", evening, 1.5, {F{"aya", shy, 320, 236, 2.3}}, Extra::glow, Prop::none, 0, 0, 1, Outfit::uniform},
        {"252-201", "art", day, 1.4, {F{"riho", calm, 320, 232, 2.0}}, Extra::beams},
        {"252-202", "roof", day, 1.1, {F{"riho", calm, 320, 205, 1.1}}, Extra::none, Prop::sketchbook, 390, 420, 1.1},
        {"252-203", "roof", day, 1.2, {F{"riho", surprised, 300, 205, 1.2}}, Extra::papers},
        {"252-204", "roof", evening, 1.3, {F{"riho", sad, 320, 222, 1.6}}, Extra::glow},
        {"252-205", "art", evening, 1.5, {F{"riho", sad, 320, 232, 2.0}}, Extra::rain},
        {"252-206", "art", night, 1.1, {F{"riho", cross, 300, 205, 1.1}}, Extra::none, Prop::canvas, 480, 260, 1.2},
        {"252-207", "roof", evening, 1.2, {F{"riho", happy, 320, 212, 1.5}}, Extra::sparkle},
        {"252-208", "street", evening, 1.0, {F{"riho", happy, 320, 205, 1.0}}, Extra::glow},
        {"252-209", "art", day, 1.2, {F{"riho", happy, 500, 215, 0.9}}, Extra::sparkle, Prop::canvas, 250, 230, 1.9},
        {"260-201", "gym", evening, 1.0, {F{"aya", sad, 320, 205, 1.0}}, Extra::glow, Prop::ball, 430, 440, 1.0},
        {"260-202", "gym", evening, 1.4, {F{"aya", shy, 320, 232, 2.0}}, Extra::glow, Prop::sketchbook, 330, 440, 1.8, Outfit::uniform},
        {"260-203", "art", evening, 1.1, {F{"aya", calm, 300, 205, 1.1}}, Extra::beams, Prop::canvas, 490, 250, 1.1},
        {"262-201", "field", day, 1.1, {F{"aya", happy, 300, 195, 1.2}}, Extra::none, Prop::sketchbook, 380, 430, 1.2, Outfit::uniform},
        {"281-151", "hall", day, 1.0, {F{"riho", calm, 250, 205, 0.9}, F{"aya", calm, 400, 198, 0.95}}, Extra::none},
        {"281-201", "art", day, 1.0, {F{"riho", happy, 220, 205, 0.8}, F{"aya", calm, 440, 198, 0.85}}, Extra::confetti, Prop::canvases, 320, 180, 1.0},
        {"281-202", "art", day, 1.1, {F{"sato", happy, 230, 205, 1.0}, F{"yui", shy, 420, 218, 1.0}}, Extra::none, Prop::none, 0, 0, 1, Outfit::uniform},
        {"281-203", "art", day, 1.1, {F{"nami", happy, 230, 205, 1.0}, F{"yuki", calm, 420, 212, 1.0}}, Extra::none},
        {"281-204", "art", evening, 1.2, {F{"riho", happy, 230, 215, 1.3}, F{"aya", happy, 420, 208, 1.3}}, Extra::sparkle, Prop::none, 0, 0, 1, Outfit::uniform},
        {"281-205", "roof", evening, 1.0, {F{"riho", calm, 240, 215, 1.0}, F{"aya", calm, 400, 208, 1.0}}, Extra::glow},
        {"281-206", "art", night, 1.1, {}, Extra::sparkle, Prop::canvases, 320, 200, 1.2},
        {"282-101", "school", evening, 1.1, {F{"riho", shy, 260, 215, 1.1}, F{"aya", calm, 420, 205, 1.1}}, Extra::petals},
        // 生物
        {"310-152", "lab", day, 1.1, {F{"yuki", calm, 320, 205, 1.1}}, Extra::none, Prop::microscope, 440, 420, 1.4},
        {"310-161", "lab", day, 1.4, {F{"yuki", surprised, 320, 230, 2.2}}, Extra::sparkle},
        {"342-301", "lab", day, 1.1, {F{"nami", happy, 330, 205, 1.1}}, Extra::bubbles},
        {"342-351", "lab", day, 1.4, {F{"nami", happy, 320, 230, 1.9}}, Extra::bubbles},
        {"342-352", "lab", day, 1.2, {F{"nami", surprised, 240, 212, 1.2}, F{"yuki", calm, 430, 208, 1.2}}, Extra::bubbles, Prop::flask, 330, 420, 1.2},
        {"342-353", "lab", day, 1.5, {F{"nami", calm, 320, 236, 2.3}}, Extra::bubbles},
        {"342-354", "garden", day, 1.1, {F{"nami", calm, 320, 210, 1.1}}, Extra::none},
        {"342-355", "garden", evening, 1.4, {F{"nami", sad, 320, 230, 1.9}}, Extra::glow},
        {"342-451", "sea", day, 1.0, {F{"nami", happy, 320, 205, 1.1}}, Extra::sparkle},
        {"342-452", "sea", evening, 1.4, {F{"nami", shy, 320, 236, 2.2}}, Extra::glow},
        {"351-301", "lab", day, 1.5, {F{"yuki", calm, 320, 232, 2.2}}, Extra::none},
        {"351-201", "lab", day, 1.2, {F{"yuki", happy, 300, 205, 1.2}}, Extra::none, Prop::flask, 460, 400, 1.4},
        {"351-202", "garden", day, 1.0, {F{"yuki", calm, 320, 208, 1.0}}, Extra::none},
        {"351-203", "garden", day, 1.4, {F{"yuki", happy, 320, 230, 2.0}}, Extra::sparkle},
        {"351-204", "lab", evening, 1.3, {F{"yuki", sad, 320, 218, 1.5}}, Extra::glow},
        {"351-205", "lab", evening, 1.3, {F{"yuki", cross, 320, 222, 1.6}}, Extra::none, Prop::flask, 470, 420, 1.3},
        {"351-206", "lab", night, 1.5, {F{"yuki", shy, 320, 236, 2.3}}, Extra::none},
        {"351-801", "lab", night, 1.1, {F{"yuki", calm, 320, 205, 1.1}}, Extra::sparkle},
        {"351-802", "roof", night, 1.1, {F{"yuki", happy, 320, 222, 1.2}}, Extra::stars, Prop::none, 0, 0, 1, Outfit::uniform},
        {"351-803", "roof", night, 1.5, {F{"yuki", shy, 320, 236, 2.3}}, Extra::stars},
        {"351-804", "lab", day, 1.1, {F{"yuki", calm, 320, 212, 1.0}}, Extra::beams},
        {"352-901", "lab", day, 1.1, {F{"yuki", calm, 220, 208, 1.1}, F{"nami", calm, 430, 202, 1.1}}, Extra::none},
        {"352-902", "lab", day, 1.2, {F{"yuki", surprised, 220, 212, 1.3}, F{"nami", surprised, 430, 206, 1.3}}, Extra::bubbles},
        {"352-903", "lab", day, 1.5, {F{"nami", happy, 320, 236, 2.2}}, Extra::tears},
        {"352-904", "class", day, 1.0, {F{"yuki", calm, 230, 205, 1.0}, F{"nami", calm, 420, 208, 1.0}}, Extra::none},
        {"352-905", "class", day, 1.0, {F{"yuki", happy, 230, 205, 1.0}, F{"nami", happy, 420, 205, 1.0}}, Extra::confetti},
        {"352-906", "roof", evening, 1.0, {F{"yuki", calm, 240, 212, 1.0}, F{"nami", happy, 400, 206, 1.0}}, Extra::glow},
        {"361-201", "street", day, 1.0, {F{"yuki", calm, 240, 208, 0.9}, F{"nami", happy, 400, 202, 0.9}}, Extra::none, Prop::none, 0, 0, 1, Outfit::summer},
        {"361-301", "sea", day, 1.0, {F{"nami", happy, 330, 198, 1.0}}, Extra::speed},
        {"361-302", "sea", day, 1.2, {F{"yuki", calm, 300, 212, 1.2}}, Extra::none, Prop::starfish, 440, 430, 1.0},
        {"361-303", "sea", day, 1.4, {F{"nami", surprised, 320, 226, 1.8}}, Extra::none, Prop::starfish, 460, 420, 1.4},
        {"361-304", "sea", day, 1.2, {F{"yuki", surprised, 320, 218, 1.3}}, Extra::splash},
        {"361-305", "sea", day, 1.2, {F{"yuki", happy, 230, 212, 1.2}, F{"nami", happy, 420, 206, 1.2}}, Extra::splash},
        {"361-306", "sea", evening, 1.0, {F{"yuki", calm, 250, 300, 0.6}, F{"nami", calm, 380, 296, 0.6}}, Extra::glow},
        {"361-307", "sea", evening, 1.5, {F{"nami", shy, 320, 236, 2.3}}, Extra::glow},
        {"361-308", "sea", evening, 1.5, {F{"yuki", happy, 320, 236, 2.3}}, Extra::glow},
        {"361-401", "sea", night, 1.0, {F{"yuki", calm, 250, 222, 0.9}, F{"nami", calm, 400, 216, 0.9}}, Extra::stars},
    };
    return list;
}

// clang-format on
// --- Props and touches -------------------------------------------------------------------------

// A colour a little darker on the right, as lit from the left (for props about 50 wide).
Paint side_lit_colour(Colour c) {
    // The weight runs from 0 at x -25 to 1 at x 25 in the prop's own coordinates; the ball, 22 in
    // radius, goes from 0.06 at its left edge to 0.94 at its right. The colour is captured by
    // value because the returned paint is used after this call has ended.
    return [c](Vec q) { return blend(c, shade(c, 0.8), (q.x + 25) / 50); };
}

// Shapes are written around the prop's own origin, while the painter is given the size and the
// place, so the same drawing serves any row of the table. Within a prop the order of the calls is
// the order of the layers: what is filled later lies on top.
void draw_prop(RgbImage& im, Prop prop, double x, double y, double s, std::uint32_t seed) {
    const Painter p{im, s, x, y};
    const Colour ink{60, 40, 40};
    // Only the canvases, the flask and the starfish roll these dice. The rolls form one sequence,
    // so adding or removing one changes the look of everything rolled after it in the same prop.
    Dice dice{seed};
    switch (prop) {
        case Prop::ball:
            p.inked(circle({0, 0}, 22), side_lit_colour({240, 120, 40}), ink);
            p.fill(stroke({{-22, 0}, {22, 0}}, 1.2), ink);
            p.fill(stroke(curve({0, -22}, {-10, 0}, {0, 22}), 1.2), ink);
            // The ends of the two bowed seams lie on the ball's rim: (16, 15) is about 21.9 from
            // the centre, against a radius of 22. If the radius changes, these points must move
            // with it.
            p.fill(stroke(curve({-16, -15}, {0, -6}, {16, -15}), 1.0), ink);
            p.fill(stroke(curve({-16, 15}, {0, 6}, {16, 15}), 1.0), ink);
            break;
        case Prop::baton:
            p.inked(capsule({-12, -18}, {12, 18}, 6, 6), Colour{220, 50, 50}, ink);
            p.fill(stroke({{-8, -12}, {8, 12}}, 1.2), Colour{255, 160, 160}, 0.7);
            break;
        case Prop::baton_on_ground:
            // The shadow comes first so that the baton, drawn next, lies over it.
            p.fill(oval({0, 10}, 30, 6), Colour{0, 0, 0}, 0.2);
            p.inked(capsule({-24, 0}, {24, 6}, 6, 6), Colour{220, 50, 50}, ink);
            break;
        case Prop::apples:
            p.fill(oval({0, 30}, 120, 28), Colour{250, 248, 240});
            for (int i = 0; i < 3; ++i) {
                // The comparison counts as 0 or 1, so only the middle apple is raised: the centres
                // are (-50, 10), (0, 2) and (50, 10).
                const Vec c{-50.0 + 50 * i, 10.0 - 8 * (i == 1)};
                // Two circles of radius 20, set 9 to either side of the centre, give the apple its
                // broad shape, 58 wide. The centres are 50 apart, so neighbours overlap by about 8
                // and the one further right covers the edge of the one before.
                p.inked(unite(circle(c + Vec{-9, 0}, 20), circle(c + Vec{9, 0}, 20)),
                        side_lit_colour({210, 40, 50}), ink);
                p.fill(oval(c + Vec{-8, -8}, 5, 3), Colour{255, 200, 200}, 0.7);
                p.fill(stroke({c + Vec{0, -18}, c + Vec{3, -28}}, 2.0), Colour{100, 70, 40});
                p.fill(oval(c + Vec{9, -26}, 7, 3), Colour{80, 160, 70});
            }
            break;
        case Prop::sketchbook: {
            p.inked(box(-60, -40, 60, 40, 3), Colour{250, 248, 238}, Colour{120, 110, 100});
            // The fold at x 0 parts the pages: the drawing keeps to positive x and the written
            // lines below to negative x.
            p.fill(stroke({{0, -40}, {0, 40}}, 1.0), Colour{150, 140, 130});
            // A girl with a ponytail, sketched in pencil on the right page.
            const Colour pencil{90, 90, 100};
            p.fill(stroke(curve({14, -10}, {30, -34}, {46, -10}), 0.9), pencil);
            p.fill(stroke(curve({14, -10}, {30, 8}, {46, -10}), 0.9), pencil);
            p.fill(stroke(curve({44, -26}, {56, -14}, {50, 10}), 0.9), pencil);
            p.fill(stroke({{22, 14}, {14, 36}}, 0.9), pencil);
            p.fill(stroke({{38, 14}, {46, 36}}, 0.9), pencil);
            // Five strokes stand for writing on the left page, at y -30, -18, -6, 6 and 18. Odd
            // rows end at -14 and even ones at -8, which gives the text a ragged right edge.
            for (int i = 0; i < 5; ++i)
                p.fill(stroke({{-52, -30 + 12.0 * i}, {-8 - 6.0 * (i % 2), -30 + 12.0 * i}}, 0.6),
                       pencil, 0.6);
            break;
        }
        case Prop::canvas:
        case Prop::canvases: {
            // One canvas stands on the prop's origin; three stand at -150, 0 and 150. Each is 120
            // wide, which leaves gaps of 30 between them.
            const int count = prop == Prop::canvas ? 1 : 3;
            for (int k = 0; k < count; ++k) {
                const double cx = count == 1 ? 0 : -150 + 150 * k;
                p.inked(box(cx - 60, -80, cx + 60, 80, 2), Colour{160, 110, 70}, ink, 1.2);
                // The colours are rolled anew inside the loop, so the three canvases of one
                // picture come out different from each other.
                const Colour back = Colour{int(dice.range(120, 230)), int(dice.range(140, 230)),
                                           int(dice.range(150, 240))};
                // The painted area is 6 smaller than the box on each side, and the brown left
                // showing around it is the frame.
                p.fill(box(cx - 54, -74, cx + 54, 74), vertical(back, shade(back, 0.7), -74, 74));
                for (int i = 0; i < 12; ++i)
                    p.fill(oval({cx + dice.range(-48, 48), dice.range(-68, 68)}, dice.range(4, 14),
                                dice.range(2, 6)),
                           Colour{int(dice.range(60, 255)), int(dice.range(60, 255)),
                                  int(dice.range(60, 255))},
                           0.7);
                // The portrait in the middle: a face and dark hair.
                p.fill(oval({cx, -6}, 26, 30), Colour{40, 40, 62});
                // The face is laid over the larger oval of hair. Hair spans y -36 to 24 and the
                // face -21 to 21, so 15 of hair shows above the forehead and 3 below the chin.
                p.fill(oval({cx, 0}, 18, 21), Colour{255, 228, 210});
                p.fill(stroke(curve({cx - 7, 8}, {cx, 12}, {cx + 7, 8}), 1.4), Colour{180, 70, 70});
            }
            break;
        }
        case Prop::flask: {
            const Shape glass =
                unite(polygon({{-7, -40}, {7, -40}, {7, -14}, {26, 26}, {-26, 26}, {-7, -14}}),
                      box(-9, -44, 9, -38, 2));
            p.fill(glass, Colour{220, 240, 250}, 0.6);
            // The liquid is the flask's own shape limited to the part below y 0, so it follows the
            // sloping sides without a second outline to keep in step.
            p.fill(within(glass, box(-30, 0, 30, 30)), Colour{90, 220, 160}, 0.8);
            p.fill(Shape{glass.x0 - 2, glass.y0 - 2, glass.x1 + 2, glass.y1 + 2,
                         [d = glass.distance](Vec q) { return std::abs(d(q)) - 1.0; }},
                   Colour{110, 140, 160});
            for (int i = 0; i < 4; ++i)
                p.fill(circle({dice.range(-14, 14), dice.range(-30, 14)}, 2.5),
                       Colour{250, 255, 255}, 0.8);
            break;
        }
        case Prop::starfish: {
            std::vector<Vec> star;
            for (int i = 0; i < 10; ++i) {
                // Ten corners at steps of 36 degrees, beginning straight up since y grows
                // downwards. Even corners lie at radius 26 and odd ones at 10, which makes the
                // five arms.
                const double a = -pi / 2 + i * pi / 5, r = i % 2 ? 10 : 26;
                star.push_back({r * std::cos(a), r * std::sin(a)});
            }
            p.inked(polygon(star), Colour{250, 140, 70}, Colour{150, 70, 40});
            for (int i = 0; i < 8; ++i)
                p.fill(circle({dice.range(-10, 10), dice.range(-10, 10)}, 1.5),
                       Colour{255, 220, 170});
            break;
        }
        case Prop::microscope:
            p.inked(box(-30, 20, 30, 30, 3), Colour{60, 60, 70}, ink);
            p.inked(capsule({16, 20}, {12, -30}, 6, 5), Colour{70, 70, 80}, ink);
            p.inked(capsule({4, -36}, {-10, -70}, 8, 6), Colour{230, 230, 235}, ink);
            p.inked(box(-22, -6, 10, 0), Colour{90, 90, 100}, ink);
            break;
        // Prop::none ends here and paints nothing, so draw_moment can call this without asking
        // whether the moment has a prop.
        default:
            break;
    }
}

// Lays the touch over the finished picture, in the picture's own 640 by 480 coordinates. Of the
// moment itself, only the glow uses the time and only the tears use the figures; the other touches
// depend on the seed alone.
void draw_extra(RgbImage& im, Extra extra, const Moment& m, std::uint32_t seed) {
    const Painter p{im};
    Dice dice{seed};
    switch (extra) {
        case Extra::petals:
            for (int i = 0; i < 70; ++i) {
                const Vec c{dice.range(0, 640), dice.range(0, 480)};
                p.fill(oval(c, 3.2, 2.0), Colour{255, 200, 215}, 0.95);
                p.fill(oval(c + Vec{-0.8, -0.6}, 1.4, 0.8), Colour{255, 235, 240}, 0.9);
            }
            break;
        case Extra::sparkle:
            for (int i = 0; i < 18; ++i) {
                const Vec c{dice.range(20, 620), dice.range(20, 460)};
                const double r = dice.range(4, 12);
                // Two thin diamonds laid across each other, one level and one upright. With r 10
                // each arm is 10 long and the diamond's half-thickness is 1.8.
                p.fill(unite(polygon({c + Vec{-r, 0}, c + Vec{0, -r * 0.18}, c + Vec{r, 0},
                                      c + Vec{0, r * 0.18}}),
                             polygon({c + Vec{0, -r}, c + Vec{r * 0.18, 0}, c + Vec{0, r},
                                      c + Vec{-r * 0.18, 0}})),
                       Colour{255, 255, 235}, 0.9);
            }
            break;
        case Extra::speed:
            for (int i = 0; i < 26; ++i) {
                // The start may lie up to 100 left of the picture, so that some streaks run in
                // from the edge instead of all beginning inside.
                const double y = dice.range(0, 480), x = dice.range(-100, 640),
                             len = dice.range(80, 260);
                p.fill(stroke({{x, y}, {x + len, y}}, dice.range(0.6, 2.0), 0.2),
                       Colour{255, 255, 255}, 0.55);
            }
            break;
        case Extra::glow:
            for (int y = 0; y < im.height; ++y)
                for (int x = 0; x < im.width; ++x) {
                    // The distance is measured in half-widths and half-heights: 0 in the middle, 1
                    // at the middle of each edge and about 1.41 in the corners, so the glow
                    // follows the picture's shape.
                    const double d = std::hypot((x - 320) / 320.0, (y - 240) / 240.0);
                    std::uint8_t* px = im.pixel(x, y);
                    // The middle stays untouched up to a distance of 0.55. At the middle of an
                    // edge the weight is (1 - 0.55) * 0.9, about 0.41; it is held at 0.45 from a
                    // distance of 1.05 outwards, so the corners keep more than half of their own
                    // colour.
                    const double t = std::clamp((d - 0.55) * 0.9, 0.0, 0.45);
                    const Colour warm =
                        m.time == TimeOfDay::night ? Colour{40, 40, 90} : Colour{255, 170, 90};
                    put(im, x, y, blend(Colour{px[0], px[1], px[2]}, warm, t));
                }
            break;
        case Extra::rain:
            // The whole picture is dimmed towards a dull blue before the drops are drawn. The
            // other way round, the drops would be dimmed as well.
            for (int y = 0; y < im.height; ++y)
                for (int x = 0; x < im.width; ++x) {
                    std::uint8_t* px = im.pixel(x, y);
                    put(im, x, y, blend(Colour{px[0], px[1], px[2]}, Colour{60, 70, 110}, 0.25));
                }
            for (int i = 0; i < 220; ++i) {
                // The drops slant 6 to the left while falling 22, so starts are allowed above the
                // top edge and right of the picture: one that starts at x 644 ends at 638, inside.
                const Vec a{dice.range(0, 680), dice.range(-20, 480)};
                p.fill(stroke({a, a + Vec{-6, 22}}, 0.6), Colour{200, 210, 240}, 0.6);
            }
            break;
        case Extra::stars:
            for (int i = 0; i < 26; ++i) {
                // Kept to the upper 220 rows, where the sky is; the arms are thicker for their
                // length than those of the sparkles, 0.25 against 0.18.
                const Vec c{dice.range(10, 630), dice.range(10, 220)};
                const double r = dice.range(2, 6);
                p.fill(unite(polygon({c + Vec{-r, 0}, c + Vec{0, -r * 0.25}, c + Vec{r, 0},
                                      c + Vec{0, r * 0.25}}),
                             polygon({c + Vec{0, -r}, c + Vec{r * 0.25, 0}, c + Vec{0, r},
                                      c + Vec{-r * 0.25, 0}})),
                       Colour{255, 250, 210}, 0.95);
            }
            break;
        case Extra::bubbles:
            for (int i = 0; i < 22; ++i) {
                const Vec c{dice.range(10, 630), dice.range(20, 470)};
                const double r = dice.range(4, 14);
                // A ring and not a disc: the function is negative where the distance from the
                // centre is within 0.9 of r. The bounds leave 2 around the radius, enough for the
                // 0.9 that the ring reaches outwards. Centre and radius are copied into the
                // function.
                p.fill(Shape{c.x - r - 2, c.y - r - 2, c.x + r + 2, c.y + r + 2,
                             [=](Vec q) { return std::abs(length(q - c) - r) - 0.9; }},
                       Colour{230, 250, 255}, 0.8);
                p.fill(circle(c + Vec{-r * 0.4, -r * 0.4}, r * 0.22), Colour{255, 255, 255}, 0.9);
            }
            break;
        case Extra::confetti:
            for (int i = 0; i < 90; ++i) {
                const Vec c{dice.range(0, 640), dice.range(0, 480)};
                // Half a turn covers all directions, since a rectangle turned by 180 degrees looks
                // the same.
                const double a = dice.range(0, pi);
                // The first vector points along the slip of paper and the second across it, at
                // right angles, so each piece is 8 by 4 whatever its angle.
                const Vec u{std::cos(a) * 4, std::sin(a) * 4}, v{-std::sin(a) * 2, std::cos(a) * 2};
                const std::array<Colour, 5> colours{{{250, 90, 90},
                                                     {255, 210, 70},
                                                     {90, 200, 120},
                                                     {90, 150, 250},
                                                     {230, 120, 230}}};
                // The corners go round the rectangle in order. Swapping two neighbours would cross
                // the edges and give a bow-tie shape.
                p.fill(polygon({c - u - v, c + u - v, c + u + v, c - u + v}),
                       colours[std::size_t(i % 5)]);
            }
            break;
        case Extra::beams:
            for (int k = 0; k < 4; ++k) {
                // The beams start near x 80, 230, 380 and 530, each moved by up to 20. They are 50
                // wide at the top and 100 at the bottom and lean to the left, as light falling in
                // from the upper right.
                const double x = 80 + 150 * k + dice.range(-20, 20);
                p.fill(polygon({{x, 0}, {x + 50, 0}, {x - 120, 480}, {x - 220, 480}}),
                       Colour{255, 250, 225}, 0.12);
            }
            break;
        case Extra::splash:
            for (int i = 0; i < 40; ++i) {
                const Vec c{dice.range(60, 580), dice.range(300, 470)};
                p.fill(circle(c, dice.range(2, 6)), Colour{220, 240, 255}, 0.85);
            }
            break;
        case Extra::tears:
            // Only the first figure weeps, so in a row with several girls the one in tears must be
            // listed first. The check is needed because front() on an empty list is undefined.
            if (!m.figures.empty()) {
                const Figure& f = m.figures.front();
                for (int side : {-1, 1}) {
                    // The offsets from the head's centre grow with the girl's size. For "144-305",
                    // with her head at (320, 240) and size 2.4, the drops start at x 279.2 and
                    // 360.8 and y 292.8.
                    const Vec c{f.x + side * 17 * f.size, f.y + 22 * f.size};
                    p.fill(unite(circle(c + Vec{0, 6 * f.size}, 3.2 * f.size),
                                 polygon({c, c + Vec{-3 * f.size, 6 * f.size},
                                          c + Vec{3 * f.size, 6 * f.size}})),
                           Colour{190, 225, 255}, 0.9);
                }
            }
            break;
        case Extra::papers:
            for (int i = 0; i < 9; ++i) {
                const Vec c{dice.range(60, 600), dice.range(40, 300)};
                const double a = dice.range(0, pi);
                // Built like the confetti, from one vector along the sheet and one across it, here
                // for sheets of 44 by 32.
                const Vec u{std::cos(a) * 22, std::sin(a) * 22},
                    v{-std::sin(a) * 16, std::cos(a) * 16};
                p.inked(polygon({c - u - v, c + u - v, c + u + v, c - u + v}),
                        Colour{252, 250, 244}, Colour{150, 150, 160}, 1.0);
                p.fill(stroke({c - u * 0.6, c + u * 0.6}, 0.7), Colour{120, 130, 150}, 0.7);
            }
            break;
        default:
            break;
    }
}

// The 32-bit FNV-1a hash of the name, relying on unsigned arithmetic wrapping round. It turns a
// moment's name into the seed of its dice, so a picture's random details belong to its name, and
// renaming a moment rearranges them.
std::uint32_t name_seed(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ std::uint8_t(c)) * 16777619u;
    return h;
}

// Runs work(0) ... work(count - 1) spread over the machine's threads.
void in_parallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    // The library may report 0 when it can't tell the number of threads; the lower bound then
    // gives one worker, without which no work would be done. The upper bound keeps it to 16.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 16);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // Worker t takes t, t + threads, t + 2 * threads and so on: with 4 threads and 10
            // items, worker 1 does 1, 5 and 9. No index is handed out twice, so work needs no lock
            // as long as it writes only to the slot of its own index. An exception leaving work
            // would end the program.
            for (std::size_t i = t; i < count; i += threads) work(i);
        });
    // The workers hold references to this function's arguments, so all of them must be finished
    // before it returns.
    for (std::thread& w : workers) w.join();
}

using PlaceKey = std::pair<std::string, TimeOfDay>;

// The places asked for, each drawn once.
std::map<PlaceKey, RgbImage> draw_places(const std::vector<PlaceKey>& keys) {
    std::map<PlaceKey, RgbImage> drawn;
    // Makes an empty entry for each key, and a key that is asked for again finds the entry already
    // there. The map gets its full shape here, before any thread starts, because inserting from
    // several threads at once would corrupt it.
    for (const PlaceKey& k : keys) drawn[k];
    // The workers need to reach entries by index, which a map can't offer. Pointers to its entries
    // stay valid because nothing is inserted or removed after this point, and each worker fills
    // only the picture of its own entry.
    std::vector<std::pair<const PlaceKey, RgbImage>*> slots;
    for (auto& entry : drawn) slots.push_back(&entry);
    in_parallel(slots.size(), [&](std::size_t i) {
        slots[i]->second = place(slots[i]->first.first, slots[i]->first.second);
    });
    return drawn;
}

// Paints one moment from back to front: place, canvases, girls, other props, and the touch over
// all of them. It works on a copy, since several moments share the same background and are drawn
// at the same time.
RgbImage draw_moment(const Moment& m, const RgbImage& background) {
    RgbImage im = background;
    // The zoom has to come before anything is painted on the place, or the figures and props would
    // be enlarged and moved as well.
    if (m.zoom != 1.0) im = zoomed(im, m.zoom, 320, 250);
    const bool prop_behind = m.prop == Prop::canvas || m.prop == Prop::canvases;
    if (prop_behind) draw_prop(im, m.prop, m.prop_x, m.prop_y, m.prop_size, name_seed(m.name));
    for (const Figure& f : m.figures) {
        // An outfit named by the moment holds for all its figures; in "251-103" both Aya and Riho
        // wear the uniform in the art room. Otherwise each girl is asked for separately, by name
        // and place.
        const Outfit outfit = m.outfit ? *m.outfit : outfit_for(f.who, m.place);
        draw_person(im, f.who, f.face, outfit, f.x, f.y, f.size);
    }
    if (!prop_behind) draw_prop(im, m.prop, m.prop_x, m.prop_y, m.prop_size, name_seed(m.name));
    // The seed is moved on by one so that the touch doesn't repeat the rolls of the prop in the
    // same picture.
    draw_extra(im, m.extra, m, name_seed(m.name) + 1);
    return im;
}

// --- What the script names -----------------------------------------------------------------------

struct ScriptPictures {
    // Filled with emplace, which leaves an existing entry alone, so the number stays that of the
    // first line to name the background.
    std::map<std::string, int> backgrounds;              // name -> the line that names it
    std::map<std::string, std::pair<int, int>> sprites;  // name -> (x, y) of its first use
    // Complete messages with file and line. A single entry is enough for make_story_pictures to
    // stop before drawing.
    std::vector<std::string> errors;
};

// The backgrounds of "CF" lines and the sprites of "CM" lines, with the places they stand.
ScriptPictures read_script(const std::filesystem::path& path) {
    ScriptPictures out;
    std::ifstream in(path);
    // An unreadable script is reported as an error. Returning empty lists alone would look like a
    // script that names no pictures.
    if (!in) {
        out.errors.push_back(path.string() + ": cannot be read");
        return out;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A script with Windows line ends leaves a carriage return on each line, which would
        // otherwise become the last character of the picture's name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = path.string() + ":" + std::to_string(number) + ": ";
        if (line.starts_with("CF")) {
            const std::size_t comma = line.find(',');
            // A "CF" line without a comma, or with a name that is no background's, is passed over
            // silently; a "CM" line with a bad sprite name is an error.
            if (comma == std::string::npos) continue;
            const std::string name = line.substr(comma + 1);
            std::string key;
            TimeOfDay time;
            if (parse_background_name(name, key, time)) out.backgrounds.emplace(name, number);
        } else if (line.starts_with("CM")) {
            std::vector<std::string> fields;
            std::stringstream s(line.substr(2));
            for (std::string f; std::getline(s, f, ',');) fields.push_back(f);
            // Of the five fields the first two are the place and the last is the sprite's name.
            // Lines with another number of fields are skipped without a message.
            if (fields.size() != 5) continue;
            const std::string& name = fields[4];
            const auto sprite = parse_sprite_name(name);
            if (!sprite) {
                out.errors.push_back(where + "\"" + name +
                                     "\" is no sprite name (WHO FACE SPOT _ BACKGROUND)");
                continue;
            }
            // Text that is no number becomes 0, which is neither a sprite's x nor its y, so the
            // comparison below reports it.
            const int x = std::atoi(fields[0].c_str()), y = std::atoi(fields[1].c_str());
            // A sprite is cut from its background at one fixed place. Shown elsewhere, its edges
            // would no longer meet the picture around it, so "yui2l_field" is accepted only at
            // 40,60.
            if (x != sprite_x(sprite->spot) || y != sprite_y)
                out.errors.push_back(
                    where + "\"" + name + "\" stands at " + std::to_string(sprite_x(sprite->spot)) +
                    "," + std::to_string(sprite_y) + ", not at " + fields[0] + "," + fields[1]);
            out.sprites.emplace(name, std::pair{x, y});
            // A sprite's background is added even if no "CF" line names it. make_story_pictures
            // draws places only for the backgrounds in this map and looks the sprite's up with
            // at(), which throws if it is absent.
            out.backgrounds.emplace(sprite->background, number);
        }
    }
    return out;
}

// Cuts the sprite's own window out of the full background and then draws the girl on it, in the
// middle of the 240 columns. The piece behind her thus matches the background pixel for pixel when
// the sprite stands at its spot.
RgbImage sprite(const SpriteName& s, const RgbImage& background) {
    RgbImage im = cropped(background, sprite_x(s.spot), sprite_y, sprite_w, sprite_h);
    std::string key;
    TimeOfDay time;
    // The result needs no check: a SpriteName comes from parse_sprite_name, which has already read
    // this background successfully.
    parse_background_name(s.background, key, time);
    draw_person(im, s.who, s.face, outfit_for(s.who, key), sprite_w / 2.0,
                head_height_on_sprite(s.who), 1.0);
    return im;
}

bool save_plain_16_bit(const std::filesystem::path& dir, const std::string& name,
                       const RgbImage& im) {
    const std::vector<std::uint8_t> bytes = mirune::write_picture(im, PictureForm::bbm);
    std::ofstream out(dir / (name + ".BBM"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The stream turns to false if the file could not be opened or the write failed, so one test
    // at the end covers both.
    return static_cast<bool>(out);
}

// The title's picture of a girl: her upper half large before her own place, seen close and
// washed in her colours, her name in the corner.
struct Portrait {
    // This name chooses the girl to draw and, after "s_", the picture's file name; the field below
    // it is only the text painted on the card.
    const char* who;
    const char* name;
    const char* place;
    TimeOfDay time;
    Face face;
    Colour wash;
};

constexpr std::array<Portrait, 6> portraits{{
    {"sato", "SATO", "field", TimeOfDay::day, Face::happy, {250, 200, 190}},
    {"yui", "YUI", "class", TimeOfDay::day, Face::shy, {200, 225, 250}},
    {"aya", "AYA", "gym", TimeOfDay::day, Face::calm, {215, 245, 215}},
    {"riho", "RIHO", "art", TimeOfDay::evening, Face::happy, {250, 235, 195}},
    {"yuki", "YUKI", "lab", TimeOfDay::day, Face::calm, {230, 220, 250}},
    {"nami", "NAMI", "sea", TimeOfDay::day, Face::happy, {200, 240, 240}},
}};

RgbImage portrait(const Portrait& p) {
    RgbImage im = zoomed(place(p.place, p.time), 1.6, 320, 240);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            std::uint8_t* px = im.pixel(x, y);
            // The wash strengthens from 0.45 at the left edge to nearly 0.70 at the right; in the
            // middle it is 0.575. It is laid on before the girl is drawn, so only her surroundings
            // are tinted.
            put(im, x, y, blend(Colour{px[0], px[1], px[2]}, p.wash, 0.45 + 0.25 * x / 640.0));
        }
    draw_person(im, p.who, p.face, outfit_for(p.who, p.place), 250, 210, 2.3);
    // The name in the top right corner: the story shows the card with its message window over
    // the lower part of the picture (57 to 577 across, from 330 down).
    constexpr int name_scale = 4, name_margin = 20, name_top = 20;
    const int name_w = text_width(p.name, name_scale);
    // The text is placed by its middle, so half its width is taken off along with the margin: a
    // name 100 wide is centred at 640 - 20 - 50 = 570 and ends at 620.
    draw_text(im, p.name, im.width - name_margin - name_w / 2, name_top, name_scale,
              Colour{255, 255, 255});
    return im;
}

}  // namespace

// Paints onto a picture the caller has already made; an ending that isn't in the table leaves it
// unchanged. The x values suit a picture 320 wide, the half screen of the staff roll.
void draw_ending_people(int ending, RgbImage& im) {
    // The girl (or the two) whom the ending is with, standing before its hills; ending 14 is
    // the three of them, of whom two are seen.
    struct Standing {
        int ending;
        const char* who;
        Face face;
        double x;
    };
    constexpr std::array<Standing, 8> standing{{{6, "sato", Face::happy, 170},
                                                {7, "yui", Face::shy, 170},
                                                {10, "riho", Face::shy, 170},
                                                {11, "aya", Face::happy, 170},
                                                {12, "yuki", Face::shy, 170},
                                                {13, "nami", Face::happy, 170},
                                                {14, "yuki", Face::happy, 110},
                                                {14, "nami", Face::happy, 220}}};
    // The loop goes on after a match because ending 14 has two rows. They are painted in table
    // order, so Nami comes over Yuki where they meet.
    for (const Standing& s : standing)
        if (s.ending == ending) {
            const double size = ending == 14 ? 0.55 : 0.62;
            // The head's height is worked out from the ground up: size 0.62 gives 118.56 and size
            // 0.55 gives 154.4. In both cases the point 512 * size below the head falls on y 436,
            // so the smaller girls stand on the same line.
            draw_person(im, s.who, s.face, Outfit::uniform, s.x, 436 - 512 * size, size);
        }
}

bool make_show_portraits(const std::filesystem::path& dir) {
    // One char for each picture and not a vector of bool, which packs its values into shared
    // bytes; workers writing neighbouring flags would then disturb each other.
    std::vector<char> written(portraits.size(), 0);
    in_parallel(portraits.size(), [&](std::size_t i) {
        written[i] = save(dir, std::string("s_") + portraits[i].who, portrait(portraits[i]), true);
    });
    // The result is judged after all the workers are done, so one failed picture doesn't keep the
    // others from being written.
    return std::all_of(written.begin(), written.end(), [](char w) { return w != 0; });
}

// Gives a small picture for a scene numbered from 0 to 16. For another number, or if the moment
// isn't found, it returns false and leaves the caller's picture as it was.
bool draw_scene_preview(int scene, RgbImage& out) {
    // Each recollection scene is seen through the story's picture it opens with.
    constexpr std::array<const char*, 17> first_pictures = {
        "111-101", "144-102", "144-308", "162-202", "172-203", "173-202",
        "220-101", "242-104", "251-103", "252-203", "260-202", "281-204",
        "310-161", "342-352", "351-802", "342-451", "361-305"};
    RgbImage full;
    // The range is tested first, and the short-circuit keeps a bad number from being used as an
    // index.
    if (scene < 0 || scene >= int(first_pictures.size()) ||
        !draw_story_moment(first_pictures[std::size_t(scene)], full))
        return false;
    // A quarter of the picture's size, each pixel the mean of four.
    out = RgbImage(160, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            for (int k = 0; k < 3; ++k) {
                // Sums a block of 4 by 4 pixels for one colour channel. The sum is at most 16 *
                // 255 = 4080, so the division by 16 gives at most 255 and fits the byte. The last
                // block reads column 639 and row 479, so the full picture must be 640 by 480.
                int sum = 0;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx) sum += full.pixel(4 * x + dx, 4 * y + dy)[k];
                out.pixel(x, y)[k] = std::uint8_t(sum / 16);
            }
    return true;
}

bool draw_story_moment(std::string_view name, RgbImage& out) {
    // All the moments are drawn at the first question, side by side on the machine's threads.
    static const std::map<std::string, RgbImage, std::less<>> drawn = [] {
        // Many moments share a place and a time, so this list has repeats; draw_places reduces
        // them to one drawing each.
        std::vector<PlaceKey> keys;
        for (const Moment& m : moments()) keys.emplace_back(m.place, m.time);
        const std::map<PlaceKey, RgbImage> places = draw_places(keys);
        // Sized in advance so that each worker assigns to its own element and the vector is never
        // moved while they run.
        std::vector<RgbImage> pictures(moments().size());
        in_parallel(pictures.size(), [&](std::size_t i) {
            const Moment& m = moments()[i];
            pictures[i] = draw_moment(m, places.at({m.place, m.time}));
        });
        // The map is filled on one thread after the workers have finished, since insertions can't
        // be made side by side. Its transparent comparison lets the lookup below take a
        // string_view without building a string.
        std::map<std::string, RgbImage, std::less<>> by_name;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            by_name[moments()[i].name] = std::move(pictures[i]);
        return by_name;
    }();
    const auto it = drawn.find(name);
    if (it == drawn.end()) return false;
    // The caller gets a copy and may draw on it; the kept picture stays as it is for the next
    // question.
    out = it->second;
    return true;
}

// Draws and saves the backgrounds and sprites that the script names, and nothing else. It goes in
// three steps: read the names, draw each place once, then cut and save the pictures in parallel
// from places that are only read.
bool make_story_pictures(const std::filesystem::path& dir, const std::filesystem::path& script) {
    const ScriptPictures named = read_script(script);
    // All the errors are printed before giving up, so a script with several mistakes can be
    // corrected in one pass. Nothing has been written to the directory at this point.
    for (const std::string& e : named.errors)
        std::fprintf(stderr, "mirune-demo-pictures: %s\n", e.c_str());
    if (!named.errors.empty()) return false;
    std::vector<PlaceKey> keys;
    // Leads from a background's name to the place and time under which its drawing is kept, for
    // the backgrounds themselves and for the sprites standing before them.
    std::map<std::string, PlaceKey> key_of;
    for (const auto& [name, line] : named.backgrounds) {
        PlaceKey k;
        // The result can be ignored because read_script keeps only backgrounds whose names this
        // function has already accepted.
        parse_background_name(name, k.first, k.second);
        keys.push_back(k);
        key_of[name] = k;
    }
    const std::map<PlaceKey, RgbImage> places = draw_places(keys);
    // Backgrounds come in the compressed form and the 24-bit one, sprites as plain 16-bit
    // pictures.
    std::vector<std::string> names;
    for (const auto& [name, line] : named.backgrounds) names.push_back(name);
    for (const auto& [name, at] : named.sprites) names.push_back(name);
    std::vector<char> written(names.size(), 0);
    in_parallel(names.size(), [&](std::size_t i) {
        const std::string& name = names[i];
        // The form of the name decides what is made. "yui2l_field" parses as a sprite; "bg_field"
        // has its bar too early for that and is saved as a background. The lookups with at()
        // succeed because read_script recorded the background of each sprite it accepted.
        if (const auto s = parse_sprite_name(name))
            written[i] =
                save_plain_16_bit(dir, name, sprite(*s, places.at(key_of.at(s->background))));
        else
            written[i] = save(dir, name, places.at(key_of.at(name)), true);
    });
    return std::all_of(written.begin(), written.end(), [](char w) { return w != 0; });
}

}  // namespace demo
