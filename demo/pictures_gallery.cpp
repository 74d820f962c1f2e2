// The gallery's pictures: the room "PArtRoom", the parts sheet "PArtWork", the music titles
// "PArtMt", the ten pages "PArtP0" to "PArtP9" with their small pictures at the places of the
// cells, and every full-size picture the gallery names except the endings' "PE_..." (the staff
// roll's generator draws those). The scenes are simple shapes, each made distinct by its name.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "picture_kit.h"
#include "screen_pictures.h"

namespace demo {

namespace {

// The gallery's pictures by number, 20 to a page; empty strings are empty cells.
constexpr std::array<const char*, 200> gallery_names = {
    "111-101", "123-101", "123-102", "123-105", "134-101", "134-212", "144-102", "144-251",
    "144-301", "144-302", "144-303", "144-304", "144-305", "144-306", "144-307", "144-308",
    "144-309", "162-151", "162-201", "162-202", "162-203", "162-204", "162-205", "162-206",
    "172-201", "172-202", "172-203", "172-204", "172-205", "172-206", "173-202", "",
    "",        "",        "",        "",        "",        "",        "",        "",
    "220-101", "242-101", "242-102", "242-103", "242-104", "242-105", "242-106", "251-101",
    "251-102", "251-103", "251-104", "252-201", "252-202", "252-203", "252-204", "252-205",
    "252-206", "252-207", "252-208", "252-209", "260-201", "260-202", "260-203", "262-201",
    "281-151", "281-201", "281-202", "281-203", "281-204", "281-205", "281-206", "282-101",
    "",        "",        "",        "",        "",        "",        "",        "",
    "310-152", "310-161", "342-301", "342-351", "342-352", "342-353", "342-354", "342-355",
    "342-451", "342-452", "351-301", "351-201", "351-202", "351-203", "351-204", "351-205",
    "351-206", "351-801", "351-802", "351-803", "351-804", "352-901", "352-902", "352-903",
    "352-904", "352-905", "352-906", "361-201", "361-301", "361-302", "361-303", "361-304",
    "361-305", "361-306", "361-307", "361-308", "361-401", "",        "",        "",
    "PE_06",   "PE_07",   "PE_10",   "PE_11",   "PE_12",   "PE_13",   "PE_14",   "400-101",
    "400-102", "400-103", "400-104", "",        "",        "",        "",        "",
    "",        "",        "",        "",        "122-201", "123-103", "123-104", "134-102",
    "134-103", "134-211", "134-221", "134-222", "135-101", "135-102", "171-101", "171-102",
    "172-101", "172-103", "172-112", "173-101", "173-201", "221-101", "231-101", "242-107",
    "243-101", "260-151", "310-151", "310-162", "332-301", "333-201", "340-301", "342-201",
    "351-501", "352-301", "361-30A", "361-30C", "H_01",    "H_02",    "H_03",    "H_04",
    "H_05",    "H_06",    "H_07",    "H_08",    "H_09",    "H_10",    "H_11",    "H_12",
    "H_13",    "H_14",    "H_15",    "H_16",    "H_17",    "H_18",    "H_19",    "",
    "",        "",        "",        "",        "",        "",        "",        "",
};

// A cell's small picture is the full picture at an eighth of its size; the page picture
// around it is the room, so that the gallery may copy a little more than the small picture.
constexpr int small_w = 80, small_h = 60;
int cell_x(int slot) {
    return 120 + 100 * (slot % 5);
}
int cell_y(int slot) {
    return 100 + 80 * (slot / 5);
}

// --- Small drawing helpers ------------------------------------------------------------------

Colour hsv(double h, double s, double v) {
    h = std::fmod(h, 1.0) * 6.0;
    const int i = int(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
        case 1:
            r = q;
            g = v;
            b = p;
            break;
        case 2:
            r = p;
            g = v;
            b = t;
            break;
        case 3:
            r = p;
            g = q;
            b = v;
            break;
        case 4:
            r = t;
            g = p;
            b = v;
            break;
        case 5:
            r = v;
            g = p;
            b = q;
            break;
        default:
            break;
    }
    return Colour{int(r * 255), int(g * 255), int(b * 255)};
}

// The segments a b c d e f g (top, top right, bottom right, bottom, bottom left, top left,
// middle) of each digit.
constexpr std::array<const char*, 10> segments = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                                  "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

// A digit of seven bars in a w by h box; `shear` moves each row right by that many pixels
// per row below the box's top (for the leaning page strip).
void digit(RgbImage& im, int x, int y, int w, int h, int d, Colour c, int t = 2, double shear = 0) {
    auto bar = [&](int bx, int by, int bw, int bh) {
        for (int yy = by; yy < by + bh; ++yy)
            for (int xx = bx; xx < bx + bw; ++xx) put(im, xx + int(shear * (yy - y)), yy, c);
    };
    const int mid = y + (h - t) / 2;
    for (const char* s = segments[std::size_t(d)]; *s; ++s) switch (*s) {
            case 'a':
                bar(x, y, w, t);
                break;
            case 'b':
                bar(x + w - t, y, t, (h + t) / 2);
                break;
            case 'c':
                bar(x + w - t, mid, t, h - (mid - y));
                break;
            case 'd':
                bar(x, y + h - t, w, t);
                break;
            case 'e':
                bar(x, mid, t, h - (mid - y));
                break;
            case 'f':
                bar(x, y, t, (h + t) / 2);
                break;
            case 'g':
                bar(x, mid, w, t);
                break;
        }
}

void frame_box(RgbImage& im, int x, int y, int w, int h, int t, Colour c) {
    rect(im, x, y, w, t, c);
    rect(im, x, y + h - t, w, t, c);
    rect(im, x, y, t, h, c);
    rect(im, x + w - t, y, t, h, c);
}

void triangle_right(RgbImage& im, int x, int cy, int size, Colour c) {
    for (int i = 0; i < size; ++i) rect(im, x + i, cy - (size - i) / 2, 1, size - i, c);
}

// A music note: a head and a stem with a flag.
void note(RgbImage& im, int x, int y, Colour c) {
    ellipse(im, x + 3, y + 12, 3.5, 2.5, c);
    rect(im, x + 6, y, 1, 12, c);
    rect(im, x + 6, y, 4, 2, c);
}

std::uint32_t name_hash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char ch : name) h = (h ^ std::uint8_t(ch)) * 16777619u;
    return h;
}

