// The places outdoors: the school seen from its gate, the sports ground, the roof, the garden
// with its greenhouse, the sea and the way home, each on a ground plane under its sky.

#include <array>
#include <cmath>

#include "story_scenery.h"

namespace demo::story {

// Paints six outdoor backdrops, one function for each, and every function returns a new 640 by 480
// image. The work always goes in two passes: a callback first colours each pixel as sky or ground,
// then a Painter lays shapes over it, mostly from far to near because later paint covers earlier
// paint. Five scenes ask a Ground where a pixel meets the floor and reuse it to project upright
// things, so both agree on the horizon; the sea works from a fixed horizon row instead. Light
// tints most colours, while lamplit windows skip the tint so that they glow. The functions share
// no state, and fixed dice seeds repeat a scene for the same light.
RgbImage school_front(const Light& l) {
    RgbImage im(640, 480);
    const Ground g{270, 300, 1.6};
    paint_all(im, [&](int x, int y) {
        double X, Z;
        // X and Z have no value until at() succeeds, so the sky has to return before anything
        // reads them.
        if (!g.at(x + 0.5, y + 0.5, X, Z)) return sky_at(l, x, y, g.horizon);
        // The path to the gate, the yard's sand either side, grass at the edges.
        Colour c = std::abs(X) < 2.2  ? Colour{200, 190, 175}
                   : std::abs(X) < 14 ? Colour{215, 190, 150}
                                      : Colour{110, 160, 90};
        // A joint crosses the path every 1.2 units of depth: Z = 3.62 leaves 0.02 and is darkened,
        // Z = 3.0 leaves 0.6 and is not.
        if (std::abs(X) < 2.2 && std::fmod(Z, 1.2) < 0.05) c = shade(c, 0.8);
        c = shade(c, 0.92 + 0.1 * noise(X * 2, Z * 2, 4));
        return lit(c, l.tint);
    });
    Painter p{im};
    // Distant hills behind the school.
    for (int x = 0; x < 640; ++x) {
        // The ridge height comes from noise for each column. The blend fraction below is about 0
        // at the ridge and nears 1 at the horizon, so h must stay above zero.
        const double h = 40 + 30 * fbm(x / 180.0, 0.5, 12, 3);
        for (int y = int(g.horizon - h); y < int(g.horizon); ++y)
            put(im, x, y,
                lit(blend(Colour{120, 150, 160}, Colour{90, 130, 120}, (y - g.horizon + h) / h),
                    l.tint));
    }
    // The school: a long block on the right and its side toward the eye, windows in rows, a
    // clock in the middle of its front.
    auto P = [&](double X, double Y, double Z) { return g.project(X, Y, Z); };
    // The front stands at depth 40 and spans x 5 to 60. The side wall runs back from x = 5 to
    // depth 60, where a wing three units lower goes off to the left; all three share these
    // corners, so moving one number moves every wall that meets there.
    const double x0 = 5, x1 = 60, z0 = 40, z1 = 60, top = 16;
    const Colour front = lit({238, 232, 220}, l.tint), side = lit({205, 198, 188}, l.tint);
    p.fill(polygon({P(x0, 0, z0), P(x0, top, z0), P(x0, top, z1), P(x0, 0, z1)}), side);
    p.fill(polygon({P(-40, 0, z1), P(-40, top - 3, z1), P(x0, top - 3, z1), P(x0, 0, z1)}),
           shade(front, 0.93));
    p.fill(polygon({P(x0, 0, z0), P(x1, 0, z0), P(x1, top, z0), P(x0, top, z0)}), front);
    const Colour glass_day = lit({120, 160, 200}, l.tint), glass_lit{255, 225, 150};
    Dice dice{31};
    for (int floor = 0; floor < 4; ++floor) {
        const double y = 1.2 + floor * 3.6;
        // Panes are 2.2 wide at a pitch of 3.2, which leaves one unit of wall between them. The
        // last starts at x = 55 and ends at 57.2, short of the corner at 60.
        for (double x = x0 + 2; x < x1 - 2; x += 3.2) {
            // The dice are rolled only at night, because && stops at the first false test. The
            // petals further down draw from the same dice, so they can land elsewhere at night
            // than by day.
            const bool on = l.time == TimeOfDay::night && dice.next() < 0.25;
            p.fill(polygon({P(x, y, z0), P(x + 2.2, y, z0), P(x + 2.2, y + 2.0, z0),
                            P(x, y + 2.0, z0)}),
                   on ? glass_lit : glass_day);
        }
        for (double z = z0 + 1.5; z < z1 - 1; z += 3.5)
            p.fill(polygon({P(x0, y, z), P(x0, y, z + 2.4), P(x0, y + 2.0, z + 2.4),
                            P(x0, y + 2.0, z)}),
                   shade(glass_day, 0.85));
        for (double x = -38; x < x0 - 1; x += 3.2)
            p.fill(polygon({P(x, y, z1), P(x + 2.2, y, z1), P(x + 2.2, y + 1.9, z1),
                            P(x, y + 1.9, z1)}),
                   shade(glass_day, 0.9));
    }
    // The clock tower.
    const double tx = 28;
    p.fill(polygon({P(tx - 3, top, z0), P(tx + 3, top, z0), P(tx + 3, top + 6, z0),
                    P(tx - 3, top + 6, z0)}),
           front);
    p.fill(polygon({P(tx - 3.6, top + 6, z0), P(tx + 3.6, top + 6, z0), P(tx, top + 9, z0)}),
           lit({150, 80, 70}, l.tint));
    // Only the centre of the clock is projected. Its radius and hands are in picture pixels, so
    // they keep their size if the tower is moved nearer or further, and a negative y offset points
    // up.
    const Vec clock = P(tx, top + 3, z0);
    p.fill(circle(clock, 9), lit({250, 250, 245}, l.tint));
    p.fill(stroke({clock, clock + Vec{0, -6}}, 0.8), lit({40, 40, 40}, l.tint));
    p.fill(stroke({clock, clock + Vec{4, 1}}, 0.8), lit({40, 40, 40}, l.tint));
    // The gate's pillars and the cherry trees along the path, far ones first.
    for (double z = 34; z >= 6; z -= 4) {
        // The right-hand tree stands two units deeper than the left one, so the rows are
        // staggered. The seeds differ for every tree, such as 340 and 341 for the first pair and
        // 300 and 301 for the next.
        tree(p, g, l, -4.5, z, 5.5, true, std::uint32_t(z * 10));
        tree(p, g, l, 4.5, z + 2, 5.5, true, std::uint32_t(z * 10 + 1));
    }
    // Here side is a sign, -1 or 1, that mirrors one pillar across the path; it hides the wall
    // colour of the same name.
    for (int side : {-1, 1})
        p.fill(polygon({P(side * 2.6, 0, 7), P(side * 3.3, 0, 7), P(side * 3.3, 2.4, 7),
                        P(side * 2.6, 2.4, 7)}),
               lit({170, 165, 160}, l.tint));
    // Petals in the air.
    for (int i = 0; i < 60; ++i)
        p.fill(oval({dice.range(0, 640), dice.range(0, 480)}, 2.5, 1.6),
               lit({255, 205, 220}, l.tint), 0.9);
    return im;
}

// The ground is coloured by distance from a line, which gives grass, track and sand from a single
// number; the far edge and its buildings are then laid on in picture pixels measured up from the
// horizon.
RgbImage sports_ground(const Light& l) {
    RgbImage im(640, 480);
    const Ground g{235, 300, 1.7};
    paint_all(im, [&](int x, int y) {
        double X, Z;
        if (!g.at(x + 0.5, y + 0.5, X, Z)) return sky_at(l, x, y, g.horizon);
        // The track: an oval of six lanes round a grass field, its near straight running
        // across the picture just in front of the eye.
        const double cz = 27, along = std::max(0.0, std::abs(X) - 34);
        const double r = std::hypot(along, Z - cz);
        Colour c;
        if (r < 15)
            c = blend(Colour{90, 160, 80}, Colour{70, 140, 70}, (int(std::floor(Z / 3)) % 2) * 0.6);
        else if (r < 23) {
            c = Colour{190, 95, 70};
            // Lines at every 1.33 units split the eight-unit track into six lanes. They widen with
            // depth, from 0.076 at Z = 4 to 0.26 at Z = 50, so the far ones do not thin away.
            if (std::fmod(r - 15, 1.33) < 0.06 + 0.004 * Z) c = Colour{245, 240, 235};
        } else
            c = Colour{205, 185, 150};
        c = shade(c, 0.93 + 0.1 * noise(X * 3, Z * 1.5, 8));
        return lit(c, l.tint);
    });
    Painter p{im};
    // A line of trees and a net fence at the far edge, the school small on the right.
    for (int x = 0; x < 640; ++x) {
        const double h = 20 + 18 * fbm(x / 40.0, 1.5, 14, 3);
        for (int y = int(g.horizon - h); y < int(g.horizon); ++y)
            put(im, x, y,
                lit(blend(Colour{70, 120, 70}, Colour{50, 90, 60}, (y - g.horizon + h) / h),
                    l.tint));
    }
    const Colour building = lit({230, 225, 212}, l.tint);
    // The wall reaches two pixels below the horizon so that no strip of background shows at its
    // foot.
    p.fill(box(470, g.horizon - 70, 640, g.horizon + 2), building);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 8; ++c)
            p.fill(
                box(478 + 20 * c, g.horizon - 62 + 22 * r, 490 + 20 * c, g.horizon - 50 + 22 * r),
                lit({130, 165, 200}, l.tint));
    // The fence is painted after the building, so its posts, ten pixels apart, and its top wire
    // cross in front of the lower wall.
    for (int i = 0; i < 64; ++i)
        p.fill(stroke({{i * 10.0, g.horizon - 34}, {i * 10.0, g.horizon}}, 0.4),
               lit({80, 90, 90}, l.tint), 0.6);
    p.fill(stroke({{0, g.horizon - 34}, {640, g.horizon - 34}}, 0.6), lit({80, 90, 90}, l.tint),
           0.6);
    return im;
}

