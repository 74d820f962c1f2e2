/*
 * Checks the fades from the screen picture to black (kind 0) or white (1), and from there up (2)
 * or down (3) to the work picture. A fade is one half of a chain: the first half leaves the second
 * half's kind plus one in pending_effect, and 0 there ends the chain. With fade_speed at 1 a fade
 * shows nothing and asks for effect 6 instead. Hooks and logs on the rig's platform record when
 * each step waits and when it reaches the window, and the last test drives whole chains through
 * the main loop.
 */
#include "graphics/fades.h"

#include <gtest/gtest.h>

#include "engine/game_modes.h"
#include "graphics_rig.h"
#include "resources/menu_resource.h"
#include "shell/main_loop.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::GraphicsRig;
using test::pixel_at;

// The parameter is the surface depth in bits. Plain TEST cases share the name Fades but do not get
// the parameter, so they choose their own setup. A TEST and a TEST_P here must not have the same
// test name, because googletest would build the same class name for both.
class Fades : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Depths, Fades, ::testing::Values(16, 24));

// Compares whole pixel values in the surface's own depth, so a caller must pass the 16-bit or the
// 24-bit form of a colour. Returns at the first pixel that differs.
bool all_pixels(const Surface& s, std::uint32_t v) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pixel_at(s, x, y) != v) return false;
    return true;
}

TEST_P(Fades, NormalFadeToBlackEndsBlackAndAsksForTheFadeIn) {
    for (const std::int32_t game_mode : {mode::story, mode::staff_roll}) {
        GraphicsRig rig(GetParam());
        Engine& e = rig.e();
        test::fill_pattern(e.screen_surface, 1);
        test::fill_pattern(e.work_surface, 2);
        const Surface work_before = e.work_surface;
        e.game_mode = game_mode;
        // Kind 0 is requested as effect 1. Setting it first shows that the fade itself replaces
        // the request, with 3 in story mode and 0 in the staff roll.
        e.pending_effect = 1;
        run_fade(e, 0, 0, 640, 480, 0);
        EXPECT_TRUE(all_pixels(e.screen_surface, 0));
        EXPECT_TRUE(all_pixels(e.window_surface, 0));
        // The second half of the chain takes its target from the work surface, so the first half
        // must leave it untouched.
        EXPECT_TRUE(test::same_pixels(e.work_surface, work_before));
        // The staff roll ends the chain here.
        EXPECT_EQ(e.pending_effect, game_mode == mode::staff_roll ? 0 : 3);
        // Each of the 16 steps is shown, the whole screen every time.
        ASSERT_EQ(rig.platform.shown.size(), 16u);
        for (const Rect& r : rig.platform.shown) EXPECT_EQ(r.w * r.h, 640 * 480);
    }
}

TEST_P(Fades, BlackThenUpAndWhiteThenDownEndOnTheWorkPicture) {
    for (const int first : {0, 1}) {
        GraphicsRig rig(GetParam());
        Engine& e = rig.e();
        test::fill_pattern(e.screen_surface, 4);
        test::fill_pattern(e.work_surface, 5);
        // Any code but 0 would do here: the first half has to keep it and the second half has to
        // clear it.
        e.effect_code = 3;
        run_fade(e, 0, 0, 640, 480, first);
        if (first == 1) {  // full intensity is 31 on 16-bit and 248 on 24-bit surfaces
            EXPECT_TRUE(all_pixels(e.screen_surface, GetParam() == 16 ? 0x7FFF : 0xF8F8F8));
            EXPECT_EQ(e.pending_effect, 4);
            EXPECT_EQ(e.effect_code, 3);
        }
        // The request is the kind plus one, so 3 after black runs kind 2 and 4 after white runs
        // kind 3.
        run_fade(e, 0, 0, 640, 480, e.pending_effect - 1);
        EXPECT_TRUE(test::same_pixels(e.screen_surface, e.work_surface)) << first;
        EXPECT_TRUE(test::same_pixels(e.window_surface, e.work_surface)) << first;
        EXPECT_EQ(e.pending_effect, 0);
        EXPECT_EQ(e.effect_code, 0);
    }
}

