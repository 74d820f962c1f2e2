#pragma once
// The painter of the story's pictures (places, people and the moments of the story): shapes
// given by their signed distance, filled with smooth edges, outlined in ink, through a
// transform that lets one drawing be placed at any size; plus smooth noise for clouds, grain
// and water.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "picture_kit.h"

namespace demo::story {

constexpr double pi = 3.14159265358979323846;

struct Vec {
    double x = 0, y = 0;
};

inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s};
}
inline double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
inline double length(Vec a) {
    return std::sqrt(a.x * a.x + a.y * a.y);  // std::hypot is careful, and slow
}
inline Vec lerp(Vec a, Vec b, double t) {
    return a + (b - a) * t;
}

// --- Colours ---------------------------------------------------------------------------------

inline Colour clamp_colour(double r, double g, double b) {
    return Colour{int(std::clamp(r, 0.0, 255.0)), int(std::clamp(g, 0.0, 255.0)),
                  int(std::clamp(b, 0.0, 255.0))};
}
// The colour darkened (f < 1) or lightened toward white (f > 1).
inline Colour shade(Colour c, double f) {
    if (f <= 1) return clamp_colour(c.r * f, c.g * f, c.b * f);
    const double t = std::min(1.0, f - 1);
    return clamp_colour(c.r + (255 - c.r) * t, c.g + (255 - c.g) * t, c.b + (255 - c.b) * t);
}
// A light's colour laid over a colour, channel by channel (the light at 255 leaves it).
inline Colour lit(Colour c, Colour light) {
    return Colour{c.r * light.r / 255, c.g * light.g / 255, c.b * light.b / 255};
}
inline Colour blend(Colour a, Colour b, double t) {
    return mix(a, b, std::clamp(t, 0.0, 1.0));
}

// --- Noise -------------------------------------------------------------------------------------

inline double hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0;
}

// Smooth value noise between 0 and 1, one feature per unit.
inline double noise(double x, double y, std::uint32_t seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed);
    const double c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Several octaves of noise: clouds, stone, grain.
inline double fbm(double x, double y, std::uint32_t seed, int octaves = 4) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * noise(x, y, seed + std::uint32_t(i) * 31u);
        total += amplitude;
        x *= 2.03, y *= 2.03, amplitude *= 0.5;
    }
    return sum / total;
}

// A little sequence of numbers of its own for each picture.
struct Dice {
    std::uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};

// --- Shapes ----------------------------------------------------------------------------------

// A shape is its signed distance (negative inside) and a box that holds it, both in the
// drawing's own units.
struct Shape {
    double x0, y0, x1, y1;
    std::function<double(Vec)> distance;
};

inline Shape circle(Vec c, double r) {
    return {c.x - r, c.y - r, c.x + r, c.y + r, [=](Vec p) { return length(p - c) - r; }};
}

inline Shape oval(Vec c, double rx, double ry) {
    return {c.x - rx, c.y - ry, c.x + rx, c.y + ry, [=](Vec p) {
                const Vec q = p - c;
                const double k0 = length({q.x / rx, q.y / ry});
                const double k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
                return k1 < 1e-9 ? -std::min(rx, ry) : k0 * (k0 - 1) / k1;
            }};
}

// A box from (x0, y0) to (x1, y1) with corners rounded by r.
inline Shape box(double x0, double y0, double x1, double y1, double r = 0) {
    const Vec c{(x0 + x1) / 2, (y0 + y1) / 2};
    const Vec half{(x1 - x0) / 2 - r, (y1 - y0) / 2 - r};
    return {x0, y0, x1, y1, [=](Vec p) {
                const double qx = std::abs(p.x - c.x) - half.x, qy = std::abs(p.y - c.y) - half.y;
                const double outside = length({std::max(qx, 0.0), std::max(qy, 0.0)});
                return outside + std::min(std::max(qx, qy), 0.0) - r;
            }};
}

