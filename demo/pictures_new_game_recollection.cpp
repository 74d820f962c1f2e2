// The pictures of the new-game selection and of the recollection menu.
//
// New game: "pclass" (640 by 480) with the three subject cards and the back button where the
// screen tests the pointer, and "pclasswk" (172 by 390), the three cards highlighted, stacked
// from the top in the order of the subjects.
//
// Recollection: "pvideo" (640 by 480), the menu background with the preview box, the list's
// empty slots and the back button; "pvideowk" (488 by 425), the seventeen list rows of 25
// pixels, normal on the left half and highlighted on the right; "pvideop1" (640 by 480), the
// previews of scenes 0 to 15 in a 4 by 4 grid of 160 by 120; "pvideop2" (160 by 120), the
// preview of scene 16.

#include <array>
#include <cmath>

#include "picture_kit.h"
#include "screen_pictures.h"

namespace demo {

namespace {

// --- Shapes of this file ------------------------------------------------------------------------

void frame(RgbImage& im, int x, int y, int w, int h, int t, Colour c) {
    rect(im, x, y, w, t, c);
    rect(im, x, y + h - t, w, t, c);
    rect(im, x, y, t, h, c);
    rect(im, x + w - t, y, t, h, c);
}

// A seven-segment digit, 8 by 13 pixels, top-left at (x, y).
void digit(RgbImage& im, int x, int y, int d, Colour c) {
    // Segments a b c d e f g, as bits of each digit's pattern.
    constexpr std::array<int, 10> patterns{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                           0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const int p = patterns[std::size_t(d)];
    if (p & 0x01) rect(im, x + 1, y, 6, 2, c);       // a
    if (p & 0x02) rect(im, x + 6, y + 1, 2, 5, c);   // b
    if (p & 0x04) rect(im, x + 6, y + 7, 2, 5, c);   // c
    if (p & 0x08) rect(im, x + 1, y + 11, 6, 2, c);  // d
    if (p & 0x10) rect(im, x, y + 7, 2, 5, c);       // e
    if (p & 0x20) rect(im, x, y + 1, 2, 5, c);       // f
    if (p & 0x40) rect(im, x + 1, y + 6, 6, 1, c);   // g
}

void number(RgbImage& im, int x, int y, int n, Colour c) {
    if (n >= 10) {
        digit(im, x, y, n / 10, c);
        x += 11;
    }
    digit(im, x, y, n % 10, c);
}

// A left-pointing arrow in a w by h button.
void back_button(RgbImage& im, int x, int y, int w, int h, Colour face, Colour mark) {
    rect(im, x, y, w, h, mix(face, Colour{0, 0, 0}, 0.4));
    rect(im, x + 2, y + 2, w - 4, h - 4, face);
    const int cy = y + h / 2;
    for (int i = 0; i < h / 3; ++i) rect(im, x + w / 4 + i, cy - i, 1, 2 * i + 1, mark);
    rect(im, x + w / 4 + h / 3, cy - h / 10, w / 2 - h / 6, 2 * (h / 10) + 1, mark);
}

// --- New game ---------------------------------------------------------------------------------

constexpr int card_w = 172;
constexpr int card_h = 130;

struct Subject {
    int x, y;  // where the card stands in "pclass"
    Colour tint;
};
constexpr std::array<Subject, 3> subjects{{
    {160, 20, {230, 110, 80}},   // 体育: a ball on a track
    {90, 175, {120, 100, 220}},  // 美術: a palette
    {20, 330, {70, 170, 90}},    // 生物: a leaf
}};

// Subject k's card at (x, y), in its normal or highlighted look.
void subject_card(RgbImage& im, int x, int y, int k, bool highlighted) {
    const Colour tint = subjects[std::size_t(k)].tint;
    const Colour paper = highlighted ? Colour{255, 250, 225} : Colour{235, 230, 215};
    const Colour edge = highlighted ? Colour{255, 210, 60} : mix(tint, Colour{0, 0, 0}, 0.3);
    rect(im, x, y, card_w, card_h, edge);
    for (int yy = 0; yy < card_h - 8; ++yy)
        for (int xx = 0; xx < card_w - 8; ++xx)
            put(im, x + 4 + xx, y + 4 + yy,
                mix(paper, tint, highlighted ? 0.1 : 0.25 * yy / card_h));
    rect(im, x + 4, y + 4, card_w - 8, 18, highlighted ? tint : mix(tint, paper, 0.4));
    const double cx = x + card_w / 2.0, cy = y + 76;
    if (k == 0) {  // a ball over running lanes
        for (int lane = 0; lane < 3; ++lane)
            rect(im, x + 14, y + 96 + 8 * lane, card_w - 28, 2, Colour{200, 120, 90});
        ellipse(im, cx, cy - 8, 26, 26, Colour{250, 250, 250});
        ellipse(im, cx, cy - 8, 26, 3, Colour{60, 60, 60});
        rect(im, int(cx) - 1, int(cy) - 34, 3, 52, Colour{60, 60, 60});
    } else if (k == 1) {  // a palette with its paints
        ellipse(im, cx, cy, 50, 34, Colour{215, 175, 120});
        ellipse(im, cx + 26, cy + 12, 8, 7, paper);
        const std::array<Colour, 5> paints{
            {{220, 50, 50}, {250, 200, 40}, {60, 160, 70}, {50, 90, 220}, {160, 60, 180}}};
        for (int i = 0; i < 5; ++i)
            ellipse(im, cx - 32 + 14 * i, cy - 14 + 6 * std::abs(i - 2), 6, 6,
                    paints[std::size_t(i)]);
    } else {  // a leaf with its veins
        ellipse(im, cx, cy, 50, 26, Colour{70, 160, 70});
        rect(im, int(cx) - 50, int(cy), 100, 2, Colour{40, 110, 40});
        for (int i = -2; i <= 2; ++i)
            for (int t = 0; t < 16; ++t) {
                put(im, int(cx) + 18 * i + t, int(cy) - t, Colour{40, 110, 40});
                put(im, int(cx) + 18 * i + t, int(cy) + t, Colour{40, 110, 40});
            }
    }
    if (highlighted) frame(im, x + 1, y + 1, card_w - 2, card_h - 2, 2, Colour{255, 255, 255});
}

RgbImage pclass() {
    RgbImage im(640, 480);
    fill(im, [](int x, int y) {
        // A chalkboard green wall over a wooden floor.
        if (y > 420) return mix(Colour{150, 100, 60}, Colour{100, 65, 40}, (y - 420) / 60.0);
        return mix(Colour{40, 90, 70}, Colour{25, 60, 50}, (x + y) / 1100.0);
    });
    // Chalk doodles on the right: a sun, a bar chart and a few lines of "writing".
    const Colour chalk{220, 230, 220};
    frame(im, 380, 40, 240, 360, 6, Colour{140, 100, 60});
    ellipse(im, 560, 100, 22, 22, chalk);
    ellipse(im, 560, 100, 18, 18, Colour{35, 80, 62});
    for (int bar = 0; bar < 4; ++bar)
        rect(im, 410 + 30 * bar, 330 - 35 * bar, 18, 40 + 35 * bar, chalk);
    for (int line = 0; line < 4; ++line) rect(im, 410, 80 + 22 * line, 100 - 15 * line, 3, chalk);
    for (int k = 0; k < 3; ++k)
        subject_card(im, subjects[std::size_t(k)].x, subjects[std::size_t(k)].y, k, false);
    back_button(im, 20, 16, 80, 40, Colour{200, 190, 160}, Colour{70, 50, 40});
    return im;
}

RgbImage pclasswk() {
    RgbImage im(card_w, 3 * card_h);
    for (int k = 0; k < 3; ++k) subject_card(im, 0, card_h * k, k, true);
    return im;
}

// --- Recollection --------------------------------------------------------------------------

constexpr int scene_count = 17;
constexpr int row_w = 244;
constexpr int row_h = 25;

// The hue of scene i's preview and its row marker.
Colour scene_hue(int i) {
    const double a = i * 0.37;
    return Colour{int(150 + 90 * std::sin(a)), int(150 + 90 * std::sin(a + 2.1)),
                  int(150 + 90 * std::sin(a + 4.2))};
}

RgbImage pvideo() {
    RgbImage im(640, 480);
    fill(im, [](int x, int y) {
        return mix(Colour{20, 20, 45}, Colour{60, 30, 70}, (x * 0.3 + y) / 670.0);
    });
    // A film strip down the left edge.
    rect(im, 14, 0, 30, 480, Colour{15, 15, 20});
    for (int y = 6; y < 480; y += 24) {
        rect(im, 18, y, 6, 10, Colour{180, 170, 150});
        rect(im, 34, y, 6, 10, Colour{180, 170, 150});
    }
    // The preview box's frame, around (70, 130), 160 by 120.
    frame(im, 62, 122, 176, 136, 8, Colour{90, 80, 110});
    frame(im, 66, 126, 168, 128, 2, Colour{200, 190, 220});
    // The list's empty slots: what shows where a scene is not yet available.
    for (int i = 0; i < scene_count; ++i) {
        const int y = row_h + row_h * i;
        rect(im, 322, y + 3, row_w - 4, row_h - 6, Colour{35, 30, 55});
        rect(im, 330, y + 11, 60, 3, Colour{70, 60, 90});
    }
    back_button(im, 110, 370, 80, 30, Colour{150, 130, 190}, Colour{250, 245, 255});
    return im;
}

// Row i of the list: a marker in the scene's hue, its number and a strip that stands for its
// title.
void list_row(RgbImage& im, int x, int y, int i, bool highlighted) {
    const Colour hue = scene_hue(i);
    const Colour base = highlighted ? Colour{250, 235, 160} : Colour{70, 60, 110};
    const Colour ink = highlighted ? Colour{60, 30, 20} : Colour{230, 225, 245};
    for (int yy = 0; yy < row_h; ++yy)
        for (int xx = 0; xx < row_w; ++xx)
            put(im, x + xx, y + yy,
                mix(base, Colour{0, 0, 0}, yy == 0 || yy == row_h - 1 ? 0.5 : 0.1 * xx / row_w));
    ellipse(im, x + 14, y + 12.5, 7, 7, hue);
    number(im, x + 28, y + 6, i + 1, ink);
    rect(im, x + 60, y + 10, 90 + 37 * (i % 3), 4, mix(ink, base, 0.3));
    if (highlighted) frame(im, x, y, row_w, row_h, 2, Colour{255, 170, 40});
}

RgbImage pvideowk() {
    RgbImage im(2 * row_w, row_h * scene_count);
    for (int i = 0; i < scene_count; ++i) {
        list_row(im, 0, row_h * i, i, false);
        list_row(im, row_w, row_h * i, i, true);
    }
    return im;
}

// Scene i's preview, 160 by 120, at (x, y): a sky in its hue over a hill, and its number.
void preview(RgbImage& im, int x, int y, int i) {
    const Colour hue = scene_hue(i);
    RgbImage story;  // the story's own picture of the scene, when it has one
    const bool from_story = draw_scene_preview(i, story);
    for (int yy = 0; yy < 120; ++yy)
        for (int xx = 0; xx < 160; ++xx) {
            Colour c = mix(mix(hue, Colour{20, 20, 60}, 0.5), hue, yy / 120.0);
            const double hill = 85 + 12 * std::sin((xx + 37 * i) / 22.0);
            if (yy > hill) c = mix(Colour{50, 90, 60}, Colour{20, 40, 30}, (yy - hill) / 40.0);
            if (from_story)
                c = Colour{story.pixel(xx, yy)[0], story.pixel(xx, yy)[1], story.pixel(xx, yy)[2]};
            put(im, x + xx, y + yy, c);
        }
    if (!from_story) ellipse(im, x + 30 + 6 * i, y + 34, 13, 13, Colour{255, 245, 210});
    number(im, x + 136, y + 100, i + 1, Colour{255, 255, 255});
    frame(im, x, y, 160, 120, 1, Colour{0, 0, 0});
}

RgbImage pvideop1() {
    RgbImage im(640, 480);
    for (int i = 0; i < 16; ++i) preview(im, 160 * (i % 4), 120 * (i / 4), i);
    return im;
}

RgbImage pvideop2() {
    RgbImage im(160, 120);
    preview(im, 0, 0, 16);
    return im;
}

}  // namespace

bool make_new_game_recollection_pictures(const std::filesystem::path& dir) {
    bool ok = save(dir, "pclass", pclass(), true);
    ok = save(dir, "pclasswk", pclasswk(), false) && ok;
    ok = save(dir, "pvideo", pvideo(), true) && ok;
    ok = save(dir, "pvideowk", pvideowk(), false) && ok;
    ok = save(dir, "pvideop1", pvideop1(), false) && ok;
    ok = save(dir, "pvideop2", pvideop2(), false) && ok;
    return ok;
}

}  // namespace demo
