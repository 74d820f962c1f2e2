#pragma once
// What the places of the story are drawn with: the light of the time of day and its sky, rooms
// cast ray by ray from a camera and furnished with boxes seen from it, and outdoor places on a
// ground plane (demo/pictures_story_rooms.cpp, demo/pictures_story_outdoors.cpp).

#include <cmath>
#include <cstdint>
#include <functional>

#include "story_painter.h"
#include "story_places.h"

namespace demo::story {

// --- Light -----------------------------------------------------------------------------------

struct Light {
    Colour sky_top, sky_low;  // the sky, from its top to the horizon
    Colour tint;              // laid over everything the sky lights
    Colour sun;
    double sun_x, sun_y;  // where the sun (or the moon) stands
    TimeOfDay time;
};

inline Light light_of(TimeOfDay t) {
    switch (t) {
        case TimeOfDay::day:
            return {{70, 130, 220}, {200, 228, 250}, {255, 255, 255}, {255, 250, 225}, 470, 80, t};
        case TimeOfDay::evening:
            return {{70, 60, 140}, {255, 170, 110}, {255, 205, 170}, {255, 220, 150}, 150, 250, t};
        case TimeOfDay::night:
            return {{8, 12, 40}, {40, 50, 100}, {120, 130, 190}, {245, 245, 220}, 500, 90, t};
    }
    return light_of(TimeOfDay::day);
}

// The sky at a point of the picture, clouds and stars included; `horizon` is the y where it
// meets the ground.
inline Colour sky_at(const Light& l, double x, double y, double horizon, std::uint32_t seed = 7) {
    const double t = std::clamp(y / std::max(1.0, horizon), 0.0, 1.0);
    Colour c = blend(l.sky_top, l.sky_low, t * t * 0.6 + t * 0.4);
    // Clouds: stretched noise, brighter on top.
    const double n = fbm(x / 140.0, y / 45.0, seed, 5);
    const double cloud = std::clamp((n - 0.55) * 4.0, 0.0, 1.0) * (1 - t * 0.6);
    Colour cloud_colour = l.time == TimeOfDay::day ? Colour{255, 255, 255}
                          : l.time == TimeOfDay::evening
                              ? blend(Colour{255, 200, 170}, Colour{150, 90, 130}, t)
                              : Colour{60, 66, 110};
    c = blend(c, cloud_colour, cloud * (l.time == TimeOfDay::night ? 0.5 : 0.85));
    if (l.time == TimeOfDay::night && hash(int(x), int(y), seed + 3) > 0.9975 && cloud < 0.2)
        c = blend(c, Colour{255, 255, 235}, 0.6 + 0.4 * hash(int(x), int(y), seed));
    // The sun's (or the moon's) glow.
    const double d = std::hypot(x - l.sun_x, y - l.sun_y);
    c = blend(c, l.sun,
              std::clamp(1.0 - d / 34.0, 0.0, 1.0) +
                  0.35 * std::exp(-d / 90.0) * (l.time == TimeOfDay::night ? 0.3 : 1.0));
    return c;
}

// --- Rooms, cast ray by ray ----------------------------------------------------------------------

struct Camera {
    double vx = 320, vy = 220, f = 300;
    Vec at(double X, double Y, double Z) const { return {vx + f * X / Z, vy + f * Y / Z}; }
};

enum class Surface { floor, ceiling, left, right, back };

struct Hit {
    Surface surface;
    double X, Y, Z;
};

// A room seen from its middle: walls at X = -w and w, the floor at Y = floor_y (below the eye,
// positive), the ceiling at Y = ceiling_y (negative), the far wall at Z = depth.
struct Room {
    double w = 3, floor_y = 1.5, ceiling_y = -1.6, depth = 10;
    Camera cam;

    Hit cast(double px, double py) const {
        const double dx = (px - cam.vx) / cam.f, dy = (py - cam.vy) / cam.f;
        double t = depth;
        Surface s = Surface::back;
        auto consider = [&](double candidate, Surface which) {
            if (candidate > 0 && candidate < t) t = candidate, s = which;
        };
        if (dy > 1e-9) consider(floor_y / dy, Surface::floor);
        if (dy < -1e-9) consider(ceiling_y / dy, Surface::ceiling);
        if (dx < -1e-9) consider(-w / dx, Surface::left);
        if (dx > 1e-9) consider(w / dx, Surface::right);
        return {s, dx * t, dy * t, t};
    }
};

// Fills the picture with the room's surfaces, four rays a pixel.
inline void render_room(RgbImage& im, const Room& room,
                        const std::function<Colour(const Hit&, double, double)>& paint) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const double px = x + 0.25 + 0.5 * (k % 2), py = y + 0.25 + 0.5 * (k / 2);
                const Colour c = paint(room.cast(px, py), px, py);
                r += c.r, g += c.g, b += c.b;
            }
            put(im, x, y, clamp_colour(r / 4.0, g / 4.0, b / 4.0));
        }
}