// --- The roof -----------------------------------------------------------------------------------

RgbImage rooftop(const Light& l) {
    RgbImage im(640, 480);
    const Ground g{300, 300, 1.6};
    paint_all(im, [&](int x, int y) {
        double X, Z;
        if (!g.at(x + 0.5, y + 0.5, X, Z)) return sky_at(l, x, y, g.horizon, 17);
        Colour c = shade(Colour{180, 178, 170}, 0.9 + 0.12 * fbm(X * 0.8, Z * 0.8, 6, 3));
        // Taking |X| + 30 puts joints at |X| = 2, 6, 10 and so on, the same on both sides and none
        // under the eye. Across the view the joint widens as 0.01 Z, from 0.04 at Z = 4 to 0.4 at
        // Z = 40, to make up for the foreshortening.
        if (std::fmod(std::abs(X) + 30, 4.0) < 0.04 || std::fmod(Z, 4.0) < 0.04 * Z / 4)
            c = shade(c, 0.8);
        return lit(c, l.tint);
    });
    Painter p{im};
    // The town far below: roofs against the horizon, lit windows at night.
    Dice dice{66};
    // Each house starts where the last one ended, so the skyline has no gaps, and the loop ends
    // because w is drawn from 20 upward. The smallest w and h also keep the window ranges below
    // the right way round: h = 10 still gives 4 to 8.
    for (double x = -10; x < 650;) {
        const double w = dice.range(20, 60), h = dice.range(10, 45);
        const Colour body = lit(shade(Colour{120, 120, 140}, 0.7 + 0.3 * dice.next()), l.tint);
        p.fill(box(x, g.horizon - h, x + w, g.horizon + 2), body);
        // These draws are skipped by day, so the dice run differently and the houses after the
        // first differ between day and evening.
        if (l.time != TimeOfDay::day)
            for (int i = 0; i < 4; ++i) {
                const double wx = x + dice.range(2, w - 6), wy = g.horizon - dice.range(4, h - 2);
                p.fill(box(wx, wy, wx + 3, wy + 3), Colour{255, 220, 140});
            }
        x += w;
    }
    // The time of day sits in the loop's condition, so by day not even the first light is drawn.
    for (int i = 0; i < 40 && l.time != TimeOfDay::day; ++i) {
        const double x = dice.range(0, 640), y = g.horizon - dice.range(3, 40);
        p.fill(box(x, y, x + 3, y + 3), Colour{255, 225, 150}, 0.9);
    }
    // The fence: posts and a wire mesh, from the left edge round to the right.
    const Colour fence = lit({90, 110, 100}, l.tint);
    for (double X = -14; X <= 14; X += 1.0) {
        const Vec a = g.project(X, 0, 12), b = g.project(X, 2.2, 12);
        // The exact comparison works because X moves in whole steps, which doubles hold exactly.
        // Thick posts come at multiples of four, from -12 to 12; a step such as 0.1 would make the
        // test miss them.
        p.fill(stroke({a, b}, X == std::floor(X / 4) * 4 ? 2.0 : 0.6), fence, 0.85);
    }
    // Adding 0.25 eight times to 0.2 lands on the double 2.2, so the top wire is drawn, and it
    // alone passes the 2.1 test that makes it a rail. Check the rounding if the start or step
    // changes.
    for (double Y = 0.2; Y <= 2.2; Y += 0.25)
        p.fill(stroke({g.project(-14, Y, 12), g.project(14, Y, 12)}, Y > 2.1 ? 2.0 : 0.5), fence,
               0.8);
    // The stairs' little house and the water tank on the right.
    const Vec h0 = g.project(5, 0, 7), h1 = g.project(9, 3, 7);
    p.fill(box(h0.x, h1.y, h1.x, h0.y), lit({210, 205, 195}, l.tint));
    p.fill(box(h0.x + 20, h1.y + 30, h0.x + 70, h0.y), lit({120, 120, 130}, l.tint));
    p.fill(circle({h0.x + 62, (h1.y + h0.y) / 2 + 20}, 3), lit({230, 200, 80}, l.tint));
    const Vec t0 = g.project(-9, 2.5, 16), t1 = g.project(-6, 4.5, 16);
    p.fill(box(t0.x, t1.y, t1.x, t0.y, 6), lit({200, 200, 210}, l.tint));
    p.fill(stroke({{t0.x + 3, t0.y}, {t0.x + 3, g.project(-9, 0, 16).y}}, 1.5),
           lit({120, 120, 130}, l.tint));
    p.fill(stroke({{t1.x - 3, t0.y}, {t1.x - 3, g.project(-6, 0, 16).y}}, 1.5),
           lit({120, 120, 130}, l.tint));
    return im;
}