// A small deterministic sequence of numbers for one picture.
struct Dice {
    std::uint32_t state;
    double next() {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 65536.0;
    }
};

// --- The full-size story pictures -----------------------------------------------------------

struct Sky {
    Colour top, bottom;
    bool night;
};

Sky sky_of(int time_of_day, double hue) {
    switch (time_of_day) {
        case 0:
            return {hsv(0.58 + hue * 0.05, 0.55, 0.85), Colour{225, 240, 255}, false};
        case 1:
            return {Colour{70, 60, 140}, hsv(0.04 + hue * 0.05, 0.55, 1.0), false};
        default:
            return {Colour{8, 10, 40}, Colour{40, 50, 100}, true};
    }
}

// A girl of the story, seen from the front: skirt, head, hair and eyes.
void figure(RgbImage& im, double cx, double base, double scale, Colour dress, Colour hair) {
    ellipse(im, cx, base - 90 * scale, 48 * scale, 95 * scale, dress);
    ellipse(im, cx, base - 205 * scale, 36 * scale, 40 * scale, hair);
    ellipse(im, cx, base - 198 * scale, 27 * scale, 30 * scale, Colour{255, 225, 200});
    ellipse(im, cx, base - 222 * scale, 28 * scale, 12 * scale, hair);  // the fringe
    ellipse(im, cx - 10 * scale, base - 200 * scale, 3.5 * scale, 5 * scale, Colour{60, 40, 90});
    ellipse(im, cx + 10 * scale, base - 200 * scale, 3.5 * scale, 5 * scale, Colour{60, 40, 90});
    rect(im, int(cx - 5 * scale), int(base - 182 * scale), int(10 * scale) + 1, 2,
         Colour{200, 90, 90});
}

