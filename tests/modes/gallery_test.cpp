// The picture gallery on the headless backend: the room with its completion digits, the pages
// and their cells, the highlight frame, the animation, the slide show, the full-size pictures
// and the music player, checked in the window.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/game_modes.h"
#include "engine/music_requests.h"
#include "engine/music_states.h"
#include "formats/picture_files.h"
#include "modes/gallery.h"
#include "resources/menu_resource.h"
#include "support/engine_harness.h"
#include "support/surface_checks.h"

namespace mirune {
namespace {

using test::EngineHarness;

// --- The pictures' names ---------------------------------------------------------------------

// The name of every cell by number, as the game's pictures are named: ten pages of four rows of
// five; an empty string is an empty cell. The fixture names its files from here, never from the
// gallery's own table, so that a wrong name there shows as a picture that is not found.
// clang-format off
constexpr const char* cell_names[200] = {
    // Page 0
    "111-101", "123-101", "123-102", "123-105", "134-101",
    "134-212", "144-102", "144-251", "144-301", "144-302",
    "144-303", "144-304", "144-305", "144-306", "144-307",
    "144-308", "144-309", "162-151", "162-201", "162-202",
    // Page 1
    "162-203", "162-204", "162-205", "162-206", "172-201",
    "172-202", "172-203", "172-204", "172-205", "172-206",
    "173-202", "", "", "", "",
    "", "", "", "", "",
    // Page 2
    "220-101", "242-101", "242-102", "242-103", "242-104",
    "242-105", "242-106", "251-101", "251-102", "251-103",
    "251-104", "252-201", "252-202", "252-203", "252-204",
    "252-205", "252-206", "252-207", "252-208", "252-209",
    // Page 3
    "260-201", "260-202", "260-203", "262-201", "281-151",
    "281-201", "281-202", "281-203", "281-204", "281-205",
    "281-206", "282-101", "", "", "",
    "", "", "", "", "",
    // Page 4
    "310-152", "310-161", "342-301", "342-351", "342-352",
    "342-353", "342-354", "342-355", "342-451", "342-452",
    "351-301", "351-201", "351-202", "351-203", "351-204",
    "351-205", "351-206", "351-801", "351-802", "351-803",
    // Page 5
    "351-804", "352-901", "352-902", "352-903", "352-904",
    "352-905", "352-906", "361-201", "361-301", "361-302",
    "361-303", "361-304", "361-305", "361-306", "361-307",
    "361-308", "361-401", "", "", "",
    // Page 6
    "PE_06", "PE_07", "PE_10", "PE_11", "PE_12",
    "PE_13", "PE_14", "400-101", "400-102", "400-103",
    "400-104", "", "", "", "",
    "", "", "", "", "",
    // Page 7
    "122-201", "123-103", "123-104", "134-102", "134-103",
    "134-211", "134-221", "134-222", "135-101", "135-102",
    "171-101", "171-102", "172-101", "172-103", "172-112",
    "173-101", "173-201", "221-101", "231-101", "242-107",
    // Page 8
    "243-101", "260-151", "310-151", "310-162", "332-301",
    "333-201", "340-301", "342-201", "351-501", "352-301",
    "361-30A", "361-30C", "H_01", "H_02", "H_03",
    "H_04", "H_05", "H_06", "H_07", "H_08",
    // Page 9
    "H_09", "H_10", "H_11", "H_12", "H_13",
    "H_14", "H_15", "H_16", "H_17", "H_18",
    "H_19", "", "", "", "",
    "", "", "", "", "",
};
// clang-format on

std::string name_of(int n) {
    return cell_names[n];
}
bool named(int n) {
    return cell_names[n][0] != '\0';
}

// --- Fixture pictures (24-bit; the colours reach the 24-bit surfaces unchanged) -----------------

std::uint32_t rgb24(int r, int g, int b) {
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// The room: a pattern of the place everywhere but the music switch, a flat dark colour.
constexpr Rect switch_rect{10, 10, 50, 70};
constexpr std::uint32_t switch_colour = 0x000008;
std::uint32_t room_pixel(int x, int y) {
    if (x >= switch_rect.x && x < switch_rect.x + switch_rect.w && y >= switch_rect.y &&
        y < switch_rect.y + switch_rect.h)
        return switch_colour;
    return rgb24((x * 7) & 0xFF, (y * 3) & 0xFF, 0x5A);
}
// Page p's picture: each pixel tells its page and place.
std::uint32_t page_pixel(int p, int x, int y) {
    return rgb24(0xC0 + 4 * p, x & 0xFF, y & 0xFF);
}
// A full-size picture: one colour for each number.
std::uint32_t picture_colour(int n) {
    return rgb24(n & 0xFF, 0x99, 0x44);
}
constexpr std::uint32_t ending_colour = 0x4080C0;

// The parts sheet.
constexpr std::uint32_t frame_border = 0xFF0000;  // the highlight frame's border ...
constexpr std::uint32_t frame_inner = 0x000080;   // ... and what it ORs onto the picture inside
constexpr std::uint32_t badge_colour = 0xABCDEF;
constexpr std::uint32_t sheet_rest = 0x101010;
std::uint32_t glow_rgb(int t) {
    return rgb24(0xF0, 16 * t, 0x00);
}
std::uint32_t digit_rgb(int d) {
    return rgb24(0x20 + 16 * d, 0x80, 0x40);
}
std::uint32_t marker_rgb(int f) {
    return rgb24(0x40, 0x10 * f, 0xE0);
}
std::uint32_t strip_rgb(int r) {
    return rgb24(16 * r, 0x60, 0xA0);
}

bool in(int x, int y, int x0, int y0, int w, int h) {
    return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
}

std::uint32_t sheet_pixel(int x, int y) {
    const bool border = x < 6 || x >= 86 || (y % 74) < 6 || (y % 74) >= 68;
    if (in(x, y, 0, 0, 92, 74)) return border ? frame_border : frame_inner;
    if (in(x, y, 0, 74, 92, 74)) return border ? 0x000000 : 0xFFFFFF;
    if (in(x, y, 190, 0, 50, 35)) return x < 230 ? 0xFFFFFF : 0x000000;  // the glow's shape
    if (in(x, y, 240, 0, 400, 70)) return glow_rgb((x - 240) / 50 + 8 * (y / 35));
    if (in(x, y, 300, 450, 150, 25)) return digit_rgb((x - 300) / 15);
    if (in(x, y, 0, 440, 256, 16)) return 0x000000;  // the marker's masks
    if (in(x, y, 0, 460, 256, 16)) return marker_rgb(x / 16);
    if (in(x, y, 465, 424, 175, 55)) return badge_colour;
    return sheet_rest;
}

void write_picture(const test::TempDir& dir, const std::string& name, int w, int h,
                   const std::function<std::uint32_t(int, int)>& pixel) {
    RgbImage im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = pixel(x, y);
            std::uint8_t* p = im.pixel(x, y);
            p[0] = std::uint8_t(c >> 16);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c);
        }
    dir.write(name + ".bmp", write_bmp_picture(im));
}

std::uint32_t pixel_at(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.at(x, y);
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// Every pixel of the rectangle is what `expected` says; if not, the first that is not.
::testing::AssertionResult pixels_are(const Surface& s, const Rect& r,
                                      const std::function<std::uint32_t(int, int)>& expected) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (pixel_at(s, x, y) != expected(x, y))
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is 0x" << std::hex << pixel_at(s, x, y)
                       << ", not 0x" << expected(x, y);
    return ::testing::AssertionSuccess();
}
auto room = [](int x, int y) { return room_pixel(x, y); };

// --- Places -------------------------------------------------------------------------------------

Rect cell(int slot) {
    return {120 + 100 * (slot % 5), 100 + 80 * (slot / 5), 95, 75};
}
Rect frame(int slot) {
    return {114 + 100 * (slot % 5), 93 + 80 * (slot / 5), 92, 74};
}
// Client points: the screen tests the pointer's y plus 4.
Point on_cell(int slot) {
    return {cell(slot).x + 40, cell(slot).y + 30 - 4};
}
Point on_page_button(int p) {
    return {251 + 35 * p + 10, 426 - 4};
}
constexpr Point on_slide_button{220, 430 - 4};
Point on_music_row(int row) {
    return {30, 125 + 25 * row + 10 - 4};
}
constexpr Point on_switch_on{30, 20 - 4};
constexpr Point on_switch_off{30, 60 - 4};
constexpr Point on_exit{580, 30 - 4};
constexpr Point away{600, 300};  // a place of the room where nothing is

constexpr Rect hundreds{107, 440, 15, 25}, tens{123, 440, 15, 25}, units{139, 440, 15, 25};
constexpr Rect badge{465, 425, 175,
                     54};  // its first row is the room's own (the sheet keeps the room there)
Rect marker(int p) {
    return {260 + 35 * p, 409, 16, 16};
}
Rect track_marker(int track) {
    return {49, 132 + 25 * track, 6, 12};
}
constexpr Rect glow_on{10, 10, 40, 35}, glow_off{10, 45, 40, 35};

// Story numbers with a name, the first `count` of them.
void see_story_pictures(Engine& e, int count) {
    for (int n = 0; n < 120 && count > 0; ++n)
        if (named(n)) {
            e.cg_seen[std::size_t(n)] = 1;
            --count;
        }
}

// The gallery's room, parts and pages; of the full-size pictures only those a test writes.
struct GalleryRoom : ::testing::Test {
    EngineHarness h{[] {
        HeadlessPlatform::Options o;
        o.start_ms = 1000;
        return o;
    }()};
    Engine& e = h.e();
    HeadlessPlatform& p = h.platform;