TEST(Fades, TwentyFourBitChannelsStopAtTheWorkValueWithoutWrapping) {
    for (const int kind : {2, 3}) {
        GraphicsRig rig(24);
        Engine& e = rig.e();
        // Channels near the ends of the byte range moving toward the work picture.
        const std::uint32_t start =
            kind == 2 ? 0x03FAF5 : 0xFC0205;  // red 3/252, green 250/2, blue 245/5
        // The green and blue values lie within one step of 8 of the range's end. Unclamped in a
        // byte, 250 + 8 would become 2 and 2 - 8 would become 250.
        const std::uint32_t target = kind == 2 ? 0x04FFFF : 0xFB0000;
        test::fill_colour(e.screen_surface, start);
        test::fill_colour(e.work_surface, target);
        std::vector<std::uint32_t> seen;
        // Reads the window rather than the screen surface, so the list holds what was really
        // presented at each step.
        rig.platform.on_show = [&] { seen.push_back(pixel_at(e.window_surface, 320, 240)); };
        run_fade(e, 0, 0, 640, 480, kind);
        ASSERT_EQ(seen.size(), 16u);
        // Kind 2: green 250 goes to 255 and blue 245 to 255 in the first step, never past
        // them; red 3 steps by 8 to 11, over its target 4, until the last step sets the work
        // value. Kind 3 likewise stops at 0 and at 244.
        const std::uint32_t after_first = kind == 2 ? 0x0BFFFF : 0xF40000;
        // A channel that has met or passed its target no longer moves: red 11 is already above 4,
        // and red 244 already below 251, so steps 2 to 15 repeat the first.
        for (int step = 0; step < 15; ++step)
            EXPECT_EQ(seen[step], after_first) << kind << " " << step;
        EXPECT_EQ(seen[15], target) << kind;
        EXPECT_EQ(pixel_at(e.screen_surface, 0, 0), target);
    }
}

TEST(Fades, SixteenBitRiseKeepsTheLargerAndFallKeepsTheSmallerChannel) {
    for (const int kind : {2, 3}) {
        GraphicsRig rig(16);
        Engine& e = rig.e();
        test::fill_pattern(e.screen_surface, 7);
        test::fill_pattern(e.work_surface, 8);
        // The fade overwrites the screen surface, so its starting channels must be copied to work
        // out the expected result.
        const Surface screen_before = e.screen_surface;
        run_fade(e, 0, 0, 640, 480, kind);
        bool all_match = true;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const auto s = test::channels(16, pixel_at(screen_before, x, y));
                const auto w = test::channels(16, pixel_at(e.work_surface, x, y));
                // With 20 on the screen and 9 in the work picture, a rise leaves 20 and a fall
                // ends at 9. After a real first half the screen is black or white, and the same
                // rule then gives the work picture exactly.
                const auto pick = [kind](unsigned a, unsigned b) {
                    return kind == 2 ? std::max(a, b) : std::min(a, b);
                };
                const std::uint32_t expect = test::pack(
                    16, {pick(s.blue, w.blue), pick(s.green, w.green), pick(s.red, w.red)});
                all_match = all_match && pixel_at(e.screen_surface, x, y) == expect;
            }
        EXPECT_TRUE(all_match) << kind;
    }
}