void stars(RgbImage& im, Dice& dice, int below) {
    for (int i = 0; i < 120; ++i) {
        const int x = int(dice.next() * 640), y = int(dice.next() * below);
        put(im, x, y, Colour{255, 255, 230});
        if (i % 7 == 0) put(im, x + 1, y, Colour{200, 200, 255});
    }
}

void interior(RgbImage& im, Dice& dice, const Sky& sky, double hue) {
    const Colour wall = hsv(hue, 0.25, sky.night ? 0.45 : 0.9);
    fill(im, [&](int x, int y) {
        if (y > 340)
            return mix(hsv(hue + 0.08, 0.4, 0.55), hsv(hue + 0.08, 0.5, 0.35), (y - 340) / 140.0);
        return mix(wall, hsv(hue, 0.3, sky.night ? 0.3 : 0.7), y / 340.0 + 0.02 * ((x / 40) % 2));
    });
    const int wx = 60 + int(dice.next() * 300);
    for (int y = 60; y < 240; ++y)
        rect(im, wx, y, 200, 1, mix(sky.top, sky.bottom, (y - 60) / 180.0));
    frame_box(im, wx - 4, 56, 208, 188, 6, Colour{110, 80, 60});
    rect(im, wx + 98, 56, 6, 188, Colour{110, 80, 60});
    rect(im, 440 - wx / 3, 290, 160, 70, hsv(hue + 0.5, 0.35, 0.6));  // a desk or a bed
    rect(im, 450 - wx / 3, 360, 12, 60, Colour{90, 60, 40});
}

void landscape(RgbImage& im, Dice& dice, const Sky& sky, double hue, int kind) {
    const double phase = dice.next() * 6.28, wave = 40 + dice.next() * 60;
    fill(im, [&](int x, int y) {
        Colour c = mix(sky.top, sky.bottom, y / 330.0);
        const double hill = 300 + 26 * std::sin(x / wave + phase);
        if (kind == 2) {  // the sea, then a beach
            if (y > 280) c = mix(Colour{30, 90, 160}, Colour{20, 50, 110}, (y - 280) / 200.0);
            if (y > 280 && (y + x / 9) % 17 == 0) c = Colour{180, 210, 240};
            if (y > 400 + 12 * std::sin(x / 50.0)) c = Colour{230, 210, 160};
        } else if (y > hill) {
            c = mix(hsv(0.3 + hue * 0.1, 0.6, sky.night ? 0.25 : 0.55), hsv(0.3, 0.7, 0.2),
                    (y - hill) / 180.0);
        }
        return c;
    });
    if (sky.night) {
        stars(im, dice, 260);
        ellipse(im, 100 + dice.next() * 440, 90, 26, 26, Colour{250, 250, 220});
    } else {
        ellipse(im, 100 + dice.next() * 440, 80 + dice.next() * 60, 34, 34, Colour{255, 240, 190});
    }
    if (kind == 3) {  // a town: houses with windows lit at night
        for (int b = 0; b < 9; ++b) {
            const int bx = b * 72 + int(dice.next() * 20), bh = 70 + int(dice.next() * 120);
            const Colour body = hsv(hue + 0.1 * b, 0.2, sky.night ? 0.25 : 0.7);
            rect(im, bx, 330 - bh, 60, bh + 150, body);
            for (int wy = 340 - bh; wy < 320; wy += 22)
                for (int wx = bx + 8; wx < bx + 52; wx += 16)
                    rect(im, wx, wy, 8, 10,
                         sky.night && dice.next() < 0.6 ? Colour{255, 220, 120}
                                                        : Colour{60, 70, 90});
        }
    }
    if (kind == 4) {  // a park: trees on the hill
        for (int t = 0; t < 7; ++t) {
            const double tx = 40 + t * 90 + dice.next() * 40;
            rect(im, int(tx) - 5, 280, 10, 70, Colour{90, 60, 40});
            ellipse(im, tx, 260, 38, 48,
                    hsv(0.28 + 0.05 * dice.next(), 0.6, sky.night ? 0.3 : 0.6));
        }
    }
}