    GalleryRoom() {
        h.write_game("*101-10\n");
        write_picture(h.dir, "PArtWork", 640, 480, sheet_pixel);
        write_picture(h.dir, "PArtRoom", 640, 480, room_pixel);
        write_picture(h.dir, "PArtMt", 380, 360, [](int, int y) { return strip_rgb(y / 30 + 1); });
        for (int page = 0; page < 10; ++page)
            write_picture(h.dir, "PArtP" + std::to_string(page), 640, 480,
                          [page](int x, int y) { return page_pixel(page, x, y); });
        EXPECT_TRUE(h.start());
    }

    // The title menu's gallery item: mode 7 from its first step; the first pass builds it all.
    void enter() {
        e.game_mode = mode::gallery;
        e.mode_step = 0;
        h.pass();
    }
    void click(Point at) {
        p.push_click(at.x, at.y);
        h.drain();
    }
    void right_click(Point at) {
        p.push_right_click(at.x, at.y);
        h.drain();
    }
    // The pointer moves, and the screen's next pass sees it there.
    void move(Point at) {
        p.push_move(at.x, at.y);
        h.drain();
        h.pass();
    }
    const Surface& window() const { return e.window_surface; }
    bool no_boxes() const { return p.boxes.empty(); }
    // The names of the pictures that could not be loaded, in order.
    std::vector<std::string> missing_names() const {
        std::vector<std::string> names;
        for (const auto& box : p.boxes) {
            const std::size_t open = box.text.rfind('('), close = box.text.rfind(')');
            names.push_back(box.text.substr(open + 1, close - open - 1));
        }
        return names;
    }
};

// With a few full-size pictures, each of one colour, and an ending picture.
struct Gallery : GalleryRoom {
    Gallery() {
        for (int n : {0, 3, 6, 45, 80, 116, 127, 150})
            write_picture(h.dir, name_of(n), 640, 480, [n](int, int) { return picture_colour(n); });
        write_picture(h.dir, "PE_10", 320, 480, [](int, int) { return ending_colour; });
    }
};

// --- The names -------------------------------------------------------------------------------

TEST(GalleryPictures, EveryNumberHasItsName) {
    for (int n = 0; n < 200; ++n) EXPECT_EQ(gallery_picture_name(n), name_of(n)) << n;
    int story = 0;
    for (int n = 0; n < 120; ++n) story += named(n) ? 1 : 0;
    EXPECT_EQ(story, 100);
    EXPECT_EQ(gallery_picture_name(200), "");
    EXPECT_EQ(gallery_picture_name(-1), "");
}

// Every picture of the ten pages, loaded by the slide show once all are seen: the gallery asks
// for each named picture by its name, in the order of the numbers, and the ending pictures among
// them are shown centred, none skipped.
TEST_F(GalleryRoom, OnceAllAreSeenTheSlideShowLoadsEveryNamedPictureInOrder) {
    for (int n = 120; n <= 126; ++n)
        write_picture(h.dir, name_of(n), 320, 480, [n](int, int) { return picture_colour(n); });
    see_story_pictures(e, 100);
    enter();
    ASSERT_EQ(e.gallery.all_seen, 1);
    right_click(on_slide_button);
    std::vector<std::string> expected_missing;
    for (int n = 0; n < 200; ++n) {
        if (!named(n)) continue;
        SCOPED_TRACE(n);
        ASSERT_EQ(e.mode_step, 4);
        if (n >= 120 && n <= 126) {
            EXPECT_TRUE(pixels_are(window(), {160, 0, 320, 480},
                                   [n](int, int) { return picture_colour(n); }));
            EXPECT_TRUE(pixels_are(window(), {0, 0, 160, 480}, [](int, int) { return 0u; }));
            EXPECT_TRUE(pixels_are(window(), {480, 0, 160, 480}, [](int, int) { return 0u; }));
        } else {
            expected_missing.push_back(name_of(n));
        }
        ASSERT_EQ(missing_names(), expected_missing);
        click(away);
    }
    EXPECT_EQ(e.mode_step, 1) << "past the last named picture the show ends";
}

// --- Entry and the room ---------------------------------------------------------------------

TEST_F(Gallery, EnteringStopsTheMusicWithTheSwitchOffAndRowOneSelected) {
    e.music_track = 5;
    e.music_request = music_request::play_repeating;
    h.run_for(500);
    ASSERT_EQ(p.cd.playing_track(), 5);
    e.gallery.gallery_page = 4;  // what a former visit left
    e.gallery.gallery_music_off = 0;

    enter();
    EXPECT_EQ(e.mode_step, 3);  // room, page and pointer in the first pass
    EXPECT_EQ(e.gallery.gallery_page, 0);
    EXPECT_EQ(e.gallery.gallery_music_off, 1);
    EXPECT_EQ(e.gallery.gallery_track, 1);
    EXPECT_EQ(e.music_request, music_request::stop);
    h.run_for(300);
    EXPECT_FALSE(p.cd.playing());
    // The glow lies on the switch's lower (off) half, the track marker on row 1, the title of
    // track row 1 above the cells.
    EXPECT_TRUE(pixels_are(window(), glow_on, [](int, int) { return switch_colour; }));
    const std::uint32_t glow = pixel_at(window(), glow_off.x, glow_off.y);
    EXPECT_NE(glow, switch_colour);
    EXPECT_TRUE(pixels_are(window(), glow_off, [glow](int, int) { return glow; }));
    EXPECT_TRUE(pixels_are(window(), {50, 45, 10, 35}, [](int, int) { return switch_colour; }))
        << "the glow's mask keeps the switch";
    EXPECT_TRUE(
        pixels_are(window(), track_marker(1), [glow](int, int) { return glow & ~switch_colour; }));
    EXPECT_TRUE(pixels_are(window(), track_marker(2), room));
    EXPECT_TRUE(pixels_are(window(), {85, 25, 380, 30}, [](int, int) { return strip_rgb(1); }));
    EXPECT_TRUE(no_boxes());
}

// With the hundred story pictures the per cent is the number seen: its decimal digits stand in
// the units, tens and hundreds places, a place without a digit keeps the room's picture.
TEST_F(Gallery, CompletionDigitsAndTheBadge) {
    const Rect places[3] = {hundreds, tens, units};
    for (int seen = 0; seen <= 100; ++seen) {
        SCOPED_TRACE(seen);
        e.cg_seen.fill(0);
        see_story_pictures(e, seen);
        enter();
        // Right-aligned in the three places: " 37", "  7".
        const std::string digits = std::to_string(seen);
        const std::string shown = std::string(3 - digits.size(), ' ') + digits;
        for (int place = 0; place < 3; ++place) {
            if (shown[std::size_t(place)] == ' ') {
                EXPECT_TRUE(pixels_are(window(), places[place], room)) << place;
            } else {
                const std::uint32_t colour = digit_rgb(shown[std::size_t(place)] - '0');
                EXPECT_TRUE(pixels_are(window(), places[place], [colour](int, int) {
                    return colour;
                })) << place;
            }
        }
        if (seen == 100) {
            EXPECT_TRUE(pixels_are(window(), badge, [](int, int) { return badge_colour; }));
        } else {
            EXPECT_TRUE(pixels_are(window(), badge, room));
        }
        EXPECT_EQ(e.gallery.all_seen, seen == 100 ? 1 : 0);
    }
}

// Only the story pictures' own flags count: those of empty cells and of the extra pages do not.
TEST_F(Gallery, CompletionCountsOnlyTheStoryPictures) {
    see_story_pictures(e, 9);
    for (int n = 31; n < 40; ++n) e.cg_seen[std::size_t(n)] = 1;
    for (int n = 117; n <= 160; ++n) e.cg_seen[std::size_t(n)] = 1;
    enter();
    EXPECT_TRUE(pixels_are(window(), tens, room));
    EXPECT_TRUE(pixels_are(window(), units, [](int, int) { return digit_rgb(9); }));
    EXPECT_EQ(e.gallery.all_seen, 0);
}

// --- The page and its cells -----------------------------------------------------------------

TEST_F(Gallery, SeenCellsShowTheirSmallPictureAndTheOthersTheRoom) {
    e.cg_seen[3] = 1;   // page 0, cell 3
    e.cg_seen[31] = 1;  // page 1, cell 11: a flag without a name
    e.cg_seen[45] = 1;  // page 2, cell 5
    enter();
    auto page0 = [](int x, int y) { return page_pixel(0, x, y); };
    EXPECT_TRUE(pixels_are(window(), cell(3), page0));
    for (int slot : {0, 2, 4, 19}) EXPECT_TRUE(pixels_are(window(), cell(slot), room)) << slot;

    click(on_page_button(1));
    h.pass();  // the new page comes in the next pass
    EXPECT_EQ(e.gallery.gallery_page, 1);
    EXPECT_TRUE(pixels_are(window(), cell(11), room)) << "an empty cell is never shown";
    move(on_cell(11));
    EXPECT_TRUE(pixels_are(window(), frame(11), room)) << "nor highlighted";
    click(on_cell(11));
    EXPECT_EQ(e.mode_step, 3);
    EXPECT_TRUE(no_boxes());

    click(on_page_button(2));
    h.pass();
    EXPECT_TRUE(pixels_are(window(), cell(5), [](int x, int y) { return page_pixel(2, x, y); }));
    EXPECT_TRUE(pixels_are(window(), cell(6), room));
}

TEST_F(Gallery, PagesSixToNineOpenOnlyWhenEveryStoryPictureIsSeen) {
    see_story_pictures(e, 99);
    enter();
    for (int page : {6, 7, 9}) {
        click(on_page_button(page));
        h.pass();
        EXPECT_EQ(e.gallery.gallery_page, 0) << page;
        EXPECT_EQ(e.mode_step, 3);
    }
    click(on_page_button(5));
    h.pass();
    EXPECT_EQ(e.gallery.gallery_page, 5);

    see_story_pictures(e, 100);
    e.mode_step = 1;  // the room is built again, as after a picture
    h.pass();
    // The strip leans: at the bottom of the strip the buttons lie 28 pixels further right.
    click({251 + 35 * 7 + 10 + 28, 467 - 4});
    h.pass();
    EXPECT_EQ(e.gallery.gallery_page, 7);
    // The extra pages show every named cell, seen or not; their empty cells stay the room's.
    EXPECT_TRUE(pixels_are(window(), cell(0), [](int x, int y) { return page_pixel(7, x, y); }));
    click(on_page_button(6));
    h.pass();
    EXPECT_TRUE(pixels_are(window(), cell(10), [](int x, int y) { return page_pixel(6, x, y); }));
    EXPECT_TRUE(pixels_are(window(), cell(11), room));
}

// Both sides of each edge of the page strip, with every page open. The buttons lie from
// u = 251 + 35p, u being x straightened by 2 pixels for every 3 rows below y' 425.
TEST_F(Gallery, PageStripEdges) {
    see_story_pictures(e, 100);
    constexpr int slide_show = -1, nothing = -2;
    struct Case {
        int x, y_;    // y_ is the pointer's y plus 4
        int outcome;  // the page opened, or slide_show, or nothing
    };
    std::vector<Case> cases{
        {199, 430, nothing},
        {200, 430, slide_show},
        {250, 425, slide_show},
        {251, 425, nothing},  // page 0, already shown
        {600, 425, 9},
        {601, 425, nothing},
        {629, 425, nothing},
        {200, 424, nothing},
        {286, 424, nothing},
        // The slant: rows 425 to 427 are straight, 428 lies 2 pixels further left.
        {252, 428, slide_show},
        {253, 428, nothing},
        {287, 428, nothing},
        {288, 428, 1},
        {285, 427, nothing},
        {286, 427, 1},
        // The strip's last row, 469, lies 28 pixels right; 470 is outside.
        {251 + 35 * 7 + 27, 469, 6},
        {251 + 35 * 7 + 28, 469, 7},
        {251 + 35 * 7 + 28, 470, nothing},
    };
    for (int page = 1; page <= 9; ++page) {
        cases.push_back({251 + 35 * page - 1, 426, page - 1 == 0 ? nothing : page - 1});
        cases.push_back({251 + 35 * page, 426, page});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y_);
        enter();
        click({c.x, c.y_ - 4});
        h.pass();
        if (c.outcome == slide_show) {
            EXPECT_EQ(e.mode_step, 4);
        } else {
            EXPECT_EQ(e.mode_step, 3);
            EXPECT_EQ(e.gallery.gallery_page, c.outcome == nothing ? 0 : c.outcome);
        }
    }
}