// Boards of a wooden floor, running away from the eye.
inline Colour wood_floor(const Hit& h, Colour base, double board = 0.4) {
    const double u = h.X / board;
    const int plank = int(std::floor(u));
    const double along = h.Z + hash(plank, 0, 11) * 3.0;
    const int piece = int(std::floor(along / 2.4));
    Colour c = shade(base, 0.88 + 0.2 * hash(plank, piece, 5));
    c = shade(c, 0.92 + 0.16 * noise(u * 6, along * 1.5, 3));
    const double seam = std::min(u - plank, 1 - (u - plank)) * board * 40 / h.Z;
    if (seam < 0.5 || std::abs(along / 2.4 - piece) * 2.4 * 30 / h.Z < 0.4) c = shade(c, 0.7);
    return c;
}

inline Colour plaster(const Hit& h, Colour base) {
    return shade(base, 0.95 + 0.08 * noise(h.Z * 3 + h.X * 3, h.Y * 3, 9));
}

// Light falling off toward the far wall, and the time of day over it all.
inline Colour lit_room(Colour c, const Hit& h, const Light& l, double depth) {
    const double fall = 1.0 - 0.22 * std::clamp(h.Z / depth, 0.0, 1.0);
    return lit(shade(c, fall), l.tint);
}

// A box standing in a room: x0..x1 across, y0 (top) .. y1 (bottom) up and down, z0..z1 away.
struct Block {
    double x0, x1, y0, y1, z0, z1;
    Colour top, front, side;
};

inline void draw_block(const Painter& p, const Camera& cam, const Block& b, Colour ink) {
    auto P = [&](double X, double Y, double Z) { return cam.at(X, Y, Z); };
    // The side that faces the eye (left or right), the top when it lies below the eye, and the
    // front last.
    if (b.x0 > 0)
        p.fill(polygon({P(b.x0, b.y0, b.z0), P(b.x0, b.y0, b.z1), P(b.x0, b.y1, b.z1),
                        P(b.x0, b.y1, b.z0)}),
               b.side);
    if (b.x1 < 0)
        p.fill(polygon({P(b.x1, b.y0, b.z0), P(b.x1, b.y0, b.z1), P(b.x1, b.y1, b.z1),
                        P(b.x1, b.y1, b.z0)}),
               b.side);
    if (b.y0 > 0)
        p.fill(polygon({P(b.x0, b.y0, b.z0), P(b.x1, b.y0, b.z0), P(b.x1, b.y0, b.z1),
                        P(b.x0, b.y0, b.z1)}),
               b.top);
    if (b.y1 < 0)
        p.fill(polygon({P(b.x0, b.y1, b.z0), P(b.x1, b.y1, b.z0), P(b.x1, b.y1, b.z1),
                        P(b.x0, b.y1, b.z1)}),
               b.top);
    p.fill(polygon({P(b.x0, b.y0, b.z0), P(b.x1, b.y0, b.z0), P(b.x1, b.y1, b.z0),
                    P(b.x0, b.y1, b.z0)}),
           b.front);
    const Vec a = P(b.x0, b.y0, b.z0), c = P(b.x1, b.y0, b.z0);
    p.fill(stroke({a, c}, 0.6), ink, 0.6);
}

// A school desk with its chair behind it, at (X, Z) on a floor at `floor_y`.
inline void desk(const Painter& p, const Camera& cam, const Light& l, double X, double Z,
                 double floor_y) {
    const Colour wood = lit({205, 160, 110}, l.tint), metal = lit({120, 125, 135}, l.tint);
    const Colour ink = lit({70, 50, 40}, l.tint);
    const double top = floor_y - 0.72;
    // The chair, behind the desk.
    draw_block(p, cam,
               {X - 0.2, X + 0.2, top + 0.28, top + 0.32, Z + 0.45, Z + 0.8, shade(wood, 0.95),
                shade(wood, 0.8), shade(wood, 0.7)},
               ink);
    draw_block(p, cam,
               {X - 0.2, X + 0.2, top - 0.1, top + 0.28, Z + 0.78, Z + 0.82, shade(wood, 0.9),
                shade(wood, 0.85), shade(wood, 0.7)},
               ink);
    for (double lx : {X - 0.27, X + 0.25})
        draw_block(p, cam,
                   {lx, lx + 0.03, top + 0.02, floor_y, Z + 0.02, Z + 0.05, metal, metal,
                    shade(metal, 0.8)},
                   ink);
    draw_block(p, cam,
               {X - 0.3, X + 0.3, top, top + 0.05, Z - 0.2, Z + 0.25, wood, shade(wood, 0.75),
                shade(wood, 0.65)},
               ink);
    draw_block(p, cam,
               {X - 0.28, X + 0.28, top + 0.05, top + 0.2, Z - 0.18, Z + 0.22, shade(metal, 0.9),
                shade(metal, 0.7), shade(metal, 0.6)},
               ink);
}

