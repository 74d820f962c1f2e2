// The rooms of the school: the classroom, the corridor, the gymnasium, the art room and the
// biology lab, each cast from a camera in its middle and furnished.

#include <array>
#include <cmath>

#include "story_scenery.h"

namespace demo::story {

// --- The classroom ------------------------------------------------------------------------------

RgbImage classroom(const Light& l) {
    RgbImage im(640, 480);
    // Y grows downward here: the skirting test takes heights just under floor_y, and the clock at
    // -0.95 hangs above the board. X runs across the room with 0 in the middle, and Z goes away
    // from the viewer.
    Room room{3.2, 1.5, -1.5, 9.5, {330, 215, 300}};
    const Colour wall{236, 228, 208}, floor{186, 140, 96}, ceiling{240, 238, 230};
    render_room(im, room, [&](const Hit& h, double px, double py) {
        // The glass is decided first and returned at once, so the view outside skips both lit_room
        // and the sun patches. The bounds 2.0, 8.6, -0.9, 0.6 come again in the window_frames call
        // below; change both together or the frames will no longer sit on the glass.
        if (in_window(h, 2.0, 8.6, -0.9, 0.6)) return window_view(l, px, py, h.Y);
        Colour c;
        switch (h.surface) {
            case Surface::floor:
                c = wood_floor(h, floor);
                break;
            case Surface::ceiling:
                // The + 10 keeps the X part positive across the room (at X = -3.2 it is 3.6).
                // int() cuts toward zero, so without it the tiles on both sides of X = 0 would
                // merge into one of double width.
                c = shade(ceiling, 0.96 + 0.04 * ((int(h.X * 2 + 10) + int(h.Z * 2)) % 2));
                break;
            default:
                c = plaster(h, wall);
                if (h.Y > room.floor_y - 0.12)
                    c = shade(Colour{140, 100, 70}, 1.0);  // the skirting
                break;
        }
        Colour out = lit_room(c, h, l, room.depth);
        // Sunlight through the windows, lying on the floor.
        if (h.surface == Surface::floor && l.time != TimeOfDay::night) {
            // The shift grows with the distance from X = -w, so the patches slant: a patch that
            // starts at Z = 2 by the left wall lies 2.22 deeper at X = 0.5.
            const double shifted = h.Z - (h.X + room.w) * 0.6;
            // Each period of 1.1 has 0.8 of light and 0.3 of shade. With the 20 added, shifted =
            // 2.0 gives a remainder of 0, so light runs from 2.0 to 2.8 and shade from there to
            // 3.1. The brightening is laid on after lit_room, over the finished floor colour.
            if (h.X < 0.5 && std::fmod(std::abs(shifted) + 20, 1.1) < 0.8 && shifted > 1.5 &&
                shifted < 8)
                out = shade(out, l.time == TimeOfDay::evening ? 1.18 : 1.12);
        }
        return out;
    });
    // From here on things are painted flat over the cast room. Painter keeps no depth, so whatever
    // is filled later covers what is already there, and the order of the calls decides what stands
    // in front.
    Painter p{im};
    window_frames(p, room, l, 2.0, 8.6, -0.9, 0.6, 6);
    ceiling_lamps(p, room, l);
    const Camera& cam = room.cam;
    const double Z = room.depth - 0.02;
    // The blackboard, its chalk and its rail; a clock above; a notice board on the right wall.
    const Colour board = lit({40, 82, 62}, l.tint), chalk = lit({225, 230, 220}, l.tint);
    // The wooden frame is a full panel, larger than the board by 0.1 at the sides, 0.07 above and
    // 0.05 below. It has to be filled first; the board then leaves just its rim showing.
    p.fill(polygon({cam.at(-2.2, -0.55, Z), cam.at(2.2, -0.55, Z), cam.at(2.2, 0.55, Z),
                    cam.at(-2.2, 0.55, Z)}),
           lit({150, 110, 70}, l.tint));
    p.fill(polygon({cam.at(-2.1, -0.48, Z), cam.at(2.1, -0.48, Z), cam.at(2.1, 0.5, Z),
                    cam.at(-2.1, 0.5, Z)}),
           board);
    // A fixed seed gives the same chalk lines on every call, so the board reads alike by day, in
    // the evening and at night.
    Dice dice{17};
    for (int line = 0; line < 4; ++line) {
        // Lines start at a common left margin and end between X = -0.9 and 0.9, well inside the
        // board's edge at 2.1.
        const double y = -0.35 + 0.2 * line, x0 = -1.9, x1 = -1.9 + dice.range(1.0, 2.8);
        p.fill(stroke({cam.at(x0, y, Z), cam.at(x1, y, Z)}, 0.9), chalk, 0.8);
    }
    p.fill(oval(cam.at(1.2, -0.1, Z), 10, 10), chalk, 0.7);
    p.fill(oval(cam.at(0, -0.95, Z), 11, 11), lit({250, 250, 250}, l.tint));
    p.fill(grown(oval(cam.at(0, -0.95, Z), 11, 11), 1.2), lit({60, 60, 60}, l.tint), 0.5);
    // The longer hand points straight up and the shorter one to the right, so the clock shows
    // three o'clock at every time of day.
    p.fill(stroke({cam.at(0, -0.95, Z), cam.at(0, -1.03, Z)}, 0.8), lit({40, 40, 40}, l.tint));
    p.fill(stroke({cam.at(0, -0.95, Z), cam.at(0.06, -0.95, Z)}, 0.8), lit({40, 40, 40}, l.tint));
    const Colour cork = lit({190, 150, 100}, l.tint);
    p.fill(polygon({cam.at(3.18, -0.6, 5), cam.at(3.18, -0.6, 7.5), cam.at(3.18, 0.3, 7.5),
                    cam.at(3.18, 0.3, 5)}),
           cork);
    for (int i = 0; i < 5; ++i) {
        // Sheets 0.35 wide start 0.45 apart, leaving gaps of 0.1; the last ends at 7.35, inside
        // the cork's 7.5. Every second one has its top edge 0.1 lower.
        const double z = 5.2 + 0.45 * i;
        p.fill(polygon({cam.at(3.17, -0.5 + 0.1 * (i % 2), z),
                        cam.at(3.17, -0.5 + 0.1 * (i % 2), z + 0.35), cam.at(3.17, 0.0, z + 0.35),
                        cam.at(3.17, 0.0, z)}),
               lit(i % 2 ? Colour{250, 250, 240} : Colour{250, 220, 200}, l.tint));
    }
    // The teacher's desk, then the pupils' desks from the back row forward.
    draw_block(p, cam,
               {-0.9, 0.9, room.floor_y - 0.9, room.floor_y, 8.2, 8.8, lit({170, 120, 80}, l.tint),
                lit({140, 95, 60}, l.tint), lit({120, 80, 50}, l.tint)},
               lit({60, 40, 30}, l.tint));
    // The far rows must come first: painted the other way round, a desk at the back would cover
    // the one in front of it.
    for (double z = 7.0; z >= 2.6; z -= 1.1)
        for (double x : {-2.2, -1.1, 0.0, 1.1, 2.2}) desk(p, cam, l, x, z, room.floor_y);
    return im;
}

// --- The corridor -------------------------------------------------------------------------------

RgbImage corridor(const Light& l) {
    RgbImage im(640, 480);
    Room room{1.6, 1.5, -1.4, 30, {320, 225, 320}};
    render_room(im, room, [&](const Hit& h, double px, double py) {
        if (h.surface == Surface::back && std::abs(h.X) < 1.2 && h.Y > -1.0 && h.Y < 0.7)
            return window_view(l, px, py, h.Y);
        // Eight windows, starting at Z = 2.5, 6, 9.5 and so on to 27; the last ends at 29.6, just
        // short of the end wall at 30. The window_frames loop below repeats these numbers and must
        // follow any change.
        for (double z = 2.5; z < 28; z += 3.5)
            if (in_window(h, z, z + 2.6, -0.9, 0.5)) return window_view(l, px, py, h.Y);
        Colour c;
        switch (h.surface) {
            case Surface::floor: {
                c = shade(Colour{170, 175, 170},
                          0.95 + 0.05 * ((int(h.Z) + int(h.X * 2 + 10)) % 2));
                // The windows shine in the polished floor.
                for (double z = 2.5; z < 28; z += 3.5)
                    if (h.Z > z && h.Z < z + 2.6 && h.X < -0.6) c = shade(c, 1.12);
                break;
            }
            case Surface::ceiling:
                c = Colour{235, 235, 228};
                break;
            case Surface::right: {
                c = plaster(h, {228, 224, 210});
                // The remainder repeats one door every 7 units, so doors stand at Z = 2 to 3.4, 9
                // to 10.4, 16 to 17.4 and 23 to 24.4.
                const double door = std::fmod(h.Z, 7.0);
                // The outer 0.1 on either side is darkened to 0.7 and makes the door's frame.
                if (door > 2 && door < 3.4 && h.Y > -0.6)
                    c = shade(Colour{170, 130, 90}, door < 2.1 || door > 3.3 ? 0.7 : 1.0);
                // The pane replaces the wood just chosen, so it must be tested after it. Unlike
                // the windows it only sets c, and so still passes through lit_room.
                if (door > 2.2 && door < 3.2 && h.Y > -0.45 && h.Y < 0.1)
                    c = window_view(l, px, py, h.Y);
                break;
            }
            default:
                c = plaster(h, {228, 224, 210});
                break;
        }
        if (h.surface != Surface::ceiling && h.Y > room.floor_y - 0.1) c = Colour{110, 110, 120};
        return lit_room(c, h, l, room.depth);
    });
    Painter p{im};
    for (double z = 2.5; z < 28; z += 3.5) window_frames(p, room, l, z, z + 2.6, -0.9, 0.5, 2);
    // The room's sizes are written out again here; a change to `room` above has to be made here
    // too.
    ceiling_lamps(p, Room{1.6, 1.5, -1.4, 30, room.cam}, l);
    return im;
}

// --- The gymnasium ------------------------------------------------------------------------------

RgbImage gymnasium(const Light& l) {
    RgbImage im(640, 480);
    Room room{9, 1.6, -6, 26, {320, 250, 280}};
    render_room(im, room, [&](const Hit& h, double px, double py) {
        // High windows on both side walls: in every 3 units of Z the first 0.6 is wall and the
        // other 2.4 glass. The view gets a fixed height of -1.0, since h.Y lies between -5.0 and
        // -3.2 here, far above the windows of the other rooms.
        if ((h.surface == Surface::left || h.surface == Surface::right) && h.Y < -3.2 &&
            h.Y > -5.0 && std::fmod(h.Z, 3.0) > 0.6)
            return window_view(l, px, py, -1.0);
        Colour c;
        switch (h.surface) {
            case Surface::floor: {
                c = wood_floor(h, {214, 170, 112}, 0.3);
                // The court's lines, painted on the floor.
                const double cx = std::abs(h.X), cz = h.Z - 14;
                // Distances to the side lines, the near end line, the halfway line, the centre
                // circle and the arc around Z = 22. X = 0, Z = 15.8 gives cz = 1.8 and so lies on
                // the circle; X = 0, Z = 16.5 is 5.5 from the arc's centre and lies on the arc.
                const bool line = std::abs(cx - 7) < 0.08 || std::abs(h.Z - 3) < 0.08 ||
                                  std::abs(cz) < 0.08 ||
                                  std::abs(std::hypot(h.X, cz) - 1.8) < 0.08 ||
                                  (std::abs(std::hypot(h.X, h.Z - 22) - 5.5) < 0.05 && h.Z < 22);
                // Trims the lines to the court. Without these limits the side lines would run on
                // to the end walls and the cross lines out to the side walls.
                if (line && cx < 7.05 && h.Z > 2.95 && h.Z < 25) c = Colour{245, 245, 240};
                // The arc has just been painted white with the other lines, so its own colour must
                // be set after them.
                if (std::abs(std::hypot(h.X, h.Z - 22) - 5.5) < 0.05 && h.Z < 22)
                    c = Colour{240, 90, 70};
                break;
            }
            case Surface::ceiling:
                c = shade(Colour{200, 195, 185}, 0.85 + 0.15 * (int(h.Z / 2) % 2));
                break;
            case Surface::back: {
                c = plaster(h, {225, 215, 195});
                if (h.Y > -1.8 && h.Y < 0.4 && std::abs(h.X) < 6) {  // the stage and its curtain
                    // The sine is brought from -1..1 to 0..1 for the blend; with the factor 6 a
                    // fold repeats about every 1.05 units.
                    const double fold = 0.5 + 0.5 * std::sin(h.X * 6);
                    c = blend(Colour{150, 30, 40}, Colour{200, 50, 60}, fold);
                }
                // The stage front takes over exactly where the curtain ends, at 0.4, and reaches
                // 0.5 further out on each side.
                if (h.Y >= 0.4 && std::abs(h.X) < 6.5) c = Colour{150, 110, 70};
                break;
            }
            default:
                c = h.Y > -0.3 ? shade(Colour{200, 160, 110}, 0.9 + 0.1 * (int(h.Z * 2) % 2))
                               : plaster(h, {225, 218, 200});
                break;
        }
        return lit_room(c, h, l, room.depth);
    });
    Painter p{im};
    const Camera& cam = room.cam;
    // The trusses of the roof, the hoops at both sides.
    for (double z = 4; z < 26; z += 4)
        p.fill(stroke({cam.at(-9, -6, z), cam.at(9, -6, z)}, 3.0 * 8 / z + 0.6),
               lit({120, 120, 130}, l.tint));
    // Both hoops come from the same code: side is -1 or 1, and multiplying by it mirrors the
    // offsets about the middle of the hall.
    for (int side : {-1, 1}) {
        const double x = side * 6.5, z = 12;
        p.fill(polygon({cam.at(x - side * 0.0, -3.4, z - 0.9), cam.at(x, -3.4, z + 0.9),
                        cam.at(x, -2.4, z + 0.9), cam.at(x, -2.4, z - 0.9)}),
               lit({250, 250, 250}, l.tint));
        // The first corner is given again at the end because a stroke joins only neighbouring
        // points; without it one side of the square would stay open.
        p.fill(stroke({cam.at(x, -3.2, z - 0.5), cam.at(x, -3.2, z + 0.5), cam.at(x, -2.6, z + 0.5),
                       cam.at(x, -2.6, z - 0.5), cam.at(x, -3.2, z - 0.5)},
                      1.0),
               lit({220, 60, 50}, l.tint));
        // Subtracting side * 0.45 moves the ring toward the middle of the hall on either side, to
        // X = 6.05 and -6.05.
        p.fill(oval(cam.at(x - side * 0.45, -2.45, z), 9, 3), lit({240, 110, 40}, l.tint), 0.9);
        p.fill(stroke({cam.at(x, -3.4, z), cam.at(side * 9, -4.5, z)}, 1.2),
               lit({90, 90, 100}, l.tint));
    }
    return im;
}

// --- The art room -------------------------------------------------------------------------------

static void easel(const Painter& p, const Camera& cam, const Light& l, double X, double Z,
                  double floor_y, Colour canvas, std::uint32_t seed) {
    const Colour wood = lit({160, 110, 70}, l.tint);
    // Picture pixels per room unit at depth Z. cam.at gives picture points, but the radii of the
    // shapes need this factor to shrink with distance: twice as far away, half as thick. Z must
    // not be 0.
    const double s = cam.f / Z;
    const Vec foot_l = cam.at(X - 0.35, floor_y, Z), foot_r = cam.at(X + 0.35, floor_y, Z),
              top = cam.at(X, floor_y - 1.7, Z);
    p.fill(capsule(foot_l, top, 0.03 * s, 0.02 * s), wood);
    p.fill(capsule(foot_r, top, 0.03 * s, 0.02 * s), wood);
    p.fill(capsule(cam.at(X, floor_y, Z + 0.4), top, 0.03 * s, 0.02 * s), shade(wood, 0.8));
    // Both corners lie at the same depth, so the canvas faces the viewer squarely and a plain box
    // fits it.
    const Vec a = cam.at(X - 0.42, floor_y - 1.55, Z - 0.01),
              b = cam.at(X + 0.42, floor_y - 0.85, Z - 0.01);
    p.fill(box(a.x, a.y, b.x, b.y), lit({245, 240, 230}, l.tint));
    // The caller's seed decides the blots, so easels with different seeds show different pictures,
    // and each one looks the same whenever it is drawn.
    Dice dice{seed};
    for (int i = 0; i < 6; ++i)
        p.fill(oval({dice.range(a.x + 4, b.x - 4), dice.range(a.y + 4, b.y - 4)},
                    dice.range(3, 9) * s / 60, dice.range(2, 6) * s / 60),
               lit(shade(canvas, 0.7 + 0.6 * dice.next()), l.tint), 0.8);
    // The ledge is painted last, to cover blots that hang over the lower edge of the canvas.
    p.fill(box(a.x - 1, b.y, b.x + 1, b.y + 0.05 * s), wood);
}

// Casts the walls, floor and ceiling first, then paints from the far wall toward the viewer:
// shelves, bust, easels from Z = 7.0 to 4.0, and the table. New furniture has to be put into this
// order by its depth.
RgbImage art_room(const Light& l) {
    RgbImage im(640, 480);
    Room room{3.4, 1.5, -1.7, 10, {300, 220, 300}};
    render_room(im, room, [&](const Hit& h, double px, double py) {
        if (in_window(h, 1.5, 9.2, -1.3, 0.7)) return window_view(l, px, py, h.Y);
        Colour c;
        switch (h.surface) {
            case Surface::floor: {
                c = wood_floor(h, {170, 130, 95}, 0.5);
                // Old spots of paint on the floor.
                const double spot = noise(h.X * 2.5, h.Z * 2.5, 44);
                // The noise lies between 0 and 1, so only its highest peaks leave a spot. The red
                // part comes from a hash of the floor cell and differs from cell to cell; the
                // blend of 0.3 lets the boards show through.
                if (spot > 0.86)
                    c = blend(c,
                              Colour{int(255 * hash(int(h.X * 2.5), int(h.Z * 2.5), 2)), 150, 190},
                              0.3);
                break;
            }
            case Surface::ceiling:
                c = Colour{238, 234, 226};
                break;
            default:
                c = plaster(h, {240, 232, 220});
                break;
        }
        Colour out = lit_room(c, h, l, room.depth);
        // Beams of light through the windows, across the room.
        if (l.time != TimeOfDay::night && h.surface != Surface::left) {
            // The stripes are measured in picture pixels, not on the surfaces, so they cross wall
            // and floor without a break. Each is 55 wide in a period of 150: at px = 200, py = 120
            // the sum 2260 leaves 10 and is lit, at py = 100 it leaves 140 and is not.
            const double beam = std::fmod(px * 0.7 + py + 2000, 150.0);
            if (beam < 55 && px > 120) out = shade(out, 1.07);
        }
        return out;
    });
    Painter p{im};
    window_frames(p, room, l, 1.5, 9.2, -1.3, 0.7, 5);
    const Camera& cam = room.cam;
    // Shelves of paint pots and jars along the far wall, a plaster bust on its stand.
    const double Z = room.depth - 0.05;
    for (int shelf = 0; shelf < 3; ++shelf) {
        const double y = -0.8 + 0.5 * shelf;
        p.fill(polygon({cam.at(-3.3, y, Z), cam.at(0.8, y, Z), cam.at(0.8, y + 0.05, Z),
                        cam.at(-3.3, y + 0.05, Z)}),
               lit({140, 100, 60}, l.tint));
        Dice dice{std::uint32_t(50 + shelf)};
        // Twelve pots, 0.22 wide and 0.1 apart; the last ends at X = 0.64, before the shelf's end
        // at 0.8.
        for (double x = -3.1; x < 0.7; x += 0.32) {
            // Values in braces are worked out from left to right, so red, green and blue take the
            // dice in that order and a shelf keeps its colours.
            const Colour pot = Colour{int(dice.range(60, 250)), int(dice.range(60, 250)),
                                      int(dice.range(60, 250))};
            const Vec a = cam.at(x, y - 0.25, Z), b = cam.at(x + 0.22, y, Z);
            p.fill(box(a.x, a.y, b.x, b.y, 1), lit(pot, l.tint));
        }
    }
    const Vec stand_a = cam.at(1.6, 0.3, 8), stand_b = cam.at(2.4, room.floor_y, 8);
    p.fill(box(stand_a.x, stand_a.y, stand_b.x, stand_b.y), lit({200, 195, 185}, l.tint));
    // The bust is built from pixel offsets around this one point. It moves with the camera but
    // does not change size, so another depth needs new radii.
    const Vec head = cam.at(2.0, -0.05, 8);
    p.fill(oval(head, 11, 14), lit({245, 243, 238}, l.tint));
    p.fill(oval(head + Vec{0, 20}, 17, 10), lit({240, 238, 232}, l.tint));
    p.fill(oval(head + Vec{-3, 2}, 3, 2), lit({200, 198, 192}, l.tint));
    // Easels in two rows, far ones first; a big table of drawing boards at the front.
    easel(p, cam, l, -1.5, 7.0, room.floor_y, {120, 170, 230}, 1);
    easel(p, cam, l, 0.4, 6.5, room.floor_y, {240, 160, 90}, 2);
    easel(p, cam, l, 2.3, 5.5, room.floor_y, {140, 200, 120}, 3);
    easel(p, cam, l, -2.4, 4.0, room.floor_y, {230, 120, 150}, 4);
    // Only a thin top, 0.07 high and without legs. It reaches nearer than the easels, so it has to
    // follow them.
    draw_block(p, cam,
               {-0.6, 2.6, 0.75, 0.82, 2.6, 4.0, lit({220, 200, 170}, l.tint),
                lit({170, 140, 100}, l.tint), lit({150, 120, 90}, l.tint)},
               lit({80, 60, 40}, l.tint));
    // The blots lie at 0.74, a hair above the table top at 0.75, and their centres stay inside its
    // edges.
    Dice dice{77};
    for (int i = 0; i < 7; ++i)
        p.fill(oval(cam.at(dice.range(-0.4, 2.4), 0.74, dice.range(2.8, 3.9)), 6, 2.5),
               lit(Colour{int(dice.range(80, 255)), int(dice.range(80, 255)),
                          int(dice.range(80, 255))},
                   l.tint));
    return im;
}

// --- The biology lab ----------------------------------------------------------------------------

RgbImage biology_lab(const Light& l) {
    RgbImage im(640, 480);
    Room room{3.4, 1.5, -1.5, 10, {340, 215, 300}};
    render_room(im, room, [&](const Hit& h, double px, double py) {
        if (in_window(h, 1.8, 8.5, -1.0, 0.5)) return window_view(l, px, py, h.Y);
        Colour c;
        switch (h.surface) {
            case Surface::floor:
                // The + 20 keeps the X part positive, as with the classroom's ceiling; the tiles
                // measure two thirds of a unit.
                c = shade(Colour{160, 170, 165},
                          0.94 + 0.06 * ((int(h.X * 1.5 + 20) + int(h.Z * 1.5)) % 2));
                break;
            case Surface::ceiling:
                c = Colour{236, 238, 236};
                break;
            default:
                c = plaster(h, {222, 232, 228});
                break;
        }
        return lit_room(c, h, l, room.depth);
    });
    Painter p{im};
    window_frames(p, room, l, 1.8, 8.5, -1.0, 0.5, 5);
    ceiling_lamps(p, room, l);
    const Camera& cam = room.cam;
    const double Z = room.depth - 0.05;
    // Shelves of jars on the far wall: specimens in coloured water.
    for (int shelf = 0; shelf < 3; ++shelf) {
        const double y = -0.9 + 0.45 * shelf;
        p.fill(polygon({cam.at(0.2, y, Z), cam.at(3.3, y, Z), cam.at(3.3, y + 0.04, Z),
                        cam.at(0.2, y + 0.04, Z)}),
               lit({150, 150, 150}, l.tint));
        Dice dice{std::uint32_t(90 + shelf)};
        // Eight jars; the last starts at 3.01 and ends at 3.27, just inside the shelf's end at
        // 3.3.
        for (double x = 0.35; x < 3.1; x += 0.38) {
            const Vec a = cam.at(x, y - 0.3, Z), b = cam.at(x + 0.26, y, Z);
            p.fill(box(a.x, a.y, b.x, b.y, 2), lit({200, 225, 230}, l.tint), 0.8);
            // The water fills the lower half of the jar, one pixel in from the glass, so the pale
            // glass filled before it stays visible as a rim.
            p.fill(box(a.x + 1, (a.y + b.y) / 2, b.x - 1, b.y - 1, 1),
                   lit(Colour{int(dice.range(120, 220)), int(dice.range(160, 230)),
                              int(dice.range(80, 200))},
                       l.tint),
                   0.8);
        }
    }
    // The aquarium on the far left, glowing blue, with fish.
    const Vec ta = cam.at(-3.0, -0.5, Z), tb = cam.at(-0.6, 0.45, Z);
    p.fill(box(ta.x - 2, ta.y - 2, tb.x + 2, tb.y + 2), lit({60, 70, 80}, l.tint));
    // The water, the fish and the plants are not passed through lit(), so the tank keeps its full
    // colours in the evening and at night while its rim darkens with the room.
    p.fill(box(ta.x, ta.y, tb.x, tb.y),
           vertical(Colour{120, 200, 240}, Colour{30, 110, 170}, ta.y, tb.y));
    Dice fish{5};
    for (int i = 0; i < 6; ++i) {
        // Every fish heads left: its tail is set 3 to 7 pixels to the right of the centre.
        const Vec c{fish.range(ta.x + 6, tb.x - 6), fish.range(ta.y + 6, tb.y - 10)};
        p.fill(oval(c, 4, 2), Colour{255, 150, 60});
        p.fill(polygon({c + Vec{3, 0}, c + Vec{7, -2.5}, c + Vec{7, 2.5}}), Colour{255, 130, 50});
    }
    for (int i = 0; i < 5; ++i)
        p.fill(capsule({ta.x + 10 + 14.0 * i, tb.y}, {ta.x + 12 + 14.0 * i, tb.y - 12 - 4.0 * i},
                       1.5, 0.8),
               Colour{60, 150, 70});
    // Lab benches with black tops, sinks and taps; a microscope on the nearest.
    for (double z : {7.5, 5.2, 3.0}) {
        for (double x : {-1.8, 1.2}) {
            // Two benches stand at each depth, with a passage from X = 0 to 1.2 between them. The
            // depths run from far to near, and each tap follows its own bench so that it stands on
            // top of it.
            const Block b{x,
                          x + 1.8,
                          0.6,
                          room.floor_y,
                          z,
                          z + 1.1,
                          lit({45, 45, 50}, l.tint),
                          lit({200, 190, 170}, l.tint),
                          lit({170, 160, 140}, l.tint)};
            draw_block(p, cam, b, lit({30, 30, 30}, l.tint));
            const Vec tap = cam.at(x + 0.9, 0.6, z + 0.8), tap_top = cam.at(x + 0.9, 0.25, z + 0.8);
            // The radius is in pixels and scaled by hand: 1.2 at a depth of 5 becomes 0.8 at 7.5
            // and 2.0 at 3.0.
            p.fill(capsule(tap, tap_top, 1.2 * 5 / z, 1.0 * 5 / z), lit({180, 185, 190}, l.tint));
        }
    }
    // A point on the top of the nearest right bench, which spans X = 1.2 to 3.0 and Z = 3.0 to 4.1
    // at height 0.6. The parts are pixel offsets from it; if the bench moves, this must move too.
    const Vec m = cam.at(1.7, 0.6, 3.2);
    p.fill(box(m.x - 10, m.y - 4, m.x + 10, m.y), lit({40, 40, 45}, l.tint));
    p.fill(capsule(m + Vec{4, -4}, m + Vec{-2, -34}, 3, 3), lit({50, 50, 60}, l.tint));
    p.fill(capsule(m + Vec{-4, -30}, m + Vec{-9, -44}, 4, 3), lit({220, 220, 225}, l.tint));
    for (double x : {-1.2, -0.6}) {
        const Vec f = cam.at(x, 0.6, 3.4);
        // Bulb and neck are joined into one shape because the fill is partly transparent: filled
        // apart, the strip where they overlap would be covered twice and stand out.
        p.fill(unite(circle(f + Vec{0, -8}, 7), box(f.x - 2, f.y - 24, f.x + 2, f.y - 10)),
               lit({210, 235, 240}, l.tint), 0.8);
        // The liquid's smaller circle sits lower than the bulb's, so both touch at the bottom and
        // clear glass remains above. The flask at -1.2 gets pink, the one at -0.6 green.
        p.fill(circle(f + Vec{0, -6}, 5),
               lit(x < -1 ? Colour{250, 120, 150} : Colour{120, 220, 160}, l.tint), 0.8);
    }
    return im;
}

}  // namespace demo::story