// Both sides of each edge of the music list (rows of 25 from y' 150) and of its rows.
TEST_F(Gallery, MusicListEdges) {
    enter();
    constexpr int nothing = 0;
    struct Case {
        int x, y_, row;
    };
    const Case cases[] = {
        {30, 149, nothing}, {30, 150, 1},      {30, 174, 1}, {30, 175, 2}, {30, 449, 12},
        {30, 450, nothing}, {9, 200, nothing}, {10, 200, 3}, {59, 200, 3}, {60, 200, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y_);
        click(on_music_row(6));
        ASSERT_EQ(e.gallery.gallery_track, 6);
        click({c.x, c.y_ - 4});
        EXPECT_EQ(e.gallery.gallery_track, c.row == nothing ? 6 : c.row);
    }
}

// Both sides of the music switch's edges and of the line between its halves (y' 45).
TEST_F(Gallery, MusicSwitchEdges) {
    enter();
    struct Case {
        int x, y_;
        int off_before, off_after;
    };
    const Case cases[] = {
        {30, 9, 1, 1},  {30, 10, 1, 0}, {30, 44, 1, 0}, {9, 20, 1, 1},  {10, 20, 1, 0},
        {59, 20, 1, 0}, {60, 20, 1, 1}, {30, 45, 0, 1}, {30, 79, 0, 1}, {30, 80, 0, 0},
        {9, 60, 0, 0},  {10, 60, 0, 1}, {59, 60, 0, 1}, {60, 60, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y_);
        click(c.off_before == 1 ? on_switch_off : on_switch_on);
        ASSERT_EQ(e.gallery.gallery_music_off, c.off_before);
        click({c.x, c.y_ - 4});
        EXPECT_EQ(e.gallery.gallery_music_off, c.off_after);
    }
}