// --- The garden and its greenhouse --------------------------------------------------------------

RgbImage garden(const Light& l) {
    RgbImage im(640, 480);
    const Ground g{240, 300, 1.5};
    paint_all(im, [&](int x, int y) {
        double X, Z;
        if (!g.at(x + 0.5, y + 0.5, X, Z)) return sky_at(l, x, y, g.horizon, 23);
        Colour c = std::abs(X) < 1.0 ? Colour{200, 185, 160}
                                     : Colour{105, 80, 60};  // the path, the beds' soil
        // Each bed repeats every three units of depth: the first 0.6 stays bare soil and the other
        // 2.4 is planted. Z = 6.3 is soil, Z = 7 is flowers. Between 1.0 and 1.3 from the middle a
        // strip of soil edges the path.
        if (std::abs(X) > 1.3 && std::abs(X) < 6 && std::fmod(Z, 3.0) > 0.6) {
            // Rows of flowers: dots of colour over green.
            c = Colour{80, 140, 70};
            const double n = noise(X * 9, Z * 6, 61);
            if (n > 0.62) {
                // Noise decides where a flower grows, while the hash of the whole-number cell
                // decides its colour, so a cell does not mix colours. A hash of 0.6 gives 2.4 and
                // so index 2. The hash must stay below 1, as operator[] does not check the index.
                const int kind = int(hash(int(X * 9), int(Z * 6), 3) * 4);
                const std::array<Colour, 4> petals{
                    {{250, 90, 110}, {255, 210, 70}, {240, 240, 250}, {170, 110, 230}}};
                c = petals[std::size_t(kind)];
            }
        } else if (std::abs(X) >= 6) {
            c = Colour{110, 165, 90};
        }
        return lit(shade(c, 0.92 + 0.1 * noise(X * 4, Z * 4, 2)), l.tint);
    });
    Painter p{im};
    // Trees behind, then the greenhouse: a glass house of panes on a frame.
    for (double x = -30; x <= 30; x += 7) tree(p, g, l, x, 45, 8, false, std::uint32_t(x + 100));
    const Colour frame = lit({235, 240, 240}, l.tint), glass = lit({190, 225, 230}, l.tint);
    const Vec a = g.project(-7, 0, 20), b = g.project(7, 3, 20), roof = g.project(0, 5, 20);
    // The panes are partly transparent so the trees behind show through, which is why the trees
    // come first and the frame comes after the glass.
    p.fill(box(a.x, b.y, b.x, a.y), glass, 0.75);
    p.fill(polygon({{a.x, b.y}, {b.x, b.y}, roof}), glass, 0.75);
    for (int i = 0; i <= 8; ++i) {
        const double x = a.x + (b.x - a.x) * i / 8;
        p.fill(stroke({{x, a.y}, {x, b.y}}, 1.0), frame);
    }
    p.fill(stroke({{a.x, b.y}, roof, {b.x, b.y}}, 1.4), frame);
    p.fill(stroke({{a.x, (a.y + b.y) / 2}, {b.x, (a.y + b.y) / 2}}, 1.0), frame);
    // The plants are spaced evenly between insets of 12 pixels: i = 0 sits at a.x + 12 and i = 5
    // at b.x - 12.
    for (int i = 0; i < 6; ++i)
        p.fill(circle({a.x + 12 + i * (b.x - a.x - 24) / 5, a.y - 8}, 7),
               lit({70, 150, 70}, l.tint), 0.8);
    // A watering can by the path.
    const Vec can = g.project(1.6, 0, 4);
    p.fill(box(can.x - 14, can.y - 26, can.x + 14, can.y, 4), lit({90, 160, 200}, l.tint));
    p.fill(capsule(can + Vec{12, -16}, can + Vec{34, -34}, 3, 2), lit({90, 160, 200}, l.tint));
    p.fill(stroke(curve(can + Vec{-10, -26}, can + Vec{0, -46}, can + Vec{10, -26}), 2.5),
           lit({70, 130, 170}, l.tint));
    return im;
}

