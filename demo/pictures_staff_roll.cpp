// The staff roll's pictures: the ending pictures "PE_06", "PE_07" and "PE_10" to "PE_14", which
// stand in the right half of the screen, and the sixteen staff pages "pstaffa" to "pstaffp",
// each 320 by 480. The pages' letters come from the kit's small pixel font.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "picture_kit.h"
#include "screen_pictures.h"

namespace demo {

namespace {

constexpr int half_width = 320;
constexpr int height = 480;

// --- Staff pages -------------------------------------------------------------------------------

struct Page {
    const char* role;
    std::vector<const char*> names;
};

const Page pages[16] = {
    {"", {}},  // the title page, drawn apart
    {"PLANNING", {"AOI MORI"}},
    {"SCENARIO", {"KEN TAKANO", "YUKI SORA"}},
    {"SCRIPT", {"HANA KIDO"}},
    {"CHARACTERS", {"RIN ASAMI"}},
    {"BACKGROUNDS", {"TARO UMINO"}},
    {"COLOURING", {"MIO HAYASE", "SAKI NODA"}},
    {"MUSIC", {"JIN KAWASE"}},
    {"SOUND", {"NAO FUJI"}},
    {"PROGRAM", {"SHO ITO"}},
    {"OPENING", {"EMI KUDO"}},
    {"TESTING", {"THE MIRUNE TEAM"}},
    {"SPECIAL THANKS", {"EVERY READER"}},
    {"PRODUCER", {"GEN OKA"}},
    {"DIRECTOR", {"KAI MINE"}},
    {"", {}},  // the last page, drawn apart
};

constexpr Colour gold{250, 210, 120};
constexpr Colour pale{235, 238, 250};
constexpr Colour dim{120, 110, 170};

// Black, so that a page meets the black half or the black bands beside it without a seam, with
// a few faint stars, different on every page.
RgbImage page_backdrop(int page) {
    RgbImage im(half_width, height);
    std::uint32_t seed = 2024u + 97u * std::uint32_t(page);
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = 12 + int((seed >> 8) % (half_width - 24));
        seed = seed * 1103515245u + 12345u;
        const int y = 12 + int((seed >> 8) % (height - 24));
        const int b = 60 + int((seed >> 20) % 90);
        put(im, x, y, Colour{b, b, std::min(255, b + 30)});
    }
    return im;
}

// Sixteen small dots near the bottom, the page's own lit.
void page_marks(RgbImage& im, int page) {
    for (int i = 0; i < 16; ++i) {
        const int x = half_width / 2 - 16 * 8 / 2 + 8 * i + 2;
        rect(im, x, 448, 4, 4, i == page ? gold : Colour{50, 46, 80});
    }
}

void ornament(RgbImage& im, int y) {
    for (int x = 60; x < half_width - 60; ++x) {
        const double t = std::abs(x - half_width / 2.0) / (half_width / 2.0 - 60);
        put(im, x, y, mix(gold, Colour{20, 16, 40}, t));
    }
    ellipse(im, half_width / 2.0, y, 3, 3, gold);
}

RgbImage staff_page(int page) {
    RgbImage im = page_backdrop(page);
    const int cx = half_width / 2;
    if (page == 0) {
        draw_text(im, "MIRUNE", cx, 170, 7, pale);
        ornament(im, 236);
        draw_text(im, "STAFF", cx, 260, 3, gold);
    } else if (page == 15) {
        draw_text(im, "THANK YOU", cx, 160, 4, pale);
        draw_text(im, "FOR PLAYING", cx, 204, 3, pale);
        ornament(im, 250);
        draw_text(im, "THE END", cx, 276, 3, gold);
    } else {
        const Page& p = pages[page];
        const int role_scale = text_width(p.role, 3) <= half_width - 24 ? 3 : 2;
        const int block = 7 * role_scale + 30 + 40 * int(p.names.size());
        int y = 220 - block / 2;
        draw_text(im, p.role, cx, y, role_scale, gold);
        y += 7 * role_scale + 12;
        ornament(im, y);
        y += 18;
        for (const char* name : p.names) {
            draw_text(im, name, cx, y, 2, pale);
            y += 40;
        }
    }
    draw_text(im, std::string(1, char('A' + page)), cx, 424, 1, dim);
    page_marks(im, page);
    return im;
}

// --- Ending pictures ---------------------------------------------------------------------------

struct Ending {
    int number;
    Colour sky_top, sky_bottom;  // the sky from the top of the picture to the horizon
    Colour light;                // the sun or the moon
    double light_y;              // its height, 0 at the top
    Colour far_hills, near_hills;
    bool stars;
};

const Ending endings[] = {
    {6,
     {90, 110, 190},
     {250, 180, 170},
     {255, 240, 200},
     300,
     {120, 100, 150},
     {50, 40, 80},
     false},
    {7, {60, 140, 230}, {190, 225, 250}, {255, 255, 230}, 90, {90, 150, 120}, {40, 100, 70}, false},
    {10, {70, 40, 120}, {250, 150, 80}, {255, 210, 120}, 260, {110, 60, 90}, {40, 20, 50}, false},
    {11, {8, 10, 40}, {40, 50, 110}, {240, 240, 210}, 110, {30, 35, 70}, {12, 14, 36}, true},
    {12, {80, 90, 110}, {170, 180, 195}, {220, 225, 235}, 150, {90, 100, 115}, {55, 62, 75}, false},
    {13,
     {150, 200, 240},
     {235, 245, 220},
     {255, 250, 220},
     120,
     {140, 200, 130},
     {80, 150, 90},
     false},
    {14,
     {150, 170, 210},
     {235, 240, 250},
     {250, 250, 255},
     140,
     {210, 220, 235},
     {170, 185, 210},
     false},
};

double hill(double x, double phase, double base, double amplitude) {
    return base -
           amplitude * (0.6 * std::sin(x / 47.0 + phase) + 0.4 * std::sin(x / 19.0 + 2 * phase));
}

RgbImage ending_picture(const Ending& end) {
    RgbImage im(half_width, height);
    constexpr double horizon = 330;
    fill(im,
         [&](int, int y) { return mix(end.sky_top, end.sky_bottom, std::min(1.0, y / horizon)); });
    if (end.stars) {
        std::uint32_t seed = 77u;
        for (int i = 0; i < 90; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int x = int((seed >> 8) % half_width);
            seed = seed * 1103515245u + 12345u;
            const int y = int((seed >> 8) % 280);
            put(im, x, y, Colour{230, 230, 255});
        }
    }
    // The light with a soft halo.
    constexpr double light_x = 200, halo = 70;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < half_width; ++x) {
            const double d = std::hypot(x - light_x, y - end.light_y);
            if (d >= halo) continue;
            const std::uint8_t* p = im.pixel(x, y);
            const double t = (1 - d / halo) * (1 - d / halo) * 0.6;
            put(im, x, y, mix(Colour{p[0], p[1], p[2]}, end.light, t));
        }
    ellipse(im, light_x, end.light_y, 26, 26, end.light);
    // Two rows of hills, then the ground.
    for (int x = 0; x < half_width; ++x) {
        const int far_top = int(hill(x, end.number, 350, 26));
        const int near_top = int(hill(x + 200, end.number * 0.7, 400, 22));
        for (int y = far_top; y < height; ++y) put(im, x, y, end.far_hills);
        for (int y = near_top; y < height; ++y)
            put(im, x, y, mix(end.near_hills, Colour{0, 0, 0}, (y - near_top) / 260.0));
    }
    // A figure on the near hill, looking at the light.
    const int fx = 110, fy = int(hill(fx + 200, end.number * 0.7, 400, 22));
    const Colour figure = mix(end.near_hills, Colour{0, 0, 0}, 0.6);
    ellipse(im, fx, fy - 44, 7, 8, figure);
    for (int y = fy - 36; y < fy; ++y) {
        const int half = 4 + (y - (fy - 36)) / 4;
        rect(im, fx - half, y, 2 * half, 1, figure);
    }
    draw_text(im, "ENDING " + std::to_string(end.number), half_width / 2, 452, 2,
              mix(end.light, Colour{255, 255, 255}, 0.5));
    return im;
}

}  // namespace

bool make_staff_roll_pictures(const std::filesystem::path& dir) {
    bool ok = true;
    for (const Ending& end : endings) {
        char name[8];
        std::snprintf(name, sizeof name, "PE_%02d", end.number);
        RgbImage picture = ending_picture(end);
        draw_ending_people(end.number, picture);  // the story's girls (demo/pictures_story.cpp)
        ok = save(dir, name, picture, true) && ok;
    }
    for (int page = 0; page < 16; ++page)
        ok = save(dir, std::string("pstaff") + char('a' + page), staff_page(page), false) && ok;
    return ok;
}

}  // namespace demo