// Both sides of the exit button's edges.
TEST_F(Gallery, ExitButtonEdges) {
    struct Case {
        int x, y_;
        bool exits;
    };
    const Case cases[] = {
        {529, 30, false}, {530, 30, true}, {629, 30, true}, {630, 30, false},
        {580, 9, false},  {580, 10, true}, {580, 59, true}, {580, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y_);
        enter();
        click({c.x, c.y_ - 4});
        EXPECT_EQ(e.game_mode, c.exits ? mode::title : mode::gallery);
    }
}

// A cell's hit area is 80 by 60 from its top-left corner, smaller than its picture.
TEST_F(Gallery, CellHitAreaEdges) {
    enter();
    struct Case {
        int x, y_, slot;
    };
    const Case cases[] = {
        {119, 120, -1}, {120, 120, 0}, {199, 120, 0},  {200, 120, -1}, {219, 120, -1},
        {220, 120, 1},  {150, 99, -1}, {150, 100, 0},  {150, 159, 0},  {150, 160, -1},
        {150, 179, -1}, {150, 180, 5}, {599, 399, 19}, {600, 399, -1}, {599, 400, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y_);
        move({c.x, c.y_ - 4});
        EXPECT_EQ(e.gallery.hovered_slot, c.slot);
    }
}

TEST_F(Gallery, TheHighlightFrameIsAndedAndOredOverASeenCellAndTakenOffAgain) {
    e.cg_seen[6] = 1;  // cell 6: row 1, column 1
    enter();
    const Surface before = window();
    move(on_cell(6));
    EXPECT_EQ(e.gallery.hovered_slot, 6);
    const Rect f = frame(6);
    // The border replaces what was there; inside, the frame's colour is added to the picture.
    EXPECT_TRUE(pixels_are(window(), {f.x, f.y, f.w, 6}, [](int, int) { return frame_border; }));
    EXPECT_TRUE(pixels_are(window(), {f.x + 6, f.y + 6, 80, 62},
                           [&](int x, int y) { return pixel_at(before, x, y) | frame_inner; }));
    EXPECT_TRUE(test::same_ring_around(window(), before, f));

    move(on_cell(7));  // unseen: the frame goes and none comes
    EXPECT_EQ(e.gallery.hovered_slot, 7);
    EXPECT_TRUE(test::same_rect(window(), before, {100, 80, 540, 320}));
}

