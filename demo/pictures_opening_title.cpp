// The opening's and the title's pictures: the two sprite sheets of the opening's little scene
// ("chr_anm1", a girl in twelve poses on black, and "chr_anm2", a cat, its rolling ball, a
// balloon, sparkles, hearts and a rainbow streak, keyed), the "logo", the title menu "ptopmenu"
// with its five items in their bands; the six character pictures of the idle picture show
// ("s_sato" to "s_nami") come from the story's generator, which draws the girls, and the show's
// six scene pictures are story pictures that the gallery's generator keeps.

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "picture_kit.h"
#include "screen_pictures.h"

namespace demo {

namespace {

constexpr double pi = 3.14159265358979;

// A thick line: discs along it.
void line(RgbImage& im, double x0, double y0, double x1, double y1, double r, Colour c) {
    const int n = int(std::hypot(x1 - x0, y1 - y0)) + 1;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        ellipse(im, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r, c);
    }
}

void star(RgbImage& im, double cx, double cy, double r, double inner, Colour c) {
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx) + pi / 2;
            // Five points: the radius swings between `inner` and `r` with the angle.
            const double edge = inner + (r - inner) * std::pow(std::abs(std::cos(2.5 * a)), 3);
            if (d <= edge) put(im, x, y, c);
        }
}

void heart(RgbImage& im, double cx, double cy, double s, Colour c) {
    for (int y = int(cy - s); y <= int(cy + s); ++y)
        for (int x = int(cx - s); x <= int(cx + s); ++x) {
            const double u = (x - cx) / s * 1.2, v = -(y - cy) / s * 1.2 + 0.2;
            const double k = u * u + v * v - 1;
            if (k * k * k - u * u * v * v * v <= 0) put(im, x, y, c);
        }
}

// --- "chr_anm1": the girl, frames 0 to 11, 92 by 88 each, on black --------------------------

struct Pose {
    int lift = 0;       // the whole body raised (a jump) or, negative, squashed (a crouch)
    double stride = 0;  // legs apart, signed
    double left_arm = 0.06, right_arm = 0.06;  // angle from hanging down, in turns
    bool eyes_closed = false, happy = false, surprised = false;
};

constexpr std::array<Pose, 12> girl_poses{{
    {0, 0, 0.05, 0.05, true},              // 0 peeking, eyes closed
    {},                                    // 1 standing
    {0, 0, 0.05, 0.3},                     // 2 looking about, a hand raised
    {0, 7, 0.1, -0.1},                     // 3 walking
    {0, -7, -0.1, 0.1},                    // 4 walking, the other step
    {10, 4, 0.36, 0.36},                   // 5 in the air, arms up
    {-6, 9, 0.15, 0.15},                   // 6 landing, knees bent
    {0, 0, 0.1, 0.25},                     // 7 an arm coming up
    {0, 0, 0.1, 0.38},                     // 8 waving
    {0, 3, 0.3, 0.3, false, false, true},  // 9 surprised
    {0, 0, 0.38, 0.38},                    // 10 both arms up
    {4, 0, 0.4, 0.4, false, true},         // 11 cheering
}};