TEST_P(Fades, SpeedyFadesHandOverToTheDissolve) {
    for (const int kind : {0, 1, 2, 3}) {
        GraphicsRig rig(GetParam());
        Engine& e = rig.e();
        e.fade_speed = 1;
        test::fill_pattern(e.screen_surface, 1);
        // The window gets a different pattern from the screen, so that presenting the screen by
        // mistake would change it and be noticed.
        test::fill_pattern(e.window_surface, 3);
        const Surface screen_before = e.screen_surface;
        const Surface window_before = e.window_surface;
        rig.platform.push_click(5, 5);
        const std::uint32_t started = rig.platform.now_ms();
        run_fade(e, 0, 0, 640, 480, kind);
        EXPECT_EQ(e.pending_effect, 6) << kind;
        EXPECT_TRUE(test::same_pixels(e.window_surface, window_before)) << kind;
        EXPECT_TRUE(rig.platform.shown.empty()) << kind;
        EXPECT_EQ(rig.platform.now_ms(), started) << kind;
        EXPECT_EQ(rig.platform.pending_messages(), 3u) << kind;  // input is the dissolve's to drop
        if (kind < 2) {
            EXPECT_TRUE(test::same_pixels(e.screen_surface, screen_before)) << kind;
        } else {
            // This white is the full 0xFFFFFF on 24-bit surfaces, unlike the 0xF8F8F8 at which a
            // normal fade to white ends.
            const std::uint32_t white = GetParam() == 16 ? 0x7FFF : 0xFFFFFF;
            EXPECT_TRUE(all_pixels(e.screen_surface, kind == 2 ? 0 : white)) << kind;
        }
    }
}

TEST(Fades, OnlyTheWhiteFadeOfCodeEightIsSlow) {
    struct Case {
        int kind, code;
        bool slow;
    };
    // Code 7 with kind 1, and code 8 with kinds 0 and 3, show that neither the kind nor the code
    // is enough alone.
    for (const Case c : {Case{1, 8, true}, Case{1, 0, false}, Case{1, 7, false}, Case{0, 8, false},
                         Case{3, 8, false}}) {
        GraphicsRig rig(16);
        Engine& e = rig.e();
        e.effect_code = c.code;
        const std::uint32_t started = rig.platform.now_ms();
        run_fade(e, 0, 0, 640, 480, c.kind);
        const std::uint32_t took = rig.platform.now_ms() - started;
        if (c.slow) {
            // A step lasts until more than 90 ms have passed, which is 91 on a millisecond clock;
            // 16 steps take at least 1456 ms.
            EXPECT_GE(took, 16u * 91) << c.kind << " " << c.code;
            EXPECT_EQ(e.effect_code, 8);  // it survives the first half of the white chain
        } else {
            // Unpaced fades still take about half a second, so that they can be seen.
            EXPECT_GE(took, 400u) << c.kind << " " << c.code;
            EXPECT_LE(took, 700u) << c.kind << " " << c.code;
        }
    }
}

TEST(Fades, TheSlowWhiteFadeShowsEachStepAfterItsNinetyMilliseconds) {
    GraphicsRig rig(24);
    Engine& e = rig.e();
    test::fill_colour(e.screen_surface, 0);
    present_screen(e);
    // Drops the record of the presentation above, which only makes the window black before the
    // fade. The hook is set later for the same reason.
    rig.platform.shown.clear();
    e.effect_code = 8;
    struct Shown {
        std::uint32_t at, pixel;
    };
    std::vector<Shown> shown;
    const std::uint32_t started = rig.platform.now_ms();
    rig.platform.on_show = [&] {
        shown.push_back({rig.platform.now_ms() - started, pixel_at(e.window_surface, 320, 240)});
    };
    run_fade(e, 0, 0, 640, 480, 1);
    // Each step rises by twice 8 and waits until more than 90 ms have passed since it began
    // before it reaches the window; the white of the last step is shown as the fade returns.
    const Shown expected[16] = {
        {91, 0x101010},   {182, 0x202020},  {273, 0x303030},  {364, 0x404040},
        {455, 0x505050},  {546, 0x606060},  {637, 0x707070},  {728, 0x808080},
        {819, 0x909090},  {910, 0xA0A0A0},  {1001, 0xB0B0B0}, {1092, 0xC0C0C0},
        {1183, 0xD0D0D0}, {1274, 0xE0E0E0}, {1365, 0xF0F0F0}, {1456, 0xF8F8F8},
    };
    ASSERT_EQ(shown.size(), 16u);
    // Step index 2 is due at 3 x 91 = 273 ms with channels at 3 x 16 = 0x30. The last would rise
    // from 0xF0 to 0x100 but stops at 0xF8.
    for (int step = 0; step < 16; ++step) {
        EXPECT_EQ(shown[step].at, expected[step].at) << step;
        EXPECT_EQ(shown[step].pixel, expected[step].pixel) << step;
    }
    EXPECT_EQ(rig.platform.now_ms() - started, 1456u);
    EXPECT_EQ(e.pending_effect, 4);
}

