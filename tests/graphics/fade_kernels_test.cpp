/*
 * Checks each form of the fade step that fade_kernels() lists against a slow model written one
 * channel at a time, and then against the portable form over whole fades. The rule functions give
 * one application for a channel, and model_step applies them twice per step, or sets the end
 * values on the last 24-bit step. The first test compares single steps on short runs at odd
 * places, including the bytes around them. The second carries each surface through 16 steps, so a
 * difference in an early step can carry on to the end.
 */
#include "graphics/fade_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace mirune {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The generator is taken by reference so that successive buffers differ, while the fixed seeds in
// the tests keep failures repeatable.
Bytes random_bytes(std::size_t n, std::mt19937& random) {
    Bytes b(n);
    for (std::uint8_t& v : b) v = std::uint8_t(random());
    return b;
}

// The channel rules as the fade states them, one application at a time.
int rule16(int kind, int c, int w) {
    // Kinds 0 and 1 move a 5-bit channel towards 0 and 31 and ignore w; kind 2 only raises it to w
    // and kind 3 only lowers it to w.
    switch (kind) {
        case 0:
            return c > 0 ? c - 1 : c;
        case 1:
            return c < 31 ? c + 1 : c;
        case 2:
            return c < w ? c + 1 : c;
        default:
            return c > w ? c - 1 : c;
    }
}
int rule24(int kind, int c, int w) {
    switch (kind) {
        case 0:
            // A value below 8 stays put instead of going to 0: 20 becomes 12, then 4, and remains
            // 4 until the last step clears it.
            return c > 7 ? c - 8 : c;
        case 1:
            return c < 248 ? c + 8 : c;
        case 2:
            // The step can pass the target: with c 10 and w 12 the result is 18, and the next
            // application leaves it there. The last step puts w in its place.
            return c < w ? std::min(c + 8, 255) : c;
        default:
            return c > w ? std::max(c - 8, 0) : c;
    }
}
int last24(int kind, int w) {
    // Steps of 8 seldom land exactly on the goal, so the last step sets it outright. For kind 1
    // that is 248, which can even lower a channel that had reached 253.
    return kind == 0 ? 0 : kind == 1 ? 248 : w;
}

// One step over a run, the rule applied twice to every channel (or the last step's values).
void model_step(int kind, int bits, bool last, Bytes& screen, const Bytes& work, std::size_t from,
                std::size_t pixels) {
    // All three channels follow the same rule, so the run is handled as plain bytes and channel
    // order does not matter.
    if (bits == 24) {
        for (std::size_t i = from; i < from + pixels * 3; ++i)
            screen[i] =
                std::uint8_t(last ? last24(kind, work[i])
                                  : rule24(kind, rule24(kind, screen[i], work[i]), work[i]));
        return;
    }
    // The last flag plays no part at 16 bits: 16 steps of two applications make 32 moves of 1,
    // enough to cross the whole range of 31.
    for (std::size_t i = from; i < from + pixels * 2; i += 2) {
        const int p = screen[i] | screen[i + 1] << 8, q = work[i] | work[i + 1] << 8;
        int out = 0;  // bit 15 clear
        for (const int shift : {0, 5, 10}) {
            const int c = (p >> shift) & 31, w = (q >> shift) & 31;
            out |= rule16(kind, rule16(kind, c, w), w) << shift;
        }
        screen[i] = std::uint8_t(out);
        screen[i + 1] = std::uint8_t(out >> 8);
    }
}

TEST(FadeKernels, EveryFormFollowsTheChannelRulesOverRunsOfAnyLengthAndPlace) {
    // Runs shorter than, equal to and longer than the forms' blocks, starting off any boundary,
    // inside a larger buffer whose other bytes must stay as they are.
    const std::size_t lengths[] = {1, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 100, 640};
    const std::size_t starts[] = {0, 1, 3, 8};  // in pixels
    std::mt19937 random(14);
    for (const FadeKernel kernel : fade_kernels())
        for (const int bits : {16, 24})
            for (const int kind : {0, 1, 2, 3})
                for (const bool last : {false, true})
                    for (const std::size_t pixels : lengths)
                        for (const std::size_t start : starts) {
                            // The 16 spare pixels leave at least 8 untouched after the run even at
                            // the largest start, giving stray writes somewhere to show.
                            const std::size_t bpp = std::size_t(bits) / 8,
                                              size = (pixels + 16) * bpp;
                            const std::size_t from = start * bpp;
                            Bytes screen = random_bytes(size, random);
                            const Bytes work = random_bytes(size, random);
                            Bytes shown = random_bytes(size, random), expect = screen;
                            const Bytes shown_before = shown;
                            // The model works on a copy of the screen taken before fade_run
                            // changes it, so both start from the same bytes.
                            model_step(kind, bits, last, expect, work, from, pixels);
                            fade_run(kernel, kind, bits, last, screen.data() + from,
                                     work.data() + from, shown.data() + from, pixels);
                            SCOPED_TRACE(::testing::Message()
                                         << "form " << int(kernel) << ", " << bits << " bits, kind "
                                         << kind << ", last " << last << ", " << pixels
                                         << " pixels from " << start);
                            // Whole buffers are compared, so a write before or after the run fails
                            // here too.
                            ASSERT_EQ(screen, expect);
                            // The window gets the new pixels, and nothing around them.
                            for (std::size_t i = 0; i < size; ++i) {
                                const bool inside = i >= from && i < from + pixels * bpp;
                                ASSERT_EQ(shown[i], inside ? expect[i] : shown_before[i]) << i;
                            }
                        }
}

TEST(FadeKernels, TheFormsGiveTheSameSurfacesThroughWholeFades) {
    // Whole random surfaces through all 16 steps, with and without a copy for the window.
    constexpr std::size_t pixels = 640 * 480;
    std::mt19937 random(2024);
    for (const int bits : {16, 24})
        for (const int kind : {0, 1, 2, 3}) {
            const std::size_t bytes = pixels * std::size_t(bits) / 8;
            const Bytes start = random_bytes(bytes, random), work = random_bytes(bytes, random);
            Bytes portable = start;
            // The portable result is the reference, made with a null window pointer, so the
            // comparison also shows that the window copy does not affect the surface.
            for (int step = 0; step < 16; ++step)
                fade_run(FadeKernel::portable, kind, bits, step == 15, portable.data(), work.data(),
                         nullptr, pixels);
            for (const FadeKernel kernel : fade_kernels()) {
                // The screen keeps its state from step to step, while shown must equal it after
                // every step, since each run covers the whole surface.
                Bytes screen = start, shown(bytes);
                for (int step = 0; step < 16; ++step) {
                    fade_run(kernel, kind, bits, step == 15, screen.data(), work.data(),
                             shown.data(), pixels);
                    ASSERT_EQ(shown, screen)
                        << int(kernel) << " " << bits << " " << kind << " " << step;
                }
                EXPECT_EQ(screen, portable) << int(kernel) << " " << bits << " " << kind;
            }
        }
}

}  // namespace
}  // namespace mirune