void draw_girl(RgbImage& im, int x0, int y0, const Pose& p) {
    const Colour skin{255, 222, 196}, hair{120, 70, 50}, dress{90, 150, 235}, shoe{70, 50, 80};
    const double cx = x0 + 46;
    const double ground = y0 + 86 - std::max(p.lift, 0);
    const double squash = p.lift < 0 ? -p.lift : 0;
    const double hip = ground - 18 + squash * 0.6;
    // Legs and shoes.
    line(im, cx - 5, hip, cx - 5 - p.stride, ground - 2, 2.5, skin);
    line(im, cx + 5, hip, cx + 5 + p.stride, ground - 2, 2.5, skin);
    ellipse(im, cx - 5 - p.stride, ground - 1, 4, 2, shoe);
    ellipse(im, cx + 5 + p.stride, ground - 1, 4, 2, shoe);
    // Dress, then arms from the shoulders.
    const double shoulder = hip - 22 + squash * 0.4;
    for (int y = int(shoulder); y <= int(hip + 2); ++y) {
        const double t = (y - shoulder) / (hip + 2 - shoulder);
        rect(im, int(cx - 7 - 9 * t), y, int(14 + 18 * t), 1, mix(dress, Colour{60, 110, 200}, t));
    }
    for (int side : {-1, 1}) {
        const double turn = side < 0 ? p.left_arm : p.right_arm;
        const double a = turn * 2 * pi;
        const double sx = cx + side * 7, sy = shoulder + 3;
        line(im, sx, sy, sx + side * 16 * std::sin(a), sy + 16 * std::cos(a), 2, skin);
    }
    // Head: hair behind, face, fringe, eyes and mouth.
    const double hy = shoulder - 13;
    ellipse(im, cx, hy - 1, 15, 15, hair);
    ellipse(im, cx + 14, hy + 2, 5, 10, hair);  // the ponytail
    ellipse(im, cx, hy + 2, 12, 12, skin);
    rect(im, int(cx - 12), int(hy - 11), 24, 6, hair);
    const Colour eye{50, 40, 90};
    if (p.eyes_closed) {
        rect(im, int(cx - 7), int(hy + 2), 5, 1, eye);
        rect(im, int(cx + 3), int(hy + 2), 5, 1, eye);
    } else if (p.happy) {
        for (int i = 0; i < 3; ++i) {
            put(im, int(cx - 6 + i), int(hy + 2 - i), eye);
            put(im, int(cx - 2 - i), int(hy + 2 - i), eye);
            put(im, int(cx + 3 + i), int(hy + 2 - i), eye);
            put(im, int(cx + 7 - i), int(hy + 2 - i), eye);
        }
    } else {
        ellipse(im, cx - 5, hy + 2, 2, 3, eye);
        ellipse(im, cx + 5, hy + 2, 2, 3, eye);
    }
    if (p.surprised) {
        ellipse(im, cx, hy + 8, 2.5, 3, Colour{180, 60, 70});
        rect(im, int(cx + 20), int(hy - 20), 3, 10, Colour{255, 230, 90});  // "!"
        rect(im, int(cx + 20), int(hy - 7), 3, 3, Colour{255, 230, 90});
    } else {
        rect(im, int(cx - 3), int(hy + 8), 6, 1, Colour{200, 90, 90});
    }
    ellipse(im, cx - 8, hy + 6, 2.5, 1.5, Colour{255, 170, 170});
    ellipse(im, cx + 8, hy + 6, 2.5, 1.5, Colour{255, 170, 170});
}

RgbImage unkeyed_sheet() {
    RgbImage im(640, 176);
    for (int f = 0; f < 12; ++f)
        draw_girl(im, 92 * (f % 6), 88 * (f / 6), girl_poses[std::size_t(f)]);
    return im;
}

// --- "chr_anm2": the keyed sprites ----------------------------------------------------------
// Drawn here top-down in sheet rows (sheet row = the frame's y - 176); the file stores them
// flipped, because the opening takes the sheet's stored rows from the top of the screen down.

// The cat walks to the left. `phase` moves the legs; `sitting` and `lying` are its rests.
void draw_cat(RgbImage& im, int x0, int y0, int w, double phase, bool sitting, bool lying) {
    const Colour fur{245, 170, 80}, dark{200, 120, 50}, eye{40, 90, 40}, nose{230, 110, 120};
    const double ground = y0 + 100;
    const double cx = x0 + w / 2.0;
    if (lying) {
        ellipse(im, cx + 8, ground - 14, 44, 13, fur);
        line(im, cx + 50, ground - 12, cx + 56, ground - 30, 4, dark);
        ellipse(im, cx - 40, ground - 22, 16, 14, fur);
        for (int i = 0; i < 3; ++i) rect(im, int(cx - 10 + 18 * i), int(ground - 26), 4, 12, dark);
        rect(im, int(cx - 48), int(ground - 24), 6, 2, eye);  // eyes closed, asleep
        rect(im, int(cx - 38), int(ground - 24), 6, 2, eye);
        for (int s : {-1, 1}) {
            const int ex = int(cx - 40 + s * 9);
            for (int i = 0; i < 8; ++i)
                rect(im, ex - 3 + i / 2 * s, int(ground - 44 + i), 8 - i, 1, fur);
        }
        return;
    }
    const double body_y = sitting ? ground - 32 : ground - 30;
    // Tail, legs, body, head.
    for (int i = 0; i < 20; ++i) {
        const double t = i / 19.0;
        ellipse(im, cx + 28 + 14 * t, body_y - 4 - 30 * t + 6 * std::sin(t * pi * 1.5 + phase), 4,
                4, dark);
    }
    if (sitting) {
        ellipse(im, cx + 4, ground - 24, 24, 24, fur);
        rect(im, int(cx - 14), int(ground - 16), 7, 16, fur);
        rect(im, int(cx - 2), int(ground - 16), 7, 16, fur);
    } else {
        for (int leg = 0; leg < 4; ++leg) {
            const double lx = cx - 22 + 15 * leg;
            const double swing = 6 * std::sin(phase + (leg % 2 ? pi : 0));
            line(im, lx, body_y + 6, lx + swing, ground - 3, 3.5, dark);
        }
        ellipse(im, cx, body_y, 32, 16, fur);
        for (int i = 0; i < 3; ++i) rect(im, int(cx - 8 + 12 * i), int(body_y - 15), 4, 12, dark);
    }
    const double hx = sitting ? cx - 6 : cx - 30, hy = sitting ? ground - 54 : body_y - 14;
    for (int s : {-1, 1}) {  // ears
        const int ex = int(hx + s * 9);
        for (int i = 0; i < 10; ++i)
            rect(im, ex - (10 - i) / 2, int(hy - 22 + i), 10 - i + 1, 1, fur);
    }
    ellipse(im, hx, hy, 17, 15, fur);
    ellipse(im, hx - 6, hy - 2, 2.5, 3.5, eye);
    ellipse(im, hx + 6, hy - 2, 2.5, 3.5, eye);
    ellipse(im, hx, hy + 4, 2.5, 2, nose);
    for (int s : {-1, 1}) {  // whiskers
        rect(im, int(hx + s * 6 - (s < 0 ? 12 : 0)), int(hy + 5), 12, 1, Colour{255, 240, 220});
    }
}