// A close look at one girl: her face fills the picture.
void portrait(RgbImage& im, Dice& dice, double hue) {
    const Colour back = hsv(hue, 0.3, 0.95), back2 = hsv(hue + 0.1, 0.5, 0.7);
    fill(im, [&](int x, int y) { return mix(back, back2, (x + y) / 1120.0); });
    for (int i = 0; i < 18; ++i)
        ellipse(im, dice.next() * 640, dice.next() * 480, 12, 12, hsv(hue + 0.5, 0.2, 1.0));
    const Colour hair = hsv(dice.next(), 0.5, 0.35 + 0.4 * dice.next());
    const double cx = 250 + dice.next() * 140;
    ellipse(im, cx, 470, 210, 120, hsv(hue + 0.4, 0.45, 0.8));
    ellipse(im, cx, 230, 170, 190, hair);
    ellipse(im, cx, 250, 130, 150, Colour{255, 228, 205});
    ellipse(im, cx, 135, 136, 58, hair);  // the fringe
    const Colour eye = hsv(dice.next(), 0.6, 0.5);
    for (int side : {-1, 1}) {
        ellipse(im, cx + side * 50, 250, 22, 30, Colour{255, 255, 255});
        ellipse(im, cx + side * 50, 254, 15, 22, eye);
        ellipse(im, cx + side * 50, 248, 5, 6, Colour{255, 255, 255});
        ellipse(im, cx + side * 78, 300, 18, 8, Colour{255, 180, 180});
    }
    rect(im, int(cx) - 14, 330, 28, 4, Colour{210, 90, 100});
}

// A summer festival at night: lanterns and fireworks.
void festival(RgbImage& im, Dice& dice, double hue) {
    fill(im, [](int, int y) { return mix(Colour{5, 5, 30}, Colour{40, 30, 80}, y / 480.0); });
    stars(im, dice, 300);
    for (int f = 0; f < 3; ++f) {
        const double fx = 100 + dice.next() * 440, fy = 80 + dice.next() * 120;
        const Colour c = hsv(hue + 0.3 * f, 0.7, 1.0);
        for (int ray = 0; ray < 24; ++ray)
            for (int r = 20; r < 80; r += 8)
                ellipse(im, fx + r * std::cos(ray * 0.2618), fy + r * std::sin(ray * 0.2618), 2, 2,
                        c);
    }
    rect(im, 0, 330, 640, 4, Colour{60, 30, 20});
    for (int l = 0; l < 10; ++l)
        ellipse(im, 32 + 64 * l, 350, 14, 18, hsv(0.02 + 0.03 * (l % 3), 0.8, 1.0));
}

RgbImage story_picture(std::string_view name) {
    RgbImage im(640, 480);
    Dice dice{name_hash(name)};
    const double hue = dice.next();
    if (name.substr(0, 2) == "H_") {
        portrait(im, dice, hue);
        return im;
    }
    if (name.substr(0, 3) == "400") {
        festival(im, dice, hue);
        figure(im, 200 + dice.next() * 240, 480, 1.0, hsv(hue, 0.5, 0.9), Colour{60, 40, 30});
        return im;
    }
    const int kind = int(dice.next() * 5), time_of_day = int(dice.next() * 3);
    const Sky sky = sky_of(time_of_day, hue);
    if (kind == 0) {
        interior(im, dice, sky, hue);
    } else {
        landscape(im, dice, sky, hue, kind);
    }
    // One or two girls of the story; the chapter (the name's first digit) picks how many.
    const int girls = name[0] == '2' ? 2 : 1;
    for (int g = 0; g < girls; ++g)
        figure(im, 160 + 320 * g + dice.next() * 120 - 60, 480, 0.9 + 0.4 * dice.next(),
               hsv(dice.next(), 0.5, 0.9), hsv(dice.next(), 0.5, 0.3 + 0.4 * dice.next()));
    return im;
}

