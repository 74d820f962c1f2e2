// Draws the demo game's pictures and writes them into a game directory: most in the
// compressed 16-bit form (which every desktop depth reads), the backgrounds and the button
// sheet also in the 24-bit form, the story's sprites in the plain 16-bit form. With a SCRIPT
// (the story's source) it also draws every background and sprite that the script names.
//
//   mirune-demo-pictures GAME_DIR [SCRIPT]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "picture_kit.h"
#include "screen_pictures.h"

using namespace demo;

namespace {

// --- The message window ------------------------------------------------------------------------
//
// The frame "p_meswin" (520 by 136, keyed) lies at (57, 330): a band with rounded corners round
// the text panel, which the engine dims from the picture at (93, 354), 454 by 98 (in the frame
// x 36 to 489, y 24 to 121); and a tab in the top-left corner carrying the three buttons, each
// 32 by 25 at x 18 + 32 b, y 3 (the screen's 333 to 357). The button sheet "pmeswinl" holds the
// same 32 by 25 blocks highlighted, so that the tab round them is the same in both.

constexpr Colour band_dark{36, 44, 96}, band_light{96, 120, 196}, band_shine{210, 225, 255};
constexpr Colour tab_top{70, 88, 160}, tab_bottom{34, 42, 92};

bool in_rounded(int x, int y, int x0, int y0, int x1, int y1, int r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const int cx = x < x0 + r ? x0 + r : x > x1 - r ? x1 - r : x;
    const int cy = y < y0 + r ? y0 + r : y > y1 - r ? y1 - r : y;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

Colour tab_colour(int y) {
    return mix(tab_top, tab_bottom, y / 28.0);
}

// Button b (0 load, 1 save, 2 skip) in a 32 by 25 block at (ox, oy): its face and its mark.
void draw_button(RgbImage& im, int ox, int oy, int b, bool highlighted) {
    const Colour rim = highlighted ? Colour{255, 190, 80} : Colour{120, 140, 210};
    const Colour face_top = highlighted ? Colour{255, 240, 170} : Colour{150, 170, 230};
    const Colour face_bottom = highlighted ? Colour{250, 190, 90} : Colour{90, 110, 180};
    const Colour mark = highlighted ? Colour{120, 60, 20} : Colour{235, 242, 255};
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 32; ++x) {
            if (in_rounded(x, y, 2, 1, 29, 23, 5)) put(im, ox + x, oy + y, rim);
            if (in_rounded(x, y, 3, 2, 28, 22, 4))
                put(im, ox + x, oy + y, mix(face_top, face_bottom, (y - 2) / 20.0));
        }
    // Marks: an arrow up (load), an arrow down (save), a double arrow (skip).
    if (b == 0) rect(im, ox + 14, oy + 13, 5, 5, mark);
    if (b == 1) rect(im, ox + 14, oy + 6, 5, 5, mark);
    for (int i = 0; i < 7; ++i) {
        if (b == 0) rect(im, ox + 16 - i, oy + 6 + i, 2 * i + 1, 1, mark);
        if (b == 1) rect(im, ox + 16 - i, oy + 18 - i, 2 * i + 1, 1, mark);
        if (b == 2) {
            rect(im, ox + 8 + i, oy + 6 + i, 2, 14 - 2 * i, mark);
            rect(im, ox + 17 + i, oy + 6 + i, 2, 14 - 2 * i, mark);
        }
    }
}

// The message-window frame.
RgbImage message_frame() {
    RgbImage im(520, 136);
    fill(im, [](int, int) { return key; });
    for (int y = 0; y < 136; ++y)
        for (int x = 0; x < 520; ++x) {
            const bool panel = x >= 36 && x <= 489 && y >= 24 && y <= 121;
            if (in_rounded(x, y, 28, 16, 497, 129, 9) && !panel) {
                Colour c = mix(band_light, band_dark, std::abs(y - 72) / 56.0);
                if (!in_rounded(x, y, 29, 17, 496, 128, 8)) c = band_shine;     // the outer edge
                if (x >= 35 && x <= 490 && y >= 23 && y <= 122) c = band_dark;  // the inner edge
                put(im, x, y, c);
            }
            if (in_rounded(x, y, 13, 0, 121, 29, 6))
                put(im, x, y, in_rounded(x, y, 14, 1, 120, 28, 5) ? tab_colour(y) : band_shine);
        }
    // Little diamonds at the band's far corners.
    for (int cx : {497, 28})
        for (int i = -4; i <= 4; ++i)
            rect(im, cx - (4 - std::abs(i)), 129 + i, 2 * (4 - std::abs(i)) + 1, 1, band_shine);
    for (int b = 0; b < 3; ++b) draw_button(im, 18 + 32 * b, 3, b, false);
    return im;
}

// The highlighted buttons (columns 0 to 95 of rows 1 to 25 from the bottom) and, beside them,
// the confirmation box's Yes and No (columns 96 to 159, rows 10 to 25 from the bottom). The
// engine keeps only the file's first 14,000 bytes: 160 columns are what it uses, and 27 rows of
// them fit even in 24 bits (54 + 27 * 480 = 13,014 bytes), where 192 columns would lose the top
// rows.
RgbImage button_images() {
    RgbImage im(160, 27);
    fill(im, [](int, int y) { return tab_colour(y + 2); });
    // Row 1 from the top of this 27-row picture is row 25 from the bottom: the blocks are at y 1.
    for (int b = 0; b < 3; ++b) draw_button(im, 32 * b, 1, b, true);
    // Yes (a ring) and No (a cross), 32 by 16 each, at y 1 to 16 from the top.
    const Colour back{30, 34, 70}, ring{255, 255, 255};
    rect(im, 96, 1, 64, 16, back);
    for (int k = 0; k < 2; ++k) {
        const int ox = 96 + 32 * k;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                if (in_rounded(x, y, 1, 0, 30, 15, 5))
                    put(im, ox + x, 1 + y,
                        mix(k == 0 ? Colour{90, 150, 230} : Colour{220, 100, 110}, back, y / 22.0));
    }
    ellipse(im, 111.5, 8.5, 5.5, 5.5, ring);
    ellipse(im, 111.5, 8.5, 3.2, 3.2, mix(Colour{90, 150, 230}, back, 0.3));
    for (int i = 0; i < 9; ++i) {
        rect(im, 139 + i, 4 + i, 2, 2, ring);
        rect(im, 147 - i, 4 + i, 2, 2, ring);
    }
    return im;
}

RgbImage room() {
    RgbImage im(640, 480);
    fill(im, [](int x, int y) {
        if (y > 330) return mix(Colour{120, 80, 50}, Colour{70, 45, 30}, (y - 330) / 150.0);
        const bool window = x > 380 && x < 560 && y > 70 && y < 250;
        if (window) return mix(Colour{150, 200, 255}, Colour{230, 240, 255}, y / 250.0);
        return mix(Colour{235, 220, 190}, Colour{200, 180, 150}, y / 330.0);
    });
    rect(im, 376, 66, 188, 6, Colour{110, 80, 60});
    rect(im, 376, 248, 188, 6, Colour{110, 80, 60});
    rect(im, 467, 66, 6, 188, Colour{110, 80, 60});
    return im;
}

RgbImage sky() {
    RgbImage im(640, 480);
    fill(im, [](int x, int y) {
        const Colour top{40, 60, 140}, bottom{250, 160, 120};
        Colour c = mix(top, bottom, y / 480.0);
        const double hill = 360 + 30 * std::sin(x / 70.0);
        if (y > hill) c = mix(Colour{40, 90, 50}, Colour{20, 50, 30}, (y - hill) / 120.0);
        return c;
    });
    ellipse(im, 500, 120, 40, 40, Colour{255, 240, 200});
    return im;
}

// A girl drawn over one half (0 left, 1 right) of a background. Character layers are opaque
// rectangles, so each character picture carries the part of the scene behind it.
RgbImage character(const RgbImage& scene, int half, Colour dress) {
    RgbImage im(320, 480);
    fill(im, [&](int x, int y) {
        const std::uint8_t* p = scene.pixel(320 * half + x, y);
        return Colour{p[0], p[1], p[2]};
    });
    ellipse(im, 160, 360, 80, 140, dress);
    ellipse(im, 160, 190, 50, 56, Colour{80, 50, 40});     // hair
    ellipse(im, 160, 198, 38, 42, Colour{255, 225, 200});  // face
    ellipse(im, 146, 196, 5, 7, Colour{60, 40, 90});
    ellipse(im, 174, 196, 5, 7, Colour{60, 40, 90});
    rect(im, 154, 218, 12, 2, Colour{200, 90, 90});
    return im;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: mirune-demo-pictures GAME_DIR [SCRIPT]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    bool ok = save(dir, "p_meswin", message_frame(), false);
    ok = save(dir, "pmeswinl", button_images(), true) && ok;
    // Simple pictures that the whole-run tests compose their own small scripts from.
    const RgbImage scene = room();
    ok = save(dir, "bg_room", scene, true) && ok;
    ok = save(dir, "bg_sky", sky(), true) && ok;
    ok = save(dir, "ch_mirune", character(scene, 0, Colour{120, 160, 230}), true) && ok;
    ok = save(dir, "ch_kaede", character(scene, 1, Colour{230, 140, 160}), true) && ok;
    ok = make_opening_title_pictures(dir) && ok;
    ok = make_new_game_recollection_pictures(dir) && ok;
    ok = make_gallery_pictures(dir) && ok;
    ok = make_staff_roll_pictures(dir) && ok;
    if (argc == 3 && !make_story_pictures(dir, argv[2])) ok = false;
    if (!ok) {
        std::fprintf(stderr, "mirune-demo-pictures: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