// The cat curled into a ball, rolling: a stripe turning a sixth each frame.
void draw_ball(RgbImage& im, int x0, int y0, int turn) {
    const Colour fur{245, 170, 80}, dark{200, 120, 50};
    const double cx = x0 + 40, cy = y0 + 42;
    ellipse(im, cx, cy, 34, 34, fur);
    const double a = turn * pi / 3;
    for (double r = 6; r < 32; r += 1)
        ellipse(im, cx + r * std::cos(a + r / 10), cy + r * std::sin(a + r / 10), 3, 3, dark);
    ellipse(im, cx + 22 * std::cos(a + 2), cy + 22 * std::sin(a + 2), 4, 4, Colour{255, 220, 160});
}

// A balloon on its string, swaying with `lean`.
void draw_balloon(RgbImage& im, int x0, int y0, double lean) {
    const Colour red{230, 70, 80}, shine{255, 170, 170}, string{230, 230, 230};
    const double cx = x0 + 46 + lean, cy = y0 + 38;
    for (int i = 0; i < 50; ++i) {
        const double t = i / 49.0;
        put(im, int(cx - lean * t + 3 * std::sin(t * 3 * pi)), int(cy + 36 + 36 * t), string);
    }
    ellipse(im, cx, cy, 28, 34, red);
    rect(im, int(cx) - 3, int(cy) + 33, 7, 4, red);  // the knot
    ellipse(im, cx - 10, cy - 14, 6, 9, shine);
}

void draw_burst(RgbImage& im, int x0, int y0, int size) {
    const double cx = x0 + 50, cy = y0 + 50;
    const Colour gold{255, 220, 80}, pale{255, 250, 200};
    if (size == 2) {  // a ring of sparkles
        for (int i = 0; i < 8; ++i) {
            const double a = i * pi / 4;
            star(im, cx + 36 * std::cos(a), cy + 36 * std::sin(a), 9, 3, i % 2 ? gold : pale);
        }
        return;
    }
    const double r = size == 0 ? 24 : 46;
    for (int i = 0; i < 12; ++i) {
        const double a = i * pi / 6;
        line(im, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a), cx + r * std::cos(a),
             cy + r * std::sin(a), 1.5, pale);
    }
    star(im, cx, cy, r * 0.7, r * 0.3, gold);
}

void draw_note(RgbImage& im, int x0, int y0) {
    const Colour c{120, 200, 255};
    ellipse(im, x0 + 14, y0 + 32, 8, 6, c);
    rect(im, x0 + 20, y0 + 6, 3, 27, c);
    line(im, x0 + 21, y0 + 7, x0 + 34, y0 + 16, 2, c);
}

// A rainbow streak with a star at each end: it crosses the sky either way.
void draw_rainbow(RgbImage& im, int x0, int y0) {
    const std::array<Colour, 6> bands{{{255, 90, 90},
                                       {255, 170, 70},
                                       {255, 235, 90},
                                       {110, 220, 110},
                                       {90, 170, 255},
                                       {160, 120, 240}}};
    for (int x = 14; x < 288; ++x) {
        const double t = (x - 14) / 274.0;
        const double mid = y0 + 33 + 10 * std::sin(t * 2 * pi);
        const double half = 3 + 11 * std::sin(t * pi);  // thick in the middle
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const double top = mid - half + 2 * half * double(b) / 6;
            rect(im, x0 + x, int(top), 1, std::max(1, int(2 * half / 6 + 0.5)), bands[b]);
        }
    }
    star(im, x0 + 14, y0 + 33, 13, 5, Colour{255, 250, 200});
    star(im, x0 + 288, y0 + 33, 13, 5, Colour{255, 250, 200});
}