// The small picture of a cell: the mean colour of each 8 by 8 block of the full picture.
void put_small_picture(RgbImage& page, int slot, const RgbImage& full) {
    for (int ty = 0; ty < small_h; ++ty)
        for (int tx = 0; tx < small_w; ++tx) {
            int r = 0, g = 0, b = 0;
            for (int y = 8 * ty; y < 8 * ty + 8; ++y)
                for (int x = 8 * tx; x < 8 * tx + 8; ++x) {
                    const std::uint8_t* p = full.pixel(x, y);
                    r += p[0], g += p[1], b += p[2];
                }
            put(page, cell_x(slot) + tx, cell_y(slot) + ty, Colour{r / 64, g / 64, b / 64});
        }
}

// An ending's cell: the ending's colours stand in the middle between black bands, as the
// picture is shown.
void put_ending_cell(RgbImage& page, int slot, int ending) {
    const int x = cell_x(slot), y = cell_y(slot);
    rect(page, x, y, small_w, small_h, Colour{0, 0, 0});
    const double hue = ending / 15.0;
    for (int ty = 0; ty < small_h; ++ty)
        rect(page, x + 20, y + ty, 40, 1,
             mix(hsv(hue, 0.5, 0.9), hsv(hue + 0.1, 0.6, 0.4), ty / 60.0));
    ellipse(page, x + 40, y + 20, 7, 7, Colour{255, 240, 200});
}

// --- The room and its parts ---------------------------------------------------------------

const Colour list_back{22, 26, 48};  // the music list, and the glow at its faintest
const Colour glow_full{120, 230, 255};
const Colour panel{40, 34, 60};  // behind the completion digits
const Colour gold{255, 210, 90};
const Colour strip_face{70, 60, 110}, strip_edge{150, 140, 210};

Colour glow_colour(int t) {
    return mix(list_back, glow_full, t / 15.0);
}

// The page strip leans: each 3 rows further down its buttons lie 2 pixels further right (rows
// counted in the pointer's y plus 4, which starts the strip at 425).
int strip_shift(int y) {
    return 2 * ((y + 4 - 425) / 3);
}
constexpr int strip_top = 421, strip_bottom = 466;

// A padlock for the pages that open only when every story picture is seen.
void padlock(RgbImage& im, int x, int y, Colour c) {
    frame_box(im, x + 2, y, 8, 7, 2, c);
    rect(im, x, y + 6, 12, 9, c);
}

