/*
 * Runs run_pattern_transition by effect code and checks it through what the recording backend saw:
 * the rectangles shown, the waits and the clock. Effects 5 and 7 to 12 reveal the screen surface
 * on the window, 6 and 14 bring the work picture onto the screen and the window, and 20 and 21
 * flash white first. Codes without a pattern draw nothing, yet they also clear pending_effect and
 * effect_code and drop waiting input. The screen, work and window surfaces start with different
 * patterns, so the final pixels tell which one was copied where.
 */
#include "graphics/pattern_transitions.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/pseudo_random.h"
#include "graphics_rig.h"
#include "resources/menu_resource.h"

namespace mirune {
namespace {

using test::GraphicsRig;
using test::pixel_at;

class PatternTransitions : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Depths, PatternTransitions, ::testing::Values(16, 24));

// A rig whose three surfaces all differ.
std::unique_ptr<GraphicsRig> prepared(int depth) {
    auto rig = std::make_unique<GraphicsRig>(depth);
    // The seeds differ only in their two lowest bits, which the pattern's mixing and masking keep.
    // Every screen pixel thus differs from the work pixel at the same place, by an exclusive or of
    // 3, and tests can count copied pixels exactly. Equal seeds, or a surface left unfilled, would
    // make those checks meaningless.
    test::fill_pattern(rig->e().screen_surface, 1);
    test::fill_pattern(rig->e().work_surface, 2);
    test::fill_pattern(rig->e().window_surface, 3);
    return rig;
}

bool same_rect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The tiles the transition revealed, in order, as (column, row).
std::vector<std::pair<int, int>> tiles_shown(const std::vector<Rect>& shown) {
    std::vector<std::pair<int, int>> tiles;
    for (const Rect& r : shown) {
        // A misplaced rectangle only records a failure and is still converted, so the list stays
        // in step with the shown rectangles. The screen holds 20 columns by 15 rows of tiles, 300
        // in all.
        EXPECT_TRUE(r.w == 32 && r.h == 32 && r.x % 32 == 0 && r.y % 32 == 0);
        tiles.emplace_back(r.x / 32, r.y / 32);
    }
    return tiles;
}

TEST(PatternTransitions, TheGeneratorIsTheSharedUnseededSequence) {
    PseudoRandom r;
    EXPECT_EQ(r.next(), 41);
    EXPECT_EQ(r.next(), 18467);
    EXPECT_EQ(r.next(), 6334);
    EXPECT_EQ(r.next(), 26500);
    GraphicsRig rig(16);
    // Building the rig must not draw from the engine's generator, or the tile order expected for
    // effect 8 would shift.
    EXPECT_EQ(rig.e().pseudo_random.state, 1u);
}

TEST(PatternTransitions, TileSpiralRevealsEveryTileOnceEndingNearTheCentre) {
    auto rig = prepared(16);
    run_pattern_transition(rig->e(), 7);
    const auto tiles = tiles_shown(rig->platform.shown);
    ASSERT_EQ(tiles.size(), 300u);
    EXPECT_EQ(std::set(tiles.begin(), tiles.end()).size(), 300u);
    EXPECT_EQ(tiles[0], std::pair(0, 0));
    EXPECT_EQ(tiles[19], std::pair(19, 0));  // along the top, then down the right edge
    EXPECT_EQ(tiles[20], std::pair(19, 1));
    // Tiles 0 to 19 are the top row and 20 to 33 go down the right edge, so number 34 is the first
    // step left along the bottom.
    EXPECT_EQ(tiles[34], std::pair(18, 14));
    // Seven full rings use 294 tiles and leave row 7, columns 7 to 12. The spiral crosses those
    // six from left to right, which puts the last tile right of the centre.
    EXPECT_EQ(tiles.back(), std::pair(12, 7));
}

TEST(PatternTransitions, RandomTilesRevealEveryTileOnceFromTheSharedGenerator) {
    auto rig = prepared(16);
    Engine& e = rig->e();
    PseudoRandom expected;
    // Advances a separate generator by 300 numbers to get the state the engine must end in.
    // Drawing again whenever a tile was already taken would use more numbers and end elsewhere.
    for (int n = 0; n < 300; ++n) expected.next();
    run_pattern_transition(e, 8);
    const auto first = tiles_shown(rig->platform.shown);
    ASSERT_EQ(first.size(), 300u);
    EXPECT_EQ(std::set(first.begin(), first.end()).size(), 300u);
    EXPECT_EQ(first[0], std::pair(41 % 20, 41 / 20));  // the generator's first number is 41
    EXPECT_EQ(e.pseudo_random.state, expected.state);  // one number a tile

    // The generator goes on where it was: the next run takes other tiles in another order.
    rig->platform.shown.clear();
    run_pattern_transition(e, 8);
    const auto second = tiles_shown(rig->platform.shown);
    EXPECT_EQ(std::set(second.begin(), second.end()).size(), 300u);
    EXPECT_NE(first, second);
}

TEST(PatternTransitions, BoxesEndOnTheWholeScreenAndAtTheCentre) {
    auto rig = prepared(24);
    run_pattern_transition(rig->e(), 10);
    const auto& grow = rig->platform.shown;
    ASSERT_EQ(grow.size(), 40u);
    // The first and last boxes fit a box centred on (320, 240) that grows by 16 by 12 pixels a
    // step: step 1 starts at (312, 234), and step 40 covers 640 by 480.
    EXPECT_TRUE(same_rect(grow.front(), Rect{312, 234, 16, 12}));
    EXPECT_TRUE(same_rect(grow.back(), Rect{0, 0, 640, 480}));

    // The list grows across runs, so it is emptied first. grow refers to that same list, so its
    // checks have to come before this line.
    rig->platform.shown.clear();
    run_pattern_transition(rig->e(), 12);
    const auto& close = rig->platform.shown;
    // 40 steps of four strips: left, right, top and bottom. In the last step, 39 counted from 0,
    // the left strip is at 8 * 39 = 312, the right at 632 - 312 = 320, the top at 6 * 39 = 234 and
    // the bottom at 474 - 234 = 240, so they meet at the centre.
    ASSERT_EQ(close.size(), 160u);
    EXPECT_TRUE(same_rect(close[0], Rect{0, 0, 8, 480}));
    EXPECT_TRUE(same_rect(close[1], Rect{632, 0, 8, 480}));
    EXPECT_TRUE(same_rect(close[156], Rect{312, 0, 8, 480}));
    EXPECT_TRUE(same_rect(close[157], Rect{320, 0, 8, 480}));
    EXPECT_TRUE(same_rect(close[158], Rect{0, 234, 640, 6}));
    EXPECT_TRUE(same_rect(close[159], Rect{0, 240, 640, 6}));
}

TEST(PatternTransitions, BlindsAndWipeRevealEveryLineOnce) {
    struct Case {
        int effect;
        std::size_t count;
        bool columns;
        // The thickness of one strip: its width when columns is true, its height otherwise.
        int width;
    };
    for (const Case c : {Case{5, 640, true, 1}, Case{9, 480, false, 1}, Case{11, 64, true, 10}}) {
        auto rig = prepared(16);
        run_pattern_transition(rig->e(), c.effect);
        const auto& shown = rig->platform.shown;
        ASSERT_EQ(shown.size(), c.count) << c.effect;
        std::set<int> starts;
        for (const Rect& r : shown) {
            EXPECT_EQ(c.columns ? r.w : r.h, c.width) << c.effect;
            EXPECT_EQ(c.columns ? r.h : r.w, c.columns ? 480 : 640) << c.effect;
            starts.insert(c.columns ? r.x : r.y);
        }
        // As many different starts as rectangles means that no strip was shown twice.
        EXPECT_EQ(starts.size(), c.count) << c.effect;
        if (c.effect == 5) {
            EXPECT_EQ(shown[1].x, 10);  // every tenth column per step
        }
    }
}

TEST_P(PatternTransitions, RevealingEffectsLeaveBothSurfacesAndShowTheScreen) {
    for (const int effect : {5, 7, 8, 9, 10, 11, 12}) {
        auto rig = prepared(GetParam());
        Engine& e = rig->e();
        const Surface screen_before = e.screen_surface;
        const Surface work_before = e.work_surface;
        run_pattern_transition(e, effect);
        EXPECT_TRUE(test::same_pixels(e.screen_surface, screen_before)) << effect;
        EXPECT_TRUE(test::same_pixels(e.work_surface, work_before)) << effect;
        EXPECT_TRUE(test::same_pixels(e.window_surface, e.screen_surface)) << effect;
    }
}

TEST_P(PatternTransitions, DissolvesBringTheWorkPictureOntoTheScreen) {
    for (const int effect : {6, 14}) {
        auto rig = prepared(GetParam());
        Engine& e = rig->e();
        const Surface work_before = e.work_surface;
        run_pattern_transition(e, effect);
        // Compared with the copy taken before the run, so a transition that changed the work
        // surface and the screen alike would still fail.
        EXPECT_TRUE(test::same_pixels(e.screen_surface, work_before)) << effect;
        EXPECT_TRUE(test::same_pixels(e.work_surface, work_before)) << effect;
        EXPECT_TRUE(test::same_pixels(e.window_surface, work_before)) << effect;
        // Every phase (6) or pass (14) is shown.
        EXPECT_EQ(rig->platform.shown.size(), effect == 6 ? 16u : 49u) << effect;
    }
}

TEST(PatternTransitions, TheWaveMovesOneTileAPassFromTheTopLeft) {
    auto rig = prepared(16);
    Engine& e = rig->e();
    int passes = 0;
    bool front_ok = true;
    rig->platform.on_show = [&] {
        ++passes;
        for (int r = 0; r < 15; ++r)
            for (int c = 0; c < 20; ++c)
                front_ok = front_ok && e.wave_grid[c + 20 * r] == std::max(0, passes - c - r);
    };
    run_pattern_transition(e, 14);
    EXPECT_EQ(passes, 49);
    EXPECT_TRUE(front_ok);
    // The last tile, column 19 and row 14, is 33 steps from the corner, so after 49 passes it has
    // reached 49 - 33 = 16. The count is not capped there: tile (0, 0) ends on 49.
    EXPECT_EQ(e.wave_grid[299], 16);
}

TEST_P(PatternTransitions, DissolvePhasesCopyEachPixelOfABlockOnce) {
    auto rig = prepared(GetParam());
    Engine& e = rig->e();
    std::set<std::pair<int, int>> cells;
    for (int phase = 0; phase < 16; ++phase) {
        const Surface before = e.screen_surface;
        run_dissolve_phase(e, 0, 0, 640, 480, phase);
        int changed = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (pixel_at(e.screen_surface, x, y) != pixel_at(before, x, y)) {
                    ++changed;
                    EXPECT_EQ(pixel_at(e.screen_surface, x, y), pixel_at(e.work_surface, x, y));
                    cells.emplace(x % 4, y % 4);
                }
        // One pixel in each 4 by 4 block gives 19,200 a phase, and 16 phases make up the 307,200
        // of the screen. The set growing by exactly one shows that a phase uses a single position
        // in the block, and one not used before.
        EXPECT_EQ(changed, 160 * 120) << phase;
        EXPECT_EQ(cells.size(), std::size_t(phase + 1)) << phase;
    }
    EXPECT_TRUE(test::same_pixels(e.screen_surface, e.work_surface));
    EXPECT_EQ(dissolve_order[1].column, 2);
    EXPECT_EQ(dissolve_order[1].row, 2);
}

TEST_P(PatternTransitions, WhiteFlashesShowWhiteThenThePicture) {
    for (const int effect : {20, 21}) {
        auto rig = prepared(GetParam());
        Engine& e = rig->e();
        const Surface screen_before = e.screen_surface;
        const Surface work_before = e.work_surface;
        bool white_during_wait = true;
        const std::uint32_t white = GetParam() == 16 ? 0x7FFF : 0xFFFFFF;
        // The rig calls this before the clock moves, when the white frame must already be on the
        // window. Checking every fifth pixel each way keeps it quick.
        rig->platform.on_wait = [&] {
            for (int y = 0; y < 480; y += 5)
                for (int x = 0; x < 640; x += 5)
                    white_during_wait =
                        white_during_wait && pixel_at(e.window_surface, x, y) == white;
        };
        run_pattern_transition(e, effect);
        // Needed besides the flag, which starts true and would stay so if no wait ever took place.
        EXPECT_EQ(rig->platform.wait_targets.size(), 1u);
        EXPECT_TRUE(white_during_wait) << effect;
        const Surface& picture = effect == 20 ? screen_before : work_before;
        EXPECT_TRUE(test::same_pixels(e.screen_surface, picture)) << effect;
        EXPECT_TRUE(test::same_pixels(e.window_surface, picture)) << effect;
    }
}

TEST(PatternTransitions, PacedEffectsKeepTheirDurations) {
    struct Case {
        int effect;
        std::uint32_t ms;
    };
    // 11 waits of 41 ms; 300 of 5 and one of 101; 10 of 51 and one of 101; 40 of 61 and one of
    // 101; 64 of 51 and one of 101; 49 passes of 21; one wait of 251.
    for (const Case c :
         {Case{5, 451}, Case{7, 1601}, Case{8, 1601}, Case{9, 611}, Case{10, 2541}, Case{11, 3365},
          Case{12, 2541}, Case{14, 1029}, Case{20, 251}, Case{21, 251}}) {
        auto rig = prepared(16);
        const std::uint32_t started = rig->platform.now_ms();
        run_pattern_transition(rig->e(), c.effect);
        // An exact match is possible because time here is the headless clock, not the real running
        // time. A change to any wait has to be carried into the table.
        EXPECT_EQ(rig->platform.now_ms() - started, c.ms) << c.effect;
    }
    // The dissolve's phases are paced too, so that it lasts about a third of a second.
    auto rig = prepared(16);
    const std::uint32_t started = rig->platform.now_ms();
    run_pattern_transition(rig->e(), 6);
    const std::uint32_t took = rig->platform.now_ms() - started;
    // Over 16 phases these limits allow roughly 16 to 28 ms each.
    EXPECT_GE(took, 250u);
    EXPECT_LE(took, 450u);
}

TEST_P(PatternTransitions, EffectsWithoutAPatternDrawNothingAndEndTheSameWay) {
    for (const int effect : {13, 15, 17, 19, 22, 30}) {
        auto rig = prepared(GetParam());
        Engine& e = rig->e();
        const Surface screen_before = e.screen_surface;
        const Surface window_before = e.window_surface;
        e.pending_effect = effect;
        e.effect_code = 4;
        rig->platform.push_click(10, 10);
        // Even a code that draws nothing has to finish like the others. If pending_effect stayed
        // set, the transition would never count as done.
        run_pattern_transition(e, effect);
        EXPECT_TRUE(rig->platform.shown.empty()) << effect;
        EXPECT_TRUE(test::same_pixels(e.screen_surface, screen_before)) << effect;
        EXPECT_TRUE(test::same_pixels(e.window_surface, window_before)) << effect;
        EXPECT_EQ(e.pending_effect, 0);
        EXPECT_EQ(e.effect_code, 0);
        EXPECT_EQ(rig->platform.pending_messages(), 0u) << effect;
    }
}

TEST(PatternTransitions, AClickDuringAnyTransitionIsLost) {
    for (const int effect : {5, 6, 7, 8, 9, 10, 11, 12, 14, 20, 21}) {
        auto rig = prepared(16);
        Engine& e = rig->e();
        rig->platform.click_at_first_wait = true;
        rig->platform.push_command(menu_command::speedy_fade);
        e.pending_effect = effect;
        e.effect_code = 2;
        run_pattern_transition(e, effect);
        // The click is only added at the first wait, so an effect that never waited would pass the
        // next check without testing anything.
        ASSERT_FALSE(rig->platform.wait_targets.empty()) << effect;
        EXPECT_EQ(rig->platform.pending_messages(), 1u) << effect;  // only the menu command
        EXPECT_EQ(e.pending_effect, 0) << effect;
        EXPECT_EQ(e.effect_code, 0) << effect;
    }
}

}  // namespace
}  // namespace mirune