RgbImage keyed_sheet() {
    RgbImage sheet(640, 400);
    fill(sheet, [](int, int) { return key; });
    const auto row = [](int y) { return y - 176; };
    // Frames 12 to 17: walking (12 to 14 coming in, 15 to 17 the walk), 18 sitting, 19 lying.
    for (int f = 12; f <= 17; ++f)
        draw_cat(sheet, 104 * (f - 12), row(176), 104, (f - 12) * pi / 3, false, false);
    draw_cat(sheet, 0, row(280), 104, 0, true, false);
    draw_cat(sheet, 104, row(280), 120, 0, false, true);
    for (int f = 20; f <= 25; ++f) draw_ball(sheet, 80 * (f - 20), row(384), f - 20);
    draw_balloon(sheet, 0, row(464), -4);
    draw_balloon(sheet, 92, row(464), 4);
    for (int f = 28; f <= 30; ++f) draw_burst(sheet, 184 + 100 * (f - 28), row(464), f - 28);
    draw_note(sheet, 484, row(464));
    heart(sheet, 530 + 23, row(464) + 22, 13, Colour{235, 70, 100});
    heart(sheet, 576 + 23, row(464) + 22, 19, Colour{240, 90, 120});
    draw_rainbow(sheet, 224, row(280));
    // The sheet's first pixel, the key, is stored first: the file's bottom-left.
    put(sheet, 0, 0, key);
    RgbImage flipped(640, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t* p = sheet.pixel(x, 399 - y);
            put(flipped, x, y, Colour{p[0], p[1], p[2]});
        }
    return flipped;
}

// --- The logo, the menu and the show's characters ------------------------------------------

RgbImage night_sky() {
    RgbImage im(640, 480);
    fill(im, [](int, int y) { return mix(Colour{14, 18, 60}, Colour{90, 60, 130}, y / 480.0); });
    std::uint32_t s = 12345;
    for (int i = 0; i < 90; ++i) {
        s = s * 1103515245u + 12345u;
        const int x = int((s >> 8) % 640);
        s = s * 1103515245u + 12345u;
        const int y = int((s >> 8) % 300);
        const int v = 150 + int((s >> 20) % 100);
        put(im, x, y, Colour{v, v, v + 5 > 255 ? 255 : v + 5});
    }
    ellipse(im, 540, 80, 34, 34, Colour{255, 244, 200});
    ellipse(im, 556, 70, 30, 30, Colour{24, 26, 70});  // a crescent moon
    for (int x = 0; x < 640; ++x) {                    // hills
        const int top = 400 + int(24 * std::sin(x / 90.0) + 10 * std::sin(x / 33.0));
        for (int y = top; y < 480; ++y)
            put(im, x, y, mix(Colour{40, 60, 80}, Colour{20, 30, 45}, (y - top) / 80.0));
    }
    return im;
}

RgbImage logo() {
    RgbImage im = night_sky();
    draw_text(im, "MIRUNE", 320, 150, 12, Colour{255, 236, 170});
    draw_text(im, "A VISUAL NOVEL DEMO", 320, 270, 2, Colour{200, 210, 255});
    star(im, 76, 190, 16, 6, Colour{255, 220, 90});
    star(im, 564, 190, 16, 6, Colour{255, 220, 90});
    return im;
}

// The five items in their bands of 30 rows from (190, 280), 260 wide; the band under the
// pointer is shown inverted, so the panel is dark and the letters light.
RgbImage top_menu() {
    RgbImage im = night_sky();
    draw_text(im, "MIRUNE", 320, 110, 8, Colour{255, 236, 170});
    const Colour panel{34, 36, 84}, edge{150, 160, 230};
    rect(im, 184, 274, 272, 162, edge);
    rect(im, 186, 276, 268, 158, Colour{20, 22, 56});
    constexpr std::array<std::string_view, 5> items{"NEW GAME", "LOAD", "GALLERY", "RECOLLECTION",
                                                    "QUIT"};
    for (int band = 0; band < 5; ++band) {
        const int y = 280 + 30 * band;
        rect(im, 190, y, 260, 29, panel);
        draw_text(im, items[std::size_t(band)], 320, y + 8, 2, Colour{235, 235, 255});
    }
    return im;
}

}  // namespace

bool make_opening_title_pictures(const std::filesystem::path& dir) {
    bool ok = save(dir, "chr_anm1", unkeyed_sheet(), false);
    ok = save(dir, "chr_anm2", keyed_sheet(), false) && ok;
    ok = save(dir, "logo", logo(), true) && ok;
    ok = save(dir, "ptopmenu", top_menu(), true) && ok;
    ok = make_show_portraits(dir) && ok;  // the story's own girls (demo/pictures_story.cpp)
    return ok;
}

}  // namespace demo