// The room; with `open_pages` the buttons of pages 6 to 9 carry their numbers instead of locks
// (the badge of a complete gallery shows them so).
RgbImage room(bool open_pages) {
    RgbImage im(640, 480);
    fill(im, [](int x, int y) {
        const Colour a{92, 70, 120}, b{40, 30, 70};
        Colour c = mix(a, b, y / 480.0);
        if ((x / 16 + y / 16) % 2 == 0) c = mix(c, Colour{0, 0, 0}, 0.06);
        return c;
    });
    // The music switch: on above (a play mark), off below (a square).
    rect(im, 10, 10, 50, 70, Colour{30, 30, 50});
    frame_box(im, 12, 12, 46, 31, 2, Colour{100, 100, 150});
    frame_box(im, 12, 47, 46, 31, 2, Colour{100, 100, 150});
    triangle_right(im, 28, 27, 14, Colour{150, 240, 150});
    rect(im, 28, 56, 14, 14, Colour{240, 150, 150});
    // The music list: twelve rows, the marker's place at the right of each.
    rect(im, 8, 142, 54, 306, Colour{90, 80, 130});
    rect(im, 10, 144, 50, 302, list_back);
    for (int row = 1; row <= 12; ++row) {
        const int top = 122 + 25 * row;
        frame_box(im, 11, top, 48, 23, 1, Colour{70, 80, 120});
        note(im, 14, top + 4, Colour{180, 190, 230});
        if (row >= 10) digit(im, 26, top + 5, 6, 13, 1, Colour{220, 220, 255});
        digit(im, 34, top + 5, 7, 13, row % 10, Colour{220, 220, 255});
    }
    // The music title's frame.
    frame_box(im, 81, 21, 388, 38, 4, Colour{150, 130, 200});
    rect(im, 85, 25, 380, 30, Colour{30, 26, 50});
    // The exit button: a door with an arrow going out.
    rect(im, 532, 8, 96, 46, Colour{120, 60, 70});
    frame_box(im, 532, 8, 96, 46, 3, Colour{230, 170, 170});
    rect(im, 550, 16, 22, 32, Colour{60, 30, 30});
    rect(im, 578, 30, 24, 4, Colour{255, 230, 230});
    triangle_right(im, 600, 32, 12, Colour{255, 230, 230});
    // The twenty empty places.
    for (int slot = 0; slot < 20; ++slot) {
        const int x = cell_x(slot), y = cell_y(slot);
        rect(im, x - 2, y - 2, small_w + 4, small_h + 4, Colour{20, 16, 30});
        for (int py = 0; py < small_h; ++py)
            rect(im, x, y + py, small_w, 1, mix(Colour{50, 44, 70}, Colour{34, 30, 50}, py / 60.0));
        ellipse(im, x + 40, y + 30, 9, 9, Colour{44, 38, 62});
    }
    // The completion: three digits' places and a per-cent sign.
    rect(im, 100, 434, 80, 38, Colour{110, 100, 160});
    rect(im, 103, 437, 74, 32, panel);
    ellipse(im, 160, 446, 3, 3, gold);
    ellipse(im, 171, 459, 3, 3, gold);
    for (int i = 0; i < 18; ++i) rect(im, 172 - i * 3 / 4 - 5, 443 + i, 2, 1, gold);
    // The page strip: the slide-show button and the ten page buttons, leaning to the left.
    for (int y = strip_top; y < strip_bottom; ++y) {
        const int s = strip_shift(y);
        const bool edge = y == strip_top || y == strip_bottom - 1;
        for (int x = 203 + s; x < 248 + s; ++x)
            put(im, x, y, edge || x < 205 + s || x >= 246 + s ? strip_edge : Colour{110, 70, 90});
        for (int p = 0; p < 10; ++p)
            for (int x = 253 + 35 * p + s; x < 284 + 35 * p + s; ++x)
                put(im, x, y,
                    edge || x < 255 + 35 * p + s || x >= 282 + 35 * p + s ? strip_edge
                                                                          : strip_face);
    }
    const double lean = 2.0 / 3.0;
    auto leaning = [&](int x, int y) { return x + strip_shift(y); };
    triangle_right(im, leaning(218, 436), 443, 16, Colour{255, 230, 240});  // the slide show
    for (int p = 0; p < 10; ++p) {
        const int x = leaning(258 + 35 * p, 432);
        if (p >= 6 && !open_pages) {
            padlock(im, x + 4, 434, Colour{140, 130, 170});
        } else if (p == 9) {
            digit(im, x + 2, 434, 9, 18, 1, Colour{255, 255, 255}, 2, lean);
            digit(im, x + 12, 434, 9, 18, 0, Colour{255, 255, 255}, 2, lean);
        } else {
            digit(im, x + 7, 434, 10, 18, p + 1, Colour{255, 255, 255}, 2, lean);
        }
    }
    return im;
}