// --- The sea ------------------------------------------------------------------------------------

RgbImage seaside(const Light& l) {
    RgbImage im(640, 480);
    const double horizon = 230;
    paint_all(im, [&](int x, int y) {
        if (y < horizon) return sky_at(l, x, y, horizon, 29);
        // The two waves keep the shore between rows 290 and 370, always below the horizon at 230,
        // so the division for t is by at least 60.
        const double shore = 330 + 30 * std::sin(x / 120.0) + 10 * std::sin(x / 37.0);
        if (y < shore) {
            // The sea: deeper blue far away, sparkles where the sun lies on it.
            const double t = (y - horizon) / (shore - horizon);
            // The water is tinted before the blend, so the glints and the foam added later keep
            // their own brightness.
            Colour c = blend(lit({70, 120, 170}, l.tint), lit({40, 150, 170}, l.tint), t);
            // Ripples are stretched sideways: x is divided by 14 while y is multiplied by 1.4,
            // which makes them about twenty times as long as they are high.
            const double ripple = noise(x / 14.0, (y - horizon) * 1.4, 41);
            c = shade(c, 0.9 + 0.22 * ripple);
            // The glitter path widens toward the viewer, from 60 pixels either side of the sun at
            // the horizon to nearly 140 at the shore, and shows only on the crests of the ripple.
            if (std::abs(x - l.sun_x) < 60 + t * 80 && ripple > 0.72) c = blend(c, l.sun, 0.7);
            if (y > shore - 6) c = blend(c, Colour{250, 250, 250}, 0.7);  // the foam
            return c;
        }
        Colour sand = shade(Colour{232, 212, 168}, 0.92 + 0.12 * noise(x / 6.0, y / 6.0, 5));
        if (y < shore + 14) sand = shade(sand, 0.85);  // wet
        return lit(sand, l.tint);
    });
    Painter p{im};
    // The lighthouse on a far cape, rocks with tide pools, gulls.
    p.fill(polygon({{470, horizon}, {640, horizon}, {640, horizon - 22}, {560, horizon - 18}}),
           lit({90, 110, 100}, l.tint));
    p.fill(
        polygon(
            {{585, horizon - 18}, {597, horizon - 18}, {594, horizon - 62}, {588, horizon - 62}}),
        lit({245, 245, 240}, l.tint));
    p.fill(box(586, horizon - 44, 596, horizon - 38), lit({210, 70, 60}, l.tint));
    // By day the lantern is a tinted red; at other times it takes an untinted yellow so that it
    // shines.
    p.fill(circle({591, horizon - 66}, 4),
           l.time == TimeOfDay::day ? lit({200, 60, 50}, l.tint) : Colour{255, 240, 170});
    Dice dice{13};
    for (int i = 0; i < 5; ++i) {
        // Braces evaluate their items from left to right, so x is always rolled before y. The
        // centres fall at rows 380 to 460, below the lowest shore at 370.
        const Vec c{dice.range(20, 250), dice.range(380, 460)};
        const double r = dice.range(26, 50);
        p.fill(oval(c, r, r * 0.55), lit({110, 105, 100}, l.tint));
        p.fill(oval(c + Vec{-r * 0.2, -r * 0.2}, r * 0.6, r * 0.25), lit({140, 135, 128}, l.tint));
        // Rocks 0, 2 and 4 get a pool at their lower right.
        if (i % 2 == 0)
            p.fill(oval(c + Vec{r * 0.9, r * 0.3}, r * 0.5, r * 0.18), lit({80, 160, 180}, l.tint),
                   0.9);
    }
    for (int i = 0; i < 4; ++i) {
        const Vec c{dice.range(200, 560), dice.range(60, 180)};
        // Each gull is two arcs that meet at c, one for each wing.
        p.fill(stroke(curve(c + Vec{-9, 2}, c + Vec{-4, -5}, c), 1.3),
               lit({250, 250, 250}, l.tint));
        p.fill(stroke(curve(c, c + Vec{4, -5}, c + Vec{9, 2}), 1.3), lit({250, 250, 250}, l.tint));
    }
    return im;
}

