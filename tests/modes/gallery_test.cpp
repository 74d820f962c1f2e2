// The picture gallery on the headless backend: the room with its completion digits, the pages
// and their cells, the highlight frame, the animation, the slide show, the full-size pictures
// and the music player, checked in the window.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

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
        if (!gallery_picture_name(n).empty()) {
            e.cg_seen[std::size_t(n)] = 1;
            --count;
        }
}

struct Gallery : ::testing::Test {
    EngineHarness h{[] {
        HeadlessPlatform::Options o;
        o.start_ms = 1000;
        return o;
    }()};
    Engine& e = h.e();
    HeadlessPlatform& p = h.platform;

    Gallery() {
        h.write_game("*101-10\n");
        write_picture(h.dir, "PArtWork", 640, 480, sheet_pixel);
        write_picture(h.dir, "PArtRoom", 640, 480, room_pixel);
        write_picture(h.dir, "PArtMt", 380, 360, [](int, int y) { return strip_rgb(y / 30 + 1); });
        for (int page = 0; page < 10; ++page)
            write_picture(h.dir, "PArtP" + std::to_string(page), 640, 480,
                          [page](int x, int y) { return page_pixel(page, x, y); });
        for (int n : {0, 3, 6, 45, 116, 127, 150})
            write_picture(h.dir, std::string(gallery_picture_name(n)), 640, 480,
                          [n](int, int) { return picture_colour(n); });
        write_picture(h.dir, "PE_10", 320, 480, [](int, int) { return ending_colour; });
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
};

// --- The table ------------------------------------------------------------------------------

TEST(GalleryPictures, NamesByNumberAsTheGameKnowsThem) {
    struct Row {
        int number;
        const char* name;
    };
    for (const Row& row :
         {Row{0, "111-101"},   Row{19, "162-202"}, Row{30, "173-202"},  Row{31, ""},
          Row{39, ""},         Row{71, "282-101"}, Row{91, "351-201"},  Row{116, "361-401"},
          Row{117, ""},        Row{120, "PE_06"},  Row{122, "PE_10"},   Row{126, "PE_14"},
          Row{127, "400-101"}, Row{131, ""},       Row{159, "242-107"}, Row{170, "361-30A"},
          Row{172, "H_01"},    Row{190, "H_19"},   Row{191, ""},        Row{199, ""}})
        EXPECT_EQ(gallery_picture_name(row.number), row.name) << row.number;
    int story = 0;
    for (int n = 0; n < 120; ++n) story += gallery_picture_name(n).empty() ? 0 : 1;
    EXPECT_EQ(story, 100);
    EXPECT_EQ(gallery_picture_name(200), "");
    EXPECT_EQ(gallery_picture_name(-1), "");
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

TEST_F(Gallery, CompletionDigitsAndTheBadge) {
    struct Case {
        int seen;
        int hundreds, tens, units;  // -1: the room's picture stays
        bool badge;
    };
    for (const Case& c : {Case{0, -1, -1, 0, false}, Case{7, -1, -1, 7, false},
                          Case{37, -1, 3, 7, false}, Case{100, 1, 0, 0, true}}) {
        SCOPED_TRACE(c.seen);
        e.cg_seen.fill(0);
        see_story_pictures(e, c.seen);
        enter();
        for (const auto& [place, digit] : {std::pair{hundreds, c.hundreds}, std::pair{tens, c.tens},
                                           std::pair{units, c.units}}) {
            if (digit < 0) {
                EXPECT_TRUE(pixels_are(window(), place, room));
            } else {
                const std::uint32_t colour = digit_rgb(digit);
                EXPECT_TRUE(pixels_are(window(), place, [colour](int, int) { return colour; }));
            }
        }
        if (c.badge) {
            EXPECT_TRUE(pixels_are(window(), badge, [](int, int) { return badge_colour; }));
        } else {
            EXPECT_TRUE(pixels_are(window(), badge, room));
        }
        EXPECT_EQ(e.gallery.all_seen, c.badge ? 1 : 0);
    }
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
    h.run_for(100);  // past the first frame
    const int frame_before = e.gallery.marker_frame;
    const std::uint32_t next = e.pace_clock;  // the next frame is due after this

    p.set_clock(next);
    e.next_wake_set = false;
    EXPECT_EQ(run_gallery(e), Progress::idle);
    EXPECT_EQ(e.gallery.marker_frame, frame_before);
    EXPECT_TRUE(e.next_wake_set);
    EXPECT_EQ(e.next_wake, next + 1);

    p.set_clock(next + 1);
    EXPECT_EQ(run_gallery(e), Progress::made);
    EXPECT_EQ(e.gallery.marker_frame, (frame_before + 1) % 16);
    EXPECT_EQ(e.pace_clock, next + 1 + 70);
    // The window shows that frame of the page marker over page 0's button and the glow's
    // colour of the phase.
    const std::uint32_t colour = marker_rgb(frame_before);
    EXPECT_TRUE(pixels_are(window(), marker(0), [colour](int, int) { return colour; }));
    const int t = (e.gallery.glow_phase + 31) % 32;
    const std::uint32_t glow = glow_rgb(t < 16 ? t : 31 - t) | switch_colour;
    EXPECT_TRUE(pixels_are(window(), glow_off, [glow](int, int) { return glow; }));

    // Left alone, the loop sleeps from frame to frame and wakes for each: 32 frames in 32
    // times 71 ms bring the glow round once.
    const int phase = e.gallery.glow_phase;
    h.run_for(32 * 71 + 1);
    EXPECT_EQ(e.gallery.glow_phase, phase);
    EXPECT_EQ(e.gallery.marker_frame, (frame_before + 1) % 16);
}

TEST_F(Gallery, TheGlowGoesUpAndDownAgain) {
    enter();
    // Phases 0 to 31 draw glow colours 0 to 15 and then 15 down to 0.
    for (int phase = 0; phase < 32; ++phase) {
        p.set_clock(e.pace_clock + 1);
        ASSERT_EQ(e.gallery.glow_phase, phase);
        EXPECT_EQ(run_gallery(e), Progress::made);
        const int t = phase < 16 ? phase : 31 - phase;
        EXPECT_EQ(pixel_at(window(), glow_off.x, glow_off.y), glow_rgb(t) | switch_colour) << phase;
    }
    EXPECT_EQ(e.gallery.glow_phase, 0);
}

// --- The slide show -------------------------------------------------------------------------

struct SlideShow : Gallery {
    SlideShow() {
        for (int n : {3, 45, 116, 150}) e.cg_seen[std::size_t(n)] = 1;  // 150: an extra picture
    }
    std::uint32_t shown() const { return pixel_at(window(), 320, 240); }
};

TEST_F(SlideShow, LeftClickStartsAShowThatGoesOnByItselfAndOnLeftClicks) {
    enter();
    click(on_slide_button);
    EXPECT_EQ(e.gallery.slide_auto, 1);
    EXPECT_EQ(e.mode_step, 4);
    EXPECT_EQ(shown(), picture_colour(3)) << "the first picture at once";
    // Each picture stays 5 seconds from the pass that chose it.
    ASSERT_GT(e.anim_clock, p.now_ms());
    h.run_for(e.anim_clock - p.now_ms());
    EXPECT_EQ(shown(), picture_colour(3));
    h.run_for(100);
    EXPECT_EQ(shown(), picture_colour(45)) << "the next after 5 seconds";
    click(away);
    EXPECT_EQ(shown(), picture_colour(116)) << "and on a left click";
    // Before every story picture is seen, the show ends after them: 150 is not shown.
    h.run_for(5100);
    EXPECT_EQ(e.gallery.slide_pos, 121) << "the last number examined is 120";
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