// A stroke from a to b, r0 thick (half width) at a and r1 at b.
inline Shape capsule(Vec a, Vec b, double r0, double r1) {
    const double r = std::max(r0, r1);
    return {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
            std::max(a.y, b.y) + r, [=](Vec p) {
                const Vec pa = p - a, ba = b - a;
                const double h = std::clamp(dot(pa, ba) / std::max(1e-9, dot(ba, ba)), 0.0, 1.0);
                return length(pa - ba * h) - (r0 + (r1 - r0) * h);
            }};
}

// A polygon, its corners in order (either way round).
inline Shape polygon(std::vector<Vec> v) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (Vec p : v)
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
        y1 = std::max(y1, p.y);
    return {x0, y0, x1, y1, [v = std::move(v)](Vec p) {
                double d = dot(p - v[0], p - v[0]);
                double s = 1;
                for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                    const Vec e = v[j] - v[i], w = p - v[i];
                    const Vec b =
                        w - e * std::clamp(dot(w, e) / std::max(1e-12, dot(e, e)), 0.0, 1.0);
                    d = std::min(d, dot(b, b));
                    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            }};
}

// A line through the points, `r` thick (half width), tapering to `end_r` at its end.
inline Shape stroke(std::vector<Vec> points, double r, double end_r = -1) {
    if (end_r < 0) end_r = r;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (Vec p : points)
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
        y1 = std::max(y1, p.y);
    const double m = std::max(r, end_r);
    return {x0 - m, y0 - m, x1 + m, y1 + m, [points = std::move(points), r, end_r](Vec p) {
                double d = 1e9;
                const double n = double(points.size() - 1);
                for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                    const Vec a = points[i], b = points[i + 1];
                    const Vec pa = p - a, ba = b - a;
                    const double h =
                        std::clamp(dot(pa, ba) / std::max(1e-9, dot(ba, ba)), 0.0, 1.0);
                    const double t = (double(i) + h) / n;
                    d = std::min(d, length(pa - ba * h) - (r + (end_r - r) * t));
                }
                return d;
            }};
}

// Points along a quadratic curve from a to c, pulled toward b.
inline std::vector<Vec> curve(Vec a, Vec b, Vec c, int steps = 12) {
    std::vector<Vec> out;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        out.push_back(lerp(lerp(a, b, t), lerp(b, c, t), t));
    }
    return out;
}

inline Shape unite(Shape a, Shape b, double smooth = 0) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1),
            [a = std::move(a.distance), b = std::move(b.distance), smooth](Vec p) {
                const double da = a(p), db = b(p);
                if (smooth <= 0) return std::min(da, db);
                const double h = std::clamp(0.5 + 0.5 * (db - da) / smooth, 0.0, 1.0);
                return db + (da - db) * h - smooth * h * (1 - h);
            }};
}

inline Shape cut(Shape a, Shape b) {  // a without b
    return {a.x0, a.y0, a.x1, a.y1, [a = std::move(a.distance), b = std::move(b.distance)](Vec p) {
                return std::max(a(p), -b(p));
            }};
}

inline Shape within(Shape a, Shape b) {  // where a and b overlap
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1),
            [a = std::move(a.distance), b = std::move(b.distance)](Vec p) {
                return std::max(a(p), b(p));
            }};
}

inline Shape grown(Shape a, double by) {
    return {a.x0 - by, a.y0 - by, a.x1 + by, a.y1 + by,
            [d = std::move(a.distance), by](Vec p) { return d(p) - by; }};
}

// --- Painting --------------------------------------------------------------------------------

using Paint = std::function<Colour(Vec)>;
inline Paint solid(Colour c) {
    return [c](Vec) { return c; };
}
// From colour a at y0 to colour b at y1 (in the drawing's units).
inline Paint vertical(Colour a, Colour b, double y0, double y1) {
    return [=](Vec p) { return blend(a, b, (p.y - y0) / (y1 - y0)); };
}