// A window in the left wall: is the hit inside it, and the sky's colour behind it.
inline bool in_window(const Hit& h, double z0, double z1, double y0, double y1) {
    return h.surface == Surface::left && h.Z > z0 && h.Z < z1 && h.Y > y0 && h.Y < y1;
}

inline Colour window_view(const Light& l, double px, double py, double Y) {
    // The sky above, the tops of trees below the sill's line.
    Colour c = sky_at(l, px * 0.6 + 900, py, 330);
    const double leaves = fbm(px / 30.0, py / 30.0, 21, 3);
    if (Y > 0.1 + 0.5 * leaves)
        c = lit(blend(Colour{70, 140, 70}, Colour{40, 90, 50}, leaves), l.tint);
    return c;
}

inline void window_frames(const Painter& p, const Room& room, const Light& l, double z0, double z1,
                          double y0, double y1, int panes) {
    const Colour frame = lit({200, 200, 195}, l.tint);
    auto P = [&](double Y, double Z) { return room.cam.at(-room.w, Y, Z); };
    for (int i = 0; i <= panes; ++i) {
        const double z = z0 + (z1 - z0) * i / panes;
        p.fill(stroke({P(y0, z), P(y1, z)}, 2.4 * 5 / z), frame);
    }
    p.fill(stroke({P(y0, z0), P(y0, z1)}, 2.0), frame);
    p.fill(stroke({P(y1, z0), P(y1, z1)}, 2.0), frame);
    p.fill(stroke({P((y0 + y1) / 2, z0), P((y0 + y1) / 2, z1)}, 1.2), frame);
}

// Fluorescent lamps along the ceiling.
inline void ceiling_lamps(const Painter& p, const Room& room, const Light& l) {
    const Colour glow = l.time == TimeOfDay::day ? Colour{250, 250, 245} : Colour{255, 250, 225};
    for (double z = 2.5; z < room.depth; z += 2.2)
        for (double x : {-1.4, 1.4})
            p.fill(polygon({room.cam.at(x - 0.1, room.ceiling_y, z),
                            room.cam.at(x + 0.1, room.ceiling_y, z),
                            room.cam.at(x + 0.1, room.ceiling_y, z + 1.2),
                            room.cam.at(x - 0.1, room.ceiling_y, z + 1.2)}),
                   glow);
}

// --- Outdoors: the ground plane -----------------------------------------------------------------

struct Ground {
    double horizon = 250, f = 300, eye = 1.6;
    // Where a pixel below the horizon lies on the ground (Z away, X across).
    bool at(double px, double py, double& X, double& Z) const {
        if (py <= horizon + 0.5) return false;
        Z = f * eye / (py - horizon);
        X = (px - 320) * Z / f;
        return true;
    }
    Vec project(double X, double Y, double Z) const {
        return {320 + f * X / Z, horizon + f * (eye - Y) / Z};
    }
};

// A tree: trunk and a crown of overlapping blobs; cherry trees in blossom when `blossom`.
inline void tree(const Painter& p, const Ground& g, const Light& l, double X, double Z,
                 double height, bool blossom, std::uint32_t seed) {
    const Vec base = g.project(X, 0, Z), top = g.project(X, height * 0.55, Z);
    const double s = g.f / Z;
    p.fill(capsule(base, top, 0.18 * s, 0.12 * s), lit({100, 70, 50}, l.tint));
    Dice dice{seed};
    const Colour leaf = blossom ? Colour{250, 190, 210} : Colour{80, 150, 70};
    for (int i = 0; i < 14; ++i) {
        const Vec c = g.project(X + dice.range(-1.4, 1.4) * height * 0.3,
                                height * (0.55 + dice.range(0, 0.4)), Z);
        const double r = dice.range(0.22, 0.4) * height * s * 0.45;
        p.fill(circle(c, r), lit(shade(leaf, 0.8 + 0.3 * dice.next()), l.tint));
    }
}

// The places, one function each.
RgbImage classroom(const Light& l);
RgbImage corridor(const Light& l);
RgbImage gymnasium(const Light& l);
RgbImage art_room(const Light& l);
RgbImage biology_lab(const Light& l);
RgbImage school_front(const Light& l);
RgbImage sports_ground(const Light& l);
RgbImage rooftop(const Light& l);
RgbImage garden(const Light& l);
RgbImage seaside(const Light& l);
RgbImage street(const Light& l);

}  // namespace demo::story