// --- The animation -----------------------------------------------------------------------------

TEST_F(Gallery, MarkerAndGlowStepEvery70msAndTheLoopWakesForThem) {
    enter();
    // A frame at a moment of the test's choosing; the next comes more than 70 ms later.
    const std::uint32_t drawn = p.now_ms() + 1000;
    p.set_clock(drawn);
    EXPECT_EQ(run_gallery(e), Progress::made);
    const int frame_before = e.gallery.marker_frame;

    p.set_clock(drawn + 70);
    e.next_wake_set = false;
    EXPECT_EQ(run_gallery(e), Progress::idle);
    EXPECT_EQ(e.gallery.marker_frame, frame_before);
    EXPECT_TRUE(e.next_wake_set);
    EXPECT_EQ(e.next_wake, drawn + 71);

    p.set_clock(drawn + 71);
    EXPECT_EQ(run_gallery(e), Progress::made);
    EXPECT_EQ(e.gallery.marker_frame, (frame_before + 1) % 16);
    // The window shows that frame of the page marker over page 0's button and the glow's
    // colour of the phase.
    const std::uint32_t colour = marker_rgb(frame_before);
    EXPECT_TRUE(pixels_are(window(), marker(0), [colour](int, int) { return colour; }));
    const int t = (e.gallery.glow_phase + 31) % 32;
    const std::uint32_t glow = glow_rgb(t < 16 ? t : 31 - t) | switch_colour;
    EXPECT_TRUE(pixels_are(window(), glow_off, [glow](int, int) { return glow; }));
    p.set_clock(drawn + 71 + 70);
    EXPECT_EQ(run_gallery(e), Progress::idle);
    EXPECT_EQ(e.gallery.marker_frame, (frame_before + 1) % 16) << "70 ms from the frame before";

    // Left alone, the loop sleeps from frame to frame and wakes for each: 32 frames in 32
    // times 71 ms bring the glow round once.
    const int phase = e.gallery.glow_phase;
    h.run_for(drawn + 71 + 32 * 71 + 1 - p.now_ms());
    EXPECT_EQ(e.gallery.glow_phase, phase);
    EXPECT_EQ(e.gallery.marker_frame, (frame_before + 1) % 16);
}