// Draws into a picture through a transform: picture point = drawing point * scale + offset.
// Everything a painter draws is clipped to its picture (and to `clip`, in picture pixels).
struct Painter {
    RgbImage& im;
    double scale = 1, ox = 0, oy = 0;
    int clip_x0 = 0, clip_y0 = 0, clip_x1 = 1 << 20, clip_y1 = 1 << 20;
    bool mirrored = false;  // the drawing turned left for right about its x = 0

    Vec to_drawing(double px, double py) const {
        const double x = (px - ox) / scale;
        return {mirrored ? -x : x, (py - oy) / scale};
    }

    void fill(const Shape& s, const Paint& paint, double alpha = 1.0) const {
        const double ax0 = mirrored ? -s.x1 : s.x0, ax1 = mirrored ? -s.x0 : s.x1;
        const int x0 = std::max({0, clip_x0, int(std::floor(ax0 * scale + ox)) - 1});
        const int x1 = std::min({im.width, clip_x1, int(std::ceil(ax1 * scale + ox)) + 2});
        const int y0 = std::max({0, clip_y0, int(std::floor(s.y0 * scale + oy)) - 1});
        const int y1 = std::min({im.height, clip_y1, int(std::ceil(s.y1 * scale + oy)) + 2});
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Vec p = to_drawing(x + 0.5, y + 0.5);
                const double d = s.distance(p) * scale;
                if (d >= 0.5) continue;
                const double cover = std::min(1.0, 0.5 - d) * alpha;
                std::uint8_t* px = im.pixel(x, y);
                const Colour c = paint(p);
                px[0] = std::uint8_t(px[0] + (std::clamp(c.r, 0, 255) - px[0]) * cover);
                px[1] = std::uint8_t(px[1] + (std::clamp(c.g, 0, 255) - px[1]) * cover);
                px[2] = std::uint8_t(px[2] + (std::clamp(c.b, 0, 255) - px[2]) * cover);
            }
    }
    void fill(const Shape& s, Colour c, double alpha = 1.0) const { fill(s, solid(c), alpha); }

    // The shape with an ink line of `width` (in the drawing's units) around it.
    void inked(const Shape& s, const Paint& paint, Colour ink, double width = 1.6) const {
        fill(grown(s, width), ink);
        fill(s, paint);
    }
    void inked(const Shape& s, Colour c, Colour ink, double width = 1.6) const {
        inked(s, solid(c), ink, width);
    }
};

// Every pixel of the picture from a function of its position.
inline void paint_all(RgbImage& im, const std::function<Colour(int, int)>& colour) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) put(im, x, y, colour(x, y));
}

// The picture enlarged about a point: the part (cx - w / 2z ...) fills the whole picture, each
// pixel taken between its four neighbours.
inline RgbImage zoomed(const RgbImage& src, double z, double cx, double cy) {
    RgbImage out(src.width, src.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const double sx =
                std::clamp(cx + (x + 0.5 - src.width / 2.0) / z - 0.5, 0.0, src.width - 1.001);
            const double sy =
                std::clamp(cy + (y + 0.5 - src.height / 2.0) / z - 0.5, 0.0, src.height - 1.001);
            const int ix = int(sx), iy = int(sy);
            const double fx = sx - ix, fy = sy - iy;
            for (int k = 0; k < 3; ++k) {
                const double a = src.pixel(ix, iy)[k], b = src.pixel(ix + 1, iy)[k];
                const double c = src.pixel(ix, iy + 1)[k], d = src.pixel(ix + 1, iy + 1)[k];
                out.pixel(x, y)[k] =
                    std::uint8_t((a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy);
            }
        }
    return out;
}

// The part of a picture from (x, y), w by h.
inline RgbImage cropped(const RgbImage& src, int x, int y, int w, int h) {
    RgbImage out(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            const std::uint8_t* p = src.pixel(std::clamp(x + xx, 0, src.width - 1),
                                              std::clamp(y + yy, 0, src.height - 1));
            std::copy(p, p + 3, out.pixel(xx, yy));
        }
    return out;
}

}  // namespace demo::story
