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

// The message-window frame: a rounded border around a transparent text panel, with the three
// buttons (load, save, skip) in its top-left corner.
RgbImage message_frame() {
    RgbImage im(520, 136);
    fill(im, [](int, int) { return key; });
    const Colour edge{200, 220, 255}, shade{60, 80, 140};
    for (int y = 0; y < 136; ++y)
        for (int x = 0; x < 520; ++x) {
            const bool border = x < 6 || x >= 514 || y < 30 || y >= 130;
            const bool corner = (x < 10 || x >= 510) && (y < 34 || y >= 126);
            if (border && !corner) put(im, x, y, y < 30 ? key : mix(shade, edge, (x % 40) / 40.0));
        }
    rect(im, 6, 30, 508, 2, edge);
    rect(im, 6, 128, 508, 2, edge);
    rect(im, 14, 2, 104, 28, shade);  // the button strip
    for (int b = 0; b < 3; ++b) {
        const int bx = 18 + 32 * b;
        rect(im, bx + 2, 4, 28, 21, Colour{90, 110, 170});
        rect(im, bx + 4, 6, 24, 17, Colour{130, 150, 210});
        // Icons: an arrow up (load), an arrow down (save), a double arrow (skip).
        for (int i = 0; i < 7; ++i) {
            if (b == 0) rect(im, bx + 16 - i, 9 + i, 2 * i + 1, 1, edge);
            if (b == 1) rect(im, bx + 16 - i, 19 - i, 2 * i + 1, 1, edge);
            if (b == 2) {
                rect(im, bx + 9 + i, 8 + i, 2, 14 - 2 * i, edge);
                rect(im, bx + 17 + i, 8 + i, 2, 14 - 2 * i, edge);
            }
        }
    }
    return im;
}

// The highlighted buttons (columns 0 to 95 of rows 1 to 25 from the bottom) and, beside them,
// the confirmation box's buttons (columns 96 to 159). The engine keeps only the file's first
// 14,000 bytes: 160 columns are what it uses, and 27 rows of them fit even in 24 bits
// (54 + 27 * 480 = 13,014 bytes), where 192 columns would lose the top rows.
RgbImage button_images() {
    RgbImage im(160, 27);
    fill(im, [](int, int) { return Colour{40, 40, 60}; });
    const Colour glow{255, 240, 160};
    for (int b = 0; b < 3; ++b) {
        const int bx = 32 * b;
        rect(im, bx, 1, 32, 25, Colour{255, 200, 90});
        rect(im, bx + 2, 3, 28, 21, Colour{255, 225, 130});
        for (int i = 0; i < 7; ++i) {
            if (b == 0) rect(im, bx + 16 - i, 8 + i, 2 * i + 1, 1, glow);
            if (b == 1) rect(im, bx + 16 - i, 18 - i, 2 * i + 1, 1, glow);
            if (b == 2) {
                rect(im, bx + 9 + i, 7 + i, 2, 14 - 2 * i, glow);
                rect(im, bx + 17 + i, 7 + i, 2, 14 - 2 * i, glow);
            }
        }
    }
    // The confirmation box's Yes (a ring) and No (a cross), 32 by 16 at columns 96 and 128,
    // rows 10 to 25 from the bottom (y 1 to 16 from the top of this 27-row picture).
    const Colour face{70, 90, 150}, mark{255, 255, 255};
    rect(im, 96, 1, 64, 16, face);
    rect(im, 127, 1, 2, 16, Colour{40, 40, 60});
    ellipse(im, 111.5, 8.5, 6, 6, mark);
    ellipse(im, 111.5, 8.5, 3.5, 3.5, face);
    for (int i = 0; i < 11; ++i) {
        rect(im, 138 + i, 3 + i, 2, 2, mark);
        rect(im, 148 - i, 3 + i, 2, 2, mark);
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