TEST_F(Gallery, TheGlowGoesUpAndDownAgain) {
    enter();
    // Phases 0 to 31 draw glow colours 0 to 15 and then 15 down to 0, a frame each 71 ms.
    std::uint32_t t = p.now_ms() + 1;
    for (int phase = 0; phase < 32; ++phase, t += 71) {
        p.set_clock(t);
        ASSERT_EQ(e.gallery.glow_phase, phase);
        EXPECT_EQ(run_gallery(e), Progress::made);
        const int c = phase < 16 ? phase : 31 - phase;
        EXPECT_EQ(pixel_at(window(), glow_off.x, glow_off.y), glow_rgb(c) | switch_colour) << phase;
    }
    EXPECT_EQ(e.gallery.glow_phase, 0);
}

// --- The slide show -------------------------------------------------------------------------

struct SlideShow : Gallery {
    SlideShow() {
        for (int n : {3, 45, 80, 116, 150}) e.cg_seen[std::size_t(n)] = 1;  // 150: an extra one
    }
    std::uint32_t shown() const { return pixel_at(window(), 320, 240); }
};

// A pass of the main loop at the given moment.
void pass_at(EngineHarness& h, std::uint32_t t) {
    h.platform.set_clock(t);
    h.pass();
}

TEST_F(SlideShow, LeftClickStartsAShowThatGoesOnByItselfAndOnLeftClicks) {
    enter();
    const std::uint32_t started = p.now_ms();  // the pass that takes the click runs now
    click(on_slide_button);
    EXPECT_EQ(e.gallery.slide_auto, 1);
    EXPECT_EQ(e.mode_step, 4);
    EXPECT_EQ(shown(), picture_colour(3)) << "the first picture at once";
    // Each picture stays more than 5000 ms from the pass that chose it.
    pass_at(h, started + 5000);
    EXPECT_EQ(shown(), picture_colour(3));
    pass_at(h, started + 5001);
    EXPECT_EQ(shown(), picture_colour(45)) << "the next after 5 seconds";
    // The same through passes of the loop left to itself.
    h.run_for(started + 5001 + 5000 - p.now_ms());
    h.pass();
    EXPECT_EQ(shown(), picture_colour(45));
    h.run_for(1);
    h.pass();
    EXPECT_EQ(shown(), picture_colour(80));
    // A left click shows the next at once, and the 5 seconds count from the click.
    h.run_for(1000);
    const std::uint32_t clicked = p.now_ms();
    click(away);
    EXPECT_EQ(shown(), picture_colour(116)) << "and on a left click";
    pass_at(h, clicked + 5000);
    EXPECT_EQ(shown(), picture_colour(116));
    EXPECT_EQ(e.mode_step, 4);
    // Before every story picture is seen, the show ends after them: 150 is not shown.
    pass_at(h, clicked + 5001);
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_EQ(e.gallery.slide_pos, 121) << "the last number examined is 120";
    h.pass();
    EXPECT_EQ(e.mode_step, 3);
    EXPECT_TRUE(pixels_are(window(), {100, 80, 10, 10}, room)) << "the room is back";
    EXPECT_TRUE(no_boxes());
}