// Every normal fade paces a step before it shows it: no step reaches the window before its pause
// is over, and the fade returns as its last step is shown.
TEST_P(Fades, EveryNormalStepReachesTheWindowAfterItsPause) {
    for (const int kind : {0, 1, 2, 3}) {
        for (const int code : {0, 8}) {
            GraphicsRig rig(GetParam());
            Engine& e = rig.e();
            test::fill_pattern(e.screen_surface, 4);
            test::fill_pattern(e.work_surface, 5);
            e.effect_code = code;
            std::vector<std::size_t> shown_before_wait;
            std::vector<std::uint32_t> shown_at;
            // Notes how many steps had been shown when each wait began. Wait number n must find
            // exactly n, which proves that waits and presentations alternate, wait first.
            rig.platform.on_wait = [&] { shown_before_wait.push_back(shown_at.size()); };
            rig.platform.on_show = [&] { shown_at.push_back(rig.platform.now_ms()); };
            run_fade(e, 0, 0, 640, 480, kind);
            ASSERT_EQ(shown_at.size(), 16u) << kind << " " << code;
            ASSERT_EQ(rig.platform.wait_targets.size(), 16u) << kind << " " << code;
            for (std::size_t step = 0; step < 16; ++step) {
                EXPECT_EQ(shown_before_wait[step], step) << kind << " " << code << " " << step;
                EXPECT_EQ(shown_at[step], rig.platform.wait_targets[step])
                    << kind << " " << code << " " << step;
            }
            // No time may pass after the last presentation, so a pause added at the end of the
            // fade fails here.
            EXPECT_EQ(rig.platform.now_ms(), shown_at.back()) << kind << " " << code;
            EXPECT_TRUE(test::same_pixels(e.window_surface, e.screen_surface)) << kind;
        }
    }
}

TEST(Fades, InputGivenDuringANormalFadeIsLost) {
    GraphicsRig rig(24);
    Engine& e = rig.e();
    rig.platform.click_at_first_wait = true;
    rig.platform.push_command(menu_command::normal_fade);  // not input: it stays
    run_fade(e, 0, 0, 640, 480, 0);
    // The click arrives only at the first wait. Without a wait there would be no input to lose,
    // and the count below would prove nothing.
    ASSERT_FALSE(rig.platform.wait_targets.empty());
    ASSERT_EQ(rig.platform.pending_messages(), 1u);
    Message m;
    ASSERT_TRUE(rig.platform.peek_message(m));
    EXPECT_EQ(m.type, MessageType::command);
}

TEST(Fades, TheMainLoopRunsTheChainToTheWorkPicture) {
    for (const int speed : {0, 1}) {
        test::EngineHarness h;
        h.write_game("");
        ASSERT_TRUE(h.start());
        Engine& e = h.e();
        test::fill_pattern(e.screen_surface, 1);
        test::fill_pattern(e.work_surface, 2);
        e.fade_speed = speed;
        e.pending_effect = 1;
        // The limit of five passes makes a chain that never ends fail the check below instead of
        // hanging. At speed 0 the requests go 1, 3, 0; at speed 1 the chain goes through effect 6.
        for (int i = 0; i < 5 && e.pending_effect != 0; ++i) h.pass();
        EXPECT_EQ(e.pending_effect, 0) << speed;
        EXPECT_TRUE(test::same_pixels(e.screen_surface, e.work_surface)) << speed;
        EXPECT_TRUE(test::same_pixels(e.window_surface, e.work_surface)) << speed;
    }
}

}  // namespace
}  // namespace mirune
