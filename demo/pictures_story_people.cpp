// The six girls of the story, drawn from shapes in ink: each told apart by her hair (a bob, two
// braids, a ponytail, long waves under a beret, short hair and glasses, long straight hair with
// a flower), her colours and her height, with six faces and four outfits.
//
// A girl is drawn about her head's centre, in the units of her 240 by 420 sprite (her face is
// 76 wide there); the sprite shows her to the middle of her skirt, the story's pictures show
// her at any size.

#include <array>
#include <cmath>
#include <string_view>

#include "story_painter.h"
#include "story_places.h"

namespace demo::story {

namespace {

// Draws a girl as a stack of inked shapes, from a table row found by her id. The Hair value does
// more than shape the hair: it also selects her accessories, her glasses and a narrower eye.
// draw_person sets the order, from the hair behind the body through legs, torso and face to the
// fringe and ornaments, and each layer hides the raw edges of the one before. Coordinates have the
// head's centre as origin with y growing downward, and a Painter scales them into the image. The
// face chosen also decides the pose of the arms, and the only shared data is constant.
enum class Hair { bob, braids, ponytail, waves, short_glasses, long_straight };

// The id is the key that every lookup compares, and the colours feed the hair, the irises and the
// trimmings. A smaller head_y places the head higher on the sprite, so the girl looks taller.
struct Person {
    const char* id;
    Hair hair;
    Colour hair_colour, eye_colour, accent;
    double head_y;  // the head's centre on the sprite
};

// The first row is also the fallback for an unknown id, so reordering the rows changes who stands
// in. A new girl who reuses a Hair value also takes on its accessories and eye shape.
constexpr std::array<Person, 6> people{{
    {"sato", Hair::bob, {70, 44, 40}, {170, 70, 50}, {220, 90, 90}, 96},
    {"yui", Hair::braids, {150, 98, 56}, {80, 130, 220}, {90, 140, 230}, 122},
    {"aya", Hair::ponytail, {40, 40, 62}, {50, 150, 90}, {90, 180, 110}, 92},
    {"riho", Hair::waves, {205, 135, 70}, {200, 110, 40}, {240, 170, 60}, 104},
    {"yuki", Hair::short_glasses, {215, 215, 232}, {120, 100, 210}, {140, 120, 220}, 116},
    {"nami", Hair::long_straight, {36, 66, 118}, {30, 160, 175}, {60, 170, 190}, 100},
}};

// An unmatched id gives the first row and not an error; use is_person to tell the two apart. The
// reference points into constant data of static lifetime, so it can be kept.
const Person& person(std::string_view who) {
    for (const Person& p : people)
        if (who == p.id) return p;
    return people[0];
}

constexpr Colour skin{255, 231, 214};
constexpr Colour skin_shadow{242, 200, 186};
constexpr Colour skin_ink{170, 110, 100};
constexpr Colour eye_ink{45, 32, 42};

// The outline is a darker shade of the fill itself, so it stays in keeping when a colour in the
// table changes.
Colour ink_of(Colour c) {
    return shade(c, 0.45);
}

// A shape painted darker on the right, as lit from the left.
Paint side_lit(Colour c, double x0, double x1) {
    // The lambda copies its values because the paint is used after this function has returned. The
    // fraction is 0 at x0 and 1 at x1, so for the face, from -38 to 38, the middle gets 0.5. The
    // two ends must differ, and points outside them give fractions below 0 or above 1.
    return [=](Vec p) { return blend(c, shade(c, 0.84), (p.x - x0) / (x1 - x0)); };
}

Shape face_shape() {
    // A round skull 76 wide is joined to a narrower oval that takes the chin down to y = 46. The
    // face and the fringe's shadow both use this shape, so the shadow cannot spill over the cheek
    // line.
    return unite(circle({0, -4}, 38), oval({0, 16}, 26, 30), 12);
}

// --- Hair ------------------------------------------------------------------------------------

// What hangs behind the body: the long parts of the hair.
void back_hair(const Painter& p, const Person& who) {
    // Runs before any other layer, so the body covers the inner part of the hair. The bob and the
    // short hair have nothing this long and fall through to the default.
    const Colour c = who.hair_colour, ink = ink_of(c);
    switch (who.hair) {
        case Hair::waves: {
            Shape waves{-66, -20, 66, 214, [](Vec q) {
                            const double half = 52 + 7 * std::sin(q.y / 13.0) + q.y * 0.05;
                            const double bottom = 196 + 9 * std::sin(q.x / 9.0);
                            // A distance is negative inside, and the largest of the three keeps
                            // the area where all are negative: between the wavy sides, above the
                            // wavy hem and below y = -10. At (0, 100) they are about -64, -96 and
                            // -110, so the point is inside by 64.
                            return std::max({std::abs(q.x) - half, q.y - bottom, -q.y - 10});
                        }};
            p.inked(waves, side_lit(shade(c, 0.9), -60, 60), ink);
            break;
        }
        case Hair::long_straight: {
            const Shape fall =
                unite(box(-52, -10, 52, 236, 14), polygon({{-52, 220}, {0, 252}, {52, 220}}), 8);
            p.inked(fall, side_lit(shade(c, 0.9), -52, 52), ink);
            for (double x : {-30.0, -8.0, 16.0, 36.0})
                p.fill(stroke({{x, 40}, {x + 2, 226}}, 0.8), shade(c, 0.7), 0.7);
            break;
        }
        case Hair::braids:
            for (int side : {-1, 1}) {
                for (int i = 0; i < 9; ++i) {
                    // The links zigzag as they go down: even ones sit two units inward and odd
                    // ones two outward, as at x = 36, 41.5 and 39 for the first three. They are 18
                    // apart but 24 high, so each overlaps the one above and no gap opens.
                    const Vec at{side * (38 + 1.5 * i + (i % 2 ? 2 : -2)), 36 + 18.0 * i};
                    p.inked(oval(at, 11 - 0.4 * i, 12), side_lit(c, at.x - 10, at.x + 10), ink,
                            1.4);
                }
                p.inked(box(side * 51 - 7, 196, side * 51 + 7, 204, 3), who.accent,
                        ink_of(who.accent), 1.2);
                p.inked(capsule({side * 51.0, 204}, {side * 53.0, 226}, 7, 2), c, ink, 1.2);
            }
            break;
        case Hair::ponytail: {
            // The tail starts at (26, -46), under the ribbon that accessories centres on (24,
            // -50); move both together.
            const Shape tail = stroke(curve({26, -46}, {84, -10}, {58, 150}, 16), 19, 3);
            p.inked(tail, side_lit(shade(c, 0.95), 20, 90), ink);
            p.fill(stroke(curve({40, -30}, {74, 0}, {60, 110}, 12), 1.0), shade(c, 1.35), 0.6);
            break;
        }
        default:
            break;
    }
}

// The hair round the skull, behind the face.
void skull_hair(const Painter& p, const Person& who) {
    // This lies under the neck, ears and face, so what remains visible is a rim round the head.
    // The bob comes down to y = 36 and the short cut to y = 18, and the other styles keep the bare
    // oval.
    const Colour c = who.hair_colour, ink = ink_of(c);
    Shape skull = oval({0, -8}, 47, 49);
    if (who.hair == Hair::bob) skull = unite(skull, box(-50, -8, 50, 36, 14), 6);
    if (who.hair == Hair::short_glasses) skull = unite(skull, box(-47, -8, 47, 18, 12), 6);
    p.inked(skull, side_lit(c, -50, 50), ink);
}

// The fringe and the locks at the sides of the face.
void front_hair(const Painter& p, const Person& who) {
    // Painted after the features, so the strands fall over the forehead and the brows. Everything
    // is united first and inked once, which keeps outlines from appearing between strands.
    const Colour c = who.hair_colour, ink = ink_of(c);
    const bool swept = who.hair == Hair::short_glasses;
    Shape fringe = within(oval({0, -9}, 48, 50), box(-60, -80, 60, -26));
    const int strands = 9;
    for (int i = 0; i < strands; ++i) {
        // The position u runs from -1 to 1 across the nine strands, with 0 at i = 4. The middle
        // tip hangs lowest, at y = -9, and the outer ones rise to about -19.4, which arches the
        // fringe. A swept fringe moves all tips 9 to the right but leaves the roots in place.
        const double u = -1 + 2.0 * i / (strands - 1);
        const double tip_x = 38 * u + (swept ? 9 : 0),
                     tip_y = -15 + 6 * std::cos(u * 2.4) + (who.hair == Hair::braids ? 2 : 0);
        fringe = unite(fringe, capsule({28 * u, -40}, {tip_x, tip_y}, 10, 1.2), 2);
    }
    // The side locks end at y = 30 for the bob, 22 for the short cut and 46 for the rest, close to
    // the length of the hair behind them.
    const double lock_end = who.hair == Hair::bob ? 30 : who.hair == Hair::short_glasses ? 22 : 46;
    for (int side : {-1, 1})
        fringe = unite(fringe, capsule({side * 38.0, -14}, {side * 40.0, lock_end}, 9, 2), 3);
    p.inked(fringe, side_lit(c, -45, 45), ink);
    // The shine across the crown.
    p.fill(within(stroke(curve({-32, -30}, {0, -50}, {32, -30}), 2.4), oval({0, -10}, 46, 48)),
           shade(c, 1.4), 0.55);
    for (int i = 0; i < 4; ++i) {
        const double x = -24 + 16 * i + (swept ? 6 : 0);
        p.fill(stroke({{x * 0.7, -40}, {x, -14}}, 0.8), shade(c, 0.62), 0.6);
    }
}

// The last layer of all, so nothing covers it. The braids have their ties in back_hair and the
// glasses belong to face_parts, so those two styles reach the default.
void accessories(const Painter& p, const Person& who) {
    const Colour a = who.accent, ink = ink_of(a);
    switch (who.hair) {
        case Hair::bob:  // a clip over the left temple, and a wisp standing up
            p.fill(stroke(curve({0, -55}, {12, -72}, {-2, -82}), 2.6, 0.6), who.hair_colour);
            p.inked(capsule({-36, -28}, {-20, -38}, 3.2, 3.2), a, ink, 1.2);
            p.inked(capsule({-34, -20}, {-18, -30}, 3.2, 3.2), a, ink, 1.2);
            break;
        case Hair::ponytail:  // a ribbon where the tail is tied
            p.inked(polygon({{24, -50}, {8, -66}, {6, -40}}), a, ink, 1.2);
            p.inked(polygon({{24, -50}, {44, -64}, {42, -38}}), a, ink, 1.2);
            p.inked(circle({24, -50}, 5), shade(a, 0.85), ink, 1.2);
            break;
        case Hair::waves:  // a beret, tilted
            // The oval is cut off at y = -40, which gives the beret a flat lower edge; the curved
            // line further down draws its band over that edge.
            p.inked(cut(oval({-6, -52}, 54, 24), box(-70, -40, 60, 0)), side_lit(a, -50, 40), ink);
            p.inked(circle({-6, -77}, 4), shade(a, 0.8), ink, 1.2);
            p.fill(stroke(curve({-56, -44}, {-6, -36}, {44, -46}), 1.4), shade(a, 0.75), 0.9);
            break;
        case Hair::long_straight: {  // a flower over the right ear
            const Colour petal{250, 120, 150};
            for (int k = 0; k < 5; ++k) {
                // Five petals stand 72 degrees apart on a ring of radius 7. k = 0 lands at (41,
                // -30) and k = 1 at about (36.2, -23.3). The multiplication by pi comes before the
                // division, so no integer division takes place.
                const double t = k * 2 * pi / 5;
                p.inked(circle({34 + 7 * std::cos(t), -30 + 7 * std::sin(t)}, 5.5), petal,
                        ink_of(petal), 1.0);
            }
            p.fill(circle({34, -30}, 3.5), Colour{255, 220, 90});
            break;
        }
        default:
            break;
    }
}

// --- The face ------------------------------------------------------------------------------------

void eye(const Painter& p, const Person& who, Face face, int side) {
    const Vec c{side * 15.5, 5};
    const Colour iris = who.eye_colour;
    // A smiling eye is a single arc, so white, iris and lids are all skipped by the early return.
    if (face == Face::happy) {  // closed in a smile
        p.fill(stroke(curve(c + Vec{-10, 3}, c + Vec{0, -7}, c + Vec{10, 3}), 2.2), eye_ink);
        return;
    }
    const bool wide = face == Face::surprised,
               narrow = face == Face::cross || who.hair == Hair::ponytail;
    // Surprise is tested before narrowness, so the ponytail girl, whose eyes are normally 9.5
    // high, still opens them to 13 when surprised.
    const double rx = wide ? 10.5 : 9, ry = wide ? 13 : narrow ? 9.5 : 11.5;
    Shape white = oval(c, rx, ry);
    if (face == Face::sad)
        white = cut(white, polygon({c + Vec{-14, -20}, c + Vec{14, -20}, c + Vec{14.0 * side, -4},
                                    c + Vec{-14.0 * side, -8}}));
    if (face == Face::cross)
        white = cut(white, polygon({c + Vec{-14, -20}, c + Vec{14, -20}, c + Vec{-14.0 * side, -3},
                                    c + Vec{14.0 * side, -9}}));
    p.fill(white, Colour{255, 255, 255});
    const double look = face == Face::shy ? 3.5 * side + 2 : 0;
    const double irx = wide ? 5.5 : 7, iry = wide ? 7 : 9.5;
    // The iris sits 1.5 below the eye's centre. In a narrow eye it would reach 11 below the centre
    // while the white ends at 9.5, so the iris and pupil are clipped to the white.
    const Vec ic = c + Vec{look, 1.5};
    p.fill(within(oval(ic, irx, iry), white),
           vertical(shade(iris, 0.35), shade(iris, 1.15), ic.y - iry, ic.y + iry));
    p.fill(within(oval(ic + Vec{0, 3}, irx * 0.7, iry * 0.45), white), shade(iris, 1.3), 0.6);
    p.fill(within(oval(ic, irx * 0.42, iry * 0.5), white), shade(iris, 0.2));
    // The highlights come after the pupil and have the same offset in both eyes, not mirrored by
    // side, since one light falls on both.
    p.fill(circle(ic + Vec{-2.6, -3.6}, 2.6), Colour{255, 255, 255});
    p.fill(circle(ic + Vec{2.4, 3.8}, 1.2), Colour{255, 255, 255}, 0.85);
    // The upper lid, thick, with a flick at the outer corner; a faint lower lid.
    const double lid = face == Face::sad ? 3 : face == Face::cross ? 2 : 0;
    p.fill(stroke(curve(c + Vec{-rx - 1, -ry * 0.5 + lid}, c + Vec{0, -ry - 1.5 + lid},
                        c + Vec{rx + 1, -ry * 0.5 + lid}),
                  2.2),
           eye_ink);
    p.fill(stroke({c + Vec{side * (rx + 0.5), -ry * 0.5 + lid},
                   c + Vec{side * (rx + 4.5), -ry * 0.5 - 3 + lid}},
                  1.6, 0.4),
           eye_ink);
    p.fill(stroke(curve(c + Vec{-5, ry - 0.5}, c + Vec{0, ry + 0.5}, c + Vec{5, ry - 0.5}), 0.8),
           skin_ink, 0.6);
}

// The ends are heights, where a smaller number is higher. Sad raises the inner end, giving -18,
// -16, -13 from nose to temple; cross drops it, giving -8, -14, -13; surprise lifts all three
// points by 5.
void eyebrow(const Painter& p, const Person& who, Face face, int side) {
    double inner = -14, outer = -13, lift = 0;
    if (face == Face::surprised) lift = -5;
    if (face == Face::sad) inner = -18;
    if (face == Face::cross) inner = -8;
    const Vec a{side * 8.0, inner + lift},
        b{side * 16.0, -16 + lift + (face == Face::cross ? 2 : 0)}, c{side * 24.0, outer + lift};
    p.fill(stroke(curve(a, b, c), 1.4, 0.7), shade(who.hair_colour, 0.55));
}

void mouth(const Painter& p, Face face) {
    const Colour line{150, 60, 60}, inside{170, 60, 70}, tongue{240, 130, 130};
    switch (face) {
        case Face::happy: {
            // Cutting away everything above y = 29 leaves a flat upper lip over a round lower one
            // that ends at 37. The tongue would reach 39, so it is clipped to this opening.
            const Shape open = cut(oval({0, 30}, 8, 7), box(-10, 18, 10, 29));
            p.inked(open, inside, line, 1.0);
            p.fill(within(oval({0, 36}, 5, 3), open), tongue);
            break;
        }
        case Face::surprised:
            p.inked(oval({0, 32}, 4, 5), inside, line, 1.0);
            break;
        case Face::sad:
            p.fill(stroke(curve({-6, 34}, {0, 30}, {6, 34}), 1.1), line);
            break;
        case Face::cross:
            p.fill(stroke({{-6, 33}, {-2, 30}, {2, 32}, {6, 30}}, 1.1), line);
            break;
        case Face::shy:
            p.fill(stroke({{-5, 32}, {-2, 30.5}, {1, 32}, {4, 30.5}}, 0.9), line);
            break;
        default:
            // The middle point is lower than the ends, which makes a smile; the sad mouth swaps
            // the two heights. Any face without a case of its own gets this one.
            p.fill(stroke(curve({-6, 30}, {0, 34}, {6, 30}), 1.1), line);
            break;
    }
}

// Shadow, blush and features go on bare skin in this order, and the glasses come last so that
// their tinted lenses lie over the eyes. front_hair runs afterwards and may cover the tops of all
// of them.
void face_parts(const Painter& p, const Person& who, Face face) {
    // The shadow the fringe casts on the forehead.
    p.fill(within(face_shape(), oval({0, -26}, 42, 24)), skin_shadow);
    const double blush = face == Face::shy                            ? 0.55
                         : face == Face::happy || face == Face::cross ? 0.35
                                                                      : 0.16;
    for (int side : {-1, 1}) {
        p.fill(oval({side * 23.0, 21}, 8, 4), Colour{255, 140, 150}, blush);
        if (face == Face::shy)
            for (int k = 0; k < 3; ++k)
                p.fill(stroke({{side * 19.0 + 4 * k, 18}, {side * 17.0 + 4 * k, 23}}, 0.6),
                       Colour{230, 90, 110}, 0.6);
        eye(p, who, face, side);
        eyebrow(p, who, face, side);
    }
    p.fill(stroke({{0.5, 16}, {1.5, 19.5}}, 0.8), skin_ink, 0.7);
    mouth(p, face);
    if (who.hair == Hair::short_glasses) {  // glasses: two thin frames and a bridge
        const Colour frame{80, 64, 110};
        for (int side : {-1, 1}) {
            const Shape lens = box(side * 15.5 - 13, -7, side * 15.5 + 13, 17, 6);
            p.fill(lens, Colour{220, 235, 255}, 0.18);
            // Taking the absolute distance less 1.1 turns the solid lens into a ring 2.2 thick,
            // centred on its edge. The bounds grow by 2 to hold the outer half, and the distance
            // function is copied into the lambda so that it does not depend on lens.
            p.fill(Shape{lens.x0 - 2, lens.y0 - 2, lens.x1 + 2, lens.y1 + 2,
                         [d = lens.distance](Vec q) { return std::abs(d(q)) - 1.1; }},
                   frame);
        }
        p.fill(stroke(curve({-3, 1}, {0, -1}, {3, 1}), 1.1), frame);
    }
}

// --- Body and clothes ---------------------------------------------------------------------------

struct Arms {
    // Left means negative x as drawn, before any mirroring; torso turns the same index into its
    // sign. The points are in the body's units, which sit slightly higher than the head's.
    Vec elbow[2], hand[2];  // left (0) and right (1)
};

// Starts from arms hanging down and replaces only what a face needs: a happy girl raises her right
// arm alone, shy and cross move both, and the other faces keep the start.
Arms arms_for(Face face) {
    Arms a{{{-62, 176}, {62, 176}}, {{-58, 258}, {58, 258}}};
    if (face == Face::happy) a.elbow[1] = {78, 128}, a.hand[1] = {64, 58};  // a wave
    // The commas make one statement, so every assignment depends on the if. Splitting them with
    // semicolons would let the later ones run for all faces unless braces are added.
    if (face == Face::shy)
        a.elbow[0] = {-58, 176}, a.hand[0] = {-8, 214}, a.elbow[1] = {58, 176},
        a.hand[1] = {8, 214};
    if (face == Face::cross)
        a.elbow[0] = {-78, 160}, a.hand[0] = {-44, 196}, a.elbow[1] = {78, 160},
        a.hand[1] = {44, 196};
    return a;
}

// The legs start at y = 250, above the hem, and are drawn before torso so that the skirt or shorts
// hide their tops. Within a leg, skin, sock and shoe each cover the end of the one before.
void legs(const Painter& p, Outfit outfit) {
    const bool sports = outfit == Outfit::sports;
    const Colour sock = sports ? Colour{250, 250, 250} : Colour{40, 44, 80};
    const Colour shoe = sports ? Colour{240, 240, 245} : Colour{110, 70, 50};
    for (int side : {-1, 1}) {
        // Both legs share one shading range from -30 to 30, so the right leg comes out darker than
        // the left, as parts of one lit body.
        p.inked(capsule({side * 22.0, 250}, {side * 20.0, 500}, 15, 10), side_lit(skin, -30, 30),
                skin_ink);
        p.inked(capsule({side * 20.5, sports ? 470.0 : 420.0}, {side * 20.0, 502}, 11, 10), sock,
                ink_of(sock));
        p.inked(oval({side * 22.0, 512}, 15, 9), shoe, ink_of(shoe));
        if (sports)
            p.fill(stroke({{side * 14.0, 512}, {side * 30.0, 510}}, 1.2), Colour{90, 140, 230});
    }
}

// Works from the hips upward and outward: skirt or shorts, trunk, arms, then collar. Each join is
// hidden by the next piece, so changing the order would show the waist or the tops of the sleeves.
void torso(const Painter& p, const Person& who, Outfit outfit, const Arms& arms) {
    const Colour white{246, 246, 250}, navy{44, 52, 96}, scarf{215, 60, 70};
    const Colour white_ink{150, 150, 175};
    const bool sports = outfit == Outfit::sports, coat = outfit == Outfit::lab_coat;
    const bool short_sleeves = sports || outfit == Outfit::summer;
    // The skirt (or the shorts), then the blouse or the shirt.
    if (sports) {
        p.inked(
            polygon({{-47, 196}, {47, 196}, {54, 262}, {4, 262}, {0, 246}, {-4, 262}, {-54, 262}}),
            side_lit(navy, -50, 50), ink_of(navy));
    } else {
        const Colour skirt = outfit == Outfit::summer ? Colour{60, 90, 150} : navy;
        p.inked(polygon({{-46, 196}, {46, 196}, {76, 318}, {-76, 318}}), side_lit(skirt, -70, 70),
                ink_of(skirt));
        // The pleats fan out from 10 units apart at the waist to 17 at the hem; the outermost goes
        // from 30 to 51, well inside the hem's half width of 76.
        for (int k = -3; k <= 3; ++k)
            p.fill(stroke({{k * 10.0, 204}, {k * 17.0, 316}}, 0.8), shade(skirt, 0.6), 0.8);
    }
    // Circles at the shoulders round the trunk off where the sleeves begin, which hides the joint
    // at (50, 88) and its mirror.
    const Shape body = unite(polygon({{-48, 74}, {48, 74}, {42, 204}, {-42, 204}}),
                             unite(circle({-46, 88}, 17), circle({46, 88}, 17)), 8);
    const Colour shirt = coat ? Colour{250, 252, 252} : white;
    if (coat) {
        // The coat is the same trunk lengthened to y = 340, past the skirt's hem at 318. It is
        // narrower there, so the skirt still shows at both sides.
        p.inked(unite(body, polygon({{-44, 190}, {44, 190}, {58, 340}, {-58, 340}}), 6),
                side_lit(shirt, -50, 50), white_ink);
        p.fill(polygon({{-18, 74}, {18, 74}, {10, 200}, {-10, 200}}), white);  // the blouse inside
        p.fill(stroke({{-18, 74}, {-6, 150}, {-10, 338}}, 1.2), white_ink);
        p.fill(stroke({{18, 74}, {6, 150}, {10, 338}}, 1.2), white_ink);
        p.inked(box(-40, 230, -20, 246, 2), shade(shirt, 0.95), white_ink, 1.0);  // a pocket
    } else {
        p.inked(body, side_lit(shirt, -50, 50), white_ink);
    }
    // The sleeves and hands, behind or before the body as the arms go.
    for (int side = 0; side < 2; ++side) {
        // Turns the array index into a sign: 0 is the left arm at -1, 1 the right arm at 1. Both
        // arms are painted over the trunk whatever the pose, which is what lets a shy girl's hands
        // show in front of her.
        const double s = side ? 1 : -1;
        const Vec shoulder{s * 50, 88};
        const Vec elbow = arms.elbow[side], hand = arms.hand[side];
        const Colour sleeve = coat ? shirt : white;
        if (short_sleeves) {
            p.inked(capsule(shoulder, lerp(shoulder, elbow, 0.55), 15, 13), sleeve, white_ink);
            // The bare arm starts halfway down the upper arm while the sleeve ends at 0.55, so the
            // overlap leaves no gap at any angle. For a hanging left arm the sleeve's end is at
            // (-56.6, 136.4).
            p.inked(capsule(lerp(shoulder, elbow, 0.5), elbow, 10.5, 10), skin, skin_ink);
            p.inked(capsule(elbow, hand, 10, 8.5), side_lit(skin, -20, 20), skin_ink);
            if (sports)
                p.fill(stroke({lerp(shoulder, elbow, 0.52) + Vec{-13, 0},
                               lerp(shoulder, elbow, 0.52) + Vec{13, 0}},
                              2.2),
                       who.accent);
        } else {
            p.inked(capsule(shoulder, elbow, 14, 12), side_lit(sleeve, -20, 20), white_ink);
            // The sleeve stops at 82 percent of the forearm to leave room for the hand, which is
            // drawn last. Hanging from y = 176 to 258, it ends near 243, and the navy cuff covers
            // about 235 to 245.
            p.inked(capsule(elbow, lerp(elbow, hand, 0.82), 12, 10.5), side_lit(sleeve, -20, 20),
                    white_ink);
            if (!coat)
                p.fill(capsule(lerp(elbow, hand, 0.72), lerp(elbow, hand, 0.84), 10.8, 10.8), navy);
        }
        p.inked(circle(hand, 9.5), skin, skin_ink, 1.4);
    }
    // The collar: a sailor collar with its stripe and the scarf, or the shirt's ring.
    if (sports) {
        p.fill(stroke(curve({-20, 72}, {0, 92}, {20, 72}), 3.2), who.accent);
        p.inked(box(-30, 120, -6, 134, 2), Colour{250, 250, 250}, Colour{120, 120, 140},
                1.0);  // the name patch
        p.fill(stroke({{-26, 127}, {-10, 127}}, 1.0), Colour{80, 80, 100});
    } else {
        const Colour collar = outfit == Outfit::summer ? Colour{120, 160, 220} : navy;
        // The collar is a wide pointed shape with a V cut from its neck down to y = 128. The coat
        // hides the collar, but the scarf is drawn with it all the same.
        const Shape sailor = cut(polygon({{-58, 82}, {-20, 68}, {20, 68}, {58, 82}, {0, 156}}),
                                 polygon({{-20, 66}, {20, 66}, {0, 128}}));
        if (!coat) {
            p.inked(sailor, collar, ink_of(collar), 1.4);
            p.fill(stroke({{-47, 86}, {0, 146}, {47, 86}}, 1.0), Colour{250, 250, 250});
        }
        p.inked(polygon({{0, 130}, {-20, 120}, {-16, 146}}), scarf, ink_of(scarf), 1.2);
        p.inked(polygon({{0, 130}, {20, 120}, {16, 146}}), scarf, ink_of(scarf), 1.2);
        p.inked(polygon({{-5, 130}, {5, 130}, {9, 170}, {0, 162}, {-9, 170}}), shade(scarf, 0.92),
                ink_of(scarf), 1.2);
        p.inked(box(-6, 124, 6, 136, 3), shade(scarf, 0.85), ink_of(scarf), 1.2);
    }
}

}  // namespace

// Matches the id exactly, including upper and lower case, against the same table that person
// searches. Call it first where an unknown name must not turn into the first girl.
bool is_person(std::string_view who) {
    for (const Person& p : people)
        if (who == p.id) return true;
    return false;
}

// An unknown name gets the first row's 96. Known values run from 92 for aya, the tallest on the
// sprite, to 122 for yui.
double head_height_on_sprite(std::string_view who) {
    return person(who).head_y;
}

// The place decides before the girl does, apart from the lab: yuki there gets the coat, while sato
// there keeps the uniform. yuki in the gym wears sports clothes like everyone else. Unknown places
// and names end at the uniform.
Outfit outfit_for(std::string_view who, std::string_view place_key) {
    if (place_key == "gym" || place_key == "field") return Outfit::sports;
    if (place_key == "lab" && who == "yuki") return Outfit::lab_coat;
    if (place_key == "sea") return Outfit::summer;
    return Outfit::uniform;
}

// The point x, y is the head's centre in the image and size is the number of pixels to a unit, so
// at 0.5 the face is 38 pixels wide. An unknown id is drawn as the first girl.
void draw_person(RgbImage& im, std::string_view id, Face face, Outfit outfit, double x, double y,
                 double size, bool mirrored) {
    const Person& who = person(id);
    const Painter p{im, size, x, y, 0, 0, 1 << 20, 1 << 20, mirrored};
    // The body is drawn a little higher than its numbers say, for a short neck.
    const Painter body{im, size, x, y - 12 * size, 0, 0, 1 << 20, 1 << 20, mirrored};
    const Arms arms = arms_for(face);
    back_hair(p, who);
    legs(body, outfit);
    skull_hair(p, who);
    // The neck is longer than what shows: the torso, drawn next, covers its foot, and the face
    // covers its top.
    p.inked(box(-10, 26, 10, 80, 4), vertical(skin_shadow, skin, 30, 60), skin_ink);
    torso(body, who, outfit, arms);
    for (int side : {-1, 1})
        p.inked(oval({side * 37.0, 8}, 6, 9), skin, skin_ink, 1.2);  // the ears
    // The face comes after the ears and hides their inner halves: an ear spans 31 to 43 from the
    // middle, and the face reaches 38.
    p.inked(face_shape(), side_lit(skin, -38, 38), skin_ink);
    face_parts(p, who, face);
    front_hair(p, who);
    accessories(p, who);
}

}  // namespace demo::story