TEST_F(SlideShow, RightClickStartsAShowThatWaitsForLeftClicksAndRightClickEndsIt) {
    enter();
    right_click(on_slide_button);
    EXPECT_EQ(e.gallery.slide_auto, 0);
    EXPECT_EQ(shown(), picture_colour(3));
    h.run_for(12000);
    EXPECT_EQ(shown(), picture_colour(3)) << "no change by itself";
    click(away);
    EXPECT_EQ(shown(), picture_colour(45));
    right_click(away);
    EXPECT_EQ(e.mode_step, 1);
    h.pass();
    EXPECT_EQ(e.mode_step, 3);
    EXPECT_TRUE(pixels_are(window(), {100, 80, 10, 10}, room));
}

TEST_F(SlideShow, AfterAllAreSeenItGoesOnThroughTheExtraPagesSeenOrNot) {
    see_story_pictures(e, 100);
    enter();
    right_click(on_slide_button);
    EXPECT_EQ(shown(), picture_colour(0));
    // Past the ending pictures, which this game folder lacks.
    e.gallery.slide_pos = 127;
    click(away);
    EXPECT_EQ(shown(), picture_colour(127)) << "never seen, and shown";
    e.gallery.slide_pos = 150;
    click(away);
    EXPECT_EQ(shown(), picture_colour(150));
    e.gallery.slide_pos = 191;
    click(away);  // only empty cells are left
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_EQ(e.gallery.slide_pos, 201);
    EXPECT_TRUE(no_boxes());
}

// --- Full-size pictures ----------------------------------------------------------------------

TEST_F(Gallery, AClickedCellShowsItsPictureUntilTheNextClick) {
    e.cg_seen[6] = 1;
    enter();
    click(on_cell(6));
    EXPECT_EQ(e.mode_step, 5);
    EXPECT_TRUE(pixels_are(window(), {0, 0, 640, 480}, [](int, int) { return picture_colour(6); }));
    h.run_for(1000);
    EXPECT_EQ(e.mode_step, 5);
    right_click(away);
    EXPECT_EQ(e.mode_step, 1);
    h.pass();
    EXPECT_TRUE(pixels_are(window(), cell(6), [](int x, int y) { return page_pixel(0, x, y); }));
    EXPECT_TRUE(pixels_are(window(), cell(7), room));
}