// --- The way home -------------------------------------------------------------------------------

RgbImage street(const Light& l) {
    RgbImage im(640, 480);
    const Ground g{250, 300, 1.6};
    paint_all(im, [&](int x, int y) {
        double X, Z;
        if (!g.at(x + 0.5, y + 0.5, X, Z)) return sky_at(l, x, y, g.horizon, 37);
        Colour c = std::abs(X) < 3 ? Colour{110, 110, 118} : Colour{175, 170, 160};
        // Dashes are two units long with gaps of two: Z = 9 leaves 1 and is painted, Z = 11 leaves
        // 3 and is not. The edge line is tested after this, so it wins over both road and
        // pavement.
        if (std::abs(X) < 0.08 && std::fmod(Z, 4) < 2)
            c = Colour{235, 235, 230};  // the centre line
        if (std::abs(std::abs(X) - 3) < 0.06) c = Colour{210, 210, 205};
        return lit(shade(c, 0.93 + 0.08 * noise(X * 3, Z * 2, 3)), l.tint);
    });
    Painter p{im};
    // Houses along both sides, far ones first, with windows lit in the evening; poles and wires.
    Dice dice{88};
    // Rows stand at depths 60 down to 12. A house is five deep in a step of six, which leaves a
    // gap of one between neighbours.
    for (double z = 60; z >= 8; z -= 6) {
        for (int side : {-1, 1}) {
            const double x0 = side * 5.0, x1 = side * 11.0, h = dice.range(4, 7);
            const Colour wall = lit(shade(Colour{230, 215, 195}, 0.8 + 0.25 * dice.next()), l.tint);
            auto P = [&](double X, double Y, double Z) { return g.project(X, Y, Z); };
            p.fill(polygon({P(x0, 0, z), P(x0, h, z), P(x0, h, z + 5), P(x0, 0, z + 5)}),
                   shade(wall, 0.85));
            p.fill(polygon({P(x0, 0, z), P(x1, 0, z), P(x1, h, z), P(x0, h, z)}), wall);
            p.fill(polygon({P(x0, h, z), P(x1, h, z), P((x0 + x1) / 2, h + 2, z)}),
                   lit(shade(Colour{120, 80, 70}, 0.8 + 0.4 * dice.next()), l.tint));
            // By day the lamp's roll is skipped, so the later houses get other heights and shades
            // than they do in the evening.
            const bool lamp = l.time != TimeOfDay::day && dice.next() < 0.7;
            const Vec wa = P(x0 + side * 1.5, h * 0.45, z), wb = P(x0 + side * 3.5, h * 0.7, z);
            // On the left side the second corner lies further left than the first, at X = -8.5
            // against -6.5, so min and max put the box's edges in order.
            p.fill(box(std::min(wa.x, wb.x), wb.y, std::max(wa.x, wb.x), wa.y),
                   lamp ? Colour{255, 215, 140} : lit({120, 150, 180}, l.tint));
        }
        const Vec pole0 = g.project(3.6, 0, z), pole1 = g.project(3.6, 8, z);
        // The width is scaled by g.f / z like any projected size, so the pole at depth 12 is five
        // times as thick as the one at 60.
        p.fill(stroke({pole0, pole1}, 0.12 * g.f / z), lit({100, 95, 90}, l.tint));
    }
    for (int w = 0; w < 3; ++w)
        p.fill(stroke({g.project(3.6, 7.5 - 0.3 * w, 8), g.project(3.6, 7.5 - 0.3 * w, 60)}, 0.6),
               lit({60, 60, 60}, l.tint), 0.8);
    return im;
}

}  // namespace demo::story