RgbImage parts_sheet() {
    RgbImage im(640, 480);
    fill(im, [](int, int) { return Colour{0, 0, 0}; });
    // The highlight frame: bright corners with a thin line between them, around a small
    // picture at (6, 7) of it; its mask clears exactly those pixels.
    rect(im, 0, 74, 92, 74, Colour{255, 255, 255});
    auto frame_pixel = [&](int x, int y, Colour c) {
        put(im, x, y, c);
        put(im, x, 74 + y, Colour{0, 0, 0});
    };
    for (int y = 0; y < 74; ++y)
        for (int x = 0; x < 92; ++x) {
            const bool border = x < 2 || x >= 90 || y < 2 || y >= 72;
            const bool corner = (x < 16 || x >= 76) && (y < 16 || y >= 58) &&
                                (x < 4 || x >= 88 || y < 4 || y >= 70);
            if (corner)
                frame_pixel(x, y, mix(gold, Colour{255, 255, 230}, (x + y) / 166.0));
            else if (border)
                frame_pixel(x, y, Colour{255, 170, 80});
        }
    // The glow: a ring around the switch's half, in sixteen strengths.
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool ring = x < 4 || x >= 46 || y < 4 || y >= 31;
            put(im, 190 + x, y, ring ? Colour{255, 255, 255} : Colour{0, 0, 0});
        }
    for (int t = 0; t < 16; ++t) rect(im, 240 + 50 * (t % 8), 35 * (t / 8), 50, 35, glow_colour(t));
    // The digits on the completion panel's colour.
    for (int d = 0; d < 10; ++d) {
        rect(im, 300 + 15 * d, 450, 15, 25, panel);
        digit(im, 302 + 15 * d, 452, 11, 21, d, gold, 3);
    }
    // The page marker: a star that turns and pulses over sixteen frames; the masks clear it.
    rect(im, 0, 440, 256, 16, Colour{255, 255, 255});
    for (int f = 0; f < 16; ++f) {
        const double turn = f * 3.14159 / 16, size = 3.5 + 2 * std::sin(f * 3.14159 / 8);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const double dx = x - 7.5, dy = y - 9.5;  // low in its square, off the cells above
                const double u = dx * std::cos(turn) + dy * std::sin(turn);
                const double v = -dx * std::sin(turn) + dy * std::cos(turn);
                if (std::abs(u) * std::abs(v) < 2.5 && std::abs(u) + std::abs(v) < size + 2) {
                    put(im, 16 * f + x, 440 + y, Colour{0, 0, 0});
                    put(im, 16 * f + x, 460 + y,
                        mix(Colour{255, 255, 255}, gold, (std::abs(u) + std::abs(v)) / 9.0));
                }
            }
    }
    // The badge of a complete gallery: the strip with pages 6 to 9 open, and a golden band.
    const RgbImage open_room = room(true);
    for (int y = 424; y < 479; ++y)
        for (int x = 465; x < 640; ++x) {
            const std::uint8_t* p = open_room.pixel(x, y);
            put(im, x, y, Colour{p[0], p[1], p[2]});
        }
    rect(im, 470, 468, 165, 9, mix(gold, Colour{120, 80, 20}, 0.3));
    for (int s = 0; s < 9; ++s) ellipse(im, 480 + 18.5 * s, 472.5, 3, 3, Colour{255, 250, 210});
    return im;
}

RgbImage music_titles() {
    RgbImage im(380, 360);
    for (int row = 1; row <= 12; ++row) {
        const int top = 30 * (row - 1);
        const Colour a = hsv(row / 12.0, 0.5, 0.5), b = hsv(row / 12.0 + 0.1, 0.6, 0.25);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 380; ++x) put(im, x, top + y, mix(a, b, x / 380.0));
        note(im, 8, top + 8, Colour{255, 255, 255});
        if (row >= 10) digit(im, 24, top + 6, 9, 18, 1, Colour{255, 255, 255});
        digit(im, 36, top + 6, 9, 18, row % 10, Colour{255, 255, 255});
        // The tune's own wave, a different number of swings for each.
        for (int x = 60; x < 372; ++x)
            put(im, x, top + 15 + int(9 * std::sin((x - 60) * row * 0.02)), Colour{255, 240, 200});
    }
    return im;
}

}  // namespace

bool make_gallery_pictures(const std::filesystem::path& dir) {
    bool ok = save(dir, "PArtRoom", room(false), false);
    ok = save(dir, "PArtWork", parts_sheet(), false) && ok;
    ok = save(dir, "PArtMt", music_titles(), false) && ok;
    for (int page = 0; page < 10; ++page) {
        RgbImage sheet = room(false);
        for (int slot = 0; slot < 20; ++slot) {
            const std::string name = gallery_names[std::size_t(20 * page + slot)];
            if (name.empty()) continue;
            if (name.substr(0, 2) == "PE") {
                put_ending_cell(sheet, slot, std::stoi(name.substr(3)));
                continue;
            }
            RgbImage full;
            if (!draw_story_moment(name, full))
                full = story_picture(name);  // the story's own moments first
            put_small_picture(sheet, slot, full);
            ok = save(dir, name, full, false) && ok;
        }
        ok = save(dir, "PArtP" + std::to_string(page), sheet, false) && ok;
    }
    return ok;
}

}  // namespace demo