TEST_F(Gallery, AnEndingPictureIsCentredBetweenBlackBands) {
    see_story_pictures(e, 100);
    enter();
    click(on_page_button(6));
    h.pass();
    click(on_cell(2));  // number 122, "PE_10"
    EXPECT_TRUE(pixels_are(window(), {0, 0, 160, 480}, [](int, int) { return 0u; }));
    EXPECT_TRUE(pixels_are(window(), {160, 0, 320, 480}, [](int, int) { return ending_colour; }));
    EXPECT_TRUE(pixels_are(window(), {480, 0, 160, 480}, [](int, int) { return 0u; }));
    click(on_cell(7));  // the extra page's "400-101" was never seen, but shows
    EXPECT_EQ(e.mode_step, 1);
    h.pass();
    click(on_cell(7));
    EXPECT_TRUE(
        pixels_are(window(), {0, 0, 640, 480}, [](int, int) { return picture_colour(127); }));
}

// --- The music player ---------------------------------------------------------------------

TEST_F(Gallery, MusicRowsAndSwitchAskForTheirTracks) {
    enter();
    h.run_for(300);          // the poll has taken the entry's stop
    click(on_music_row(4));  // the switch is off: a row only selects
    EXPECT_EQ(e.gallery.gallery_track, 4);
    EXPECT_EQ(e.music_request, music_request::none);
    h.run_for(200);
    EXPECT_TRUE(pixels_are(window(), {85, 25, 380, 30}, [](int, int) { return strip_rgb(4); }));
    EXPECT_TRUE(pixels_are(window(), track_marker(1), [](int, int) { return glow_rgb(0); }));
    EXPECT_NE(pixel_at(window(), track_marker(4).x, track_marker(4).y), room_pixel(49, 232));

    click(on_switch_on);
    EXPECT_EQ(e.gallery.gallery_music_off, 0);
    EXPECT_EQ(e.music_track, 5);
    EXPECT_EQ(e.music_request, music_request::play_repeating);

    struct Case {
        bool left;
        int row;
        std::int32_t request;
    };
    for (const Case& c :
         {Case{true, 7, music_request::play_repeating}, Case{false, 12, music_request::play_once},
          Case{false, 1, music_request::play_once}, Case{true, 2, music_request::play_repeating}}) {
        if (c.left)
            click(on_music_row(c.row));
        else
            right_click(on_music_row(c.row));
        EXPECT_EQ(e.gallery.gallery_track, c.row);
        EXPECT_EQ(e.music_track, c.row + 1);
        EXPECT_EQ(e.music_request, c.request);
        h.run_for(300);
        EXPECT_EQ(p.cd.playing_track(), c.row + 1);
        EXPECT_EQ(e.music_loop, c.left ? 1 : 0);
    }
    right_click(on_switch_off);
    EXPECT_EQ(e.gallery.gallery_music_off, 1);
    EXPECT_EQ(e.music_track, 0);
    EXPECT_EQ(e.music_request, music_request::stop);
    right_click(on_switch_on);  // a right click plays the selected row once
    EXPECT_EQ(e.music_track, 3);
    EXPECT_EQ(e.music_request, music_request::play_once);
}

TEST_F(Gallery, WithoutMusicTheSwitchStaysOff) {
    e.music_state = music_state::unavailable;
    enter();
    click(on_switch_on);
    EXPECT_EQ(e.gallery.gallery_music_off, 1);
    EXPECT_EQ(e.music_request, music_request::stop);
    click(on_music_row(3));
    EXPECT_EQ(e.music_request, music_request::stop);
}

TEST_F(Gallery, MusicOffInTheMenuBarTurnsTheSwitchOffInTheSamePass) {
    enter();
    click(on_switch_on);
    h.run_for(300);
    ASSERT_EQ(p.cd.playing_track(), 2);
    p.push_command(menu_command::music_off);
    h.drain();  // the command is taken at the end of a pass
    EXPECT_EQ(e.music_state, music_state::off);
    EXPECT_EQ(e.gallery.gallery_music_off, 0);
    h.pass();
    EXPECT_EQ(e.gallery.gallery_music_off, 1);
    EXPECT_EQ(e.music_track, 0);
    h.run_for(300);
    EXPECT_FALSE(p.cd.playing());
    EXPECT_EQ(pixel_at(window(), glow_on.x, glow_on.y), switch_colour) << "the glow moved to off";
}

// --- Leaving --------------------------------------------------------------------------------

TEST_F(Gallery, TheExitButtonLeavesForTheTitle) {
    enter();
    click(on_exit);
    EXPECT_EQ(e.game_mode, mode::title);
    EXPECT_EQ(e.mode_step, 0);
    EXPECT_EQ(e.click_latch, 0);
}

}  // namespace
}  // namespace mirune
