// The picture and effect commands: what each effect number brings to the screen surface, the
// window and `pending_effect`, the layer model with its half-screen redraws, "BLACK", and
// batches.
#include "scenario/picture_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "graphics/surfaces.h"
#include "story_fixture.h"

namespace mirune {
namespace {

using test::rgb_at;
using test::script_offset;
using test::Story;

// The background "bga" has a colour of its own in every column (and row modulo 256), so a
// redraw from the wrong columns shows.
std::uint32_t bga(int x, int y) {
    // The top byte stays between 0x80 and 0x82, so no pixel equals black, white or one of the flat
    // colours below. For example (400, 100) gives 0x819064: 400 >> 8 is 1, 400 & 0xFF is 0x90, and
    // 100 is 0x64.
    return (0x80u + std::uint32_t(x >> 8)) << 16 | std::uint32_t(x & 0xFF) << 8 |
           std::uint32_t(y & 0xFF);
}
// Flat colours that differ from each other, from black and from white, so reading one pixel tells
// which picture was drawn there last.
constexpr std::uint32_t bgb = 0x0000C0;
constexpr std::uint32_t chl = 0x00C000;  // 100 by 80
constexpr std::uint32_t chr = 0xC0C000;  // 60 by 40

// A story with the four test pictures in its directory. They are written after the base is
// constructed, so a test must not expect a command to load them before this constructor has
// returned.
struct PictureStory : Story {
    explicit PictureStory(std::string_view script) : Story(script) {
        test::write_bmp(h.dir, "bga", 640, 480, [](int x, int y) { return bga(x, y); });
        test::write_bmp(h.dir, "bgb", 640, 480, [](int, int) { return bgb; });
        test::write_bmp(h.dir, "chl", 100, 80, [](int, int) { return chl; });
        test::write_bmp(h.dir, "chr", 60, 40, [](int, int) { return chr; });
    }
    // Runs the command at the script position and the line end after it.
    void command() {
        // One step runs the command itself, and the loop then steps over line-end bytes until the
        // next command or the end of the script. Tests that check where a command leaves the
        // script position call step() directly instead.
        step();
        while (at() == '\r' || at() == '\n') step();
    }
    void run_to(std::string_view line) { e().script_pos = script_offset(e(), line); }
};

// Points away from the message window and from the characters the tests place.
constexpr std::array<std::pair<int, int>, 5> samples{
    {{0, 0}, {639, 0}, {639, 479}, {320, 200}, {600, 300}}};

// Looks at the five samples only, so a surface with a character or the message window over the
// background still counts as showing it. Tests read the character's own pixels separately.
bool shows_bga(const Surface& s) {
    for (auto [x, y] : samples)
        if (rgb_at(s, x, y) != bga(x, y)) return false;
    return true;
}
// Samples the same five points, so true does not prove that the whole surface has the colour. With
// colour 0 this is the test for a black surface.
bool shows(const Surface& s, std::uint32_t colour) {
    for (auto [x, y] : samples)
        if (rgb_at(s, x, y) != colour) return false;
    return true;
}
// Compares every byte, unlike the sampled checks above. The length comes from the first surface,
// so the second must be at least as large.
bool same(const Surface& a, const Surface& b) {
    return std::memcmp(a.pixels.data(), b.pixels.data(), a.byte_size()) == 0;
}
// White serves as a marker: no test picture contains it, so a pixel that is still white after a
// command was not written by it. The operation needs no source, hence the null pointer.
void fill_white(Engine& e, Surface& s) {
    bit_blt(e, s, 0, 0, screen_w, screen_h, nullptr, 0, 0, RasterOp::white);
}
// Entry 0 is the background and entries 1 and 2 are the characters, so script layer n has its name
// in entry n + 1 but its position in layer_x[n] and layer_y[n]. The text ends at the first zero
// byte, so an emptied entry reads as "".
std::string layer(const Engine& e, int entry) {
    return e.layer_names[std::size_t(entry)].data();
}

// The effect number decides separately whether the picture reaches the screen surface at once,
// whether it reaches the window, and which transition is left pending. The work surface gets it in
// each case. Only 2 shows it in the window directly and so leaves nothing to run; 11 fills the
// screen surface yet requests nothing.
TEST(Background, EffectNumbersDecideWhatIsShownAndWhichTransitionFollows) {
    struct Case {
        int effect;
        bool to_screen;
        bool to_window;
        int pending;
    };
    for (Case c :
         {Case{0, true, false, 5}, Case{1, false, false, 6}, Case{2, true, true, 0},
          Case{3, false, false, 1}, Case{4, false, false, 2}, Case{5, true, false, 7},
          Case{6, true, false, 8}, Case{7, true, false, 9}, Case{8, false, false, 2},
          Case{9, false, false, 14}, Case{20, false, false, 21}, Case{11, true, false, 0}}) {
        PictureStory s("*101-10\nCF" + std::to_string(c.effect) + ",bga");
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        // Four bytes are three letters and the terminating zero. Setting the names by hand makes
        // both character entries look occupied without drawing anything.
        std::memcpy(e.layer_names[1].data(), "chl", 4);
        std::memcpy(e.layer_names[2].data(), "chr", 4);
        s.command();
        EXPECT_TRUE(shows_bga(e.work_surface)) << c.effect;
        EXPECT_EQ(shows_bga(e.screen_surface), c.to_screen) << c.effect;
        // A screen surface that is not meant to follow must still be black from the start. The
        // check before this one would also accept a partly drawn picture.
        EXPECT_TRUE(c.to_screen || shows(e.screen_surface, 0)) << c.effect;
        EXPECT_EQ(shows_bga(e.window_surface), c.to_window) << c.effect;
        EXPECT_EQ(e.pending_effect, c.pending) << c.effect;
        EXPECT_EQ(e.effect_code, c.effect);
        EXPECT_EQ(layer(e, 0), "bga");
        EXPECT_EQ(layer(e, 1), "");  // a new background removes both characters
        EXPECT_EQ(layer(e, 2), "");
    }
}

// The first command puts "bga" into all three surfaces, so each one that turns black, or does not,
// can be told apart. Effect 2 is in the list because with an ordinary picture it would reach the
// window.
TEST(Background, BlackBlackensBothSurfacesButNotTheWindowAndRequestsNothing) {
    for (int effect : {0, 2, 3, 9}) {
        PictureStory s("*101-10\nCF2,bga\nCF" + std::to_string(effect) + ",BLACK");
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        s.command();
        // Has to come after the first command, since setting a background empties the character
        // entries.
        std::memcpy(e.layer_names[1].data(), "chl", 4);
        s.command();
        EXPECT_TRUE(shows(e.work_surface, 0)) << effect;
        EXPECT_TRUE(shows(e.screen_surface, 0)) << effect;
        EXPECT_TRUE(shows_bga(e.window_surface)) << effect;
        EXPECT_EQ(e.pending_effect, 0) << effect;
        EXPECT_EQ(e.effect_code, effect);
        EXPECT_EQ(layer(e, 0), "BLACK");
        EXPECT_EQ(layer(e, 1), "");
    }
}

// Placing and removing share one table of requests. It differs from the background's: 3, 4, 8 and
// 20 leave a transition pending there but nothing here, and the screen surface follows the work
// surface for each number listed.
TEST(Characters, EffectNumbersOfPlaceAndRemove) {
    struct Case {
        int effect;
        int pending;
    };
    for (Case c : {Case{0, 5}, Case{1, 6}, Case{2, 0}, Case{3, 0}, Case{4, 0}, Case{5, 7},
                   Case{6, 8}, Case{7, 9}, Case{8, 0}, Case{9, 14}, Case{20, 0}, Case{11, 0}}) {
        const std::string n = std::to_string(c.effect);
        PictureStory s("*101-10\nCF2,bgb\nCM10,20," + n + ",0,chl\nCC" + n + ",0");
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        s.command();
        // With the window white, it can equal the screen surface only if the command copied the
        // whole picture there, which effect 2 alone does.
        fill_white(e, e.window_surface);
        s.command();  // place
        EXPECT_EQ(rgb_at(e.work_surface, 10, 20), chl) << c.effect;
        EXPECT_TRUE(same(e.screen_surface, e.work_surface)) << c.effect;
        EXPECT_EQ(same(e.window_surface, e.screen_surface), c.effect == 2) << c.effect;
        EXPECT_EQ(e.pending_effect, c.pending) << c.effect;
        EXPECT_EQ(e.effect_code, c.effect);

        // Without this reset the request left by placing would satisfy the check after removing,
        // even if removing requested nothing.
        e.pending_effect = 0;
        fill_white(e, e.window_surface);
        s.command();  // remove
        EXPECT_EQ(rgb_at(e.work_surface, 10, 20), bgb) << c.effect;
        EXPECT_TRUE(same(e.screen_surface, e.work_surface)) << c.effect;
        EXPECT_EQ(same(e.window_surface, e.screen_surface), c.effect == 2) << c.effect;
        EXPECT_EQ(e.pending_effect, c.pending) << c.effect;
        EXPECT_EQ(e.effect_code, c.effect);
    }
}

// Layer 0 redraws columns 0 to 319 and layer 1 columns 320 to 639 before the character is drawn.
// The character itself is not clipped to that half: "chl" at x 280 covers columns 280 to 379.
TEST(Characters, AHalfLayerRedrawsOnlyItsHalfOfTheBackground) {
    struct Case {
        int layer;
        int x;
        int y;
        const char* name;
        std::uint32_t colour;
        int w;
        int h;
    };
    for (Case c : {Case{0, 280, 60, "chl", chl, 100, 80},  // wider than its half: it overlaps
                   Case{1, 400, 100, "chr", chr, 60, 40}}) {
        PictureStory s("*101-10\nCF2,bga\nCM" + std::to_string(c.x) + "," + std::to_string(c.y) +
                       ",2," + std::to_string(c.layer) + "," + c.name + "\nFS1");
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        s.command();
        fill_white(e, e.work_surface);  // what the work surface held before
        s.step();
        EXPECT_EQ(s.at(), 'F');  // the command takes its line feed too
        // For layer 0 the redrawn half starts at 0 and the kept one at 320; for layer 1 it is the
        // other way round.
        const int redrawn = 320 * c.layer;
        const int kept = 320 - redrawn;
        // These rows miss both characters (rows 60 to 139 and 100 to 139), so column 325 is still
        // white in the first case although "chl" crosses into that half further down.
        for (int y : {0, 200, 479}) {
            EXPECT_EQ(rgb_at(e.work_surface, kept + 5, y), 0xFFFFFFu) << c.layer;
            EXPECT_EQ(rgb_at(e.work_surface, kept + 314, y), 0xFFFFFFu) << c.layer;
            if (y < c.y || y >= c.y + c.h) {
                EXPECT_EQ(rgb_at(e.work_surface, redrawn + 7, y), bga(redrawn + 7, y)) << c.layer;
                EXPECT_EQ(rgb_at(e.work_surface, redrawn + 319, y), bga(redrawn + 319, y))
                    << c.layer;
            }
        }
        // The first and last pixels of the character, then the one just right of it. For "chl"
        // these are (280, 60), (379, 139) and (380, 60), which together fix its place and width.
        EXPECT_EQ(rgb_at(e.work_surface, c.x, c.y), c.colour);
        EXPECT_EQ(rgb_at(e.work_surface, c.x + c.w - 1, c.y + c.h - 1), c.colour);
        EXPECT_NE(rgb_at(e.work_surface, c.x + c.w, c.y), c.colour);
        EXPECT_EQ(e.layer_x[std::size_t(c.layer)], c.x);
        EXPECT_EQ(e.layer_y[std::size_t(c.layer)], c.y);
        EXPECT_EQ(layer(e, c.layer + 1), c.name);
        EXPECT_TRUE(same(e.window_surface, e.screen_surface));
    }
}

// Layer 2 has no entry of its own: it takes over the name and position of layer 0. Because it
// redraws all 640 columns, it also paints over the character of layer 1, whose record stays.
TEST(Characters, TheMiddleLayerRedrawsTheWholeBackgroundAsTheFirstLayer) {
    PictureStory s("*101-10\nCF2,bga\nCM400,100,2,1,chr\nCM200,50,2,2,chl");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.command();
    s.command();
    fill_white(e, e.work_surface);
    s.command();
    EXPECT_TRUE(shows_bga(e.work_surface));
    EXPECT_EQ(rgb_at(e.work_surface, 10, 10), bga(10, 10));
    EXPECT_EQ(rgb_at(e.work_surface, 200, 50), chl);
    EXPECT_EQ(rgb_at(e.work_surface, 400, 100), bga(400, 100));  // recorded, not drawn
    EXPECT_EQ(layer(e, 1), "chl");
    EXPECT_EQ(layer(e, 2), "chr");
    EXPECT_EQ(e.layer_x[0], 200);
    EXPECT_EQ(e.layer_y[0], 50);
    EXPECT_EQ(e.layer_x[1], 400);
}

TEST(Characters, RemovingALayerRecomposesTheOthers) {
    struct Case {
        int layer;
        int emptied;
    };
    // Layers 0, 2 and -1 all empty entry 1, and only layer 1 empties entry 2.
    for (Case c : {Case{0, 1}, Case{2, 1}, Case{-1, 1}, Case{1, 2}}) {
        PictureStory s("*101-10\nCF2,bga\nCM10,10,2,0,chl\nCM400,100,2,1,chr\nCC2," +
                       std::to_string(c.layer));
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        for (int i = 0; i < 4; ++i) s.command();
        EXPECT_EQ(layer(e, c.emptied), "") << c.layer;
        // 3 - emptied is the other character's entry, 2 for 1 and 1 for 2. That character must
        // keep its name and be drawn again over the fresh background.
        EXPECT_EQ(layer(e, 3 - c.emptied), c.emptied == 1 ? "chr" : "chl") << c.layer;
        EXPECT_EQ(rgb_at(e.work_surface, 10, 10), c.emptied == 1 ? bga(10, 10) : chl) << c.layer;
        EXPECT_EQ(rgb_at(e.work_surface, 400, 100), c.emptied == 2 ? bga(400, 100) : chr)
            << c.layer;
    }
    // Over a black background nothing is redrawn: the removed character stays.
    PictureStory s("*101-10\nCF2,BLACK\nCM10,10,2,0,chl\nCC2,0");
    ASSERT_TRUE(s.started);
    for (int i = 0; i < 3; ++i) s.command();
    EXPECT_EQ(layer(s.e(), 1), "");
    EXPECT_EQ(rgb_at(s.e().work_surface, 10, 10), chl);
    EXPECT_EQ(rgb_at(s.e().work_surface, 200, 200), 0u);
}

// A negative layer number uses entry 1 and position 0, and it redraws only the left half, unlike
// layer 2, which shares that entry but redraws everything.
TEST(Characters, LayerNumbersBelowZeroActAsTheFirstLayer) {
    PictureStory s("*101-10\nCF2,bga\nCM30,40,2,-5,chr");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.command();
    fill_white(e, e.work_surface);
    s.command();
    EXPECT_EQ(layer(e, 1), "chr");
    EXPECT_EQ(e.layer_x[0], 30);
    EXPECT_EQ(e.layer_y[0], 40);
    EXPECT_EQ(rgb_at(e.work_surface, 30, 40), chr);
    EXPECT_EQ(rgb_at(e.work_surface, 200, 300), bga(200, 300));  // the left half redrawn
    EXPECT_EQ(rgb_at(e.work_surface, 500, 300), 0xFFFFFFu);      // the right half kept
}

TEST(ScreenEffect, BlackOutsAndFlashes) {
    struct Case {
        int effect;
        bool work_black;
        bool screen_black;
        bool window_black;
        int pending;
    };
    // The requests are not those of the background command: 9 blackens two surfaces and asks for
    // nothing, and 20 requests 20, not 21. With 3 and 5 only the work surface is black at first,
    // while 4, 8 and 20 leave all three surfaces as they were.
    for (Case c : {Case{0, true, true, false, 5}, Case{1, true, true, false, 6},
                   Case{2, true, true, true, 0}, Case{3, true, false, false, 1},
                   Case{4, false, false, false, 2}, Case{8, false, false, false, 2},
                   Case{5, true, false, false, 7}, Case{6, true, true, false, 8},
                   Case{7, true, true, false, 9}, Case{9, true, true, false, 0},
                   Case{20, false, false, false, 20}}) {
        PictureStory s("*101-10\nCF2,bga\nCM10,10,2,0,chl\nEF" + std::to_string(c.effect));
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        s.command();
        s.command();
        s.command();
        // Both black and picture are checked for each surface, so one that is only partly
        // blackened fails. The character at (10, 10) covers none of the sample points.
        EXPECT_EQ(shows(e.work_surface, 0), c.work_black) << c.effect;
        EXPECT_EQ(shows_bga(e.work_surface), !c.work_black) << c.effect;
        EXPECT_EQ(shows(e.screen_surface, 0), c.screen_black) << c.effect;
        EXPECT_EQ(shows_bga(e.screen_surface), !c.screen_black) << c.effect;
        EXPECT_EQ(shows(e.window_surface, 0), c.window_black) << c.effect;
        EXPECT_EQ(shows_bga(e.window_surface), !c.window_black) << c.effect;
        EXPECT_EQ(e.pending_effect, c.pending) << c.effect;
        EXPECT_EQ(e.effect_code, c.effect);
        EXPECT_EQ(layer(e, 0), "bga");  // the layers stay recorded
        EXPECT_EQ(layer(e, 1), "chl");
    }
}

TEST(MessageWindow, PictureCommandsTakeItDownOutsideABatch) {
    const Rect window{57, 330, 520, 136};
    struct Case {
        const char* what;
        const char* lines;
        bool taken_down;
    };
    // Effects 1 and 3 do not bring the whole picture to the window themselves, so the picture seen
    // under the message window there comes from taking it down. In the batch, effect 2 left no
    // transition pending, so placing a character leaves the screen surface alone too.
    for (Case c : {Case{"remove", "CM10,20,2,0,chl\nCC1,0", true},
                   Case{"place", "CM10,20,1,0,chl", true}, Case{"screen effect", "EF3", true},
                   Case{"place in a batch", "{\nCF2,bga\nCM10,20,1,0,chl", false}}) {
        PictureStory s(std::string("*101-10\nCF2,bga\n") + c.lines);
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        const std::string_view lines(c.lines);
        // Each line feed in the lines ends one preparing command, and the one added below is the
        // leading "CF2,bga". For "remove" that makes two commands run first, and "CC1,0" is left
        // as the one under test.
        const std::size_t commands = std::size_t(std::count(lines.begin(), lines.end(), '\n'));
        for (std::size_t i = 0; i < commands + 1; ++i) s.command();
        // The message window as it is drawn over the picture, on the screen and in the window.
        bit_blt(e, e.screen_surface, window.x, window.y, window.w, window.h, nullptr, 0, 0,
                RasterOp::white);
        bit_blt(e, e.window_surface, window.x, window.y, window.w, window.h, nullptr, 0, 0,
                RasterOp::white);
        s.command();
        const std::uint32_t picture = bga(300, 400);
        EXPECT_EQ(rgb_at(e.window_surface, 300, 400) == picture, c.taken_down) << c.what;
        EXPECT_EQ(rgb_at(e.screen_surface, 300, 400) == picture, c.taken_down) << c.what;
    }
}

TEST(Batch, OpeningTakesDownTheMessageWindow) {
    PictureStory s("*101-10\nCF2,bga\n{\nFS1");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    s.command();
    fill_white(e, e.screen_surface);  // as if the message window were drawn over the picture
    s.step();
    EXPECT_EQ(e.batch_on, 1);
    EXPECT_EQ(s.at(), '\n');  // the brace and its CR
    // The first and last pixels of the message window's rectangle: 57 + 520 - 1 is 576 and 330 +
    // 136 - 1 is 465. Column 56 lies just outside and must keep its white.
    EXPECT_EQ(rgb_at(e.screen_surface, 57, 330), bga(57, 330));
    EXPECT_EQ(rgb_at(e.screen_surface, 576, 465), bga(576, 465));
    EXPECT_EQ(rgb_at(e.screen_surface, 56, 330), 0xFFFFFFu);
    // The window already held the picture here. It would turn white if the rectangle were copied
    // from the screen surface before being restored there.
    EXPECT_EQ(rgb_at(e.window_surface, 300, 400), bga(300, 400));
}

TEST(Batch, ComposesUnderTheBackgroundsTransition) {
    PictureStory s("*101-10\n{\nCF0,bgb\nCM10,20,7,0,chl\nCC7,1\nCM400,100,7,1,chr\n}\nFS1");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    // The main loop runs the batch's commands in consecutive passes although a transition is
    // pending.
    const std::int32_t close = script_offset(e, "}");
    // The pass limit makes a batch that stalls on the pending transition fail at the next check
    // instead of looping forever.
    for (int i = 0; i < 40 && e.script_pos < close; ++i) s.h.pass();
    ASSERT_EQ(e.script_pos, close);
    EXPECT_EQ(e.batch_on, 1);
    EXPECT_EQ(e.pending_effect, 5);  // the background's; the characters' effect 7 asks nothing
    EXPECT_EQ(e.effect_code, 0);
    EXPECT_EQ(rgb_at(e.work_surface, 10, 20), chl);
    EXPECT_EQ(rgb_at(e.work_surface, 400, 100), chr);
    EXPECT_TRUE(same(e.screen_surface, e.work_surface));
    EXPECT_TRUE(shows(e.window_surface, 0));  // nothing shown yet
    // Closing the batch neither runs nor clears the request. The window stays black until the main
    // loop runs the transition.
    s.step();
    EXPECT_EQ(e.batch_on, 0);
    EXPECT_EQ(e.pending_effect, 5);
    EXPECT_TRUE(shows(e.window_surface, 0));
    EXPECT_EQ(s.at(), '\n');
}

TEST(Batch, EffectTwoShowsTheComposedPictureAtTheClose) {
    PictureStory s("*101-10\n{\nCF2,bga\nCM10,20,2,0,chl\nCC2,1\n}");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    // Runs the brace and the three picture commands. The last one removes layer 1, which is empty,
    // so "chl" in layer 0 must survive it.
    for (int i = 0; i < 4; ++i) s.command();
    EXPECT_TRUE(shows(e.window_surface, 0));  // inside the batch nothing reaches the window
    EXPECT_EQ(rgb_at(e.screen_surface, 10, 20), chl);
    s.command();
    EXPECT_EQ(e.batch_on, 0);
    EXPECT_TRUE(same(e.window_surface, e.screen_surface));
    EXPECT_EQ(rgb_at(e.window_surface, 10, 20), chl);
    EXPECT_TRUE(shows_bga(e.window_surface));
    EXPECT_EQ(e.pending_effect, 0);
}

// Inside a batch, what is pending decides, not the background's effect number: requests 5 and 9
// make the screen surface follow the work surface, while 6, 1 and none leave it untouched. The
// character's own effect 0, which would request 5 outside a batch, changes neither the request nor
// the effect code.
TEST(Batch, PlacingFollowsOnlyAPendingTransitionThatRevealsTheScreen) {
    struct Case {
        int background_effect;
        int pending;
        bool screen_follows;
    };
    for (Case c : {Case{0, 5, true}, Case{7, 9, true}, Case{1, 6, false}, Case{3, 1, false},
                   Case{2, 0, false}}) {
        PictureStory s("*101-10\n{\nCF" + std::to_string(c.background_effect) +
                       ",bga\nCM10,20,0,0,chl");
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        s.command();
        s.command();
        fill_white(e, e.screen_surface);
        s.command();
        EXPECT_EQ(e.pending_effect, c.pending) << c.background_effect;
        EXPECT_EQ(e.effect_code, c.background_effect);
        EXPECT_EQ(same(e.screen_surface, e.work_surface), c.screen_follows) << c.background_effect;
        EXPECT_EQ(shows(e.screen_surface, 0xFFFFFF), !c.screen_follows) << c.background_effect;
    }
}

TEST(Batch, EffectsInsideABatch) {
    // "CC" keeps the effect code and requests nothing; "EF" 2 still shows at once.
    PictureStory s("*101-10\nCF2,bga\nCM10,20,2,0,chl\n{\nCC0,0\nEF2");
    ASSERT_TRUE(s.started);
    Engine& e = s.e();
    // Background, character and opening brace. Effect 2 leaves its code behind and nothing
    // pending, so a code or request coming from the "CC0,0" that follows would show.
    for (int i = 0; i < 3; ++i) s.command();
    fill_white(e, e.window_surface);
    s.command();
    EXPECT_EQ(e.effect_code, 2);
    EXPECT_EQ(e.pending_effect, 0);
    EXPECT_EQ(rgb_at(e.screen_surface, 10, 20), bga(10, 20));
    EXPECT_EQ(rgb_at(e.window_surface, 10, 20), 0xFFFFFFu);
    s.command();
    EXPECT_TRUE(shows(e.window_surface, 0));
}

TEST(Transitions, TheRequestedTransitionBringsThePictureToTheWindow) {
    struct Case {
        const char* script;
        bool character;
    };
    // Covers transitions that start with the picture already in the screen surface (0) and not yet
    // there (3 and 9), one for a character alone, and one requested inside a batch.
    for (Case c :
         {Case{"CF0,bga", false}, Case{"CF3,bga", false}, Case{"CF9,bga", false},
          Case{"CF2,bga\nCM10,20,1,0,chl", true}, Case{"{\nCF0,bga\nCM10,20,7,0,chl\n}", true}}) {
        // The closing "FS1" sets story flag 1, so the flag shows that the script got past the
        // picture commands. The loop below gives up after 60 passes if it never does.
        PictureStory s(std::string("*101-10\n") + c.script + "\nFS1");
        ASSERT_TRUE(s.started);
        Engine& e = s.e();
        // The main loop runs each transition in the pass of its command, or the one after.
        for (int i = 0; i < 60 && e.story_flags[1] == 0; ++i) s.h.pass();
        ASSERT_EQ(e.story_flags[1], 1) << c.script;
        EXPECT_EQ(e.pending_effect, 0) << c.script;
        EXPECT_TRUE(shows_bga(e.window_surface)) << c.script;
        EXPECT_EQ(rgb_at(e.window_surface, 10, 20) == chl, c.character) << c.script;
        EXPECT_TRUE(same(e.window_surface, e.screen_surface)) << c.script;
    }
}

}  // namespace
}  // namespace mirune
